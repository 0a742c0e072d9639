#pragma once
// RateManager: opens the game's store page for rating it. TryRateApp opens it once (the game is then
// marked as rated); the settings screen's rate button forces it every time. Only an https link from
// the settings ("Data/RateSettings") is opened, never through a shell; a refused or failed link
// leaves the game unrated. While the game is unrated it counts the wins in a row.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Fresh.h"
#include "src/core/SingletonComponent.h"
#include "src/game/GameOverData.h"

namespace ink {

struct RateSettings {
    static constexpr const char* kAssetPath = "Data/RateSettings";
    std::string androidRateLink;
    std::string iOSRateLink;  // not used
};

void from_json(const nlohmann::json& j, RateSettings& s);

class RateManager : public SingletonComponent<RateManager> {
public:
    ENG_COMPONENT(RateManager)

    std::string androidRateLink;  // authored
    std::string iOSRateLink;      // authored, not used
    eng::Fresh<int> winCountInRow{0};

    const std::string& AppLink() const { return androidRateLink; }

    // Takes the authored links.
    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;

    // true when the store page was opened.
    bool TryRateApp(bool force);

private:
    void OnGameOver(const GameOverData& data);
    eng::Fresh<bool> listening_{false};
};

}  // namespace ink
