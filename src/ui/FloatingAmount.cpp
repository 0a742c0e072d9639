/*
 * Spawn builds a text object carrying this component and gives it a start position and colour;
 * Update then derives height and opacity from the age and destroys the object when its time is up.
 */
#include "src/ui/FloatingAmount.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ink {

// The scene holds the object, and the returned pointer must not be used once Update has destroyed
// it.
FloatingAmount* FloatingAmount::Spawn(eng::GameObject& parent, glm::vec2 position, int amount,
                                      eng::Color colour) {
    eng::GameObject* object = parent.scene().CreateObject("FloatingAmount", &parent.transform());
    eng::RectTransform& rect = eng::RectTransform::Of(*object);
    rect.Place({0.5f, 0.5f}, position, {320.0f, 90.0f});
    rect.SetPivot({0.5f, 0.5f});
    auto* text = object->AddComponent<eng::Text>();
    text->SetText(fmt::format("+{}", amount));
    text->SetFontStyle(eng::FontStyle::Bold);
    text->SetFontSize(64.0f);
    text->SetAlignment(eng::Alignment::MiddleCenter);
    text->SetWrap(false);
    text->SetOutline(true);
    text->SetColor(colour);
    text->SetRaycastTarget(false);
    auto* floating = object->AddComponent<FloatingAmount>();
    floating->start_ = position;
    floating->colour_ = colour;
    return floating;
}

void FloatingAmount::Update() {
    age_ += eng::Time::unscaledDeltaTime();
    const float t = std::min(age_ / seconds, 1.0f);
    // The rise slows towards the end: halfway through the time, 0.75 of it is done, 105 of 140.
    if (auto* rect = gameObject().GetComponent<eng::RectTransform>())
        rect->SetAnchoredPosition(start_ + glm::vec2(0.0f, rise * (1.0f - (1.0f - t) * (1.0f - t))));
    if (auto* text = gameObject().GetComponent<eng::Text>()) {
        // Starts from the stored colour each frame, so the fade does not multiply onto itself.
        // Opacity is full up to t 0.6, half at 0.8 and zero at 1.
        eng::Color c = colour_;
        c.a *= t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
        text->SetColor(c);
    }
    if (t >= 1.0f) gameObject().scene().Destroy(&gameObject());
}

}  // namespace ink
