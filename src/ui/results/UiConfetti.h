#pragma once
// UiConfetti: the win celebration over a result screen, coloured paper bits that fall and turn in
// the rectangle of their object. Play starts a shower, Stop lets the bits in the air fall out.
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/scene/Fresh.h"

namespace ink {

class UiConfetti : public eng::Component {
public:
    ENG_COMPONENT(UiConfetti)

    UiConfetti() = default;

    std::vector<eng::Ref<eng::Image>> pieces;  // children of this object, placed by Play
    std::vector<eng::Color> colors;
    float fallSpeed = 420.0f;  // canvas units a second

    void Play();
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    void Update() override;

private:
    struct Bit {
        float x = 0, y = 0, speed = 0, spin = 0, sway = 0, phase = 0;
    };
    void Respawn(Bit& bit, eng::Image& image, bool fromTop);

    eng::Fresh<std::vector<Bit>> bits_;
    eng::Fresh<bool> playing_{false};
};

// Plays (and shows) or stops (and hides) every shower of a screen's celebration.
void SwitchConfetti(const std::vector<eng::Ref<UiConfetti>>& showers, bool isActive);

}  // namespace ink
