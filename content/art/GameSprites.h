#pragma once
// The game's own pictures, drawn in code with the engine's VectorCanvas: the currencies ("coin",
// "gem", "key") and the reward "chest". Registered with eng::CodeSprites at start-up
// (RegisterContent), after which they are read by name like any other code sprite. Painted once a
// process, on worker threads from the first registration on where there are threads.
namespace ink {

void RegisterGameSprites();

}  // namespace ink
