/*
 * Turns one frame of input into UI events: touches first, then queued scripted pointers, the
 * hovering mouse, and last typed text. Touches and scripted pointers share the same Press, Move
 * and Release steps, which raycast the canvases, update hover and call handlers on scene objects.
 * What a press starts is carried to the later steps in a per-pointer slot of pointers_, found by
 * id: the pressed object, the drag target and the click count. Handlers may destroy objects
 * between two events, so state that outlives a step holds them as Ref. The Queue methods just
 * record input, which waits for the next Process.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/WindowEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
namespace {
EventSystem* g_current = nullptr;

// Calls fn on every enabled component of `object` that implements H. Handlers may destroy the object or change
// its components; the walk stops once the object is gone.
template <class H, class Fn>
bool Execute(SceneObject* object, Fn&& fn) {
    // Null is accepted, so callers can pass the result of a failed lookup or an emptied Ref
    // straight in and get false.
    if (!object || !object->activeInHierarchy() || object->destroyPending()) return false;
    Ref<SceneObject> alive(object);
    bool any = false;
    // The size is read again on each turn because a handler may add or remove components while the
    // walk runs.
    for (size_t i = 0; alive && i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        if (!c || !c->enabled() || c->destroyPending()) continue;
        if (H* h = dynamic_cast<H*>(c)) {
            fn(*h);
            any = true;
        }
    }
    // True means that some handler ran, not that it did anything with the event.
    return any;
}

// Applies the same component filter as Execute, so an object picked by GetEventHandler is one
// where Execute would find something to call.
template <class H>
bool HasHandler(const SceneObject& object) {
    for (const auto& c : object.components())
        if (c && c->enabled() && !c->destroyPending() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The first object from `object` up to the root with an enabled H.
template <class H>
SceneObject* GetEventHandler(SceneObject* object) {
    // An inactive or handlerless object does not end the search; its parents are still tried. A
    // null start gives null, so a raycast that hit nothing needs no special case.
    for (SceneObject* o = object; o; o = o->parentObject())
        if (o->activeInHierarchy() && HasHandler<H>(*o)) return o;
    return nullptr;
}
}  // namespace

// A new system takes over as the current one and remembers its predecessor, which the destructor
// puts back.
EventSystem::EventSystem() {
    previous_ = g_current;
    g_current = this;
    pointers_.reserve(16);
    scripted_.reserve(16);
    scriptedBatch_.reserve(16);
}

EventSystem::~EventSystem() {
    if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::current() {
    return g_current;
}

// Drops state silently: no up, exit, end-drag or deselect event is sent. Slots are overwritten in
// place rather than erased, so a Pointer reference held further up the call stack still refers to
// a slot if a handler calls this. The mouse flags stay, so hovering resumes without a fresh mouse
// movement.
void EventSystem::Reset() {
    for (auto& p : pointers_) p = Pointer{};
    selected_.reset();
    scripted_.clear();
    queuedText_.clear();
    queuedBackspaces_ = 0;
    queuedSubmit_ = false;
}

EventSystem::Pointer* EventSystem::Find(int id) {
    // A pointer keeps its slot after it lifts, so the next press of the same finger can count as a double tap.
    for (auto& p : pointers_)
        if (p.data.pointerId == id) return &p;
    return nullptr;
}

// Shares the search with the other overload; the cast adds no write, since that search changes
// nothing.
const EventSystem::Pointer* EventSystem::Find(int id) const {
    return const_cast<EventSystem*>(this)->Find(id);
}

// Returns the id's own slot if it has one, which keeps its click history. With fewer than 8 slots
// a new id gets a new one; from 8 on, the first lifted slot is wiped and taken over, losing that
// finger's history. If none is free the vector grows, which can move the slots, so do not keep a
// Pointer reference across another Acquire.
EventSystem::Pointer& EventSystem::Acquire(int id) {
    if (Pointer* p = Find(id)) {
        p->inUse = true;
        return *p;
    }
    // Reuse the slot of a pointer that has lifted once there are many (fingers come and go).
    for (auto& p : pointers_)
        if (!p.inUse && !p.down && pointers_.size() >= 8) {
            p = Pointer{};
            p.inUse = true;
            p.data.pointerId = id;
            return p;
        }
    pointers_.emplace_back();
    Pointer& p = pointers_.back();
    p.inUse = true;
    p.data.pointerId = id;
    return p;
}

// The slot outlives the finger, so inUse decides whether the pointer still counts as live.
const PointerEventData* EventSystem::pointer(int id) const {
    const Pointer* p = Find(id);
    return p && p->inUse ? &p->data : nullptr;
}

bool EventSystem::IsPointerOverUi(int id) const {
    const Pointer* p = Find(id);
    return p && p->inUse && p->data.pointerCurrentRaycast;
}

bool EventSystem::IsPointerOverUi() const {
    for (const auto& p : pointers_)
        if (p.inUse && p.data.pointerCurrentRaycast) return true;
    return false;
}

void EventSystem::LayoutCanvases() {
    for (Canvas* c : Canvas::Sorted()) c->Layout();
}

SceneObject* EventSystem::RaycastTop(const Vector2& screenPoint) {
    // Every event of a pass hits the layout its first raycast made: no handler has run before that raycast, so
    // it is the layout the frame's input came in on.
    if (!processing_ || !laidOut_) LayoutCanvases();
    // Outside Process this stores false, so a later call lays out again; inside, it holds the
    // layout for the rest of the pass.
    laidOut_ = processing_;
    const auto& canvases = Canvas::Sorted();
    // Sorted order puts the top canvas last, so the walk runs backwards and the first hit wins.
    for (size_t i = canvases.size(); i-- > 0;)
        if (Graphic* g = canvases[i]->Raycast(screenPoint)) return &g->gameObject();
    return nullptr;
}

void EventSystem::SetSelected(SceneObject* object) {
    if (selected_.get() == object) return;
    // The new selection is stored before either event goes out, so OnDeselect already sees it.
    // OnDeselect may also select something else; the check before OnSelect then keeps the outdated
    // object from being told it is selected.
    Ref<SceneObject> old = selected_;
    selected_ = Ref<SceneObject>(object);
    Execute<IDeselectHandler>(old.get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    if (selected_.get() == object) Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// The base keeps scripted ids apart from fingers: id 2 becomes pointer 1002, which is also the id
// that pointer() expects.
void EventSystem::QueuePointerDown(int id, const Vector2& p) {
    scripted_.push_back({Scripted::Down, kScriptedPointerBase + id, p});
}
void EventSystem::QueuePointerMove(int id, const Vector2& p) {
    scripted_.push_back({Scripted::Move, kScriptedPointerBase + id, p});
}
void EventSystem::QueuePointerUp(int id) {
    scripted_.push_back({Scripted::Up, kScriptedPointerBase + id, {}});
}

void EventSystem::QueueText(std::string_view utf8, int backspaces, bool submit) {
    queuedText_.append(utf8);
    // Calls before the next Process add up. A negative count is taken as 0, so it cannot cancel
    // backspaces already queued.
    queuedBackspaces_ += std::max(0, backspaces);
    queuedSubmit_ = queuedSubmit_ || submit;
}

void EventSystem::Process() {
    processing_ = true;
    laidOut_ = false;
    // Text comes last so that it reaches the object selected by a press in this same pass.
    ProcessTouches();
    ProcessScripted();
    ProcessMouseHover();
    ProcessText();
    processing_ = false;
}

void EventSystem::ProcessTouches() {
    for (auto& p : pointers_) p.seen = false;
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const Touch t = Input::GetTouch(i);
        // Ids from kScriptedPointerBase up belong to scripted pointers, and -1 to the mouse; a
        // touch using one would share its slot.
        if (t.fingerId < 0 || t.fingerId >= kScriptedPointerBase) continue;
        switch (t.phase) {
            case TouchPhase::Began: {
                Pointer& p = Acquire(t.fingerId);
                // A second Began without an Ended means the lift was missed, so the old press is
                // cancelled before the new one starts.
                if (p.down) Release(p, true);
                Press(p, t.position);
                p.seen = true;
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                Pointer* p = Find(t.fingerId);
                if (!p || !p->down) {
                    // The press came before this system was running (or it was reset): start it here.
                    Pointer& q = Acquire(t.fingerId);
                    Press(q, t.position);
                    q.seen = true;
                    break;
                }
                p->seen = true;
                // A finger that has not moved skips Move, and with it the raycast.
                if (t.position != p->data.position) Move(*p, t.position);
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                Pointer* p = Find(t.fingerId);
                if (!p || !p->down) break;
                p->seen = true;
                // The lift may report a new position; moving there first lets drag and hover catch
                // up before the release.
                if (t.position != p->data.position) Move(*p, t.position);
                Release(*p, t.phase == TouchPhase::Canceled);
                break;
            }
        }
    }
    // A finger that vanished without lifting (focus lost, input reset) lets go without a click.
    for (auto& p : pointers_)
        if (p.down && !p.seen && p.data.pointerId >= 0 && p.data.pointerId < kScriptedPointerBase) Release(p, true);
}

void EventSystem::ProcessScripted() {
    scriptedBatch_.clear();
    // Swapping first means that pointers queued by a handler land in scripted_ and wait for the
    // next Process, instead of growing the list being walked.
    scriptedBatch_.swap(scripted_);
    for (const Scripted& s : scriptedBatch_) {
        switch (s.kind) {
            case Scripted::Down: {
                Pointer& p = Acquire(s.id);
                if (p.down) Release(p, true);
                Press(p, s.position);
                break;
            }
            case Scripted::Move: {
                Pointer* p = Find(s.id);
                if (p && p->down) Move(*p, s.position);
                break;
            }
            case Scripted::Up: {
                Pointer* p = Find(s.id);
                // A queued up has no position of its own; the release happens where the pointer
                // last was.
                if (p && p->down) Release(*p, false);
                break;
            }
        }
    }
    scriptedBatch_.clear();
}

void EventSystem::ProcessMouseHover() {
    const Vector2 m = Input::mousePosition();
    if (!mouseSeen_) {
        mouseSeen_ = true;
        lastMouse_ = m;
    } else if (m != lastMouse_) {
        mouseMoved_ = true;
        lastMouse_ = m;
    }
    // Until the mouse moves, it may be a phone's idle cursor at a corner: it hovers nothing.
    if (!mouseMoved_) return;
    // From here on this runs each frame even if the mouse rests, so an object that moves under or
    // away from it still gets enter and exit.
    Pointer& p = Acquire(kMousePointerId);
    p.data.delta = m - p.data.position;
    p.data.position = m;
    SceneObject* hit = RaycastTop(m);
    p.data.pointerCurrentRaycast = Ref<SceneObject>(hit);
    UpdateHover(p, hit);
}

void EventSystem::ProcessText() {
    std::string_view typed = WindowEvents::textInput();
    // Keyboard and script add up: 1 key press and 2 queued give 3 backspaces.
    const int backspaces = WindowEvents::backspaceCount() + queuedBackspaces_;
    const bool submit = WindowEvents::returnPressed() || queuedSubmit_;
    SceneObject* target = selected_.get();
    if (target && (!typed.empty() || !queuedText_.empty() || backspaces > 0 || submit)) {
        if (!queuedText_.empty()) {
            // Typed keys first, then what a script typed.
            queuedText_.insert(0, typed);
            // typed now points into queuedText_, which is why the string is cleared after the
            // handlers have run.
            typed = queuedText_;
        }
        Execute<ITextInputHandler>(target, [&](ITextInputHandler& h) { h.OnTextInput(typed, backspaces, submit); });
    }
    // Queued input is dropped even when nothing is selected, so it cannot turn up later in another
    // widget.
    queuedText_.clear();
    queuedBackspaces_ = 0;
    queuedSubmit_ = false;
}

void EventSystem::Press(Pointer& p, const Vector2& position) {
    PointerEventData& d = p.data;
    d.position = position;
    d.pressPosition = position;
    d.delta = Vector2(0.0f);
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.used = false;
    p.down = true;

    SceneObject* hit = RaycastTop(position);
    d.pointerCurrentRaycast = Ref<SceneObject>(hit);
    UpdateHover(p, hit);

    // Pressing a widget selects it; pressing anything else clears the selection.
    SceneObject* selectable = GetEventHandler<ISelectHandler>(hit);
    // hit may be null or have no selectable parent; selectable is then null, and this clears the
    // selection.
    if (selectable != selected_.get()) SetSelected(selectable);

    SceneObject* pressed = GetEventHandler<IPointerDownHandler>(hit);
    // OnPointerDown may destroy the object, so it is read back through the Ref afterwards. The
    // click handler is a fallback for when nothing takes the down, which lets a click-only object
    // be pressed.
    Ref<SceneObject> pressedRef(pressed);
    Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!pressed)
        pressed = GetEventHandler<IPointerClickHandler>(hit);
    else
        pressed = pressedRef.get();

    const double now = Time::unscaledTime();
    // Time is measured from the previous press, not from the first: with multiClickTime 0.3,
    // presses on one object at 1.0, 1.2 and 1.4 s count 1, 2, 3. A press on nothing counts 1.
    if (pressed && pressed == p.lastPress.get() && now - d.clickTime < multiClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    p.lastPress = Ref<SceneObject>(pressed);

    d.pointerPress = Ref<SceneObject>(pressed);
    d.rawPointerPress = Ref<SceneObject>(hit);
    // The drag target is looked up apart from the press target, so a button inside a scrolling
    // parent can take the press while the parent takes the drag.
    d.pointerDrag = Ref<SceneObject>(GetEventHandler<IDragHandler>(hit));
    Execute<IInitializePotentialDragHandler>(
        d.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(Pointer& p, const Vector2& position) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    SceneObject* hit = RaycastTop(position);
    d.pointerCurrentRaycast = Ref<SceneObject>(hit);
    UpdateHover(p, hit);
    // An enter or exit handler may have called Reset, which clears down; there is then no press
    // left to drag.
    if (p.down) Drag(p);
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& d = p.data;
    SceneObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        const Vector2 moved = d.position - d.pressPosition;
        // Distance is taken from the press point, not the last position, so slow movement adds up:
        // with a threshold of 10, an offset of (6, 6) is about 8.5 and waits, while (8, 8) is
        // about 11.3 and starts the drag.
        if (d.useDragThreshold && std::sqrt(moved.x * moved.x + moved.y * moved.y) < dragThreshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // Dragging something other than what took the press ends the press without a click.
    if (d.pointerPress.get() != d.pointerDrag.get()) {
        Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.reset();
        d.rawPointerPress.reset();
    }
    Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

// The order is up, then click or drop, then end drag, then exit. A cancelled release still sends
// up, end drag and exit, so handlers can undo their pressed or dragging state, but no click or
// drop.
void EventSystem::Release(Pointer& p, bool canceled) {
    PointerEventData& d = p.data;
    SceneObject* hit = RaycastTop(d.position);
    d.pointerCurrentRaycast = Ref<SceneObject>(hit);
    Ref<SceneObject> hitRef(hit);

    Ref<SceneObject> press = d.pointerPress;
    Execute<IPointerUpHandler>(press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Looked up after OnPointerUp, through hitRef, because that handler may have destroyed or
    // disabled the object under the pointer.
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(hitRef.get());
    if (press && press.get() == clickHandler && d.eligibleForClick && !canceled)
        Execute<IPointerClickHandler>(press.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    else if (d.dragging && d.pointerDrag && !canceled)
        Execute<IDropHandler>(GetEventHandler<IDropHandler>(hitRef.get()), [&](IDropHandler& h) { h.OnDrop(d); });
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag.reset();
    p.down = false;
    // A lifted finger is over nothing any more.
    UpdateHover(p, nullptr);
    d.pointerCurrentRaycast.reset();
    p.inUse = false;
}

// Compares the old and new parent chains and notifies just the difference. Moving from button A to
// button B in the same panel sends exit to A and enter to B; the panel is in both chains and hears
// nothing. A null target empties the chain, so all that were hovered get exit. Chains stop at 24
// objects, and ancestors beyond that get no hover events.
void EventSystem::UpdateHover(Pointer& p, SceneObject* target) {
    std::array<Ref<SceneObject>, 24> chain;
    int n = 0;
    for (SceneObject* o = target; o && n < static_cast<int>(chain.size()); o = o->parentObject())
        chain[n++] = Ref<SceneObject>(o);
    const auto inChain = [&](const SceneObject* o) {
        for (int i = 0; i < n; ++i)
            if (chain[i].get() == o) return true;
        return false;
    };
    bool same = n == p.hoveredCount;
    for (int i = 0; same && i < n; ++i) same = chain[i].get() == p.hovered[i].get();
    if (same) return;

    PointerEventData& d = p.data;
    for (int i = 0; i < p.hoveredCount; ++i) {
        SceneObject* o = p.hovered[i].get();
        if (o && !inChain(o)) Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    // Enter needs the previous chain for comparison, but p.hovered is replaced before those
    // handlers run, so the old one is copied.
    std::array<Ref<SceneObject>, 24> old = p.hovered;
    const int oldCount = p.hoveredCount;
    p.hovered = chain;
    p.hoveredCount = n;
    d.pointerEnter = Ref<SceneObject>(target);
    for (int i = 0; i < n; ++i) {
        SceneObject* o = chain[i].get();
        bool before = false;
        for (int k = 0; k < oldCount && !before; ++k) before = old[k].get() == o;
        if (o && !before) Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

}  // namespace engine
