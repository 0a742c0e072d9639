/*
 * Keeps a list of handler entries per key and delivers events from a copy of that list. Subscribe
 * stamps each entry with a rising serial, and Send uses the serials after delivery to decide which
 * auto-unsubscribing entries are still there to be removed.
 */
#include "src/core/EventsManager.h"

#include <algorithm>

namespace ink {

void EventsManager::Subscribe(const std::string& key, IEventHandler* eventHandler,
                              bool shouldAutoUnsubscribe) {
    if (!eventHandler) {
        eng::Log::Error("EventsManager: a null handler cannot subscribe to '{}'", key);
        return;
    }
    _handlersDictionary[key].push_back({eventHandler, shouldAutoUnsubscribe, ++lastSerial_});
}

void EventsManager::Unsubscribe(const std::string& key, IEventHandler* eventHandler) {
    auto it = _handlersDictionary.find(key);
    if (it == _handlersDictionary.end()) return;
    auto& list = it->second;
    auto entry = std::find_if(list.begin(), list.end(), [eventHandler](const EventHandlerInfo& info) {
        return info.Handler == eventHandler;
    });
    if (entry != list.end()) list.erase(entry);
}

void EventsManager::Send(const std::string& key, const EventParams& pars) {
    auto it = _handlersDictionary.find(key);
    if (it == _handlersDictionary.end()) return;
    // Handlers may subscribe or unsubscribe (and so rehash the map); work on a copy, find the list again.
    const std::vector<EventHandlerInfo> delivered = it->second;
    // A handler unsubscribed by an earlier one in this send is still called from the copy, so it
    // must stay alive until the send ends.
    for (const auto& info : delivered) info.Handler->OnEvent(key, pars);

    // Looked up after the last handler has run; the loop below only erases list entries, so this
    // iterator stays valid.
    auto live = _handlersDictionary.find(key);
    if (live == _handlersDictionary.end()) return;
    for (auto info = delivered.rbegin(); info != delivered.rend(); ++info) {
        if (!info->ShouldAutoUnsubscribe) continue;
        // Only while that delivered entry is still subscribed (a handler may have left already).
        const auto& list = live->second;
        // Compared by serial, not by handler: if entry 4 leaves during its event and the same
        // handler subscribes again as 5, then 4 is not found and 5 stays.
        const bool present = std::any_of(list.begin(), list.end(),
                                         [&](const EventHandlerInfo& e) { return e.serial == info->serial; });
        if (present) Unsubscribe(key, info->Handler);
    }
}

std::size_t EventsManager::HandlerCount(const std::string& key) const {
    auto it = _handlersDictionary.find(key);
    return it == _handlersDictionary.end() ? 0 : it->second.size();
}

}  // namespace ink
