/*
 * Turns a card's authored coefficients into a price and a modificator for a level, and reads those
 * coefficients from JSON. Reading rejects values outside their bounds, while the two curve methods
 * accept whatever level they are given; only the price is clamped.
 */
#include "src/idle/IdleTypeConfig.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "src/game/JsonReader.h"

namespace ink {

int IdleTypeConfig::Price(int level) const {
    // Both operands are 64-bit, including the 1 in level - 1, so no int level can overflow before
    // the clamp. With startPrice 100 and priceChangeValue 50, level 3 costs 100 + 50 * 2 = 200.
    const std::int64_t price = static_cast<std::int64_t>(startPrice) +
                               static_cast<std::int64_t>(priceChangeValue) * (level - std::int64_t{1});
    return static_cast<int>(
        std::clamp<std::int64_t>(price, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float IdleTypeConfig::Modificator(int level) const {
    return startModificator + modificatorChangeValue * static_cast<float>(level - 1);
}

void from_json(const nlohmann::json& j, IdleTypeConfig& c) {
    JsonReader r(j);
    r.Optional("Name", c.Name);
    c.positionIndex = r.Required<int>("positionIndex");
    c.type = r.RequiredEnum<IdleCardTypes>("type");
    c.startPrice = r.Required<int>("startPrice", Bounds::Within(0, 1000000000));
    c.priceChangeValue = r.Required<int>("priceChangeValue", Bounds::Within(0, 1000000000));
    c.startModificator = r.Required<float>("startModificator", Bounds::Within(0, 1e6));
    c.modificatorChangeValue = r.Required<float>("modificatorChangeValue", Bounds::Within(0, 1e6));
    c.maxLevel = r.Required<int>("maxLevel", Bounds::Within(1, 10000));
    r.RejectUnknownFields();
    if (c.maxLevel < 1) throw DataError("maxLevel", "must be at least 1");
    if (c.startPrice < 0) throw DataError("startPrice", "must not be negative");
}

}  // namespace ink
