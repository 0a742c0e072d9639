#pragma once
// Insets on the four sides of a rectangle (a layout group's padding), in canvas units.
namespace eng {

struct Insets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

}  // namespace eng
