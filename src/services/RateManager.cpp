/*
 * Takes the store links from the component or the settings asset, opens the Android one on request
 * and records the rating in StatisticsManager. Separately it follows GameManager's game-over event
 * to count consecutive wins, with listening_ tracking whether it is subscribed.
 */
#include "src/services/RateManager.h"

#include "engine/log/Log.h"
#include "engine/platform/UrlOpener.h"
#include "src/game/DataAssets.h"
#include "src/game/GameManager.h"
#include "src/game/JsonReader.h"
#include "src/game/StatisticsManager.h"

namespace ink {

void from_json(const nlohmann::json& j, RateSettings& s) {
    JsonReader r(j);
    r.Optional("androidRateLink", s.androidRateLink);
    r.Optional("iOSRateLink", s.iOSRateLink);
    r.RejectUnknownFields();
    // Checked after reading, so a link left out of the asset is tested as well. The iOS link is
    // not checked.
    if (!eng::UrlOpener::IsAcceptableLink(s.androidRateLink))
        throw DataError("androidRateLink", "must be an https link");
}

void RateManager::Initialize() {
    SingletonComponent<RateManager>::Initialize();
    // A link authored on the component wins, and the asset is not read then.
    if (!androidRateLink.empty()) return;
    if (auto settings = DataAssets::LoadRequired<RateSettings>(RateSettings::kAssetPath)) {
        androidRateLink = settings->androidRateLink;
        iOSRateLink = settings->iOSRateLink;
    }
}

void RateManager::OnEnable() {
    // The listening_ test keeps a repeated enable from subscribing twice and counting each win
    // double.
    if (listening_ || StatisticsManager::Instance().IsGameRated()) return;
    GameManager::GameOverEvent().Subscribe(this, [this](const GameOverData& data) { OnGameOver(data); });
    listening_ = true;
}

void RateManager::OnDisable() {
    if (!listening_) return;
    // Removes the handler by the owner pointer given to Subscribe, as a lambda cannot be compared.
    GameManager::GameOverEvent().Unsubscribe(static_cast<const void*>(this));
    listening_ = false;
}

bool RateManager::TryRateApp(bool force) {
    StatisticsManager& statistics = StatisticsManager::Instance();
    if (statistics.IsGameRated() && !force) return false;
    // A link that is refused or cannot be opened does not count as a rating.
    if (!eng::UrlOpener::Open(androidRateLink)) return false;
    // Reached after a forced opening too, so using the settings button also marks the game as
    // rated.
    statistics.SetIsGameRated(true);
    return true;
}

void RateManager::OnGameOver(const GameOverData& data) {
    if (!data.isWin) {
        winCountInRow = 0;
        return;
    }
    ++winCountInRow;
    // Win, loss, win, win counts 1, 0, 1, 2, and the second win in a row ends the subscription
    // from inside its own handler.
    if (winCountInRow == 2) OnDisable();
}

}  // namespace ink
