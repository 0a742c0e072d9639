/*
 * Walks a fighter into a trigger box and follows the speed buff from pick-up to expiry. The
 * collision manager links the body's markers to the character, whose movement then carries the
 * buff's speed and flag.
 */
#include <gtest/gtest.h>

#include "RagdollScene.h"
#include "src/fighters/AddSpeedBuff.h"
#include "src/fighters/Character.h"
#include "src/fighters/CollisionManager.h"

namespace {

using test::RagdollTest;

TEST_F(RagdollTest, AFighterWalkingIntoASpeedPickUpGetsTheBuffOnce) {
    auto* f = Spawn({0.0f, 0.0f, 0.0f}, 0.0f, false);
    auto* fighter = f->AddComponent<ink::Character>();  // drives its movement every frame
    fighter->characterMovement = &Movement(f);
    ink::CollisionManager::AddBodyMarkers(*f);
    f->AddComponent<ink::CollisionManager>()->character = fighter;

    auto* pickUp = scene().CreateObject("pickUp");
    pickUp->transform().SetPosition({0.0f, 0.5f, 3.0f});
    auto* zone = pickUp->AddComponent<eng::BoxCollider>();
    zone->SetSize({1.0f, 1.0f, 0.5f});
    zone->SetIsTrigger(true);
    auto* buff = pickUp->AddComponent<ink::AddSpeedBuff>();
    buff->speed = 6.0f;
    buff->time = 2.0f;

    Seconds(0.5f);
    Movement(f).OnDraggingStart(ink::DragType::Right);
    bool buffed = false;
    // Stops on the first buffed frame, or gives up after two seconds, so the checks below see the
    // buff when it is fresh.
    for (int i = 0; i < 120 && !buffed; ++i) {
        engine.Step(1.0f / 60.0f);
        buffed = Movement(f).isBuffSpeed;
    }
    ASSERT_TRUE(buffed);
    EXPECT_EQ(Movement(f).buffSpeed, 6.0f);
    EXPECT_EQ(Movement(f).speed, 6.0f);
    // The pick-up may outlive the frame that used it, so one more runs before the search.
    Frames(1);
    EXPECT_EQ(scene().Find("pickUp"), nullptr);  // used up
    EXPECT_TRUE(Movement(f).isBuffSpeed);
    // Just past the buff's 2 seconds.
    Seconds(2.1f);
    EXPECT_FALSE(Movement(f).isBuffSpeed);
}

}  // namespace
