/*
 * Assembles the currency reward panel and the pair of claim buttons that other reward panels
 * share. The panel builder lays out an optional card, then has BuildChooseRewardButtons create the
 * video and plain buttons, each of which goes through AddClaimRewardButton for its delayed fade.
 * These functions just create objects and hand their pointers to the components that run the
 * panel.
 */
#include "content/screens/ChooseRewardPanelView.h"

#include "engine/ui/CanvasGroup.h"
#include "src/ui/results/RewardUIElement.h"

namespace ink {

namespace {

constexpr glm::vec2 kCardSize{760.0f, 260.0f};
constexpr float kIconSize = 180.0f;
constexpr float kGap = 40.0f;
constexpr float kAmountSize = 120.0f;
// The video offer first, the plain claim a moment later.
constexpr float kSpecialDelay = 0.2f;
// With the 0.3 s fade the video offer is complete at 0.5 s, while the plain claim starts at 1.0 s
// and is complete at 1.3 s.
constexpr float kPlainDelay = 1.0f;
constexpr float kFade = 0.3f;

}  // namespace

ClaimRewardButton* AddClaimRewardButton(eng::Button& button, float delay) {
    auto* claim = button.gameObject().AddComponent<ClaimRewardButton>();
    claim->claimButton = &button;
    claim->canvasGroup = button.gameObject().AddComponent<eng::CanvasGroup>();
    claim->delayToShowButton = delay;
    claim->buttonShowDuration = kFade;
    return claim;
}

ChooseRewardButtons BuildChooseRewardButtons(eng::GameObject& parent, const std::string& claimLabel,
                                             bool decline) {
    ChooseRewardButtons out;
    // The primary height is used even when the lower button is a decline of another size, so the
    // video button keeps its place in both layouts.
    const float plainHeight = UiKit::kPrimarySize.y;
    eng::Button* video = UiKit::VideoButton(parent, "SpecialClaim", "",
                                            {{0.5f, 0.0f}, {0.0f, plainHeight + kGap}, UiKit::kPrimarySize});
    eng::Button* plain =
        decline ? UiKit::DeclineButton(parent, "DefaultClaim", claimLabel, {{0.5f, 0.0f}, {0.0f, 0.0f}, {}})
                : UiKit::PrimaryButton(parent, "DefaultClaim", claimLabel,
                                       {{0.5f, 0.0f}, {0.0f, 0.0f}, UiKit::kPrimarySize});
    out.special = AddClaimRewardButton(*video, kSpecialDelay);
    out.plain = AddClaimRewardButton(*plain, kPlainDelay);
    out.specialLabel = UiKit::LabelOf(*video);
    out.plainLabel = UiKit::LabelOf(*plain);
    return out;
}

ChooseRewardCurrencyPanel* BuildChooseRewardCurrencyPanel(
    eng::GameObject& parent, const std::string& name, const UiKit::Slot& slot,
    std::shared_ptr<const ChooseRewardSettings> settings, const std::string& claimLabel, bool withCard) {
    UiKit::Slot placed = slot;
    // Only a size of zero in both directions asks for the default; {900, 0} would be used as it
    // stands.
    if (placed.size == glm::vec2(0.0f))
        placed.size = withCard ? kChooseRewardPanelSize : kChooseRewardButtonsSize;
    eng::GameObject& root = UiKit::Node(parent, name, placed).gameObject();
    auto* panel = root.AddComponent<ChooseRewardCurrencyPanel>();
    // Copied rather than moved, because settings is read again below for the caption.
    panel->rewardSettings = settings;

    if (withCard) {
        eng::Image* card = UiKit::Panel(root, "Card", {{0.5f, 1.0f}, {0.0f, 0.0f}, kCardSize});
        eng::GameObject& cardObject = card->gameObject();
        eng::GameObject& iconObject =
            UiKit::Node(cardObject, "Icon", {{0.0f, 0.5f}, {60.0f, 0.0f}, {kIconSize, kIconSize}})
                .gameObject();
        auto* icon = iconObject.AddComponent<eng::Image>();
        icon->SetRaycastTarget(false);
        eng::Text* amount = UiKit::Counter(
            cardObject, "Amount", "0",
            {{1.0f, 0.5f}, {-60.0f, 0.0f}, {kCardSize.x - kIconSize - 180.0f, kCardSize.y - 40.0f}},
            UiKit::Tone::OnPanel);
        // The amount's box is 760 - 180 - 180 = 400 wide and ends 60 from the right, so it spans
        // 300 to 700; the icon spans 60 to 240.
        amount->SetFontSize(kAmountSize);
        auto* element = cardObject.AddComponent<RewardUIElement>();
        element->rewardText = amount;
        element->rewardImage = icon;
        panel->rewardElement = element;
    }

    ChooseRewardButtons buttons = BuildChooseRewardButtons(root, claimLabel, false);
    panel->specialClaim = buttons.special;
    panel->defaultClaim = buttons.plain;
    panel->specialText = buttons.specialLabel;
    // The video button is created with an empty caption, which stays empty when no settings are
    // given.
    if (settings) ChooseRewardPanelBase::SetText(buttons.specialLabel, settings->GetSpecialText());
    return panel;
}

}  // namespace ink
