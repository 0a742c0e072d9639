#pragma once
// CustomUpdateList: an ordered list of ICustomUpdate that may be changed while it is walked.
// Duplicates are allowed (two entries, two calls). Removal during a walk leaves a hole that the walk
// skips and that is closed afterwards, so no other entry is skipped or called twice, and an object
// removed (and perhaps deleted) by an earlier call is never called.
#include <cstddef>
#include <vector>

#include "src/core/ICustomUpdate.h"

namespace ink {

class CustomUpdateList {
public:
    void Add(ICustomUpdate* object) {
        if (object) items_.push_back(object);
    }
    // Removes the first entry of object; false when there is none.
    bool Remove(ICustomUpdate* object) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i] != object || !object) continue;
            if (walking_ > 0) {
                items_[i] = nullptr;
                holes_ = true;
            } else {
                items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return true;
        }
        return false;
    }
    // Calls fn(object) for each entry in order. With includeAppended, entries added during the walk are
    // called in it too (the length is read again before each call); otherwise they wait for the next.
    template <typename Fn>
    void Walk(bool includeAppended, Fn&& fn) {
        const std::size_t initial = items_.size();
        ++walking_;
        for (std::size_t i = 0; i < (includeAppended ? items_.size() : initial); ++i)
            if (ICustomUpdate* object = items_[i]) fn(object);
        if (--walking_ == 0 && holes_) {
            holes_ = false;
            std::erase(items_, nullptr);
        }
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (auto* o : items_)
            if (o) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }
    bool Contains(const ICustomUpdate* object) const {
        for (auto* o : items_)
            if (o && o == object) return true;
        return false;
    }

private:
    std::vector<ICustomUpdate*> items_;
    int walking_ = 0;
    bool holes_ = false;
};

}  // namespace ink
