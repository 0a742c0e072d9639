/*
 * Builds the popup that shows a newly given skin: a titled frame, an empty picture and one button.
 * The picture gets no sprite here, so rewardImage has to be filled before the popup is of use.
 */
#include "content/screens/SkinRewardPopUpScreen.h"

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "src/skins/SkinRewardPopUp.h"

namespace ink {

namespace {

constexpr glm::vec2 kPanelSize{900.0f, 1080.0f};
constexpr float kPictureSize = 560.0f;

eng::GameObject* BuildSkinRewardPopUp(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<SkinRewardPopUp>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    UiKit::Popup frame = UiKit::TitledPopup(root, "NEW SKIN!", kPanelSize, false);
    eng::GameObject& content = *frame.content;
    eng::GameObject& picture =
        UiKit::Node(content, "RewardImage", {{0.5f, 1.0f}, {0.0f, -20.0f}, {kPictureSize, kPictureSize}})
            .gameObject();
    auto* image = picture.AddComponent<eng::Image>();
    // Skin pictures need not be square, so they are fitted into the 560 square without being
    // distorted.
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    popup->rewardImage = image;
    eng::Button* ok = UiKit::PrimaryButton(content, "Close", "GOT IT", {{0.5f, 0.0f}, {0.0f, 0.0f}, {}});
    // The frame was made without its corner button, so this is the one way to close that the popup
    // is given.
    popup->closeButtons = {ok};
    AddScreenShowHideAnimator(*popup, frame.panel->gameObject());
    return &root;
}

}  // namespace

void RegisterSkinRewardPopUpScreen() {
    eng::Resources::RegisterTemplate("Screens/SkinRewardPopUp", &BuildSkinRewardPopUp);
}

}  // namespace ink
