// The layout check, and every screen and popup of the game put through it on a small and a large
// phone and a wide window: no text over another, none out of the safe area, none cut.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/MainScene.h"
#include "engine/render/Camera.h"
#include "engine/save/SaveFiles.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextBoxes.h"
#include "engine/ui/UiFixture.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/idle/IdleCardUI.h"
#include "src/skins/SkinsHandler.h"
#include "src/ui/LayoutCheck.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/PopupBase.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/results/ProgressController.h"

namespace {

using ink::LayoutCheck;
using ink::LayoutFault;

// These tests build small canvases by hand, without the game, so each fault has one known cause.
class LayoutCheckTest : public uitest::UiTest {};

// Texts placed on one canvas of a 1080x1920 window, and the faults they must give.
TEST_F(LayoutCheckTest, FindsOverlapsTextsOutOfTheSafeAreaAndTextsTooBigForTheirBox) {
    // Positions are offsets of the box centre from the canvas centre, with up positive. Only text
    // A changes its words; text B reads OK in every case.
    struct Case {
        const char* what;
        glm::vec2 posA, sizeA;
        const char* textA;
        glm::vec2 posB, sizeB;
        std::vector<LayoutFault::Kind> faults;
    };
    using K = LayoutFault::Kind;
    // The margin cases still lie inside the window: the box at -500 spans 40 to 140 pixels past
    // the left edge or beyond it, from -60 to 140, and the one at 900 spans 1810 to 1910 of 1920.
    // In the touching case the boxes meet at height 0, but the short words leave space between
    // them.
    const Case cases[] = {
        {"apart", {0, 200}, {600, 100}, "PLAY", {0, -200}, {600, 100}, {}},
        {"boxes touch, ink apart", {0, 60}, {900, 120}, "A", {0, -60}, {900, 120}, {}},
        {"over each other", {0, 0}, {600, 100}, "PLAY", {60, 20}, {600, 100}, {K::Overlap}},
        {"in the side margin", {-500, 0}, {200, 100}, "EDGE", {0, -400}, {600, 100}, {K::OutsideSafeArea}},
        {"under the top margin", {0, 900}, {600, 100}, "TOP", {0, -400}, {600, 100}, {K::OutsideSafeArea}},
        {"wider than its box", {0, 0}, {120, 100}, "A LONG CAPTION", {0, -400}, {600, 100}, {K::DoesNotFit}},
        {"taller than its box", {0, 0}, {600, 40}, "TALL", {0, -400}, {600, 100}, {K::DoesNotFit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Canvas* canvas = MakeCanvas();
        for (int i = 0; i < 2; ++i) {
            auto& rect = Child(*canvas, i == 0 ? "A" : "B");
            rect.Place({0.5f, 0.5f}, i == 0 ? c.posA : c.posB, i == 0 ? c.sizeA : c.sizeB);
            auto* text = rect.gameObject().AddComponent<eng::Text>();
            text->SetText(i == 0 ? c.textA : "OK");
            text->SetFontSize(64.0f);
            // Without wrapping the long caption stays on one line and sticks out of its 120-unit
            // box, where wrapping could break it into several lines.
            text->SetWrap(false);
        }
        Frames(1);
        std::vector<K> kinds;
        for (const LayoutFault& f : LayoutCheck::Find(LayoutCheck::Options{})) kinds.push_back(f.kind);
        // The whole list is compared, so an extra fault fails a case just as a missing one does.
        EXPECT_EQ(kinds, c.faults);
        // Find is given no canvas and looks through what is in the scene, so the old canvas has to
        // be gone, with a frame run, before the next case adds its texts.
        scene().Destroy(&canvas->gameObject());
        Frames(1);
    }
}

TEST_F(LayoutCheckTest, TextsOnDifferentCanvasesMeetOnlyWhenTheyShowTogether) {
    // The two captions share one place and size and differ only in the order of their canvases, so
    // the options alone decide whether they overlap.
    eng::Canvas* below = MakeCanvas("Below", 0);
    eng::Canvas* above = MakeCanvas("Above", 1);
    for (eng::Canvas* canvas : {below, above}) {
        auto& rect = Child(*canvas, "Caption");
        rect.Place({0.5f, 0.5f}, {0, 0}, {600, 100});
        rect.gameObject().AddComponent<eng::Text>()->SetText("CAPTION");
    }
    Frames(1);
    EXPECT_TRUE(LayoutCheck::Find(LayoutCheck::Options{}).empty()) << "a popup's dimmer covers what is below";
    LayoutCheck::Options together;
    // This callback tells the check which canvases show together. Answering true for every pair
    // makes the two captions meet, and the pair must be reported once, not once from each side.
    together.sameLayer = [](const eng::Canvas*, const eng::Canvas*) { return true; };
    EXPECT_EQ(LayoutCheck::Find(together).size(), 1u);
    // A faded-out text is no text.
    above->gameObject().AddComponent<eng::CanvasGroup>()->SetAlpha(0.0f);
    EXPECT_TRUE(LayoutCheck::Find(together).empty());
}

// A 160-unit button at the centre of a 1080x1920 window and a caption somewhere: only a caption that
// is not the button's own and lies under its body is a fault, on its canvas or one shown with it.
TEST_F(LayoutCheckTest, AButtonOverATextThatIsNotItsOwnIsFound) {
    // The flags choose the caption's parent: its own button first, then the other canvas, and
    // otherwise the button's canvas. The together flag makes both canvases count as shown at once.
    struct Case {
        const char* what;
        glm::vec2 captionPos;
        bool ownLabel, otherCanvas, together, fault;
    };
    // The button reaches 80 units from the centre each way. A caption 100 high at (0, 200) starts
    // at 150 and is clear of it, while one 300 wide at (60, 40) spans -90 to 210 across and -10 to
    // 90 up, so it lies under the button.
    const Case cases[] = {
        {"its own label", {0, 0}, true, false, false, false},
        {"a caption beside it", {0, 200}, false, false, false, false},
        {"a caption under it", {60, 40}, false, false, false, true},
        {"under it on a canvas below a popup", {60, 40}, false, true, false, false},
        {"under it on the bar shown with it", {60, 40}, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Canvas* canvas = MakeCanvas("Popup", 1);
        eng::Canvas* bar = MakeCanvas("Bar", 0);
        eng::Button* button = ButtonAt(*canvas, "Close", {0, 0}, {160, 160}, nullptr);
        // The casts give all three choices one common type, which the conditional operator needs
        // to yield a reference.
        eng::Component& parent = c.ownLabel ? static_cast<eng::Component&>(*button)
                                            : c.otherCanvas ? static_cast<eng::Component&>(*bar)
                                                            : static_cast<eng::Component&>(*canvas);
        auto& rect = Child(parent, "Caption");
        rect.Place({0.5f, 0.5f}, c.captionPos, {300, 100});
        rect.gameObject().AddComponent<eng::Text>()->SetText("0");
        Frames(1);
        LayoutCheck::Options options;
        if (c.together) options.sameLayer = [](const eng::Canvas*, const eng::Canvas*) { return true; };
        std::vector<LayoutFault> faults = LayoutCheck::Find(options);
        // A wrong count ends the test here, so the first fault is never read from an empty list.
        ASSERT_EQ(faults.size(), c.fault ? 1u : 0u);
        if (c.fault) {
            EXPECT_EQ(faults[0].kind, LayoutFault::Kind::ButtonOverText);
            EXPECT_EQ(faults[0].button, button);
            EXPECT_NE(faults[0].Describe().find("Close covers"), std::string::npos) << faults[0].Describe();
        }
        // A button faded out with its canvas covers nothing.
        canvas->gameObject().AddComponent<eng::CanvasGroup>()->SetAlpha(0.0f);
        // The same options are used again, so only the fading can have removed the fault.
        EXPECT_TRUE(LayoutCheck::Find(options).empty());
        scene().Destroy(&canvas->gameObject());
        scene().Destroy(&bar->gameObject());
        Frames(1);
    }
}

// Only the save is isolated here; each test builds the game itself and then changes the window on
// that one running scene.
class GameLayoutTest : public uitest::UiTest {
protected:
    void SetUp() override {
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
    }
    void TearDown() override { eng::SaveFiles::ResetForTests(); }
    test::TempDir dir;
};

TEST_F(GameLayoutTest, EveryScreenAndPopupReadsOnPhonesAndAWideWindow) {
    ink::RegisterContent();
    ASSERT_TRUE(ink::CheckGameData());
    ink::BuildMainScene();
    Frames(30);
    auto* screens = ink::ScreensManager::Instance();
    ASSERT_FALSE(screens->screens.empty());
    // Faults are gathered over all windows and screens and reported together at the end, so one
    // run lists them all. Each entry starts with the window size and screen name, and identical
    // entries merge into one.
    std::set<std::string> faults;
    // Names without a screen are skipped, so this count guards against a run that passes because
    // nothing was looked at.
    int checked = 0;
    for (glm::vec2 window : {glm::vec2(540, 960), glm::vec2(1080, 1920), glm::vec2(1280, 720)}) {
        SetWindow(window);
        const std::string size = std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)) + " ";
        for (const std::string& name : screens->screens) {
            ink::ScreenBase* screen = screens->GetScreen(name);
            if (!screen) continue;
            auto* popup = dynamic_cast<ink::PopupBase*>(screen);
            if (popup) {
                // Over the menu, where the currency bar is up around it.
                screens->ShowScreen("MenuCanvas");
                // The menu gets half a second to settle before the popup opens, so its own show
                // motion is not measured with the popup.
                Frames(30);
                screens->ShowPopup(popup, nullptr);
            } else {
                screens->ShowScreen(name);
            }
            Frames(60);  // the show motion and the widgets' first refresh
            ++checked;
            for (const LayoutFault& f : LayoutCheck::Find(LayoutCheck::ForScreens()))
                faults.insert(size + name + ": " + f.Describe());
            // The popup is hidden again before the next name, or it would still lie over the
            // screen checked after it.
            if (popup) screens->HidePopup(popup, nullptr);
            Frames(30);
        }
    }
    EXPECT_GT(checked, 0);
    std::string list;
    for (const std::string& f : faults) list += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << list;
}

// The menu's fighter stands between the bonus bar and the idle cards, its tallest skin included.
TEST_F(GameLayoutTest, TheMenusFighterStandsClearOfTheCardsAndTheBonusBar) {
    ink::RegisterContent();
    ASSERT_TRUE(ink::CheckGameData());
    ink::BuildMainScene();
    Frames(30);
    auto* skins = ink::SkinsHandler::Instance();
    for (const char* skin : {"", "viking"}) {
        // A selected skin stays on for all three windows, so the fighter is measured in it at each
        // size.
        if (*skin) {
            auto viking = skins->GetSkinById(skin);
            ASSERT_NE(viking, nullptr);
            skins->SelectSkin(*viking);
        }
        for (glm::vec2 window : {glm::vec2(540, 960), glm::vec2(1080, 1920), glm::vec2(1280, 720)}) {
            SCOPED_TRACE(std::string(skin) + " " + std::to_string(int(window.x)) + "x" +
                         std::to_string(int(window.y)));
            SetWindow(window);
            Frames(90);  // the camera eases onto the fighter
            auto* menu = ink::ScreensManager::Instance()->GetCurrentScreen<ink::MenuCanvas>();
            ASSERT_NE(menu, nullptr);
            const ink::Level* level = ink::LevelManager::Instance()->CurrentLevel();
            ASSERT_TRUE(level && level->Player());
            const eng::UiRect fighter =
                LayoutCheck::ScreenBounds(level->Player()->gameObject(), *eng::Camera::main());
            // A fighter out of view or shrunk to almost nothing would overlap no widget and pass.
            // In a window 960 high its bounds must be more than 96 pixels tall.
            ASSERT_GT(fighter.height, window.y * 0.1f) << "the fighter is in the picture";
            std::vector<std::pair<std::string, eng::UiRect>> around;
            for (const ink::IdleCardUI* card : menu->gameObject().GetComponentsInChildren<ink::IdleCardUI>())
                around.push_back(
                    {card->gameObject().name(), eng::RectTransform::Of(card->gameObject()).pixelRect()});
            // Asserted before the bonus bar is added, since after that the list could not be empty
            // and missing cards would go unnoticed.
            ASSERT_FALSE(around.empty());
            around.push_back(
                {"bonus bar", eng::RectTransform::Of(menu->progressController->gameObject()).pixelRect()});
            // The fighter's bounds are projected through the main camera and the widgets' are
            // pixel rectangles, so both are in screen pixels and can be compared directly. Each
            // widget is tested even after one fails.
            for (const auto& [name, rect] : around)
                EXPECT_FALSE(eng::Overlaps(fighter, rect, 0.0f))
                    << name << " at y " << rect.y << ".." << rect.y + rect.height << ", fighter at y "
                    << fighter.y << ".." << fighter.y + fighter.height;
        }
    }
}

}  // namespace
