/*
 * Exercises the path from a drawn stroke, or from a bot's random points, to a finished weapon. The
 * fixture builds the drawing rig and activates its module with a callback that lists the weapons
 * it raises, so a test can tell a raised weapon from one that was only returned. Player weapons
 * take two steps: CreateWeaponFromPoints stores the stroke, then GetPlayerWeapon builds from it or
 * from a ready-made prefab. Bot weapons come straight back from GetWeaponForEnemy. The last test
 * checks the prefab and the icon that the gesture presets lead to.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/weapons/DrawingRig.h"
#include "content/weapons/WeaponPrefabs.h"
#include "engine/platform/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/Resources.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/drawing/WeaponCreateModule.h"
#include "src/drawing/WeaponIcons.h"
#include "src/drawing/gesture/GestureJson.h"
#include "weapons/WeaponFixture.h"

namespace {

using weapons_test::Fighter;

class WeaponCreationTest : public weapons_test::WeaponTestBase {
protected:
    WeaponCreationTest() {
        ink::RegisterWeaponPrefabs();
        // A named local, so the scope is still open while BuildDrawingRig runs; a temporary would
        // close before it.
        eng::Scene::BuildScope scope(scene());
        module = ink::BuildDrawingRig(scene(), nullptr);
    }
    void SetUp() override {
        // The fixture's address is the key of this activation; the deactivation test passes the
        // same one to Deactivate.
        module->Activate(this, [this](ink::Weapon* w) { created.push_back(w); });
    }
    // Reads the points in the spline's local space, in order. The weapon must carry a
    // SplineComputer, which a ready-made weapon such as PerfectCircle does not.
    std::vector<glm::vec3> SplinePointsOf(const ink::Weapon& w) const {
        std::vector<glm::vec3> out;
        for (const auto& p : w.GetComponent<eng::SplineComputer>()->localPoints()) out.push_back(p.position);
        return out;
    }
    ink::WeaponCreateModule* module = nullptr;
    // In the order they were raised. The pointers are not owned, and bot weapons do not land here.
    std::vector<ink::Weapon*> created;
};

TEST_F(WeaponCreationTest, DrawnStrokeBecomesATubeAlongItsPoints) {
    const std::vector<glm::vec3> stroke = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    module->CreateWeaponFromPoints(stroke);
    EXPECT_TRUE(created.empty()) << "storing the stroke builds nothing yet";
    // No prefab path is given, so the stored stroke decides the shape.
    module->GetPlayerWeapon(std::nullopt);
    ASSERT_EQ(created.size(), 1u);
    // An exact comparison: the points must reach the spline unmoved, unscaled and in drawing
    // order.
    EXPECT_EQ(SplinePointsOf(*created[0]), stroke);
    EXPECT_TRUE(created[0]->tubeGenerator);
    EXPECT_EQ(created[0]->transform().parent(), nullptr) << "the Weapon sits on the clone's root";
}

TEST_F(WeaponCreationTest, PerfectDrawingTakesTheReadyMadeWeaponAndIgnoresTheStroke) {
    module->CreateWeaponFromPoints({{0, 0, 0}, {1, 1, 0}});
    // A usable stroke is stored at this point, so the result shows that the prefab path wins over
    // it.
    module->GetPlayerWeapon(std::string("Prefabs/Weapons/PerfectCircle"));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_FALSE(created[0]->tubeGenerator);
    EXPECT_EQ(created[0]->gameObject().name(), "PerfectCircle");
    EXPECT_FALSE(created[0]->GetComponent<eng::SplineComputer>());
}

TEST_F(WeaponCreationTest, MissingPerfectWeaponFallsBackToTheDrawnOne) {
    test::LogCatcher log;
    module->CreateWeaponFromPoints({{0, 0, 0}, {1, 1, 0}});
    module->GetPlayerWeapon(std::string("Prefabs/Weapons/NoSuchThing"));
    EXPECT_EQ(log.Count("NoSuchThing"), 1);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_TRUE(created[0]->tubeGenerator);
}

TEST_F(WeaponCreationTest, TapKeepsTheFightersWeapon) {
    Fighter player = MakeFighter(true, {0, 0, 0}, 250.0f);
    // The weapon reaches the fighter's hand through this event, while the SetUp callback lists it
    // in created.
    module->CreatedWeaponEvent.Subscribe([&](ink::Weapon* w) { player.controller->SetWeapon(w); });
    module->CreateWeaponFromPoints({{0, 0, 0}, {0, 2, 0}});
    module->GetPlayerWeapon(std::nullopt);
    ink::Weapon* held = player.controller->CurrentWeapon();
    ASSERT_TRUE(held);

    // Press and release in one frame: the drawer hands over no points.
    Frames(1);
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStartDrawing);
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStopDrawing);
    // The two points of the first stroke must be gone, or the next request would build that weapon
    // a second time.
    EXPECT_TRUE(module->currentDrawPoints.empty());
    module->GetPlayerWeapon(std::nullopt);
    Frames(1);
    EXPECT_EQ(created.size(), 1u);
    EXPECT_EQ(player.controller->CurrentWeapon(), held);
}

TEST_F(WeaponCreationTest, DrawerStrokeReachesTheModuleAndDeactivationStopsIt) {
    // The panel is larger both ways than the pointer positions below, which reach 900 across and
    // 600 up.
    module->drawer->SetPanel(ink::DrawPanel{.size = {1080, 864}});
    std::vector<std::string> order;
    module->SubscrideOnDrawerEvents(
        [&] { order.push_back("start"); }, [&] { order.push_back("draw"); },
        [&] { order.push_back("stop " + std::to_string(module->currentDrawPoints.size())); });
    EXPECT_EQ(module->DrawedWeapon(), module->drawer->LineRendererDraw());
    Frames(1);
    // The pointer is already down when drawing starts. The press itself yields no draw call; the
    // two moves yield one each, hence two stored points.
    input().Press({100, 100});
    Frames(1);
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStartDrawing);
    input().Move({500, 600});
    Frames(1);
    input().Move({900, 100});
    Frames(1);
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStopDrawing);
    // The stroke is stored before the match hears that drawing stopped.
    EXPECT_EQ(order, (std::vector<std::string>{"start", "draw", "draw", "stop 2"}));

    module->Deactivate(this);
    EXPECT_FALSE(module->drawer->isActive);
    // Drops the first stroke's two points, so that the emptiness check below can only fail on
    // points added after the deactivation.
    module->currentDrawPoints.clear();
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStartDrawing);
    Frames(2);
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStopDrawing);
    EXPECT_TRUE(module->currentDrawPoints.empty());
    module->GetPlayerWeapon(std::nullopt);
    // This covers the first stroke too: it was stored, but no weapon was asked for while the
    // module was active.
    EXPECT_TRUE(created.empty());
}

TEST_F(WeaponCreationTest, BotWeaponHasTheDifficultysPointCountAndRange) {
    struct Case {
        int minPoints, maxPoints;
        std::size_t expected;
    };
    ink::BotInfo info;
    info.minWeaponPositionsRange = -0.8f;
    info.maxWeaponPositionsRange = 0.8f;
    // Equal bounds give exactly that count, 0..0 is raised to one point, and 3..4 gives 3 because
    // the upper bound is excluded.
    for (const Case c : {Case{5, 5, 5}, Case{0, 0, 1}, Case{1, 1, 1}, Case{3, 4, 3}}) {
        SCOPED_TRACE(testing::Message() << c.minPoints << ".." << c.maxPoints);
        info.minWeaponPointsCoint = c.minPoints;
        info.maxWeaponPointsCoint = c.maxPoints;
        ink::Weapon* w = module->GetWeaponForEnemy(std::nullopt, info);
        ASSERT_TRUE(w);
        const auto points = SplinePointsOf(*w);
        ASSERT_EQ(points.size(), c.expected);
        EXPECT_EQ(points[0], glm::vec3(0.0f));
        // The range limits x and z separately while y stays 0, so a corner point may lie about
        // 1.13 from the origin, not 0.8.
        for (const auto& p : points) {
            EXPECT_EQ(p.y, 0.0f);
            EXPECT_GE(p.x, -0.8f);
            EXPECT_LE(p.x, 0.8f);
            EXPECT_GE(p.z, -0.8f);
            EXPECT_LE(p.z, 0.8f);
        }
        // Even a one-point weapon is a real tube.
        w->tubeGenerator->Bake();
        EXPECT_GT(w->tubeGenerator->mesh()->triangleCount(), 0u);
    }
    EXPECT_TRUE(created.empty()) << "bot weapons are returned, not raised";
}

TEST_F(WeaponCreationTest, BotCountsCoverTheirRangeAndPerfectBotsGetReadyMadeWeapons) {
    ink::BotInfo info;
    info.minWeaponPointsCoint = 4;
    info.maxWeaponPointsCoint = 7;
    info.minWeaponPositionsRange = -1.0f;
    info.maxWeaponPositionsRange = 1.0f;
    // Slots 0 to 7, indexed by point count. A count of 8 or more makes at() throw instead of
    // writing past the end.
    std::vector<int> seen(8, 0);
    // With three counts drawn evenly, the chance that 60 draws miss a given one is (2/3)^60, about
    // 3 in 100 billion.
    for (int i = 0; i < 60; ++i) {
        ink::Weapon* w = module->GetWeaponForEnemy(std::nullopt, info);
        ++seen.at(SplinePointsOf(*w).size());
        // Removed at once so that 60 weapons do not pile up in the scene.
        scene().Destroy(&w->gameObject());
    }
    EXPECT_EQ(seen[3] + seen[7], 0) << "the upper bound is excluded";
    EXPECT_GT(seen[4], 0);
    EXPECT_GT(seen[5], 0);
    EXPECT_GT(seen[6], 0);

    // The same info still asks for 4 to 6 points, but the prefab path takes precedence.
    ink::Weapon* perfect = module->GetWeaponForEnemy(std::string("Prefabs/Weapons/PerfectBolt"), info);
    ASSERT_TRUE(perfect);
    EXPECT_EQ(perfect->gameObject().name(), "PerfectBolt");
}

TEST_F(WeaponCreationTest, NonFiniteStrokeStillGivesAWeapon) {
    test::LogCatcher log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    module->CreateWeaponFromPoints({{0, 0, 0}, {nan, 1, 0}});
    module->GetPlayerWeapon(std::nullopt);
    ASSERT_EQ(created.size(), 1u);
    // One bad coordinate gives one message, and the weapon must still bake into real triangles.
    EXPECT_EQ(log.Count("not a finite number"), 1);
    created[0]->tubeGenerator->Bake();
    EXPECT_GT(created[0]->tubeGenerator->mesh()->triangleCount(), 0u);
}

// Every preset of the game gets a perfect weapon shaped like its template, and an icon.
TEST_F(WeaponCreationTest, EveryPresetHasAPerfectWeaponAndAnIcon) {
    const auto presets =
        ink::LoadGestureInfos(eng::Resources::FileFor("Data/Gestures"),
                              ink::GesturePatternsFromContent(eng::Resources::ContentRoot()));
    // Guards the loop below, which would pass without checking anything on an empty list.
    ASSERT_GE(presets.size(), 8u);
    for (const auto& info : presets) {
        SCOPED_TRACE(info.weapon3DBestAccuracy);
        auto* clone = eng::Resources::Instantiate(info.weapon3DBestAccuracy);
        ASSERT_TRUE(clone);
        auto* weapon = clone->GetComponentInChildren<ink::Weapon>();
        ASSERT_TRUE(weapon);
        const auto& mesh = clone->GetComponent<eng::MeshRenderer>()->mesh();
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(mesh->IsValid());
        const glm::vec3 size = mesh->boundsMax() - mesh->boundsMin();
        // The longer side is the centre line's length plus one radius at both ends; taking the
        // maximum lets a shape be either wide or tall.
        EXPECT_NEAR(std::max(size.x, size.y),
                    ink::WeaponLook::kPerfectLength + 2 * ink::WeaponLook::kPerfectRadius, 0.3f);
        // Depth may reach 3.2 radii, just over one and a half tube diameters.
        EXPECT_LT(size.z, 2.0f * 1.6f * ink::WeaponLook::kPerfectRadius + 0.01f) << "flat like a drawing";

        const eng::Sprite icon = ink::WeaponIcons::Get(info);
        ASSERT_TRUE(icon.valid());
        EXPECT_EQ(icon.texture, ink::WeaponIcons::Get(info).texture) << "drawn once";
        const eng::Texture* t = eng::TextureStore::Get(icon.texture);
        ASSERT_TRUE(t);
        int opaque = 0;
        // Four bytes per pixel with alpha last, so alpha sits at 3, 7, 11 and so on; the
        // comparison adds 1 for a nearly opaque pixel.
        for (std::size_t i = 3; i < t->rgba.size(); i += 4) opaque += t->rgba[i] > 200;
        EXPECT_GT(opaque, 1500) << "the shape is drawn";
        // The first and last pixel of the first row. With a width of 64, say, the second one's
        // alpha would be byte 63 * 4 + 3 = 255.
        for (std::size_t corner : {std::size_t{0}, static_cast<std::size_t>(t->width - 1)})
            EXPECT_EQ(t->rgba[corner * 4 + 3], 0) << "on a clear background";
    }
}

}  // namespace
