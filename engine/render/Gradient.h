#pragma once
// A colour that changes along t in [0, 1]: keys sorted by time, linear between them.
#include <vector>

#include "engine/render/Color.h"

namespace eng {

class Gradient {
public:
    struct Key {
        float time;
        Color color;
    };
    Gradient() = default;
    Gradient(Color from, Color to) : keys_{{0.0f, from}, {1.0f, to}} {}
    explicit Gradient(std::vector<Key> keys);

    // White when there are no keys; the end keys hold outside their times.
    Color Evaluate(float t) const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

}  // namespace eng
