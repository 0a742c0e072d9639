/*
 * Pins down the results of small helpers and utility components, mainly at their edges: empty
 * lists, extreme indices, unknown names, midnight and the ends of an enum. Pure functions are
 * mostly checked against literal values or tables of inputs and results, while components run in
 * an engine whose frames the tests step by hand. Several helpers depend on state set outside the
 * call, such as the random seed, the clock override, the time scale or the layer table, so a test
 * sets that state before using them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "src/core/DateUtils.h"
#include "src/core/DestroyAfterTime.h"
#include "src/core/EnumUtils.h"
#include "src/core/LayerUtills.h"
#include "src/core/ListUtills.h"
#include "src/core/ObjectsSwitcher.h"
#include "src/core/RotationScript.h"
#include "src/core/VectorUtills.h"
#include "support/TestEngine.h"

enum class Difficulty { Easy, Medium, Hard, Tutorial };

template <>
struct ink::EnumTraits<Difficulty> {
    // EnumUtils takes names, order and count from this table, so a new member of the enum needs an
    // entry here as well.
    static constexpr ink::EnumEntry<Difficulty> entries[] = {{Difficulty::Easy, "Easy"},
                                                             {Difficulty::Medium, "Medium"},
                                                             {Difficulty::Hard, "Hard"},
                                                             {Difficulty::Tutorial, "Tutorial"}};
};

namespace {

using ink::ListUtills;

TEST(ListUtillsTest, IndexHelpers) {
    const std::vector<int> three{10, 20, 30};
    struct Row {
        int index;
        int clamp, circle, remainder;
    };
    // For three elements, ClampIndex stops at the nearer end, so 7 gives 2. ClampIndexCircle jumps
    // to the opposite end however far out the index is, so 7 gives 0 and -4 gives 2.
    // ClampIndexByRemainder takes the absolute value modulo the size: 7 gives 1, and -4 gives 4 %
    // 3 = 1.
    const Row rows[] = {
        {0, 0, 0, 0},  {2, 2, 2, 2},  {3, 2, 0, 0},       {7, 2, 0, 1}, {-1, 0, 2, 1},
        {-4, 0, 2, 1}, {-3, 0, 2, 0}, {INT_MIN, 0, 2, 2},  // |INT_MIN| = 2147483648 = 3 * 715827882 + 2
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(ListUtills::ClampIndex(three, r.index), r.clamp);
        EXPECT_EQ(ListUtills::ClampIndexCircle(three, r.index), r.circle);
        EXPECT_EQ(ListUtills::ClampIndexByRemainder(three, r.index), r.remainder);
    }
    test::LogCatcher log;
    const std::vector<int> none;
    EXPECT_EQ(ListUtills::ClampIndex(none, 3), -1);
    EXPECT_EQ(ListUtills::ClampIndexCircle(none, 3), -1);
    EXPECT_EQ(ListUtills::ClampIndexByRemainder(none, 3), -1);
    // All three calls return -1 for the empty list, but together they write just one log line.
    EXPECT_EQ(log.Count("empty"), 1);
}

TEST(ListUtillsTest, RandomElementsAvoidTheExcludedOnes) {
    // A fixed seed makes the draws repeat from run to run. With 400 rounds over four names, each
    // allowed name has ample chance to appear, so the set sizes below are a steady check.
    eng::Random::Seed(7);
    const std::vector<std::string> names{"a", "b", "c", "d"};
    std::set<std::string> seen, seenWithout;
    for (int i = 0; i < 400; ++i) {
        seen.insert(ListUtills::GetRandomElement(names));
        const std::string one = ListUtills::GetRandomElement(names, std::string("b"));
        EXPECT_NE(one, "b");
        const std::string other = ListUtills::GetRandomElement(names, std::vector<std::string>{"a", "d"});
        EXPECT_TRUE(other == "b" || other == "c") << other;
        seenWithout.insert(other);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seenWithout.size(), 2u);

    test::LogCatcher log;
    // With nothing to choose from, the result is the element type's default, 0 for int. Only the
    // log line tells it from a 0 that was really drawn.
    EXPECT_EQ(ListUtills::GetRandomElement(std::vector<int>{}), 0);
    EXPECT_EQ(ListUtills::GetRandomElement(std::vector<int>{5}, 5), 0);  // everything excluded
    EXPECT_EQ(log.Count("no element"), 2);
}

TEST(ListUtillsTest, ShuffleReachesEveryOrderAndKeepsTheElements) {
    eng::Random::Seed(11);
    std::set<std::array<int, 3>> orders;
    for (int i = 0; i < 600; ++i) {
        std::array<int, 3> v{1, 2, 3};
        ListUtills::Shuffle(v);
        // Sorting a copy shows that no element was lost or doubled and leaves v in its shuffled
        // order for the set.
        std::array<int, 3> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::array<int, 3>{1, 2, 3}));
        orders.insert(v);
    }
    EXPECT_EQ(orders.size(), 6u);  // a shuffle that never leaves an element in place would reach only 2
    // One element has nothing to swap with. The deque, next to the array above, also shows that
    // Shuffle is not tied to vectors.
    std::deque<int> single{4};
    ListUtills::Shuffle(single);
    EXPECT_EQ(single.front(), 4);
}

TEST(ListUtillsTest, LastItemsAndJoining) {
    const std::vector<int> v{1, 2, 3};
    EXPECT_EQ(ListUtills::LastItem(v), 3);
    EXPECT_EQ(ListUtills::LastItemOrDefault(std::vector<int>{}, 9), 9);
    EXPECT_EQ(ListUtills::LastItemOrDefault(v, 9), 3);
    // The converter is applied to each element before joining, and the separator goes only between
    // elements, so an empty list gives an empty string.
    EXPECT_EQ(ListUtills::ToJoinedString(
                  v, [](int x) { return std::to_string(x * 2); }, ", "),
              "2, 4, 6");
    EXPECT_EQ(ListUtills::ToJoinedString(
                  std::vector<int>{}, [](int x) { return std::to_string(x); }, ","),
              "");
}

TEST(VectorUtillsTest, ComponentReplacement) {
    EXPECT_EQ(ink::VectorUtills::ToVector3({1, 2}), glm::vec3(1, 2, 0));
    EXPECT_EQ(ink::VectorUtills::SetX({1, 2, 3}, 9), glm::vec3(9, 2, 3));
    // SetY exists for both two and three components, so the calls name the vector type to pick
    // one.
    EXPECT_EQ(ink::VectorUtills::SetY(glm::vec3{1, 2, 3}, 9), glm::vec3(1, 9, 3));
    EXPECT_EQ(ink::VectorUtills::SetZ({1, 2, 3}, 9), glm::vec3(1, 2, 9));
    EXPECT_EQ(ink::VectorUtills::SetY(glm::vec2{1, 2}, 9), glm::vec2(1, 9));
}

class ComponentsTest : public test::EngineTest {};

TEST_F(ComponentsTest, TransformComponentEditsKeepTheOthers) {
    auto& t = scene().CreateObject("t")->transform();
    t.SetLocalPosition({1, 2, 3});
    ink::VectorUtills::SetYPosition(t, 7);
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 7, 3));
    // X is set after Z and must leave the 30 degrees on Z alone. The comparison has a tolerance
    // because converting angles can round.
    ink::VectorUtills::SetZRotation(t, 30);
    ink::VectorUtills::SetXRotation(t, 10);
    EXPECT_NEAR(t.localEulerAngles().x, 10.0f, 1e-3f);
    EXPECT_NEAR(t.localEulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(ComponentsTest, LayerNamesMasksAndRecursiveSetting) {
    eng::PhysicsLayers layers;
    layers.SetName(8, "Player");
    layers.SetName(9, "Enemy");
    ink::LayerUtills::UseLayers(layers);
    test::LogCatcher log;
    EXPECT_EQ(ink::LayerUtills::GetLayer("Player"), 8);
    EXPECT_EQ(ink::LayerUtills::GetLayer(9), "Enemy");
    EXPECT_EQ(ink::LayerUtills::GetLayer(40), "");
    EXPECT_EQ(ink::LayerUtills::GetLayer("player"), -1);
    EXPECT_EQ(ink::LayerUtills::GetLayerMask("Enemy"), 1u << 9);
    // An unknown name adds no bit and does not spoil the rest: bits 8 and 9 give 256 + 512 = 768.
    EXPECT_EQ(ink::LayerUtills::GetLayerMask(std::vector<std::string>{"Player", "Enemy", "Nope"}),
              (1u << 8) | (1u << 9));
    // The two lines come from "player", since names are matched by case, and from "Nope". Asking
    // for the name of layer 40 adds none.
    EXPECT_EQ(log.Count("no layer is named"), 2);

    auto* root = scene().CreateObject("root");
    auto* child = scene().CreateObject("child", &root->transform());
    auto* grandchild = scene().CreateObject("grandchild", &child->transform());
    // An inactive child must not stop the recursion: both it and the grandchild below it get the
    // new layer.
    child->SetActive(false);
    ink::LayerUtills::SetLayerRecursively(root, 9);
    for (auto* o : {root, child, grandchild}) EXPECT_EQ(o->layer(), 9) << o->name();
    // Layers run from 0 to 31, one for each bit of a mask, so 32 is the first value refused. The
    // object keeps its old layer.
    ink::LayerUtills::SetLayerRecursively(root, 32);
    EXPECT_EQ(root->layer(), 9);
    EXPECT_EQ(log.Count("outside 0..31"), 1);
}

TEST(DateUtilsTest, IsDateChanged) {
    const eng::DateTime now(2026, 3, 10, 10, 0, 0);
    eng::LocalClock::SetOverride(now);
    struct Row {
        const char* what;
        eng::DateTime date;
        bool changed;
    };
    // The calendar date decides, not the time elapsed. With the clock at 10:00, 23:00 yesterday is
    // 11 hours back and counts as changed, while one second past midnight is almost 10 hours back
    // and does not. The year counts too, and so does a date in the future.
    const Row rows[] = {
        {"30 hours ago, the previous day", now.AddSeconds(-30 * 3600), true},
        {"2 hours ago, the same day", now.AddSeconds(-2 * 3600), false},
        {"just after midnight today", eng::DateTime(2026, 3, 10, 0, 0, 1), false},
        {"an hour before midnight, yesterday", eng::DateTime(2026, 3, 9, 23, 0, 0), true},
        {"the same calendar day a year ago", eng::DateTime(2025, 3, 10, 10, 0, 0), true},
        {"later today", now.AddSeconds(3 * 3600), false},
        {"tomorrow", now.AddDays(1), true},
        {"the smallest date", eng::DateTime::MinValue(), true},
    };
    for (const Row& r : rows) EXPECT_EQ(ink::DateUtils::IsDateChanged(r.date), r.changed) << r.what;
    // The override holds for the whole process, so it is lifted here to keep later tests from
    // running on the frozen date.
    eng::LocalClock::SetOverride(std::nullopt);
}

TEST(EnumUtilsTest, AddValueClampedStaysWithinTheMembers) {
    using ink::EnumUtils;
    struct Row {
        Difficulty from;
        int step;
        Difficulty to;
    };
    // Medium has the value 1, so adding INT_MAX to it would overflow a plain int. The extreme
    // steps have to end at the last and the first member like any other large step.
    const Row rows[] = {
        {Difficulty::Hard, 1, Difficulty::Tutorial},     {Difficulty::Easy, -1, Difficulty::Easy},
        {Difficulty::Easy, 2, Difficulty::Hard},         {Difficulty::Tutorial, 5, Difficulty::Tutorial},
        {Difficulty::Medium, INT_MIN, Difficulty::Easy}, {Difficulty::Medium, INT_MAX, Difficulty::Tutorial},
    };
    for (const Row& r : rows) EXPECT_EQ(EnumUtils::AddValueClamped(r.from, r.step), r.to) << r.step;
    EXPECT_EQ(EnumUtils::ToString(Difficulty::Hard), "Hard");
    EXPECT_EQ(EnumUtils::Parse<Difficulty>("Tutorial"), Difficulty::Tutorial);
    EXPECT_FALSE(EnumUtils::Parse<Difficulty>("hard").has_value());
    EXPECT_EQ(EnumUtils::Count<Difficulty>(), 4);
}

TEST_F(ComponentsTest, RotationScriptTurnsOnlyTheChosenAxesWithScaledTime) {
    auto* spinner = scene().CreateObject("spinner")->AddComponent<ink::RotationScript>();
    spinner->speedx = 90.0f;
    spinner->speedy = 45.0f;  // Y is off
    spinner->X = true;
    eng::Time::SetTimeScale(0.5f);
    Frames(40, 0.025f);  // one real second, half a scaled one
    const glm::vec3 e = spinner->transform().localEulerAngles();
    // Half a scaled second at 90 degrees per second gives 45. Y has a speed but its flag is off,
    // so it stays at 0.
    EXPECT_NEAR(e.x, 45.0f, 0.01f);
    EXPECT_NEAR(e.y, 0.0f, 0.01f);
    EXPECT_NEAR(e.z, 0.0f, 0.01f);
}

TEST_F(ComponentsTest, DestroyAfterTimeCountsScaledSecondsFromEnable) {
    auto* go = scene().CreateObject("spark");
    go->SetActive(false);
    go->AddComponent<ink::DestroyAfterTime>()->timeToDestroy = 1.0f;
    Frames(60, 0.1f);  // inactive: the countdown has not started
    // The reference turns false once the object is destroyed, so it can still be asked when the
    // raw pointer no longer may be used.
    eng::Ref<eng::GameObject> ref(go);
    go->SetActive(true);
    // Nine frames make about 0.9 seconds, and two more about 1.1. The checks avoid exactly 1.0,
    // because ten steps of 0.1f need not add up to it.
    Frames(9, 0.1f);
    EXPECT_TRUE(ref);
    Frames(2, 0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(ComponentsTest, ObjectsSwitcherSwitchesBothGroupsAndSkipsMissingOnes) {
    auto* a = scene().CreateObject("a");
    auto* b = scene().CreateObject("b");
    auto* gone = scene().CreateObject("gone");
    ink::ObjectsSwitcher switcher;
    // The lists hold both sorts of missing entry: an object destroyed after it was listed, and a
    // plain null.
    switcher.enabledObjects = {a, gone};
    switcher.disabledObjects = {b, nullptr};
    scene().Destroy(gone);
    Frames(1);
    struct Row {
        bool full;
        bool on;
        bool a, b;
    };
    // SwitchActivity gives the first group the flag and the second group its opposite;
    // SwitchFullActivity gives both groups the flag itself.
    const Row rows[] = {{false, true, true, false},
                        {false, false, false, true},
                        {true, true, true, true},
                        {true, false, false, false}};
    for (const Row& r : rows) {
        if (r.full)
            switcher.SwitchFullActivity(r.on);
        else
            switcher.SwitchActivity(r.on);
        EXPECT_EQ(a->activeSelf(), r.a);
        EXPECT_EQ(b->activeSelf(), r.b);
    }
}

}  // namespace
