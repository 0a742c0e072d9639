/*
 * Empties the given mesh, then has PopulateMesh fill it for the rectangle as it stands now.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace eng {

void Graphic::BuildMesh(UiMesh& mesh, float pixelScale) {
    mesh.Clear();
    UiMeshContext ctx;
    ctx.rect = rectTransform().rect();
    ctx.pixelScale = pixelScale;
    PopulateMesh(mesh, ctx);
}

}  // namespace eng
