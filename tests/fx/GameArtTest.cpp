// The game's own pictures and sounds: registered with the engine's code sprites at start-up, shaded
// pictures with soft edges, and a weapon hit that is short, audible and the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <set>
#include <vector>

#include "content/MainScene.h"
#include "content/art/GameSounds.h"
#include "content/art/GameSprites.h"
#include "engine/render/CodeSprites.h"
#include "support/TestEngine.h"

namespace ink {
namespace {

TEST(GameArt, TheCurrenciesAndTheChestAreRegisteredWithTheContentAndShaded) {
    RegisterContent();
    const auto& names = eng::CodeSprites::names();
    for (const char* name : {"coin", "gem", "key", "chest"}) {
        ASSERT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
        const eng::CodeSprite s = eng::CodeSprites::Get(name);
        ASSERT_TRUE(s) << name;
        const eng::Texture* t = eng::TextureStore::Get(s.texture);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(s.size, glm::ivec2(256)) << name;
        int opaque = 0, partial = 0;
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i < t->rgba.size(); i += 4) {
            const int a = t->rgba[i + 3];
            if (a == 255)
                ++opaque;
            else if (a > 0)
                ++partial;
            if (a > 0) colours.insert(t->rgba[i] << 16 | t->rgba[i + 1] << 8 | t->rgba[i + 2]);
        }
        EXPECT_GT(opaque, 256 * 256 / 10) << name;
        EXPECT_GT(partial, 50) << name << ": edges are anti-aliased";
        EXPECT_GT(colours.size(), 8u) << name << ": shaded, not a flat silhouette";
    }
}

// Each picture is painted once a process and handed to every engine: the next start (textures dropped,
// content registered again) must get the very same pixels, not an emptied canvas.
TEST(GameArt, EveryStartOfTheProcessGetsTheSamePictures) {
    RegisterContent();
    std::vector<std::vector<std::uint8_t>> first;
    const char* const names[] = {"coin", "gem", "key", "chest"};
    for (const char* name : names)
        first.push_back(eng::TextureStore::Get(eng::CodeSprites::Get(name).texture)->rgba);
    for (int start = 0; start < 2; ++start) {
        eng::TextureStore::Clear();
        RegisterContent();
        for (std::size_t i = 0; i < std::size(names); ++i) {
            const eng::Texture* t = eng::TextureStore::Get(eng::CodeSprites::Get(names[i]).texture);
            ASSERT_NE(t, nullptr) << names[i];
            EXPECT_TRUE(t->rgba == first[i]) << names[i] << " on start " << start + 2;
        }
    }
}

TEST(GameArt, TheWeaponHitIsShortAudibleBoundedAndRepeatable) {
    const auto hit = SynthesizeWeaponHit();
    float peak = 0.0f;
    for (float v : hit->samples()) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::abs(v));
    }
    EXPECT_NEAR(peak, 0.8f, 1e-4f);
    EXPECT_LT(hit->length(), 0.3f);
    EXPECT_GT(hit->length(), 0.1f);
    EXPECT_EQ(SynthesizeWeaponHit()->samples(), hit->samples());
}

}  // namespace
}  // namespace ink
