#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "src/drawing/gesture/GesturePattern.h"
#include "src/drawing/gesture/PreparedPattern.h"

namespace ink {

// Keeps the prepared form of every template a recognizer has seen, for as long as the template
// lives. The game hands the recognizer a fresh one-template list each time the drawing panel
// opens, so the cache is keyed by the template object, not by the list.
class PatternCache {
public:
    // One template's prepared forms, built on first use by whichever thread needs them.
    // It holds no reference to its template, so a cache never keeps one alive.
    class Entry {
    public:
        // pattern must be the template this entry was made for.
        const PreparedPattern& Get(const GesturePattern& pattern, bool normalizeScale);

    private:
        // Set once built: later lookups skip the once_flag's bookkeeping.
        std::atomic<const PreparedPattern*> ready_[2] = {nullptr, nullptr};
        std::once_flag once_[2];
        std::unique_ptr<PreparedPattern> prepared_[2];
    };

    // One entry per template into `entries`, in list order; null for a null template. An entry
    // stays put while its template lives and the cache does. Not thread-safe: the recognizer
    // calls it under its lock.
    void EntriesFor(const std::vector<std::shared_ptr<const GesturePattern>>& patterns,
                    std::vector<Entry*>& entries);

private:
    struct Slot {
        std::weak_ptr<const GesturePattern> owner;
        std::shared_ptr<Entry> entry;
    };
    void DropExpired();

    std::unordered_map<const GesturePattern*, Slot> slots_;
};

}  // namespace ink
