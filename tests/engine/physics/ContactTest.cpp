/*
 * Drops, pushes and places bodies in a small scene, then compares the callbacks they received and
 * where they ended up with values worked out from the shapes. The usual path is to build the
 * objects, attach a recorder, let simulated seconds pass and read the recorder's lists. A recorder
 * has to be attached before time runs, or the first contact goes unrecorded. Loops that try
 * several cases clear the scene at the start of each pass, while the physics object and its
 * settings carry on between passes. Layer rules are also tested without stepping, by querying a
 * table directly.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/MeshCollider.h"

namespace {

using test::ContactRecorder;
using test::PhysicsTest;

TEST_F(PhysicsTest, ALandingIsReportedOnceToBothSidesWithItsContactPoint) {
    auto* ground = Platform();
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    auto* box = Box("box", {1.0f, 2.0f, -1.0f}, {0.5f, 0.5f, 0.5f});
    auto* boxLog = box->AddComponent<ContactRecorder>();
    Seconds(3.0f);  // falls, lands, rests

    // Resting for the remaining time must not add entries, hence exactly one. These are asserts
    // because the lines below index element 0, which an empty list does not have.
    ASSERT_EQ(boxLog->collisions.size(), 1u);
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    EXPECT_EQ(boxLog->collisions[0].other, "platform");
    EXPECT_EQ(groundLog->collisions[0].other, "box");
    const auto& hit = boxLog->collisions[0];
    ASSERT_FALSE(hit.contacts.empty());
    // The hit point lies where the two meet: on the platform's top, under the box.
    const glm::vec3 p = hit.contacts[0].point;
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    // The box is 0.5 wide and centred on x = 1, z = -1, so a contact under it lies at most 0.25
    // from the centre on either axis. The other 0.01 is tolerance.
    EXPECT_LE(std::abs(p.x - 1.0f), 0.26f);
    EXPECT_LE(std::abs(p.z + 1.0f), 0.26f);
    // Normals point from the other towards the receiver.
    EXPECT_GT(hit.contacts[0].normal.y, 0.99f);
    // The same contact is seen from the other side, so the sign flips: up for the box, down for
    // the platform.
    EXPECT_LT(groundLog->collisions[0].contacts[0].normal.y, -0.99f);
    // The platform saw the box arrive from above.
    EXPECT_LT(groundLog->collisions[0].relativeVelocity.y, -1.0f);
}

TEST_F(PhysicsTest, ATriggerReportsOneEntryAndNeverPushes) {
    Platform();
    // The zone is centred at y = 1 and 2 tall, so it spans 0 to 2 and stands right on the
    // platform. The ball starts above it at y = 4 and comes to rest still inside, so there is one
    // entry and no second one.
    auto* zone = Box("zone", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, false);
    zone->GetComponent<eng::BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    auto* ball = scene().CreateObject("ball");
    ball->transform().SetPosition({0.0f, 4.0f, 0.0f});
    ball->AddComponent<eng::Rigidbody>();
    ball->AddComponent<eng::SphereCollider>()->SetRadius(0.25f);
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    Seconds(3.0f);  // falls through the zone onto the platform and stays inside it

    EXPECT_EQ(zoneLog->triggers, std::vector<std::string>{"ball"});
    EXPECT_EQ(ballLog->triggers, std::vector<std::string>{"zone"});
    EXPECT_TRUE(zoneLog->collisions.empty());
    EXPECT_EQ(ballLog->collisions.size(), 1u);  // the platform only
    // Resting at its own radius shows that the zone did not hold the ball up on the way down.
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, PairsThatMayNotCollidePassThrough) {
    // Collide is the control case: the same fall with nothing switched off must land, otherwise
    // the two pass-through cases would prove nothing.
    enum class How { IgnorePair, LayerMatrix, Collide };
    for (How how : {How::IgnorePair, How::LayerMatrix, How::Collide}) {
        scene().DestroyAll();
        // The layer table belongs to the physics object and not to the destroyed objects, so the
        // pair that the LayerMatrix pass turns off is turned on again here. As Collide runs last,
        // the pair is also left on when the test ends.
        physics->SetLayerCollision(8, 9, true);
        auto* ground = Platform();
        auto* box = Box("box", {0.0f, 1.0f, 0.0f});
        if (how == How::IgnorePair)
            physics->IgnoreCollision(*ground->GetComponent<eng::Collider>(),
                                     *box->GetComponent<eng::Collider>());
        if (how == How::LayerMatrix) {
            // The layers are set after the colliders exist, so this also covers moving a live
            // object to another layer.
            ground->SetLayer(8);
            box->SetLayer(9);
            physics->SetLayerCollision(8, 9, false);
        }
        auto* log = box->AddComponent<ContactRecorder>();
        Seconds(1.0f);
        if (how == How::Collide) {
            EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
            EXPECT_EQ(log->collisions.size(), 1u);
        } else {
            // A centre below -2 puts the top of this one-unit box below -1.5, clear of the surface
            // at 0, so it fell through and did not merely sink in.
            EXPECT_LT(box->transform().position().y, -2.0f) << static_cast<int>(how);
            EXPECT_TRUE(log->collisions.empty()) << static_cast<int>(how);
        }
    }
}

TEST_F(PhysicsTest, IgnoringAPairThatAlreadyTouchesTakesEffectAtOnce) {
    auto* ground = Platform();
    // Half of the box's height is 0.5, so it starts touching the platform and the contact already
    // exists when the pair is ignored.
    auto* box = Box("box", {0.0f, 0.5f, 0.0f});
    Seconds(0.5f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    physics->IgnoreCollision(*ground->GetComponent<eng::Collider>(), *box->GetComponent<eng::Collider>());
    Seconds(0.5f);
    EXPECT_LT(box->transform().position().y, 0.0f);
    // The colliders are passed in the opposite order to the call that ignored them: the pair has
    // no direction.
    EXPECT_TRUE(physics->GetIgnoreCollision(*box->GetComponent<eng::Collider>(),
                                            *ground->GetComponent<eng::Collider>()));
    // And back on: it no longer passes (it is stuck below, but falls no further through).
    physics->IgnoreCollision(*ground->GetComponent<eng::Collider>(), *box->GetComponent<eng::Collider>(),
                             false);
    EXPECT_FALSE(physics->GetIgnoreCollision(*box->GetComponent<eng::Collider>(),
                                             *ground->GetComponent<eng::Collider>()));
}

TEST_F(PhysicsTest, LayersComeFromTheDataAsset) {
    const eng::PhysicsLayers& layers = physics->layers();
    const int player = layers.NameToLayer("Player");
    const int playerWeapon = layers.NameToLayer("PlayerWeapon");
    const int enemy = layers.NameToLayer("Enemy");
    const int enemyWeapon = layers.NameToLayer("EnemyWeapon");
    EXPECT_EQ(playerWeapon, 20);
    EXPECT_EQ(enemyWeapon, 21);
    // Both indices are used as layers below, so a negative one ends the test here.
    ASSERT_GE(player, 0);
    ASSERT_GE(enemy, 0);
    // A weapon passes through its own side and hits the other. Asking with the weapon first in one
    // pair and the character first in none keeps the four checks alike.
    EXPECT_FALSE(layers.Collide(playerWeapon, player));
    EXPECT_FALSE(layers.Collide(enemyWeapon, enemy));
    EXPECT_TRUE(layers.Collide(playerWeapon, enemy));
    EXPECT_TRUE(layers.Collide(enemyWeapon, player));
    EXPECT_TRUE(layers.Collide(player, enemy));
    EXPECT_TRUE(layers.Collide(0, 0));
}

TEST_F(PhysicsTest, BadLayerAssetEntriesAreLoggedAndSkipped) {
    test::LogCatcher log;
    eng::PhysicsLayers layers;
    layers.Load(nlohmann::json::parse(R"({
        "layers": [{"index": 8, "name": "Player"}, {"index": 40, "name": "Far"}, {"name": "NoIndex"}],
        "noCollision": [["Player", "Nobody"], [8, 0], "oops", [8, 8]]
    })"),
                "test.json");
    // Four entries are bad: the layer at index 40, the layer without an index, the pair naming
    // "Nobody" and the bare string. Each is logged once under the source name given to Load.
    EXPECT_EQ(log.Count("test.json"), 4);
    // The good pairs after and between the bad ones still count. They are given by number here,
    // and a layer may be barred from colliding with itself.
    EXPECT_FALSE(layers.Collide(8, 0));
    EXPECT_FALSE(layers.Collide(8, 8));
    EXPECT_TRUE(layers.Collide(0, 0));
}

// Colliders on children of a body are part of it; contacts name the child's collider and reach
// both the child's object and the body's object.
TEST_F(PhysicsTest, ChildCollidersArePartOfTheirBody) {
    Platform();
    auto* body = Box("body", {0.0f, 2.0f, 0.0f}, {0.4f, 0.4f, 0.4f});
    // The foot gets no Rigidbody of its own, so its collider joins the body of its parent.
    auto* foot = scene().CreateObject("foot", &body->transform());
    foot->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    foot->AddComponent<eng::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    auto* footLog = foot->AddComponent<ContactRecorder>();
    auto* bodyLog = body->AddComponent<ContactRecorder>();
    Seconds(3.0f);
    // Each box reports its own landing; the body's object hears both.
    ASSERT_EQ(footLog->collisions.size(), 1u);
    // The foot is 0.4 wide around x = 1, so its contact lies within 0.2 of that. A point under the
    // main box, around x = 0, would fail.
    EXPECT_NEAR(footLog->collisions[0].contacts[0].point.x, 1.0f, 0.21f);
    ASSERT_EQ(bodyLog->collisions.size(), 2u);
    EXPECT_EQ(bodyLog->collisions[0].other, "platform");
    // It rests flat on both.
    EXPECT_NEAR(body->transform().position().y, 0.2f, 0.02f);
    // Equal heights of 0.2, half of each box's edge, show that the pair did not tip over to one
    // side.
    EXPECT_NEAR(foot->transform().position().y, 0.2f, 0.02f);
    EXPECT_NEAR(foot->transform().position().x, 1.0f, 0.02f);
    // The body's own box and the foot's.
    EXPECT_EQ(body->GetComponent<eng::Rigidbody>()->colliders().size(), 2u);
}

// Builds a horizontal square of side 2 * half from two triangles that share the diagonal between
// corners 0 and 2. The index order makes both normals point to +y; swapping two indices of a
// triangle would turn it face down.
eng::MeshData Quad(float half, float y) {
    eng::MeshData m;
    m.positions = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}};
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

TEST_F(PhysicsTest, MeshCollidersCatchAndHit) {
    // A static mesh floor.
    auto* floor = scene().CreateObject("floor");
    floor->AddComponent<eng::MeshCollider>()->SetMesh(Quad(5.0f, 0.0f));
    auto* box = Box("box", {0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    Seconds(1.5f);
    EXPECT_NEAR(box->transform().position().y, 0.25f, 0.05f);

    // A mesh carried by a moving body (a blade in a hand) hits a static box.
    auto* target = Box("target", {3.0f, 2.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, false);
    auto* targetLog = target->AddComponent<ContactRecorder>();
    auto* hand = scene().CreateObject("hand");
    hand->transform().SetPosition({0.0f, 2.0f, 0.0f});
    auto* handBody = hand->AddComponent<eng::Rigidbody>();
    handBody->SetUseGravity(false);
    hand->AddComponent<eng::SphereCollider>()->SetRadius(0.1f);
    auto* blade = scene().CreateObject("blade", &hand->transform());
    blade->transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    auto* mesh = blade->AddComponent<eng::MeshCollider>();
    eng::MeshData tube = Quad(0.4f, 0.0f);
    // Moving z into y stands the square up in the x-y plane. Its half size of 0.4 then reaches 0.4
    // towards the target and 0.4 above and below the hand's height.
    for (auto& p : tube.positions) p = glm::vec3(p.x, p.z, 0.0f);  // upright, facing the target
    mesh->SetMesh(tube);
    auto* bladeLog = blade->AddComponent<ContactRecorder>();
    // The blade's leading edge starts at 0.5 + 0.4 = 0.9 and the target's near face is at 3 - 0.25
    // = 2.75. At 2 units per second the gap of 1.85 closes in about 0.93 s, inside the 1.5 s
    // below.
    handBody->SetVelocity({2.0f, 0.0f, 0.0f});
    Seconds(1.5f);
    ASSERT_EQ(targetLog->collisions.size(), 1u);
    // The contact names the child that carries the mesh, not the hand that owns the body.
    EXPECT_EQ(targetLog->collisions[0].other, "blade");
    ASSERT_EQ(bladeLog->collisions.size(), 1u);
    EXPECT_NEAR(bladeLog->collisions[0].contacts[0].point.x, 2.75f, 0.1f);
}

TEST_F(PhysicsTest, MeshWithBadIndicesKeepsItsGoodTriangles) {
    test::LogCatcher log;
    auto* floor = scene().CreateObject("floor");
    eng::MeshData m = Quad(5.0f, 0.0f);
    // The quad has four vertices, so index 99 points past the end and only this third triangle is
    // dropped. The box lands at the centre, over the diagonal, where both remaining triangles have
    // to carry it.
    m.indices.insert(m.indices.end(), {0, 1, 99});
    floor->AddComponent<eng::MeshCollider>()->SetMesh(m);
    auto* box = Box("box", {0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    Seconds(1.5f);
    EXPECT_EQ(log.Count("skipped 1 triangles"), 1);
    EXPECT_NEAR(box->transform().position().y, 0.25f, 0.05f);
}

// Contact callbacks may destroy, disable or create bodies.
class Wrecker : public eng::Component {
public:
    ENG_COMPONENT(Wrecker)
    enum class Mode { None, Destroy, DestroyNow, Deactivate, Spawn } mode = Mode::Destroy;
    // Acts on the other object in the middle of contact delivery, while further callbacks of the
    // same step may still be waiting.
    void OnCollisionEnter(const eng::Collision& c) override {
        auto& scene = gameObject().scene();
        GameObject* other = c.gameObject;
        // Spawned balls come down too, and reacting to them would spawn more without end.
        // Returning here also keeps them out of the seen count.
        if (other->name() == "spawned") return;
        switch (mode) {
            case Mode::None:
                break;
            case Mode::Destroy:
                scene.Destroy(other);
                break;
            case Mode::DestroyNow:
                // From here on the pointer in other must not be used; the code after the switch
                // reads only the collision itself.
                scene.DestroyImmediate(other);
                break;
            case Mode::Deactivate:
                other->SetActive(false);
                break;
            case Mode::Spawn: {
                auto* spawned = scene.CreateObject("spawned");
                // Two units above the contact leaves the ball, of radius 0.2, clear of the
                // one-unit box that has just landed there.
                spawned->transform().SetPosition(c.contacts[0].point + glm::vec3(0, 2, 0));
                spawned->AddComponent<eng::Rigidbody>();
                spawned->AddComponent<eng::SphereCollider>()->SetRadius(0.2f);
                break;
            }
        }
        // Whatever happened, the rest of the collision is still readable.
        seen += c.collider != nullptr && c.transform != nullptr ? 1 : 0;
    }
    // Counts the handled collisions whose collider and transform were still set after the action.
    int seen = 0;

private:
    using GameObject = eng::GameObject;
};

TEST_F(PhysicsTest, BodiesMayBeDestroyedInsideContactCallbacks) {
    using Mode = Wrecker::Mode;
    struct Case {
        Mode groundDoes;
        bool boxesDestroyTheGround;
        // Counts objects with a Rigidbody; the platform is not among them, so destroying the four
        // boxes leaves 0. In the spawning case four boxes and a ball for each make 8.
        int bodiesLeft;  // -1: at least 8
    } cases[] = {
        {Mode::Destroy, false, 0}, {Mode::DestroyNow, false, 0}, {Mode::Deactivate, false, 0},
        {Mode::Spawn, false, -1},  {Mode::None, true, 4},
    };
    for (const Case& k : cases) {
        scene().DestroyAll();
        auto* ground = Platform();
        auto* groundWrecker = ground->AddComponent<Wrecker>();
        groundWrecker->mode = k.groundDoes;
        ground->AddComponent<ContactRecorder>();  // runs after the wrecker on the same object
        // Several bodies land in the same step, so callbacks run while others are pending.
        for (int i = 0; i < 4; ++i) {
            // The boxes stand at x = -3, -1, 1 and 3, far enough apart not to touch, and fall from
            // one height so that they land together.
            auto* b = Box("box" + std::to_string(i), {-3.0f + 2.0f * i, 1.0f, 0.0f});
            b->AddComponent<ContactRecorder>();
            // The first box to land removes the platform while the landings of the others are
            // still being reported.
            if (k.boxesDestroyTheGround) b->AddComponent<Wrecker>()->mode = Mode::DestroyNow;
        }
        Seconds(2.0f);
        if (k.bodiesLeft >= 0)
            EXPECT_EQ(physics->bodyCount(), k.bodiesLeft) << static_cast<int>(k.groundDoes);
        else
            EXPECT_GE(physics->bodyCount(), 8);
        // In this case the platform is gone and groundWrecker with it, so the pointer may be read
        // only in the other branch.
        if (k.boxesDestroyTheGround) {
            EXPECT_EQ(scene().Find("platform"), nullptr);
        } else {
            EXPECT_EQ(groundWrecker->seen, 4);
        }
    }
}
}  // namespace
