#pragma once
// ScreensManager: makes every screen from its template on first request, keeps it for the run, and
// shows and hides screens, popups, the universal screen and the UI blocker.
//
// Authoring a screen:
//   - A screen is a class derived from ScreenBase (or PopupBase for a popup) with
//     ENG_COMPONENT(ClassName); ClassName is its ScreenName and the name every lookup uses.
//   - Its template is a builder registered from content with
//       eng::Resources::RegisterTemplate("Screens/ClassName", builder);
//     whose root object is named ClassName and carries eng::Canvas and the screen component.
//     The root must be a root canvas (no RectTransform): keep sortingOrder 0 and overrideSorting
//     off, so the screens' sibling order under screensTransform is their order.
//   - List ClassName in content/data/Screens.json: "screens" (every screen and popup that can be
//     asked for), "screensWithUniversalScreen" (those the universal screen accompanies),
//     "universalScreenTemplate" and "uiBlockerTemplate" (a class name, or "" for none). A listed name
//     with no registered template is logged once when the manager starts and left out.
//   - For show and hide animations call AddScreenShowHideAnimator (content/screens/ScreenAnimations.h)
//     in the builder, before the builder returns (Create collects the animators' behaviours).
//
// Order: later children of screensTransform draw above earlier ones, and the pointer goes to the
// top-most pointer target first (engine/ui routes input in drawing order). A popup is moved last
// when shown, so a full-screen raycast-target image at the back of a popup swallows taps meant for
// what lies below it; the blocker's template is exactly that.
//
// Infos: screen data travels in subclasses of ScreenBaseShowInfo passed as shared_ptr; a null info
// given to the manager means the default (animated) one.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "src/core/SingletonComponent.h"
#include "src/ui/PopupBase.h"
#include "src/ui/ScreenBase.h"
#include "engine/scene/Fresh.h"

namespace ink {

class ScreensManager : public SingletonComponent<ScreensManager> {
public:
    ENG_COMPONENT(ScreensManager)

    static constexpr const char* kTemplatePrefix = "Screens/";
    static constexpr const char* kAssetPath = "Data/Screens";

    ScreensManager() = default;

    // Templates by screen class name ("" for none).
    std::string universalScreenTemplate;
    std::string uiBlockerTemplate;
    std::vector<std::string> screens;
    std::vector<std::string> screensWithUniversalScreen;
    // Parent of the screens; the manager's own object when unset. Must sit at the origin unscaled.
    eng::Fresh<eng::Transform*> screensTransform{nullptr};
    eng::Ref<eng::Camera> guiCamera;
    eng::Ref<eng::Canvas> mainCanvas;

    eng::Fresh<std::vector<eng::Ref<ScreenBase>>> existedScreens;
    eng::Fresh<std::vector<eng::Ref<PopupBase>>> showedPopups;
    eng::Fresh<std::vector<std::string>> screensNamesWithUniversalScreen;
    eng::Fresh<eng::Ref<ScreenBase>> universalScreen;
    eng::Fresh<eng::Ref<ScreenBase>> currentScreen;
    eng::Fresh<eng::Ref<PopupBase>> uiBlocker;

    eng::Camera* GuiCamera() const { return guiCamera.Get(); }
    eng::Canvas* MainCanvas() const { return mainCanvas.Get(); }

    template <typename T>
    T* GetScreen() {
        return dynamic_cast<T*>(GetScreen(T::StaticTypeName()));
    }
    // The screen of that class name, created on first request; null (logged) when there is none.
    ScreenBase* GetScreen(const std::string& className);

    template <typename T>
    T* ShowScreen(std::shared_ptr<ScreenBaseShowInfo> data = nullptr) {
        T* screen = GetScreen<T>();
        HideCurrentScreen();
        if (!screen) return nullptr;
        currentScreen = screen;
        FinishShowScreen(screen, TrySetDefaultShowInfo(std::move(data)));
        return screen;
    }
    template <typename T>
    void HideScreen(std::shared_ptr<ScreenBaseHideInfo> data = nullptr) {
        if (T* screen = GetScreen<T>()) FinishScreenHide(screen, TrySetDefaultHideInfo(std::move(data)));
    }
    // The same by class name, for callers that cannot see the screen's class.
    ScreenBase* ShowScreen(const std::string& className, std::shared_ptr<ScreenBaseShowInfo> data = nullptr);
    void HideScreen(const std::string& className, std::shared_ptr<ScreenBaseHideInfo> data = nullptr);

    template <typename T>
    T* ShowPopup(std::shared_ptr<ScreenBaseShowInfo> data = nullptr) {
        static_assert(std::is_base_of_v<PopupBase, T>, "ShowPopup takes a popup");
        T* popup = GetScreen<T>();
        if (!popup) return nullptr;
        ShowPopup(popup, std::move(data));
        return popup;
    }
    void ShowPopup(PopupBase* popup, std::shared_ptr<ScreenBaseShowInfo> data);

    template <typename T>
    void HidePopup() {
        if (auto* popup = dynamic_cast<PopupBase*>(GetScreen<T>())) HidePopup(popup, nullptr);
    }
    void HidePopup(PopupBase* popup, std::shared_ptr<ScreenBaseHideInfo> data);

    void HideCurrentScreen();

    template <typename T>
    T* GetUniversalScreen() const {
        return dynamic_cast<T*>(universalScreen.Get());
    }
    template <typename T>
    T* GetCurrentScreen() const {
        return dynamic_cast<T*>(currentScreen.Get());
    }

    void BlockUi();
    void UnBlockUi();

    ScreenBase* InitializeScreen(const std::string& screenTemplate);
    void FinishShowScreen(ScreenBase* screen, std::shared_ptr<ScreenBaseShowInfo> data);
    void FinishScreenHide(ScreenBase* screen, std::shared_ptr<ScreenBaseHideInfo> data);
    void RefreshSiblingIndexes();

    static std::shared_ptr<ScreenBaseShowInfo> GetDefaultShowInfo();
    static std::shared_ptr<ScreenBaseHideInfo> GetDefaultHideInfo();
    static std::shared_ptr<ScreenBaseShowInfo> TrySetDefaultShowInfo(
        std::shared_ptr<ScreenBaseShowInfo> showInfo);
    static std::shared_ptr<ScreenBaseHideInfo> TrySetDefaultHideInfo(
        std::shared_ptr<ScreenBaseHideInfo> hideInfo);

    void Awake() override;

private:
    bool HasTemplate(const std::string& name);
    bool AccompaniedByUniversal(const ScreenBase& screen) const;
    bool IsShown(const PopupBase* popup) const;

    eng::Fresh<std::set<std::string>> reported_;  // names already logged as unusable
};

}  // namespace ink
