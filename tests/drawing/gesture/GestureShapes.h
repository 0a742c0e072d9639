#pragma once
// Small builders for drawings and templates used across the gesture tests.
#include <glm/vec2.hpp>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "src/drawing/gesture/GestureData.h"
#include "src/drawing/gesture/GesturePattern.h"

namespace ink::test {

GestureData Drawing(std::vector<std::vector<glm::vec2>> lines, bool closed = false);
std::shared_ptr<const GesturePattern> Pattern(std::string id, std::vector<GestureLine> lines,
                                              bool useLinesOrder = true, bool useLinesDirections = false);
GestureLine Line(std::vector<glm::vec2> points, bool closed = false);

// Every point moved and scaled: p * scale + offset.
std::vector<glm::vec2> Transformed(std::vector<glm::vec2> points, float scale, glm::vec2 offset);
std::vector<glm::vec2> Reversed(std::vector<glm::vec2> points);

// A polyline of `count` random points in [0, 100]^2.
std::vector<glm::vec2> RandomPolyline(std::mt19937& rng, int count);
// The points with a little random noise added.
std::vector<glm::vec2> Jittered(std::mt19937& rng, std::vector<glm::vec2> points, float amount);

// Shapes the tests reuse.
std::vector<glm::vec2> HookPoints();
std::vector<glm::vec2> SquarePoints();  // one loop, without repeating its start

}  // namespace ink::test
