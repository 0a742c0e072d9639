// Cameras: conversions between screen, viewport and world, rays, look rotations, the main camera.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/ViewMath.h"
#include "support/TestEngine.h"

namespace {

// Takes points through the camera's conversions and back, and compares some with screen positions
// worked out by hand. The fixture builds its cameras from a position and a look-at point, so these
// tests lean on LookRotation, which is tested further down without an engine. The last part covers
// Camera::main(): first its rule of choice, then a table of scene changes, each run in an engine
// of its own so that no camera of one case can answer for another.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class CameraTest : public test::EngineTest {
protected:
    // The two points should differ, since their difference is the view direction; a zero one would
    // give the identity rotation. The fixed target size keeps the results independent of the
    // window.
    eng::Camera* MakeCamera(glm::vec3 position, glm::vec3 lookAt, glm::vec2 size = {540, 960}) {
        auto* go = scene().CreateObject("Camera");
        go->transform().SetPosition(position);
        go->transform().SetRotation(eng::LookRotation(lookAt - position));
        auto* cam = go->AddComponent<eng::Camera>();
        cam->SetTargetSize(size);
        return cam;
    }
};

TEST_F(CameraTest, ScreenWorldRoundTripsAcrossProjectionsAndRects) {
    struct Case {
        const char* name;
        bool orthographic;
        // Left, bottom, width and height as fractions of the target: {0.5, 0, 0.5, 0.5} of
        // 1080x1920 covers x from 540 to 1080 and y from 0 to 960.
        glm::vec4 rect;
        glm::vec2 size;
    };
    const Case cases[] = {
        {"perspective, full window", false, {0, 0, 1, 1}, {540, 960}},
        {"perspective, lower-right quarter", false, {0.5f, 0.0f, 0.5f, 0.5f}, {1080, 1920}},
        {"orthographic, landscape", true, {0, 0, 1, 1}, {1280, 720}},
    };
    // Pixels in x and y, depth in front of the camera in z. Every x is below 540, so in the
    // quarter case all four lie left of the camera's rectangle and still have to come back
    // unclamped.
    const glm::vec3 screens[] = {{0, 0, 1}, {270, 480, 5}, {539, 959, 12.5f}, {100, 800, 0.5f}};
    for (const auto& c : cases) {
        auto* cam = MakeCamera({3, 4, -10}, {0, 1, 0}, c.size);
        cam->orthographic = c.orthographic;
        cam->rect = c.rect;
        for (glm::vec3 s : screens) {
            const glm::vec3 world = cam->ScreenToWorldPoint(s);
            // The error grows with the depth, so the tolerance does too: 0.025 at depth 12.5, but
            // no less than 0.002 near the camera.
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-3f * std::max(1.0f, s.z), c.name);
            const glm::vec3 vp = cam->ScreenToViewportPoint(s);
            ExpectNear(cam->ViewportToScreenPoint(vp), s, 1e-3f, c.name);
            ExpectNear(cam->ViewportToWorldPoint(vp), world, 1e-3f * std::max(1.0f, s.z), c.name);
        }
        scene().DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraTest, LooksAlongForwardWithScreenRightOpposite) {
    auto* cam = MakeCamera({0, 0, 0}, {0, 0, 10}, {1000, 500});
    // The point straight ahead is the middle of the screen, at its distance.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {500, 250, 10}, 1e-3f, "ahead");
    // Up is up; seen from +z-forward in a right-handed world, -x is screen right.
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 250.0f);
    EXPECT_GT(cam->WorldToScreenPoint({-1, 0, 10}).x, 500.0f);
    // Behind the camera the depth is negative.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);
    // The vertical field of view spans the screen height.
    const float half = std::tan(glm::radians(cam->fieldOfView * 0.5f)) * 10.0f;
    // At depth 10 the view reaches tan(fov / 2) * 10 above its axis, so the point lands on the top
    // edge, y = 500. For a 60 degree field of view that would be a height of 5.77.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, half, 10}).y, 500.0f, 0.05f);
}

TEST_F(CameraTest, ScreenPointToRayHitsTheScreenPointAtEveryDepth) {
    // Perspective rays fan out, orthographic ones run parallel from different origins, so both
    // kinds are needed to check origin and direction.
    for (bool ortho : {false, true}) {
        auto* cam = MakeCamera({2, 5, 8}, {0, 0, 0});
        cam->orthographic = ortho;
        for (glm::vec2 s : {glm::vec2(10, 20), glm::vec2(270, 480), glm::vec2(500, 900)}) {
            const eng::Ray ray = cam->ScreenPointToRay(s);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-3f);
            // The direction has unit length, so t is a distance in world units from the near
            // plane, and the pixel must stay put along the whole ray.
            for (float t : {0.0f, 1.0f, 20.0f}) {
                const glm::vec3 s2 = cam->WorldToScreenPoint(ray.GetPoint(t));
                EXPECT_NEAR(s2.x, s.x, 0.05f) << (ortho ? "ortho" : "persp") << " t=" << t;
                EXPECT_NEAR(s2.y, s.y, 0.05f) << (ortho ? "ortho" : "persp") << " t=" << t;
            }
        }
        scene().DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraTest, WindowSizeComesFromTheInputWhenNotFixed) {
    auto* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    cam->SetTargetSize(std::nullopt);
    input().SetScreenSize({720, 1280});
    Frames(1);
    EXPECT_FLOAT_EQ(cam->pixelWidth(), 720.0f);
    EXPECT_FLOAT_EQ(cam->pixelHeight(), 1280.0f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 3}), {360, 640, 3}, 1e-3f, "centre");
}

TEST(LookRotation, PointsForwardAndKeepsUpwardWhereItCan) {
    // The set includes vectors that are not of unit length and both vertical ones, where the
    // direction is parallel to world up and a cross product of the two gives no sideways axis.
    const glm::vec3 dirs[] = {{0, 0, 1}, {1, 0, 0},  {0.3f, -0.5f, -0.8f},
                              {0, 1, 0}, {0, -1, 0}, {-2, 0, 0.01f}};
    for (glm::vec3 d : dirs) {
        const glm::quat q = eng::LookRotation(d);
        const glm::vec3 f = q * glm::vec3(0, 0, 1), u = q * glm::vec3(0, 1, 0);
        ExpectNear(f, glm::normalize(d), 1e-4f, "forward");
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(f, u), 0.0f, 1e-4f);
        // Not looking straight up or down: the camera is not rolled (its right stays level).
        if (std::abs(glm::normalize(d).y) < 0.99f) {
            EXPECT_NEAR((q * glm::vec3(1, 0, 0)).y, 0.0f, 1e-4f);
            EXPECT_GT(u.y, 0.0f);
        }
    }
    const glm::quat none = eng::LookRotation(glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(none.w, 1.0f);
}

TEST(Nlerp, ClampsAndTakesTheShortWay) {
    const glm::quat a = eng::LookRotation({0, 0, 1}), b = eng::LookRotation({1, 0, 0});
    EXPECT_NEAR(eng::AngleBetween(eng::Nlerp(a, b, 0.0f), a), 0.0f, 1e-3f);
    EXPECT_NEAR(eng::AngleBetween(eng::Nlerp(a, b, 1.0f), b), 0.0f, 1e-3f);
    EXPECT_NEAR(eng::AngleBetween(eng::Nlerp(a, b, 7.0f), b), 0.0f, 1e-3f);
    // -b is the same rotation as b with the opposite sign. The blend has to flip it first: halfway
    // is then 45 degrees from a, where mixing the raw components would end 135 degrees away.
    EXPECT_NEAR(eng::AngleBetween(eng::Nlerp(a, -b, 0.5f), a), 45.0f, 0.5f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(eng::Camera::main(), nullptr);
    auto* first = MakeCamera({0, 0, 0}, {0, 0, 1});
    auto* tagged = MakeCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(eng::Camera::main(), first);
    tagged->gameObject().SetTag("MainCamera");
    EXPECT_EQ(eng::Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(eng::Camera::main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(eng::Camera::main(), nullptr);
}

// main() is kept between calls: every change that can alter the answer must drop it. Each case
// starts with an untagged camera, an empty object and a tagged camera (in that order), asks main()
// once so the answer is kept, then changes the scene and names the camera main() must give now.
TEST(CameraMain, FollowsEveryChangeOfTheScenesCameras) {
    struct Rig {
        eng::Scene& scene;
        eng::Camera* side;
        eng::GameObject* holder;
        eng::Camera* tagged;
    };
    struct Case {
        const char* name;
        std::function<eng::Camera*(Rig&)> change;  // returns the camera main() should give after
    };
    const Case cases[] = {
        {"tagged camera disabled",
         [](Rig& r) {
             r.tagged->SetEnabled(false);
             return r.side;
         }},
        {"tagged camera disabled and enabled again",
         [](Rig& r) {
             r.tagged->SetEnabled(false);
             // Asking in mid-change makes main() keep side, so the next step has to drop a newly
             // kept answer.
             EXPECT_EQ(eng::Camera::main(), r.side);
             r.tagged->SetEnabled(true);
             return r.tagged;
         }},
        {"tagged camera destroyed",
         [](Rig& r) {
             // Only the component goes, and main() is asked before any frame has run, so a camera
             // waiting to be destroyed must already be passed over.
             r.scene.Destroy(r.tagged);
             return r.side;
         }},
        {"tagged camera's object destroyed",
         [](Rig& r) {
             r.scene.Destroy(&r.tagged->gameObject());
             return r.side;
         }},
        {"tagged camera's object destroyed at once",
         [](Rig& r) {
             r.scene.DestroyImmediate(&r.tagged->gameObject());
             return r.side;
         }},
        {"tagged camera's object deactivated",
         [](Rig& r) {
             r.tagged->gameObject().SetActive(false);
             return r.side;
         }},
        {"tagged camera's parent deactivated",
         [](Rig& r) {
             r.tagged->transform().SetParent(&r.holder->transform());
             EXPECT_EQ(eng::Camera::main(), r.tagged);
             r.holder->SetActive(false);
             return r.side;
         }},
        {"tagged camera moved under an inactive object",
         [](Rig& r) {
             r.holder->SetActive(false);
             EXPECT_EQ(eng::Camera::main(), r.tagged);
             r.tagged->transform().SetParent(&r.holder->transform());
             return r.side;
         }},
        {"tagged camera re-tagged",
         [](Rig& r) {
             r.tagged->gameObject().SetTag("Untagged");
             return r.side;
         }},
        {"the earlier camera tagged too",
         [](Rig& r) {
             r.side->gameObject().SetTag("MainCamera");
             return r.side;
         }},
        {"a tagged camera added to an earlier object",
         [](Rig& r) {
             r.holder->SetTag("MainCamera");
             EXPECT_EQ(eng::Camera::main(), r.tagged);
             // The new camera wins although it was added last: Holder was created before Main, and
             // the order of the objects decides.
             return r.holder->AddComponent<eng::Camera>();
         }},
        {"a disabled camera enabled while its object is inactive",
         [](Rig& r) {
             r.tagged->SetEnabled(false);
             r.tagged->gameObject().SetActive(false);
             EXPECT_EQ(eng::Camera::main(), r.side);
             // Enabling alone is not enough while the object is inactive; the camera counts again
             // only after SetActive below.
             r.tagged->SetEnabled(true);
             EXPECT_EQ(eng::Camera::main(), r.side);
             r.tagged->gameObject().SetActive(true);
             return r.tagged;
         }},
        {"tagged camera cloned, then the original destroyed",
         [](Rig& r) {
             eng::GameObject* copy = r.scene.Instantiate(r.tagged->gameObject());
             EXPECT_EQ(eng::Camera::main(), r.tagged);
             r.scene.Destroy(&r.tagged->gameObject());
             // The clone took the tag along, or the earlier, untagged side would be chosen.
             return copy->GetComponent<eng::Camera>();
         }},
        {"every camera gone at the end of the frame",
         [](Rig& r) {
             r.scene.Destroy(r.side);
             r.scene.Destroy(&r.tagged->gameObject());
             // Runs the frame to its end, where the pending destruction is carried out, so a
             // pointer still kept would now be dangling.
             eng::Engine::Get().Step(1.0f / 60.0f);
             return static_cast<eng::Camera*>(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine engine(std::make_unique<eng::ManualClock>());
        eng::Scene& scene = engine.scene();
        // Braced initialisers run from left to right, so Side is created before Holder and Main
        // after both; the cases above depend on that order.
        Rig rig{scene, scene.CreateObject("Side")->AddComponent<eng::Camera>(), scene.CreateObject("Holder"),
                nullptr};
        eng::GameObject* main = scene.CreateObject("Main");
        main->SetTag("MainCamera");
        rig.tagged = main->AddComponent<eng::Camera>();
        ASSERT_EQ(eng::Camera::main(), rig.tagged);
        eng::Camera* expected = c.change(rig);
        EXPECT_EQ(eng::Camera::main(), expected);
    }
    // A new engine may reuse the old scene's memory: nothing kept from it may come back.
    auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    ASSERT_NE(engine->scene().CreateObject("Camera")->AddComponent<eng::Camera>(), nullptr);
    ASSERT_NE(eng::Camera::main(), nullptr);
    // Reset before building the new engine: a plain assignment would keep the old one alive until
    // the new one exists, and its memory could not be reused.
    engine.reset();
    engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    EXPECT_EQ(eng::Camera::main(), nullptr);
}

}  // namespace
