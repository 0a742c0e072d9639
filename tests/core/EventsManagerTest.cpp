/*
 * Exercises the string-keyed event bus: who is called by a send, in what order, and what is left
 * in a key's list afterwards. A send works on the handlers listed when it began, so changes made
 * by a handler show up from the next send. Subscribing with true makes an entry that is removed
 * after one event. Handlers are passed as plain pointers and must outlive their subscriptions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/core/StateAnimatorListener.h"
#include "support/TestEngine.h"

namespace {

struct Handler : ink::IEventHandler {
    explicit Handler(std::string name = {}, std::vector<std::string>* log = nullptr)
        : name(std::move(name)), log(log) {}
    void OnEvent(const std::string& key, const ink::EventParams& pars) override {
        ++calls;
        lastKey = key;
        lastParamCount = pars.size();
        if (log) log->push_back(name);
        // The hook runs last, so whatever it changes on the bus, this call is already counted and
        // logged.
        if (react) react();
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> react;
    int calls = 0;
    std::string lastKey;
    std::size_t lastParamCount = 0;
};

class EventsManagerTest : public test::EngineTest {
protected:
    ink::EventsManager& bus() { return ink::EventsManager::Instance(); }
};

TEST_F(EventsManagerTest, SendingToAnUnknownKeyDoesNothingAndMakesNoList) {
    bus().Send("Nobody/Listens");
    EXPECT_FALSE(bus().HasKey("Nobody/Listens"));
    Handler h;
    // Unsubscribing from an unknown key must not create its list either.
    bus().Unsubscribe("Nobody/Listens", &h);
    EXPECT_FALSE(bus().HasKey("Nobody/Listens"));
}

TEST_F(EventsManagerTest, AutoUnsubscribingHandlersGetExactlyOneSend) {
    Handler once, always;
    bus().Subscribe(ink::EventKeys::GameStartDrawing, &once, true);
    bus().Subscribe(ink::EventKeys::GameStartDrawing, &always, false);
    for (int i = 0; i < 3; ++i) bus().Send(ink::EventKeys::GameStartDrawing, {1, std::string("x")});
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(always.calls, 3);
    EXPECT_EQ(always.lastKey, "Game/StartDrawing");
    EXPECT_EQ(always.lastParamCount, 2u);
    // The once entry was dropped after the first of three sends, which leaves the permanent one.
    EXPECT_EQ(bus().HandlerCount(ink::EventKeys::GameStartDrawing), 1u);
}

TEST_F(EventsManagerTest, ChangesMadeDuringASendCountFromTheNextSend) {
    std::vector<std::string> order;
    Handler a("a", &order), b("b", &order), c("c", &order), late("late", &order),
        lateOnce("lateOnce", &order);
    a.react = [&] { bus().Unsubscribe("k", &a); };  // leaves itself
    b.react = [&] {
        bus().Unsubscribe("k", &c);  // c was in the list when the send began: still called now
        bus().Subscribe("k", &late, false);
        bus().Subscribe("k", &lateOnce, true);  // must still get its one event, from the next send
    };
    for (Handler* h : {&a, &b, &c}) bus().Subscribe("k", h, false);
    bus().Send("k");
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    order.clear();
    // Without this, b would subscribe late and lateOnce again on the second send and the lists
    // below would grow.
    b.react = nullptr;
    bus().Send("k");
    // a and c are gone and the two late ones follow b in the order they joined. lateOnce was added
    // during the first send, so that send's clean-up must not have removed it unheard.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "late", "lateOnce"}));
    order.clear();
    bus().Send("k");
    EXPECT_EQ(order, (std::vector<std::string>{"b", "late"}));  // the auto one had its single send
}

TEST_F(EventsManagerTest, KeysCompareExactly) {
    Handler h;
    bus().Subscribe("Game/StopDrawing", &h, false);
    bus().Send("game/stopdrawing");
    // The trailing space alone makes this a different key, just as the lower case does above.
    bus().Send("Game/StopDrawing ");
    EXPECT_EQ(h.calls, 0);
    bus().Send(ink::EventKeys::GameStopDrawing);
    EXPECT_EQ(h.calls, 1);
}

TEST_F(EventsManagerTest, ASubscriptionPerSubscribeAndUnsubscribeTakesTheFirst) {
    Handler h;
    bus().Subscribe("k", &h, false);
    bus().Subscribe("k", &h, true);
    bus().Send("k");
    EXPECT_EQ(h.calls, 2);
    // The auto entry removed the handler's first subscription; one remains (the auto one).
    EXPECT_EQ(bus().HandlerCount("k"), 1u);
    bus().Send("k");
    // The remaining auto entry gives the third call and then removes itself, which brings the
    // count to 0.
    EXPECT_EQ(h.calls, 3);
    EXPECT_EQ(bus().HandlerCount("k"), 0u);
    EXPECT_TRUE(bus().HasKey("k"));  // the list stays once made
}

// A plain TEST, because it builds its own engines; the inner block destroys the first before the
// second is made.
TEST(EventsManagerLifetimeTest, TheBusStartsEmptyWithEachEngine) {
    Handler h;
    {
        eng::Engine engine(std::make_unique<eng::ManualClock>());
        ink::EventsManager::Instance().Subscribe("persist", &h, false);
    }
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    ink::EventsManager::Instance().Send("persist");
    // The send comes first, so this shows both that the old subscription is gone and that sending
    // did not make a new list.
    EXPECT_FALSE(ink::EventsManager::Instance().HasKey("persist"));
    EXPECT_EQ(h.calls, 0);
}

TEST_F(EventsManagerTest, StateAnimatorListenerSendsItsKeyWhenTheStateIsLeft) {
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddTrigger("Hide");
    c->AddState("Shown").AddBehaviour<ink::StateAnimatorListener>().exitKey = "Screen/Hidden";
    c->AddState("Gone");
    c->AddTransition("Shown", "Gone").When("Hide");
    auto* animator = scene().CreateObject("screen")->AddComponent<eng::Animator>();
    animator->SetController(c);
    Handler h;
    bus().Subscribe("Screen/Hidden", &h, false);
    Frames(2);
    // Being in Shown sends nothing; the key goes out on leaving, once and without parameters.
    EXPECT_EQ(h.calls, 0);
    animator->SetTrigger("Hide");
    Frames(1);
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.lastParamCount, 0u);
    // Staying in Gone for more frames must not repeat the event.
    Frames(3);
    EXPECT_EQ(h.calls, 1);
}

}  // namespace
