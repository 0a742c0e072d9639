#pragma once
// What a state behaviour or a caller learns about an animator state.
#include <string_view>

namespace eng {

struct AnimatorStateInfo {
    int index = -1;            // the state's position in its controller; -1 before any state is entered
    std::string_view name;     // valid while the animator keeps its controller
    float normalizedTime = 0;  // seconds played / clip length (grows past 1 while a loop repeats)
    float length = 0;          // clip seconds (0 for a state without a clip)

    bool IsName(std::string_view stateName) const { return index >= 0 && name == stateName; }
};

}  // namespace eng
