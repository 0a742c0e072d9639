#pragma once
// One key slot of the currency bar: bright while the player holds that key, dimmed otherwise.
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace ink {

class KeyCurrencyElement : public eng::Component {
public:
    ENG_COMPONENT(KeyCurrencyElement)

    KeyCurrencyElement() = default;

    eng::Ref<eng::Image> keyImage;
    glm::vec4 enabledColor{1.0f};
    glm::vec4 disabledColor{1.0f, 1.0f, 1.0f, 0.35f};

    bool IsActive() const { return isActive_; }
    void SetIsActive(bool isActive) { isActive_ = isActive; }
    // Marks the slot and tints its image to match.
    void SetActive(bool isActive);

private:
    bool isActive_ = false;
};

}  // namespace ink
