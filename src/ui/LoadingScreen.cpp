#include "src/ui/LoadingScreen.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "src/ui/ScreensManager.h"

namespace ink {

void LoadingScreen::Show() {
    PopupBase::Show();
    settleLeft_ = fadeLeft_ = -1.0f;
    SetCoverAlpha(1.0f);
    if (eng::CanvasGroup* group = cover.Get()) group->SetBlocksRaycasts(true);
}

void LoadingScreen::HideWhenSettled() {
    if (settleLeft_ >= 0.0f || fadeLeft_ >= 0.0f) return;
    settleLeft_ = settleSeconds;
}

bool LoadingScreen::IsOpaque() const {
    const eng::CanvasGroup* group = cover.Get();
    return IsActive() && (!group || group->alpha() >= 1.0f);
}

void LoadingScreen::Cover() {
    if (auto* screens = ScreensManager::Instance()) screens->ShowPopup<LoadingScreen>();
}

void LoadingScreen::Uncover() {
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    if (auto* screen = screens ? screens->GetScreen<LoadingScreen>() : nullptr)
        if (screen->IsActive()) screen->HideWhenSettled();
}

void LoadingScreen::Update() {
    // Real time: the cover must lift on time even in the slow motion after a match.
    const float dt = eng::Time::unscaledDeltaTime();
    if (settleLeft_ >= 0.0f) {
        settleLeft_ -= dt;
        if (settleLeft_ >= 0.0f) return;
        settleLeft_ = -1.0f;
        fadeLeft_ = std::max(fadeSeconds, 0.0f);
        // What shows through can be pressed: a tap on START while the cover fades is not lost.
        if (eng::CanvasGroup* group = cover.Get()) group->SetBlocksRaycasts(false);
    }
    if (fadeLeft_ < 0.0f) return;
    fadeLeft_ -= dt;
    SetCoverAlpha(fadeSeconds > 0.0f ? std::clamp(fadeLeft_ / fadeSeconds, 0.0f, 1.0f) : 0.0f);
    if (fadeLeft_ > 0.0f) return;
    fadeLeft_ = -1.0f;
    if (auto* screens = ScreensManager::InstanceIfCreated()) screens->HidePopup(this, nullptr);
}

void LoadingScreen::SetCoverAlpha(float alpha) {
    if (eng::CanvasGroup* group = cover.Get()) group->SetAlpha(alpha);
}

}  // namespace ink
