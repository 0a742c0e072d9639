// The pieces a replay rests on: the fingerprint sees the smallest move, a full recording buffer is cut
// where a frame begins (so what a crash writes out still reads), and input comes back as it went in.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/LocalClock.h"
#include "src/game/Replay.h"
#include "support/TestEngine.h"

namespace {

class ReplayRecorderTest : public test::EngineTest {};

TEST_F(ReplayRecorderTest, TheFingerprintSeesOneBitOfOneBody) {
    auto* a = scene().CreateObject("a");
    a->AddComponent<eng::BoxCollider>();
    a->AddComponent<eng::Rigidbody>();
    auto* b = scene().CreateObject("b");
    b->transform().SetPosition({2.0f, 0.0f, 0.0f});
    b->AddComponent<eng::BoxCollider>();
    b->AddComponent<eng::Rigidbody>();
    // Before the first step the bodies read their Transforms' poses.
    const std::uint64_t before = ink::FingerprintBodies(scene());
    EXPECT_EQ(before, ink::FingerprintBodies(scene()));
    // The next float up, on one axis of one body.
    const glm::vec3 p = b->transform().position();
    b->transform().SetPosition({std::nextafter(p.x, 10.0f), p.y, p.z});
    EXPECT_NE(ink::FingerprintBodies(scene()), before);
}

TEST(ReplayRecorder, AFullBufferIsCutWhereAFrameBeginsAndTheRestStillReads) {
    test::TempDir dir;
    ink::Recorder recorder(2048);
    recorder.Header({});
    long frame = 0;
    while (!recorder.full()) {
        recorder.SetFrame(++frame);
        for (int i = 0; i < 3; ++i)
            recorder.Line(R"({"f":)" + std::to_string(frame) +
                          R"(,"e":"pointer","x":1,"y":2,"held":1,"down":0,"up":0})");
    }
    ASSERT_GT(recorder.completeFrame(), 1);
    EXPECT_EQ(recorder.completeFrame(), frame - 1);
    // What a crash writes: the lines up to the cut, then an end line at the last whole frame.
    const std::string kept(recorder.data(), recorder.cutAt());
    EXPECT_EQ(kept.back(), '\n');
    const auto file = dir.path() / "cut.jsonl";
    std::ofstream(file, std::ios::binary) << kept << R"({"f":)" << recorder.completeFrame()
                                          << R"(,"e":"end","frames":)" << recorder.completeFrame() << "}\n";
    std::string error;
    const auto read = ink::ReadReplay(file, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->frames, recorder.completeFrame());
    // Three lines of every whole frame and the end line.
    EXPECT_EQ(read->events.size(), 3u * static_cast<std::size_t>(recorder.completeFrame()) + 1);
}

TEST_F(ReplayRecorderTest, RecordedInputComesBackFrameForFrame) {
    test::TempDir dir;
    const auto file = dir.path() / "input.jsonl";
    std::vector<eng::InputState> seen;
    {
        ink::Recorder recorder;
        ASSERT_TRUE([&] {
            std::string error;
            return recorder.StreamTo(file, error);
        }());
        recorder.Header({});
        auto scripted = std::make_unique<eng::ScriptedInput>();
        auto* finger = scripted.get();
        ink::RecordingInput input(std::move(scripted), recorder);
        // A tap, a drag with a fractional path, a key, and a press and release on one frame.
        finger->Press({10.25f, 20.5f});
        finger->Release();
        finger->Press({300.0f, 400.0f});
        for (int i = 1; i < 5; ++i) finger->Move({300.0f + i * 0.1f, 400.0f - i * 3.3f});
        finger->Release();
        finger->Key(32);
        for (long f = 1; f <= 12; ++f) {
            eng::InputState state = seen.empty() ? eng::InputState{} : seen.back();
            input.Poll(state, f);
            seen.push_back(state);
        }
        ASSERT_TRUE(recorder.Finish(12));
    }
    std::string error;
    const auto read = ink::ReadReplay(file, error);
    ASSERT_TRUE(read) << error;
    ink::ReplayInput replay(*read, nullptr);
    eng::InputState state;
    for (long f = 1; f <= 12; ++f) {
        replay.Poll(state, f);
        const eng::InputState& want = seen[static_cast<std::size_t>(f - 1)];
        EXPECT_EQ(state.pointerPosition, want.pointerPosition) << "frame " << f;
        EXPECT_EQ(state.pointerHeld, want.pointerHeld) << "frame " << f;
        EXPECT_EQ(state.pointerPressed, want.pointerPressed) << "frame " << f;
        EXPECT_EQ(state.pointerReleased, want.pointerReleased) << "frame " << f;
        EXPECT_EQ(state.keysPressed, want.keysPressed) << "frame " << f;
        EXPECT_EQ(state.keysHeld, want.keysHeld) << "frame " << f;
        EXPECT_EQ(state.screenSize, want.screenSize) << "frame " << f;
    }
    eng::LocalClock::SetOverride(std::nullopt);  // the recording read the wall clock into it
}

}  // namespace
