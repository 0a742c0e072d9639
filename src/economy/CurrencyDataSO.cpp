/*
 * Fills a CurrencyDataSO from JSON, where both fields may be left out.
 */
#include "src/economy/CurrencyDataSO.h"

#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, CurrencyDataSO& data) {
    JsonReader r(j);
    r.Optional("defaultValue", data.defaultValue);
    r.Optional("sprite", data.sprite);
    r.RejectUnknownFields();
}

}  // namespace ink
