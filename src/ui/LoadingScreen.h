#pragma once
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "src/ui/PopupBase.h"

namespace ink {

// Covers the interface and the arena while the next level is being built. It stays opaque until the
// new level has settled under it (the fighter standing, the camera in its pose), then fades out and
// hides: nothing pops in or swings into place in front of the player.
class LoadingScreen : public PopupBase {
public:
    ENG_COMPONENT(LoadingScreen)

    eng::Ref<eng::CanvasGroup> cover;  // the whole cover's alpha
    float settleSeconds = 0.4f;        // real seconds the level gets under the opaque cover
    float fadeSeconds = 0.25f;         // real seconds of the fade-out

    void Show() override;
    // Lifts the cover once the level under it has had settleSeconds; safe to call again.
    void HideWhenSettled();
    // Opaque: nothing of the scene shows through.
    bool IsOpaque() const;

    // Shows the cover over whatever is there (the start, a level's rebuild).
    static void Cover();
    // The same as HideWhenSettled on the live cover; nothing when there is none.
    static void Uncover();

    void Update() override;

private:
    void SetCoverAlpha(float alpha);

    float settleLeft_ = -1.0f;  // negative: not lifting
    float fadeLeft_ = -1.0f;
};

}  // namespace ink
