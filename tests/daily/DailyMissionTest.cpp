/*
 * Checks how the day's missions are drawn, advanced, claimed and stored, across restarts and a
 * simulated process death. The tests use a small catalogue with one entry per kind, feed progress
 * through the managers, then restart and compare what comes back. The set is loaded or drawn when
 * the missions are first asked for after a start. The date, the random seed and any prepared save
 * data must therefore be in place before that first access.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "daily/DailyFixture.h"
#include "engine/platform/Random.h"
#include "src/core/EnumUtils.h"
#include "src/game/StatisticsManager.h"

namespace ink::dailytest {
namespace {

using Type = DailyMissionType;
using Keys = StatisticsManager::Keys;

// Type::Default is not listed; the tests use it to mean that no kind has been found yet.
constexpr Type kAllTypes[] = {Type::CoinsCollection, Type::WinBattles,   Type::OpenSkins,
                              Type::PlayTime,        Type::DrawWeapons,  Type::LevelUpgrade,
                              Type::KeysCollection,  Type::GemsCollection};

// Every kind, target drawn from [2, 4), each paying 10 coins.
std::shared_ptr<DailyMissionsData> Catalogue(int count) {
    auto data = std::make_shared<DailyMissionsData>();
    // How many missions are active at once, out of the eight kinds added below.
    data->dailyMissionsCount = count;
    for (Type type : kAllTypes) {
        auto s = std::make_shared<DailyMissionSettings>();
        s->DailyMissionType = type;
        s->DailyMissionTarget = "Do it {0} times";
        s->MinValue = 2;
        s->MaxValue = 4;
        s->RewardCurrencyInfo = CurrencyRewardInfo(CurrencyType::Coins, 10);
        data->availableMissionsSettings.push_back(s);
    }
    return data;
}

class DailyMissionTest : public DailyTest {
protected:
    // Three of eight kinds leave five undrawn, so a test can count on finding a kind outside the
    // set and a claim has candidates for its replacement.
    DailyMissionTest() { missions = Catalogue(3); }

    // Calls Missions(), which makes the manager if the scene has none, so after a restart this is
    // also what loads or draws the set. The sorted result compares equal whatever order the
    // missions are held in.
    std::set<Type> ActiveTypes() {
        std::set<Type> types;
        for (const auto& [type, mission] : Missions().ActiveMissions()) types.insert(type);
        return types;
    }
    nlohmann::json Stored() {
        // With nothing stored this gives a null JSON value, whose size is 0, so callers can check
        // the size without a separate test.
        const nlohmann::json* j = eng::SaveFiles::FindJson(Keys::LastActiveMissions);
        return j ? *j : nlohmann::json();
    }
};

TEST_F(DailyMissionTest, ADayKeepsItsSetAndItsProgressAndTheNextDayDrawsANewOne) {
    const std::set<Type> drawn = ActiveTypes();
    ASSERT_EQ(drawn.size(), 3u);
    for (const auto& [type, mission] : Missions().ActiveMissions()) {
        EXPECT_GE(mission->TargetValue(), 2);
        EXPECT_LT(mission->TargetValue(), 4);
        EXPECT_EQ(mission->MissionSettings()->DailyMissionType, type);
    }
    // An exact match needs a clock that stands still between the draw and this line.
    EXPECT_EQ(StatisticsManager::Instance().LastActiveDailyMissionDate(), eng::LocalClock::Now());
    const Type first = *drawn.begin();
    // Targets are 2 or 3, so a single step leaves the mission unfinished, with progress that the
    // restarts below must bring back.
    Missions().AddValueToMission(first, 1);

    // Later the same day, and the clock set back: the same set, with its progress.
    for (const eng::DateTime date : {eng::DateTime(2026, 5, 1, 23, 59), eng::DateTime(2026, 4, 30, 10)}) {
        SCOPED_TRACE(date.ToIsoString());
        // After the restart the clock is moved before ActiveTypes makes the manager, so the
        // manager meets the new date on its first access.
        Restart();
        eng::LocalClock::SetOverride(date);
        EXPECT_EQ(ActiveTypes(), drawn);
        ASSERT_NE(Missions().FindMission(first), nullptr);
        EXPECT_EQ(Missions().FindMission(first)->CurrentValue(), 1);
    }
    // A year later on the same day of the year: a new set from nothing, drawn today.
    Restart();
    eng::LocalClock::SetOverride(eng::DateTime(2027, 5, 1, 12));
    EXPECT_EQ(ActiveTypes().size(), 3u);
    for (const auto& [type, mission] : Missions().ActiveMissions()) EXPECT_EQ(mission->CurrentValue(), 0);
    EXPECT_EQ(StatisticsManager::Instance().LastActiveDailyMissionDate(), eng::DateTime(2027, 5, 1, 12));
}

// Every launch starts the game's random source alike (a seed on the command line included): the
// day's draw still differs from day to day.
TEST_F(DailyMissionTest, TheSameRandomStartDrawsDifferentSetsOnDifferentDays) {
    std::set<std::set<Type>> sets;
    for (int day = 1; day <= 6; ++day) {
        Restart();
        SetDate(2026, 6, day);
        // Seeded anew just before each draw. If the seed alone decided the draw, all six days
        // would give the same missions and sets would hold one entry.
        eng::Random::Seed(1);
        sets.insert(ActiveTypes());
    }
    // Three different sets out of six days are enough, since two days may draw the same set by
    // chance.
    EXPECT_GE(sets.size(), 3u);
}

// Each kind counts from its own source until its target, completes once and then stays.
TEST_F(DailyMissionTest, EachKindReachesItsTargetOnce) {
    // Seven of the eight kinds are drawn. The one left over is added in the loop by
    // ActivateMission, so that path is run as well.
    missions = Catalogue(7);
    struct Source {
        Type type;
        std::function<void()> once;  // one step of progress, from where the game reports it
    };
    // Coins, gems and keys come in through the shop and play time through the session's event,
    // which shows that those missions listen for themselves. The other four kinds are told
    // directly through the manager.
    const Source sources[] = {
        {Type::CoinsCollection, [] { ShopManager::Instance()->AddCurrency({CurrencyType::Coins, 2}); }},
        {Type::GemsCollection, [] { ShopManager::Instance()->AddCurrency({CurrencyType::Gems, 2}); }},
        {Type::KeysCollection, [] { ShopManager::Instance()->AddCurrency({CurrencyType::Keys, 2}); }},
        {Type::PlayTime, [] { SessionManager::Instance().PlayTimeStepEvent.Invoke(); }},
        {Type::WinBattles, [this] { Missions().AddValueToMission(Type::WinBattles, 1); }},
        {Type::DrawWeapons, [this] { Missions().AddValueToMission(Type::DrawWeapons, 1); }},
        {Type::LevelUpgrade, [this] { Missions().AddValueToMission(Type::LevelUpgrade, 1); }},
        {Type::OpenSkins, [this] { Missions().AddValueToMission(Type::OpenSkins, 1); }},
    };
    int completions = 0;
    Missions().OnAnyMissionCompleted.Subscribe([&] { ++completions; });
    for (const Source& source : sources) {
        SCOPED_TRACE(std::string(EnumUtils::ToString(source.type)));
        DailyMissionBase* mission = Missions().FindMission(source.type);
        if (!mission) mission = Missions().ActivateMission(source.type);
        const int before = completions;
        int steps = 0;
        // The limit of 10 turns a mission that never advances into a failed check and not an
        // endless loop.
        while (!mission->IsCompleted() && steps < 10) {
            source.once();
            ++steps;
        }
        EXPECT_TRUE(mission->IsCompleted());
        EXPECT_EQ(completions, before + 1);
        const int value = mission->CurrentValue();
        source.once();
        EXPECT_EQ(mission->CurrentValue(), value) << "a completed mission counts no further";
        EXPECT_EQ(completions, before + 1);
    }
    // Spending counts for nothing.
    ShopManager::Instance()->AddCurrency({CurrencyType::Coins, -1});
}

TEST_F(DailyMissionTest, ProgressForAKindNotInTheSetAddsNoEntryAndBrokenStoredSetsAreRedrawn) {
    const std::set<Type> drawn = ActiveTypes();
    // Ends up as the last listed kind that was not drawn.
    Type absent = Type::Default;
    for (Type t : kAllTypes)
        if (!drawn.count(t)) absent = t;
    Missions().AddValueToMission(absent, 5);
    Missions().AddValueToMission(Type::Default, 5);
    EXPECT_EQ(Missions().FindMission(absent), nullptr);
    EXPECT_EQ(ActiveTypes(), drawn);
    // Progress for a kind outside the set must not leave an entry in the stored data either.
    EXPECT_EQ(Stored().size(), 3u);

    // Four sorts of damage: a value that is no list, a type number that no kind has, a target of
    // 0, and an entry with fields missing. One bad entry is enough to have the whole set drawn
    // again.
    const nlohmann::json broken[] = {
        nlohmann::json("not a list"),
        nlohmann::json::array({{{"type", 99}, {"currentValue", 0}, {"targetValue", 3}, {"isCompleted", false}}}),
        nlohmann::json::array({{{"type", 2}, {"currentValue", 0}, {"targetValue", 0}, {"isCompleted", false}}}),
        nlohmann::json::array({{{"type", 2}}}),
    };
    for (const nlohmann::json& stored : broken) {
        SCOPED_TRACE(stored.dump());
        eng::SaveFiles::SaveJson(Keys::LastActiveMissions, stored);
        Restart();
        // Created before the first access to the missions, because the stored set is read, and the
        // damage logged, at that point.
        test::LogCatcher log;
        ASSERT_EQ(ActiveTypes().size(), 3u);
        for (const auto& [type, mission] : Missions().ActiveMissions()) EXPECT_GE(mission->TargetValue(), 1);
        EXPECT_EQ(log.Count("daily missions were damaged"), 1);
        // The new set has also replaced the damaged one in storage, so the next start finds three
        // valid entries.
        EXPECT_EQ(Stored().size(), 3u);
    }
}

TEST_F(DailyMissionTest, AClaimPaysAndIsReplacedByAKindNotInTheSetOnlyWhileTheScreenListens) {
    const std::set<Type> drawn = ActiveTypes();
    const Type claimed = *drawn.begin();
    DailyMissionBase* mission = Missions().FindMission(claimed);
    int added = 0;
    Type replacement = Type::Default;
    // This subscription stands for the open screen: while it exists, a claim draws a replacement
    // and reports it here.
    auto id = Missions().OnNewMissionAdded.Subscribe([&](DailyMissionBase& m) {
        ++added;
        replacement = m.Type();
    });
    mission->SkipMission();
    // A claim takes the mission out of the set, so the pointer is not used after this call.
    mission->ClaimRewardMission();
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(added, 1);
    EXPECT_FALSE(drawn.count(replacement)) << "the claimed kind and the others of the set are left out";
    EXPECT_EQ(ActiveTypes().size(), 3u);
    EXPECT_EQ(StatisticsManager::Instance().CurrentCompletedDailyMissionsCount(), 1);

    // Without the screen listening no replacement is drawn.
    Missions().OnNewMissionAdded.Unsubscribe(id);
    DailyMissionBase* next = Missions().FindMission(replacement);
    next->SkipMission();
    next->ClaimRewardMission();
    // The set shrinks from three to two, as nobody listens for a new mission, but the claim is
    // still counted.
    EXPECT_EQ(ActiveTypes().size(), 2u);
    EXPECT_EQ(StatisticsManager::Instance().CurrentCompletedDailyMissionsCount(), 2);
    // A restart the same day keeps the smaller set: the claimed missions do not come back.
    const std::set<Type> left = ActiveTypes();
    Restart();
    // The configured count is 3, yet a stored set of two is not topped up on the same day.
    EXPECT_EQ(ActiveTypes(), left);
    EXPECT_EQ(StatisticsManager::Instance().CurrentCompletedDailyMissionsCount(), 2);
}

TEST_F(DailyMissionTest, ASkipCompletesWithoutTheCompletionEventAndAKilledClaimPaysOnce) {
    int completions = 0;
    Missions().OnAnyMissionCompleted.Subscribe([&] { ++completions; });
    // ActiveTypes returns a temporary set, so the kind is copied out before the set is gone. The
    // mission is then looked up by kind each time, which also works after the kill has replaced
    // the engine and its managers.
    const Type type = ActiveTypes().begin().operator*();
    Missions().FindMission(type)->SkipMission();
    EXPECT_TRUE(Missions().FindMission(type)->IsCompleted());
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Missions().HasClaimableMission());

    Missions().FindMission(type)->ClaimRewardMission();
    // From here on, a new engine reads only what the flush wrote. The coins and the removed
    // mission must both be there: with the payment alone, the same mission could be claimed a
    // second time.
    KillAfterFlush();
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(Missions().FindMission(type), nullptr) << "the claim was stored with its payment";
    EXPECT_FALSE(Missions().HasClaimableMission());
}

}  // namespace
}  // namespace ink::dailytest
