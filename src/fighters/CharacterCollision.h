#pragma once
#include "engine/scene/Component.h"
#include "src/fighters/CharacterColliderTypes.h"

namespace ink {

class Character;

// Marks a fighter's collider so that weapons and arena objects can tell whom
// they touched.
class CharacterCollision : public eng::Component {
public:
    ENG_COMPONENT(CharacterCollision)

    CharacterColliderTypes characterColliderType = CharacterColliderTypes::Body;

    void Init(ink::Character* character) { character_ = character; }
    // The owning fighter; null before Init or once the fighter is gone.
    ink::Character* Character() const { return character_.Get(); }

    // The living or dead fighter whose marker the touched collider's object
    // carries; null for anything else (only the collider's own object counts, so
    // a held prop is not its fighter).
    static ink::Character* FindCharacter(const eng::GameObject& touched);

private:
    eng::Ref<ink::Character> character_;
};

}  // namespace ink
