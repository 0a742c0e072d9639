// The pictures painted in code, pixel for pixel: the painter may get faster or move to other threads,
// but every byte it hands the textures stays what it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/MainScene.h"
#include "content/idle/IdleArt.h"
#include "content/screens/UiKit.h"
#include "content/skins/SkinPrefabs.h"
#include "engine/render/CodeSprites.h"
#include "engine/render/TextureStore.h"
#include "support/TestEngine.h"
#include "support/WebSkip.h"

namespace ink {
namespace {

// Folds a picture into one number, so the table below can hold a hash in place of its pixels. A
// missing texture gives 0, which matches no entry in the table and so shows up as a difference.
std::uint64_t Hash(const eng::Texture* t) {
    if (!t) return 0;
    std::uint64_t h = 1469598103934665603ull;
    // Xor comes before the multiplication, which wraps at 64 bits as unsigned arithmetic does. The
    // order and both constants are baked into the expected values: change one and every entry must
    // be taken again.
    auto mix = [&h](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    // The size goes in first, so a 2 by 8 and a 4 by 4 picture with equal bytes still differ.
    // Shifting gives the low byte first on any machine: 256 becomes 0, 1, 0, 0.
    for (int v : {t->width, t->height})
        for (int k = 0; k < 4; ++k) mix(static_cast<std::uint8_t>(v >> (8 * k)));
    for (std::uint8_t b : t->rgba) mix(b);
    return h;
}

class PaintedPixels : public test::EngineTest {};

TEST_F(PaintedPixels, EveryCodeSpriteAndSkinIconKeepsItsBytes) {
    INK_SKIP_ON_WEB("the browser's maths library rounds sines its own way");
#if !defined(__x86_64__) || !defined(__GLIBC__)
    // Leaves the test here, before anything is painted or compared.
    GTEST_SKIP()
        << "the bytes were taken on x86-64 with glibc, whose sines another maths library may round apart";
#endif
    // Has to come before the names are listed, since it adds the game's own sprites to them.
    RegisterContent();
    std::map<std::string, std::uint64_t> got;
    // These names come from the registry, so a newly registered sprite appears here by itself and
    // fails the test until the table has its hash.
    for (const std::string& name : eng::CodeSprites::names())
        got["sprite/" + name] = Hash(eng::TextureStore::Get(eng::CodeSprites::Get(name).texture));
    // This list and the next two are written out by hand. A new picture of these kinds goes
    // unnoticed until it is added both here and to the table.
    for (const char* name : {"idle_card_force", "idle_card_disabled", "idle_force", "idle_speed"})
        got[std::string("idle/") + name] = Hash(eng::TextureStore::Get(IdleArt::Get(name).texture));
    for (const char* name : {"gear", "cart", "list", "close", "check", "star", "star_outline"})
        got[std::string("glyph/") + name] = Hash(eng::TextureStore::Get(UiKit::Icon(name).texture));
    for (const char* id : {"classic", "knight", "viking", "king", "astronaut", "wizard", "party"})
        got[std::string("skin/") + id] =
            Hash(eng::TextureStore::Get(PaintSkinIcon(std::string("Skins/") + id).texture));
    // Taken from the plain painter that filled every pixel of each shape's box on the main thread.
    const std::map<std::string, std::uint64_t> expected = {
        {"glyph/cart", 0xc79eefd69f62c3ddull},           {"glyph/check", 0xdfa88c2e85a1f21aull},
        {"glyph/close", 0xcbe0c8eb428b7cb3ull},          {"glyph/gear", 0x1b2881abe0f3a353ull},
        {"glyph/list", 0xee503d4499a3d98dull},           {"glyph/star", 0x4f9532252252ecf3ull},
        {"glyph/star_outline", 0x3302c99316012b90ull},   {"idle/idle_card_disabled", 0xd586a6a86eeb0cb3ull},
        {"idle/idle_card_force", 0xefc9860b70a8c1e7ull}, {"idle/idle_force", 0xe6e6c5ef58c42845ull},
        {"idle/idle_speed", 0x79532c37b2f4ba63ull},      {"skin/astronaut", 0x8c04cf37f605dc55ull},
        {"skin/classic", 0xf078e61c45d82917ull},         {"skin/king", 0x370de2e7b529e07full},
        {"skin/knight", 0x73b5903c33d11d36ull},          {"skin/party", 0x80dfde75148fb747ull},
        {"skin/viking", 0x3d0468b512fd0b40ull},          {"skin/wizard", 0xc03e9e1aaf9a733dull},
        {"sprite/button", 0x2d3ab2daa6fb0a3bull},        {"sprite/chest", 0xc93ac827ac2e1a23ull},
        {"sprite/circle", 0x5f0b953a94866313ull},        {"sprite/coin", 0xc2ac9dff5e96463full},
        {"sprite/flag_0", 0x96ec4375ead5f0b2ull},        {"sprite/flag_1", 0x03bedd61e7f22406ull},
        {"sprite/flag_2", 0x0be4becbe02503b1ull},        {"sprite/flag_3", 0xdb57952887e12fdfull},
        {"sprite/flag_4", 0xc4d3161635fbdc78ull},        {"sprite/flag_5", 0x8def7e1afdd9562dull},
        {"sprite/flag_6", 0x333283aeed5c9484ull},        {"sprite/flag_7", 0xb2e5bb31b4627315ull},
        {"sprite/gem", 0xad84a2de26cb9239ull},           {"sprite/hand", 0xe2bce4d2bbbd5288ull},
        {"sprite/key", 0x16a526bd7e7a92c8ull},           {"sprite/lock", 0x1e6be9b1543ebd33ull},
        {"sprite/panel", 0x797ba3acc024d5afull},         {"sprite/play", 0x8eabe899cd1d79d3ull},
    };
    // Comparing whole maps checks the keys as well as the hashes, so a picture that is gone fails
    // just as a changed one does, and one failure reports them all together.
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace ink
