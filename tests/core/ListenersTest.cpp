/*
 * Drives the two button listeners on real engine objects and checks which keys reach the shared
 * event manager. A test subscribes the fixture's recorder to the keys it expects, adds the
 * listener to an object, sets its fields, triggers it and compares the record. The recorder
 * belongs to the fixture, so each test starts with an empty one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "src/core/ButtonClickListener.h"
#include "src/core/ButtonPointerListener.h"
#include "src/core/EventsManager.h"
#include "support/TestEngine.h"

namespace {

struct KeyLog : ink::IEventHandler {
    void OnEvent(const std::string& key, const ink::EventParams& pars) override {
        keys.push_back(key);
        paramCounts.push_back(pars.size());
    }
    std::vector<std::string> keys;
    std::vector<std::size_t> paramCounts;
};

class ListenersTest : public test::EngineTest {
protected:
    void Listen(const std::string& key) { ink::EventsManager::Instance().Subscribe(key, &log, false); }
    KeyLog log;
};

TEST_F(ListenersTest, ButtonClickListenerSendsItsKeyWhileEnabled) {
    Listen("Menu/Start");
    auto* go = scene().CreateObject("start");
    auto* button = go->AddComponent<eng::Button>();
    auto* listener = go->AddComponent<ink::ButtonClickListener>();
    listener->SetEnabled(false);  // wired in OnEnable: set the fields first, as authored data would be
    listener->_key = "Menu/Start";
    listener->_button = button;
    listener->SetEnabled(true);
    button->Click();
    EXPECT_EQ(log.keys, std::vector<std::string>{"Menu/Start"});
    EXPECT_EQ(log.paramCounts, std::vector<std::size_t>{0});
    listener->SetEnabled(false);
    button->Click();
    EXPECT_EQ(log.keys.size(), 1u);
    // The handler is gone from the button itself; the listener does not merely ignore the click.
    EXPECT_EQ(button->onClick.count(), 0u);
    listener->SetEnabled(true);
    // Enabling twice in a row must not subscribe twice: the next click takes the total from 1 to
    // 2, not to 3.
    listener->SetEnabled(true);
    button->Click();
    EXPECT_EQ(log.keys.size(), 2u);
}

TEST_F(ListenersTest, ACloneListensToItsOwnButton) {
    Listen("k");
    auto* go = scene().CreateObject("start");
    // Inactive while the fields are set, so the listener is not wired yet. Cloning must then point
    // the copy's _button at the copy's own button, which the two clicks below tell apart.
    go->SetActive(false);
    auto* button = go->AddComponent<eng::Button>();
    auto* listener = go->AddComponent<ink::ButtonClickListener>();
    listener->_key = "k";
    listener->_button = button;
    auto* copy = scene().Instantiate(*go);
    copy->SetActive(true);
    button->Click();  // the template's button is inactive and has no listener
    EXPECT_TRUE(log.keys.empty());
    copy->GetComponent<eng::Button>()->Click();
    EXPECT_EQ(log.keys.size(), 1u);
}

TEST_F(ListenersTest, ButtonPointerListenerSendsDownAndUpKeys) {
    Listen("Game/GameStartDraggingRight");
    Listen("Game/GameStopDraggingRight");
    auto* listener = scene().CreateObject("right")->AddComponent<ink::ButtonPointerListener>();
    listener->_downKey = "Game/GameStartDraggingRight";
    listener->_upKey = "Game/GameStopDraggingRight";
    eng::PointerEventData e;
    listener->OnPointerDown(e);
    listener->OnPointerUp(e);
    EXPECT_EQ(log.keys,
              (std::vector<std::string>{"Game/GameStartDraggingRight", "Game/GameStopDraggingRight"}));
}

}  // namespace
