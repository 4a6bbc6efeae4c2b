#pragma once
// EventTrigger: a relay that turns pointer events on its object into listener calls, for code that wants the
// events of an object it does not own (a steering wheel listening to its graphic). Being a handler of every
// kind, it takes presses and drags on its object.
#include <array>

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
    Drop
};

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
    BR_COMPONENT(EventTrigger)
public:
    using Event = UiEvent<PointerEventData&>;

    Event& Get(EventTriggerType type) { return events_[static_cast<size_t>(type)]; }
    UiListenerId AddListener(EventTriggerType type, Event::Listener listener) {
        return Get(type).AddListener(std::move(listener));
    }

    void OnPointerEnter(PointerEventData& e) override { Get(EventTriggerType::PointerEnter).Invoke(e); }
    void OnPointerExit(PointerEventData& e) override { Get(EventTriggerType::PointerExit).Invoke(e); }
    void OnPointerDown(PointerEventData& e) override { Get(EventTriggerType::PointerDown).Invoke(e); }
    void OnPointerUp(PointerEventData& e) override { Get(EventTriggerType::PointerUp).Invoke(e); }
    void OnPointerClick(PointerEventData& e) override { Get(EventTriggerType::PointerClick).Invoke(e); }
    void OnBeginDrag(PointerEventData& e) override { Get(EventTriggerType::BeginDrag).Invoke(e); }
    void OnDrag(PointerEventData& e) override { Get(EventTriggerType::Drag).Invoke(e); }
    void OnEndDrag(PointerEventData& e) override { Get(EventTriggerType::EndDrag).Invoke(e); }
    void OnDrop(PointerEventData& e) override { Get(EventTriggerType::Drop).Invoke(e); }

    void RemapRefs(RefRemap& remap) override {
        for (auto& e : events_) e.RemapRefs(remap);
    }

private:
    std::array<Event, 9> events_;
};

}  // namespace engine
