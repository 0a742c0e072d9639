#pragma once
// EventsManager: the string-keyed bus that lets authored interface pieces (buttons, animator states)
// reach game code without references. Keys compare exactly (case matters).
//
// Send(key, pars) calls OnEvent on the key's subscribers in subscription order, as the list stood when
// the send began: subscriptions and unsubscriptions made by a handler count from the next send. Then,
// for every auto-unsubscribing entry that received this send (last to first), the handler's first
// subscription under the key is removed. An auto subscription made during a send therefore still gets
// its one event, from the next send.
//
// The bus holds handlers by address and does not own them: unsubscribe before a handler goes away.
// Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "src/core/IEventHandler.h"
#include "src/core/Singleton.h"

namespace ink {

class EventsManager : public Singleton<EventsManager> {
public:
    struct EventHandlerInfo {
        IEventHandler* Handler = nullptr;
        bool ShouldAutoUnsubscribe = false;
        std::uint64_t serial = 0;  // tells two subscriptions of one handler apart
    };

    // No duplicate check: a handler subscribed twice is called twice per send.
    void Subscribe(const std::string& key, IEventHandler* eventHandler, bool shouldAutoUnsubscribe);
    // Removes the first subscription of that very handler under key; anything else is ignored.
    void Unsubscribe(const std::string& key, IEventHandler* eventHandler);
    // A key nobody subscribed to is ignored (and no list is made for it).
    void Send(const std::string& key, const EventParams& pars = {});

    bool HasKey(const std::string& key) const { return _handlersDictionary.count(key) > 0; }
    std::size_t HandlerCount(const std::string& key) const;

private:
    // A key's list stays once made, even when it becomes empty.
    std::unordered_map<std::string, std::vector<EventHandlerInfo>> _handlersDictionary;
    std::uint64_t lastSerial_ = 0;
};

}  // namespace ink
