#pragma once
// LayoutCheck: what a player would call a broken layout, found on the canvases as they are now: two
// visible texts over each other, a text out of the safe area, a text that does not fit its box, or a
// button over a text that is not its own (a popup's close button over a counter).
// Texts of different canvases are only compared when sameLayer says they show together (a popup's
// dimmer covers the screen under it; the currency bar sits on the screen it accompanies).
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Insets.h"
#include "engine/ui/TextBoxes.h"

namespace ink {

// A visible button, where its body lands on the window.
struct ButtonBox {
    const eng::Button* button = nullptr;
    const eng::Canvas* rootCanvas = nullptr;
    eng::UiRect rect;  // window pixels
};

struct LayoutFault {
    enum class Kind { Overlap, OutsideSafeArea, DoesNotFit, ButtonOverText };
    Kind kind = Kind::Overlap;
    const eng::Text* text = nullptr;
    const eng::Text* other = nullptr;     // for an overlap
    const eng::Button* button = nullptr;  // for a button over a text
    eng::UiRect ink, box;                 // window pixels
    std::string Describe() const;
};

class LayoutCheck {
public:
    struct Options {
        // The look's safe margins in reference units: sides, top, bottom.
        eng::Insets safe{64.0f, 64.0f, 96.0f, 72.0f};
        float slackPixels = 1.0f;                                               // rounding of glyph placement
        std::function<bool(const eng::Canvas*, const eng::Canvas*)> sameLayer;  // null: same canvas only
    };

    // Options for the game's screens: the currency bar shows together with the current screen.
    static Options ForScreens();
    static std::vector<LayoutFault> Find(const Options& options);
    static std::vector<LayoutFault> Find(const std::vector<eng::TextBox>& texts, const Options& options);
    static std::vector<LayoutFault> Find(const std::vector<eng::TextBox>& texts,
                                         const std::vector<ButtonBox>& buttons, const Options& options);
    // The buttons drawn now (a body more than faintly visible), bottom first.
    static std::vector<ButtonBox> VisibleButtons(float minAlpha = 0.05f);

    // Where the visible meshes under root land on the window (pixels, y up): a fighter with its skin,
    // to hold against the interface around it. Empty when nothing under root is drawn.
    static eng::UiRect ScreenBounds(const eng::GameObject& root, const eng::Camera& camera);
};

}  // namespace ink
