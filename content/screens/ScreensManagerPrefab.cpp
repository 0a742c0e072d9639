/*
 * Turns the screens asset into a ready ScreensManager object and registers the builders of the
 * manager and of the framework's screens. The asset is parsed into ScreensSettings in two places:
 * the builder copies it into the manager, and the check tests its names against the registered
 * templates. The builder does not look at the names itself, so a wrong one is reported only by the
 * check, which gives sensible results only once registration is done.
 */
#include "content/screens/ScreensManagerPrefab.h"

#include "content/screens/AdDebuggerScreen.h"
#include "content/screens/AdPopupScreen.h"
#include "content/screens/ChestRoomScreen.h"
#include "content/screens/ChestScreen.h"
#include "content/screens/DailyScreens.h"
#include "content/screens/GameOverScreens.h"
#include "content/screens/IdleScreens.h"
#include "content/screens/LoadingScreen.h"
#include "content/screens/NoInternetPopupScreen.h"
#include "content/screens/RevivePopupScreen.h"
#include "content/screens/RewardPopUpScreen.h"
#include "content/screens/SettingsScreen.h"
#include "content/screens/ShopScreen.h"
#include "content/screens/SkinRewardPopUpScreen.h"
#include "content/screens/TutorPopupScreen.h"
#include "content/screens/UiBlockerScreen.h"
#include "content/screens/UiManagerPrefab.h"
#include "content/screens/WaitPopupScreen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"
#include "src/ui/ScreensManager.h"

namespace ink {

namespace {

struct ScreensSettings {
    std::string universalScreenTemplate;
    std::string uiBlockerTemplate;
    std::vector<std::string> screens;
    std::vector<std::string> screensWithUniversalScreen;
};

// A DataError thrown here means the shape of the file is wrong; whether the names exist is left to
// CheckTemplates, because parsing must not depend on which templates are registered yet.
void from_json(const nlohmann::json& j, ScreensSettings& s) {
    JsonReader r(j);
    r.Optional("universalScreenTemplate", s.universalScreenTemplate);
    r.Optional("uiBlockerTemplate", s.uiBlockerTemplate);
    // With no screens the game has no menu and plays nothing.
    s.screens = r.RequiredList<std::string>("screens", 1);
    r.OptionalList("screensWithUniversalScreen", s.screensWithUniversalScreen);
    r.RejectUnknownFields();
}

// Every name must be a registered screen template, or that screen would be missing in the game.
void CheckName(const std::string& field, const std::string& name) {
    // The asset holds bare names, so the prefix is put in front before the lookup, while the
    // message quotes the name as it was written.
    if (!eng::Resources::HasTemplate(ScreensManager::kTemplatePrefix + name))
        throw DataError(field, "there is no screen template \"" + name + "\"");
}

void CheckTemplates(const ScreensSettings& s) {
    // The index goes into the field name so that the report leads to the entry: a wrong third name
    // is reported as "screens[2]". The first wrong name throws, so later ones show up only after
    // it is corrected.
    for (std::size_t i = 0; i < s.screens.size(); ++i)
        CheckName("screens[" + std::to_string(i) + "]", s.screens[i]);
    for (std::size_t i = 0; i < s.screensWithUniversalScreen.size(); ++i)
        CheckName("screensWithUniversalScreen[" + std::to_string(i) + "]", s.screensWithUniversalScreen[i]);
    // These two may be left empty, which counts as not set and passes; only a name that was given
    // has to exist.
    if (!s.universalScreenTemplate.empty()) CheckName("universalScreenTemplate", s.universalScreenTemplate);
    if (!s.uiBlockerTemplate.empty()) CheckName("uiBlockerTemplate", s.uiBlockerTemplate);
}

eng::GameObject* BuildScreensManager(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* object = scene.CreateObject(ScreensManager::StaticTypeName(), parent);
    auto* manager = object->AddComponent<ScreensManager>();
    // Missing or malformed data leaves a manager with no screens; the loader has logged why.
    if (auto settings = DataAssets::LoadRequired<ScreensSettings>(ScreensManager::kAssetPath)) {
        manager->universalScreenTemplate = settings->universalScreenTemplate;
        manager->uiBlockerTemplate = settings->uiBlockerTemplate;
        manager->screens = settings->screens;
        manager->screensWithUniversalScreen = settings->screensWithUniversalScreen;
    }
    // Made outside the branch above, so screensTransform is set even when the settings failed to
    // load.
    eng::GameObject* screensRoot = scene.CreateObject("Screens", &object->transform());
    manager->screensTransform = &screensRoot->transform();
    return object;
}

}  // namespace

bool CheckScreensData() {
    auto settings = DataAssets::LoadRequired<ScreensSettings>(ScreensManager::kAssetPath);
    // No report here, since LoadRequired has already logged the failure and a second line would
    // only repeat it.
    if (!settings) return false;
    try {
        CheckTemplates(*settings);
    } catch (const DataError& e) {
        // Turns the exception into one report and a false result. Only DataError is caught; other
        // exceptions go on to the caller.
        eng::Resources::ReportBadAsset(ScreensManager::kAssetPath, e.what());
        return false;
    }
    return true;
}

void RegisterScreensManagerPrefab() {
    eng::Resources::RegisterTemplate("Prefabs/ScreensManager", &BuildScreensManager);
    RegisterUiManagerPrefab();
    RegisterUiBlockerScreen();
    RegisterTutorPopupScreen();
    RegisterWaitPopupScreen();
    RegisterLoadingScreen();
    RegisterNoInternetPopupScreen();
    RegisterSettingsScreen();
    RegisterAdPopupScreen();
    RegisterAdDebuggerScreen();
    RegisterRevivePopupScreen();
    RegisterRewardPopUpScreen();
    RegisterIdlePopUpScreen();
    RegisterDailyScreens();
    RegisterSkinRewardPopUpScreen();
    RegisterShopScreen();
    RegisterGameOverScreens();
    RegisterChestScreen();
    RegisterChestRoomScreen();
}

}  // namespace ink
