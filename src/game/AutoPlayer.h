#pragma once
// AutoPlayer: self-play. It plays through levels with what a player's finger
// sends — taps where the buttons are on the screen (through the engine's finger: START, popups' close
// buttons, the tutorial's close button, the revive popup, the result screen's claims, a reward popup's
// claim, an ad's close button), a traced drawing on the panel (its AutoDrawer), the drag areas' keys on
// the event bus. It takes no shortcut into the game flow: what it cannot press does not happen.
//
// It alternates its choices so that every road is taken: every second revive offer is taken by
// video, every second result is claimed by video (with the gems' video first when there are gems),
// and a video that fails falls back to the plain claim. It reports on standard output what the
// screens showed it:
//     menu: coins=120 gems=5                         (the currency bar when it presses START)
//     match 3: level=PendulumBridge result=win time=14s coins=40 gems=0 picked_coins=0
//     picked_gems=0 claim=video                      (one line: the result screen's amounts)
//     upgrade: card=Force level=2 price=175 coins=40 (an idle card tapped in the menu)
//     skin: bought=top_hat price=300 coins=20        (a skin bought in the shop)
//     fighter: force=365.0 speed=3.05 skin=top_hat   (the player's fighter when a match starts)
//     income: coins=40                               (the income popup collected plainly)
//     chestroom 1: keys_before=3 keys_after=0 rewards=6 video=1
//                                                    (a chest room visit: keys held when entering and
//                                                    after it, tiles opened, stages bought by video)
//     daily 3: day=2026-12-27 index=2 reward=coins:300   (the daily reward claimed; chest, skin or
//                                                    currency:amount)
//     mission: type=WinBattles reward=coins:150 claimed=2  (a mission claimed; the day's claims so far)
//     mission: skip=DrawWeapons                      (a mission's skip-by-video pressed)
//
// In the menu it collects the income popup, taps one affordable upgrade card per visit (force, speed
// and money in turn), and once the cheapest locked coin skin is affordable it opens the shop with the
// menu's button, opens that skin's tile, buys it with the tile's action button and leaves.
//     view 3: fight_frames=812 both_in_view=809      (frames of the fight with both bodies in the picture)
//     layout: checked screen=GameCanvas              (the first layout check on a screen, when asked)
//     layout: fault screen=GameCanvas ... overlaps ...  (each fault it finds, once)
//
// On a result screen that offers the chest room it enters first, opens every tile it has keys for,
// takes the video for more keys once on every other visit and otherwise says NO THANKS.
//
// The daily reward screen is claimed with its button whenever it shows. In the menu, while the
// missions button wears its badge (or once a run, to try a skip by video), it opens the missions and
// claims every finished mission with its row's button, then closes the popup.
//
// Its style: Normal as above; Still draws and then never walks (nobody should win for it); Newcomer
// draws with a shaky hand and is slow to react.
#include <functional>
#include <glm/glm.hpp>
#include <set>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace ink {
class PopupBase;
class MenuCanvas;
}  // namespace ink

namespace ink {

class ChestRoomScreen;
class ChestScreen;
class GameOverScreenBase;

class AutoPlayer : public eng::Component {
public:
    ENG_COMPONENT(AutoPlayer)

    enum class Walk { Still, Forward, Back };
    enum class Style { Normal, Still, Newcomer };

    // Before it is enabled (the drawing hand takes the style when it is added).
    void SetStyle(Style style);
    Style style() const { return style_; }

    float menuThinkSeconds = 0.5f;  // a look at the menu before pressing start
    float tapHoldSeconds = 0.1f;    // how long the finger stays down on a button
    float retrySeconds = 2.0f;      // pressing start again when nothing happened (offline)
    float tapAfterSeconds = 5.0f;   // a plain touch on the panel when no drawing came by then
    float minHoldSeconds = 0.4f;    // how long one walking decision lasts
    float maxHoldSeconds = 1.6f;
    // After this long a fight, self-play walks back to the edge: every match
    // ends.
    float giveUpSeconds = 30.0f;
    float safeProgress = 0.25f;  // nearer its own end than this, self-play does not step back
    std::function<void(const std::string&)> report;  // standard output unless set
    int layoutCheckEvery = 0;  // frames between checks of the screens' texts; 0: no checks

    int matchesPlayed() const { return matches_; }
    int wins() const { return wins_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void InMenu();
    // One upgrade card per menu visit; true when a card was tapped.
    bool BuyUpgrade();
    // The shop: the wanted skin's tab, its tile, its action button, then back to the menu.
    void InShop();
    void ReportFighter();
    // The explanation before the first win: its close button, once it is there to press.
    void CloseTutorial();
    bool Pressable(const eng::Button* button) const;
    // Presses the scripted pointer at a window point and lets go tapHoldSeconds later.
    void TapAt(glm::vec2 screen);
    void ReleaseTapWhenDue();
    void InMatch();
    // The revive popup: its video button on every second offer, else (or once the video failed)
    // its skip button.
    void AnswerRevive();
    void AfterMatch();
    // An ad, a reward popup or the blocker on top of everything: handled (or waited out) before
    // anything else. True while one is up.
    bool HandleOverlay();
    // A chest screen (a progress chest, a daily chest): its open button. True while it is up.
    bool OpenChest(ChestScreen& chest);
    // The result screen's chest room button, once per result; true when it was tapped.
    bool EnterChestRoom(GameOverScreenBase& result);
    // The room's tiles, its video offer or NO THANKS, and CONTINUE. True while it is up.
    bool InChestRoom(ChestRoomScreen& room);
    void ReportChestRoom();
    void Report(const std::string& line);
    void ReportMenu();
    // The daily reward and missions popups when one is on top; true when it was handled.
    bool AnswerDailyScreens(const PopupBase* top);
    // Opens the missions from the menu when there is something to claim (or a skip to try).
    bool VisitMissions(const MenuCanvas& menu);
    void HoldWalk(Walk walk);
    void CheckLayout();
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
    int layoutFrames_ = 0;
    std::string layoutScreens_;  // what showed at the last frame, and for how many frames
    int layoutStableFrames_ = 0;
    std::set<std::string> layoutSeen_;  // screens checked and faults reported
    int matches_ = 0;
    int wins_ = 0;
    int revivesOffered_ = 0;
    bool reviveVideoTried_ = false;
    bool wasReviveOffered_ = false;
    // The result on show: what its cards said, and how far the claim has come.
    int results_ = 0;
    bool resultSeen_ = false;
    bool claimReported_ = false;
    bool videoTried_ = false;
    bool gemsVideoTried_ = false;
    int shownCoins_ = 0;
    int shownGems_ = 0;
    float nextTapIn_ = 0.0f;
    bool upgradeTried_ = false;  // this menu visit
    int menuVisits_ = 0;
    bool skinBought_ = false;  // until then every second visit saves its coins for a skin
    int nextCard_ = 0;
    std::string wantedSkin_;  // the skin self-play went to the shop for
    bool fighterReported_ = false;
    Style style_ = Style::Normal;
    int fightFrames_ = 0;
    int framedFrames_ = 0;
    // The chest room: visits so far, and the one under way.
    bool chestOffered_ = false;  // this result
    bool inChestRoom_ = false;
    int chestVisits_ = 0;
    int chestKeysBefore_ = 0;
    int chestRewards_ = 0;
    int chestVideos_ = 0;
    bool chestVideoTried_ = false;  // this visit
    bool chestPanelVideo_ = false;  // the video offer on show was tapped
    bool missionSkipTried_ = false;  // once a run
    bool missionsOpened_ = false;    // this menu visit
    float dailyLookedAt_ = 0.0f;     // how long the daily popup on top has been seen
    const void* dailyOnTop_ = nullptr;
};

}  // namespace ink
