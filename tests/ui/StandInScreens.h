#pragma once
// Screens for tests that only need a screen of some class: a root canvas with the game's show and
// hide motion on a full-screen panel, so that hides take time as they do in the game.
#include <string>

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/ScreenBase.h"

namespace standin {

// The real match screen's class on a bare template: the flow only shows and hides it.
using GameCanvas = ink::GameCanvas;

template <typename S>
void RegisterScreen() {
    eng::Resources::RegisterTemplate(
        std::string("Screens/") + S::StaticTypeName(), [](eng::Scene& scene, eng::Transform* parent) {
            S* screen = ink::MakeScreenRoot<S>(scene, parent);
            eng::GameObject* panel = scene.CreateObject("Panel", &screen->transform());
            ink::AddScreenShowHideAnimator(*screen, *panel);
            return &screen->gameObject();
        });
}

}  // namespace standin
