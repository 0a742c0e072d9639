#pragma once
// Ramer–Douglas–Peucker: keeps the first and last points and every point farther than tolerance
// from the simplified line. Distances are to the segment between kept points, so closed strokes
// (first point = last point) simplify too.
#include <glm/glm.hpp>
#include <vector>

namespace eng {

std::vector<glm::vec3> SimplifyLine(const std::vector<glm::vec3>& points, float tolerance);
// The indices of the kept points, in order.
std::vector<std::size_t> SimplifyLineIndices(const std::vector<glm::vec3>& points, float tolerance);
float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);

}  // namespace eng
