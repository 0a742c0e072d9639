#include "src/drawing/gesture/PatternCache.h"

namespace ink {

const PreparedPattern& PatternCache::Entry::Get(const GesturePattern& pattern, bool normalizeScale) {
    const int which = normalizeScale ? 1 : 0;
    if (const PreparedPattern* ready = ready_[which].load(std::memory_order_acquire)) return *ready;
    std::call_once(once_[which], [&] {
        prepared_[which] = std::make_unique<PreparedPattern>(pattern, normalizeScale);
        ready_[which].store(prepared_[which].get(), std::memory_order_release);
    });
    return *prepared_[which];
}

void PatternCache::EntriesFor(const std::vector<std::shared_ptr<const GesturePattern>>& patterns,
                              std::vector<Entry*>& entries) {
    entries.clear();
    entries.reserve(patterns.size());
    for (const auto& pattern : patterns) {
        if (!pattern) {
            entries.emplace_back();
            continue;
        }
        Slot& slot = slots_[pattern.get()];
        // An owner other than the pattern's means the address was reused by a new template (the
        // weak pointer keeps the old one's control block, so the two cannot share one). Compared
        // without lock(): its count update would pull the template's line away from the workers
        // reading it.
        if (!slot.entry || slot.owner.owner_before(pattern) || pattern.owner_before(slot.owner)) {
            slot.owner = pattern;
            slot.entry = std::make_shared<Entry>();
        }
        entries.push_back(slot.entry.get());
    }
    if (slots_.size() > 2 * patterns.size() + 16) DropExpired();
}

void PatternCache::DropExpired() {
    std::erase_if(slots_, [](const auto& item) { return item.second.owner.expired(); });
}

}  // namespace ink
