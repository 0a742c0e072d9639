/*
 * Builds the reward popup that serves currency, skin and chest rewards with one layout. The icon,
 * the text and the skin progress bar are shared, and each reward type has its own panel of claim
 * buttons. The builder creates all three panels up front and lists them with their types, so the
 * popup can pick the one that matches the reward. Icon, amount and some labels start empty because
 * they depend on the reward being shown.
 */
#include "content/screens/RewardPopUpScreen.h"

#include "content/screens/ChooseRewardPanelView.h"
#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "src/ui/results/ChooseRewardChestPanel.h"
#include "src/ui/results/ChooseRewardSkinPanel.h"
#include "src/ui/results/RewardPopUp.h"

namespace ink {

namespace {

// Short enough that the decline under it stays clear of the result screen's NEXT below the dimmer.
constexpr glm::vec2 kPanelSize{940.0f, 1200.0f};
constexpr float kIconSize = 260.0f;
constexpr glm::vec2 kBarSize{700.0f, 56.0f};
constexpr float kFillSkinTime = 0.6f;
// Percentage points for one skin reward: at 20 each, five of them make 100.
constexpr int kSkinRewardPercent = 20;

// The skin panel: the video button at the foot of the white panel, the decline under the panel (on
// the dimmer, where a bodiless caption reads).
ChooseRewardSkinPanel* BuildSkinPanel(eng::GameObject& root, std::vector<eng::Ref<eng::Text>>& skipTexts) {
    eng::GameObject& object = UiKit::Node(root, "SkinPanel", UiKit::Fill()).gameObject();
    auto* panel = object.AddComponent<ChooseRewardSkinPanel>();
    panel->rewardSettings = ChooseRewardSettings::Load("Data/ChooseRewardSkin");
    panel->fullCompleteRewardSettings = ChooseRewardSettings::Load("Data/ChooseRewardSkinFull");
    panel->rewardPercentValue = kSkinRewardPercent;
    // The buttons are anchored to the middle of the screen-filling node, so the panel's lower edge
    // is at minus half its height: 1200 gives -600. This relies on the popup panel being centred
    // too.
    const float panelBottom = -kPanelSize.y * 0.5f;
    eng::Button* video =
        UiKit::VideoButton(object, "SpecialClaim", "",
                           {{0.5f, 0.5f},
                            {0.0f, panelBottom + UiKit::kSafe.bottom + UiKit::kPrimarySize.y * 0.5f},
                            UiKit::kPrimarySize});
    // The centre lies half a touch height plus 40 below the panel's edge, which leaves a gap of 40
    // between the panel and the button's top.
    eng::Button* decline =
        UiKit::DeclineButton(object, "DefaultClaim", "NO THANKS",
                             {{0.5f, 0.5f}, {0.0f, panelBottom - 40.0f - UiKit::kMinTouch * 0.5f}, {}});
    panel->specialClaim = AddClaimRewardButton(*video, 0.2f);
    panel->defaultClaim = AddClaimRewardButton(*decline, 1.0f);
    panel->specialText = UiKit::LabelOf(*video);
    // Appends to the popup's own list, received by reference, so the popup can reach this label
    // without knowing the skin panel's layout.
    skipTexts.push_back(UiKit::LabelOf(*decline));
    return panel;
}

eng::GameObject* BuildRewardPopUp(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<RewardPopUp>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    UiKit::Popup frame = UiKit::TitledPopup(root, "REWARD!", kPanelSize, false);
    eng::GameObject& content = *frame.content;
    popup->headerText = frame.title;

    eng::GameObject& iconObject =
        UiKit::Node(content, "RewardIcon", {{0.5f, 1.0f}, {0.0f, 0.0f}, {kIconSize, kIconSize}}).gameObject();
    auto* icon = iconObject.AddComponent<eng::Image>();
    icon->SetRaycastTarget(false);
    popup->rewardIcon = icon;
    // The content stacks downwards from its top edge: the icon takes 0 to 260, this text 280 to
    // 430, and the progress bar starts at 460. A change to the icon size moves the two below it
    // along.
    eng::Text* rewardText =
        UiKit::Counter(content, "RewardText", "",
                       {{0.5f, 1.0f}, {0.0f, -(kIconSize + 20.0f)}, {800.0f, 150.0f}}, UiKit::Tone::OnPanel);
    rewardText->SetFontSize(UiKit::kHeaderSize * 1.2f);
    popup->rewardTexts = {rewardText};

    // The skin's progress: a faint track under the filling bar.
    eng::GameObject& track =
        UiKit::Node(content, "SkinProgress", {{0.5f, 1.0f}, {0.0f, -(kIconSize + 200.0f)}, kBarSize})
            .gameObject();
    auto* trackImage = track.AddComponent<eng::Image>();
    trackImage->SetColor(eng::Rgb(0x1D3557, 0.15f));
    auto* bar = UiKit::Node(track, "Fill", UiKit::Fill()).gameObject().AddComponent<eng::Image>();
    bar->SetColor(UiKit::kPrimary);
    bar->SetFilled(eng::Image::FillMethod::Horizontal, eng::Image::FillOrigin::Left, 0.0f);
    bar->SetRaycastTarget(false);
    popup->skinProgressBar = bar;
    // Listing the track is enough to switch the whole bar, since the fill is its child.
    popup->skinObjects = {&track};
    popup->fillSkinTime = kFillSkinTime;

    ChooseRewardCurrencyPanel* currency = BuildChooseRewardCurrencyPanel(
        content, "CurrencyPanel", {{0.5f, 0.0f}, {0.0f, 0.0f}, {}},
        ChooseRewardSettings::Load("Data/ChooseRewardCurrency"), "CLAIM", false);
    // Parented to the root and not to the content, because its decline button lies outside the
    // white panel.
    ChooseRewardSkinPanel* skin = BuildSkinPanel(root, popup->skipTexts);
    // A chest has one claim, which opens it.
    eng::GameObject& chestObject =
        UiKit::Node(content, "ChestPanel", {{0.5f, 0.0f}, {0.0f, 0.0f}, kChooseRewardButtonsSize}).gameObject();
    auto* chest = chestObject.AddComponent<ChooseRewardChestPanel>();
    eng::Button* open =
        UiKit::PrimaryButton(chestObject, "DefaultClaim", "OPEN", {{0.5f, 0.0f}, {0.0f, 0.0f}, UiKit::kPrimarySize});
    chest->defaultClaim = AddClaimRewardButton(*open, 0.3f);
    // A new reward type needs its panel paired with the type here.
    popup->rewardPanelInfos = {
        {currency, RewardType::Currency}, {skin, RewardType::Skin}, {chest, RewardType::Chest}};
    AddScreenShowHideAnimator(*popup, frame.panel->gameObject());
    return &root;
}

}  // namespace

void RegisterRewardPopUpScreen() {
    eng::Resources::RegisterTemplate("Screens/RewardPopUp", &BuildRewardPopUp);
}

}  // namespace ink
