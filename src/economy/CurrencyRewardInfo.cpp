#include "src/economy/CurrencyRewardInfo.h"

#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, CurrencyRewardInfo& info) {
    JsonReader r(j);
    info.CurrencyType = r.RequiredEnum<CurrencyType>("CurrencyType");
    info.CurrencyValue = r.Required<int>("CurrencyValue");
    r.RejectUnknownFields();
}

}  // namespace ink
