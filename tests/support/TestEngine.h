#pragma once
// A fresh engine with a manual clock for each test, plus a log catcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace test {

class LogCatcher {
public:
    LogCatcher();
    ~LogCatcher();
    const std::vector<std::string>& lines() const { return lines_; }
    int Count(const std::string& fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    eng::Log::Sink previous_;
};

// A temporary folder removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A template for one test, or none (an empty builder): templates outlive engines, so a stand-in
// left registered would change what the next test builds. The covered builder comes back at the end.
class TemplateStandIn {
public:
    TemplateStandIn(std::string path, eng::Resources::Builder builder);
    ~TemplateStandIn();
    TemplateStandIn(const TemplateStandIn&) = delete;
    TemplateStandIn& operator=(const TemplateStandIn&) = delete;

private:
    std::string path_;
    eng::Resources::Builder covered_;
};

// Templates outlive engines: the registry as it was when a test began comes back when it ends.
class TemplateScope {
public:
    TemplateScope() : kept_(eng::Resources::AllTemplates()) {}
    ~TemplateScope() { eng::Resources::SetAllTemplates(std::move(kept_)); }
    TemplateScope(const TemplateScope&) = delete;
    TemplateScope& operator=(const TemplateScope&) = delete;

private:
    eng::Resources::TemplateSet kept_;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine(std::make_unique<eng::ManualClock>()) {}
    eng::Scene& scene() { return engine.scene(); }
    eng::ScriptedInput& input() { return *static_cast<eng::ScriptedInput*>(engine.inputSource()); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    TemplateScope templates;  // first: it outlives the engine
    eng::Engine engine;
};

}  // namespace test
