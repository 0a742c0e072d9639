#pragma once
// A platform and ragdoll fighters built from the authored template, for the fighter tests.
#include <algorithm>
#include <functional>
#include <vector>

#include "content/fighters/RagdollPrefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/Example.h"
#include "support/TestEngine.h"

namespace test {

// Stands in for the fighter's frame tick: drives the movement body every frame.
class MovementDriver : public eng::Component {
public:
    ENG_COMPONENT(MovementDriver)
    void Update() override {
        if (auto* m = GetComponent<ink::CharacterMovement>()) m->CustomUpdate();
    }
};

// What a run of frames saw.
struct Watch {
    float minPelvis = 1e9f, maxPelvis = -1e9f;
    int frames = 0, walkF = 0, walkB = 0, falling = 0, fallen = 0, leadSwaps = 0, rightSteps = 0,
        leftSteps = 0;
};

class RagdollTest : public EngineTest {
protected:
    RagdollTest() {
        engine.AddSystem<eng::PhysicsSystem>();
        auto* ground = scene().CreateObject("platform");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<eng::BoxCollider>()->SetSize({12.0f, 1.0f, 80.0f});
        settings = *ink::RagdollSettings::Load();
    }

    // A fighter at `at`, turned by yaw degrees; `driven` adds the movement's per-frame update.
    eng::GameObject* Spawn(const glm::vec3& at = glm::vec3(0.0f), float yaw = 0.0f, bool driven = true) {
        auto* holder = scene().CreateObject("spawn");
        holder->transform().SetPosition(at);
        holder->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        auto* fighter = ink::RagdollPrefab::Build(scene(), &holder->transform(), settings);
        if (driven) fighter->AddComponent<MovementDriver>();
        return fighter;
    }
    static ink::Example& Ragdoll(eng::GameObject* f) { return *f->GetComponent<ink::Example>(); }
    static ink::CharacterMovement& Movement(eng::GameObject* f) {
        return *f->GetComponent<ink::CharacterMovement>();
    }
    static eng::GameObject& Part(eng::GameObject* f, int i) { return *Ragdoll(f).PlayerParts[i].Get(); }
    static float PelvisY(eng::GameObject* f) { return Part(f, 0).transform().position().y; }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Runs frames of 1/60 s (calling each before every one) and watches the balance.
    Watch Observe(eng::GameObject* f, int frames, const std::function<void()>& each = {}) {
        Watch w;
        auto& ex = Ragdoll(f);
        auto lead = [&] {
            return Part(f, 6).transform().localPosition().z > Part(f, 9).transform().localPosition().z;
        };
        bool ahead = lead(), stepR = false, stepL = false;
        for (int i = 0; i < frames; ++i) {
            if (each) each();
            engine.Step(1.0f / 60.0f);
            const float y = PelvisY(f);
            w.minPelvis = std::min(w.minPelvis, y);
            w.maxPelvis = std::max(w.maxPelvis, y);
            ++w.frames;
            w.walkF += ex.WalkF;
            w.walkB += ex.WalkB;
            w.falling += ex.Falling;
            w.fallen += ex.Fall;
            const bool now = lead();
            w.leadSwaps += now != ahead;
            ahead = now;
            w.rightSteps += ex.StepR && !stepR;
            w.leftSteps += ex.StepL && !stepL;
            stepR = ex.StepR;
            stepL = ex.StepL;
        }
        return w;
    }

    ink::RagdollSettings settings;
};

}  // namespace test
