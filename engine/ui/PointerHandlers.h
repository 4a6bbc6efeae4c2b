#pragma once
// The pointer handler interfaces. A component takes part in pointer events by deriving from the ones it needs
// (class SteeringWheel : public Behaviour, public IPointerDownHandler, public IDragHandler ...). The event system
// calls them on enabled components of active objects; a handler on a parent hears events of children that have
// no handler of their own (a label inside a button).
//
//   down      a finger came down on the object
//   up        that finger lifted (delivered to the object that took the down, wherever the finger is now)
//   click     down and up on the same object without dragging it
//   enter/exit  the finger (or the hovering mouse) moved onto / off the object or one of its children
//   begin drag / drag / end drag   the finger moved past the drag threshold while holding the object
//   drop      a drag ended over this object
#include <string_view>

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// Called on the drag target when the finger comes down, before any movement (a slider jumps to the finger here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

// Selection: the object last pressed that can be selected (a widget). Text fields take the keyboard while selected.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// The selected object hears the keyboard: the text typed this frame (UTF-8), the backspaces pressed, and
// whether Return was pressed.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8, int backspaces, bool submit) = 0;
};

}  // namespace engine
