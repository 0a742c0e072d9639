#pragma once
// A game on a scratch save folder that outlives engines, so a test can quit and start the game again
// on the same files (a restart).
#include <gtest/gtest.h>

#include <memory>

#include "content/art/GameSprites.h"
#include "engine/app/Engine.h"
#include "engine/platform/LocalClock.h"
#include "engine/save/SaveFiles.h"
#include "support/TestEngine.h"

namespace ink::gametest {

class GameTest : public ::testing::Test {
protected:
    GameTest() {
        RegisterGameSprites();  // the game's icons, as at start-up
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
        eng::LocalClock::SetOverride(eng::DateTime(2026, 5, 1, 12, 0, 0));
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    }
    ~GameTest() override {
        engine.reset();
        eng::SaveFiles::ResetForTests();
        eng::LocalClock::SetOverride(std::nullopt);
    }

    // Quits (the engine's shutdown writes the files) and starts a new engine with nothing in memory.
    void Restart() {
        engine.reset();
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }
    eng::Scene& scene() { return engine->scene(); }

    test::TemplateScope templates;
    test::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
};

}  // namespace ink::gametest
