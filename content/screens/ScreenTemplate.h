#pragma once
// The root every screen template starts from: an object named after the screen's class, carrying a
// root canvas and the screen, with the canvas taken as the screen's drawing surface.
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace ink {

template <typename S>
S* MakeScreenRoot(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = scene.CreateObject(S::StaticTypeName(), parent);
    auto* canvas = root->AddComponent<eng::Canvas>();
    auto* screen = root->AddComponent<S>();
    screen->screenCanvas = canvas;
    return screen;
}

}  // namespace ink
