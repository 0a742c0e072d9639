// A weapon hit's feedback: a flash where it struck that is gone a moment later, and a shake of the
// picture on a hard hit that settles back exactly where the camera was (and none with reduced motion).
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "src/drawing/MatchContext.h"
#include "src/fighters/CameraFollow.h"
#include "src/fighters/HitFeedback.h"
#include "support/TestEngine.h"

namespace {

class HitFeedbackTest : public test::EngineTest {
protected:
    HitFeedbackTest() {
        rigObject = scene().CreateObject("CameraRig");
        rig = rigObject->AddComponent<ink::CameraFollow>();
        rig->cam = rigObject->AddComponent<eng::Camera>();
        feedback = rigObject->AddComponent<ink::HitFeedback>();
        feedback->cameraFollow = rig;
        rigObject->transform().SetPosition({-9, 3, 0});
    }
    int Flashes() { return scene().Find("HitFlash") ? 1 : 0; }  // one at a time in these tests
    eng::GameObject* rigObject = nullptr;
    ink::CameraFollow* rig = nullptr;
    ink::HitFeedback* feedback = nullptr;
};

TEST_F(HitFeedbackTest, EveryHitFlashesBrieflyAndOnlyAHardOneShakesThePicture) {
    const glm::vec3 still = rigObject->transform().position();
    ink::MatchContext::OnWeaponHit().Invoke({{0, 1.2f, 0.5f}, 300.0f, false});
    Frames(2);
    EXPECT_EQ(Flashes(), 1);
    EXPECT_EQ(rigObject->transform().position(), still) << "a plain hit does not shake";
    Frames(static_cast<int>(feedback->flashSeconds * 60.0f) + 2);
    EXPECT_EQ(Flashes(), 0);

    ink::MatchContext::OnWeaponHit().Invoke({{0, 1.2f, 0.5f}, 600.0f, true});
    float largest = 0.0f;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        largest = std::max(largest, glm::distance(rigObject->transform().position(), still));
    }
    EXPECT_GT(largest, 0.001f);
    EXPECT_LT(largest, 0.2f) << "a small shake, not a jump";
    Frames(20);
    EXPECT_FALSE(rig->IsShaking());
    EXPECT_LT(glm::distance(rigObject->transform().position(), still), 1e-4f) << "it settles where it was";

    feedback->reducedMotion = true;
    ink::MatchContext::OnWeaponHit().Invoke({{0, 1.2f, 0.5f}, 600.0f, true});
    Frames(3);
    EXPECT_FALSE(rig->IsShaking());
    EXPECT_EQ(Flashes(), 1);
}

TEST_F(HitFeedbackTest, ADisabledRigIgnoresHits) {
    feedback->SetEnabled(false);
    ink::MatchContext::OnWeaponHit().Invoke({{0, 1, 0}, 600.0f, true});
    Frames(2);
    EXPECT_EQ(Flashes(), 0);
    EXPECT_EQ(feedback->flashesShown(), 0);
}

}  // namespace
