#pragma once

namespace ink {

// What level L of a card costs and gives.
struct IdleLevel {
    float modificator = 0.0f;
    int price = 0;
};

}  // namespace ink
