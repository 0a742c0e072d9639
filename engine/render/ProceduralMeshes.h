#pragma once
// Meshes made in code, centred on the origin with y up. Triangles face outwards (counter-clockwise).
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace eng {

std::shared_ptr<Mesh> MakeBoxMesh(glm::vec3 size = glm::vec3(1.0f));
std::shared_ptr<Mesh> MakeSphereMesh(float radius = 0.5f, int segments = 24, int rings = 16);
// height is the whole length, caps included (like a capsule collider); the axis is y.
std::shared_ptr<Mesh> MakeCapsuleMesh(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                      int capRings = 8);
std::shared_ptr<Mesh> MakeCylinderMesh(float radius = 0.5f, float height = 2.0f, int segments = 24);
// A flat rectangle in the xz plane facing +y.
std::shared_ptr<Mesh> MakePlaneMesh(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
// A tube swept along a path (rotation-minimising frames), with flat caps when asked.
// Repeated points are skipped; fewer than two distinct points give an empty mesh.
std::shared_ptr<Mesh> MakeTubeMesh(const std::vector<glm::vec3>& path, float radius = 0.1f, int sides = 12,
                                   bool caps = true);
// The same tube written into an existing mesh (weapons rebuild theirs in place).
void BuildTube(Mesh& mesh, const std::vector<glm::vec3>& path, float radius, int sides, bool caps);
// An outline shell for source: every vertex pushed out along its normal by width and the triangles
// turned inside out, so with back faces culled only the rim around the object shows. Written into
// hull (in place, so a renderer keeps its mesh). Positions that share a place share one direction,
// which keeps the shell closed where the source has hard edges.
void BuildOutlineHull(Mesh& hull, const Mesh& source, float width);

}  // namespace eng
