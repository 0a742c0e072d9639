/*
 * Holds the lookups on the bot settings asset and the reader that fills it. Load fetches the asset
 * through Resources; the reader refuses two records of one type, so in loaded settings
 * GetBotInfo's first match is the only one. Names and flags are both drawn through Pick.
 */
#include "src/fighters/BotSettings.h"

#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "src/core/JsonReader.h"

namespace ink {

// The pointer leads into botInfos, so it is good only while the settings object lives and the list
// is unchanged.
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
    // The upper end of the integer range is exclusive, so the size itself is never drawn: three
    // entries give 0, 1 or 2.
    return list[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

std::string BotSettings::GetRandomName() const {
    return Pick(botNames, "bot names");
}

std::string BotSettings::GetRandomCountry() const {
    return Pick(availableCountries, "flags");
}

void from_json(const nlohmann::json& j, BotSettings& s) {
    JsonReader r(j);
    r.OptionalList("botInfos", s.botInfos);
    r.OptionalList("botNames", s.botNames);
    r.OptionalList("availableCountries", s.availableCountries);
    r.RejectUnknownFields();
    // With Easy at positions 0 and 2, the error names botInfos[2].Type and points back to
    // botInfos[0].
    for (std::size_t i = 0; i < s.botInfos.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (s.botInfos[k].Type == s.botInfos[i].Type)
                throw DataError("botInfos[" + std::to_string(i) + "].Type",
                                "bot type " + std::string(ToString(s.botInfos[i].Type)) +
                                    " already has its record at botInfos[" + std::to_string(k) + "]");
}

std::shared_ptr<const BotSettings> BotSettings::Load() {
    auto s = eng::Resources::Load<BotSettings>("Data/BotSettings");
    if (!s) eng::Log::Error("bot settings: no usable data asset Data/BotSettings");
    return s;
}

}  // namespace ink
