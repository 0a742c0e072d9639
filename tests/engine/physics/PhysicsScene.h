#pragma once
// Small physics scenes for the tests: a platform, boxes, a recorder of contact callbacks.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestEngine.h"

namespace test {

// Counts what a collider's object is told.
class ContactRecorder : public eng::Component {
public:
    ENG_COMPONENT(ContactRecorder)
    struct Hit {
        std::string other;
        std::vector<eng::ContactPoint> contacts;
        glm::vec3 relativeVelocity{0.0f};
    };
    std::vector<Hit> collisions;
    std::vector<std::string> triggers;

    void OnCollisionEnter(const eng::Collision& c) override {
        collisions.push_back({c.gameObject->name(), c.contacts, c.relativeVelocity});
    }
    void OnTriggerEnter(eng::Collider& other) override { triggers.push_back(other.gameObject().name()); }
};

class PhysicsTest : public EngineTest {
protected:
    PhysicsTest() { physics = engine.AddSystem<eng::PhysicsSystem>(); }

    // A 10 m × 1 m × 10 m static slab whose top is at y = 0.
    eng::GameObject* Platform(const std::string& name = "platform") {
        auto* go = scene().CreateObject(name);
        go->transform().SetPosition({0.0f, -0.5f, 0.0f});
        go->AddComponent<eng::BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
        return go;
    }
    eng::GameObject* Box(const std::string& name, const glm::vec3& at,
                         const glm::vec3& size = glm::vec3(1.0f), bool dynamic = true) {
        auto* go = scene().CreateObject(name);
        go->transform().SetPosition(at);
        if (dynamic) go->AddComponent<eng::Rigidbody>();
        go->AddComponent<eng::BoxCollider>()->SetSize(size);
        return go;
    }
    // Steps whole fixed steps: frames of exactly 0.02 s.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

    eng::PhysicsSystem* physics = nullptr;
};

}  // namespace test
