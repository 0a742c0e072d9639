// The currency fly animation: when the landing callbacks run, the counter's pulse, the spring-out
// cut off by the flight, and the authored settings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/economy/CurrencyIcons.h"
#include "engine/platform/Haptics.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "src/economy/CurrencyAnimationController.h"
#include "src/economy/CurrencyUiObject.h"
#include "src/game/JsonReader.h"
#include "support/TestEngine.h"

namespace ink {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Builds a bar with a controller, a parent for the icons and a counter. With these settings the
// first icon lands after DelayBeforePush + PushDuration = 0.5 + 0.6 = 1.1 s, and the next ones
// follow at steps of DelayBetweenPushObjects, 0.1 s. Tests change the settings before they play.
class CurrencyAnimationTest : public test::EngineTest {
protected:
    CurrencyAnimationTest() {
        RegisterCurrencyIcons();
        eng::GameObject* root = scene().CreateObject("Bar");
        controller = root->AddComponent<CurrencyAnimationController>();
        spawnRoot = scene().CreateObject("Icons", &root->transform());
        target = scene().CreateObject("CoinsCounter", &root->transform());
        target->transform().SetPosition({500.0f, 900.0f, 0.0f});
        controller->spawnCurrencyRoot = spawnRoot;
        controller->targetCurrencyPoint = target;
        settings.CurrencyTemplate = CurrencyIconTemplatePath(CurrencyType::Coins);
        settings.CurrencyObjectsCount = 3;
        settings.SpreadOutRadius = 50.0f;
        settings.SpreadOutRotation = 30.0f;
        settings.SpreadOutDuration = 0.3f;
        settings.DelayBeforePush = 0.5f;
        settings.DelayBetweenPushObjects = 0.1f;
        settings.PushDuration = 0.6f;
        settings.TargetInteractScale = 1.5f;
        settings.TargetInteractDuration = 0.2f;
        // Rises to 1 halfway and falls back to 0, so the counter swells towards 1.5 times its size
        // at 0.1 s and is back at its own size after 0.2 s.
        settings.TargetInteractCurve = eng::Curve::Linear({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    }
    // The vibration count lives outside the fixture, so it is put back for whichever test runs
    // next.
    ~CurrencyAnimationTest() override { eng::Haptics::Reset(); }

    struct Landing {
        char which;  // 'f' first icon, 'e' last icon
        float at;    // seconds after Play
    };
    // Plays one flight and steps the clock for the given seconds, collecting landings in the order
    // the callbacks run. The callbacks write to locals of this function, so the seconds must
    // outlast the flight; the default of 3 covers the longest case, which ends at 1.3 s.
    std::vector<Landing> Play(CurrencyAnimationSpawnInfo spawn, float seconds = 3.0f) {
        std::vector<Landing> landings;
        const float start = eng::Time::time();
        // The settings are copied into a fresh shared object, so a later change to the fixture's
        // settings cannot reach a flight already started. The last-landing callback comes before
        // the first-landing one in the argument list.
        controller->Play(
            spawn, std::make_shared<CurrencyAnimationSettings>(settings),
            [&] {
                landings.push_back({'e', eng::Time::time() - start});
            },
            [&] {
                landings.push_back({'f', eng::Time::time() - start});
            });
        engine.StepSeconds(seconds, kFrame);
        return landings;
    }

    CurrencyAnimationController* controller = nullptr;
    eng::GameObject* spawnRoot = nullptr;
    eng::GameObject* target = nullptr;
    CurrencyAnimationSettings settings;
};

TEST_F(CurrencyAnimationTest, TheCallbacksRunOnceEachWhenTheFirstAndLastIconsLand) {
    struct Case {
        const char* what;
        int authoredCount;
        bool overrideCount;
        int overriddenCount;
        std::vector<Landing> expected;
    };
    // Three icons land at 1.1, 1.2 and 1.3 s, and the callbacks mark the two ends. A lone icon is
    // both first and last. An override to 0 calls neither, in contrast to a template that cannot
    // be loaded, where both run at once.
    const Case cases[] = {
        {"three icons", 3, false, 0, {{'f', 1.1f}, {'e', 1.3f}}},
        {"one icon: both, first-landing first", 1, false, 0, {{'f', 1.1f}, {'e', 1.1f}}},
        {"the count overridden to 2", 5, true, 2, {{'f', 1.1f}, {'e', 1.2f}}},
        {"the count overridden to 0", 3, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.CurrencyObjectsCount = c.authoredCount;
        // The count keeps growing across the cases, so the check below takes the difference.
        const int buzzes = eng::Haptics::vibrationCount();
        CurrencyAnimationSpawnInfo spawn;
        spawn.SpawnPosition = {200.0f, 300.0f, 0.0f};
        spawn.ShouldOverrideSpawnCount = c.overrideCount;
        spawn.OverridenSpawnCount = c.overriddenCount;
        const auto landings = Play(spawn);
        ASSERT_EQ(landings.size(), c.expected.size());
        for (std::size_t i = 0; i < landings.size(); ++i) {
            EXPECT_EQ(landings[i].which, c.expected[i].which);
            // Rounded up to frame ticks: a wait or tween ends on the first frame past its time.
            EXPECT_GE(landings[i].at, c.expected[i].at - 0.001f);
            // Four frames are about 0.067 s, less than the 0.1 s between icons, so a callback tied
            // to the neighbouring icon would still fail.
            EXPECT_LE(landings[i].at, c.expected[i].at + 4.0f * kFrame);
        }
        // Every icon landed, buzzed once and is gone.
        const int flown = c.overrideCount ? c.overriddenCount : c.authoredCount;
        EXPECT_EQ(eng::Haptics::vibrationCount() - buzzes, flown);
        EXPECT_EQ(spawnRoot->transform().childCount(), 0);
    }
}

TEST_F(CurrencyAnimationTest, IconsLandingDuringAPulseAddNoPulseOfTheirOwn) {
    struct Case {
        float gap;  // between two departures, so between two landings
        int pulses;
    };
    // A pulse lasts 0.2 s. A second landing 0.05 s after the first falls inside it and adds none,
    // while one 0.4 s later finds the counter at rest and starts another.
    for (const Case c : {Case{0.05f, 1}, Case{0.4f, 2}}) {
        SCOPED_TRACE(c.gap);
        settings.DelayBetweenPushObjects = c.gap;
        settings.CurrencyObjectsCount = 2;
        controller->Play({}, std::make_shared<CurrencyAnimationSettings>(settings), nullptr, nullptr);
        int pulses = 0;
        bool up = false;
        for (int frame = 0; frame < 180; ++frame) {
            engine.Step(kFrame);
            const float scale = target->transform().localScale().x;
            // Counts the moments the scale rises above 1, not the frames it stays up; the 0.001
            // margin ignores rounding.
            if (!up && scale > 1.001f) ++pulses;
            up = scale > 1.001f;
        }
        EXPECT_EQ(pulses, c.pulses);
        EXPECT_NEAR(target->transform().localScale().x, 1.0f, 1e-4f);  // back to its own size
    }
}

// The spring-out would run for 2 s, but the flight starts at 0.1 s and lands at about 0.4 s. If
// both kept moving the icon, it would be pulled off course and miss the counter at (500, 900).
TEST_F(CurrencyAnimationTest, TheFlightCutsOffASpringOutStillRunning) {
    settings.CurrencyObjectsCount = 1;
    settings.SpreadOutDuration = 2.0f;
    settings.SpreadOutRadius = 400.0f;
    settings.DelayBeforePush = 0.1f;
    settings.PushDuration = 0.3f;
    glm::vec3 landedAt{0.0f};
    CurrencyAnimationSpawnInfo spawn;
    spawn.SpawnPosition = {100.0f, 100.0f, 0.0f};
    controller->Play(spawn, std::make_shared<CurrencyAnimationSettings>(settings), nullptr, [&] {
        // The icon is still a child of the root while the callback runs, so its landing position
        // can be read. A failed ASSERT leaves just this lambda, not the test; landedAt then stays
        // zero and the checks below fail.
        ASSERT_EQ(spawnRoot->transform().childCount(), 1);
        landedAt = spawnRoot->transform().GetChild(0)->position();
    });
    engine.StepSeconds(1.0f, kFrame);
    EXPECT_NEAR(landedAt.x, 500.0f, 0.5f);
    EXPECT_NEAR(landedAt.y, 900.0f, 0.5f);
}

TEST_F(CurrencyAnimationTest, WhenNoIconCanFlyTheGrantIsStillMadeAtOnce) {
    test::LogCatcher log;
    // Returns without stepping the engine, so a landing it records was made inside Play itself.
    auto playNow = [&](std::shared_ptr<const CurrencyAnimationSettings> s) {
        std::vector<Landing> landings;
        controller->Play(
            {}, std::move(s),
            [&] {
                landings.push_back({'e', 0.0f});
            },
            [&] {
                landings.push_back({'f', 0.0f});
            });
        return landings;
    };
    settings.CurrencyTemplate = "Prefabs/Currency/Nothing";
    // Two plays with the same missing template make the grant twice but log it once.
    for (int i = 0; i < 2; ++i) {
        const auto landings = playNow(std::make_shared<CurrencyAnimationSettings>(settings));
        ASSERT_EQ(landings.size(), 2u);
        EXPECT_EQ(landings[0].which, 'f');
        EXPECT_EQ(landings[1].which, 'e');
    }
    EXPECT_EQ(log.Count("Prefabs/Currency/Nothing"), 1);
    EXPECT_EQ(playNow(nullptr).size(), 2u);
    EXPECT_EQ(log.Count("without its settings"), 1);
    engine.StepSeconds(2.0f, kFrame);
    EXPECT_EQ(spawnRoot->transform().childCount(), 0);
}

TEST(CurrencyAnimationSettingsTest, EveryCurrencyHasItsAuthoredSettings) {
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    RegisterCurrencyIcons();
    for (CurrencyType type : kAllCurrencyTypes) {
        SCOPED_TRACE(ToString(type));
        auto s = CurrencyAnimationSettings::Load(type);
        ASSERT_TRUE(s);
        EXPECT_GT(s->CurrencyObjectsCount, 0);
        eng::GameObject* icon = eng::Resources::Instantiate(s->CurrencyTemplate);
        ASSERT_TRUE(icon);
        EXPECT_TRUE(icon->GetComponent<CurrencyUiObject>());
    }
}

TEST(CurrencyAnimationSettingsTest, AFaultyFieldIsNamed) {
    const nlohmann::json good = nlohmann::json::parse(R"({
        "CurrencyTemplate": "Prefabs/Currency/CoinsIcon", "DelayBetweenPushObjects": 0.1,
        "CurrencyObjectsCount": 3, "StartScale": [1, 1, 1], "SpreadOutRotation": 10,
        "SpreadOutRadius": 5, "SpreadOutDuration": 0.3, "SpreadOutCurve": "OutCubic",
        "DelayBeforePush": 0.5, "PushDuration": 0.6, "PushObjectRotation": 90,
        "XTransformCurve": "InSine", "YTransformCurve": [[0, 0], [1, 1]], "ScaleCurve": "InQuad",
        "TargetInteractScale": 1.2, "TargetInteractDuration": 0.2,
        "TargetInteractCurve": [[0, 0], [0.5, 1], [1, 0]]})");
    // The unchanged object must load first, so that a refusal below can be put down to the one
    // altered field. Curves appear both as an ease name and as a list of points.
    const auto s = good.get<CurrencyAnimationSettings>();
    EXPECT_EQ(s.CurrencyObjectsCount, 3);
    EXPECT_EQ(s.SpreadOutCurve.ease(), eng::Ease::OutCubic);
    EXPECT_NEAR(s.TargetInteractCurve.Evaluate(1.0f), 0.0f, 1e-6f);

    struct Case {
        const char* field;
        nlohmann::json value;  // null: the field is left out
    };
    // One case per kind of fault: absent, negative, a vector with two numbers instead of three,
    // and a fraction where a whole count is needed.
    const Case cases[] = {
        {"PushDuration", nullptr},
        {"PushDuration", -1.0},
        {"StartScale", {1, 1}},
        {"CurrencyObjectsCount", 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.dump());
        nlohmann::json bad = good;
        if (c.value.is_null())
            bad.erase(c.field);
        else
            bad[c.field] = c.value;
        try {
            (void)bad.get<CurrencyAnimationSettings>();
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.field(), c.field);
        }
    }
}

}  // namespace
}  // namespace ink
