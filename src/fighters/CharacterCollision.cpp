/*
 * Finds the fighter behind a touched object from the marker on that very object; no parent is
 * searched.
 */
#include "src/fighters/CharacterCollision.h"

#include "src/fighters/Character.h"

namespace ink {

ink::Character* CharacterCollision::FindCharacter(const eng::GameObject& touched) {
    auto* marker = touched.GetComponent<CharacterCollision>();
    return marker ? marker->Character() : nullptr;
}

}  // namespace ink
