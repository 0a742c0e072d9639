/*
 * Instantiates the weapon template, checks that it has a spline, and only then converts the drawn
 * points, keeping their order. Both failure paths log and return null, so the caller has to test
 * the result.
 */
#include "src/drawing/SplineCreator.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace ink {

eng::SplineComputer* SplineCreator::CreateSpline(const std::vector<glm::vec3>& drawPoints) const {
    eng::GameObject* weapon = eng::Resources::Instantiate(splineTemplate);
    if (!weapon) {
        eng::Log::Error("Can't find resource of weapon template {}", splineTemplate);
        return nullptr;
    }
    auto* spline = weapon->GetComponent<eng::SplineComputer>();
    if (!spline) {
        eng::Log::Error("weapon template {} has no spline on its root", splineTemplate);
        // The clone already exists at this point, so it is removed; otherwise a failed call would
        // leave a weapon object behind.
        weapon->scene().Destroy(weapon);
        return nullptr;
    }
    std::vector<eng::SplinePoint> points;
    points.reserve(drawPoints.size());
    for (const glm::vec3& p : drawPoints) {
        eng::SplinePoint point(p);
        point.type = eng::SplinePointType::SmoothMirrored;
        point.color = eng::Color(1.0f);
        // The normal points along z, at right angles to a stroke lying in the xy plane.
        point.normal = {0.0f, 0.0f, 1.0f};
        point.size = 1.0f;
        points.push_back(point);
    }
    // Refused points (not finite) leave the spline empty: the weapon is the template's stub.
    spline->SetPoints(std::move(points), eng::SplineSpace::World);
    return spline;
}

}  // namespace ink
