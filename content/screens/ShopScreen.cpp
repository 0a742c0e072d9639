/*
 * Reads the shop's layout from data and builds the whole shop screen from it. The parser enforces
 * the limits the screen is drawn for, then the builder makes one tab and one grid of tiles per
 * section, plus the name field and the colour row. Each helper creates its nodes, fills in the
 * pointers of the component it returns, and the builder hands the results to the ShopController.
 * Nothing here reacts to taps; that is left to the components that get wired up.
 */
#include "content/screens/ShopScreen.h"

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"
#include "src/ui/shop/PlayerNameSaver.h"
#include "src/ui/shop/ShopController.h"

namespace ink {

void from_json(const nlohmann::json& j, ShopLayout& layout) {
    JsonReader r(j);
    // Sections are first taken as raw JSON so that each can be parsed below with a reader and an
    // error path of its own.
    const auto sections = r.RequiredList<nlohmann::json>("sections", 1);
    if (sections.size() > ShopLayout::kMaxSections)
        throw DataError("sections", "holds " + std::to_string(sections.size()) + "; the shop has 3 tabs");
    // Parsing into a layout that already holds sections replaces them instead of adding to them.
    layout.sections.clear();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // The index is passed along as context for errors inside the section: a fault in the
        // second one is raised within "sections[1]".
        ShopLayout::Section s = JsonReader::Within("sections[" + std::to_string(i) + "]", [&] {
            JsonReader sr(sections[i]);
            ShopLayout::Section out;
            out.tab = sr.Required<std::string>("tab");
            out.skins = sr.RequiredList<std::string>("skins", 1);
            // Six is what fits under the tabs: two rows of three tiles. A larger limit needs a
            // taller panel or smaller tiles.
            if (out.skins.size() > ShopLayout::kMaxTiles)
                throw DataError("skins", "holds " + std::to_string(out.skins.size()) + "; a section shows 6");
            sr.RejectUnknownFields();
            return out;
        });
        layout.sections.push_back(std::move(s));
    }
    r.RejectUnknownFields();
}

namespace {

// Canvas units of the 1080x1920 reference.
constexpr float kPanelHeight = 724.0f;  // low enough that the fighter shows above it
constexpr float kTabHeight = 100.0f;
constexpr float kSwatchSize = 92.0f;
constexpr glm::vec2 kTile{290.0f, 212.0f};
constexpr float kTileGap = 24.0f;
constexpr float kCaptionHeight = 72.0f;
// Adds up to 252: tabs and swatches with 20 above, between and below them. Two rows of tiles take
// 2 * 212 + 24 = 448 more and end at 700, which leaves 24 of the panel's 724. Changing one of
// these sizes means redoing this sum.
constexpr float kGridTop = 20.0f + kTabHeight + 20.0f + kSwatchSize + 20.0f;
constexpr eng::Color kTileOpen = eng::Rgb(0xD8F5F2);

eng::Image* Plate(eng::GameObject& parent, const std::string& name, const UiKit::Slot& slot,
                  eng::Color color) {
    eng::RectTransform& rect = UiKit::Node(parent, name, slot);
    // A negative anchor x marks a slot that fills its parent. Node has already stretched it with
    // the default margins; this sets all four to zero so that the plate reaches the edges.
    if (slot.anchor.x < 0.0f) rect.Stretch(0, 0, 0, 0);
    auto* image = rect.gameObject().AddComponent<eng::Image>();
    image->SetSprite(UiKit::Icon("button"));
    image->SetType(eng::Image::Type::Sliced);
    image->SetColor(color);
    return image;
}

// The caption plate on a tile's lower edge; stretched across whatever holds it.
TextPanel* BuildTextPanel(eng::GameObject& tile) {
    // Same place and size as the tile's action button, 270 by 72, so that the caption lies exactly
    // over it. Change both together.
    eng::RectTransform& rect =
        UiKit::Node(tile, "TextPanel", {{0.5f, 0.0f}, {0.0f, 10.0f}, {kTile.x - 20, kCaptionHeight}});
    eng::GameObject& node = rect.gameObject();
    auto* panel = node.AddComponent<TextPanel>();
    panel->rectTransform = &rect;
    eng::Image* plate = Plate(node, "Plate", UiKit::Fill(), UiKit::kPrimary);
    // Only a plate: taps go through it to the tile, or to the action button while the tile is open.
    plate->SetRaycastTarget(false);
    panel->buttonImage = plate;
    eng::Text* info = UiKit::Body(node, "Info", "", UiKit::Fill());
    info->SetFontStyle(eng::FontStyle::Bold);
    info->SetFontSize(UiKit::kSmallSize + 4.0f);
    info->SetWrap(false);
    panel->textInfo = info;
    eng::Image* badge =
        UiKit::Glyph(node, "Badge", "coin", {{0.0f, 0.5f}, {16.0f, 0.0f}, {54, 54}}, UiKit::kWhite);
    panel->imagePrice = badge;
    // The plate is 270 wide. The price takes 180 and the badge 54, and the insets of 14 and 16
    // leave a gap of 6 between them, so a wider price would run into the badge.
    eng::Text* price = UiKit::Counter(node, "Price", "", {{1.0f, 0.5f}, {-14.0f, 0.0f}, {kTile.x - 110, 66}});
    price->SetAlignment(eng::Alignment::MiddleCenter);
    panel->textPrice = price;
    // The badge starts as the coin, but the panel is given the pictures for all three kinds of
    // price.
    panel->mainMoneySprite = UiKit::Icon("coin");
    panel->premiumMoneySprite = UiKit::Icon("gem");
    panel->adsSprite = UiKit::Icon("play");
    return panel;
}

ShopButton* BuildTile(eng::GameObject& grid, const std::string& skinId, int index) {
    // Tiles fill rows of three from the left, centred on the grid's top middle. Index 0 gives
    // column 0, row 0 and lands at x -314, y 0; index 4 gives column 1, row 1 and lands at x 0, y
    // -236.
    const int col = index % 3, row = index / 3;
    const float x = (static_cast<float>(col) - 1.0f) * (kTile.x + kTileGap);
    const float y = -static_cast<float>(row) * (kTile.y + kTileGap);
    eng::RectTransform& rect = UiKit::Node(grid, "Tile_" + skinId, {{0.5f, 1.0f}, {x, y}, kTile});
    eng::GameObject& node = rect.gameObject();
    auto* tile = node.AddComponent<ShopButton>();
    tile->skinId = skinId;
    tile->rootRectTransform = &rect;
    eng::Image* body = Plate(node, "Body", UiKit::Fill(), UiKit::kWhite);
    body->SetColor(eng::Rgb(0xEEF2F6));
    tile->rootImage = body;
    // Both states share one sprite, so only the two colours below tell an open tile from a closed
    // one.
    tile->activeSprite = tile->inactiveSprite = UiKit::Icon("button");
    tile->activeColor = kTileOpen;
    tile->inactiveColor = eng::Rgb(0xEEF2F6);
    auto* button = node.AddComponent<eng::Button>();
    button->SetTargetGraphic(body);
    tile->rootButton = button;
    eng::RectTransform& icon = UiKit::Node(node, "Icon", {{0.5f, 1.0f}, {0.0f, -4.0f}, {134, 134}});
    auto* iconImage = icon.gameObject().AddComponent<eng::Image>();
    iconImage->SetPreserveAspect(true);
    // The icon covers part of the body, which is the button's graphic, so it must let taps
    // through.
    iconImage->SetRaycastTarget(false);
    tile->itemIcon = iconImage;
    tile->lockImage =
        UiKit::Glyph(node, "Lock", "lock", {{1.0f, 1.0f}, {-10.0f, -10.0f}, {56, 56}}, UiKit::kInk);
    // The action button takes the caption while the tile is open.
    eng::RectTransform& action =
        UiKit::Node(node, "Action", {{0.5f, 0.0f}, {0.0f, 10.0f}, {kTile.x - 20, kCaptionHeight}});
    eng::Image* actionBody = Plate(action.gameObject(), "Body", UiKit::Fill(), UiKit::kVideo);
    auto* actionButton = action.gameObject().AddComponent<eng::Button>();
    actionButton->SetTargetGraphic(actionBody);
    tile->actionButton = actionButton;
    // Hidden at first, so a new tile starts closed and its lower edge belongs to the tile's own
    // button.
    action.gameObject().SetActive(false);
    // Built after the action button so that it is the later sibling and the caption stays readable
    // on top of it.
    tile->textPanel = BuildTextPanel(node);
    return tile;
}

eng::Button* BuildTab(eng::GameObject& panel, const std::string& caption, int index, float width) {
    // A gap of 24 comes before each tab. With a width of about 285.3 the tabs start at 24, 333.3
    // and 642.7, and the third ends at 928, 24 short of the panel's 952.
    const float x = static_cast<float>(index) * (width + 24.0f) + 24.0f;
    eng::Image* plate = Plate(panel, "Tab" + std::to_string(index),
                              {{0.0f, 1.0f}, {x, -20.0f}, {width, kTabHeight}}, UiKit::kWhite);
    auto* button = plate->gameObject().AddComponent<eng::Button>();
    button->SetTargetGraphic(plate);
    eng::Text* label =
        UiKit::Header(plate->gameObject(), "Label", caption, UiKit::Fill(), UiKit::Tone::OnPanel);
    label->SetFontSize(UiKit::kBodySize + 4.0f);
    label->SetWrap(false);
    return button;
}

ColorUiElement* BuildSwatchTemplate(eng::GameObject& parent) {
    eng::RectTransform& rect =
        UiKit::Node(parent, "ColorTemplate", {{0.5f, 0.5f}, {0, 0}, {kSwatchSize, kSwatchSize}});
    eng::GameObject& node = rect.gameObject();
    auto* element = node.AddComponent<ColorUiElement>();
    eng::Image* ring = UiKit::Glyph(node, "Ring", "circle", UiKit::Fill(), UiKit::kInk);
    // Glyph turns raycasts off, but the ring is the swatch's only tap surface, so they are turned
    // on again for it.
    ring->SetRaycastTarget(true);
    auto* button = node.AddComponent<eng::Button>();
    button->SetTargetGraphic(ring);
    element->changeColorButton = button;
    eng::Image* colour = UiKit::Glyph(node, "Colour", "circle", UiKit::Fill(), UiKit::kWhite);
    // The inset of 8 on each side leaves the ring visible as a border around a colour disc 76
    // across.
    colour->rectTransform().Stretch(8, 8, 8, 8);
    element->colorImage = colour;
    eng::Image* check = UiKit::Glyph(node, "Selected", "check", UiKit::Fill(), UiKit::kWhite);
    check->rectTransform().Stretch(20, 20, 20, 20);
    element->activeObject = &check->gameObject();
    // An empty node: the field gets a real object to switch, while an unselected swatch shows no
    // mark.
    element->disabledObject = &UiKit::Node(node, "NotSelected", UiKit::Fill()).gameObject();
    // The template itself must not appear on the panel, so it is left inactive. Whatever is copied
    // from it has to be activated.
    node.SetActive(false);
    return element;
}

eng::GameObject* BuildShopScreen(eng::Scene& scene, eng::Transform* parent) {
    auto* shop = MakeScreenRoot<ShopController>(scene, parent);
    eng::GameObject& root = shop->gameObject();
    eng::GameObject& screen = UiKit::ScreenPanel(root).gameObject();
    eng::GameObject& safe = UiKit::SafeArea(screen).gameObject();

    // Under the currency bar: the back button, the title, and the name field.
    shop->backButton = UiKit::RoundButton(safe, "BackButton", "close", {{0.0f, 1.0f}, {0.0f, -150.0f}, {}});
    eng::Text* title = UiKit::Header(safe, "Title", "SHOP", {{0.5f, 1.0f}, {0.0f, -150.0f}, {560, 150}});
    title->SetWrap(false);
    eng::Image* nameBox = UiKit::Panel(safe, "Name", {{0.5f, 1.0f}, {0.0f, -320.0f}, {640, 120}});
    auto* field = nameBox->gameObject().AddComponent<eng::InputField>();
    eng::Text* nameText = UiKit::Body(nameBox->gameObject(), "Text", "", UiKit::Fill(), UiKit::Tone::OnPanel);
    nameText->SetFontStyle(eng::FontStyle::Bold);
    nameText->SetWrap(false);
    field->SetTextComponent(nameText);
    auto* saver = nameBox->gameObject().AddComponent<PlayerNameSaver>();
    saver->inputField = field;

    // The lower panel: tabs, swatches, tiles. The fighter shows above it.
    eng::Image* panel = UiKit::Panel(safe, "Panel", {{0.5f, 0.0f}, {0.0f, 0.0f}, {952, kPanelHeight}});
    eng::GameObject& p = panel->gameObject();

    ShopLayout layout;
    // When loading fails the layout stays empty: the screen is still built, with its back button,
    // name field and colour row, but without tabs or sections.
    if (auto loaded = DataAssets::LoadRequired<ShopLayout>(ShopLayout::kAssetPath)) layout = *loaded;
    // Always a third of the width left after four gaps, so with fewer sections the tabs keep their
    // size and leave room on the right.
    const float tabWidth = (952.0f - 24.0f * 4) / 3.0f;
    std::vector<eng::Button*> tabs;
    for (std::size_t i = 0; i < layout.sections.size(); ++i) {
        tabs.push_back(BuildTab(p, layout.sections[i].tab, static_cast<int>(i), tabWidth));
        eng::RectTransform& grid = UiKit::Node(p, "Section" + std::to_string(i), UiKit::Fill());
        // Every section's grid takes the same area below the swatches. None is hidden here;
        // sectionRoot gives the shop the node to switch.
        grid.Stretch(0, 0, 0, kGridTop);
        // The returned tiles are not stored, since the section is given only the grid node they
        // hang from.
        for (std::size_t k = 0; k < layout.sections[i].skins.size(); ++k)
            BuildTile(grid.gameObject(), layout.sections[i].skins[k], static_cast<int>(k));
        // The shop owns the section, but the pointers inside it lead to scene objects that it does
        // not own.
        auto section = std::make_unique<ShopSection>();
        section->sectionRoot = &grid.gameObject();
        section->sectionContent = &grid;
        shop->shopSections.push_back(std::move(section));
    }
    // The sections go to three separate fields, so each is set only if its tab exists. The
    // parser's limit of three ensures that no tab is left over.
    if (tabs.size() > 0) shop->firstSectionButton = tabs[0];
    if (tabs.size() > 1) shop->secondSectionButton = tabs[1];
    if (tabs.size() > 2) shop->thirdSectionButton = tabs[2];

    // Starts at 140, just below the tabs. The width of 904 holds exactly eight swatches: 8 * 92 +
    // 7 * 24 = 904.
    eng::RectTransform& colors =
        UiKit::Node(p, "Colors", {{0.5f, 1.0f}, {0.0f, -(20.0f + kTabHeight + 20.0f)}, {904, kSwatchSize}});
    auto* row = colors.gameObject().AddComponent<eng::HorizontalLayoutGroup>();
    row->spacing = 24.0f;
    row->childAlignment = eng::Alignment::MiddleCenter;
    shop->colorsRoot = &colors.gameObject();
    // Hung from the panel and not from the row, so the row's layout group does not have to place
    // the template among the swatches.
    shop->coloUiElementTemplate = BuildSwatchTemplate(p);

    // The target is the full-screen child, so the name field, title and lower panel all move as
    // one.
    AddScreenShowHideAnimator(*shop, screen);
    return &root;
}

}  // namespace

void RegisterShopScreen() {
    // The template carries the controller's class name, not "ShopScreen"; whoever asks for the
    // shop must use this name.
    eng::Resources::RegisterTemplate("Screens/ShopController", &BuildShopScreen);
}

}  // namespace ink
