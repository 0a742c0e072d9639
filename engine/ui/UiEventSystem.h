#pragma once
// UiEventSystem: routes the pointer to the UI. Each frame (in its Update) it lays out the canvases,
// finds the top-most pointer target under the pointer (graphics with raycastTarget set, in enabled
// canvases that take input, not under a canvas group that lets rays through; the canvas drawn last
// first, then the last-drawn graphic), and sends down, up, click and drag events (PointerEvents.h).
// Under a canvas group that is not interactable nothing receives events, but the target still
// stops the pointer from reaching what lies under it.
// One is made by the first canvas that is enabled, kept across scene loads.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Graphic;
class Scene;

struct UiRaycastHit {
    Graphic* graphic;
    GameObject* object;
    glm::vec2 local;  // the point in the graphic's local space
};

class UiEventSystem : public Component {
public:
    ENG_COMPONENT(UiEventSystem)

    UiEventSystem() = default;

    static UiEventSystem* current();
    // The event system of the scene, made if there is none.
    static UiEventSystem& Ensure(Scene& scene);
    static void ResetState();

    // Every pointer target under a window point, top-most first.
    static std::vector<UiRaycastHit> RaycastAll(glm::vec2 screen);
    // Whether the pointer is over any UI pointer target (game code ignores such touches).
    static bool IsPointerOverUi(glm::vec2 screen);
    static bool IsPointerOverUi();

    // Text typed this frame, from the window's text input (UTF-8). Once a window sends text this
    // way, key presses are no longer read as typing.
    static void SubmitText(std::string_view utf8);
    static std::string TakeTypedText();
    static bool windowSendsText();

    GameObject* selected() const { return selected_.Get(); }
    void SetSelected(GameObject* object);
    bool pointerDown() const { return pressed_; }

    // Pixels the pointer moves while down before a drag begins.
    float dragThreshold = 10.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // One step of routing with an explicit pointer state (Update feeds it from Input).
    void Process(glm::vec2 position, bool wentDown, bool wentUp);

private:
    void PressAt(glm::vec2 position);
    void ReleaseAt(glm::vec2 position);
    void MoveTo(glm::vec2 position);

    // Pointer routing in progress: a copy starts idle.
    Fresh<PointerEventData> data_;
    Fresh<bool> pressed_{false};
    Fresh<Ref<GameObject>> clickTarget_;
    Fresh<Ref<GameObject>> upTarget_;
    Fresh<Ref<GameObject>> pressHit_;
    Fresh<glm::vec2> lastPosition_{0.0f};
    Fresh<Ref<GameObject>> selected_;
};

}  // namespace eng
