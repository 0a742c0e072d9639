/*
 * Starts the game for the chest room tests and puts a queue of unanswered callbacks in place of
 * the advertisement. The constructor runs StartGame, which builds the scene, installs the queue,
 * steps two frames and then looks up the screens manager. StartGame can run again on a new engine
 * and then replaces both raw pointers.
 */
#pragma once
// The whole game on a scratch save folder, at the menu, with rewarded videos that wait for the test
// to answer them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "content/MainScene.h"
#include "engine/input/Input.h"
#include "game/GameTestFixture.h"
#include "src/economy/ShopManager.h"
#include "src/services/AdvertisementManager.h"
#include "src/ui/ScreensManager.h"

namespace ink::chesttest {

constexpr float kFrame = 1.0f / 60.0f;

class HeldVideos : public DummyAdvertisement {
public:
    void ShowVideo(ShowCallback callback) override {
        ++asked;
        waiting.push_back(std::move(callback));
    }
    void Answer(bool watched) {
        ASSERT_FALSE(waiting.empty()) << "no video is waiting for an answer";
        // Callbacks are answered oldest first. Each is taken out of the queue before it runs, so
        // one that asks for another video can append to the vector without disturbing this call.
        ShowCallback callback = std::move(waiting.front());
        waiting.erase(waiting.begin());
        if (callback) callback(watched);
    }
    int asked = 0;
    std::vector<ShowCallback> waiting;
};

class ChestGameTest : public gametest::GameTest {
protected:
    ChestGameTest() { StartGame(); }

    void StartGame() {
        static_cast<eng::ScriptedInput*>(engine->inputSource())->SetScreenSize({1080.0f, 1920.0f});
        // Written to the state directly as well, so the size is already there while the scene is
        // built, before a frame has run.
        eng::Input::MutableState().screenSize = {1080.0f, 1920.0f};
        RegisterContent();
        ASSERT_TRUE(CheckGameData());
        BuildMainScene();
        auto held = std::make_unique<HeldVideos>();
        // Borrowed: the manager takes ownership in the next line, and the pointer is valid as long
        // as it keeps the object.
        videos = held.get();
        AdvertisementManager::Instance()->SetAdvertisement(std::move(held));
        Frames(2);
        screens = ScreensManager::Instance();
    }
    void Seconds(float seconds) { engine->StepSeconds(seconds, kFrame); }
    int Balance(CurrencyType type) const { return ShopManager::Instance()->GetCurrencyCount(type); }
    bool Shown(const PopupBase* popup) const {
        const auto& shown = screens->showedPopups;
        return popup &&
               std::any_of(shown.begin(), shown.end(), [&](const auto& p) { return p.Get() == popup; });
    }

    HeldVideos* videos = nullptr;
    ScreensManager* screens = nullptr;
};

}  // namespace ink::chesttest
