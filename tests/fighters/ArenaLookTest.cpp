// The arenas' looks: the authored looks read and cover the locations, the tutorial's fairer start,
// the fighters' shadows on the walkway, and the loading cover over a level being built.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "content/MainScene.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Random.h"
#include "engine/platform/Reachability.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/save/SaveFiles.h"
#include "src/fighters/ArenaLook.h"
#include "src/fighters/ArenaLooks.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/game/LocationSettings.h"
#include "src/game/StatisticsManager.h"
#include "src/ui/LoadingScreen.h"
#include "src/ui/ScreensManager.h"
#include "support/TestEngine.h"

namespace {

// ForLocation answers an unknown name with the first look, so comparing the name of the look it
// returns with the name asked for tells a real match from the fallback. Both the tutorial run and
// the normal run are walked.
TEST(ArenaLooksTest, TheShippedLooksReadAndNameEveryLocation) {
    auto looks = eng::Resources::Load<ink::ArenaLooks>(ink::ArenaLooks::kAssetPath);
    auto locations = eng::Resources::Load<ink::LocationSettings>(ink::LocationSettings::kAssetPath);
    ASSERT_TRUE(looks && locations);
    for (const auto* run : {&locations->_tutorialLocationInfos, &locations->_locationInfos})
        for (const ink::LocationInfo& location : *run)
            EXPECT_EQ(looks->ForLocation(location.LocationName).LocationName, location.LocationName);
    // A location without a look of its own plays in the first one.
    EXPECT_EQ(&looks->ForLocation("Nowhere"), &looks->looks.front());
}

// Each case breaks one rule of the format, and the exception text has to contain the field at
// fault, so that whoever edits the data can find the entry.
TEST(ArenaLooksTest, ABrokenLookIsRefusedNamingItsField) {
    // A record that parses on its own. It is spliced into the unknown-key and duplicate cases so
    // that nothing else in them can be the cause of the refusal; the duplicate must be reported at
    // the second copy, looks[1], not at the first.
    const std::string good = R"({"LocationName": "Yard", "scenery": "Hills", "skyTop": "#7EC8F2"})";
    struct Case {
        std::string json;
        std::string field;
    };
    const Case cases[] = {
        {R"({"looks": []})", "looks"},
        {R"({"looks": [)" + good + "], \"extra\": 1}", "extra"},
        {R"({"looks": [{"LocationName": "Yard", "sky": "#7EC8F2"}]})", "sky"},
        {R"({"looks": [{"LocationName": "Yard", "scenery": "Volcano"}]})", "scenery"},
        {R"({"looks": [{"LocationName": "Yard", "trim": "yellow"}]})", "trim"},
        {R"({"looks": [{"LocationName": "Yard", "lightIntensity": 3}]})", "lightIntensity"},
        {R"({"looks": [{"scenery": "Sea"}]})", "LocationName"},
        {R"({"looks": [)" + good + "," + good + "]}", "looks[1].LocationName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // ADD_FAILURE records the failure without throwing, so an accepted case is reported once
        // and the loop goes on to the next one.
        try {
            (void)nlohmann::json::parse(c.json).get<ink::ArenaLooks>();
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    // The same record once instead of twice is accepted, which shows that the last case above is
    // refused for the repeated name and not for the record itself.
    const auto read = nlohmann::json::parse(R"({"looks": [)" + good + "]}").get<ink::ArenaLooks>();
    ASSERT_EQ(read.looks.size(), 1u);
    EXPECT_EQ(read.looks[0].scenery, ink::ArenaScenery::Hills);
}

// Save files, analytics, reachability and the random seed are process-wide state that outlives a
// test, so the fixture resets them on the way in and clears the first two again on the way out.
// The TempDir member is built before the constructor body runs and destroyed after the destructor
// body, so the save folder exists for as long as SaveFiles may point at it.
class ArenaGameTest : public test::EngineTest {
protected:
    ArenaGameTest() {
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
        eng::Analytics::ResetForTests();
        eng::Reachability::SetOffline(false);
        eng::Random::Seed(5);
        ink::RegisterContent();
    }
    ~ArenaGameTest() override {
        eng::Analytics::ResetForTests();
        eng::SaveFiles::ResetForTests();
    }
    // Turns seconds into 60 Hz frames and drops the fraction: 0.51 s is 30.6 frames and runs 30.
    // Checks that sit close to a boundary need a margin for that.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f)); }
    // Asked anew on each call, because CreateLevel replaces the level and a pointer kept from
    // before would be stale.
    ink::Level* level() const { return ink::LevelManager::Instance()->CurrentLevel(); }
    ink::LoadingScreen* cover() const {
        return ink::ScreensManager::Instance()->GetScreen<ink::LoadingScreen>();
    }
    test::TempDir dir;
};

// The waits are taken from the cover's own settle and fade times, so retuning those does not break
// the test; only the order settle, fade, inactive is fixed.
TEST_F(ArenaGameTest, TheCoverHidesTheFirstLevelUntilItHasSettledThenFadesAway) {
    ASSERT_TRUE(ink::CheckGameData());
    ink::BuildMainScene();
    Frames(1);
    ASSERT_NE(level(), nullptr);
    ASSERT_NE(cover(), nullptr);
    EXPECT_TRUE(cover()->IsOpaque()) << "the level is being set up in plain sight";
    // Four fifths into the settling time, so the cover must not have begun to fade.
    Seconds(cover()->settleSeconds * 0.8f);
    EXPECT_TRUE(cover()->IsOpaque());
    // The last fifth of the settling plus half the fade lands in the middle of the fade, where the
    // cover is no longer opaque but still active.
    Seconds(cover()->settleSeconds * 0.2f + cover()->fadeSeconds * 0.5f);
    EXPECT_FALSE(cover()->IsOpaque());
    EXPECT_TRUE(cover()->IsActive()) << "it fades rather than cuts";
    // Half the fade was left, so a whole fade plus 0.3 s leaves slack for dropped fractions of a
    // frame.
    Seconds(cover()->fadeSeconds + 0.3f);
    EXPECT_FALSE(cover()->IsActive());

    // A rebuilt level goes under the cover again.
    ink::LoadingScreen::Cover();
    // The rebuild sits between Cover and Uncover. Uncover does not clear the screen at once: a
    // frame later the cover is still opaque, since the settling time has to run first.
    ink::LevelManager::Instance()->CreateLevel();
    ink::LoadingScreen::Uncover();
    Frames(1);
    EXPECT_TRUE(cover()->IsOpaque());
    Seconds(cover()->settleSeconds + cover()->fadeSeconds + 0.3f);
    EXPECT_FALSE(cover()->IsActive());
}

TEST_F(ArenaGameTest, TheTutorialPlayerStartsFurtherFromTheBackEdgeThanInANormalLocation) {
    ASSERT_TRUE(ink::CheckGameData());
    ink::BuildMainScene();
    Frames(1);
    auto& statistics = ink::StatisticsManager::Instance();
    // The first tutorial level and the first normal level are both the plain walkway.
    const auto startOf = [&](int location) {
        // Both indices are set before CreateLevel, which picks the level from them.
        statistics.SetCurrentLocationIndex(location);
        statistics.SetCurrentLocationLevelIndex(0);
        ink::LevelManager::Instance()->CreateLevel();
        // If the two locations used different layouts, the difference in z would say nothing about
        // the start point. EXPECT is used because the lambda returns a value, and ASSERT macros
        // only work in functions returning void.
        EXPECT_EQ(level()->LevelName(), "Platform");
        Frames(1);
        return level()->Player()->transform().position().z;
    };
    // Declarators are evaluated left to right, so the tutorial level is built and read before the
    // normal one replaces it. Each call returns a plain number, so nothing refers to the level
    // that has gone.
    const float tutorial = startOf(0), normal = startOf(2);
    constexpr float kBackEdge = -6.0f;
    // Puts the normal start at about z = -3.5. The checks below then want the tutorial start at
    // least 0.9 further on, around -2.6 or more, but still below 0.
    EXPECT_NEAR(normal - kBackEdge, 2.5f, 0.05f);
    EXPECT_GE(tutorial - normal, 0.9f)
        << "a still newcomer needs a step more room for the bot's first charge";
    EXPECT_LT(tutorial, 0.0f) << "still on its own half";
}

TEST_F(ArenaGameTest, EachLocationBringsItsSkyAndTheFightersShadowsLieOnTheWalkway) {
    ASSERT_TRUE(ink::CheckGameData());
    ink::BuildMainScene();
    auto looks = eng::Resources::Load<ink::ArenaLooks>(ink::ArenaLooks::kAssetPath);
    auto& statistics = ink::StatisticsManager::Instance();
    // One location from the tutorial run and one from the normal run, so a sky left over from the
    // first would show up in the second.
    for (int location : {0, 3}) {
        statistics.SetCurrentLocationIndex(location);
        statistics.SetCurrentLocationLevelIndex(0);
        ink::LevelManager::Instance()->CreateLevel();
        Frames(2);
        const std::string& name =
            ink::LevelManager::Instance()->LocationSettings()->CurrentLocation().LocationName;
        SCOPED_TRACE(name);
        const ink::ArenaLookInfo& look = looks->ForLocation(name);
        // The sky is read back from the global render settings and compared with the authored
        // look, so this covers the whole way from the data to what is drawn with.
        EXPECT_EQ(eng::RenderSettings::Get().skyBottom, look.skyBottom);
        EXPECT_EQ(eng::RenderSettings::Get().skyTop, look.skyTop);

        const ink::PlayerCharacter* player = level()->Player();
        ASSERT_NE(player, nullptr);
        auto* shadow = player->gameObject().GetComponentInChildren<eng::BlobShadow>();
        ASSERT_NE(shadow, nullptr);
        // Under the pelvis, on the walkway's top, and gone a step past its end.
        const glm::vec3 pelvis = shadow->transform().position();
        EXPECT_GT(shadow->StrengthAt(pelvis), 0.3f);
        EXPECT_NEAR(shadow->groundHeight, 0.03f, 1e-4f);
        // groundMax is a 2D corner in x and z, so its y is the walkway's end along z. The two zero
        // checks step 0.3 past the end and past the side, one axis at a time.
        const float end = shadow->groundMax.y;
        EXPECT_GT(end, 4.0f);
        EXPECT_EQ(shadow->StrengthAt({pelvis.x, pelvis.y, end + 0.3f}), 0.0f);
        EXPECT_EQ(shadow->StrengthAt({shadow->groundMax.x + 0.3f, pelvis.y, pelvis.z}), 0.0f);
    }
}

// The arena keeps the list of shadows under it between frames: a shadow that arrives, leaves, is
// switched off with its object or destroyed must be seen on the next frame.
TEST(ArenaLookShadows, ShadowsThatComeAndGoAreFoundOnTheNextFrame) {
    // Declared before the engine, so it is destroyed after the engine and everything in its scene.
    test::TemplateScope templates;
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    eng::Scene& scene = engine.scene();
    auto* arena = scene.CreateObject("Arena")->AddComponent<ink::ArenaLook>();
    // An unusual height, so that a shadow found at 2 can only have been laid there by this arena.
    arena->groundHeight = 2.0f;
    auto* outside = scene.CreateObject("Outside");
    auto shadowUnder = [&](eng::GameObject* parent, const char* name) {
        return scene.CreateObject(name, &parent->transform())->AddComponent<eng::BlobShadow>();
    };
    // Puts a shadow at a height the arena never writes. Without it, a shadow the arena had let go
    // of would still hold the 2 from an earlier step and look as if it were laid.
    auto fresh = [](eng::BlobShadow* s) { s->groundHeight = -7.0f; };
    auto* first = shadowUnder(&arena->gameObject(), "First");
    auto* wanderer = shadowUnder(outside, "Wanderer");
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(first->groundHeight, 2.0f);
    EXPECT_NE(wanderer->groundHeight, 2.0f);

    struct Step {
        const char* what;
        std::function<void()> change;
        eng::BlobShadow* watched;
        bool onGround;  // whether the arena lays it on its ground after the change
    };
    eng::BlobShadow* late = nullptr;
    // The steps build on each other and must keep their order: the wanderer has to be moved back
    // under Outside before moving Outside itself can bring it in as part of a branch.
    const Step steps[] = {
        {"a shadow moved in", [&] { wanderer->transform().SetParent(&arena->transform()); }, wanderer, true},
        {"a shadow moved out", [&] { wanderer->transform().SetParent(&outside->transform()); }, wanderer,
         false},
        {"its branch moved in", [&] { outside->transform().SetParent(&arena->transform()); }, wanderer, true},
        {"a shadow's object switched off", [&] { first->gameObject().SetActive(false); }, first, false},
        {"and on again", [&] { first->gameObject().SetActive(true); }, first, true},
        {"a shadow added", [&] { late = shadowUnder(&arena->gameObject(), "Late"); }, nullptr, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (auto* s : {first, wanderer}) fresh(s);
        step.change();
        engine.Step(1.0f / 60.0f);
        // The added shadow does not exist when the table is built, so its row holds null and the
        // pointer is picked up here, after the change has run.
        eng::BlobShadow* s = step.watched ? step.watched : late;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->groundHeight == 2.0f, step.onGround);
    }
    // A destroyed shadow is dropped from the list before its memory goes.
    scene.Destroy(late);
    // One shadow is destroyed as a component and the other through its object, so both ways out of
    // the list are covered. The steps that follow would touch freed memory if either were still in
    // it.
    scene.Destroy(&wanderer->gameObject());
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(first->groundHeight, 2.0f);
}

}  // namespace
