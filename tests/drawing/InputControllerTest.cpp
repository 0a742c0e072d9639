/*
 * Checks that InputController translates the movement area's event keys into drag start and drag
 * end callbacks carrying a side. Keys go through the shared EventsManager, and the fixture records
 * each callback in order so that a test can compare the whole sequence. Subscription follows the
 * object's active state, which the last test switches off and on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/drawing/InputController.h"
#include "support/TestEngine.h"

namespace {

using ink::DragType;

class InputControllerTest : public test::EngineTest {
protected:
    InputControllerTest() {
        controller = scene().CreateObject("InputController")->AddComponent<ink::InputController>();
        controller->OnDraggingStart.Subscribe([this](DragType t) { seen.push_back({true, t}); });
        controller->OnDraggingEnd.Subscribe([this](DragType t) { seen.push_back({false, t}); });
    }
    // One recorded callback: start is true for a drag start and false for an end. The defaulted
    // comparison lets whole vectors be compared.
    struct Seen {
        bool start;
        DragType type;
        bool operator==(const Seen&) const = default;
    };
    ink::InputController* controller = nullptr;
    std::vector<Seen> seen;
};

TEST_F(InputControllerTest, MovementAreaKeysBecomeTypedDrags) {
    struct Case {
        const char* key;
        Seen expected;
    };
    const Case cases[] = {
        {ink::EventKeys::GameStartDraggingLeft, {true, DragType::Left}},
        {ink::EventKeys::GameStopDraggingLeft, {false, DragType::Left}},
        {ink::EventKeys::GameStartDraggingRight, {true, DragType::Right}},
        {ink::EventKeys::GameStopDraggingRight, {false, DragType::Right}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared for each key, so an extra or missing callback shows up against the one expected.
        seen.clear();
        ink::EventsManager::Instance().Send(c.key);
        EXPECT_EQ(seen, std::vector<Seen>{c.expected});
    }
    seen.clear();
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStartDrawing);
    // Called directly, bypassing the manager, to reach the controller's own handling of a key it
    // does not know.
    controller->OnEvent("Game/Unknown", {});
    EXPECT_TRUE(seen.empty());
}

// The second start does not produce an end for the left side, so listeners must handle a change of
// side themselves.
TEST_F(InputControllerTest, LeftThenRightWithoutReleaseRaisesBothStarts) {
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStartDraggingLeft);
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStartDraggingRight);
    EXPECT_EQ(seen, (std::vector<Seen>{{true, DragType::Left}, {true, DragType::Right}}));
}

TEST_F(InputControllerTest, DisabledControllerHearsNothingAndResubscribesOnce) {
    controller->gameObject().SetActive(false);
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStartDraggingLeft);
    EXPECT_TRUE(seen.empty());
    controller->gameObject().SetActive(true);
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStartDraggingLeft);
    EXPECT_EQ(seen.size(), 1u);
    // A second subscription on re-enabling would leave two handlers and report every drag twice.
    EXPECT_EQ(ink::EventsManager::Instance().HandlerCount(ink::EventKeys::GameStartDraggingLeft), 1u);
}

}  // namespace
