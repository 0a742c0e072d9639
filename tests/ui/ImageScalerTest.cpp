/*
 * Checks that an image stretched along one axis gets its other side from its sprite's aspect, and
 * that an image without a sprite keeps its size and leaves a log message. Each case puts a fresh
 * image in the same slot and calls Refresh directly. The anchors, sprite and scale type must be
 * set before that call, because the size is read straight after it with no frame in between.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiFixture.h"
#include "src/ui/ImageScaler.h"

namespace {

class Scaler : public uitest::UiTest {};

// A 200x100 sprite in a slot 400 wide (stretched across) or 300 high (stretched down).
TEST_F(Scaler, TheFreeSideFollowsTheSpriteAspect) {
    struct Case {
        ink::ImageScaler::ScaleType type;
        glm::vec2 anchorMin, anchorMax;
        glm::vec2 expected;
    };
    // The sprite is twice as wide as high: a width of 400 gives a height of 200, and a height of
    // 300 gives a width of 600.
    const Case cases[] = {
        {ink::ImageScaler::ScaleType::Width, {0, 0.5f}, {1, 0.5f}, {400, 200}},
        {ink::ImageScaler::ScaleType::Height, {0.5f, 0}, {0.5f, 1}, {600, 300}},
    };
    eng::Canvas* canvas = MakeCanvas();
    auto& slot = Child(*canvas, "Slot");
    slot.Place({0.5f, 0.5f}, {0, 0}, {400, 300});
    for (const Case& c : cases) {
        auto& rect = Child(slot.gameObject(), "Image");
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        // On the stretched side this is added to the slot's size, so if it stayed the width would
        // be 437, not 400.
        rect.SetSizeDelta({37, 11});  // whatever was authored is replaced
        auto* image = rect.gameObject().AddComponent<eng::Image>();
        eng::Sprite sprite;
        sprite.size = {200, 100};
        image->SetSprite(sprite);
        auto* scaler = rect.gameObject().AddComponent<ink::ImageScaler>();
        scaler->scaleType = c.type;
        scaler->Refresh();
        EXPECT_EQ(rect.size(), c.expected);
    }
}

TEST_F(Scaler, AnImageWithoutASpriteKeepsItsSize) {
    test::LogCatcher log;
    eng::Canvas* canvas = MakeCanvas();
    auto& rect = Child(*canvas, "Image");
    rect.Place({0.5f, 0.5f}, {0, 0}, {120, 80});
    rect.gameObject().AddComponent<eng::Image>();
    rect.gameObject().AddComponent<ink::ImageScaler>()->Refresh();
    EXPECT_EQ(rect.size(), glm::vec2(120, 80));
    EXPECT_GE(log.Count("no sprite size"), 1);
}

}  // namespace
