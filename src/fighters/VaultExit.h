#pragma once
// VaultExit: the far end of a bonus vault. The player walking into it has cleared the vault: the
// fighter stops there (it does not walk on into the void, which would look like a fall), the level
// is won, and the match screen says so.
#include <string>

#include "engine/scene/Component.h"

namespace ink {

class VaultExit : public eng::Component {
public:
    ENG_COMPONENT(VaultExit)

    std::string clearedText = "VAULT CLEARED!";

    bool IsCleared() const { return cleared_; }
    void OnTriggerEnter(eng::Collider& other) override;

private:
    bool cleared_ = false;
};

}  // namespace ink
