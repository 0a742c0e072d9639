#pragma once
// UiEvent: a list of listeners raised by a widget (a button's click, an input field's change).
// Add returns an id for Remove. While the event is being raised, a listener removed by an earlier
// one is not called any more, and one added is first called the next time.
// Copying an event copies no listeners: a cloned widget starts with none, because the listeners of
// the original are bound to the original's owners.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

using ListenerId = std::uint64_t;  // 0 is never a valid id

template <typename... Args>
class UiEvent {
public:
    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    ListenerId Add(std::function<void(Args...)> listener) {
        if (!listener) return 0;
        auto e = std::make_shared<Entry>();
        e->id = ++nextId_;
        e->fn = std::move(listener);
        entries_.push_back(e);
        return e->id;
    }
    bool Remove(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAll() {
        for (auto& e : entries_) e->alive = false;
        entries_.clear();
    }
    std::size_t count() const { return entries_.size(); }

    void Invoke(Args... args) {
        auto snapshot = entries_;  // listeners may add or remove listeners
        for (auto& e : snapshot)
            if (e->alive) e->fn(args...);
    }

private:
    struct Entry {
        ListenerId id = 0;
        std::function<void(Args...)> fn;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 0;
};

}  // namespace eng
