#pragma once
// UiKit: the builders every screen uses, so that all of them look like one game (the palette,
// type sizes, margins and button feel of the look-and-feel sheet). Each builder makes a child
// object under `parent`, lays it out and returns its main component; the object is reachable
// through gameObject(). Sizes are canvas units of the 1080x1920 reference.
//
//   eng::GameObject* root = scene.CreateObject("WaitPopup", parent);   // the screen's root canvas
//   root->AddComponent<eng::Canvas>();
//   eng::GameObject& panel = UiKit::ScreenPanel(*root).gameObject();   // animate this, not the canvas
//   UiKit::Popup popup = UiKit::TitledPopup(panel, "SEARCHING", {900, 700});
//   eng::Text* line = UiKit::Body(*popup.content, "Line", "Looking for an opponent...",
//                                 UiKit::Fill(), UiKit::Tone::OnPanel);
//   eng::Button* ok = UiKit::PrimaryButton(*popup.panel, "Ok", "OK", {{0.5f, 0}, {0, 60}});
//   eng::ListenerId id = ok->AddClickListener([] { ... });
//
// Slots place an element: `anchor` is the point of the parent it is pinned to (the element's own
// pivot is the same point of itself), `position` an offset from there, `size` its size. A zero
// size takes the builder's default (640x180 for a primary button, 160 for a side button, ...).
// Buttons are never smaller than kMinTouch on either axis.
#include <glm/glm.hpp>
#include <string>

#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Insets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace ink {

class UiKit {
public:
    // [SECTION] The look
    static constexpr eng::Color kPrimary = eng::Rgb(0x2EC4B6);
    static constexpr eng::Color kPrimaryPressed = eng::Rgb(0x1F9E93);
    static constexpr eng::Color kVideo = eng::Rgb(0xFF9F1C);
    static constexpr eng::Color kInk = eng::Rgb(0x1D3557);  // dark text and outlines
    static constexpr eng::Color kWhite = eng::Rgb(0xFFFFFF);
    static constexpr eng::Color kDecline = eng::Rgb(0xFFFFFF, 0.7f);
    static constexpr eng::Color kDimmer = eng::Rgb(0x000000, 0.55f);

    static constexpr float kHeaderSize = 96.0f;
    static constexpr float kButtonTextSize = 64.0f;
    static constexpr float kCounterSize = 56.0f;
    static constexpr float kBodySize = 44.0f;
    static constexpr float kSmallSize = 36.0f;

    static constexpr float kMinTouch = 140.0f;
    static constexpr glm::vec2 kPrimarySize{640.0f, 180.0f};
    static constexpr float kSideButtonSize = 160.0f;
    // Safe margins of every screen: sides, top, bottom.
    static constexpr eng::Insets kSafe{64.0f, 64.0f, 96.0f, 72.0f};
    // Where the start button's lower edge sits above the bottom of the screen.
    static constexpr float kStartButtonLift = 260.0f;

    // [SECTION] Placing
    struct Slot {
        glm::vec2 anchor{0.5f, 0.5f};
        glm::vec2 position{0.0f};
        glm::vec2 size{0.0f};
    };
    // A slot stretched over the whole parent (size is ignored for it).
    static Slot Fill() { return Slot{{-1.0f, -1.0f}, {0, 0}, {0, 0}}; }

    // A new child object with a rectangle, placed in its slot.
    static eng::RectTransform& Node(eng::GameObject& parent, const std::string& name, const Slot& slot);
    // Stretches an object over its parent and returns its rectangle.
    static eng::RectTransform& FullScreen(eng::GameObject& object);
    // A full-screen child "Root" of a screen's root canvas: the screen's content and the target of
    // its show and hide motion (the canvas object's own scale belongs to the canvas).
    static eng::RectTransform& ScreenPanel(eng::GameObject& screenRoot);
    // A stretched child inset by the safe margins: anchor edge widgets here.
    static eng::RectTransform& SafeArea(eng::GameObject& parent);

    // [SECTION] Surfaces
    // White, 32-unit rounded corners, the soft shadow (nine-slice).
    static eng::Image* Panel(eng::GameObject& parent, const std::string& name, const Slot& slot);
    // The full-screen dimmer behind a popup; it also swallows touches meant for what lies below.
    static eng::Image* Dimmer(eng::GameObject& parent);

    // [SECTION] Buttons
    // Teal body, white bold 64-unit label with the dark outline; presses to #1F9E93 at 0.94.
    static eng::Button* PrimaryButton(eng::GameObject& parent, const std::string& name,
                                      const std::string& label, const Slot& slot);
    // Orange body with the white play glyph left of the label.
    static eng::Button* VideoButton(eng::GameObject& parent, const std::string& name,
                                    const std::string& label, const Slot& slot);
    // No body: white text at 70 % ("NO THANKS"), with a touch area of at least kMinTouch. For the
    // dimmer or colour behind a panel, never on the white panel itself.
    static eng::Button* DeclineButton(eng::GameObject& parent, const std::string& name,
                                      const std::string& label, const Slot& slot);
    // A round white button with an icon (see Icon); side buttons of the menu, popups' close button.
    static eng::Button* RoundButton(eng::GameObject& parent, const std::string& name, const std::string& icon,
                                    const Slot& slot);
    // The label of a button built here (null for any other).
    static eng::Text* LabelOf(const eng::Button& button);

    // [SECTION] Text
    // White with the dark outline on colour and art; dark ink on white panels.
    enum class Tone { OnColour, OnPanel };
    static eng::Text* Header(eng::GameObject& parent, const std::string& name, const std::string& text,
                             const Slot& slot, Tone tone = Tone::OnColour);
    static eng::Text* Body(eng::GameObject& parent, const std::string& name, const std::string& text,
                           const Slot& slot, Tone tone = Tone::OnColour);
    // Bold 56 with tabular digits, so a count-up does not jitter.
    static eng::Text* Counter(eng::GameObject& parent, const std::string& name, const std::string& text,
                              const Slot& slot, Tone tone = Tone::OnColour);

    // [SECTION] Popups
    struct Popup {
        eng::Image* dimmer = nullptr;
        eng::Image* panel = nullptr;
        eng::Text* title = nullptr;
        eng::Button* closeButton = nullptr;
        eng::GameObject* content = nullptr;  // the panel below the title, inside its padding
    };
    // The dimmer, a centred panel with its title at the top and a round close button on its
    // upper right corner. Pass withClose false for popups that close themselves.
    static Popup TitledPopup(eng::GameObject& parent, const std::string& title, glm::vec2 panelSize,
                             bool withClose = true);

    // [SECTION] Icons
    // An icon by name (see Icon) tinted with color, keeping its aspect and taking no taps; a Fill()
    // slot stretches it over the parent.
    static eng::Image* Glyph(eng::GameObject& parent, const std::string& name, const std::string& icon,
                             const Slot& slot, eng::Color color = kWhite);
    // A sprite by name: the kit's own glyphs ("gear", "cart", "list", "close", "check",
    // "star", "star_outline") and every sprite of
    // eng::CodeSprites ("coin", "play", "lock", ...). An unknown name logs once and gives none.
    static eng::Sprite Icon(const std::string& name);
};

}  // namespace ink
