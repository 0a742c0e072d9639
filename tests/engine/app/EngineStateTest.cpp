// Engine-wide state: one holder that starts each engine over - plain state, state with its own
// Reset, state first used before any engine - and the random source, which starts over with it.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/EngineState.h"
#include "engine/platform/Random.h"

namespace {

struct Plain {
    int counter = 1;
    std::vector<std::string> seen;
};

// Holds what cannot be assigned, so it says itself how to start over.
struct Locked {
    std::mutex mutex;
    std::vector<int> queued;
    int resets = 0;
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex);
        queued.clear();
        ++resets;
    }
};

struct SetBeforeTheEngine {
    std::string value = "default";
};

std::unique_ptr<eng::Engine> NewEngine() {
    return std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
}

TEST(EngineState, EachEngineStartsFromTheSameState) {
    auto engine = NewEngine();
    Plain& plain = eng::EngineState<Plain>::Get();
    plain.counter = 9;
    plain.seen.push_back("x");
    eng::EngineState<Locked>::Get().queued = {1, 2};
    EXPECT_EQ(&eng::EngineState<Plain>::Get(), &plain);  // one of each kind

    for (int run = 1; run <= 2; ++run) {
        engine.reset();
        // The state is fresh once the engine has gone, and the start-over is registered once.
        EXPECT_EQ(plain.counter, 1);
        EXPECT_TRUE(plain.seen.empty());
        EXPECT_TRUE(eng::EngineState<Locked>::Get().queued.empty());
        EXPECT_EQ(eng::EngineState<Locked>::Get().resets, run);
        engine = NewEngine();
        plain.counter = 5;
    }
    engine.reset();
    EXPECT_EQ(&eng::EngineState<Plain>::Get(), &plain);  // the same place, made anew
}

TEST(EngineState, WhatIsSetBeforeTheFirstEngineHoldsForIt) {
    eng::EngineState<SetBeforeTheEngine>::Get().value = "from the command line";
    {
        auto engine = NewEngine();
        engine->Step();
        EXPECT_EQ(eng::EngineState<SetBeforeTheEngine>::Get().value, "from the command line");
    }
    EXPECT_EQ(eng::EngineState<SetBeforeTheEngine>::Get().value, "default");
}

TEST(EngineState, TheRandomSourceStartsOverWithEachEngineAndASeedHolds) {
    auto draw = [] {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(eng::Random::Range(0, 1000000));
        return out;
    };
    auto engine = NewEngine();
    const std::vector<int> first = draw();
    engine = nullptr;
    engine = NewEngine();
    EXPECT_EQ(draw(), first);  // the last test's draws do not leak into this one
    engine = nullptr;

    eng::Random::Seed(42);  // as --seed does, before the engine starts
    engine = NewEngine();
    const std::vector<int> seeded = draw();
    EXPECT_NE(seeded, first);
    engine = nullptr;
    eng::Random::Seed(42);
    engine = NewEngine();
    EXPECT_EQ(draw(), seeded);
}

}  // namespace
