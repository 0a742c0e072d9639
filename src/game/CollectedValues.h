#pragma once

namespace ink {

// The currency a level's player picked up during the match, for the result
// screen.
struct CollectedValues {
    int CoinsValue = 0;
    int GemsValue = 0;
};

}  // namespace ink
