/*
 * Fills one day's panel with the texts and state it is given, taking the panel's look from the
 * screen that owns it. Init has to come before SetElement: without a screen the panel keeps its
 * old sprite and colour.
 */
#include "src/daily/DailyRewardElement.h"

#include "src/daily/DailyRewardScreen.h"

namespace ink {

void DailyRewardElement::Init(DailyRewardScreen& owner) {
    screen = &owner;
}

void DailyRewardElement::SetElement(const eng::Sprite& icon, const std::string& day, const std::string& info,
                                    bool active, bool received) {
    if (eng::Image* i = image.Get()) i->SetSprite(icon);
    if (eng::Text* t = dayText.Get()) t->SetText(day);
    if (eng::Text* t = infoText.Get()) t->SetText(info);
    if (eng::Image* p = panel.Get())
        if (const DailyRewardScreen* s = screen.Get()) {
            p->SetSprite(active ? s->ElementActiveSprite() : s->ElementInactiveSprite());
            p->SetColor(active ? s->elementActiveColor : s->elementInactiveColor);
        }
    if (eng::GameObject* mark = receivedMark.Get()) mark->SetActive(received);
    isActive = active;
    // The screen's pulse scales only the current day, so an element that stops being current would
    // otherwise keep its last size.
    if (!active) transform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace ink
