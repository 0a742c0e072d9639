/*
 * Checks how JSON data assets are read, from whole settings files down to single fields.
 * DataAssetsTest swaps the content root for a scratch folder, writes small JSON files there, loads
 * them through DataAssets or a settings type's own loader, and compares both the result and the
 * caught log lines. The plain JsonReaderTest cases skip files and log: they parse JSON in memory,
 * read it with JsonReader and compare the text of the DataError it throws. Expected messages are
 * spelt out in tables, so a change of wording in the reader has to be matched here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "content/fighters/RagdollSettings.h"
#include "content/screens/ResultProgressView.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/resources/Resources.h"
#include "src/drawing/gesture/GestureJson.h"
#include "src/fighters/BotSettings.h"
#include "src/fighters/CameraSettings.h"
#include "src/game/DataAssets.h"
#include "src/game/GameSettings.h"
#include "src/game/JsonReader.h"
#include "src/game/TextSettings.h"
#include "src/services/AdNetworkSettingsAsset.h"
#include "support/TestEngine.h"

namespace ink {
namespace {

// Points the resources at a scratch content folder and back again.
class DataAssetsTest : public ::testing::Test {
protected:
    // The initialiser list saves the old root before the body replaces it. The data folder has to
    // exist first, because an ofstream creates a file but not its parent folder.
    DataAssetsTest() : previousRoot_(eng::Resources::ContentRoot()) {
        std::filesystem::create_directories(dir_.path() / "data");
        eng::Resources::SetContentRoot(dir_.path());
    }
    // The content root is global state, so it is put back here. This body runs before dir_ is
    // destroyed, so the root stops pointing at the scratch folder while that folder still exists.
    ~DataAssetsTest() override { eng::Resources::SetContentRoot(previousRoot_); }

    // Maps a bare name to its file: "GameSettings" becomes data/GameSettings.json, which the tests
    // then load as "Data/GameSettings". The temporary stream closes at the end of the statement,
    // so the text is on disk before a load follows. A second write of the same name replaces the
    // first.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_.path() / "data" / (name + ".json")) << text;
    }

    test::TempDir dir_;
    test::LogCatcher log_;
    std::filesystem::path previousRoot_;
};

// Returns to the real content root, so the authored files are under test and not scratch ones. A
// single log line fails it, even if both loads succeed.
TEST_F(DataAssetsTest, AuthoredGameSettingsAndTextsLoadCleanly) {
    eng::Resources::SetContentRoot(previousRoot_);
    auto settings = GameSettings::Load();
    ASSERT_TRUE(settings.has_value());
    auto texts = DataAssets::LoadRequired<TextSettings>(TextSettings::kAssetPath);
    ASSERT_NE(texts, nullptr);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(log_.lines().empty()) << log_.lines().front();
    // A drawing accuracy is in 0..1, so the authored threshold must be too.
    EXPECT_LE(settings->perfectWeaponPercent, 1.0f);
    EXPECT_GT(settings->fightSettings.enemyUpdateWeaponTime, 0.0f);
    EXPECT_FALSE(texts->SearchOpponent.empty());
}

// Each file sets only a few fields, and the rest must keep the values the structs are built with.
// GameSettings::Load also fills fightSettings from the separate FightSettings file, which is why
// 500 shows up there.
TEST_F(DataAssetsTest, AbsentFieldsKeepTheirConstructionDefaults) {
    Write("GameSettings", R"({"maxKeysCount": 3})");
    Write("FightSettings", R"({"hardHitForce": 500})");
    // These three texts have no default to fall back on, so even a minimal file has to give them;
    // leaving one out is a fault.
    Write("TextSettings", R"({"SearchOpponent": "S", "MenuCurrentLevel": "L {0}", "BonusLevel": "B"})");
    auto settings = GameSettings::Load();
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->maxKeysCount, 3);
    EXPECT_FLOAT_EQ(settings->drawTimeScale, 0.2f);
    // A default is not checked against the field's range: 95 stays here, while the same number
    // written in the file is refused as outside 0..1.
    EXPECT_FLOAT_EQ(settings->perfectWeaponPercent, 95.0f);
    EXPECT_FLOAT_EQ(settings->fightSettings.hardHitForce, 500.0f);
    EXPECT_FLOAT_EQ(settings->fightSettings.enemyUpdateWeaponTime, 20.0f);

    auto texts = DataAssets::LoadRequired<TextSettings>("Data/TextSettings");
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->DefaultPlayerName, "Player");
    EXPECT_EQ(texts->IdleLevelText, "Level {0}");
    EXPECT_EQ(texts->NoThanks, "NO THANKS");
    EXPECT_EQ(texts->GameOver, "GAME OVER");
}

// Each bad file gives exactly one error line naming the file and the field at fault.
TEST_F(DataAssetsTest, FaultsNameTheFileAndTheField) {
    struct Case {
        const char* asset;
        const char* text;
        const char* field;  // expected in the message
    };
    // The faults cover wrong type, fraction for a whole number, unknown key, value out of range,
    // wrong root type, broken syntax, missing text and a bad pattern. Keys are case-sensitive:
    // "drawTimescale" is unknown although "drawTimeScale" exists.
    const Case cases[] = {
        {"GameSettings", R"({"drawTimeScale": "fast"})", "drawTimeScale: expected a number, found \"fast\""},
        {"GameSettings", R"({"maxKeysCount": 2.5})", "maxKeysCount: expected a whole number"},
        {"GameSettings", R"({"drawTimescale": 0.3})", "drawTimescale: is not a known field"},
        {"GameSettings", R"({"fightSettings": {}})",
         "fightSettings: the fight settings live in their own asset"},
        {"GameSettings", R"({"matchOverTime": -1})", "matchOverTime: must be within 0..60, found -1"},
        {"GameSettings", R"([1, 2])", "expected an object, found array"},
        {"GameSettings", R"({"drawTimeScale": 0.2,})", "parse error"},
        {"FightSettings", R"({"enemyUpdateWeaponTime": 0})", "enemyUpdateWeaponTime: must be above 0"},
        {"TextSettings", R"({"SearchOpponent": "S", "BonusLevel": "B"})", "MenuCurrentLevel: is missing"},
        {"TextSettings",
         R"({"SearchOpponent": "S", "MenuCurrentLevel": "L", "BonusLevel": "B", "Round": "R {x}"})",
         "Round: is not a valid \"{0}\" pattern"},
        {"TextSettings", R"({"SearchOpponent": 3, "MenuCurrentLevel": "L", "BonusLevel": "B"})",
         "SearchOpponent: expected a string, found 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cases reuse the same asset names with new text, so anything cached from the case before
        // must go before the next load. The log is cleared too, or the line count below would add
        // up over the cases.
        eng::Resources::ClearCaches();
        log_.Clear();
        Write(c.asset, c.text);
        const std::string path = std::string("Data/") + c.asset;
        // The asset name picks the type to load, with GameSettings as the fallback, so a case for
        // a further type needs its own branch. Wrapping the literal in std::string compares the
        // text; two bare const char* would compare addresses.
        const bool loaded = c.asset == std::string("TextSettings")
                                ? DataAssets::LoadRequired<TextSettings>(path) != nullptr
                            : c.asset == std::string("FightSettings")
                                ? DataAssets::LoadRequired<FightSettings>(path) != nullptr
                                : DataAssets::LoadRequired<GameSettings>(path) != nullptr;
        EXPECT_FALSE(loaded);
        // ASSERT and not EXPECT, because the checks below index lines()[0]. A failure here leaves
        // the whole test, so the remaining cases do not run.
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_NE(log_.lines()[0].find(std::string(c.asset) + ".json"), std::string::npos) << log_.lines()[0];
        EXPECT_NE(log_.lines()[0].find(c.field), std::string::npos) << log_.lines()[0];
    }
}

TEST_F(DataAssetsTest, AMissingFileIsNamedOnce) {
    // An empty object is enough for FightSettings, since its fields have defaults. With that file
    // present, GameSettings is the one asset left to complain about.
    Write("FightSettings", "{}");
    EXPECT_FALSE(GameSettings::Load().has_value());
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].find("Data/GameSettings is missing"), std::string::npos) << log_.lines()[0];
    EXPECT_NE(log_.lines()[0].find("GameSettings.json"), std::string::npos);
}

// Every asset that used to take a misspelt key or any number: each fault stops the load with one line
// that names the file and the field.
TEST_F(DataAssetsTest, UnknownFieldsAndValuesOutOfRangeAreRefused) {
    using Load = bool (*)(const std::string&);
    // The lambdas capture nothing, so they convert to the plain function pointer Load. They give
    // the different loaders one shape: true when the asset is accepted, false when it is refused.
    const Load bots = [](const std::string& p) {
        return DataAssets::LoadRequired<BotSettings>(p) != nullptr;
    };
    // CheckOptional accepts a missing file but refuses a faulty one, so false here means the file
    // was found and rejected.
    const Load camera = [](const std::string& p) { return DataAssets::CheckOptional<CameraSettings>(p); };
    const Load ragdoll = [](const std::string& p) { return DataAssets::CheckOptional<RagdollSettings>(p); };
    const Load fight = [](const std::string& p) {
        return DataAssets::LoadRequired<FightSettings>(p) != nullptr;
    };
    const Load game = [](const std::string& p) {
        return DataAssets::LoadRequired<GameSettings>(p) != nullptr;
    };
    const Load bands = [](const std::string& p) {
        return DataAssets::CheckOptional<EvaluationAccuracySettings>(p);
    };
    const Load layers = [](const std::string& p) { return eng::PhysicsLayers::CheckAsset(p); };
    const Load ads = [](const std::string& p) {
        return DataAssets::LoadRequired<AdNetworkSettingsAsset>(p) != nullptr;
    };
    const Load progress = [](const std::string& p) {
        return DataAssets::LoadRequired<ResultProgressData>(p) != nullptr;
    };
    struct Case {
        const char* asset;
        Load load;
        const char* text;
        const char* message;
    };
    // Many messages are only the start of the full text, as the check searches for them in the
    // log. Nested faults carry a path, such as "shares.head" or "slots[0].Currency.CurrencyValue",
    // and a fault in one number of a list carries its index: [1, -1, 1] fails at
    // forceMultiplier[1]. Large numbers are printed without an exponent, so -1e9 must appear as
    // -1000000000.
    const Case cases[] = {
        // Unknown fields.
        {"BotSettings", bots, R"({"botNamez": []})", "botNamez: is not a known field"},
        {"RagdollSettings", ragdoll, R"({"totalMas": 30})", "totalMas: is not a known field"},
        {"RagdollSettings", ragdoll, R"({"shares": {"pelvis": 0.18, "head": 0.1}})",
         "shares.head: is not a known field"},
        {"CameraSettings", camera, R"({"cameraFollowSped": 0.2})", "cameraFollowSped: is not a known field"},
        {"EvaluationAccuracySettings", bands, R"({"accuracyInfos": [], "bands": []})",
         "\"bands\" is not a known field"},
        {"PhysicsLayers", layers, R"({"layers": [], "noColision": []})", "noColision: is not a known field"},
        {"PhysicsLayers", layers, R"({"layers": [{"index": 3, "name": "A", "mask": 1}]})", "a layer is"},
        // Values that would leave a match stuck or the body unable to stand.
        {"FightSettings", fight, R"({"playerMinHitForce": -1e9})",
         "playerMinHitForce: must be within 0..1000000, found -1000000000"},
        {"FightSettings", fight, R"({"hardHitTimeScale": 2})",
         "hardHitTimeScale: must be within 0..1, found 2"},
        {"GameSettings", game, R"({"charactersStartHealth": 0})",
         "charactersStartHealth: must be within 1..1000000"},
        {"GameSettings", game, R"({"perfectWeaponPercent": 95})",
         "perfectWeaponPercent: must be within 0..1"},
        {"RagdollSettings", ragdoll, R"({"TimeStep": 0})",
         "TimeStep: must be above 0 and at most 1, found 0"},
        {"RagdollSettings", ragdoll, R"({"legDrive": [1000, -1]})",
         "legDrive: a spring and a damper cannot be negative"},
        {"RagdollSettings", ragdoll, R"({"legDrive": [1e7, 100]})", "legDrive[0]: must be within 0..1000000"},
        {"RagdollSettings", ragdoll, R"({"forceMultiplier": [1, -1, 1]})",
         "forceMultiplier[1]: must be within 0..100"},
        {"RagdollSettings", ragdoll, R"({"hipLimits": [2, -0.8]})",
         "hipLimits: the low limit is above the high one"},
        {"CameraSettings", camera, R"({"gamePositionOffsets": [0, 1e30, 0]})",
         "gamePositionOffsets[1]: must be within -1000..1000"},
        {"CameraSettings", camera, R"({"cameraLookSpeed": 1.5})", "cameraLookSpeed: must be within 0..1"},
        {"EvaluationAccuracySettings", bands,
         R"({"accuracyInfos": [{"MaxAccuracy": -1, "mainText": "A", "accuracyText": "{0}"}]})",
         "MaxAccuracy: must be within 0..2"},
        {"AdNetworkSettings", ads, R"({"loadDelay": 1e9})",
         "loadDelay: must be within 0..600, found 1000000000"},
        {"ResultProgress", progress, R"({"fillDelay": -1, "slots": [{"Chest": ["Coins"]}]})",
         "fillDelay: must be within 0..60"},
        {"ResultProgress", progress,
         R"({"slots": [{"Currency": {"CurrencyType": "Coins", "CurrencyValue": -50}}]})",
         "slots[0].Currency.CurrencyValue: must be within 0..1000000000, found -50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::Resources::ClearCaches();
        log_.Clear();
        Write(c.asset, c.text);
        EXPECT_FALSE(c.load(std::string("Data/") + c.asset));
        // Guards the lines()[0] lookups below. Unlike the earlier table test, the total number of
        // lines is not pinned: the first must name the file, and the expected message must be
        // counted once.
        ASSERT_FALSE(log_.lines().empty());
        EXPECT_NE(log_.lines()[0].find(std::string(c.asset) + ".json"), std::string::npos) << log_.lines()[0];
        EXPECT_EQ(log_.Count(c.message), 1) << log_.lines()[0];
    }
}

// Assets with built-in defaults may be left out; the log says that the defaults play.
TEST_F(DataAssetsTest, AMissingOptionalAssetSaysItsDefaultsAreInUse) {
    // Nothing is written to the scratch folder, so all three assets are missing. Each check must
    // still succeed and log its one notice.
    EXPECT_TRUE(DataAssets::CheckOptional<RagdollSettings>(RagdollSettings::kAssetPath));
    EXPECT_TRUE(DataAssets::CheckOptional<CameraSettings>(CameraSettings::kAssetPath));
    EXPECT_TRUE(eng::PhysicsLayers::CheckAsset());
    // Later loads, one per fighter and arena, do not repeat it.
    const auto body = RagdollSettings::Load();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->totalMass, RagdollSettings{}.totalMass);
    // The two ways of loading differ on a missing file: RagdollSettings::Load hands back an object
    // holding the defaults, while LoadOptional returns null and leaves the defaults to the caller.
    EXPECT_EQ(DataAssets::LoadOptional<CameraSettings>(CameraSettings::kAssetPath), nullptr);
    EXPECT_EQ(log_.Count("Data/RagdollSettings is missing"), 1);
    EXPECT_EQ(log_.Count("Data/CameraSettings is missing"), 1);
    EXPECT_EQ(log_.Count("defaults are in use"), 3);
    // Three checks gave three lines, for ragdoll, camera and physics layers. The two loads after
    // them must have added none.
    EXPECT_EQ(log_.lines().size(), 3u);
}

// The reader's path composition, which the other assets build on.
struct Inner {
    int count = 0;
};
// The hook nlohmann::json finds by argument-dependent lookup, so it has to live in the same
// namespace as Inner. RejectUnknownFields comes last because the reader learns a field's name from
// the call that reads it; called earlier, it would refuse "count" itself.
void from_json(const nlohmann::json& j, Inner& inner) {
    JsonReader r(j);
    inner.count = r.Required<int>("count");
    r.RejectUnknownFields();
}

// Inner's reader sees only its own entry and can name no more than "count", so the list read has
// to put the position in front. In the first case the second entry is at fault, which gives
// "items[1]." plus "count".
TEST(JsonReaderTest, NestedFaultsCarryTheWholePath) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The value 3000000000 is above 2147483647, the largest 32-bit int, and must be reported
    // instead of wrapping round. For [[1]] the entry itself has the wrong type, so the path ends
    // at items[0].
    const Case cases[] = {
        {R"({"items": [{"count": 1}, {"count": "x"}]})",
         "items[1].count: expected a whole number, found \"x\""},
        {R"({"items": [{"count": 1}, {}]})", "items[1].count: is missing"},
        {R"({"items": []})", "items: needs at least 1 entry, found 0"},
        {R"({"items": {}})", "items: expected a list, found object"},
        {R"({"items": [{"count": 1, "extra": 2}]})", "items[0].extra: is not a known field"},
        {R"({"items": [{"count": 3000000000}]})", "items[0].count: the integer 3000000000 is too large"},
        {R"({"items": [[1]]})", "items[0]: expected an object, found array"},
    };
    for (const Case& c : cases) {
        const auto j = nlohmann::json::parse(c.text);
        try {
            JsonReader r(j);
            // The second argument is the least number of entries, so an empty list is an error
            // here and not an empty result.
            r.RequiredList<Inner>("items", 1);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const DataError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

enum class Kind { A, B };

}  // namespace
}  // namespace ink

// A specialisation must sit in a namespace that encloses the primary template, which the unnamed
// one does not, so both namespaces are closed around it. It also has to come before the first
// RequiredEnum<Kind> below. The order of the entries is the order in which the error message lists
// the names.
template <>
struct ink::EnumTraits<ink::Kind> {
    static constexpr ink::EnumEntry<ink::Kind> entries[] = {{ink::Kind::A, "A"}, {ink::Kind::B, "B"}};
};

namespace ink {
namespace {

TEST(JsonReaderTest, VectorsDrivesAndBounds) {
    // One document serves every read below. "short" has two numbers where a vec3 needs three,
    // "text" starts with a string, and "neg" holds a negative spring.
    const auto j = nlohmann::json::parse(R"({"v2": [1, 2], "v3": [1, 2, 3], "drive": [150, 10], "n": 0.5,
                                             "i": 7, "short": [1, 2], "text": ["a", 1, 2], "neg": [-1, 5]})");
    JsonReader r(j);
    EXPECT_EQ(r.Required<glm::vec2>("v2"), glm::vec2(1, 2));
    // Bounds apply to each component, and Within includes its ends: 3 passes against 0..3, while
    // 0..2 fails further down at v3[2].
    EXPECT_EQ(r.Required<glm::vec3>("v3", Bounds::Within(0, 3)), glm::vec3(1, 2, 3));
    const auto drive = r.Required<eng::JointDrive>("drive");
    EXPECT_EQ(drive.positionSpring, 150.0f);
    EXPECT_EQ(drive.positionDamper, 10.0f);
    // The list holds only spring and damper, so the force limit stays infinite.
    EXPECT_TRUE(std::isinf(drive.maximumForce));
    float n = 0.0f;
    r.Optional("n", n, Bounds::Above(0));
    EXPECT_EQ(n, 0.5f);
    int absent = 42;
    r.Optional("absent", absent, Bounds::Within(0, 1));  // a default is not held to the bounds
    EXPECT_EQ(absent, 42);
    struct Case {
        // These lambdas capture the reader by reference, so a plain function pointer could not
        // hold them.
        std::function<void()> read;
        const char* message;
    };
    // Above leaves out its limit, so 0.5 fails Above(0.5). AboveUpTo(0, 5) leaves out 0 but takes
    // 5, and 7 is over it.
    const Case cases[] = {
        {[&] { r.Required<glm::vec3>("short"); }, "short: expected [x, y, z], found array"},
        {[&] { r.Required<glm::vec3>("text"); }, "text[0]: expected a number, found \"a\""},
        {[&] { r.Required<eng::JointDrive>("neg"); }, "neg: a spring and a damper cannot be negative"},
        {[&] { r.Required<glm::vec3>("v3", Bounds::Within(0, 2)); }, "v3[2]: must be within 0..2, found 3"},
        {[&] { r.Required<float>("n", Bounds::Above(0.5)); }, "n: must be above 0.5, found 0.5"},
        {[&] { r.Required<int>("i", Bounds::AtLeast(8)); }, "i: must be at least 8, found 7"},
        {[&] { r.Required<int>("i", Bounds::AboveUpTo(0, 5)); }, "i: must be above 0 and at most 5, found 7"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const DataError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(JsonReaderTest, ColoursAndEnumsByName) {
    // Colours come as #RRGGBB, #RRGGBBAA or a list of numbers. Without an alpha it becomes 1; in
    // "c3" the last pair, 80 in hex, is 128, so alpha is 128/255, about 0.502.
    const auto j = nlohmann::json::parse(R"({"c1": "#FF0000", "c2": [0, 0.5, 1], "c3": "#00000080",
                                             "k": "B", "bad": "red", "badk": "C"})");
    JsonReader r(j);
    EXPECT_EQ(r.RequiredColor("c1"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(r.RequiredColor("c2"), glm::vec4(0, 0.5f, 1, 1));
    EXPECT_NEAR(r.RequiredColor("c3").a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(r.RequiredEnum<Kind>("k"), Kind::B);
    EXPECT_THROW(r.RequiredColor("bad"), DataError);
    // A try block and not EXPECT_THROW, because the message must also list the names that would
    // have been accepted.
    try {
        r.RequiredEnum<Kind>("badk");
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "badk: expected one of A, B, found \"C\"");
    }
}

}  // namespace
}  // namespace ink
