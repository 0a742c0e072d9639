/*
 * Builds the drawings, templates and point lists that the gesture tests feed to the code under
 * test. Shapes come in by value and are moved or changed in place, so the caller's own points stay
 * as they were and can be reused. The random helpers take the generator by reference, so each call
 * carries its sequence on.
 */
#include "GestureShapes.h"

#include <algorithm>

namespace ink::test {

GestureLine Line(std::vector<glm::vec2> points, bool closed) {
    GestureLine line;
    line.points = std::move(points);
    line.closedLine = closed;
    return line;
}

GestureData Drawing(std::vector<std::vector<glm::vec2>> lines, bool closed) {
    GestureData data;
    for (auto& points : lines) data.lines.push_back(Line(std::move(points), closed));
    return data;
}

std::shared_ptr<const GesturePattern> Pattern(std::string id, std::vector<GestureLine> lines,
                                              bool useLinesOrder, bool useLinesDirections) {
    // Filled in through a non-const pointer, then handed out as a pointer to const.
    auto p = std::make_shared<GesturePattern>();
    p->id = std::move(id);
    p->gesture.lines = std::move(lines);
    p->useLinesOrder = useLinesOrder;
    p->useLinesDirections = useLinesDirections;
    return p;
}

std::vector<glm::vec2> Transformed(std::vector<glm::vec2> points, float scale, glm::vec2 offset) {
    // Scale comes first: (60, 100) with scale 2 and offset (30, 30) becomes (150, 230).
    for (glm::vec2& p : points) p = p * scale + offset;
    return points;
}

std::vector<glm::vec2> Reversed(std::vector<glm::vec2> points) {
    std::reverse(points.begin(), points.end());
    return points;
}

std::vector<glm::vec2> RandomPolyline(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> coord(0.0f, 100.0f);
    std::vector<glm::vec2> points;
    for (int i = 0; i < count; ++i) points.emplace_back(coord(rng), coord(rng));
    return points;
}

std::vector<glm::vec2> Jittered(std::mt19937& rng, std::vector<glm::vec2> points, float amount) {
    std::uniform_real_distribution<float> noise(-amount, amount);
    // x and y get separate noise, so a point can move by up to amount * sqrt(2).
    for (glm::vec2& p : points) p += glm::vec2(noise(rng), noise(rng));
    return points;
}

std::vector<glm::vec2> HookPoints() {
    return {{60, 100}, {60, 35}, {57, 20}, {50, 9}, {40, 3}, {28, 3}, {18, 9}, {12, 20}};
}

std::vector<glm::vec2> SquarePoints() {
    return {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
}

}  // namespace ink::test
