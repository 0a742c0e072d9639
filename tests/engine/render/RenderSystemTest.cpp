// The headless render system: what a frame would draw, shared and cloned materials, sorting,
// shadows and the overlay.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/ViewMath.h"
#include "support/TestEngine.h"

namespace {

// Runs the render system headless on a small scene and checks what it recorded for the frame,
// since there are no pixels to look at. The fixture adds the system and one camera; a test fills
// the scene, calls Frames to step the engine, then reads lastFrame() and stats(). A change to an
// object shows there only after another Frames call. Meshes are found by object name, while lines,
// particles and shadows are checked through the counters or the view's vertex data.
class RenderSystemTest : public test::EngineTest {
protected:
    RenderSystemTest() {
        render = engine.AddSystem<eng::RenderSystem>();
        auto* camObject = scene().CreateObject("Camera");
        camObject->transform().SetPosition({0, 2, -10});
        // The camera stands at z = -10 and looks towards +z, slightly down, so a larger z means
        // farther away. The sorting tests rely on this.
        camObject->transform().SetRotation(eng::LookRotation({0, -0.2f, 1}));
        camera = camObject->AddComponent<eng::Camera>();
    }
    ~RenderSystemTest() override {
        // Layers and overlay providers are held statically, outside the engine, so without this
        // they would carry over into the next test in the same process.
        eng::SortingLayers::Reset();
        eng::Overlay2D::Clear();
    }
    eng::MeshRenderer* Box(const std::string& name, std::shared_ptr<eng::Material> material,
                           glm::vec3 position = glm::vec3(0)) {
        auto* go = scene().CreateObject(name);
        go->transform().SetPosition(position);
        auto* r = go->AddComponent<eng::MeshRenderer>();
        r->SetMesh(mesh);
        // The material is set as shared, not copied, so boxes given the same pointer stay linked.
        // The move empties only this by-value parameter; the caller keeps its own pointer.
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    // Looks through the opaque and transparent meshes of each view and returns the first match, so
    // with several cameras the earliest view wins. Null means the object was not drawn. The
    // pointer leads into the frame's own lists, so fetch it again after each Frames call.
    const eng::MeshDraw* DrawOf(const std::string& name) const {
        for (const auto& v : render->lastFrame().views)
            for (const auto* list : {&v.opaque, &v.transparentMeshes})
                for (const auto& d : *list)
                    if (d.objectName == name) return &d;
        return nullptr;
    }
    eng::RenderSystem* render = nullptr;
    eng::Camera* camera = nullptr;
    std::shared_ptr<eng::Mesh> mesh = eng::MakeBoxMesh();
};

TEST_F(RenderSystemTest, SharedMaterialRecoloursEveryUserAndAClonedOneOnlyItsOwner) {
    auto team = eng::Material::Create("Team", eng::Rgb(0x3A86FF));
    auto* a = Box("A", team);
    auto* b = Box("B", team);
    auto* c = Box("C", team);
    Frames(1);
    EXPECT_EQ(DrawOf("A")->color, eng::Rgb(0x3A86FF));

    team->SetColor(eng::Rgb(0xFF595E));           // e.g. the bot's colour for this level
    // The first material() call copies the shared material and puts the copy in its place on C.
    // Only the copy turns green; A and B still point to team.
    c->material()->SetColor(eng::Rgb(0x8AC926));  // C now owns a copy
    Frames(1);
    EXPECT_EQ(DrawOf("A")->color, eng::Rgb(0xFF595E));
    EXPECT_EQ(DrawOf("B")->color, eng::Rgb(0xFF595E));
    EXPECT_EQ(DrawOf("C")->color, eng::Rgb(0x8AC926));
    EXPECT_EQ(team->color(), eng::Rgb(0xFF595E));
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    // sharedMaterial() returns whatever the renderer uses now, which for C is its own copy.
    EXPECT_NE(c->sharedMaterial(), team);
    EXPECT_EQ(c->sharedMaterial()->name, "Team (Instance)");

    // A copy is made once; later calls return the same copy.
    EXPECT_EQ(c->material(), c->material());
    // Later changes to the shared material no longer reach C.
    team->SetColor(eng::Rgb(0xFFFFFF));
    Frames(1);
    EXPECT_EQ(DrawOf("C")->color, eng::Rgb(0x8AC926));
}

TEST_F(RenderSystemTest, ACloneSharesItsOriginalsMaterialUntilItAsksForItsOwn) {
    auto team = eng::Material::Create("Team", eng::Rgb(0x3A86FF));
    auto* original = Box("Original", team);
    // This swaps team for a private copy before the clone is made, so the clone starts out sharing
    // that copy and not team.
    original->material()->SetColor(eng::Rgb(0xFF924C));  // the original's own copy
    auto* cloneObject = scene().Instantiate(original->gameObject());
    cloneObject->SetName("Clone");
    auto* clone = cloneObject->GetComponent<eng::MeshRenderer>();
    EXPECT_EQ(clone->sharedMaterial(), original->sharedMaterial());
    // The clone has to get a copy of its own here, although the material it holds is already an
    // instance. Otherwise this colour would show on the original too.
    clone->material()->SetColor(eng::Rgb(0x6A4C93));
    Frames(1);
    EXPECT_EQ(DrawOf("Original")->color, eng::Rgb(0xFF924C));
    EXPECT_EQ(DrawOf("Clone")->color, eng::Rgb(0x6A4C93));
    EXPECT_EQ(team->color(), eng::Rgb(0x3A86FF));
}

TEST_F(RenderSystemTest, OnlyVisibleThingsOnCulledInLayersAreDrawn) {
    auto m = eng::Material::Create("M");
    Box("Shown", m);
    Box("Inactive", m)->gameObject().SetActive(false);
    Box("Disabled", m)->SetEnabled(false);
    Box("Hidden", m)->visible = false;
    auto* layered = Box("OnLayer5", m);
    layered->gameObject().SetLayer(5);
    Box("NoMesh", m)->SetMesh(nullptr);
    Frames(1);
    // Six boxes were made; the inactive, disabled, hidden and meshless ones drop out, each for a
    // different reason, which leaves Shown and OnLayer5.
    EXPECT_EQ(render->stats().meshDraws, 2);
    EXPECT_NE(DrawOf("Shown"), nullptr);
    EXPECT_NE(DrawOf("OnLayer5"), nullptr);
    // The mask has one bit per layer, so clearing bit 5 drops only the objects on layer 5.
    camera->cullingMask &= ~(1u << 5);
    Frames(1);
    EXPECT_EQ(render->stats().meshDraws, 1);
    EXPECT_EQ(DrawOf("OnLayer5"), nullptr);
    // One box is left: 6 faces of 2 triangles each.
    EXPECT_EQ(render->stats().meshTriangles, 12u);
}

TEST_F(RenderSystemTest, CamerasDrawByDepthEachInItsViewport) {
    auto* ui = scene().CreateObject("UiCamera")->AddComponent<eng::Camera>();
    ui->depth = 5;
    ui->clearFlags = eng::CameraClear::DepthOnly;
    // The rectangle is in fractions of the screen. At 1000 x 2000 it starts at x = 0.5 * 1000 =
    // 500 and is 500 wide and 0.25 * 2000 = 500 high.
    ui->rect = {0.5f, 0.0f, 0.5f, 0.25f};
    camera->depth = 1;
    input().SetScreenSize({1000, 2000});
    Frames(1);
    // Held by reference on purpose: the checks after later Frames calls read the refilled list
    // through it.
    const auto& views = render->lastFrame().views;
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].cameraName, "Camera");
    EXPECT_EQ(views[1].cameraName, "UiCamera");
    EXPECT_EQ(views[1].viewport, glm::ivec4(500, 0, 500, 500));
    EXPECT_EQ(views[0].viewport, glm::ivec4(0, 0, 1000, 2000));

    // The frame's views are reused: one switched off leaves nothing behind, and one that moves up
    // the order brings all of its own settings along.
    ui->SetEnabled(false);
    Frames(1);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].cameraName, "Camera");
    ui->SetEnabled(true);
    // Depth 0 is below the other camera's 1, so UiCamera moves into the first slot, which held
    // Camera's settings a frame ago. The viewport and clear checks would show any left over.
    ui->depth = 0;
    Frames(1);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].cameraName, "UiCamera");
    EXPECT_EQ(views[0].viewport, glm::ivec4(500, 0, 500, 500));
    EXPECT_EQ(views[0].clear, eng::CameraClear::DepthOnly);
    EXPECT_EQ(views[1].viewport, glm::ivec4(0, 0, 1000, 2000));
}

TEST_F(RenderSystemTest, TransparentThingsSortByLayerThenOrderThenBackToFront) {
    // The order of definition is the drawing order, and both layers come after the default one.
    eng::SortingLayers::Define({"Effects", "Front"});
    auto glass = eng::Material::Create("Glass", glm::vec4(1, 1, 1, 0.5f));
    glass->SetBlend(eng::BlendMode::Transparent);
    Box("FarDefault", glass, {0, 0, 20});
    Box("NearDefault", glass, {0, 0, 0});
    // This box is the farthest away, so distance alone would draw it first. Its layer puts it
    // last.
    auto* front = Box("FrontLayer", glass, {0, 0, 30});
    front->sortingLayerName = "Front";
    auto* effectsLate = Box("EffectsOrder2", glass, {0, 0, 5});
    effectsLate->sortingLayerName = "Effects";
    effectsLate->sortingOrder = 2;
    auto* lineObject = scene().CreateObject("EffectsLine");
    auto* line = lineObject->AddComponent<eng::LineRenderer>();
    line->SetPositions({{0, 0, 1}, {1, 0, 1}});
    line->sortingLayerName = "Effects";
    line->sortingOrder = 1;
    Frames(1);
    const auto& v = render->lastFrame().views.at(0);
    std::vector<std::string> order;
    // The queue mixes meshes and dynamic batches in one order. Each item holds an index into one
    // of two lists, and isMesh tells which.
    for (const auto& item : v.transparentQueue)
        order.push_back(item.isMesh ? v.transparentMeshes[item.index].objectName
                                    : v.batches[item.index].objectName);
    // Within the default layer z = 20 comes before z = 0. In Effects the line with order 1 comes
    // before the box with order 2, whatever their distance.
    EXPECT_EQ(order, (std::vector<std::string>{"FarDefault", "NearDefault", "EffectsLine", "EffectsOrder2",
                                               "FrontLayer"}));
    test::LogCatcher log;
    line->sortingLayerName = "NoSuchLayer";
    // Two frames, so that a message logged on every frame would be counted twice.
    Frames(2);
    EXPECT_EQ(log.Count("NoSuchLayer"), 1);  // logged once, drawn as Default
}

// Nearest first, by where the geometry is rather than the object's origin: what a near mesh covers
// is then rejected by the depth test before it is shaded.
TEST_F(RenderSystemTest, OpaqueThingsDrawFrontToBackByTheMiddleOfTheirGeometry) {
    auto paint = eng::Material::Create("Paint");
    Box("Far", paint, {0, 0, 20});
    Box("Near", paint, {0, 0, 0});
    auto* moved = Box("FarOriginNearGeometry", paint, {0, 0, 25});
    auto shifted = std::make_shared<eng::Mesh>("Shifted");
    // The object sits at z = 25 but its vertices are moved by -24, so the geometry lies around z =
    // 1, between Near at 0 and Far at 20. Sorting by origin would put it last.
    shifted->Append(*mesh, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -24)));
    moved->SetMesh(shifted);
    Frames(1);
    std::vector<std::string> order;
    for (const auto& d : render->lastFrame().views.at(0).opaque) order.push_back(d.objectName);
    EXPECT_EQ(order, (std::vector<std::string>{"Near", "FarOriginNearGeometry", "Far"}));
    // The geometry moves: the order follows.
    for (auto& p : shifted->positions) p.z += 30.0f;
    // The positions were edited in place, so the mesh has to be told. The geometry now lies around
    // z = 1 + 30 = 31, behind Far.
    shifted->MarkChanged();
    Frames(1);
    order.clear();
    for (const auto& d : render->lastFrame().views.at(0).opaque) order.push_back(d.objectName);
    EXPECT_EQ(order, (std::vector<std::string>{"Near", "Far", "FarOriginNearGeometry"}));
}

TEST_F(RenderSystemTest, LinesAndParticlesBecomeCameraFacingQuads) {
    auto* line = scene().CreateObject("Stroke")->AddComponent<eng::LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}});
    line->startWidth = 0.6f;
    line->endWidth = 0.2f;
    auto* ps = scene().CreateObject("Sparks")->AddComponent<eng::ParticleSystem>();
    // With no steady emission the burst is the only source, and a lifetime of 5 keeps all 12
    // particles alive through the frame.
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, 12}};
    ps->startLifetime = {5, 5};
    Frames(1);
    const auto& s = render->stats();
    EXPECT_EQ(s.lineDraws, 1);
    EXPECT_EQ(s.lineSegments, 3);
    EXPECT_EQ(s.particleSystems, 1);
    EXPECT_EQ(s.particles, 12);
    // The ribbon is as wide as asked at its ends.
    const auto& v = render->lastFrame().views.at(0);
    const auto& b = v.batches.at(0);
    ASSERT_EQ(b.kind, eng::DynamicKind::Line);
    const auto first = v.indices[b.firstIndex];
    EXPECT_NEAR(glm::distance(v.vertices[first].position, v.vertices[first + 1].position), 0.6f, 1e-4f);
    // Each point of the line gives two vertices, one on either side. Four points fill offsets 0 to
    // 7, so 0 and 1 are the start and 6 and 7 the end.
    EXPECT_NEAR(glm::distance(v.vertices[first + 6].position, v.vertices[first + 7].position), 0.2f, 1e-4f);
    // A line of fewer than two points draws nothing.
    line->SetPositionCount(1);
    Frames(1);
    EXPECT_EQ(render->stats().lineDraws, 0);
}

TEST_F(RenderSystemTest, BlobShadowFadesWithHeightAndGoesWhenBelowTheGround) {
    auto* body = scene().CreateObject("Fighter");
    auto* shadow = body->AddComponent<eng::BlobShadow>();
    shadow->groundHeight = 1.0f;
    shadow->fadeHeight = 2.0f;
    struct Case {
        float y;
        bool drawn;
        float strength;
    };
    // Strength falls evenly from 1 at the ground to 0 at fadeHeight above it. With the ground at
    // 1, y = 2 gives 1 - 1/2 = 0.5, y = 3.5 is 2.5 up and past the fade, and y = 0.5 is below the
    // ground.
    for (const Case c :
         {Case{1.0f, true, 1.0f}, Case{2.0f, true, 0.5f}, Case{3.5f, false, 0.0f}, Case{0.5f, false, 0.0f}}) {
        body->transform().SetPosition({0, c.y, 0});
        Frames(1);
        EXPECT_EQ(render->stats().shadows, c.drawn ? 1 : 0) << "at y=" << c.y;
        EXPECT_NEAR(shadow->StrengthAt(c.y), c.strength, 1e-5f);
    }
}

TEST_F(RenderSystemTest, BlobShadowOnABoundedGroundFollowsItsObjectAndFadesAtTheRim) {
    auto* body = scene().CreateObject("Fighter");
    auto* shadow = body->AddComponent<eng::BlobShadow>();
    shadow->radius = 0.5f;
    shadow->fadeHeight = 4.0f;
    // The two components are the bounds in x and z.
    shadow->groundMin = {-1.5f, -6.0f};
    shadow->groundMax = {1.5f, 6.0f};
    struct Case {
        glm::vec3 at;
        float strength;  // of the height alone (0.75 at y = 1), times the rim's fade
    };
    // At z = 5.75 the rim at 6 is 0.25 away, half the radius, so 0.75 is halved to 0.375; x =
    // -1.25 does the same at the other side. The last two lie outside the ground and get nothing.
    for (const Case c : {Case{{0.3f, 1.0f, 2.0f}, 0.75f}, Case{{0.0f, 1.0f, 5.75f}, 0.375f},
                         Case{{-1.25f, 1.0f, 0.0f}, 0.375f}, Case{{0.0f, 1.0f, 6.2f}, 0.0f},
                         Case{{2.0f, 1.0f, 0.0f}, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x << ", " << c.at.z);
        body->transform().SetPosition(c.at);
        Frames(1);
        EXPECT_NEAR(shadow->StrengthAt(c.at), c.strength, 1e-5f);
        const auto& v = render->lastFrame().views.at(0);
        ASSERT_EQ(v.shadows.size(), c.strength > 0.0f ? 1u : 0u);
        if (v.shadows.empty()) continue;
        // The blob lies on the ground under the object, the same size wherever it is on the ground.
        glm::vec3 middle(0.0f);
        const auto base = v.indices[v.shadows[0].firstIndex];
        // The blob is a quad, so a quarter of each of its four corners adds up to its centre.
        for (std::uint32_t k = 0; k < 4; ++k) middle += v.vertices[base + k].position * 0.25f;
        EXPECT_NEAR(middle.x, c.at.x, 1e-4f);
        EXPECT_NEAR(middle.z, c.at.z, 1e-4f);
        EXPECT_NEAR(middle.y, 0.01f, 1e-4f);
    }
}

TEST_F(RenderSystemTest, TheOverlayIsBuiltAtTheTargetSizeAndCounted) {
    glm::vec2 seen{0};
    const int id = eng::Overlay2D::AddProvider(0, [&](eng::DrawList2D& list, glm::vec2 size) {
        seen = size;
        list.AddQuad({0, 0}, {10, 10}, {0, 0}, {1, 1}, 0xFFFFFFFFu);
        // A different texture cannot share a draw command with the first quad, hence two commands
        // for four triangles.
        list.AddQuad({20, 0}, {30, 10}, {0, 0}, {1, 1}, 0xFF0000FFu, eng::TextureId{42});
    });
    input().SetScreenSize({720, 1280});
    Frames(1);
    EXPECT_EQ(seen, glm::vec2(720, 1280));
    EXPECT_EQ(render->stats().overlayCommands, 2);
    EXPECT_EQ(render->stats().overlayTriangles, 4u);
    // The provider writes to a local variable by reference, so it must be gone before the test
    // returns.
    eng::Overlay2D::RemoveProvider(id);
}

TEST_F(RenderSystemTest, HeadlessHasNoScreenshotAndSaysSo) {
    test::LogCatcher log;
    EXPECT_FALSE(render->SaveScreenshot("/tmp/never-written.png"));
    Frames(1);
    EXPECT_TRUE(render->headless());
    EXPECT_FALSE(render->SaveScreenshot("/tmp/never-written.png"));
    // Each refusal is logged, the one before the first frame as well as the one after it.
    EXPECT_EQ(log.Count("No screenshot"), 2);
    EXPECT_EQ(render->framesRendered(), 1);
}

}  // namespace
