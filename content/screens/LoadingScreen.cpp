#include "content/screens/LoadingScreen.h"

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "src/ui/LoadingScreen.h"

namespace ink {

namespace {

constexpr eng::Color kSky = eng::Rgb(0x7EC8F2);

eng::GameObject* BuildLoadingScreen(eng::Scene& scene, eng::Transform* parent) {
    auto* screen = MakeScreenRoot<LoadingScreen>(scene, parent);
    eng::GameObject& root = screen->gameObject();
    eng::RectTransform& cover = UiKit::Node(root, "Cover", UiKit::Fill());
    // Opaque: the old level is torn down behind it.
    cover.gameObject().AddComponent<eng::Image>()->SetColor(kSky);
    // The whole cover fades out once the level under it has settled.
    screen->cover = cover.gameObject().AddComponent<eng::CanvasGroup>();
    eng::Text* title = UiKit::Header(cover.gameObject(), "Title", "LOADING...",
                                     {{0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 160.0f}});
    // Only the title moves: a scaled cover would let the level show at its edges.
    AddScreenShowHideAnimator(*screen, title->gameObject());
    return &root;
}

}  // namespace

void RegisterLoadingScreen() {
    eng::Resources::RegisterTemplate("Screens/LoadingScreen", &BuildLoadingScreen);
}

}  // namespace ink
