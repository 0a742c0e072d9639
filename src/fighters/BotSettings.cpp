#include "src/fighters/BotSettings.h"

#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"

namespace ink {

const BotInfo* BotSettings::GetBotInfo(BotType type) const {
    for (const BotInfo& info : botInfos)
        if (info.Type == type) return &info;
    return nullptr;
}

namespace {
std::string Pick(const std::vector<std::string>& list, const char* what) {
    if (list.empty()) {
        eng::Log::Warning("bot settings: no {} to choose from", what);
        return {};
    }
    return list[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(list.size())))];
}

std::vector<std::string> Strings(const nlohmann::json& j, const char* key) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (!it->is_array()) throw std::runtime_error(std::string(key) + ": expected a list of texts");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& v = (*it)[i];
        if (!v.is_string())
            throw std::runtime_error(std::string(key) + "[" + std::to_string(i) +
                                     "]: expected a text, found " + v.dump());
        out.push_back(v.get<std::string>());
    }
    return out;
}
}  // namespace

std::string BotSettings::GetRandomName() const {
    return Pick(botNames, "bot names");
}

std::string BotSettings::GetRandomCountry() const {
    return Pick(availableCountries, "flags");
}

void from_json(const nlohmann::json& j, BotSettings& s) {
    if (!j.is_object()) throw std::runtime_error("expected an object");
    if (auto it = j.find("botInfos"); it != j.end()) {
        if (!it->is_array()) throw std::runtime_error("botInfos: expected a list of bot records");
        for (std::size_t i = 0; i < it->size(); ++i) {
            try {
                s.botInfos.push_back((*it)[i].get<BotInfo>());
            } catch (const std::exception& e) {
                throw std::runtime_error("botInfos[" + std::to_string(i) + "]." + e.what());
            }
        }
    }
    s.botNames = Strings(j, "botNames");
    s.availableCountries = Strings(j, "availableCountries");
}

std::shared_ptr<const BotSettings> BotSettings::Load() {
    auto s = eng::Resources::Load<BotSettings>("Data/BotSettings");
    if (!s) eng::Log::Error("bot settings: no usable data asset Data/BotSettings");
    return s;
}

}  // namespace ink
