#include "engine/scene/Ref.h"

namespace eng {

namespace {
// Kept out of the header: a thread_local class member read through GCC's TLS wrapper trips the
// optimised sanitizer build.
thread_local CloneContext* active_ = nullptr;
}  // namespace

CloneContext* CloneContext::Active() { return active_; }

CloneContext::CloneContext() : previous_(active_) { active_ = this; }

CloneContext::~CloneContext() {
    if (!remapped_) RemapAll();
}

void CloneContext::RemapAll() {
    if (remapped_) return;
    remapped_ = true;
    active_ = previous_;
    // Remapping copies no Ref, so nothing new is recorded while we walk the list.
    for (auto& t : tracked_) t.fn(t.ref, *this);
}

}  // namespace eng
