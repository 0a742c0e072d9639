#include "engine/scene/Ref.h"

namespace eng {

thread_local CloneContext* CloneContext::active_ = nullptr;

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
