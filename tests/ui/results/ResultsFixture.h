/*
 * Sets up the game for the result screen tests and gives them control over time and video answers.
 * The fixture registers the screens, fixes the window at 1080 by 1920 and swaps in an
 * advertisement that stores each callback instead of running it. A test presses a button, calls
 * Answer to finish the oldest video, then steps time with Seconds and reads Balance or Blocked.
 */
#pragma once
// The game's screens and currency bar on a scratch save folder, with an ad network whose rewarded
// videos answer only when the test says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "content/fx/FxContent.h"
#include "content/screens/ScreensManagerPrefab.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "game/GameTestFixture.h"
#include "src/drawing/MatchContext.h"
#include "src/economy/ShopManager.h"
#include "src/game/GameSettings.h"
#include "src/services/AdvertisementManager.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/UniversalScreen.h"
#include "ui/StandInScreens.h"

namespace ink::resultstest {

constexpr float kFrame = 1.0f / 60.0f;

// Videos wait for Answer; every ask is counted.
class HeldVideos : public DummyAdvertisement {
public:
    void ShowVideo(ShowCallback callback) override {
        ++asked;
        waiting.push_back(std::move(callback));
    }
    // Answers the oldest video still waiting.
    void Answer(bool watched) {
        ASSERT_FALSE(waiting.empty()) << "no video is waiting for an answer";
        // Taken out of the list before it runs, so a callback that asks for another video can add
        // to the list without disturbing this one.
        ShowCallback callback = std::move(waiting.front());
        waiting.erase(waiting.begin());
        if (callback) callback(watched);
    }
    int asked = 0;
    std::vector<ShowCallback> waiting;
};

class ResultsTest : public gametest::GameTest {
protected:
    ResultsTest() {
        RegisterScreensManagerPrefab();
        RegisterFxContent();
        standin::RegisterScreen<standin::GameCanvas>();
        static_cast<eng::ScriptedInput*>(engine->inputSource())->SetScreenSize({1080.0f, 1920.0f});
        // The current input state is set along with the source, so code that reads the size before
        // the next frame sees it too.
        eng::Input::MutableState().screenSize = {1080.0f, 1920.0f};
        settings.maxKeysCount = 5;
        MatchContext::SetSettingsSource([this] { return &settings; });
        auto held = std::make_unique<HeldVideos>();
        // The manager takes ownership on the next line, so this plain pointer is kept for the
        // tests and must not be deleted.
        videos = held.get();
        AdvertisementManager::Instance()->SetAdvertisement(std::move(held));
        screens = ScreensManager::Instance();
    }
    ~ResultsTest() override { eng::Haptics::Reset(); }

    int Balance(CurrencyType type) const { return ShopManager::Instance()->GetCurrencyCount(type); }
    bool Blocked() const {
        const auto& shown = screens->showedPopups;
        // The interface counts as blocked while the blocker is among the shown popups. The null
        // check keeps an empty entry from matching an unset blocker.
        return std::any_of(shown.begin(), shown.end(),
                           [&](const auto& p) { return p.Get() && p.Get() == screens->uiBlocker.Get(); });
    }
    void Seconds(float seconds) { engine->StepSeconds(seconds, kFrame); }

    GameSettings settings;
    HeldVideos* videos = nullptr;
    ScreensManager* screens = nullptr;
};

}  // namespace ink::resultstest
