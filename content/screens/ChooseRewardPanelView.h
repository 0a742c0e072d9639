#pragma once
// The look of a currency choose-reward panel, shared by the result screens and the reward popup:
// a white card with the currency icon and the amount in big tabular digits, the orange video button
// with the special caption ("x3") and, under it, the plain claim as the teal primary button.
//
//   auto* coins = BuildChooseRewardCurrencyPanel(content, "CoinsPanel", {{0.5f, 0.5f}, {0, 0}, {}},
//                                                ChooseRewardSettings::Load("Data/ChooseRewardCoins"),
//                                                "NEXT");
//   coins->OnRewardClaimed.Subscribe(...);
//
// A zero slot size takes kChooseRewardPanelSize (kChooseRewardButtonsSize without the card). The
// video button shows first; the plain claim fades in a little later, so the offer is seen.
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "content/screens/UiKit.h"
#include "engine/scene/GameObject.h"
#include "src/ui/results/ChooseRewardCurrencyPanel.h"
#include "src/ui/results/ChooseRewardSettings.h"

namespace ink {

inline constexpr glm::vec2 kChooseRewardPanelSize{900.0f, 700.0f};
inline constexpr glm::vec2 kChooseRewardButtonsSize{900.0f, 400.0f};

// withCard false leaves the card out, for hosts that show the reward themselves.
ChooseRewardCurrencyPanel* BuildChooseRewardCurrencyPanel(
    eng::GameObject& parent, const std::string& name, const UiKit::Slot& slot,
    std::shared_ptr<const ChooseRewardSettings> settings, const std::string& claimLabel = "CLAIM",
    bool withCard = true);

// Makes button a claim button that fades in over 0.3 s after delay seconds.
ClaimRewardButton* AddClaimRewardButton(eng::Button& button, float delay);

// The two claim buttons of any choose-reward panel, as the currency panel lays them out (also used
// by the reward popup's skin panel). The plain claim is a decline ("NO THANKS") when decline is set.
struct ChooseRewardButtons {
    ClaimRewardButton* special = nullptr;
    ClaimRewardButton* plain = nullptr;
    eng::Text* specialLabel = nullptr;
    eng::Text* plainLabel = nullptr;
};
ChooseRewardButtons BuildChooseRewardButtons(eng::GameObject& parent, const std::string& claimLabel,
                                             bool decline);

}  // namespace ink
