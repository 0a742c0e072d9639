#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "src/fighters/CharacterMovement.h"
#include "support/TestEngine.h"

namespace {

using ink::DragType;

// A weightless body to move, and the movement on it; CustomUpdate is called as the fighter does.
class MovementTest : public test::EngineTest {
protected:
    MovementTest() {
        engine.AddSystem<eng::PhysicsSystem>();
        auto* go = scene().CreateObject("fighter");
        body = go->AddComponent<eng::Rigidbody>();
        body->SetUseGravity(false);
        go->AddComponent<eng::SphereCollider>()->SetRadius(0.2f);
        movement = go->AddComponent<ink::CharacterMovement>();
        movement->SetMoveableRB(body);
    }
    // One frame tick: the fighter drives the body, then the frame runs.
    glm::vec3 Tick() {
        movement->CustomUpdate();
        const glm::vec3 v = body->velocity();
        engine.Step(1.0f / 60.0f);
        return v;
    }
    eng::Rigidbody* body = nullptr;
    ink::CharacterMovement* movement = nullptr;
};

TEST_F(MovementTest, ThePlayerFollowsTheDrag) {
    struct Case {
        const char* what;
        float back;
        std::function<void(ink::CharacterMovement&)> input;
        float expectZ;
    } cases[] = {
        {"right walks forward", 3.0f, [](auto& m) { m.OnDraggingStart(DragType::Right); }, 3.0f},
        {"left walks back", 3.0f, [](auto& m) { m.OnDraggingStart(DragType::Left); }, -3.0f},
        {"left with back 0 stands", 0.0f, [](auto& m) { m.OnDraggingStart(DragType::Left); }, 0.0f},
        {"release while walking back stops at once", 3.0f,
         [](auto& m) {
             m.OnDraggingStart(DragType::Left);
             m.CustomUpdate();
             m.OnDraggingEnd();
         },
         0.0f},
    };
    for (const auto& c : cases) {
        movement->back = c.back;
        body->SetVelocity({0.3f, -1.0f, 0.7f});
        c.input(*movement);
        const glm::vec3 v = Tick();
        // The whole velocity is replaced, vertical part included.
        EXPECT_EQ(v, glm::vec3(0.0f, 0.0f, c.expectZ)) << c.what;
        movement->OnDraggingEnd();
    }
}

TEST_F(MovementTest, ThePlayerIgnoresTheBotSpeed) {
    movement->speed = 5.0f;  // a stun zeroes this; it must not stop the player either way
    movement->OnDraggingStart(DragType::Right);
    EXPECT_EQ(Tick().z, movement->BaseSpeed());
}

TEST_F(MovementTest, ABotWalksItsDirectionAtItsSpeed) {
    test::LogCatcher log;
    movement->isPlayer = false;
    movement->SetDirection(-1);
    movement->StartMove();
    EXPECT_EQ(Tick(), glm::vec3(0.0f, 0.0f, -movement->BaseSpeed()));
    movement->SwitchDirection();
    EXPECT_EQ(Tick().z, movement->BaseSpeed());
    EXPECT_EQ(log.Count("set wrong direction"), 0);
    // A direction that is neither way is stored, logged, and stops the bot.
    movement->SetDirection(0);
    EXPECT_EQ(log.Count("set wrong direction"), 1);
    EXPECT_EQ(movement->Direction(), 0);
    EXPECT_EQ(Tick(), glm::vec3(0.0f));
    movement->SetDirection(1);
    movement->StopMove();
    EXPECT_EQ(Tick(), glm::vec3(0.0f));
}

TEST_F(MovementTest, SpeedBuffs) {
    movement->isPlayer = false;
    movement->baseSpeed = 3.0f;
    // A buff of time 0 ends on the next frame tick.
    movement->BuffSpeed(0.0f, 6.0f);
    EXPECT_TRUE(movement->isBuffSpeed);
    EXPECT_EQ(movement->speed, 6.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(movement->isBuffSpeed);
    EXPECT_EQ(movement->speed, 6.0f);  // only a speed of about 0 is put back to the base speed

    // While a buff runs, starting to move uses the buff's speed.
    movement->StopMove();
    movement->BuffSpeed(1.0f, 5.0f);
    movement->StopMove();
    movement->StartMove();
    EXPECT_EQ(movement->speed, 5.0f);
    // A stun zeroed the speed: when the buff ends, the base speed comes back.
    movement->StopMove();
    for (int i = 0; i < 70; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(movement->isBuffSpeed);
    EXPECT_EQ(movement->speed, 3.0f);

    // Two buffs: the first to end clears the flag.
    movement->BuffSpeed(0.5f, 4.0f);
    movement->BuffSpeed(2.0f, 7.0f);
    for (int i = 0; i < 40; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(movement->isBuffSpeed);
    EXPECT_EQ(movement->speed, 7.0f);
}

}  // namespace
