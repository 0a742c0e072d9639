/*
 * Creates screens from templates, keeps them in one list and controls which are visible and in
 * what order. Screens show and hide through FinishShowScreen and FinishScreenHide, which bring the
 * universal screen along. Popups share the show step but are also tracked in showedPopups, whose
 * last entry is the newest and decides what goes on top. Awake must run first, since it sets the
 * parent and drops unusable names. Hiding a screen or a popup also lifts the UI blocker.
 */
#include "src/ui/ScreensManager.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace ink {

bool ScreensManager::HasTemplate(const std::string& name) {
    if (name.empty()) return false;
    if (eng::Resources::HasTemplate(kTemplatePrefix + name)) return true;
    // The insert tells whether the name is new, so a bad name is logged once however often it is
    // checked.
    if (reported_.insert(name).second)
        eng::Log::Error("screen '{}' is listed in {} but no template '{}{}' is registered; it is left out",
                        name, kAssetPath, kTemplatePrefix, name);
    return false;
}

void ScreensManager::Awake() {
    // Set before any screen is made, because InitializeScreen parents the clones to it.
    if (!screensTransform) screensTransform = &transform();
    std::erase_if(screens, [this](const std::string& n) { return !HasTemplate(n); });
    screensNamesWithUniversalScreen.clear();
    for (const auto& name : screensWithUniversalScreen)
        if (HasTemplate(name)) screensNamesWithUniversalScreen.push_back(name);
    if (HasTemplate(universalScreenTemplate)) {
        universalScreen = InitializeScreen(universalScreenTemplate);
        if (ScreenBase* u = universalScreen.Get()) u->Hide(nullptr);
    }
    if (HasTemplate(uiBlockerTemplate)) {
        ScreenBase* blocker = InitializeScreen(uiBlockerTemplate);
        uiBlocker = dynamic_cast<PopupBase*>(blocker);
        if (blocker && !uiBlocker)
            eng::Log::Error("blocker template '{}' is not a popup; BlockUi does nothing", uiBlockerTemplate);
    }
}

ScreenBase* ScreensManager::InitializeScreen(const std::string& screenTemplate) {
    eng::GameObject* object = eng::Resources::Instantiate(kTemplatePrefix + screenTemplate, screensTransform);
    if (!object) return nullptr;
    object->transform().SetAsLastSibling();
    auto* screen = object->GetComponent<ScreenBase>();
    // A template whose screen is of another class could never be found again by its name: it would
    // be cloned anew on every request. Such a template is refused.
    if (!screen || screen->ScreenName() != screenTemplate) {
        if (reported_.insert(screenTemplate).second)
            eng::Log::Error("template '{}{}' does not carry a screen of class {}", kTemplatePrefix,
                            screenTemplate, screenTemplate);
        object->scene().Destroy(object);
        // Unlisted as well, so the next GetScreen goes straight to its error instead of cloning
        // again.
        std::erase(screens, screenTemplate);
        return nullptr;
    }
    // Named and listed before Create, so a lookup made during Create finds this object instead of
    // cloning another.
    object->SetName(screen->ScreenName());
    existedScreens.emplace_back(screen);
    screen->Create();
    // A null info given straight to a screen means no animation, so the new screen disappears
    // within this call.
    screen->Hide(nullptr);
    return screen;
}

ScreenBase* ScreensManager::GetScreen(const std::string& className) {
    // Searches the existing screens first, so the universal screen and the blocker are found here
    // even when the screens list does not name them.
    for (const auto& ref : existedScreens)
        if (ScreenBase* s = ref.Get(); s && s->gameObject().name() == className) return s;
    if (std::find(screens.begin(), screens.end(), className) != screens.end())
        if (ScreenBase* created = InitializeScreen(className)) return created;
    eng::Log::Error("Can't find screen {}", className);
    return nullptr;
}

ScreenBase* ScreensManager::ShowScreen(const std::string& className,
                                       std::shared_ptr<ScreenBaseShowInfo> data) {
    ScreenBase* screen = GetScreen(className);
    // If the requested screen is already the current one, this starts its hide; the Show that
    // follows calls off an animated hide, or shows the screen afresh if it vanished at once.
    HideCurrentScreen();
    if (!screen) return nullptr;
    currentScreen = screen;
    FinishShowScreen(screen, TrySetDefaultShowInfo(std::move(data)));
    return screen;
}

void ScreensManager::HideScreen(const std::string& className, std::shared_ptr<ScreenBaseHideInfo> data) {
    if (ScreenBase* screen = GetScreen(className))
        FinishScreenHide(screen, TrySetDefaultHideInfo(std::move(data)));
}

void ScreensManager::HideCurrentScreen() {
    if (ScreenBase* current = currentScreen.Get()) FinishScreenHide(current, GetDefaultHideInfo());
}

bool ScreensManager::AccompaniedByUniversal(const ScreenBase& screen) const {
    const auto& names = screensNamesWithUniversalScreen;
    return std::find(names.begin(), names.end(), screen.gameObject().name()) != names.end();
}

// Follows the list, not the canvas: a popup whose hide animation still runs already counts as not
// shown and can be shown again.
bool ScreensManager::IsShown(const PopupBase* popup) const {
    return std::any_of(showedPopups.begin(), showedPopups.end(),
                       [&](const eng::Ref<PopupBase>& p) { return p.Get() == popup; });
}

void ScreensManager::FinishShowScreen(ScreenBase* screen, std::shared_ptr<ScreenBaseShowInfo> data) {
    screen->Initialize(std::move(data));
    screen->Show();
    if (ScreenBase* universal = universalScreen.Get(); universal && AccompaniedByUniversal(*screen)) {
        universal->Show();
        RefreshSiblingIndexes();
    }
}

void ScreensManager::FinishScreenHide(ScreenBase* screen, std::shared_ptr<ScreenBaseHideInfo> data) {
    screen->Hide(std::move(data));
    UnBlockUi();
    // Hidden without animation. When the next screen is accompanied too, FinishShowScreen shows
    // the universal screen again.
    if (ScreenBase* universal = universalScreen.Get(); universal && AccompaniedByUniversal(*screen))
        universal->Hide(nullptr);
}

void ScreensManager::ShowPopup(PopupBase* popup, std::shared_ptr<ScreenBaseShowInfo> data) {
    if (!popup) return;
    data = TrySetDefaultShowInfo(std::move(data));
    // A popup already listed keeps the data it was shown with; the new data is dropped.
    if (IsShown(popup)) return;
    // Listed before FinishShowScreen, whose RefreshSiblingIndexes takes the last entry as the
    // newest popup.
    showedPopups.emplace_back(popup);
    popup->transform().SetAsLastSibling();
    FinishShowScreen(popup, std::move(data));
}

void ScreensManager::HidePopup(PopupBase* popup, std::shared_ptr<ScreenBaseHideInfo> data) {
    if (!popup || !IsShown(popup)) return;
    data = TrySetDefaultHideInfo(std::move(data));
    // Must come before UnBlockUi. When the blocker itself is being hidden, its animation may keep
    // the canvas enabled, so UnBlockUi calls HidePopup again, and the missing entry is what ends
    // the recursion.
    std::erase_if(showedPopups, [&](const eng::Ref<PopupBase>& p) { return p.Get() == popup; });
    popup->Hide(std::move(data));
    UnBlockUi();
    RefreshSiblingIndexes();
}

void ScreensManager::BlockUi() {
    // Blocks do not nest: after two calls, one UnBlockUi lifts the blocker.
    if (PopupBase* blocker = uiBlocker.Get()) ShowPopup(blocker, nullptr);
}

void ScreensManager::UnBlockUi() {
    if (PopupBase* blocker = uiBlocker.Get(); blocker && blocker->IsActive()) HidePopup(blocker, nullptr);
}

void ScreensManager::RefreshSiblingIndexes() {
    if (ScreenBase* universal = universalScreen.Get()) universal->transform().SetAsLastSibling();
    // Dead entries go before back() is read, so newest is not null below.
    std::erase_if(showedPopups, [](const eng::Ref<PopupBase>& p) { return !p.Get(); });
    if (showedPopups.empty()) return;
    PopupBase* newest = showedPopups.back().Get();
    // A popup that the universal screen accompanies stays beneath it; any other is moved above it.
    if (!AccompaniedByUniversal(*newest)) newest->transform().SetAsLastSibling();
}

std::shared_ptr<ScreenBaseShowInfo> ScreensManager::GetDefaultShowInfo() {
    return std::make_shared<ScreenBaseShowInfo>();
}
std::shared_ptr<ScreenBaseHideInfo> ScreensManager::GetDefaultHideInfo() {
    return std::make_shared<ScreenBaseHideInfo>();
}
std::shared_ptr<ScreenBaseShowInfo> ScreensManager::TrySetDefaultShowInfo(
    std::shared_ptr<ScreenBaseShowInfo> showInfo) {
    return showInfo ? showInfo : GetDefaultShowInfo();
}
std::shared_ptr<ScreenBaseHideInfo> ScreensManager::TrySetDefaultHideInfo(
    std::shared_ptr<ScreenBaseHideInfo> hideInfo) {
    return hideInfo ? hideInfo : GetDefaultHideInfo();
}

}  // namespace ink
