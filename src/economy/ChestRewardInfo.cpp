/*
 * Reads a chest's currency amounts from JSON; the list is required and unknown fields are refused.
 */
#include "src/economy/ChestRewardInfo.h"

#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, ChestRewardInfo& info) {
    JsonReader r(j);
    info.CurrencyRewardInfos = r.RequiredList<CurrencyRewardInfo>("CurrencyRewardInfos");
    r.RejectUnknownFields();
}

}  // namespace ink
