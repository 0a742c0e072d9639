#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "GestureShapes.h"
#include "src/drawing/gesture/Recognizer.h"

namespace ink {
namespace {

// A template that dies and a new one built at the same address (possible when a template is not
// made with make_shared): the recognizer must not hand the new one the old one's preparation.
TEST(PatternCache, ANewTemplateAtADeadOnesAddressIsPreparedAfresh) {
    alignas(GesturePattern) unsigned char storage[sizeof(GesturePattern)];
    const auto placed = [&](std::vector<glm::vec2> points) {
        auto* pattern =
            new (storage) GesturePattern(*test::Pattern("placed", {test::Line(std::move(points))}));
        return std::shared_ptr<const GesturePattern>(pattern,
                                                     [](const GesturePattern* p) { p->~GesturePattern(); });
    };
    const GestureData hook = test::Drawing({test::HookPoints()});
    Recognizer r;
    auto first = placed(test::HookPoints());
    r.patterns = {first};
    EXPECT_EQ(r.Recognize(hook, true).score.score(), 1.0f);
    r.patterns.clear();
    first.reset();

    auto second = placed({{10, 100}, {80, 75}, {20, 50}, {90, 25}, {30, 0}});
    ASSERT_EQ(static_cast<const void*>(second.get()), static_cast<const void*>(storage));
    r.patterns = {second};
    EXPECT_LT(r.Recognize(hook, true).score.score(), 0.9f);
    r.patterns.clear();
}

}  // namespace
}  // namespace ink
