#pragma once
// Named sorting layers, drawn in the order they were defined ("Default" is always first).
// Transparent renderers draw by layer, then by order within the layer, then back to front.
#include <string>
#include <vector>

namespace eng {

class SortingLayers {
public:
    // Replaces the layer list (after "Default"); duplicates are ignored.
    static void Define(const std::vector<std::string>& names);
    // The layer's position in the draw order; an unknown name logs once and draws as "Default".
    static int IndexOf(const std::string& name);
    static const std::vector<std::string>& names();
    static void Reset();
};

}  // namespace eng
