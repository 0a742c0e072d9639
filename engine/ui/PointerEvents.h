#pragma once
// The pointer's events as UI components receive them. A component takes an event by deriving from
// the interface; the event system hands each event to the first such component found from the
// graphic under the pointer up through its parents (so a button's label passes clicks to it).
//   down   the pointer went down over it;
//   up     the pointer that went down over it came up, wherever it is now;
//   click  down and up over the same target;
//   drag   begin once the pointer has moved a few pixels while down, drag while it moves,
//          end when it comes up.
// Positions are window pixels, origin bottom-left.
#include <glm/glm.hpp>

#include "engine/scene/Ref.h"

namespace eng {

class GameObject;

struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};           // movement since the last event of this press
    Ref<GameObject> pointerPress;    // the object that received the down
    Ref<GameObject> pointerDrag;     // the object receiving the drag
    Ref<GameObject> pointerCurrent;  // the graphic's object under the pointer now
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// Focus: the event system selects the first of these under a press and deselects the previous one
// (a press on nothing deselects).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

}  // namespace eng
