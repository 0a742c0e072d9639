// The drawing hint's hand on the real game canvas: it traces the ghost of the shown template on
// real time, rests on the last point, starts over, moves to a new template and hides without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/MainScene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFixture.h"
#include "src/core/TimeManager.h"
#include "src/drawing/gesture/GestureJson.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/TutorialHand.h"

namespace {

using ink::GameCanvas;
using ink::TutorialHand;

constexpr float kFrame = 1.0f / 60.0f;

class TutorialHandTest : public uitest::UiTest {
protected:
    void SetUp() override {
        ink::RegisterContent();
        eng::GameObject* root = eng::Resources::Instantiate("Screens/GameCanvas");
        ASSERT_NE(root, nullptr);
        canvas = root->GetComponent<GameCanvas>();
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(canvas->handTutorialDraw);
        tracer = canvas->handTutorialDraw->GetComponent<TutorialHand>();
        ASSERT_NE(tracer, nullptr);
        // The panel opens with the hint on, as in a tutorial location; drawing slows the game.
        canvas->SetActiveWeaponCreateModule(true, false);
        canvas->SetActiveTutorDraw(true);
        ink::TimeManager::SetTimeScale(0.05f);
    }
    void TearDown() override { ink::TimeManager::SetTimeScale(1.0f); }

    static ink::GestureInfo Template(const std::string& name) {
        static const auto source = ink::GesturePatternsFromContent(eng::Resources::ContentRoot());
        ink::GestureInfo info;
        info.gesturePatternPath = "Gestures/" + name;
        info.gesturePattern = source(info.gesturePatternPath);
        return info;
    }

    bool HandShown() const { return tracer->hand && tracer->hand->gameObject().activeInHierarchy(); }
    // The fingertip and the ghost's points, in window pixels.
    glm::vec2 Tip() const { return tracer->hand->LocalPointToScreen({0.0f, 0.0f}); }
    glm::vec2 Ghost(glm::vec2 local) const {
        return canvas->patternLine->rectTransform().LocalPointToScreen(local);
    }
    glm::vec2 GhostFirst() const { return Ghost(canvas->patternLine->lines().front().points.front()); }
    glm::vec2 GhostLast() const { return Ghost(canvas->patternLine->lines().back().points.back()); }
    float GhostDistance(glm::vec2 p) const {
        float best = 1e9f;
        for (const auto& line : canvas->patternLine->lines())
            for (std::size_t i = 1; i < line.points.size(); ++i) {
                const glm::vec2 a = Ghost(line.points[i - 1]), b = Ghost(line.points[i]);
                const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
                best = std::min(best, glm::distance(p, a + t * (b - a)));
            }
        return best;
    }
    // The ghost's drawn length, in the canvas units the hand's speed is given in.
    float GhostLength() const {
        float length = 0.0f;
        for (const auto& line : canvas->patternLine->lines())
            for (std::size_t i = 1; i < line.points.size(); ++i)
                length += glm::distance(line.points[i - 1], line.points[i]);
        return length;
    }

    GameCanvas* canvas = nullptr;
    TutorialHand* tracer = nullptr;
};

TEST_F(TutorialHandTest, TracesEachTemplatesDashesOnRealTimeRestsAndStartsOver) {
    // An open line, a closed one and a template of two lines; each arrives while the hand is busy
    // on the one before.
    for (const char* name : {"Wave", "Square", "Axe"}) {
        SCOPED_TRACE(name);
        canvas->SetupPreset(Template(name));
        Frames(1);
        ASSERT_TRUE(HandShown());
        EXPECT_LT(glm::distance(Tip(), GhostFirst()), 0.5f);
        // The hand lies over the panel without taking its first touch.
        const auto hits = eng::UiEventSystem::RaycastAll(Tip());
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().object, &canvas->drawPlane->gameObject());

        const float step = tracer->speed * kFrame;
        const int drawFrames = static_cast<int>(GhostLength() / tracer->speed / kFrame);
        for (int frame = 0; frame + 2 < drawFrames; ++frame) {
            Frames(1);
            ASSERT_LT(GhostDistance(Tip()), 0.5f) << "frame " << frame;
        }
        EXPECT_GT(glm::distance(Tip(), GhostLast()), step);  // not there yet
        Frames(3);
        EXPECT_LT(glm::distance(Tip(), GhostLast()), 0.5f);
        const int restFrames = static_cast<int>(tracer->restSeconds / kFrame);
        Frames(restFrames - 3);
        EXPECT_LT(glm::distance(Tip(), GhostLast()), 0.5f) << "resting";
        Frames(3);
        EXPECT_LT(glm::distance(Tip(), GhostFirst()), 2.0f * step) << "started over";
        Frames(drawFrames / 2);
    }
}

TEST_F(TutorialHandTest, HidesWithoutATemplateAndStartsFromTheFirstPointWhenShownAgain) {
    Frames(2);
    EXPECT_FALSE(HandShown()) << "no template yet";
    canvas->SetupPreset(Template("Wave"));
    Frames(30);
    ASSERT_TRUE(HandShown());
    EXPECT_GT(glm::distance(Tip(), GhostFirst()), 10.0f);
    // A finished stroke takes the template away.
    canvas->patternDraw->pattern = nullptr;
    Frames(1);
    EXPECT_FALSE(HandShown());
    canvas->SetupPreset(Template("Wave"));
    Frames(1);
    EXPECT_TRUE(HandShown());
    EXPECT_LT(glm::distance(Tip(), GhostFirst()), 0.5f);
    // The hint switched off and on again, with the same template.
    Frames(30);
    canvas->SetActiveTutorDraw(false);
    Frames(10);
    canvas->SetActiveTutorDraw(true);
    Frames(1);
    EXPECT_LT(glm::distance(Tip(), GhostFirst()), tracer->speed * kFrame + 0.5f);
}

}  // namespace
