/*
 * Turns pointer state into events on UI objects. Update lays out the canvases and hands the input
 * to Process, which calls PressAt, MoveTo and ReleaseAt in turn. The press raycasts once and
 * records which objects own the click, up and drag handlers; later steps send to those recorded
 * objects, wherever the pointer has gone. Handlers are looked up again at each send, because an
 * earlier one may have disabled or destroyed its object. The list of enabled systems and the typed
 * text are shared through EngineState.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/app/EngineState.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"

namespace eng {

namespace {

struct TypedText {
    std::string text;
    bool windowSends = false;
};
// Systems are kept in the order they were enabled; the last one is the current one.
struct State {
    std::vector<UiEventSystem*> systems;
    TypedText typed;
};
std::vector<UiEventSystem*>& Systems() {
    return EngineState<State>::Get().systems;
}
TypedText& Typed() {
    return EngineState<State>::Get().typed;
}

// The first enabled component with interface I on the object or above it; none when the object
// that has it is under a non-interactable canvas group (the event is swallowed there).
template <typename I>
I* FindHandler(GameObject* from, GameObject** owner = nullptr) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        if (go.destroyed()) return nullptr;
        for (auto& c : go.components()) {
            if (c->destroyed() || !c->enabled()) continue;
            if (auto* h = dynamic_cast<I*>(c.get())) {
                // The search ends here instead of trying the parents, so a press on a blocked
                // button does not reach a handler further up.
                if (!CanvasGroup::AllowsInteraction(go)) return nullptr;
                if (owner) *owner = &go;
                return h;
            }
        }
    }
    return nullptr;
}

template <typename I>
GameObject* HandlerOwner(GameObject* from) {
    GameObject* owner = nullptr;
    return FindHandler<I>(from, &owner) ? owner : nullptr;
}

// The handler on exactly this object (events sent to an object recorded at the press).
template <typename I>
I* HandlerOn(GameObject* object) {
    // No search upwards here: if the recorded object can no longer take the event, the event is
    // dropped.
    if (!object || object->destroyed() || !object->activeInHierarchy()) return nullptr;
    if (!CanvasGroup::AllowsInteraction(*object)) return nullptr;
    for (auto& c : object->components())
        if (!c->destroyed() && c->enabled())
            if (auto* h = dynamic_cast<I*>(c.get())) return h;
    return nullptr;
}

}  // namespace

UiEventSystem* UiEventSystem::current() {
    return Systems().empty() ? nullptr : Systems().back();
}

UiEventSystem& UiEventSystem::Ensure(Scene& scene) {
    for (auto* s : Systems())
        if (&s->gameObject().scene() == &scene && !s->destroyed()) return *s;
    GameObject* go = scene.CreateObject("UiEventSystem");
    scene.KeepAcrossLoads(go);
    // The new system enters the list through its own OnEnable, where the next call finds it.
    return *go->AddComponent<UiEventSystem>();
}

void UiEventSystem::ResetState() {
    Systems().clear();
    Typed() = {};
}

void UiEventSystem::OnEnable() {
    Systems().push_back(this);
    // Static, so the hook is added once, however many systems are enabled or how often.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // Typed text belongs to the frame it arrived in.
        Engine::AddFrameEndHook([] { Typed().text.clear(); });
    }
}

void UiEventSystem::OnDisable() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // A press in progress is dropped without up, click or end-drag events.
    if (pressed_) {
        pressed_ = false;
        data_ = PointerEventData{};
    }
}

void UiEventSystem::SubmitText(std::string_view utf8) {
    Typed().text += utf8;
    // Stays set when the frame-end hook clears the text; only ResetState takes it back.
    Typed().windowSends = true;
}

std::string UiEventSystem::TakeTypedText() {
    // Taking empties the buffer, so the first caller in a frame gets the text and later ones get
    // nothing.
    return std::exchange(Typed().text, {});
}
bool UiEventSystem::windowSendsText() {
    return Typed().windowSends;
}

std::vector<UiRaycastHit> UiEventSystem::RaycastAll(glm::vec2 screen) {
    static std::vector<UiDrawItem> items;
    CanvasWalker::LayoutAll();
    CanvasWalker::Collect(items, false);
    std::vector<UiRaycastHit> hits;
    // Items come in drawing order, so walking backwards puts the top-most hit first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->raycastable || !it->effect.blocksRaycasts || !it->graphic->raycastTarget()) continue;
        const glm::mat4& m = it->world;
        const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
        const float det = a * d - b * c;
        // A graphic scaled to nothing has no inverse and cannot be hit.
        if (std::abs(det) < 1e-12f) continue;
        const glm::vec2 rhs = screen - glm::vec2(m[3][0], m[3][1]);
        // Inverts the 2D part of the matrix by hand: with scale 2 and translation (100, 50), the
        // screen point (140, 90) becomes (20, 20) locally.
        const glm::vec2 local{(d * rhs.x - b * rhs.y) / det, (a * rhs.y - c * rhs.x) / det};
        if (it->graphic->HitTest(local, it->rect))
            hits.push_back({it->graphic, &it->graphic->gameObject(), local});
    }
    return hits;
}

bool UiEventSystem::IsPointerOverUi(glm::vec2 screen) {
    return !RaycastAll(screen).empty();
}
bool UiEventSystem::IsPointerOverUi() {
    return IsPointerOverUi(Input::pointerPosition());
}

void UiEventSystem::SetSelected(GameObject* object) {
    if (selected_.Get() == object) return;
    GameObject* old = selected_.Get();
    // Stored before either callback runs, so a handler that asks for the selection sees the new
    // one.
    selected_ = object;
    if (old)
        if (auto* h = HandlerOn<ISelectHandler>(old)) h->OnDeselect();
    // OnDeselect may itself have selected something else; in that case this object is not told it
    // was selected.
    if (object && selected_.Get() == object)
        if (auto* h = HandlerOn<ISelectHandler>(object)) h->OnSelect();
}

void UiEventSystem::Update() {
    // Layout every frame, so positions read by game code follow the window even with no renderer.
    CanvasWalker::LayoutAll();
    Process(Input::pointerPosition(), Input::GetPointerDown(), Input::GetPointerUp());
}

// A press and release within one frame both count: the down is handled first, and the up then
// finds pressed_ set.
void UiEventSystem::Process(glm::vec2 position, bool wentDown, bool wentUp) {
    if (wentDown) {
        if (pressed_) ReleaseAt(position);  // an up that never arrived
        PressAt(position);
    } else if (pressed_) {
        MoveTo(position);
    }
    if (wentUp && pressed_) ReleaseAt(position);
}

void UiEventSystem::PressAt(glm::vec2 position) {
    const auto hits = RaycastAll(position);
    GameObject* hit = hits.empty() ? nullptr : hits.front().object;
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = position;
    data_.pointerCurrent = hit;
    pressed_ = true;
    lastPosition_ = position;
    pressHit_ = hit;

    // Selection moves before the down event, and pressing on empty space or on something not
    // selectable clears it.
    SetSelected(hit ? HandlerOwner<ISelectHandler>(hit) : nullptr);
    // A select handler may have disabled this system, which clears pressed_; the press then goes
    // no further.
    if (!hit || !pressed_) return;

    GameObject* downOwner = nullptr;
    IPointerDownHandler* down = FindHandler<IPointerDownHandler>(hit, &downOwner);
    clickTarget_ = HandlerOwner<IPointerClickHandler>(hit);
    // Without a down handler, the click owner stands as the pressed object.
    data_.pointerPress = downOwner ? downOwner : clickTarget_.Get();
    GameObject* dragOwner = HandlerOwner<IDragHandler>(hit);
    if (!dragOwner) dragOwner = HandlerOwner<IBeginDragHandler>(hit);
    data_.pointerDrag = dragOwner;
    upTarget_ = HandlerOwner<IPointerUpHandler>(hit);
    // Sent last, so the handler receives data with the press and drag objects filled in.
    if (down) down->OnPointerDown(data_);
}

void UiEventSystem::MoveTo(glm::vec2 position) {
    data_.delta = position - lastPosition_;
    data_.position = position;
    lastPosition_ = position;
    GameObject* dragOwner = data_.pointerDrag.Get();
    if (!dragOwner) return;
    // Measured from the press point, not the last step, so slow movement adds up. With a threshold
    // of 10, going from (100, 100) to (106, 108) is exactly 10 and starts the drag.
    if (!data_.dragging && glm::length(position - data_.pressPosition) >= dragThreshold) {
        data_.dragging = true;
        // A drag on something other than the click target (a list under its buttons) is no click.
        if (clickTarget_.Get() != dragOwner) clickTarget_ = nullptr;
        if (auto* h = HandlerOn<IBeginDragHandler>(dragOwner)) h->OnBeginDrag(data_);
    }
    // A pointer held still sends no drag events. The step that begins a drag also sends its first
    // OnDrag if the pointer moved in it.
    if (data_.dragging && data_.delta != glm::vec2(0.0f))
        if (auto* h = HandlerOn<IDragHandler>(data_.pointerDrag.Get())) h->OnDrag(data_);
}

void UiEventSystem::ReleaseAt(glm::vec2 position) {
    // Movement in the release step is routed first, so a quick flick can still become a drag and
    // cancel the click.
    if (position != lastPosition_) MoveTo(position);
    // Cleared before the handlers run, so pointerDown() is already false inside them.
    pressed_ = false;
    const auto hits = RaycastAll(position);
    GameObject* hit = hits.empty() ? nullptr : hits.front().object;
    data_.pointerCurrent = hit;
    data_.delta = {0.0f, 0.0f};
    PointerEventData e = data_;
    if (auto* h = HandlerOn<IPointerUpHandler>(upTarget_.Get())) h->OnPointerUp(e);
    GameObject* click = clickTarget_.Get();
    // A click needs the release to resolve to the same owner as the press. Pressing a button's
    // label and releasing on its icon counts; sliding off the button does not.
    if (click && hit && HandlerOwner<IPointerClickHandler>(hit) == click)
        if (auto* h = HandlerOn<IPointerClickHandler>(click)) h->OnPointerClick(e);
    if (e.dragging)
        if (auto* h = HandlerOn<IEndDragHandler>(e.pointerDrag.Get())) h->OnEndDrag(e);
    // The targets are cleared only after up, click and end-drag have gone out, as each of those is
    // sent from what the press recorded.
    data_ = PointerEventData{};
    clickTarget_ = nullptr;
    upTarget_ = nullptr;
    pressHit_ = nullptr;
}

}  // namespace eng
