// Textures change block by block: the store keeps which blocks changed, a back end sends only
// those, and a new glyph in the font atlas changes only the block it went into.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/HeadlessBackend.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontAtlas.h"

namespace {

using eng::TextureRect;
using eng::TextureStore;

// A texture whose every pixel is distinct, so a byte in the wrong place shows.
std::vector<std::uint8_t> Numbered(int w, int h) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return rgba;
}

bool Inside(const TextureRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

TEST(TextureStore, ARegionChangesItsPixelsOnlyAndIsClippedToTheTexture) {
    struct Case {
        TextureRect asked, changed;
    };
    const Case cases[] = {
        {{3, 2, 4, 5}, {3, 2, 4, 5}},    // inside
        {{-2, -1, 4, 3}, {0, 0, 2, 2}},  // over the top-left corner
        {{14, 6, 5, 9}, {14, 6, 2, 4}},  // over the bottom-right corner
        {{20, 0, 3, 3}, {0, 0, 0, 0}},   // outside: nothing
    };
    for (const Case& c : cases) {
        const auto id = TextureStore::Create(16, 10, Numbered(16, 10), false, "test");
        const std::vector<std::uint8_t> before = TextureStore::Get(id)->rgba;
        const std::uint32_t version = TextureStore::Get(id)->version;
        const std::vector<std::uint8_t> block(std::size_t(c.asked.width) * c.asked.height * 4, 201);
        TextureStore::UpdateRegion(id, c.asked, block.data());
        const eng::Texture& t = *TextureStore::Get(id);
        EXPECT_EQ(TextureStore::ChangedSince(t, version), c.changed) << c.asked.x << "," << c.asked.y;
        EXPECT_EQ(t.version, c.changed.empty() ? version : version + 1);
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x)
                for (int k = 0; k < 4; ++k) {
                    const std::size_t i = (std::size_t(y) * t.width + x) * 4 + k;
                    ASSERT_EQ(t.rgba[i], Inside(c.changed, x, y) ? 201 : before[i]) << x << "," << y;
                }
        TextureStore::Release(id);
    }
}

TEST(TextureStore, ChangedSinceJoinsTheBlocksAfterAVersionAndFallsBackToTheWholeTexture) {
    const auto id = TextureStore::Create(64, 64, {}, true, "test");
    const std::vector<std::uint8_t> px(8 * 8 * 4, 9);
    const eng::Texture& t = *TextureStore::Get(id);
    const TextureRect whole{0, 0, 64, 64};
    const std::uint32_t start = t.version;
    EXPECT_TRUE(TextureStore::ChangedSince(t, start).empty());
    TextureStore::UpdateRegion(id, {4, 4, 8, 8}, px.data());
    const std::uint32_t afterFirst = t.version;
    // A block of a wider image, rows 16 pixels apart: only its 8x8 corner is read.
    std::vector<std::uint8_t> wide(16 * 8 * 4, 9);
    TextureStore::UpdateRegion(id, {40, 20, 8, 8}, wide.data(), 16);
    EXPECT_EQ(TextureStore::ChangedSince(t, start), (TextureRect{4, 4, 44, 24}));
    EXPECT_EQ(TextureStore::ChangedSince(t, afterFirst), (TextureRect{40, 20, 8, 8}));
    // A whole new picture: whoever has an older version takes it all.
    const std::uint32_t beforeWhole = t.version;
    TextureStore::Update(id, std::vector<std::uint8_t>(64 * 64 * 4, 1));
    EXPECT_EQ(TextureStore::ChangedSince(t, beforeWhole), whole);
    EXPECT_EQ(TextureStore::ChangedSince(t, start), whole);
    // Far behind a long run of small changes: the blocks are no longer all known.
    const std::uint32_t longAgo = t.version;
    for (int i = 0; i < 40; ++i) TextureStore::UpdateRegion(id, {i, 0, 1, 1}, px.data());
    EXPECT_EQ(TextureStore::ChangedSince(t, longAgo), whole);
    EXPECT_EQ(TextureStore::ChangedSince(t, t.version - 2), (TextureRect{38, 0, 2, 1}));
    TextureStore::Release(id);
}

// The headless back end brings its copies up to date the way the GPU's textures are.
TEST(TextureUpload, ABackEndSendsOnlyTheChangedBlockAndKeepsTheRest) {
    const auto id = TextureStore::Create(32, 32, Numbered(32, 32), true, "test");
    eng::HeadlessBackend backend(glm::ivec2(100, 100));
    backend.KeepTextures(true);
    eng::RenderFrame frame;
    frame.overlay.AddQuad({0, 0}, {32, 32}, {0, 0}, {1, 1}, 0xffffffffu, id);
    backend.Draw(frame);
    auto uploads = backend.TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].rect, (TextureRect{0, 0, 32, 32}));
    backend.Draw(frame);
    EXPECT_TRUE(backend.TakeUploads().empty());  // nothing changed, nothing sent

    const std::vector<std::uint8_t> block(5 * 3 * 4, 77);
    TextureStore::UpdateRegion(id, {10, 20, 5, 3}, block.data());
    TextureStore::UpdateRegion(id, {2, 1, 5, 3}, block.data());
    backend.Draw(frame);
    uploads = backend.TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].rect, (TextureRect{2, 1, 13, 22}));
    ASSERT_NE(backend.TextureCopy(id), nullptr);
    EXPECT_EQ(*backend.TextureCopy(id), TextureStore::Get(id)->rgba);
    TextureStore::Release(id);
}

TEST(TextureUpload, ANewGlyphChangesOnlyItsBlockOfTheFontAtlas) {
    eng::FontAtlas& atlas = eng::FontAtlas::Get();
    const auto id = atlas.texture();
    atlas.Upload();
    const eng::Texture* t = TextureStore::Get(id);
    ASSERT_NE(t, nullptr);
    const std::vector<std::uint8_t> before = t->rgba;
    const std::uint32_t version = t->version;
    const int glyph = eng::Font::Get(eng::FontStyle::Bold).GlyphIndex('W');
    const eng::FontAtlas::Glyph g = atlas.GetGlyph(eng::FontStyle::Bold, glyph, 173, 3);
    ASSERT_GT(g.size.x, 0);
    atlas.Upload();
    ASSERT_EQ(atlas.texture(), id) << "the atlas grew; the test needs room in it";
    const TextureRect changed = TextureStore::ChangedSince(*t, version);
    EXPECT_EQ(changed, (TextureRect{g.pixel.x, g.pixel.y, g.size.x, g.size.y}));
    int inked = 0;
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            const std::size_t i = (std::size_t(y) * t->width + x) * 4;
            if (Inside(changed, x, y))
                inked += t->rgba[i + 3] > 128;
            else
                ASSERT_EQ(t->rgba[i + 3], before[i + 3]) << x << "," << y;
        }
    EXPECT_GT(inked, 100);
    atlas.Upload();
    EXPECT_EQ(t->version, version + 1);  // nothing new baked: nothing sent
}

}  // namespace
