#pragma once
// SkinModel: the root of a skin's template. Each piece names the fighter part it is worn on ("Head",
// "UpperBody", "Pelvis", "WeaponArm", "StandUpArm", "ThighL", ...); its local pose is relative to
// that part. AttachSkin moves the pieces of a fresh clone onto the parts found by those names.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ink {

class SkinModel : public eng::Component {
public:
    ENG_COMPONENT(SkinModel)

    struct Piece {
        std::string part;
        eng::Ref<eng::GameObject> object;
    };
    std::vector<Piece> pieces;
};

// The first object named `name` below `root` (depth first, root excluded); null when none.
eng::GameObject* FindPart(eng::GameObject& root, const std::string& name);

// Clones the skin template onto the body; returns the pieces now worn (to take off later). A piece whose
// part the body lacks is dropped with one log line.
std::vector<eng::Ref<eng::GameObject>> AttachSkin(eng::GameObject& body, const std::string& templatePath);
void DetachSkin(std::vector<eng::Ref<eng::GameObject>>& worn);

}  // namespace ink
