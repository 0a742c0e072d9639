#pragma once
#include "engine/scene/GameObject.h"

namespace ink {

class IdleUI;

// Registers "Screens/IdlePopUp": the passive-income popup (the income, a video button for three
// times as much, and the plain collect that fades in under the panel).
void RegisterIdlePopUpScreen();

// The menu's three upgrade tiles in a row, their lower edge `bottom` above the lower edge of `panel`.
IdleUI* BuildIdleCards(eng::GameObject& panel, float bottom);

}  // namespace ink
