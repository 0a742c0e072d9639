// Self-play, in sections:
//   the frame       OnEnable, OnDisable, Update (which screen is up and what to do there), SetStyle
//   the menu        InMenu, BuyUpgrade, InShop, ReportFighter, CloseTutorial
//   pressing        Pressable, TapAt, ReleaseTapWhenDue (pointer events on the real buttons)
//   the match       InMatch, ChooseWalk, HoldWalk, AnswerRevive, HandleOverlay
//   the log         Report, ReportMenu and the numbers read off the screens
//   after a match   AfterMatch (the result screens and their claims)
#include "src/game/AutoPlayer.h"

#include <fmt/format.h>

#include <cstdio>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "src/chestroom/BaseChestRoom.h"
#include "src/chestroom/ChestRoomScreen.h"
#include "src/chestroom/ChestScreen.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/core/SelfPlayTap.h"
#include "src/daily/DailyMissionManager.h"
#include "src/daily/DailyMissionScreen.h"
#include "src/daily/DailyRewardScreen.h"
#include "src/daily/MissionsBadge.h"
#include "engine/platform/LocalClock.h"
#include "src/core/EnumUtils.h"
#include "src/economy/MoneyReward.h"
#include "src/game/StatisticsManager.h"
#include "src/drawing/AutoDrawer.h"
#include "src/economy/ShopManager.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/idle/IdleCardUI.h"
#include "src/idle/IdleController.h"
#include "src/idle/IdlePopUp.h"
#include "src/idle/IdleUI.h"
#include "src/services/AdPopup.h"
#include "src/services/AdvertisementManager.h"
#include "src/skins/SkinsHandler.h"
#include "src/ui/LayoutCheck.h"
#include "src/ui/LoadingScreen.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/TutorPopup.h"
#include "src/ui/UniversalScreen.h"
#include "src/ui/results/ChooseRewardCurrencyPanel.h"
#include "src/ui/results/GameOverScreenBase.h"
#include "src/ui/results/RevivePopup.h"
#include "src/ui/results/RewardPopUp.h"
#include "src/ui/results/RewardUIElement.h"
#include "src/ui/shop/ShopController.h"

namespace ink {

// Prepares self-play on this object. The -1 stands for no state seen yet, so the next Update goes
// through the full reset, and a drawing hand is added only if there is none.
void AutoPlayer::OnEnable() {
    lastState_ = -1;
    // The drawing hand: it traces the shown template on the panel.
    if (!GetComponent<AutoDrawer>()) gameObject().AddComponent<AutoDrawer>();
    // Set here as well as in SetStyle, which may have run before the drawing hand existed.
    if (auto* hand = GetComponent<AutoDrawer>()) hand->extraShake = style_ == Style::Newcomer ? 0.07f : 0.0f;
}

// Lets go of what reaches beyond this component: a walk area would otherwise stay held, and the
// chest room events would go on calling into it.
void AutoPlayer::OnDisable() {
    HoldWalk(Walk::Still);
    BaseChestRoom::OpenSlotEvent().Unsubscribe(this);
    BaseChestRoom::AddSlotsEvent().Unsubscribe(this);
    BaseChestRoom::CloseChestRoomEvent().Unsubscribe(this);
    inChestRoom_ = false;
}

// Runs one frame of self-play. A change of game state resets the per-state flags and timers; then
// a finger that is due goes up, the layout is checked, and overlays get their turn before the
// method for the current state.
void AutoPlayer::Update() {
    const GameManager* game = GameManager::InstanceIfCreated();
    if (!game) return;
    const int state = static_cast<int>(game->GameState());
    if (state != lastState_) {
        lastState_ = state;
        stateTime_ = 0.0f;
        pressTimer_ = 0.0f;
        drew_ = false;
        // These flags allow one attempt or one log line per stay in a state, so the next menu or
        // result screen starts with all of them open again.
        resultSeen_ = claimReported_ = videoTried_ = gemsVideoTried_ = false;
        chestOffered_ = false;
        upgradeTried_ = fighterReported_ = false;
        missionsOpened_ = false;
        fightTime_ = 0.0f;
        HoldWalk(Walk::Still);
    }
    stateTime_ += eng::Time::unscaledDeltaTime();
    // Not reset with the state, so a wait begun on one screen still holds on the next.
    nextTapIn_ -= eng::Time::unscaledDeltaTime();
    // Comes before any pressing, because Pressable refuses every button while the last tap is
    // still held.
    ReleaseTapWhenDue();
    CheckLayout();
    // An overlay that wants the frame keeps the screens below from being pressed, and no walk area
    // stays held behind it.
    if (HandleOverlay()) {
        HoldWalk(Walk::Still);
        return;
    }
    switch (game->GameState()) {
        case GameStates::Menu:
            InMenu();
            break;
        case GameStates::Match:
            CloseTutorial();
            InMatch();
            break;
        case GameStates::GameOver:
            AfterMatch();
            break;
        case GameStates::Shop:
            InShop();
            break;
    }
}

// Works before or after OnEnable: the style is kept in any case, and the shake is passed on at
// once if the drawing hand is already there.
void AutoPlayer::SetStyle(Style style) {
    style_ = style;
    if (style == Style::Newcomer) {
        // Slow to react: each decision stands longer, and the first step comes late.
        minHoldSeconds = 1.0f;
        maxHoldSeconds = 2.5f;
    }
    if (auto* hand = GetComponent<AutoDrawer>()) hand->extraShake = style == Style::Newcomer ? 0.07f : 0.0f;
}

namespace {
// Whether a fighter's body is inside the main camera's picture.
bool InPicture(const Character* fighter) {
    const eng::Camera* camera = eng::Camera::main();
    if (!fighter || !camera) return false;
    // The look point stands for the body when the fighter has one; otherwise the object's own
    // position does.
    const eng::GameObject* body = fighter->LookPoint() ? fighter->LookPoint() : &fighter->gameObject();
    const glm::vec3 v = camera->WorldToViewportPoint(body->transform().position());
    // Viewport coordinates run from 0 to 1 across the picture, and z must be positive because a
    // point behind the camera can land in that range too. So (0.5, 0.4, 6) is inside, while (1.2,
    // 0.4, 6) lies beyond the right edge.
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}
}  // namespace

// Does at most one thing per call, in a fixed order: answer a popup, visit the missions, buy an
// upgrade, go shopping for a skin, press START. Each press sets pressTimer_, which gives the
// screen time to react before the menu is looked at again.
void AutoPlayer::InMenu() {
    if (stateTime_ < menuThinkSeconds) return;
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    // A match is already on its way, so no button is pressed any more.
    if (levels && levels->IsMatchStarting()) return;
    pressTimer_ -= eng::Time::unscaledDeltaTime();
    if (pressTimer_ > 0.0f) return;
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    if (!screens) return;
    // A popup over the menu (income while away, a reward) is closed first, as a player would; one
    // without a close button to press (the blocker) is waited out.
    if (!screens->showedPopups.empty()) {
        const PopupBase* top = screens->showedPopups.back().Get();
        if (top && top->IsActive()) {
            if (AnswerDailyScreens(top)) return;
            // The income is collected, not thrown away, once its collect button has faded in.
            if (const auto* income = dynamic_cast<const IdlePopUp*>(top);
                income && Pressable(income->collectButton.Get())) {
                pressTimer_ = retrySeconds;
                // Logged before the tap that collects it.
                if (const IdleController* idle = IdleController::InstanceIfCreated())
                    Report("income: coins=" + std::to_string(idle->currentIncome()));
                TapAt(income->collectButton->rectTransform().pixelRect().center());
                return;
            }
            // The collect button gets until four seconds past the menu's think time to become
            // pressable; after that the popup is closed like any other.
            if (dynamic_cast<const IdlePopUp*>(top) && stateTime_ < menuThinkSeconds + 4.0f) return;
            for (const auto& close : top->closeButtons)
                if (Pressable(close.Get())) {
                    pressTimer_ = retrySeconds;
                    TapAt(close->rectTransform().pixelRect().center());
                    break;
                }
            // Returns even when nothing could be pressed, so the menu under an active popup is
            // left alone.
            return;
        }
    }
    // The finger goes where the player sees START; until the menu is up there is nothing to press.
    const MenuCanvas* menu = screens->GetCurrentScreen<MenuCanvas>();
    const eng::Button* start = menu && menu->IsActive() ? menu->startGameButton.Get() : nullptr;
    if (!Pressable(start)) return;
    if (VisitMissions(*menu)) return;
    if (BuyUpgrade()) return;
    // An empty wantedSkin_ means no purchase is under way; InShop clears it when it leaves or
    // gives up.
    if (wantedSkin_.empty() && Pressable(menu->shopButton.Get())) {
        // The cheapest locked coin skin, once the coins are there.
        const SkinsHandler* skins = SkinsHandler::InstanceIfCreated();
        const ShopManager* shop = ShopManager::InstanceIfCreated();
        const SkinReward* best = nullptr;
        for (const auto& skin : skins ? skins->AllSkins() : std::vector<std::shared_ptr<SkinReward>>{}) {
            const SkinGameData& d = skin->GetSkinGameData();
            // A skin that can be had by video is left out, even if it has a coin price too.
            if (skin->State() != SkinStates::Locked || !d.Has(SkinGetTypes::MainCurrency) ||
                d.Has(SkinGetTypes::Ads))
                continue;
            // Strictly lower, so of equal prices the first stays: 500, 300, 300 picks the second
            // skin.
            if (!best || d.priceMainCurrency < best->GetSkinGameData().priceMainCurrency) best = skin.get();
        }
        // Comparing only the cheapest skin with the coins is enough: if that one is too dear, so
        // are the others.
        if (best && shop &&
            shop->GetCurrencyCount(CurrencyType::Coins) >= best->GetSkinGameData().priceMainCurrency) {
            wantedSkin_ = best->Id();
            pressTimer_ = retrySeconds;
            TapAt(menu->shopButton->rectTransform().pixelRect().center());
            return;
        }
    }
    pressTimer_ = retrySeconds;
    // Logged just before START, so the figures are those the player leaves the menu with.
    ReportMenu();
    TapAt(start->rectTransform().pixelRect().center());
}

// Tries to buy one upgrade per menu visit and returns true when it tapped a tile. Until a skin has
// been bought it sits out every second visit, which leaves more coins for the shop.
bool AutoPlayer::BuyUpgrade() {
    if (upgradeTried_) return false;
    upgradeTried_ = true;
    // The count moves only while no skin is bought, because && stops at the first false. A count
    // of 1 or 3 goes on to the tiles; 2 or 4 stops here.
    if (!skinBought_ && ++menuVisits_ % 2 == 0) return false;
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    const MenuCanvas* menu = screens ? screens->GetCurrentScreen<MenuCanvas>() : nullptr;
    const IdleUI* row = menu ? menu->gameObject().GetComponentInChildren<IdleUI>() : nullptr;
    if (!row) return false;
    for (int k = 0; k < 3; ++k) {
        // Takes the three card types in turn: with nextCard_ at 2 the order is 2, 0, 1, and buying
        // card 0 makes the next purchase start looking at 1.
        const auto type = static_cast<IdleCardTypes>((nextCard_ + k) % 3);
        const IdleCardUI* tile = row->GetCardForType(type);
        if (!tile || !tile->cardData || tile->cardData->dynamicData.state != IdleCardStates::Unlocked)
            continue;
        if (!Pressable(tile->button.Get())) continue;
        nextCard_ = (static_cast<int>(type) + 1) % 3;
        const int price = tile->cardData->dynamicData.price;
        const int level = tile->cardData->dynamicData.level + 2;  // as the caption reads after the tap
        const ShopManager* shop = ShopManager::InstanceIfCreated();
        // The coins left after the tap, worked out ahead: 250 coins and a price of 100 are logged
        // as 150.
        const int coins = shop ? shop->GetCurrencyCount(CurrencyType::Coins) - price : 0;
        Report("upgrade: card=" + std::string(ToString(type)) + " level=" + std::to_string(level) +
               " price=" + std::to_string(price) + " coins=" + std::to_string(coins));
        pressTimer_ = 1.5f;  // the bar counts down before START is pressed
        TapAt(tile->button->rectTransform().pixelRect().center());
        return true;
    }
    return false;
}

// Works through the purchase one tap at a time: the section's tab, the skin's tile, then its
// action button. No step is remembered; each call reads the shop again, and once the skin is no
// longer locked the back button ends the visit.
void AutoPlayer::InShop() {
    pressTimer_ -= eng::Time::unscaledDeltaTime();
    if (pressTimer_ > 0.0f) return;
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    ShopController* shop = screens ? screens->GetCurrentScreen<ShopController>() : nullptr;
    if (!shop || !shop->IsActive()) return;
    // Set before it is known whether anything can be pressed, so a button that is not ready is
    // tried again after 0.6 seconds, not every frame.
    pressTimer_ = 0.6f;
    const SkinsHandler* skins = SkinsHandler::InstanceIfCreated();
    const std::shared_ptr<SkinReward> wanted =
        skins && !wantedSkin_.empty() ? skins->GetSkinById(wantedSkin_) : nullptr;
    if (!wanted || wanted->State() != SkinStates::Locked) {
        // Bought (or nothing to buy): back to the menu.
        if (Pressable(shop->backButton.Get())) {
            wantedSkin_.clear();
            TapAt(shop->backButton->rectTransform().pixelRect().center());
        }
        return;
    }
    for (std::size_t s = 0; s < shop->allShopButtons.size(); ++s) {
        for (const auto& ref : shop->allShopButtons[s]) {
            ShopButton* tile = ref.Get();
            if (!tile || tile->skinId != wantedSkin_) continue;
            if (static_cast<int>(s) != shop->currentSectionIndex) {
                eng::Button* tabs[] = {shop->firstSectionButton.Get(), shop->secondSectionButton.Get(),
                                       shop->thirdSectionButton.Get()};
                // The array holds three tabs, so the bound is tested before tabs[s] is read.
                if (s < 3 && Pressable(tabs[s])) TapAt(tabs[s]->rectTransform().pixelRect().center());
                // The tile is looked up again on a later call, once its section is open.
                return;
            }
            // A tile that is not active is tapped by its root button first; the action button
            // waits for a later call that finds isActive set.
            if (!tile->isActive) {
                if (Pressable(tile->rootButton.Get()))
                    TapAt(tile->rootButton->rectTransform().pixelRect().center());
                return;
            }
            if (Pressable(tile->actionButton.Get())) {
                const ShopManager* money = ShopManager::InstanceIfCreated();
                const int price = wanted->GetSkinGameData().priceMainCurrency;
                const int coins = money ? money->GetCurrencyCount(CurrencyType::Coins) - price : 0;
                // Lets BuyUpgrade use every menu visit from here on.
                skinBought_ = true;
                Report("skin: bought=" + wantedSkin_ + " price=" + std::to_string(price) +
                       " coins=" + std::to_string(coins));
                TapAt(tile->actionButton->rectTransform().pixelRect().center());
            }
            return;
        }
    }
    // With the id cleared, the next call finds nothing wanted and takes the way back to the menu.
    wantedSkin_.clear();  // not on any tile: give up on it
}

// Logs the player's force, speed and skin once per match. InMatch calls it every frame, and the
// one report is spent only when a player exists and the level has reached its Match state.
void AutoPlayer::ReportFighter() {
    if (fighterReported_) return;
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    const Character* player = level ? level->Player() : nullptr;
    if (!player || level->MatchState() != MatchStates::Match) return;
    fighterReported_ = true;
    char line[160];
    // snprintf cuts a long line at 159 characters instead of writing past the buffer.
    std::snprintf(line, sizeof line, "fighter: force=%.1f speed=%.2f skin=%s",
                  static_cast<double>(player->startSkillForce.value()), player->SkillsInfo().SpeedModificator,
                  player->WornSkin() ? player->WornSkin()->Id().c_str() : "none");
    Report(line);
}

// Closes the tutorial popup through its own button when it is the current screen. It runs before
// InMatch in the same frame, and after its tap Pressable refuses further buttons until the finger
// is up.
void AutoPlayer::CloseTutorial() {
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    const TutorPopup* tutor = screens ? screens->GetCurrentScreen<TutorPopup>() : nullptr;
    const eng::Button* close = tutor && tutor->IsActive() ? tutor->closeButton.Get() : nullptr;
    // Never lift the drawing hand for it.
    if (!Pressable(close)) return;
    if (const auto* hand = GetComponent<AutoDrawer>(); hand && hand->tracing()) return;
    TapAt(close->rectTransform().pixelRect().center());
}

bool AutoPlayer::Pressable(const eng::Button* button) const {
    // Like a player: only a button that is there, takes taps and has faded in all the way, and one
    // tap at a time.
    return button && button->isActiveAndEnabled() && button->IsInteractable() && releaseIn_ <= 0.0f &&
           eng::CanvasGroup::EffectOn(button->gameObject()).alpha >= 0.99f;
}

// Presses the scripted pointer at a screen point and starts the hold that ReleaseTapWhenDue ends.
// Callers ask Pressable first, which keeps a new press from landing on one still held.
void AutoPlayer::TapAt(glm::vec2 screen) {
    auto* finger = eng::Engine::Get().finger();
    if (!finger) {
        // Logged once, although taps go on being tried for the rest of the run.
        if (!warnedNoFinger_) eng::Log::Error("self-play needs a scripted pointer to press buttons");
        warnedNoFinger_ = true;
        return;
    }
    finger->Press(screen);
    releaseIn_ = tapHoldSeconds;
}

// Counts the hold down and lifts the finger in the one frame where it reaches zero. With 0.1 left
// and frames of 0.06, the first leaves 0.04 and the second -0.02, which releases; later calls stop
// at the first test.
void AutoPlayer::ReleaseTapWhenDue() {
    if (releaseIn_ <= 0.0f) return;
    releaseIn_ -= eng::Time::unscaledDeltaTime();
    if (releaseIn_ > 0.0f) return;
    if (auto* finger = eng::Engine::Get().finger()) finger->Release();
}

// Plays one frame of the match. A revive offer comes before everything else; otherwise a waiting
// level gets its draw signal after a while, and a running fight gets a new walk whenever the
// current hold runs out.
void AutoPlayer::InMatch() {
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level) return;
    ReportFighter();
    // Acts only when the offer appears or goes, so revivesOffered_ rises once per offer and not
    // once per frame. AnswerRevive depends on that, since it chooses by whether the count is odd
    // or even.
    if (level->IsReviveOffered() != wasReviveOffered_) {
        wasReviveOffered_ = level->IsReviveOffered();
        if (wasReviveOffered_) {
            ++revivesOffered_;
            reviveVideoTried_ = false;
        }
    }
    if (level->IsReviveOffered()) {
        HoldWalk(Walk::Still);
        AnswerRevive();
        return;
    }
    switch (level->MatchState()) {
        case MatchStates::WaitDraw:
            // The drawing hand starts the countdown with its stroke; a level it
            // cannot draw on still gets a touch on the panel after a while.
            if (!drew_ && stateTime_ > tapAfterSeconds) {
                // Allows this pair of signals once per match; the flag is cleared when the game
                // state changes.
                drew_ = true;
                SelfPlayTap::Send(EventKeys::GameStartDrawing);
                SelfPlayTap::Send(EventKeys::GameStopDrawing);
            }
            break;
        case MatchStates::Match: {
            const float dt = eng::Time::unscaledDeltaTime();
            if (level->Enemy() && !level->Enemy()->isDeath && level->Player() && !level->Player()->isDeath) {
                // Frames count only while both fighters are alive. The second counter rises when
                // both are in the picture, so 900 against 1000 in the log means they were framed
                // together nine tenths of the time.
                ++fightFrames_;
                framedFrames_ += InPicture(level->Player()) && InPicture(level->Enemy()) ? 1 : 0;
            }
            // Game time, so slow motion stretches the limit, while the hold below runs on real
            // time.
            fightTime_ += eng::Time::deltaTime();
            if (fightTime_ >= giveUpSeconds) {
                // Past the limit the walk stays Back, and the safeProgress guard below is not
                // reached, so the player may step off its own edge.
                HoldWalk(Walk::Back);
                break;
            }
            // The Still style chooses no walk, but the time limit above applies to it too.
            if (style_ == Style::Still) break;
            // A newcomer takes a while to find the walking areas.
            if (style_ == Style::Newcomer && fightTime_ < 1.5f) break;
            holdLeft_ -= dt;
            // The new choice may equal the old one; HoldWalk then sends nothing and the area
            // simply stays held.
            if (holdLeft_ <= 0.0f) {
                holdLeft_ = SelfPlayTap::Range(minHoldSeconds, maxHoldSeconds);
                Walk walk = ChooseWalk();
                // Like a player watching the progress bar: no stepping back off the own edge.
                if (walk == Walk::Back && level->CurrentLevelProgress() < safeProgress) walk = Walk::Forward;
                HoldWalk(walk);
            }
            break;
        }
        default:
            break;
    }
}

// With rolls spread evenly from 0 to 1, the thresholds give 60 percent forward, 25 percent still
// and 15 percent back: 0.3 walks forward, 0.7 stands and 0.9 steps back.
AutoPlayer::Walk AutoPlayer::ChooseWalk() const {
    // Mostly forward, with pauses and the odd step back, as a player feeling out
    // the arena.
    const float roll = SelfPlayTap::Value();
    if (roll < 0.6f) return Walk::Forward;
    if (roll < 0.85f) return Walk::Still;
    return Walk::Back;
}

// Sends events only when the walk changes, so it may be called every frame. Going from Forward to
// Back sends stop right and then start left; going from Forward to Still sends only stop right.
void AutoPlayer::HoldWalk(Walk walk) {
    if (walk == walking_) return;
    // Let go of the area held so far, then press the new one.
    if (walking_ == Walk::Forward) SelfPlayTap::Send(EventKeys::GameStopDraggingRight);
    if (walking_ == Walk::Back) SelfPlayTap::Send(EventKeys::GameStopDraggingLeft);
    walking_ = walk;
    if (walk == Walk::Forward) SelfPlayTap::Send(EventKeys::GameStartDraggingRight);
    if (walk == Walk::Back) SelfPlayTap::Send(EventKeys::GameStartDraggingLeft);
}

// Takes turns between declining and watching: an offer with an odd count is skipped, one with an
// even count tries the video once. If the offer is still up after that try, reviveVideoTried_
// opens the way to the skip button.
void AutoPlayer::AnswerRevive() {
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    const RevivePopup* revive = screens ? screens->GetCurrentScreen<RevivePopup>() : nullptr;
    if (!revive || !revive->IsActive() || nextTapIn_ > 0.0f) return;
    const eng::Button* watch = revive->claimButton.Get();
    if (revivesOffered_ % 2 == 0 && !reviveVideoTried_ && Pressable(watch)) {
        reviveVideoTried_ = true;
        // Leaves the video time to open before the skip button is considered.
        nextTapIn_ = retrySeconds;
        TapAt(watch->rectTransform().pixelRect().center());
        return;
    }
    const eng::Button* skip = revive->skipButton.Get();
    if ((revivesOffered_ % 2 == 1 || reviveVideoTried_) && Pressable(skip))
        TapAt(skip->rectTransform().pixelRect().center());
}

// Finds the topmost active popup and deals with it; true means the screens below must wait this
// frame. Inactive entries are passed over, and the first active one decides the result, so popups
// beneath it are not touched.
bool AutoPlayer::HandleOverlay() {
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    if (!screens) return false;
    // Goes from the back, as the last entry is taken to be on top, just as in InMenu.
    for (auto it = screens->showedPopups.rbegin(); it != screens->showedPopups.rend(); ++it) {
        PopupBase* popup = it->Get();
        if (!popup || !popup->IsActive()) continue;
        // An ad plays to its end; its close button comes when it may be pressed.
        if (auto* ad = dynamic_cast<AdPopup*>(popup)) {
            if (Pressable(ad->closeButton.Get()))
                TapAt(ad->closeButton->rectTransform().pixelRect().center());
            return true;
        }
        // A reward (a level-up gift, a chest's content) is taken plainly, or by video when there is
        // no plain claim.
        if (auto* reward = dynamic_cast<RewardPopUp*>(popup)) {
            ChooseRewardPanelBase* panel = reward->CurrentPanel();
            // Waiting also answers true, so nothing behind the reward is pressed meanwhile.
            if (!panel || panel->IsClaiming() || nextTapIn_ > 0.0f) return true;
            const ClaimRewardButton* plain = panel->defaultClaim.Get();
            const ClaimRewardButton* video = panel->specialClaim.Get();
            // A plain claim that is offered but still fading in is waited for, not replaced by the
            // video: press is already set and only Pressable fails.
            const eng::Button* press = plain && plain->IsOffered() ? plain->ClaimButton() : nullptr;
            if (!press && video && video->IsOffered()) press = video->ClaimButton();
            if (Pressable(press)) {
                nextTapIn_ = retrySeconds;
                TapAt(press->rectTransform().pixelRect().center());
            }
            return true;
        }
        if (auto* chest = dynamic_cast<ChestScreen*>(popup)) return OpenChest(*chest);
        if (auto* room = dynamic_cast<ChestRoomScreen*>(popup)) return InChestRoom(*room);
        // The blocker (a video or a claim under way) and the loading screen are waited out.
        if (popup == screens->uiBlocker.Get()) return true;
        if (dynamic_cast<LoadingScreen*>(popup)) {
            // Under the cover there is nothing to look at yet: the look at what comes starts once it lifts.
            stateTime_ = 0.0f;
            return true;
        }
        return false;  // the menu's own popups are closed by InMenu
    }
    return false;
}

// Taps the open button when it can be pressed and answers true either way, so the screen behind
// the chest stays untouched.
bool AutoPlayer::OpenChest(ChestScreen& chest) {
    eng::Button* open = chest.openChestButton.Get();
    if (nextTapIn_ > 0.0f || !Pressable(open)) return true;
    nextTapIn_ = retrySeconds;
    TapAt(open->rectTransform().pixelRect().center());
    return true;
}

// Starts a chest room visit from the result screen, at most once per result, and returns true when
// it tapped. Counters and subscriptions are set up before the tap, so the first events of the room
// are counted; ReportChestRoom takes the subscriptions off again.
bool AutoPlayer::EnterChestRoom(GameOverScreenBase& result) {
    eng::Button* open = result.openChestRoomButton.Get();
    if (chestOffered_ || inChestRoom_ || nextTapIn_ > 0.0f || !Pressable(open)) return false;
    chestOffered_ = true;
    inChestRoom_ = true;
    ++chestVisits_;
    // Read before the room can spend any, for comparison with the keys left at the end.
    chestKeysBefore_ = ShopManager::Instance()->GetCurrencyCount(CurrencyType::Keys);
    chestRewards_ = chestVideos_ = 0;
    chestVideoTried_ = chestPanelVideo_ = false;
    BaseChestRoom::OpenSlotEvent().Subscribe(this, [this](std::shared_ptr<Reward>) { ++chestRewards_; });
    BaseChestRoom::AddSlotsEvent().Subscribe(this, [this] {
        // Added slots are the sign that the video paid; clearing the flag lets the panel be
        // answered afresh if it comes back.
        ++chestVideos_;
        chestPanelVideo_ = false;
    });
    BaseChestRoom::CloseChestRoomEvent().Subscribe(this, [this] { ReportChestRoom(); });
    nextTapIn_ = retrySeconds;
    TapAt(open->rectTransform().pixelRect().center());
    return true;
}

// Makes at most one tap per call, trying the continue button, then the panel that offers more
// keys, then the first tile not yet revealed. It answers true in every case, so the result screen
// is not pressed while the room is up.
bool AutoPlayer::InChestRoom(ChestRoomScreen& room) {
    if (nextTapIn_ > 0.0f || releaseIn_ > 0.0f) return true;
    // Returns whether it pressed, so a failed try can fall through to the next choice.
    auto tap = [this](eng::Button* button, float wait) {
        if (!Pressable(button)) return false;
        nextTapIn_ = wait;
        TapAt(button->rectTransform().pixelRect().center());
        return true;
    };
    if (tap(room.continueButton.Get(), retrySeconds)) return true;
    ChestRoomRewardedPanel* panel = room.chestRoomRewardedPanel.Get();
    if (panel && panel->gameObject().activeInHierarchy()) {
        // Every other visit buys one more stage; a video that did not pay is declined.
        const bool wantVideo = chestVisits_ % 2 == 1 && !chestVideoTried_;
        // If the video button cannot be pressed, control goes on to the decline below.
        if (wantVideo && tap(panel->rewardedKeysButton.Get(), retrySeconds)) {
            // chestVideoTried_ holds for the whole visit, chestPanelVideo_ only while the outcome
            // is open. The second keeps the decline button from being pressed until the video has
            // paid or ended.
            chestVideoTried_ = chestPanelVideo_ = true;
            return true;
        }
        if (!chestPanelVideo_)
            tap(panel->noThanksButton.Get(), retrySeconds);
        else if (AdvertisementManager* ads = AdvertisementManager::InstanceIfCreated();
                 ads && !ads->IsShowing())
            chestPanelVideo_ = false;  // the video is over without paying: decline next
        return true;
    }
    for (auto& ref : room.chestRoomElements) {
        ChestRoomElement* tile = ref.Get();
        // Revealed tiles are passed over, so the room is opened tile by tile in list order, with
        // 0.4 seconds between taps.
        if (tile && !tile->IsRevealed() && tap(tile->button.Get(), 0.4f)) return true;
    }
    return true;
}

// Ends the visit and logs it. inChestRoom_ makes a repeated call do nothing, and the subscriptions
// are removed so that the next visit starts with a single set.
void AutoPlayer::ReportChestRoom() {
    if (!inChestRoom_) return;
    inChestRoom_ = false;
    BaseChestRoom::OpenSlotEvent().Unsubscribe(this);
    BaseChestRoom::AddSlotsEvent().Unsubscribe(this);
    BaseChestRoom::CloseChestRoomEvent().Unsubscribe(this);
    Report(fmt::format("chestroom {}: keys_before={} keys_after={} rewards={} video={}", chestVisits_,
                       chestKeysBefore_, ShopManager::Instance()->GetCurrencyCount(CurrencyType::Keys),
                       chestRewards_, chestVideos_));
}

// Hands the line to the report callback if one is set, otherwise to standard output. The flush
// puts each line out at once, even when output is buffered into a pipe or file.
void AutoPlayer::Report(const std::string& line) {
    if (report) {
        report(line);
    } else {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

namespace {
// Takes the number from the text on screen, not from the game's data. Null or text without a
// leading number gives 0; stoi stops at the first character that does not fit, so "120 x" reads as
// 120 and "x3" as 0.
int ShownNumber(const eng::Text* text) {
    if (!text) return 0;
    try {
        return std::stoi(text->text());
    } catch (const std::exception&) {
        return 0;
    }
}
// Gives 0 when the panel, its card or the card's text is missing.
int CardAmount(const ChooseRewardCurrencyPanel* panel) {
    const RewardUIElement* card = panel ? panel->rewardElement.Get() : nullptr;
    return card ? ShownNumber(card->rewardText.Get()) : 0;
}
}  // namespace

// Logs the balances from the bar's texts, so the line shows what a player sees; without the bar
// nothing is logged.
void AutoPlayer::ReportMenu() {
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    const UniversalScreen* bar = screens ? screens->GetUniversalScreen<UniversalScreen>() : nullptr;
    if (!bar) return;
    Report(fmt::format("menu: coins={} gems={}", ShownNumber(bar->coinsCountText.Get()),
                       ShownNumber(bar->gemsCountText.Get())));
}

// Handles the result screen: a chest room visit first, then one reading of the cards, then a
// claim. Every second result prefers the videos, gems before coins, with the plain claim as the
// way out. The match is logged from the coin panel's claim event, not from the tap.
void AutoPlayer::AfterMatch() {
    GameManager* game = GameManager::Instance();
    if (game->GameOverState() != GameOverStates::GameOver) return;
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    GameOverScreenBase* result = screens ? screens->GetCurrentScreen<GameOverScreenBase>() : nullptr;
    // claimReported_ stays set until the game state changes, so nothing more is pressed once the
    // claim has been logged.
    if (!result || !result->IsActive() || result->IsClosing() || claimReported_) return;
    if (EnterChestRoom(*result)) return;
    ChooseRewardCurrencyPanel* coins = result->chooseCoinsRewardCurrencyPanel.Get();
    ChooseRewardCurrencyPanel* gems = result->chooseGemsRewardCurrencyPanel.Get();
    if (!coins) return;
    const ClaimRewardButton* plain = coins->defaultClaim.Get();
    // The cards are read once the plain claim has faded in: the amounts have counted up by then.
    if (!plain || !Pressable(plain->ClaimButton())) return;
    if (!resultSeen_) {
        resultSeen_ = true;
        // Counted once per result screen, because the choice between video and plain claim below
        // goes by odd and even.
        ++results_;
        shownCoins_ = CardAmount(coins);
        shownGems_ = CardAmount(gems);
        // The panel could raise its event after this component is gone, so the callback holds a
        // Ref and tests it instead of using this.
        eng::Ref<AutoPlayer> self(this);
        coins->OnRewardClaimed.Subscribe(this, [self](bool isSpecial) {
            AutoPlayer* player = self.Get();
            if (!player || player->claimReported_) return;
            // Set before the rest, so a second claim event adds neither a line nor a match.
            player->claimReported_ = true;
            ScreensManager* s = ScreensManager::InstanceIfCreated();
            if (auto* r = s ? s->GetCurrentScreen<GameOverScreenBase>() : nullptr)
                if (auto* c = r->chooseCoinsRewardCurrencyPanel.Get()) c->OnRewardClaimed.Unsubscribe(player);
            const GameManager* g = GameManager::Instance();
            const LevelManager* levels = LevelManager::InstanceIfCreated();
            const Level* level = levels ? levels->CurrentLevel() : nullptr;
            const bool won = g->LastGameOverData().isWin;
            ++player->matches_;
            if (won) ++player->wins_;
            // picked: what the arena already paid out during the match (also in the shown amounts).
            const CollectedValues picked = level ? level->GetCollectedValues() : CollectedValues{};
            player->Report(
                fmt::format("match {}: level={} result={} time={}s coins={} gems={} picked_coins={} "
                            "picked_gems={} claim={}",
                            player->matches_, level ? level->LevelName() : "?", won ? "win" : "loss",
                            static_cast<int>(g->ResultPlayTime()), player->shownCoins_, player->shownGems_,
                            picked.CoinsValue, picked.GemsValue, isSpecial ? "video" : "plain"));
            player->Report(fmt::format("view {}: fight_frames={} both_in_view={}", player->matches_,
                                       player->fightFrames_, player->framedFrames_));
            // The frame counts start over for the next match here; Update does not reset them with
            // the state.
            player->fightFrames_ = player->framedFrames_ = 0;
        });
    }
    // No new claim is tapped while one is running or a video has yet to settle it.
    if (nextTapIn_ > 0.0f || coins->IsClaiming() || coins->IsWaitingForVideo()) return;
    // A count of 2 or 4 tries the videos; 1 or 3 goes straight to the plain claim.
    const bool byVideo = results_ % 2 == 0;
    if (byVideo && !gemsVideoTried_ && gems && gems->gameObject().activeInHierarchy() &&
        !gems->IsClaiming()) {
        const ClaimRewardButton* gemsVideo = gems->specialClaim.Get();
        if (gemsVideo && gemsVideo->IsOffered() && Pressable(gemsVideo->ClaimButton())) {
            // One try per result, made before the coins because the coin claim ends all pressing
            // on this screen.
            gemsVideoTried_ = true;
            nextTapIn_ = retrySeconds;
            TapAt(gemsVideo->ClaimButton()->rectTransform().pixelRect().center());
            return;
        }
    }
    // The coins wait until the gems' video is settled, so the two claims do not overlap.
    if (gems && gems->IsWaitingForVideo()) return;
    const ClaimRewardButton* video = coins->specialClaim.Get();
    if (byVideo && !videoTried_ && video && video->IsOffered() && Pressable(video->ClaimButton())) {
        videoTried_ = true;
        nextTapIn_ = retrySeconds;
        TapAt(video->ClaimButton()->rectTransform().pixelRect().center());
        return;
    }
    // The plain claim, also when the video did not pay.
    if (plain->IsOffered()) {
        nextTapIn_ = retrySeconds;
        TapAt(plain->ClaimButton()->rectTransform().pixelRect().center());
    }
}

namespace {
// Names a reward for the log: money as its currency and amount joined by a colon, then chest, and
// whatever is left counts as a skin.
std::string RewardName(const Reward& reward) {
    if (const auto* money = dynamic_cast<const MoneyReward*>(&reward))
        return fmt::format("{}:{}", EnumUtils::ToString(money->rewardInfo.CurrencyType),
                           money->rewardInfo.CurrencyValue);
    return reward.GetRewardType() == RewardType::Chest ? "chest" : "skin";
}

// Changes only a leading A to Z, so Coins becomes coins; other text, an empty one included, comes
// back as it was.
std::string LowerFirst(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}
}  // namespace

// Answers the daily reward and daily mission popups. True means handled or still waiting; false
// means some other popup, which InMenu then closes in its own way.
bool AutoPlayer::AnswerDailyScreens(const PopupBase* top) {
    // A look at a popup before pressing, as a player would: its motion in has ended by then.
    if (top != dailyOnTop_) dailyOnTop_ = top, dailyLookedAt_ = 0.0f;
    // Only calls that get this far add to the look, so frames spent in InMenu's press wait do not
    // count.
    dailyLookedAt_ += eng::Time::unscaledDeltaTime();
    if (dailyLookedAt_ < 0.5f &&
        (dynamic_cast<const DailyRewardScreen*>(top) || dynamic_cast<const DailyMissionScreen*>(top)))
        return true;
    if (const auto* daily = dynamic_cast<const DailyRewardScreen*>(top)) {
        // While the reward flies, the popup closes by itself.
        if (daily->IsClaiming() || !Pressable(daily->claimButton.Get())) return true;
        // currentIndex is checked against the list before use; outside it the claim is still
        // tapped, only without a log line. Index 0 is logged as daily 1.
        const DailyRewardData& data = daily->dailyRewardData;
        const int index = data.currentIndex;
        if (index >= 0 && index < static_cast<int>(data.rewards.size()))
            Report(fmt::format("daily {}: day={} index={} reward={}", index + 1,
                               eng::LocalClock::Now().ToIsoString().substr(0, 10), index,
                               LowerFirst(RewardName(*data.rewards[static_cast<std::size_t>(index)]))));
        pressTimer_ = retrySeconds;
        TapAt(daily->claimButton->rectTransform().pixelRect().center());
        return true;
    }
    const auto* missions = dynamic_cast<const DailyMissionScreen*>(top);
    if (!missions) return false;
    // While one row is claiming, the whole popup is left alone.
    for (const auto& ref : missions->createdMissions)
        if (const MissionUiElement* row = ref.Get(); row && row->IsClaiming()) return true;
    // A finished mission first: its claim button, as the row shows it.
    for (const auto& ref : missions->createdMissions) {
        const MissionUiElement* row = ref.Get();
        if (!row || !row->currentMissionBase || !Pressable(row->claimButton.Get())) continue;
        const DailyMissionSettings* settings = row->currentMissionBase->MissionSettings();
        // Missing settings only turn the logged type and reward into ?; the claim goes ahead.
        const std::string type = settings ? std::string(EnumUtils::ToString(settings->DailyMissionType)) : "?";
        const std::string reward =
            settings ? fmt::format("{}:{}", LowerFirst(ToString(settings->RewardCurrencyInfo.CurrencyType)),
                                   settings->RewardCurrencyInfo.CurrencyValue)
                     : "?";
        // The tap has not been counted yet, so one is added: 2 completed missions before it are
        // logged as claimed=3.
        Report(fmt::format("mission: type={} reward={} claimed={}", type, reward,
                           StatisticsManager::Instance().CurrentCompletedDailyMissionsCount() + 1));
        pressTimer_ = retrySeconds;
        TapAt(row->claimButton->rectTransform().pixelRect().center());
        return true;
    }
    // Once a run, a skip by video, so that a mission can be claimed even on a slow day.
    if (!missionSkipTried_)
        for (const auto& ref : missions->createdMissions) {
            const MissionUiElement* row = ref.Get();
            if (!row || !row->currentMissionBase || !Pressable(row->skipButton.Get())) continue;
            // Set with the tap, whatever the video brings, and it also opens the way to the close
            // button below.
            missionSkipTried_ = true;
            const DailyMissionSettings* settings = row->currentMissionBase->MissionSettings();
            Report(fmt::format("mission: skip={}",
                               settings ? std::string(EnumUtils::ToString(settings->DailyMissionType)) : "?"));
            pressTimer_ = retrySeconds;
            TapAt(row->skipButton->rectTransform().pixelRect().center());
            return true;
        }
    // Nothing more to do there: the popup's close button.
    if (missionSkipTried_ || missions->createdMissions.empty())
        for (const auto& close : missions->closeButtons)
            if (Pressable(close.Get())) {
                pressTimer_ = retrySeconds * 0.5f;
                TapAt(close->rectTransform().pixelRect().center());
                return true;
            }
    // Nothing could be pressed this time; true keeps InMenu from closing the popup in its own way.
    return true;
}

// Opens the missions popup at most once per menu visit and returns true when it tapped. A shown
// badge is reason enough; without one it goes only while the video skip is untried and at least
// two matches have been counted.
bool AutoPlayer::VisitMissions(const MenuCanvas& menu) {
    const eng::Button* button = menu.missionsButton.Get();
    if (missionsOpened_ || !Pressable(button)) return false;
    const auto* badge = button->gameObject().GetComponent<MissionsBadge>();
    // The skip is tried once the run has played a little, so the first matches start as before.
    if (!(badge && badge->IsShown()) && (missionSkipTried_ || matches_ < 2)) return false;
    // Keeps the menu from opening the popup again after it closes; the next change of game state
    // clears it.
    missionsOpened_ = true;
    pressTimer_ = retrySeconds * 0.5f;
    TapAt(button->rectTransform().pixelRect().center());
    return true;
}

}  // namespace ink

namespace ink {

// What a player reads, checked on the screens self-play passes through: each fault once.
void AutoPlayer::CheckLayout() {
    // Zero or less turns the check off.
    if (layoutCheckEvery <= 0) return;
    auto* screens = ScreensManager::InstanceIfCreated();
    const ScreenBase* current = screens ? screens->currentScreen.Get() : nullptr;
    // The name joins the screen and the popups over it with plus signs, so each combination is
    // checked and logged as a case of its own.
    std::string name = current ? current->gameObject().name() : "none";
    if (screens)
        for (const auto& popup : screens->showedPopups)
            if (const PopupBase* p = popup.Get()) name += "+" + p->gameObject().name();
    // Screens are checked at rest: a show's overshoot is no layout.
    layoutStableFrames_ = name == layoutScreens_ ? layoutStableFrames_ + 1 : 0;
    // Kept for the next frame's comparison: a popup that opens or closes changes the name and puts
    // the count of stable frames back to 0.
    layoutScreens_ = name;
    constexpr int kRestFrames = 30;
    // Needs both enough frames since the last check and 30 frames without a change of screens.
    // With layoutCheckEvery at 60 and a popup opening at frame 50, the check runs at frame 80.
    if (++layoutFrames_ < layoutCheckEvery || layoutStableFrames_ < kRestFrames) return;
    layoutFrames_ = 0;
    // insert gives true only for text not yet in the set, which holds both the checked names and
    // the fault lines.
    if (layoutSeen_.insert("checked " + name).second) Report("layout: checked screen=" + name);
    for (const LayoutFault& fault : LayoutCheck::Find(LayoutCheck::ForScreens())) {
        // The screen name is part of the text compared, so the same fault under another
        // combination of popups is logged again.
        const std::string line = "layout: fault screen=" + name + " " + fault.Describe();
        if (layoutSeen_.insert(line).second) Report(line);
    }
}

}  // namespace ink
