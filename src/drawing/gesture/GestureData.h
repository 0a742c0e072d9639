#pragma once
#include <vector>

#include "src/drawing/gesture/GestureLine.h"

namespace ink {

// A drawing: one or more lines.
class GestureData {
public:
    std::vector<GestureLine> lines;

    // Null while the drawing has no line.
    GestureLine* LastLine() { return lines.empty() ? nullptr : &lines.back(); }
    const GestureLine* LastLine() const { return lines.empty() ? nullptr : &lines.back(); }
};

}  // namespace ink
