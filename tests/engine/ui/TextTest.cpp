/*
 * Covers how text is measured, wrapped and decoded from UTF-8, and what mesh and caret position
 * come out of it. The TextMeasure tests call TextLayout directly with settings from Body, without
 * an engine or a canvas. The TextDrawing tests place a Text component under a canvas and read back
 * its mesh, end position and preferred sizes. Loaded fonts are shared by the whole process, so the
 * last test, which loads a bad path as the bold font, must put the default font back before it
 * ends.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextLayout.h"

namespace uitest {
namespace {

using eng::FontStyle;
using eng::TextLayout;
using eng::TextLayoutSettings;

// A wrap width of 0 means no limit: lines then end at newlines only.
TextLayoutSettings Body(float wrap = 0) {
    TextLayoutSettings s;
    s.size = 44;
    s.wrapWidth = wrap;
    return s;
}

// Measures without wrapping, so a string with no newline comes back as the width of its single
// line.
float Width(const std::string& s, FontStyle style = FontStyle::Regular, bool tabular = true) {
    TextLayoutSettings st = Body();
    st.style = style;
    st.tabularDigits = tabular;
    return TextLayout::Build(s, st).size.x;
}

TEST(TextMeasure, WidthsFollowTheGlyphsAndDigitsShareOnePitch) {
    // Without its font a text measures zero wide, so stop here instead of failing in every
    // comparison below.
    ASSERT_TRUE(eng::Font::Get(FontStyle::Regular).loaded());
    ASSERT_TRUE(eng::Font::Get(FontStyle::Bold).loaded());
    EXPECT_GT(Width("Hello world"), Width("Hello"));
    EXPECT_GT(Width("WWW"), Width("iii"));
    EXPECT_GT(Width("Bold", FontStyle::Bold), Width("Bold"));
    // Doubling the size from 44 to 88 must double the width to within 0.01, so advances have to
    // scale with the size.
    EXPECT_NEAR(Width("Hello") * 2,
                TextLayout::Build("Hello",
                                  [] {
                                      auto s = Body();
                                      s.size = 88;
                                      return s;
                                  }())
                    .size.x,
                1e-2f);
    // A counter: every number of the same length is as wide as any other.
    EXPECT_FLOAT_EQ(Width("1111"), Width("8888"));
    EXPECT_FLOAT_EQ(Width("1017", FontStyle::Bold), Width("9999", FontStyle::Bold));
    // Trailing spaces do not count towards the line's width.
    EXPECT_FLOAT_EQ(Width("Hello   "), Width("Hello"));
    EXPECT_EQ(Width(""), 0.0f);
}

TEST(TextMeasure, LinesWrapBetweenWordsAndBreakWordsThatCannotFit) {
    // The wrap limits come from measured widths, so one unit more or less lands just on either
    // side of the break whatever the font's metrics are.
    const float hello = Width("Hello");
    const float helloWorld = Width("Hello world");
    struct Case {
        std::string text;
        float wrap;
        std::vector<std::string> lines;
    } cases[] = {
        {"Hello world", 0, {"Hello world"}},
        {"Hello world", helloWorld + 1, {"Hello world"}},
        {"Hello world", helloWorld - 1, {"Hello", "world"}},
        {"Hello world again", helloWorld + 1, {"Hello world", "again"}},
        {"Hello\nworld", 0, {"Hello", "world"}},
        {"Hello\n\nworld", 0, {"Hello", "", "world"}},
        {"Hello\n", 0, {"Hello", ""}},
        {"Hellohello", hello + 1, {"Hello", "hello"}},  // one long word breaks between letters
        {"", 100, {}},
    };
    for (const auto& c : cases) {
        const TextLayout l = TextLayout::Build(c.text, Body(c.wrap));
        std::vector<std::string> lines;
        for (int i = 0; i < l.lineCount(); ++i) lines.push_back(l.LineText(i));
        EXPECT_EQ(lines, c.lines) << '"' << c.text << "\" at " << c.wrap;
        // With wrap 0 there is no limit to hold the lines to.
        if (c.wrap > 0) {
            for (auto& line : l.lines) EXPECT_LE(line.width, c.wrap + 1e-3f) << c.text;
        }
        // The first line takes the font height and each further one a line height, so three lines
        // give fontHeight + 2 * lineHeight. Empty text has no lines and must be skipped, as the
        // unsigned size() - 1 would wrap round to a huge number.
        if (!lines.empty()) {
            EXPECT_NEAR(l.size.y, l.fontHeight + l.lineHeight * float(lines.size() - 1), 1e-3f);
        }
    }
}

TEST(TextMeasure, Utf8IsDecodedAndBrokenBytesDoNotStopTheText) {
    // One sequence each of one, two, three and four bytes, then 0xFF, which can't start a
    // character. The literal is split before the b because a hex escape takes in every hex digit
    // that follows, and b is one.
    const auto cps = TextLayout::DecodeUtf8(
        "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF"
        "b");
    EXPECT_EQ(cps, (std::vector<std::uint32_t>{'a', 0xE9, 0x20AC, 0x1F600, 0xFFFD, 'b'}));
    // Only the first four go back to their original bytes; the fifth is the replacement character,
    // which no longer holds the 0xFF it came from.
    EXPECT_EQ(TextLayout::EncodeUtf8(cps.data(), 4), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(TextLayout::DecodeUtf8("\xE2\x82"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD}));  // cut short
}

class TextDrawing : public UiTest {
protected:
    // The rectangle is centred on its own origin, so the default size spans -300 to 300 across and
    // -100 to 100 up. Mesh positions are compared in those units.
    eng::Text* Label(const std::string& s, glm::vec2 size = {600, 200}) {
        auto& rt = Child(*MakeCanvas(), "Label");
        rt.Place({0.5f, 0.5f}, {0, 0}, size);
        auto* t = rt.gameObject().AddComponent<eng::Text>();
        t->SetText(s);
        return t;
    }
    // Reused between builds. BuildMesh has to replace the old contents, since the tests take
    // bounds and quad counts from the whole mesh.
    eng::UiMesh mesh;
};

TEST_F(TextDrawing, AlignmentPlacesTheBlockInsideTheRectangle) {
    auto* t = Label("Hi there");
    struct Case {
        eng::Alignment align;
        float left, right, top, bottom;  // which edges the glyphs should hug (NAN: not this one)
    } cases[] = {
        {eng::Alignment::UpperLeft, -300, NAN, 100, NAN},
        {eng::Alignment::LowerRight, NAN, 300, NAN, -100},
    };
    for (const auto& c : cases) {
        t->SetAlignment(c.align);
        t->BuildMesh(mesh);
        ASSERT_FALSE(mesh.empty());
        // The bounds start inside out, so the first vertex sets both corners.
        glm::vec2 lo{1e9f}, hi{-1e9f};
        for (auto& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // Glyph boxes sit a few units inside the line box (side bearings, ascent above capitals).
        if (!std::isnan(c.left)) {
            EXPECT_NEAR(lo.x, c.left, 8);
        }
        if (!std::isnan(c.right)) {
            EXPECT_NEAR(hi.x, c.right, 8);
        }
        if (!std::isnan(c.top)) {
            EXPECT_NEAR(hi.y, c.top, 12);
        }
        if (!std::isnan(c.bottom)) {
            EXPECT_NEAR(lo.y, c.bottom, 14);
        }
    }
    t->SetAlignment(eng::Alignment::MiddleCenter);
    t->BuildMesh(mesh);
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (auto& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The sum of the two edges is twice the centre's offset, so a tolerance of 4 lets the block
    // sit 2 units off centre.
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 4.0f);  // centred across
}

TEST_F(TextDrawing, GlyphsKeepTheirCanvasSizeAtAnyPixelScaleAndOutlinesDrawFirst) {
    auto* t = Label("Score 42");
    t->SetFontStyle(FontStyle::Bold);
    t->BuildMesh(mesh, 1.0f);
    const std::size_t quads = mesh.vertices.size() / 4;
    EXPECT_EQ(quads, 7u);  // no quad for the space
    EXPECT_EQ(mesh.texture, eng::FontAtlas::Get().texture());
    // Taken now because the next build overwrites the mesh.
    const float area1 = mesh.Area();
    t->BuildMesh(mesh, 0.5f);  // baked at half the pixels, drawn at the same canvas size
    EXPECT_NEAR(mesh.Area() / area1, 1.0f, 0.15f);

    t->SetColor({1, 1, 1, 0.5f});
    t->SetOutline(true);
    t->BuildMesh(mesh, 1.0f);
    // Outlined text has 14 quads: vertices 0 to 27 are the outlines and the glyphs start at 28.
    // The check is fatal because the index below relies on it.
    ASSERT_EQ(mesh.vertices.size() / 4, 2 * quads);
    // The outline copies come first (drawn under), in the outline colour with the text's alpha,
    // and each is larger than its glyph by the outline width on every side.
    const auto& outlineFirst = mesh.vertices[0];
    const auto& glyphFirst = mesh.vertices[quads * 4];
    EXPECT_NEAR(outlineFirst.color.r, 0.114f, 1e-3f);
    EXPECT_NEAR(outlineFirst.color.a, 0.5f, 1e-3f);
    EXPECT_EQ(glyphFirst.color, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_NEAR(glyphFirst.position.x - outlineFirst.position.x, 5.0f, 1.01f);  // 4 + the soft edge
}

TEST_F(TextDrawing, TheEndPositionFollowsTheTextAndPreferredSizesReadIt) {
    auto* t = Label("", {800, 100});
    t->SetAlignment(eng::Alignment::MiddleLeft);
    // With no text the caret waits at the left edge of the 800 wide box, at -400.
    const glm::vec2 empty = t->EndPosition();
    EXPECT_NEAR(empty.x, -400, 1e-3f);
    t->SetText("Name");
    const glm::vec2 typed = t->EndPosition();
    EXPECT_NEAR(typed.x - empty.x, t->preferredWidth(), 1e-3f);
    EXPECT_NEAR(typed.y, empty.y, 1e-3f);
    t->SetText("Name ");  // a typed space moves the caret though it adds no width
    EXPECT_GT(t->EndPosition().x, typed.x + 5);
    // A narrow box wraps: the preferred height grows, the preferred width stays the unwrapped one.
    t->SetText("Many words on one line here");
    // Both sizes are read while the box is still 800 wide, to compare with the narrow one.
    const float oneLine = t->preferredHeight();
    const float wide = t->preferredWidth();
    // Nothing asks for a new layout here; the reads below must notice the changed width
    // themselves.
    t->rectTransform().SetSizeDelta({200, 100});
    EXPECT_GT(t->preferredHeight(), oneLine * 2);
    EXPECT_FLOAT_EQ(t->preferredWidth(), wide);
    EXPECT_GT(t->layout().lineCount(), 2);
}

TEST(TextFont, AnUnreadableFontIsLoggedAndMeasuresEmpty) {
    test::LogCatcher log;
    eng::Font::Load(FontStyle::Bold, "/nonexistent/font.ttf");
    EXPECT_EQ(log.Count("Can't read the font file /nonexistent/font.ttf"), 1);
    TextLayoutSettings s = Body();
    s.style = FontStyle::Bold;
    EXPECT_EQ(TextLayout::Build("Hello", s).size.x, 0.0f);
    // Loading the default font again also shows that the failure isn't remembered: the same text
    // and settings now have a width.
    eng::Font::Load(FontStyle::Bold, eng::Font::DefaultPath(FontStyle::Bold));
    EXPECT_GT(TextLayout::Build("Hello", s).size.x, 0.0f);
}

}  // namespace
}  // namespace uitest
