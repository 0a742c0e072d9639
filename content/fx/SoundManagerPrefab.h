#pragma once
// The sound manager's template, "Prefabs/SoundManager": an effects source, the music loop (playing
// from the start, muted by the sound switch) and every clip of the game, synthesised here.
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ink {

eng::GameObject* BuildSoundManager(eng::Scene& scene, eng::Transform* parent);
void RegisterSoundManagerPrefab();

}  // namespace ink
