#pragma once
// The game's own pictures, drawn in code with the engine's VectorCanvas: the currencies ("coin",
// "gem", "key") and the reward "chest". Registered with eng::CodeSprites at start-up
// (RegisterContent), after which they are read by name like any other code sprite.
namespace ink {

void RegisterGameSprites();

}  // namespace ink
