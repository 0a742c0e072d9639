/*
 * Edits one axis of a transform's local pose by reading the whole vector, replacing one component
 * and writing it back. The public setters only pick the axis: 0 for x, 1 for y, 2 for z.
 */
#include "src/core/VectorUtills.h"

#include "engine/scene/Transform.h"

namespace ink {

namespace {
// axis indexes the vec3 directly, so it must be 0, 1 or 2.
void SetPosition(eng::Transform& t, int axis, float value) {
    glm::vec3 p = t.localPosition();
    p[axis] = value;
    t.SetLocalPosition(p);
}
void SetRotation(eng::Transform& t, int axis, float value) {
    glm::vec3 e = t.localEulerAngles();
    e[axis] = value;
    t.SetLocalEulerAngles(e);
}
}  // namespace

void VectorUtills::SetXPosition(eng::Transform& transform, float x) {
    SetPosition(transform, 0, x);
}
void VectorUtills::SetYPosition(eng::Transform& transform, float y) {
    SetPosition(transform, 1, y);
}
void VectorUtills::SetZPosition(eng::Transform& transform, float z) {
    SetPosition(transform, 2, z);
}
void VectorUtills::SetXRotation(eng::Transform& transform, float x) {
    SetRotation(transform, 0, x);
}
void VectorUtills::SetYRotation(eng::Transform& transform, float y) {
    SetRotation(transform, 1, y);
}
void VectorUtills::SetZRotation(eng::Transform& transform, float z) {
    SetRotation(transform, 2, z);
}

}  // namespace ink
