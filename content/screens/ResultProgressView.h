#pragma once
// The result screen's step bar: a track with a fill and one reward slot per step, authored in
// Data/ResultProgress (each slot a currency reward or a chest). Reached slots carry a tick, the
// slot the next match reaches is ringed. The bar resets and empties once its last slot is paid.
//   ResultProgressController* bar = BuildResultProgressBar(panel, {{0.5f, 0.5f}, {0, -300}, {900, 200}});
//   bar->Create();  // from the result screen's Create; RefreshProgress() on each show
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/screens/UiKit.h"
#include "src/economy/CurrencyRewardInfo.h"

namespace ink {

class ResultProgressController;

struct ResultProgressData {
    static constexpr const char* kAssetPath = "Data/ResultProgress";
    struct Slot {
        std::optional<CurrencyRewardInfo> Currency;  // else a chest
        std::vector<std::string> Chest;              // the chest types one is drawn from
    };
    float fillDelay = 0.3f;
    float fillDuration = 0.5f;
    std::vector<Slot> slots;
};
// {"fillDelay": 0.3, "fillDuration": 0.5, "slots": [{"Currency": {...}} or {"Chest": ["Common"]}]}.
void from_json(const nlohmann::json& j, ResultProgressData& data);

// Null (after a log line) when the data asset is missing or malformed.
ResultProgressController* BuildResultProgressBar(eng::GameObject& parent, const UiKit::Slot& slot);

}  // namespace ink
