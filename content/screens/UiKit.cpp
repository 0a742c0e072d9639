/*
 * Supplies the building blocks from which the screens are put together, so that sizes, colours and
 * touch areas stay the same everywhere. Each piece starts with Node, which creates a child object
 * and places it by its slot; the surfaces, buttons and texts then add their components to it.
 * Pictures come from Icon, which draws the kit's own glyphs on first use and asks the engine's
 * code sprites for other names. Returned pointers and references lead to scene objects, which the
 * caller does not own.
 */
#include "content/screens/UiKit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/CodeSprites.h"
#include "engine/render/TextureStore.h"
#include "engine/render/VectorCanvas.h"
#include "engine/scene/Scene.h"
#include "src/fx/ButtonClickSound.h"
#include "src/fx/HapticButton.h"

namespace ink {

namespace {

// The tie between the buttons and LabelOf: the label child is created and searched for under this
// one name.
constexpr const char* kLabelName = "Label";

// [SECTION] Glyphs drawn for the kit (white, to be tinted)

eng::VectorCanvas Gear() {
    eng::VectorCanvas c(128, 128);
    const glm::vec2 m(64, 64);
    const auto white = eng::VectorCanvas::Solid(eng::Rgb(0xFFFFFF));
    c.FillSdf(
        {0, 0}, {128, 128},
        [m](glm::vec2 p) {
            const glm::vec2 d = p - m;
            const float r = glm::length(d);
            // Eight teeth: the outline's radius swings between 44 and 58.
            const float a = std::atan2(d.y, d.x);
            // The cosine repeats every 45 degrees and is above 0.2 for about 19.6 of them, so the
            // teeth are a little narrower than the gaps between them.
            const float tooth = std::cos(a * 8.0f) > 0.2f ? 58.0f : 44.0f;
            const float body = r - tooth;
            const float hole = 18.0f - r;
            // Negative means inside, and the larger value wins, so a point must lie within the
            // outline and outside the hole. On a tooth at r = 50 this is max(-8, -32) = -8,
            // filled; in a gap it is max(6, -32) = 6, empty; at r = 10 the hole gives 8, empty.
            return std::max(body, hole);
        },
        white);
    return c;
}

eng::VectorCanvas Cart() {
    eng::VectorCanvas c(128, 128);
    const auto white = eng::VectorCanvas::Solid(eng::Rgb(0xFFFFFF));
    // In these drawings y grows downward: the wheels at y 104 lie below the basket, which spans 36
    // to 74.
    c.StrokePolyline({{10, 24}, {30, 24}, {44, 84}, {104, 84}}, 10, white);
    c.FillPolygon({{34, 36}, {116, 36}, {104, 74}, {42, 74}}, white);
    c.FillCircle({50, 104}, 11, white);
    c.FillCircle({98, 104}, 11, white);
    return c;
}

eng::VectorCanvas List() {
    eng::VectorCanvas c(128, 128);
    const auto white = eng::VectorCanvas::Solid(eng::Rgb(0xFFFFFF));
    for (float y : {28.0f, 64.0f, 100.0f}) {
        c.StrokePolyline({{14, y}, {22, y + 8}, {36, y - 8}}, 7, white);
        // The bar is 14 high, so a radius of 7 makes its ends full half circles.
        c.FillRoundedRect({48, y - 7}, {116, y + 7}, 7, white);
    }
    return c;
}

eng::VectorCanvas Close() {
    eng::VectorCanvas c(128, 128);
    const auto white = eng::VectorCanvas::Solid(eng::Rgb(0xFFFFFF));
    c.StrokePolyline({{30, 30}, {98, 98}}, 18, white);
    c.StrokePolyline({{98, 30}, {30, 98}}, 18, white);
    return c;
}

eng::VectorCanvas Check() {
    eng::VectorCanvas c(128, 128);
    c.StrokePolyline({{24, 66}, {52, 94}, {104, 34}}, 20, eng::VectorCanvas::Solid(eng::Rgb(0xFFFFFF)));
    return c;
}

std::vector<glm::vec2> StarPoints() {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up at -90 degrees and moves on by 36, alternating between tips at 58 and
        // notches at 24. Point 0 is (64, 10), point 1 about (78, 49).
        const float a = -1.5707963f + i * 0.6283185f;
        const float r = i % 2 == 0 ? 58.0f : 24.0f;
        // The centre is at y 68 and not 64 because a five-pointed star reaches 58 up but only
        // about 47 down; this way it spans roughly 10 to 115 of the 128.
        points.push_back({64.0f + r * std::cos(a), 68.0f + r * std::sin(a)});
    }
    return points;
}

// A grade's star, filled or as an outline: grades differ in shape as well as colour.
eng::VectorCanvas Star() {
    eng::VectorCanvas c(128, 128);
    c.FillPolygon(StarPoints(), eng::VectorCanvas::Solid(eng::Rgb(0xFFFFFF)));
    return c;
}

eng::VectorCanvas StarOutline() {
    eng::VectorCanvas c(128, 128);
    std::vector<glm::vec2> points = StarPoints();
    // The polyline does not return to its start by itself; without the repeated point the last
    // edge would be missing.
    points.push_back(points.front());
    c.StrokePolyline(points, 8, eng::VectorCanvas::Solid(eng::Rgb(0xFFFFFF)));
    return c;
}

const std::map<std::string, std::function<eng::VectorCanvas()>>& Glyphs() {
    // Built on the first call and shared from then on. It stores the drawing functions, not
    // pictures, so no glyph is drawn until Icon asks for it.
    static const std::map<std::string, std::function<eng::VectorCanvas()>> glyphs = {
        {"gear", Gear}, {"cart", Cart}, {"list", List}, {"close", Close}, {"check", Check},
        {"star", Star},    {"star_outline", StarOutline}};
    return glyphs;
}

// [SECTION] Shared pieces

eng::Sprite CodeSprite(const std::string& name) {
    const eng::CodeSprite s = eng::CodeSprites::Get(name);
    // An unknown name gives an empty sprite, not an error, so a misspelt icon shows up only on the
    // screen.
    if (!s) return {};
    return eng::Sprite::FromTexture(s.texture, s.border);
}

glm::vec2 SizeOr(glm::vec2 size, glm::vec2 fallback) {
    // Each axis is decided separately, and zero or less counts as not given: {560, 0} keeps its
    // width and takes the fallback's height.
    return {size.x > 0 ? size.x : fallback.x, size.y > 0 ? size.y : fallback.y};
}

glm::vec2 Touchable(glm::vec2 size) {
    // Raises each axis that is too small to the least touch size; larger ones stay as they are.
    return glm::max(size, glm::vec2(UiKit::kMinTouch));
}

UiKit::Slot Sized(UiKit::Slot slot, glm::vec2 size) {
    // The slot is a copy, so the caller's stays unchanged. For a slot that fills its parent the
    // size has no effect, as Node does not read it then.
    slot.size = size;
    return slot;
}

eng::Text* MakeText(eng::GameObject& parent, const std::string& name, const std::string& text,
                    const UiKit::Slot& slot, float size, eng::FontStyle style, UiKit::Tone tone) {
    eng::RectTransform& rect = UiKit::Node(parent, name, slot);
    auto* t = rect.gameObject().AddComponent<eng::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetFontStyle(style);
    // White text needs the dark outline to stand out on coloured bodies; dark text on a panel does
    // without it.
    if (tone == UiKit::Tone::OnColour) {
        t->SetColor(UiKit::kWhite);
        t->SetOutline(true, UiKit::kInk, 4.0f);
    } else {
        t->SetColor(UiKit::kInk);
    }
    return t;
}

// A button whose body is the tinted "button" sprite; the label fills it.
eng::Button* BodyButton(eng::GameObject& parent, const std::string& name, const std::string& label,
                        const UiKit::Slot& slot, eng::Color body, glm::vec4 pressedTint) {
    eng::RectTransform& rect =
        UiKit::Node(parent, name, Sized(slot, Touchable(SizeOr(slot.size, UiKit::kPrimarySize))));
    eng::GameObject& object = rect.gameObject();
    auto* image = object.AddComponent<eng::Image>();
    image->SetSprite(CodeSprite("button"));
    image->SetType(eng::Image::Type::Sliced);
    image->SetColor(body);
    auto* button = object.AddComponent<eng::Button>();
    button->SetTargetGraphic(image);
    button->pressedTint = pressedTint;
    object.AddComponent<ButtonClickSound>();
    object.AddComponent<HapticButton>();
    auto* text = MakeText(object, kLabelName, label, UiKit::Fill(), UiKit::kButtonTextSize,
                          eng::FontStyle::Bold, UiKit::Tone::OnColour);
    text->SetWrap(false);
    return button;
}

// The tint that takes a colour to its pressed shade.
glm::vec4 TintBetween(eng::Color from, eng::Color to) {
    // The tint multiplies the colour, so the ratio leads exactly to the target: 0.5 to 0.4 gives
    // 0.8. Every colour channel of from must be above zero because it is the divisor. Alpha stays
    // as it is.
    return {to.r / from.r, to.g / from.g, to.b / from.b, 1.0f};
}

}  // namespace

// [SECTION] Placing

eng::RectTransform& UiKit::Node(eng::GameObject& parent, const std::string& name, const Slot& slot) {
    eng::GameObject* object = parent.scene().CreateObject(name, &parent.transform());
    eng::RectTransform& rect = eng::RectTransform::Of(*object);
    // A negative anchor x is the mark for "fill the parent"; position and size are then ignored.
    if (slot.anchor.x < 0.0f)
        rect.Stretch();
    else
        rect.Place(slot.anchor, slot.position, slot.size);
    return rect;
}

eng::RectTransform& UiKit::FullScreen(eng::GameObject& object) {
    eng::RectTransform& rect = eng::RectTransform::Of(object);
    rect.Stretch();
    return rect;
}

eng::RectTransform& UiKit::ScreenPanel(eng::GameObject& screenRoot) {
    // A child of its own, because the show and hide animator must not scale the canvas object.
    return Node(screenRoot, "Root", Fill());
}

eng::RectTransform& UiKit::SafeArea(eng::GameObject& parent) {
    eng::RectTransform& rect = Node(parent, "SafeArea", Fill());
    // Replaces the margins Node has just set. Note the order of the arguments: left, bottom,
    // right, top.
    rect.Stretch(kSafe.left, kSafe.bottom, kSafe.right, kSafe.top);
    return rect;
}

// [SECTION] Surfaces

eng::Image* UiKit::Panel(eng::GameObject& parent, const std::string& name, const Slot& slot) {
    eng::RectTransform& rect = Node(parent, name, slot);
    auto* image = rect.gameObject().AddComponent<eng::Image>();
    image->SetSprite(CodeSprite("panel"));
    image->SetType(eng::Image::Type::Sliced);
    return image;
}

eng::Image* UiKit::Dimmer(eng::GameObject& parent) {
    eng::RectTransform& rect = Node(parent, "Dimmer", Fill());
    auto* image = rect.gameObject().AddComponent<eng::Image>();
    image->SetColor(kDimmer);
    return image;
}

// [SECTION] Buttons

eng::Button* UiKit::PrimaryButton(eng::GameObject& parent, const std::string& name, const std::string& label,
                                  const Slot& slot) {
    return BodyButton(parent, name, label, slot, kPrimary, TintBetween(kPrimary, kPrimaryPressed));
}

eng::Button* UiKit::VideoButton(eng::GameObject& parent, const std::string& name, const std::string& label,
                                const Slot& slot) {
    // The pressed tint is given directly here: a fifth darker on each colour channel.
    eng::Button* button = BodyButton(parent, name, label, slot, kVideo, {0.8f, 0.8f, 0.8f, 1.0f});
    // The play glyph sits left of the label; the label moves right to make room for it.
    eng::GameObject& object = button->gameObject();
    const float glyph = 96.0f;
    eng::RectTransform& play = Node(object, "Play", {{0.0f, 0.5f}, {40.0f, 0.0f}, {glyph, glyph}});
    auto* image = play.gameObject().AddComponent<eng::Image>();
    image->SetSprite(Icon("play"));
    image->SetRaycastTarget(false);
    // The left margin is the glyph's offset plus its width, 40 + 96 = 136, against 24 on the
    // right, so the label's centre moves 56 to the right.
    if (eng::Text* text = LabelOf(*button)) text->rectTransform().Stretch(40.0f + glyph, 0, 24, 0);
    return button;
}

eng::Button* UiKit::DeclineButton(eng::GameObject& parent, const std::string& name, const std::string& label,
                                  const Slot& slot) {
    // The fallback height of 0 is deliberate: Touchable raises it to the least touch size, so a
    // button without a given size is 480 wide and no taller than needed.
    eng::RectTransform& rect = Node(parent, name, Sized(slot, Touchable(SizeOr(slot.size, {480.0f, 0.0f}))));
    eng::GameObject& object = rect.gameObject();
    // An invisible body gives the words a full-size touch area.
    auto* area = object.AddComponent<eng::Image>();
    area->SetColor({1, 1, 1, 0});
    auto* text = MakeText(object, kLabelName, label, Fill(), kButtonTextSize * 0.75f, eng::FontStyle::Bold,
                          Tone::OnPanel);
    text->SetColor(kDecline);
    text->SetWrap(false);
    auto* button = object.AddComponent<eng::Button>();
    // The words are the target graphic, because a tint on the invisible area would not be seen.
    button->SetTargetGraphic(text);
    object.AddComponent<ButtonClickSound>();
    object.AddComponent<HapticButton>();
    return button;
}

eng::Button* UiKit::RoundButton(eng::GameObject& parent, const std::string& name, const std::string& icon,
                                const Slot& slot) {
    const glm::vec2 size = Touchable(SizeOr(slot.size, glm::vec2(kSideButtonSize)));
    eng::RectTransform& rect = Node(parent, name, Sized(slot, size));
    eng::GameObject& object = rect.gameObject();
    auto* body = object.AddComponent<eng::Image>();
    body->SetSprite(CodeSprite("circle"));
    body->SetColor(kWhite);
    auto* button = object.AddComponent<eng::Button>();
    button->SetTargetGraphic(body);
    object.AddComponent<ButtonClickSound>();
    object.AddComponent<HapticButton>();
    // The icon follows the final size, after the touch minimum was applied, so it keeps its share
    // of the circle at any size.
    eng::RectTransform& glyph = Node(object, "Icon", {{0.5f, 0.5f}, {0, 0}, size * 0.6f});
    auto* image = glyph.gameObject().AddComponent<eng::Image>();
    image->SetSprite(Icon(icon));
    image->SetColor(kInk);
    image->SetRaycastTarget(false);
    return button;
}

eng::Text* UiKit::LabelOf(const eng::Button& button) {
    eng::Transform* label = button.transform().Find(kLabelName);
    // Null for buttons without such a child, for example those made by RoundButton, so callers
    // have to check.
    return label ? label->gameObject().GetComponent<eng::Text>() : nullptr;
}

// [SECTION] Text

eng::Text* UiKit::Header(eng::GameObject& parent, const std::string& name, const std::string& text,
                         const Slot& slot, Tone tone) {
    return MakeText(parent, name, text, slot, kHeaderSize, eng::FontStyle::Bold, tone);
}

eng::Text* UiKit::Body(eng::GameObject& parent, const std::string& name, const std::string& text,
                       const Slot& slot, Tone tone) {
    return MakeText(parent, name, text, slot, kBodySize, eng::FontStyle::Regular, tone);
}

eng::Text* UiKit::Counter(eng::GameObject& parent, const std::string& name, const std::string& text,
                          const Slot& slot, Tone tone) {
    eng::Text* t = MakeText(parent, name, text, slot, kCounterSize, eng::FontStyle::Bold, tone);
    // Digits of equal width keep a running number from shifting sideways as it changes.
    t->SetTabularDigits(true);
    t->SetWrap(false);
    return t;
}

// [SECTION] Popups

UiKit::Popup UiKit::TitledPopup(eng::GameObject& parent, const std::string& title, glm::vec2 panelSize,
                                bool withClose) {
    Popup popup;
    // Created before the panel, so it is the earlier sibling and lies behind it.
    popup.dimmer = Dimmer(parent);
    popup.panel = Panel(parent, "Panel", {{0.5f, 0.5f}, {0, 0}, panelSize});
    eng::GameObject& panel = popup.panel->gameObject();
    const float titleHeight = 160.0f;
    // The title keeps 96 free on each side; a panel 920 wide leaves it 728. Longer titles need a
    // smaller font or a wider panel.
    popup.title = Header(panel, "Title", title,
                         {{0.5f, 1.0f}, {0, -48.0f}, {panelSize.x - 2 * 96.0f, titleHeight}}, Tone::OnPanel);
    if (withClose) {
        // Astride the top edge, clear above the title's line however long the title, and inside
        // the side margin for panels up to 952 wide.
        popup.closeButton = RoundButton(panel, "Close", "close", {{1.0f, 1.0f}, {16.0f, 96.0f}, {}});
        // Swaps the usual colours of a round button, white with a dark icon, for a coloured body
        // with a white icon.
        popup.closeButton->gameObject().GetComponent<eng::Image>()->SetColor(kPrimary);
        // Relies on RoundButton naming its picture "Icon"; the result of Find is used without a
        // check, so a rename there must be made here too.
        popup.closeButton->transform().Find("Icon")->gameObject().GetComponent<eng::Image>()->SetColor(
            kWhite);
    }
    eng::RectTransform& content = Node(panel, "Content", Fill());
    // The content starts at 208, right under the title (48 + 160); on the other sides it keeps the
    // kit's common margins.
    content.Stretch(kSafe.left, kSafe.bottom, kSafe.right, 48.0f + titleHeight);
    popup.content = &content.gameObject();
    return popup;
}

// [SECTION] Icons

eng::Sprite UiKit::Icon(const std::string& name) {
    auto glyph = Glyphs().find(name);
    // The kit's own glyphs come first, so a code sprite of the same name would never be reached
    // through here.
    if (glyph == Glyphs().end()) return CodeSprite(name);
    struct Made {
        eng::TextureId id;
    };
    static std::map<std::string, Made> made;
    const std::string textureName = "uikit/" + name;
    // The first request for a name adds an entry with a default id, which the test below treats
    // like a lost texture.
    Made& m = made[name];
    const eng::Texture* t = eng::TextureStore::Get(m.id);
    // The stored id counts only while it still leads to a texture of this name. Otherwise the
    // glyph is drawn again and the entry gets the new id, so callers always receive a sprite for
    // the current texture.
    if (!t || t->name != textureName) {
        eng::VectorCanvas canvas = glyph->second();
        m.id = eng::TextureStore::Create(canvas.width(), canvas.height(), canvas.Pixels(), true, textureName);
    }
    return eng::Sprite::FromTexture(m.id);
}

eng::Image* UiKit::Glyph(eng::GameObject& parent, const std::string& name, const std::string& icon,
                         const Slot& slot, eng::Color color) {
    eng::RectTransform& rect = Node(parent, name, slot);
    if (slot.anchor.x < 0.0f) rect.Stretch(0, 0, 0, 0);
    auto* image = rect.gameObject().AddComponent<eng::Image>();
    image->SetSprite(Icon(icon));
    image->SetPreserveAspect(true);
    image->SetColor(color);
    // Glyphs are decoration and let taps through to what they lie on. A glyph that is to be tapped
    // itself, like the ring of a shop swatch, has to turn this on again.
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace ink
