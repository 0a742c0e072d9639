#pragma once
// AutoPlayer: self-play. It plays through levels with what a player's finger
// sends — taps on START, on the close button of a popup over the menu and on
// the tutorial's close button where they are on the screen (through the scripted pointer), a traced drawing
// on the panel (its AutoDrawer), the drag areas' keys on the event bus — and reports every finished match on
// standard output:
//     match 3: level=PendulumBridge result=win time=14s coins=40 gems=0
//     picked_coins=0 picked_gems=0
// Until the result screens exist it claims the shown coins and goes on the way
// their claim will.
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace ink {

class AutoPlayer : public eng::Component {
public:
    ENG_COMPONENT(AutoPlayer)

    enum class Walk { Still, Forward, Back };

    float menuThinkSeconds = 0.5f;  // a look at the menu before pressing start
    float tapHoldSeconds = 0.1f;    // how long the finger stays down on a button
    float retrySeconds = 2.0f;      // pressing start again when nothing happened (offline)
    float tapAfterSeconds = 5.0f;   // a plain touch on the panel when no drawing came by then
    float minHoldSeconds = 0.4f;    // how long one walking decision lasts
    float maxHoldSeconds = 1.6f;
    // After this long a fight, self-play walks back to the edge: every match
    // ends.
    float giveUpSeconds = 30.0f;
    float safeProgress = 0.25f;        // nearer its own end than this, self-play does not step back
    float menuDelayAfterClaim = 1.0f;  // the loading screen's delay before the menu comes back
    std::function<void(const std::string&)> report;  // standard output unless set

    int matchesPlayed() const { return matches_; }
    int wins() const { return wins_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void InMenu();
    // The explanation before the first win: its close button, once it is there to press.
    void CloseTutorial();
    bool Pressable(const eng::Button* button) const;
    // Presses the scripted pointer at a window point and lets go tapHoldSeconds later.
    void TapAt(glm::vec2 screen);
    void ReleaseTapWhenDue();
    void InMatch();
    void AfterMatch();
    void HoldWalk(Walk walk);
    Walk ChooseWalk() const;

    float releaseIn_ = 0.0f;
    bool warnedNoFinger_ = false;
    float stateTime_ = 0.0f;  // real seconds in the current game state
    float pressTimer_ = 0.0f;
    float holdLeft_ = 0.0f;
    float fightTime_ = 0.0f;
    Walk walking_ = Walk::Still;
    int lastState_ = -1;
    bool drew_ = false;
    bool claimed_ = false;
    int matches_ = 0;
    int wins_ = 0;
};

}  // namespace ink
