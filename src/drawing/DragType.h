#pragma once
#include <cstdint>

namespace ink {

// Which movement area of the fight screen is held.
enum class DragType : std::int32_t {
    None = 0,
    Left = 1,   // walk back
    Right = 2,  // walk forward
};

}  // namespace ink
