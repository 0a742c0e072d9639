#pragma once
// Drives the render demo: the line that follows the pointer, the figures' idle motion, and the
// overlay (currency panels, captions, cards and a button that counts its clicks).
#include <glm/glm.hpp>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"

namespace ink {

class RenderDemoController : public eng::Component {
public:
    ENG_COMPONENT(RenderDemoController)
    RenderDemoController() = default;
    RenderDemoController(const RenderDemoController&);  // the compiler's, made where the referenced types are complete

    eng::Ref<eng::Camera> camera;
    eng::Ref<eng::LineRenderer> trail;
    std::vector<eng::Ref<eng::GameObject>> weaponArms;  // spun like the fighters' weapon arms
    std::vector<eng::Ref<eng::GameObject>> bodies;      // bob gently
    int maxTrailPoints = 48;

    int clicks() const { return clicks_; }
    bool buttonHeld() const { return buttonHeld_; }
    // The button's rectangle in window pixels (min, max) for a window of the given size.
    static glm::vec4 ButtonRect(glm::vec2 window);
    // The scale from the 1080x1920 layout to the window (fits the window, portrait or not).
    static float LayoutScale(glm::vec2 window);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void DrawOverlay(eng::DrawList2D& list, glm::vec2 window) const;
    void FollowPointer();

    eng::Fresh<int> overlay_{0};
    eng::Fresh<int> clicks_{0};
    eng::Fresh<bool> buttonHeld_{false};
    eng::Fresh<bool> pressedOnButton_{false};
    eng::Fresh<glm::vec2> lastPointer_{-1.0f};
    eng::Fresh<std::shared_ptr<const eng::AudioClip>> tick_;
};

}  // namespace ink
