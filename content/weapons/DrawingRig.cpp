#include "content/weapons/DrawingRig.h"

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "src/drawing/Drawer.h"
#include "src/drawing/SplineCreator.h"
#include "src/drawing/StrokeOverlay.h"
#include "src/drawing/WeaponCreateModule.h"

namespace ink {

WeaponCreateModule* BuildDrawingRig(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = scene.CreateObject("WeaponCreateModule", parent);

    // The camera only turns panel points into world points; it draws nothing. It stands far below
    // the arena and looks along -z, so screen right is world +x and the stroke lies in x-y.
    eng::GameObject* camObject = scene.CreateObject("DrawCamera", &root->transform());
    camObject->transform().SetLocalPosition({0.0f, -200.0f, 0.0f});
    camObject->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto* cam = camObject->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = DrawingLook::kPanelHalfHeight;
    cam->cullingMask = 0;
    cam->SetEnabled(false);

    // The stroke is shown by the overlay, so the lines themselves stay hidden.
    auto* drawLine = scene.CreateObject("DrawLine", &root->transform())->AddComponent<eng::LineRenderer>();
    drawLine->SetEnabled(false);
    auto* simplifyLine =
        scene.CreateObject("SimplifyLine", &root->transform())->AddComponent<eng::LineRenderer>();
    simplifyLine->SetEnabled(false);

    auto* drawer = root->AddComponent<Drawer>();
    drawer->lineRendererDraw = drawLine;
    drawer->lineRendererSimplify = simplifyLine;
    drawer->cam = cam;
    auto* overlay = root->AddComponent<StrokeOverlay>();
    overlay->drawer = drawer;

    auto* creator = root->AddComponent<SplineCreator>();
    auto* module = root->AddComponent<WeaponCreateModule>();
    module->drawer = drawer;
    module->splineCreator = creator;
    return module;
}

}  // namespace ink
