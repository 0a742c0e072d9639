/*
 * Puts a ragdoll fighter on a platform and takes it through a timed sequence of moves and hits,
 * reporting its state as text. BuildRagdollDemo makes the objects and gives the script its fighter
 * and output; RunRagdollDemo also steps the engine to the end. The script's Update advances the
 * timeline first, then drives the movement, then samples the fighter's balance flags and prints a
 * line when a second is complete. Time is counted from the script's Start, so the scene may be
 * built on an engine that has already been running.
 */
#include "content/demos/RagdollDemo.h"

#include "content/fighters/RagdollPrefab.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/Example.h"

namespace ink {

namespace {

constexpr float kDemoSeconds = 15.0f;

// Plays the fighter's part of a match: drives the movement every frame, and follows the timeline.
class RagdollDemoScript : public eng::Component {
public:
    ENG_COMPONENT(RagdollDemoScript)

    eng::Ref<eng::GameObject> fighter;
    std::FILE* out = stdout;

    void Start() override { start_ = eng::Time::time(); }

    void Update() override {
        eng::GameObject* f = fighter.Get();
        // Without a fighter the timeline and the report both stand still.
        if (!f) return;
        auto* movement = f->GetComponent<CharacterMovement>();
        auto* ex = f->GetComponent<Example>();
        const float t = eng::Time::time() - start_;
        // Each step needs both its phase and its time, and the else-if chain lets one step through
        // per frame, so a step fires once and in order even after a long frame.
        if (phase_ == 0 && t >= 3.0f) {
            Say(t, "walk forward");
            movement->OnDraggingStart(DragType::Right);
            phase_ = 1;
        } else if (phase_ == 1 && t >= 6.0f) {
            Say(t, "walk back");
            movement->OnDraggingStart(DragType::Left);
            phase_ = 2;
        } else if (phase_ == 2 && t >= 9.0f) {
            Say(t, "release, then a hard hit (1000) from the front while it is driven");
            movement->OnDraggingEnd();
            ex->AddHitForce({0.0f, 0.0f, -1.0f}, 1000.0f);
            phase_ = 3;
        } else if (phase_ == 3 && t >= 11.0f) {
            Say(t, "left to its balance alone (nothing drives it) and pushed (300)");
            driving_ = false;
            ex->AddHitForce({0.0f, 0.0f, -1.0f}, 300.0f);
            phase_ = 4;
        }
        // The flag is cleared above, before this test, so the last push already lands on a fighter
        // that this script no longer drives.
        if (driving_) movement->CustomUpdate();

        // What the balance read, frame by frame, within this second.
        ++frames_;
        walkF_ += ex->WalkF;
        walkB_ += ex->WalkB;
        falling_ += ex->Falling;
        fallen_ += ex->Fall;
        const float pelvisY = ex->PlayerParts[0]->transform().position().y;
        lowest_ = std::min(lowest_, pelvisY);
        // Adding up steps of 1/60 s in floats can end just short of a whole second; the small
        // allowance keeps that line from slipping to the next frame.
        if (t + 1e-4f >= static_cast<float>(printed_ + 1)) {
            ++printed_;
            // A state needs more than a quarter of the second's frames: 16 of 60 counts, 15 does
            // not. The first match wins, so a fall outranks walking in the same second.
            const char* state = fallen_ * 4 > frames_    ? "fallen"
                                : falling_ * 4 > frames_ ? "falling"
                                : walkF_ * 4 > frames_   ? "walking forward"
                                : walkB_ * 4 > frames_   ? "walking back"
                                                         : "standing";
            std::fprintf(
                out,
                "t=%2d s  pelvis %.2f m (lowest %.2f)  z %+6.2f m  %-15s  [forward %d, back %d, falling %d, "
                "fallen %d of %d frames]\n",
                printed_, pelvisY, lowest_, ex->PlayerParts[0]->transform().position().z, state, walkF_,
                walkB_, falling_, fallen_, frames_);
            std::fflush(out);
            // Reset after each line, so the counts and the lowest height describe that second
            // alone.
            frames_ = walkF_ = walkB_ = falling_ = fallen_ = 0;
            lowest_ = 1e9f;
        }
    }

private:
    void Say(float t, const char* what) { std::fprintf(out, "t=%5.2f s  %s\n", t, what); }

    float start_ = 0.0f;
    int phase_ = 0;
    bool driving_ = true;
    int printed_ = 0, frames_ = 0, walkF_ = 0, walkB_ = 0, falling_ = 0, fallen_ = 0;
    float lowest_ = 1e9f;
};

}  // namespace

eng::GameObject* BuildRagdollDemo(eng::Scene& scene, std::FILE* out) {
    eng::PhysicsSystem::Get();
    auto* ground = scene.CreateObject("Platform");
    // The box is 1 m high and centred at -0.5, which puts its top at y = 0.
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<eng::BoxCollider>()->SetSize({6.0f, 1.0f, 40.0f});
    auto* fighter = RagdollPrefab::Build(scene, nullptr, *RagdollSettings::Load(), 8);
    auto* script = scene.CreateObject("RagdollDemo")->AddComponent<RagdollDemoScript>();
    script->fighter = fighter;
    script->out = out;
    return fighter;
}

int RunRagdollDemo() {
    eng::Engine& engine = eng::Engine::Get();
    // Engine time must move only by the steps given below, so the run is refused on any other
    // clock.
    if (!engine.manualClock()) {
        eng::Log::Error("the ragdoll demo runs on a manual clock (use --headless)");
        return 2;
    }
    std::printf("ragdoll demo: a %.0f kg fighter, physics at 0.02 s steps\n",
                RagdollSettings::Load()->totalMass);
    BuildRagdollDemo(engine.scene());
    // 15 * 60 = 900 steps and one more, since time is counted from the script's Start and the line
    // for second 15 must still be reached.
    const int frames = static_cast<int>(kDemoSeconds * 60.0f) + 1;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step(1.0f / 60.0f);
    engine.Quit();
    return 0;
}

}  // namespace ink
