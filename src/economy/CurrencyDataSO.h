#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ink {

// A currency's authored data for the handler layer: its icon and a start value that no code reads
// (a handler with nothing stored starts at 0).
class CurrencyDataSO {
public:
    int defaultValue = 0;
    std::string sprite;

    int DefaultValue() const { return defaultValue; }
    const std::string& Sprite() const { return sprite; }
};

void from_json(const nlohmann::json& j, CurrencyDataSO& data);

}  // namespace ink
