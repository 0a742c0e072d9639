// The accessibility switches of the settings screen, each switched on and off in the real game,
// with what they change; and the grade that reads without its colour.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "content/MainScene.h"
#include "engine/save/SaveFiles.h"
#include "engine/ui/UiFixture.h"
#include "src/drawing/MatchContext.h"
#include "src/drawing/gesture/EvaluationAccuracySettings.h"
#include "src/fighters/CameraFollow.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/Accessibility.h"
#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/GradeMarks.h"
#include "src/ui/LeftHandedMirror.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/SettingsScreen.h"
#include "src/ui/WalkHint.h"

namespace {

using ink::GameCanvas;

// Each test runs against the whole main scene, built over a temporary save folder of its own, so a
// switch stored by one test cannot be read back by the next.
class AccessibilityTest : public uitest::UiTest {
protected:
    void SetUp() override {
        // The save state is dropped and pointed at the temporary folder before the content and the
        // scene exist, so nothing read while they are built comes from another folder.
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
        ink::RegisterContent();
        // A failed assertion in SetUp makes the test framework skip the test body, so no test runs
        // on incomplete game data.
        ASSERT_TRUE(ink::CheckGameData());
        ink::BuildMainScene();
        Frames(30);
    }
    void TearDown() override { eng::SaveFiles::ResetForTests(); }

    ink::SettingsScreen* OpenSettings() {
        auto* settings = ink::ScreensManager::Instance()->ShowPopup<ink::SettingsScreen>();
        Frames(30);
        return settings;
    }
    GameCanvas* StartMatch() {
        auto* game = ink::GameManager::Instance();
        ink::LevelManager::Instance()->StartMatch();
        // The wait is in seconds and is turned into frames at 60 a second, with ten to spare: a
        // wait of 2 s gives 130 frames.
        Frames(static_cast<int>(game->gameSettings.waitOpponentDuration * 60.0f) + 10);
        return ink::ScreensManager::Instance()->ShowScreen<GameCanvas>();
    }
    // Centres are taken in screen pixels, so objects under different parents can be compared with
    // each other and with half the screen width.
    static float CentreX(eng::Component& c) {
        return eng::RectTransform::Of(c.gameObject()).pixelRect().center().x;
    }

    test::TempDir dir;
};

TEST_F(AccessibilityTest, EachSwitchChangesWhatItPromisesAndIsStored) {
    GameCanvas* canvas = StartMatch();
    ASSERT_NE(canvas, nullptr);
    canvas->SetActiveWeaponCreateModule(false, false);  // the panel gives way to DRAW and the walk areas
    Frames(30);
    // The test takes the second entry of this list as the forward walk area, so a change in the
    // list's order breaks the checks below.
    eng::GameObject& forward = *canvas->disabledWithDrawObjects[1].Get();
    eng::Component& forwardArea = eng::RectTransform::Of(forward);
    const float middle = eng::Input::screenSize().x * 0.5f;
    // The way the player's fighter walks while a thumb holds a point.
    ink::CharacterMovement* walker = ink::LevelManager::Instance()
                                         ->CurrentLevel()
                                         ->Player()
                                         ->gameObject()
                                         .GetComponentInChildren<ink::CharacterMovement>();
    ASSERT_NE(walker, nullptr);
    // Two frames let the press reach the fighter before the speed is read, and two more after the
    // release keep one press from running into the next. The result is the sign of the speed: 1,
    // -1 or 0 for standing still.
    auto WalkOnPress = [&](glm::vec2 point) {
        input().Press(point);
        Frames(2);
        const int way = walker->currentSpeed > 0.0f ? 1 : walker->currentSpeed < 0.0f ? -1 : 0;
        input().Release();
        Frames(2);
        return way;
    };
    // Taken once on the right side before any switch is clicked, this sign is the reference for
    // forward. The test therefore does not need to assume that forward means a positive speed.
    const int forwardWalk = [&] {
        input().Press({eng::Input::screenSize().x * 0.8f, eng::Input::screenSize().y * 0.35f});
        Frames(2);
        const int way = walker->currentSpeed > 0.0f ? 1 : walker->currentSpeed < 0.0f ? -1 : 0;
        input().Release();
        Frames(2);
        return way;
    }();
    auto* rig = scene().FindObjectOfType<ink::CameraFollow>();
    ASSERT_NE(rig, nullptr);

    // One row per switch: where its button is, how its stored value is read, and the checks to run
    // for a given state. The checks capture the test's locals by reference, so the rows must not
    // outlive the test body.
    struct Case {
        const char* name;
        std::function<ink::SwitchableButton*(ink::SettingsScreen&)> button;
        std::function<bool()> stored;
        std::function<void(bool on)> expect;
    };
    const Case cases[] = {
        {"LEFT-HANDED", [](ink::SettingsScreen& s) { return s.leftHandedButton.Get(); },
         &ink::Accessibility::IsLeftHanded,
         [&](bool on) {
             // The forward walk area and the walk hint move under the other thumb; DRAW stays centred.
             EXPECT_EQ(CentreX(forwardArea) < middle, on);
             EXPECT_EQ(CentreX(*canvas->walkHint.Get()) < middle, on);
             EXPECT_NEAR(CentreX(*canvas->drawButton.Get()), middle, 1.0f);
             EXPECT_EQ(canvas->thumbControls->IsMirrored(), on);
             // A thumb on the screen's left walks forward, left-handed; back otherwise.
             const glm::vec2 window = eng::Input::screenSize();
             // Both sides are pressed in both states, at the height used for the reference press,
             // so only the side of the screen can change the result.
             const int left = WalkOnPress({window.x * 0.2f, window.y * 0.35f});
             const int right = WalkOnPress({window.x * 0.8f, window.y * 0.35f});
             EXPECT_NE(left, right);
             // Without a moving reference, a fighter that stood still could match it, and the
             // comparison below would prove nothing.
             EXPECT_NE(forwardWalk, 0);
             EXPECT_EQ(on ? left : right, forwardWalk);
         }},
        {"REDUCED MOTION", [](ink::SettingsScreen& s) { return s.reducedMotionButton.Get(); },
         &ink::Accessibility::IsReducedMotion,
         [&](bool on) {
             // A hard hit shakes the picture only without reduced motion.
             ink::MatchContext::OnWeaponHit().Invoke({{0.0f, 1.0f, 0.0f}, 600.0f, true});
             // One frame is enough for the hit to start the shake. The 30 frames after the check
             // give it half a second to settle before the next state is tried.
             Frames(1);
             EXPECT_EQ(rig->IsShaking(), !on);
             Frames(30);
             // The screens' show and hide and the grade pop play faster.
             const float pace = on ? ink::Accessibility::kReducedMotionPace : 1.0f;
             EXPECT_FLOAT_EQ(canvas->animators.front()->speed, pace);
             // The grade is switched on only to read its animator's speed and off again straight
             // after, so the next pass starts with it hidden.
             canvas->SwitchEvaluationActivity(true);  // the grade takes the pace when it shows
             EXPECT_FLOAT_EQ(canvas->evaluationMainAnimator->speed, pace);
             canvas->SwitchEvaluationActivity(false);
         }},
    };
    // Each switch is checked three times: untouched, after the first click and after the second. A
    // click only toggles, so the first pass also proves the off state that the expected values
    // depend on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.expect(false);
        for (bool on : {true, false}) {
            ink::SettingsScreen* settings = OpenSettings();
            ASSERT_NE(settings, nullptr);
            ink::SwitchableButton* button = c.button(*settings);
            ASSERT_NE(button, nullptr);
            button->switchableButton->Click();
            EXPECT_EQ(c.stored(), on);
            // The popup is closed and given half a second first, because the checks press on the
            // match screen and read its widgets.
            settings->ClosePopup();
            Frames(30);
            c.expect(on);
        }
    }
}

TEST_F(AccessibilityTest, EveryGradeDiffersInWordsAndStarsNotOnlyInColour) {
    GameCanvas* canvas = StartMatch();
    ASSERT_NE(canvas, nullptr);
    const auto& bands = ink::GameManager::Instance()->EvaluationAccuracySettings()->accuracyInfos;
    ASSERT_GE(bands.size(), 2u);
    // Sets drop duplicates, so a set as large as the band list means that no two grades share a
    // value. Three bands with 1, 2 and 2 stars would leave a set of two and fail.
    std::set<std::string> words;
    std::set<int> stars;
    ink::GradeMarks* marks = canvas->gradeMarks.Get();
    ASSERT_NE(marks, nullptr);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        // Show is given the band's index and the number of bands, so the stars are counted over
        // the grades really configured.
        marks->Show(static_cast<int>(i), static_cast<int>(bands.size()));
        words.insert(bands[i].mainText);
        stars.insert(marks->FilledCount());
    }
    EXPECT_EQ(words.size(), bands.size());
    EXPECT_EQ(stars.size(), bands.size());
    // The real path: a drawing's grade shows its stars under the headline's animation.
    canvas->Instance_NewWeaponCreatedEvent(nullptr);
    // The loop above left the marks on the last band, so what is read after these frames comes
    // from grading the null stroke.
    Frames(2);
    EXPECT_TRUE(marks->gameObject().activeInHierarchy());
    EXPECT_EQ(marks->FilledCount(), 1) << "an empty stroke is the lowest grade";
}

}  // namespace
