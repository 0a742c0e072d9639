#pragma once
// Event<Args...>: a list of callbacks raised synchronously, in subscription order, on the main thread.
//
//   Event<float> OnTick;
//   auto id = OnTick.Subscribe([](float dt) { ... });
//   OnTick.Invoke(0.016f);
//   OnTick.Unsubscribe(id);
//
// A subscription may carry an owner key so that an object can take back its handler without keeping
// the id: Unsubscribe(owner) removes the owner's most recent subscription.
//
// Raising is safe against its handlers: a handler removed during a raise is not called if its turn
// has not come yet; handlers added during a raise are first called by the next one. Subscribers are
// not part of an event's value: a copy starts empty (a cloned component must not call the original's
// listeners) and assignment keeps the target's own subscribers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ink {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;  // 0 is never used

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Id Subscribe(Handler handler) { return Subscribe(nullptr, std::move(handler)); }
    Id Subscribe(const void* owner, Handler handler) {
        if (!handler) return 0;
        auto entry = std::make_unique<Entry>();
        entry->id = ++lastId_;
        entry->owner = owner;
        entry->handler = std::move(handler);
        entries_.push_back(std::move(entry));
        return lastId_;
    }
    // False when the subscription is not there (already removed, or never made).
    bool Unsubscribe(Id id) {
        if (id == 0) return false;
        for (auto& e : entries_)
            if (!e->removed && e->id == id) return Remove(*e);
        return false;
    }
    bool Unsubscribe(const void* owner) {
        if (!owner) return false;
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (!(*it)->removed && (*it)->owner == owner) return Remove(**it);
        return false;
    }
    void Clear() {
        // Mark first and compact once: compacting inside the loop would pull the list from under it.
        for (auto& e : entries_) e->removed = true;
        holes_ = !entries_.empty();
        if (raising_ == 0) Compact();
    }

    void Invoke(Args... args) { Raise(false, args...); }
    void operator()(Args... args) { Raise(false, args...); }
    // Raises, then drops every subscription that was there when the raise began; subscriptions made
    // by the handlers meanwhile stay for the next raise.
    void InvokeAndClear(Args... args) { Raise(true, args...); }

    std::size_t size() const {
        std::size_t n = 0;
        for (auto& e : entries_)
            if (!e->removed) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }

private:
    struct Entry {
        Id id = 0;
        const void* owner = nullptr;
        Handler handler;
        bool removed = false;
    };

    bool Remove(Entry& e) {
        e.removed = true;
        holes_ = true;
        if (raising_ == 0) Compact();
        return true;
    }
    void Compact() {
        if (!holes_) return;
        holes_ = false;
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    }
    void Raise(bool clearAfter, Args... args) {
        // Entries are heap nodes, so a handler that subscribes (and grows the vector) does not move
        // the handler that is running.
        const std::size_t n = entries_.size();
        ++raising_;
        for (std::size_t i = 0; i < n; ++i) {
            Entry& e = *entries_[i];
            if (!e.removed) e.handler(args...);
        }
        if (clearAfter)
            for (std::size_t i = 0; i < n; ++i)
                if (!entries_[i]->removed) Remove(*entries_[i]);
        if (--raising_ == 0) Compact();
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    Id lastId_ = 0;
    int raising_ = 0;
    bool holes_ = false;
};

}  // namespace ink
