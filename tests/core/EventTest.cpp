#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/Event.h"

namespace {

TEST(EventTest, RaisesInOrderAndSurvivesChangesFromItsHandlers) {
    ink::Event<int> e;
    std::vector<std::string> calls;
    ink::Event<int>::Id second = 0;
    e.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Unsubscribe(second);                                // not called this time
        e.Subscribe([&](int) { calls.push_back("added"); });  // first called next time
    });
    second = e.Subscribe([&](int) { calls.push_back("second"); });
    e.Subscribe([&](int) { calls.push_back("third"); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third"}));
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "third", "added"}));
}

TEST(EventTest, OwnerKeysInvokeAndClearAndCopies) {
    ink::Event<> e;
    int a = 0, b = 0, late = 0;
    const int owner = 0;
    e.Subscribe(&owner, [&] { ++a; });
    e.Subscribe(&owner, [&] { ++b; });
    EXPECT_TRUE(e.Unsubscribe(&owner));  // the owner's latest subscription
    e();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    ink::Event<> copy = e;
    EXPECT_TRUE(copy.empty());  // a copy does not call the original's listeners

    e.Subscribe([&] { e.Subscribe([&] { ++late; }); });
    e.InvokeAndClear();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(e.size(), 1u);  // only the one added during the raise is left
    e.Invoke();
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(e.Unsubscribe(ink::Event<>::Id{0}));
}

}  // namespace

namespace {

TEST(EventTest, ClearDropsEverySubscriptionInsideOrOutsideARaise) {
    ink::Event<> e;
    int calls = 0;
    for (int i = 0; i < 5; ++i) e.Subscribe([&] { ++calls; });
    e.Clear();
    EXPECT_TRUE(e.empty());
    e.Invoke();
    EXPECT_EQ(calls, 0);

    e.Subscribe([&] {
        ++calls;
        e.Clear();  // the handlers after this one are not called
    });
    e.Subscribe([&] { calls += 100; });
    e.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(e.empty());
}

}  // namespace
