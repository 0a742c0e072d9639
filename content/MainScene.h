#pragma once
// The game's content entry points, called by the app in this order.
namespace ink {

// Registers every prefab builder: the managers, the levels and their arena
// parts, the fighters.
void RegisterContent();
// Loads and checks the data assets the game cannot start without. On the first
// fault it logs one message naming the file and the field, and returns false:
// the game must not start.
bool CheckGameData();
// The main scene: the light, the screens and the managers. GameManager builds the first
// level and enters the menu before its first frame tick.
void BuildMainScene();

}  // namespace ink
