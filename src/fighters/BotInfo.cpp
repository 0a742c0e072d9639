#include "src/fighters/BotInfo.h"

#include <stdexcept>
#include <string>

#include "engine/platform/Random.h"

namespace ink {

float BotInfo::RandomAccuracy() const {
    return eng::Random::Range(minDrawAccuracy, maxDrawAccuracy);
}

namespace {
template <typename T>
void Field(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    const bool ok = std::is_integral_v<T> ? it->is_number_integer() : it->is_number();
    if (!ok) throw std::runtime_error(std::string(key) + ": expected a number, found " + it->dump());
    out = it->get<T>();
}
}  // namespace

void from_json(const nlohmann::json& j, BotInfo& info) {
    if (!j.is_object()) throw std::runtime_error("a bot record must be an object, not " + j.dump());
    if (auto it = j.find("Type"); it != j.end()) {
        if (it->is_string()) {
            const std::string name = it->get<std::string>();
            if (!BotTypeFromName(name.c_str(), info.Type))
                throw std::runtime_error("Type: expected one of Easy, Medium, Hard, Tutorial, found \"" +
                                         name + "\"");
        } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= 3) {
            info.Type = static_cast<BotType>(it->get<int>());
        } else {
            throw std::runtime_error("Type: expected one of Easy, Medium, Hard, Tutorial, found " +
                                     it->dump());
        }
    }
    Field(j, "minWeaponPointsCoint", info.minWeaponPointsCoint);
    Field(j, "maxWeaponPointsCoint", info.maxWeaponPointsCoint);
    Field(j, "minWeaponPositionsRange", info.minWeaponPositionsRange);
    Field(j, "maxWeaponPositionsRange", info.maxWeaponPositionsRange);
    Field(j, "botMinForce", info.botMinForce);
    Field(j, "botMaxForce", info.botMaxForce);
    Field(j, "botLevelCoefficientSpeed", info.botLevelCoefficientSpeed);
    Field(j, "minDrawAccuracy", info.minDrawAccuracy);
    Field(j, "maxDrawAccuracy", info.maxDrawAccuracy);
}

}  // namespace ink
