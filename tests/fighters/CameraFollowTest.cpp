// The camera rig: easing towards the target's offsets, the per-state offsets, and its edge cases.
#include <gtest/gtest.h>

#include "engine/render/ViewMath.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "src/fighters/CameraFollow.h"
#include "src/game/GameManager.h"
#include "support/TestEngine.h"

namespace {

using ink::GameStates;
constexpr GameStates kMenu = GameStates::Menu, kMatch = GameStates::Match, kGameOver = GameStates::GameOver,
                     kShop = GameStates::Shop;

// The rig has different offsets for each of the four states, so a state that picked another's
// values would be noticed. No frame runs in the constructor; each test decides when the camera
// starts to move.
class CameraFollowTest : public test::EngineTest {
protected:
    CameraFollowTest() {
        rigObject = scene().CreateObject("CameraRig");
        rig = rigObject->AddComponent<ink::CameraFollow>();
        rig->cam = rigObject->AddComponent<eng::Camera>();
        target = scene().CreateObject("LookPoint");
        rig->menuPositionOffsets = {4, 2, 0};
        rig->menuRotationOffsets = {0, 1, 0};
        rig->gamePositionOffsets = {8, 3, 2};
        rig->gameRotationOffsets = {0, 0, 2};
        rig->resultPositionOffsets = {5, 1, 1};
        rig->resultRotationOffsets = {0, 0.5f, 0};
        rig->shopPositionOffsets = {3, 1, 0};
        rig->shopRotationOffsets = {0, 0.8f, 0};
    }
    glm::vec3 Forward() const { return rigObject->transform().forward(); }
    // How far the camera's view is from pointing at p, in degrees.
    float AimError(glm::vec3 p) const {
        // The point must not be the camera's own position, as a zero vector cannot be normalised.
        const glm::vec3 to = glm::normalize(p - rigObject->transform().position());
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN; the clamp prevents that.
        return glm::degrees(std::acos(std::clamp(glm::dot(to, Forward()), -1.0f, 1.0f)));
    }
    eng::GameObject* rigObject = nullptr;
    ink::CameraFollow* rig = nullptr;
    eng::GameObject* target = nullptr;
};

TEST_F(CameraFollowTest, MenuSettingsPlaceTheCameraInOneStep) {
    const glm::vec3 start(1, 0, -3);
    // No frame is run: the call itself has to place the camera at (1, 0, -3) + (4, 2, 0) = (5, 2,
    // -3), looking at (1, 1, -3).
    rig->SetMenuSettings(start);
    EXPECT_EQ(rigObject->transform().position(), start + rig->menuPositionOffsets);
    EXPECT_LT(AimError(start + rig->menuRotationOffsets), 0.01f);
}

// The follow speed is 0.1 by default, so each tick leaves nine tenths of the distance: 10 units
// become 9, then 8.1.
TEST_F(CameraFollowTest, EachLateTickCoversTheSameFractionOfTheWay) {
    rig->OnGameStateChanged(kMenu, kMatch);
    rig->UpdateTarget(&target->transform());
    target->transform().SetPosition({0, 0, 10});
    const glm::vec3 goal = glm::vec3(0, 0, 10) + rig->gamePositionOffsets;
    float before = glm::distance(rigObject->transform().position(), goal);
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        const float now = glm::distance(rigObject->transform().position(), goal);
        EXPECT_NEAR(now, before * 0.9f, 1e-3f) << "tick " << i;
        before = now;
    }
    // Per tick, not per second: a frame twice as long moves the camera no farther.
    Frames(1, 1.0f / 30.0f);
    // The frame lasted 1/30 s instead of 1/60 s and the same tenth is covered. Scaling the step by
    // the frame time would fail here.
    EXPECT_NEAR(glm::distance(rigObject->transform().position(), goal), before * 0.9f, 1e-3f);
    // Long enough and it arrives, looking at the target plus the look offset.
    Frames(300);
    // After 300 ticks the share left is 0.9 to the power of 300, about 2e-14, so only rounding
    // remains.
    EXPECT_LT(glm::distance(rigObject->transform().position(), goal), 1e-3f);
    EXPECT_LT(AimError(glm::vec3(0, 0, 10) + rig->gameRotationOffsets), 0.05f);
}

// The last row depends on the one before it: 7 has no offsets of its own, so the menu offsets must
// stay, while gameState still takes the new value. Reordering the rows changes what that one
// expects.
TEST_F(CameraFollowTest, StatesPickTheirOffsetsAndOthersKeepThePrevious) {
    struct Case {
        GameStates state;
        glm::vec3 position, look;
    };
    const Case cases[] = {
        {kMatch, rig->gamePositionOffsets, rig->gameRotationOffsets},
        {kGameOver, rig->resultPositionOffsets, rig->resultRotationOffsets},
        {kShop, rig->shopPositionOffsets, rig->shopRotationOffsets},
        {kMenu, rig->menuPositionOffsets, rig->menuRotationOffsets},
        {static_cast<GameStates>(7), rig->menuPositionOffsets, rig->menuRotationOffsets},
    };
    for (const auto& c : cases) {
        rig->OnGameStateChanged(kMenu, c.state);
        EXPECT_EQ(rig->gameState, c.state);
        EXPECT_EQ(rig->currentOffset, c.position) << static_cast<int>(c.state);
        EXPECT_EQ(rig->currentRotationOffset, c.look) << static_cast<int>(c.state);
    }
}

TEST_F(CameraFollowTest, FollowsTheGameManagersStateChangesWhileEnabled) {
    ink::GameManager::GameStateChangedEvent().Invoke(kMenu, kShop);
    EXPECT_EQ(rig->currentOffset, rig->shopPositionOffsets);
    // A disabled rig must ignore the event: gameState stays at the shop although a match is
    // announced. Once enabled again it reacts to the next event.
    rig->SetEnabled(false);
    ink::GameManager::GameStateChangedEvent().Invoke(kShop, kMatch);
    EXPECT_EQ(rig->gameState, kShop);
    rig->SetEnabled(true);
    ink::GameManager::GameStateChangedEvent().Invoke(kShop, kMatch);
    EXPECT_EQ(rig->currentOffset, rig->gamePositionOffsets);
}

TEST_F(CameraFollowTest, WithoutATargetTheCameraFreezes) {
    rig->OnGameStateChanged(kMenu, kMatch);
    rig->UpdateTarget(target);
    target->transform().SetPosition({0, 0, 5});
    // Ten ticks leave about 35 % of the way, so the camera is still moving when the target is
    // taken away. Had it arrived, standing still would prove nothing.
    Frames(10);
    // UpdateTarget takes either a transform or an object, so a bare nullptr would be ambiguous;
    // the cast picks the overload.
    rig->UpdateTarget(static_cast<eng::GameObject*>(nullptr));
    const glm::vec3 p = rigObject->transform().position();
    const glm::quat r = rigObject->transform().rotation();
    target->transform().SetPosition({0, 0, -20});
    Frames(10);
    EXPECT_EQ(rigObject->transform().position(), p);
    EXPECT_EQ(rigObject->transform().rotation(), r);
    // A destroyed target reads as none too.
    auto* other = scene().CreateObject("Other");
    rig->UpdateTarget(other);
    // The rig is not told about this. It has to notice by itself that its target is gone, and
    // neither follow it nor read through the old pointer.
    scene().Destroy(other);
    Frames(3);
    EXPECT_EQ(rigObject->transform().position(), p);
}

TEST_F(CameraFollowTest, WithoutFollowingPositionItOnlyTurns) {
    rig->OnGameStateChanged(kMenu, kMatch);
    // With this off only the look direction eases. The position is compared exactly, so even a
    // tiny drift fails.
    rig->IsFollowPosition = false;
    rigObject->transform().SetPosition({10, 2, 0});
    rig->UpdateTarget(target);
    target->transform().SetPosition({0, 0, 8});
    Frames(200);
    EXPECT_EQ(rigObject->transform().position(), glm::vec3(10, 2, 0));
    EXPECT_LT(AimError(glm::vec3(0, 0, 8) + rig->gameRotationOffsets), 0.05f);
}

TEST_F(CameraFollowTest, PathModeSuspendsFollowing) {
    rig->OnGameStateChanged(kMenu, kMatch);
    rig->UpdateTarget(target);
    // The target and the match state stay set, so the flag alone has to hold the camera still.
    rig->isCameraPath = true;
    const glm::vec3 p = rigObject->transform().position();
    target->transform().SetPosition({3, 0, 3});
    Frames(5);
    EXPECT_EQ(rigObject->transform().position(), p);
}

TEST_F(CameraFollowTest, LookingAtItsOwnPositionKeepsTheRotation) {
    // The look point can coincide with the camera (an offset authored as zero): no turn, no NaN.
    rig->menuPositionOffsets = {0, 1, 0};
    // Both offsets are equal, so camera and look point are both at (2, 1, 2) and the direction
    // between them is zero.
    rig->menuRotationOffsets = {0, 1, 0};
    // Set to something other than the identity, so keeping the rotation can be told apart from
    // resetting it.
    rigObject->transform().SetRotation(eng::LookRotation({1, 0, 0}));
    rig->SetMenuSettings({2, 0, 2});
    const glm::quat q = rigObject->transform().rotation();
    EXPECT_FALSE(std::isnan(q.w));
    EXPECT_LT(eng::AngleBetween(q, eng::LookRotation({1, 0, 0})), 1e-3f);
}

TEST_F(CameraFollowTest, FactorsOutsideZeroToOneAreClamped) {
    // A move factor of 3 counts as 1, which lands exactly on the offset instead of beyond it.
    rig->SetSettings({0, 0, 0}, {5, 0, 0}, {0, 0, 0}, 3.0f, -1.0f, true);
    EXPECT_EQ(rigObject->transform().position(), glm::vec3(5, 0, 0));  // no overshoot
    const glm::quat q = rigObject->transform().rotation();
    // The look offset changes but a factor of -1 counts as 0, so the rotation must stay exactly as
    // it was.
    rig->SetSettings({0, 0, 0}, {5, 0, 0}, {0, 0, 1}, 0.0f, -1.0f, true);
    EXPECT_EQ(rigObject->transform().rotation(), q);  // a negative factor does not turn away
}

TEST_F(CameraFollowTest, WakingHidesTheFireAndAuthoredSettingsLoad) {
    auto* fire = scene().CreateObject("Fire");
    {
        // fireRoot is only assigned after AddComponent has returned, so the rig must not wake
        // before the scope closes, or it would find no fire to hide. That is why the check stands
        // outside the braces.
        eng::Scene::BuildScope build(scene());
        auto* second = scene().CreateObject("Rig2")->AddComponent<ink::CameraFollow>();
        second->fireRoot = fire;
    }
    EXPECT_FALSE(fire->activeSelf());

    const auto settings = eng::Resources::Load<ink::CameraSettings>("Data/CameraSettings");
    ASSERT_NE(settings, nullptr);
    rig->ApplySettings(*settings);
    EXPECT_EQ(rig->gamePositionOffsets, settings->gamePositionOffsets);
    // Zero would leave the camera where it is for good, and anything above 1 would be clamped.
    EXPECT_GT(rig->cameraFollowSpeed, 0.0f);
    EXPECT_LE(rig->cameraFollowSpeed, 1.0f);
    EXPECT_NE(settings->menuPositionOffsets, settings->gamePositionOffsets);
}

// The player starts at the near end of the walkway and walks towards +z: the authored camera sees
// the arena from the side that puts the player on the left and "forward" to the right, in every state.
TEST_F(CameraFollowTest, AuthoredViewsShowWalkingForwardAsGoingRight) {
    const auto settings = eng::Resources::Load<ink::CameraSettings>("Data/CameraSettings");
    ASSERT_NE(settings, nullptr);
    rig->ApplySettings(*settings);
    rig->UpdateTarget(&target->transform());
    target->transform().SetPosition({0, 0, -4});
    eng::Camera& camera = *rig->Cam();
    for (const GameStates state : {kMenu, kMatch, kGameOver, kShop}) {
        rig->OnGameStateChanged(kMenu, state);
        // Long enough for the rig to settle in each state, as the views are judged at rest and not
        // on the way from the previous one.
        Frames(300);
        const glm::vec3 player =
            camera.WorldToViewportPoint(target->transform().position() + glm::vec3(0, 1, 0));
        // A point one unit further along +z at the same height. Viewport x grows to the right, so
        // it must come out to the right of the player by at least a hundredth of the picture.
        const glm::vec3 ahead =
            camera.WorldToViewportPoint(target->transform().position() + glm::vec3(0, 1, 1));
        EXPECT_GT(ahead.x, player.x + 0.01f) << "state " << static_cast<int>(state);
        EXPECT_GT(player.z, 0.0f) << "state " << static_cast<int>(state);  // in front of the camera
        // Only the match view has to keep the player in the left half; the other states just need
        // the direction to read correctly.
        if (state == kMatch) {
            EXPECT_LT(player.x, 0.5f);
        }
    }
}

// The rows cover a vector that is too short, an element that is not a number, speeds on either
// side of 0..1, and an unknown key.
TEST(CameraSettingsJson, BadFieldsAreNamed) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"gamePositionOffsets": [1, 2]})", "gamePositionOffsets"},
        {R"({"menuRotationOffsets": [1, "up", 3]})", "menuRotationOffsets"},
        {R"({"cameraFollowSpeed": 1.5})", "cameraFollowSpeed"},
        {R"({"cameraLookSpeed": -0.1})", "cameraLookSpeed"},
        {R"({"cameraSpeed": 0.1})", "cameraSpeed"},
    };
    for (const auto& c : cases) {
        try {
            nlohmann::json::parse(c.json).get<ink::CameraSettings>();
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    const auto ok = nlohmann::json::parse(R"({"shopPositionOffsets": [1, 2, 3]})").get<ink::CameraSettings>();
    EXPECT_EQ(ok.shopPositionOffsets, glm::vec3(1, 2, 3));
    // A field left out of the JSON keeps its default. The nine tenths per tick expected by the
    // easing test rest on this value.
    EXPECT_FLOAT_EQ(ok.cameraFollowSpeed, 0.1f);
}

}  // namespace

// Two fighters in a match: the rig stands back just enough to keep both inside the middle of the
// picture, above the drawing panel and under the health panels, and never cuts.
class FightFramingTest : public CameraFollowTest {
protected:
    // ASSERT macros cannot be used in a constructor, so a failed load is passed over here and the
    // base fixture's offsets stay in place. The rig frames both fighters only with a second target
    // and the match state, which is why both are set.
    FightFramingTest() {
        const auto settings = eng::Resources::Load<ink::CameraSettings>("Data/CameraSettings");
        if (settings) rig->ApplySettings(*settings);
        second = scene().CreateObject("BotLookPoint");
        rig->UpdateTarget(target);
        rig->secondTarget = second;
        rig->OnGameStateChanged(kMenu, kMatch);
    }
    // Both bodies' heads and feet as the real camera sees them.
    void ExpectFramed(const char* what) {
        const ink::FightFraming& f = rig->framing;
        // The margin on each side: a widthShare of 0.8 would give 0.1, so x has to lie between 0.1
        // and 0.9. The checks allow 0.01 more for easing that has not quite finished.
        const float side = 0.5f * (1.0f - f.widthShare);
        // Each look point is widened to a head point above it and a feet point below it, giving
        // four points that must all lie in the frame.
        for (eng::GameObject* fighter : {target, second})
            for (float dy : {f.headRise, -f.feetDrop}) {
                const glm::vec3 v =
                    rig->Cam()->WorldToViewportPoint(fighter->transform().position() + glm::vec3(0, dy, 0));
                EXPECT_GE(v.x, side - 0.01f) << what;
                EXPECT_LE(v.x, 1.0f - side + 0.01f) << what;
                EXPECT_GE(v.y, f.lowestFeet - 0.01f) << what;
                EXPECT_LE(v.y, f.highestHead + 0.01f) << what;
            }
    }
    eng::GameObject* second = nullptr;
};

TEST_F(FightFramingTest, BothFightersFitAtEverySeparationItCanReach) {
    struct Case {
        glm::vec3 player, bot;
    };
    // The first three rows are 1, 7 and 10 apart and must stay in growing order for the distance
    // check below. The fourth tests height.
    const Case cases[] = {
        {{0, 1, -0.5f}, {0, 1, 0.5f}},  // clinched: the closest view
        {{0, 1, -3.5f}, {0, 1, 3.5f}},  // the start points
        {{0, 1, -6.0f}, {0, 1, 4.0f}},  // across the whole walkway
        {{0, 1, -2.0f}, {0.5f, 4, 5.5f}},  // a bot knocked high over the far end
    };
    float lastDistance = 0.0f;
    for (const Case& c : cases) {
        target->transform().SetPosition(c.player);
        second->transform().SetPosition(c.bot);
        Frames(120);
        ExpectFramed(("player " + std::to_string(c.player.z) + " bot " + std::to_string(c.bot.z)).c_str());
        const float distance = glm::distance(rigObject->transform().position(), 0.5f * (c.player + c.bot));
        // The row is recognised by its address, which works only because the loop variable is a
        // reference and not a copy.
        if (&c == &cases[0]) {
            EXPECT_LT(distance, rig->framing.minDistance * 1.2f) << "clinched, it comes close";
        }
        // The last row is left out: its fighters are 7.5 apart along z, less than the 10 before
        // it, so the camera may come closer again. The 0.05 allows for easing that is still
        // settling.
        if (&c < &cases[3]) {
            EXPECT_GE(distance, lastDistance - 0.05f) << "farther apart never comes closer";
        }
        lastDistance = distance;
    }
    // Out of reach: it stops at its farthest and leaves the rest to the edge marker.
    target->transform().SetPosition({0, 1, -6});
    second->transform().SetPosition({0, 1, 60});
    Frames(120);
    // The fighters stand at z = -6 and z = 60, so the middle the camera keeps its distance from is
    // at z = 27.
    EXPECT_NEAR(glm::distance(rigObject->transform().position(), glm::vec3(0, 1, 27)), rig->framing.maxDistance, 0.1f);
}

TEST_F(FightFramingTest, EasesInRealTimeWithoutCutsAndLetsGoOutsideTheMatch) {
    target->transform().SetPosition({0, 1, -3.5f});
    second->transform().SetPosition({0, 1, 3.5f});
    Frames(120);
    // A knock that throws the bot across the arena: the camera follows in small steps.
    second->transform().SetPosition({0, 2, 6.5f});
    // Thirty frames are half a second of real time but only 0.05 s of game time. Easing by game
    // time would hardly have moved the camera by then.
    eng::Time::SetTimeScale(0.1f);
    const glm::vec3 from = rigObject->transform().position();
    std::vector<float> steps;
    for (int i = 0; i < 30; ++i) {
        const glm::vec3 before = rigObject->transform().position();
        Frames(1);
        steps.push_back(glm::distance(before, rigObject->transform().position()));
    }
    // The time scale is global, so it is put back before anything else runs.
    eng::Time::SetTimeScale(1.0f);
    const float largest = *std::max_element(steps.begin(), steps.end());
    const float travelled = glm::distance(from, rigObject->transform().position());
    EXPECT_GT(travelled, 1.0f);
    // For 2 units travelled in all, no single frame may cover 0.4 or more.
    EXPECT_LT(largest, 0.2f * travelled) << "no frame takes a big share of the way";
    // Easing by a fixed share of the remaining way would make the first step the largest. This
    // asks for a start that builds up speed instead.
    EXPECT_LT(steps.front(), 0.7f * largest) << "it sets off gently";
    ExpectFramed("after half a real second of slow motion");

    // Without the second fighter (it fell) the plain follow takes over again.
    rig->secondTarget = nullptr;
    EXPECT_FALSE(rig->IsFramingBoth());
    // The second target is put back first, so that leaving the match is the only reason left for
    // the framing to let go.
    rig->secondTarget = second;
    rig->OnGameStateChanged(kMatch, kGameOver);
    EXPECT_FALSE(rig->IsFramingBoth());
}
