#include "src/economy/CurrencyRewardInfo.h"

#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, CurrencyRewardInfo& info) {
    JsonReader r(j);
    info.CurrencyType = r.RequiredEnum<CurrencyType>("CurrencyType");
    // A negative reward would take currency away; a billion is past any balance the game shows.
    info.CurrencyValue = r.Required<int>("CurrencyValue", Bounds::Within(0, 1000000000));
    r.RejectUnknownFields();
}

}  // namespace ink
