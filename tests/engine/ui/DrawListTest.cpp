/*
 * Checks the geometry the UI hands to the renderer: pixel positions, packed colours, draw order,
 * group alpha, batching and polyline outlines. Most tests build canvases with the fixture, call
 * Draw() and read the result as four vertices per quad, so the vertex at index 4n belongs to quad
 * n. The polyline test instead calls BuildMesh and compares areas in local units.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiPolyline.h"

namespace uitest {
namespace {

// Colours are packed with red in the highest byte and alpha in the lowest, so opaque red is
// 0xFF0000FF. An alpha byte of 0x66 (102) gives 102 / 255 = 0.4.
float Alpha(std::uint32_t rgba) {
    return float(rgba & 0xFF) / 255.0f;
}

class DrawList : public UiTest {};

TEST_F(DrawList, ImagesLandOnTheirWindowPixels) {
    SetWindow({540, 960});
    auto* canvas = MakeCanvas();
    auto* img = Box(*canvas, "Box", {0, 0}, {200, 100});
    img->SetColor({1, 0, 0, 1});
    const auto list = Draw();
    ASSERT_EQ(list.vertices.size(), 4u);
    // The box becomes 100 × 50 pixels around the window's centre (270, 480), so the opposite
    // corners 0 and 2 are (270 - 50, 480 - 25) and (270 + 50, 480 + 25).
    EXPECT_EQ(list.vertices[0].position, glm::vec2(220, 455));  // 200 × 100 units at half scale
    EXPECT_EQ(list.vertices[2].position, glm::vec2(320, 505));
    EXPECT_EQ(list.vertices[0].rgba, 0xFF0000FFu);
    // A list in drawable pixels twice the window's (a high-density screen) scales with it.
    const auto dense = Draw({1080, 1920});
    EXPECT_EQ(dense.vertices[0].position, glm::vec2(440, 910));
}

TEST_F(DrawList, SiblingAndCanvasOrderIsDrawOrder) {
    auto* back = MakeCanvas("Back", 0);
    auto* front = MakeCanvas("Front", 3);
    // Front is filled first on purpose: the sorting order has to decide, not the order of
    // creation.
    Box(*front, "F", {0, 0}, {10, 10})->SetColor({0, 0, 1, 1});
    Box(*back, "B1", {0, 0}, {10, 10})->SetColor({1, 0, 0, 1});
    Box(*back, "B2", {0, 0}, {10, 10})->SetColor({0, 1, 0, 1});
    auto colours = [&] {
        std::vector<std::uint32_t> out;
        const auto list = Draw();
        // Takes one colour per quad, from its first corner.
        for (std::size_t i = 0; i < list.vertices.size(); i += 4) out.push_back(list.vertices[i].rgba);
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<std::uint32_t>{0xFF0000FF, 0x00FF00FF, 0x0000FFFF}));
    // Child 1 is B2, so green now comes before red; with order 5 Back also moves behind Front's 3
    // in the sequence, giving blue, green, red.
    back->transform().GetChild(1)->SetAsFirstSibling();
    back->SetSortingOrder(5);
    EXPECT_EQ(colours(), (std::vector<std::uint32_t>{0x0000FFFF, 0x00FF00FF, 0xFF0000FF}));

    // Two root canvases under one plain parent draw in sibling order (screens under one root).
    auto* screens = scene().CreateObject("Screens");
    auto* s1 = MakeCanvas("S1");
    auto* s2 = MakeCanvas("S2");
    s1->transform().SetParent(&screens->transform());
    s2->transform().SetParent(&screens->transform());
    // Both earlier canvases are switched off so that the list holds nothing but the two screens'
    // quads.
    back->SetEnabled(false);
    front->SetEnabled(false);
    Box(*s1, "One", {0, 0}, {10, 10})->SetColor({1, 1, 1, 1});
    Box(*s2, "Two", {0, 0}, {10, 10})->SetColor({0, 0, 0, 1});
    EXPECT_EQ(colours(), (std::vector<std::uint32_t>{0xFFFFFFFF, 0x000000FF}));
    s1->transform().SetAsLastSibling();
    EXPECT_EQ(colours(), (std::vector<std::uint32_t>{0x000000FF, 0xFFFFFFFF}));
}

TEST_F(DrawList, GroupAlphaMultipliesAndHiddenPartsDrawNothing) {
    auto* canvas = MakeCanvas();
    auto* panel = Box(*canvas, "Panel", {0, 0}, {100, 100});
    panel->SetColor({1, 1, 1, 0.8f});
    panel->gameObject().AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
    auto* inner = Box(*panel, "Inner", {0, 0}, {50, 50});
    inner->gameObject().AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
    auto list = Draw();
    ASSERT_EQ(list.vertices.size(), 8u);
    // The panel's own 0.8 times its group's 0.5 is 0.4. The inner box gets both groups, 0.5 × 0.5
    // = 0.25, but not the panel's colour alpha, which applies to that image alone.
    EXPECT_NEAR(Alpha(list.vertices[0].rgba), 0.4f, 0.01f);
    EXPECT_NEAR(Alpha(list.vertices[4].rgba), 0.25f, 0.01f);

    // Each case hides something, states how many quads remain, and undoes the change so that the
    // next case starts from the full two quads.
    struct Case {
        std::function<void()> hide, show;
        std::size_t quads;
    } cases[] = {
        {[&] { inner->SetEnabled(false); }, [&] { inner->SetEnabled(true); }, 1},
        {[&] { panel->SetEnabled(false); }, [&] { panel->SetEnabled(true); }, 1},  // its child still draws
        {[&] { panel->gameObject().SetActive(false); }, [&] { panel->gameObject().SetActive(true); }, 0},
        {[&] { panel->SetAlpha(0); }, [&] { panel->SetAlpha(0.8f); }, 1},
        {[&] { canvas->SetEnabled(false); }, [&] { canvas->SetEnabled(true); }, 0},
    };
    for (auto& c : cases) {
        c.hide();
        EXPECT_EQ(Draw().vertices.size(), c.quads * 4);
        c.show();
    }
    EXPECT_EQ(Draw().vertices.size(), 8u);
}

TEST_F(DrawList, TextAndPlainImagesShareOneBatch) {
    auto* canvas = MakeCanvas();
    for (int i = 0; i < 5; ++i) {
        Box(*canvas, "Row", {0, i * 100.0f}, {500, 80});
        auto& label = Child(*canvas, "Label");
        label.Place({0.5f, 0.5f}, {0, i * 100.0f}, {500, 80});
        label.gameObject().AddComponent<eng::Text>()->SetText("Row " + std::to_string(i));
    }
    const auto list = Draw();
    // Plain images sample a white spot in the font atlas, so boxes and labels use the same texture
    // and can alternate without breaking the batch.
    EXPECT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, eng::FontAtlas::Get().texture());
    // The atlas reached the texture store with the baked glyphs.
    const eng::Texture* atlas = eng::TextureStore::Get(eng::FontAtlas::Get().texture());
    ASSERT_NE(atlas, nullptr);
    int inked = 0;
    // Starts at 3 and steps by 4 to read just the alpha byte of each texel.
    for (std::size_t i = 3; i < atlas->rgba.size(); i += 4) inked += atlas->rgba[i] > 128;
    EXPECT_GT(inked, 500);
    // Glyphs at rest sit on whole pixels (after each image's four corners come its label's quads).
    int glyphCorners = 0;
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        // Box corners carry the white spot's uv, so skipping it leaves the glyph corners.
        if (list.vertices[i].uv == eng::FontAtlas::Get().whiteUv()) continue;
        const glm::vec2 p = list.vertices[i].position;
        EXPECT_NEAR(p.x, std::round(p.x), 1e-3f);
        EXPECT_NEAR(p.y, std::round(p.y), 1e-3f);
        ++glyphCorners;
    }
    // The space produces no quad, which leaves R, o, w and the digit: 5 labels × 4 glyphs × 4
    // corners = 80.
    EXPECT_EQ(glyphCorners, 5 * 4 * 4);  // four glyphs per "Row n"
}

TEST_F(DrawList, AButtonDrawsSmallerWhilePressed) {
    auto* canvas = MakeCanvas();
    ButtonAt(*canvas, "B", {0, 0}, {200, 100}, nullptr);
    input().Press(Screen({0, 0}));
    Frames(1);
    const auto list = Draw();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_NEAR(list.vertices[2].position.x - list.vertices[0].position.x, 200 * 0.94f, 1e-3f);
    // The pressed width is 188, so the edges lie at 446 and 634 around x = 540; their sum stays at
    // 1080 only if the shrink is centred.
    EXPECT_NEAR(list.vertices[0].position.x + list.vertices[2].position.x, 1080.0f,
                1e-3f);  // about its centre
}

TEST_F(DrawList, APolylineHasItsWidthAndDashes) {
    auto* canvas = MakeCanvas();
    auto& rt = Child(*canvas, "Line");
    rt.Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* line = rt.gameObject().AddComponent<eng::UiPolyline>();
    line->width = 10;
    line->SetPoints({{0, 0}, {100, 0}, {100, 100}});
    eng::UiMesh mesh;
    // The legs overlap in a 5 × 5 square inside the corner and leave one of the same size open
    // outside; the mitre fills that, so the area is exact. The mesh is reused below, so BuildMesh
    // has to replace its contents rather than add to them.
    line->BuildMesh(mesh);
    // Two 100-long legs with a mitred right-angle corner: 10 × 200 exactly.
    EXPECT_NEAR(mesh.Area(), 2000.0f, 1e-2f);
    line->SetPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    line->BuildMesh(mesh);
    EXPECT_NEAR(mesh.Area(), 4000.0f, 1e-2f);  // a closed square outline
    // Dashes of 20 with gaps of 10 along a 100 line: 4 dashes (the last one cut short by the end).
    line->SetPoints({{0, 0}, {100, 0}});
    line->dashLength = 20;
    line->gapLength = 10;
    line->BuildMesh(mesh);
    // Dashes start at 0, 30, 60 and 90, and the last has just 10 units left before the line ends.
    EXPECT_NEAR(mesh.Area(), (20 + 20 + 20 + 10) * 10.0f, 1e-2f);
    // A hairpin turn is bevelled, not a spike.
    line->dashLength = 0;
    line->SetPoints({{0, 0}, {100, 0}, {0, 1}});
    line->BuildMesh(mesh);
    // A mitre at this sharp an angle would reach roughly 1000 units past the corner.
    for (auto& v : mesh.vertices) EXPECT_LT(v.position.x, 110.0f);
    // Repeated and broken points are dropped.
    line->SetPoints({{0, 0}, {0, 0}, {NAN, 1}, {50, 0}});
    // The second {0, 0} repeats the first and the NAN point is not finite, so {0, 0} and {50, 0}
    // remain.
    EXPECT_EQ(line->lines()[0].points.size(), 2u);
}

}  // namespace
}  // namespace uitest
