/*
 * Reads one bot record and draws a random accuracy from it. Reading goes in two passes: each field
 * is first held to its own bounds, then each pair is checked for order, so RandomAccuracy gets a
 * range whose ends are not reversed.
 */
#include "src/fighters/BotInfo.h"

#include <string>

#include "engine/platform/Random.h"
#include "src/core/JsonReader.h"

namespace ink {

float BotInfo::RandomAccuracy() const {
    return eng::Random::Range(minDrawAccuracy, maxDrawAccuracy);
}

void from_json(const nlohmann::json& j, BotInfo& info) {
    JsonReader r(j);
    info.Type = r.RequiredEnum<BotType>("Type");
    // A weapon is a line, so it needs two points; the upper end is exclusive.
    r.Optional("minWeaponPointsCoint", info.minWeaponPointsCoint, Bounds::Within(2, 1000));
    r.Optional("maxWeaponPointsCoint", info.maxWeaponPointsCoint, Bounds::Within(3, 1001));
    r.Optional("minWeaponPositionsRange", info.minWeaponPositionsRange, Bounds::Within(-100, 100));
    r.Optional("maxWeaponPositionsRange", info.maxWeaponPositionsRange, Bounds::Within(-100, 100));
    r.Optional("botMinForce", info.botMinForce, Bounds::AtLeast(0));
    r.Optional("botMaxForce", info.botMaxForce, Bounds::AtLeast(0));
    r.Optional("botLevelCoefficientSpeed", info.botLevelCoefficientSpeed, Bounds::Within(0, 100));
    r.Optional("minDrawAccuracy", info.minDrawAccuracy, Bounds::Within(0, 1));
    r.Optional("maxDrawAccuracy", info.maxDrawAccuracy, Bounds::Within(0, 1));
    r.RejectUnknownFields();
    // Compares a pair once both values are known and blames the upper field. Equal ends pass.
    const auto ordered = [](const char* field, auto low, auto high, const char* lowName) {
        if (low > high)
            throw DataError(field, fmt::format("must be at least {} ({}), found {}", lowName, low, high));
    };
    // The upper end is exclusive, so it must be at least one more than the lower: 2 and 3 pass and
    // yield 2, while 2 and 2 fail as 3 > 2. A record that gives neither keeps 0 and 0, which this
    // test would refuse, so it is skipped.
    if (r.Has("minWeaponPointsCoint") || r.Has("maxWeaponPointsCoint"))
        ordered("maxWeaponPointsCoint", info.minWeaponPointsCoint + 1, info.maxWeaponPointsCoint,
                "minWeaponPointsCoint + 1");
    ordered("maxWeaponPositionsRange", info.minWeaponPositionsRange, info.maxWeaponPositionsRange,
            "minWeaponPositionsRange");
    ordered("botMaxForce", info.botMinForce, info.botMaxForce, "botMinForce");
    ordered("maxDrawAccuracy", info.minDrawAccuracy, info.maxDrawAccuracy, "minDrawAccuracy");
}

}  // namespace ink
