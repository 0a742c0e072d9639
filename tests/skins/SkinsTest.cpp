/*
 * Runs the skins handler on a small catalogue and checks which skin is worn, what unlocks one and
 * what is still there after a restart. Handler() builds the handler at its first use in a scene,
 * so a test can put saves in place beforehand. Crash() replaces the engine, and the next Handler()
 * call then builds a new handler that has only the disk to go by. A skin reference taken before
 * Crash() must therefore not be used after it. The remaining tests feed in damaged saves and
 * broken catalogues, and load the game's own catalogue.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/save/SaveFiles.h"
#include "game/GameTestFixture.h"
#include "src/economy/RewardAssets.h"
#include "src/game/JsonReader.h"
#include "src/skins/SkinsHandler.h"

namespace ink {
namespace {

// Skins without a defaultState start Locked. The order matters to ABrokenCatalogueIsNamed, which
// replaces the second entry, "b".
nlohmann::json Catalogue() {
    return nlohmann::json::parse(R"({
      "allSkins": [
        {"skinId": "a", "defaultState": "Used", "skinGetTypes": ["MainCurrency"], "priceMainCurrency": 10},
        {"skinId": "b", "defaultState": "Unlocked", "skinGetTypes": ["MainCurrency"], "priceMainCurrency": 10},
        {"skinId": "c", "skinGetTypes": ["ChestRoom"]},
        {"skinId": "video", "skinGetTypes": ["Ads"], "adsViews": 3},
        {"skinId": "p40", "skinGetTypes": ["PercentProgress"]},
        {"skinId": "p60", "skinGetTypes": ["PercentProgress"]},
        {"skinId": "p100", "skinGetTypes": ["PercentProgress"]}
      ],
      "percentSkins": ["p40", "p60", "p100"]
    })");
}

class SkinsTest : public gametest::GameTest {
protected:
    SkinsHandler& Handler() {
        if (!scene().Find("SkinsHandler")) {
            auto* handler = scene().CreateObject("SkinsHandler")->AddComponent<SkinsHandler>();
            handler->skinsData = std::make_shared<SkinsDataSO>(Catalogue().get<SkinsDataSO>());
        }
        return *SkinsHandler::Instance();
    }
    // The id must be in the catalogue: GetSkinById returns null for an unknown one, and this
    // dereferences the result unchecked.
    SkinReward& Skin(const std::string& id) { return *Handler().GetSkinById(id); }
    SkinStates State(const std::string& id) { return Skin(id).State(); }
    test::TempDir scratch;
    // Quits without the pause that would save every skin: what is on disk is what a crash leaves.
    void Crash() {
        Frames(1);
        // The saves are pointed at scratch before the engine goes. The other way round, a write
        // during shutdown would land in the real folder and make lost data look saved.
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(scratch.path());  // whatever the shutdown writes goes nowhere we read
        engine.reset();
        // The second reset keeps what the shutdown saved from carrying over, so the next load
        // comes from dir.
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    }
};

TEST_F(SkinsTest, AFreshInstallWearsTheDefaultAndASelectionSurvivesACrash) {
    EXPECT_EQ(State("a"), SkinStates::Used);
    EXPECT_EQ(State("b"), SkinStates::Unlocked);
    EXPECT_EQ(State("c"), SkinStates::Locked);
    EXPECT_EQ(Handler().currentUsedSkin(), &Skin("a"));
    EXPECT_EQ(Handler().GetSkinById("nope"), nullptr);

    int events = 0;
    Handler().UpdateCurrentUsedSkinEvent.Subscribe([&](SkinReward& s) {
        ++events;
        EXPECT_EQ(s.Id(), "b");
    });
    // Only one skin is worn at a time: choosing b moves a from Used back to Unlocked, and the
    // event fires once, for b alone.
    Handler().SelectSkin(Skin("b"));
    EXPECT_EQ(State("a"), SkinStates::Unlocked);
    EXPECT_EQ(State("b"), SkinStates::Used);
    EXPECT_EQ(events, 1);

    Crash();
    EXPECT_EQ(State("a"), SkinStates::Unlocked);
    EXPECT_EQ(State("b"), SkinStates::Used);
    EXPECT_EQ(Handler().currentUsedSkin(), &Skin("b"));
}

TEST_F(SkinsTest, CollectUnlocksAndWearsOnceAndIsOnDiskAtOnce) {
    int unlocked = 0;
    Handler().SubscribeToSkinsUnlockedEvent(this, [&](SkinReward&) { ++unlocked; });
    // Without an amount, Collect unlocks the skin and puts it on, which takes a off.
    Skin("c").Collect();
    EXPECT_EQ(State("c"), SkinStates::Used);
    EXPECT_EQ(State("a"), SkinStates::Unlocked);
    Skin("c").Collect();  // a second grant changes nothing
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(State("c"), SkinStates::Used);

    // No pause or flush comes in between, so both changed skins, c and a, must have been saved by
    // the collecting itself.
    Crash();
    EXPECT_EQ(State("c"), SkinStates::Used);
    EXPECT_EQ(State("a"), SkinStates::Unlocked);
}

TEST_F(SkinsTest, ProgressFillsOnlyProgressSkinsWithoutClamping) {
    SkinReward& p = Skin("p40");
    p.Collect(90);
    p.Collect(20);
    // 90 + 20 stays 110 and is not cut to 100. A full skin shows no percentage.
    EXPECT_EQ(p.Amount(), 110);
    EXPECT_TRUE(p.IsProgressFull());
    EXPECT_EQ(p.Text(), "");
    EXPECT_EQ(p.State(), SkinStates::Locked);  // filling does not unlock
    // A negative amount takes progress away again: 110 - 110 = 0.
    p.Collect(-110);
    EXPECT_EQ(p.Amount(), 0);
    EXPECT_EQ(p.Text(), "0%");

    SkinReward& c = Skin("c");
    // A skin that is not won by progress ignores the amount: its progress stays 0, and Amount()
    // reports 100 whatever was passed.
    c.Collect(20);
    EXPECT_EQ(c.Amount(), 100);
    EXPECT_EQ(c.skinPercentProgress(), 0);
    EXPECT_EQ(c.GetRewardType(), RewardType::Skin);
}

TEST_F(SkinsTest, AVideoSkinUnlocksAtItsLastVideoAndCountsSurviveACrash) {
    Skin("video").AddAdsView();
    Skin("video").AddAdsView();
    Crash();
    // Two of the three videos were saved one by one, so the next one, after the restart, is the
    // third and unlocks the skin.
    EXPECT_EQ(Skin("video").PlayerData().adsViews, 2);
    Skin("video").AddAdsView();
    EXPECT_EQ(State("video"), SkinStates::Used);
    // Views after the unlock are not counted, so the count stays at 3.
    Skin("video").AddAdsView();
    EXPECT_EQ(Skin("video").PlayerData().adsViews, 3);
    Skin("c").AddAdsView();  // not a video skin
    EXPECT_EQ(Skin("c").PlayerData().adsViews, 0);
}

TEST_F(SkinsTest, TheProgressSkinToFillIsTheFullestLockedOne) {
    Skin("p40").Collect(40);
    Skin("p60").Collect(60);
    Skin("p100").Collect(100);
    // Collect(100) only filled this skin; the call without an amount unlocks it. That takes the
    // fullest skin out of the choice and leaves p60 with 60 ahead of p40 with 40.
    Skin("p100").Collect();
    // Several seeds are tried so that a choice left to chance would show.
    for (int seed = 0; seed < 8; ++seed) {
        eng::Random::Seed(static_cast<unsigned>(seed));
        EXPECT_EQ(Handler().GetSkinForPercent().get(), &Skin("p60"));
    }
    Skin("p40").Collect();
    Skin("p60").Collect();
    // With every progress skin unlocked there is none to fill, and the answer is null.
    EXPECT_EQ(Handler().GetSkinForPercent(), nullptr);
}

TEST_F(SkinsTest, ADamagedEntryReadsAsNewAndUnlocksNothing) {
    // Both entries are saved before State() builds the handler, which then meets them on loading.
    // One holds a state number that must not be taken as unlocked, the other a string where an
    // object belongs.
    eng::SaveFiles::Save("c", nlohmann::json{{"skinState", 7}}, SkinReward::kSaveFile);
    eng::SaveFiles::Save("video", nlohmann::json("garbage"), SkinReward::kSaveFile);
    EXPECT_EQ(State("c"), SkinStates::Locked);
    EXPECT_EQ(State("video"), SkinStates::Locked);
}

TEST_F(SkinsTest, ABrokenCatalogueIsNamed) {
    struct Case {
        const char* patch;  // replaces allSkins[1]
        const char* fragment;
    };
    // In turn: an id used twice, a missing price, a missing number of videos, a second skin worn
    // by default beside a, and a skin with no way to get it.
    const Case cases[] = {
        {R"({"skinId": "a", "skinGetTypes": ["ChestRoom"]})", "repeats a"},
        {R"({"skinId": "b", "skinGetTypes": ["MainCurrency"]})", "priceMainCurrency"},
        {R"({"skinId": "b", "skinGetTypes": ["Ads"]})", "adsViews"},
        {R"({"skinId": "b", "defaultState": "Used", "skinGetTypes": ["ChestRoom"]})", "exactly one"},
        {R"({"skinId": "b", "skinGetTypes": []})", "skinGetTypes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        nlohmann::json j = Catalogue();
        j["allSkins"][1] = nlohmann::json::parse(c.patch);
        // Only DataError is caught. Any other exception, such as the JSON library's own, leaves
        // the loop and fails the test.
        try {
            (void)j.get<SkinsDataSO>();
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    nlohmann::json j = Catalogue();
    // The skin c exists but is not won by progress, so it may not stand in percentSkins.
    j["percentSkins"] = {"c"};
    EXPECT_THROW((void)j.get<SkinsDataSO>(), DataError);
}

TEST(SkinsCatalogueTest, TheAuthoredCatalogueLoads) {
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto data = RewardAssets::LoadTable<SkinsDataSO>(SkinsDataSO::kAssetPath);
    ASSERT_NE(data, nullptr);
    // A lower bound, so that skins can be added without touching the test.
    EXPECT_GE(data->allSkins.size(), 12u);
    // The set counts a way once, however many skins share it.
    std::set<SkinGetTypes> ways;
    for (const auto& s : data->allSkins)
        for (SkinGetTypes t : s->GetSkinGameData().skinGetTypes) ways.insert(t);
    EXPECT_EQ(ways.size(), 7u);  // every way of getting a skin has one
}

}  // namespace
}  // namespace ink
