/*
 * Checks how singletons tied to the engine are created, shared and ended: manager components,
 * plain objects and settings read from a JSON asset. A manager is looked for in the scene first,
 * then built from its template, and otherwise put on a new object named after its type. The probe
 * managers count their initialisations and can note what Instance gave them inside Awake, which
 * exposes a second or nested creation. Most tests use the fixture's engine; the lifetime tests
 * make and drop engines themselves, since an instance lasts no longer than its engine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/resources/Resources.h"
#include "src/core/DataBase.h"
#include "src/core/ScriptableSingleton.h"
#include "src/core/Singleton.h"
#include "src/core/SingletonComponent.h"
#include "support/TestEngine.h"
#include "support/WebSkip.h"

namespace {

// Each probe counts its Initialize calls.
template <typename Self>
class Probe : public ink::SingletonComponent<Self> {
public:
    int initializeCount = 0;
    int authored = 0;  // set by a template
    // Stays null in the probes that do not override Awake.
    Self* seenInAwake = nullptr;
    void Initialize() override { ++initializeCount; }
};

// Reads its own Instance from Awake, as managers commonly do.
class LoneManager : public Probe<LoneManager> {
public:
    ENG_COMPONENT(LoneManager)
    void Awake() override { seenInAwake = Instance(); }
};
// The template path carries the type's name, so a template registered for this type cannot affect
// LoneManager, whose tests rely on having none.
class PlacedManager : public Probe<PlacedManager> {
public:
    ENG_COMPONENT(PlacedManager)
};
class TemplatedManager : public Probe<TemplatedManager> {
public:
    ENG_COMPONENT(TemplatedManager)
    void Awake() override { seenInAwake = Instance(); }
};
class RacedManager : public Probe<RacedManager> {
public:
    ENG_COMPONENT(RacedManager)
};

class SingletonComponentTest : public test::EngineTest {};

TEST_F(SingletonComponentTest, WithNothingAuthoredANewObjectIsMadeOnceAndSurvivesSceneLoads) {
    // Taken before the first read, so the later check shows that exactly one object was added. A
    // nested creation from Awake would make it two.
    const std::size_t before = scene().objectCount();
    LoneManager* first = LoneManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoneManager::Instance(), first);
    EXPECT_EQ(first->initializeCount, 1);
    EXPECT_EQ(first->seenInAwake, first);  // a read from its own Awake gets the instance being made
    EXPECT_EQ(first->gameObject().name(), "LoneManager");
    EXPECT_EQ(scene().objectCount(), before + 1);

    scene().LoadScene([] {});
    // The load is given an empty builder, and frames are run so that it has taken place before the
    // manager is looked for again.
    Frames(2);
    EXPECT_FALSE(first->gameObject().destroyed());
    EXPECT_EQ(scene().Find("LoneManager"), &first->gameObject());
    EXPECT_EQ(LoneManager::Instance(), first);
    EXPECT_EQ(first->initializeCount, 1);
}

TEST_F(SingletonComponentTest, AnObjectInTheSceneIsTakenAndNoTemplateIsBuilt) {
    int builds = 0;
    // This template should stay unused. Building it would raise the counter and add an object, so
    // zero builds and an unchanged object count show that the scene was searched first.
    eng::Resources::RegisterTemplate("Prefabs/PlacedManager",
                                     [&builds](eng::Scene& s, eng::Transform* parent) {
                                         ++builds;
                                         auto* o = s.CreateObject("PlacedManager", parent);
                                         o->AddComponent<PlacedManager>();
                                         return o;
                                     });
    auto* placed = scene().CreateObject("PlacedManager")->AddComponent<PlacedManager>();
    EXPECT_EQ(placed->initializeCount, 0);  // woken by the scene, not initialised: nobody asked yet
    const std::size_t before = scene().objectCount();
    EXPECT_EQ(PlacedManager::Instance(), placed);
    EXPECT_EQ(placed->initializeCount, 1);
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(scene().objectCount(), before);
    // Being taken over by Instance also marks a scene object to be kept when another scene loads.
    EXPECT_TRUE(placed->gameObject().keptAcrossLoads());
}

TEST_F(SingletonComponentTest, TheTemplateIsBuiltWhenTheSceneHasNoObject) {
    int builds = 0;
    eng::Resources::RegisterTemplate("Prefabs/TemplatedManager",
                                     [&builds](eng::Scene& s, eng::Transform* parent) {
                                         ++builds;
                                         auto* o = s.CreateObject("TemplatedManager", parent);
                                         o->AddComponent<TemplatedManager>()->authored = 7;
                                         s.CreateObject("Child", &o->transform());
                                         return o;
                                     });
    TemplatedManager* m = TemplatedManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(m->authored, 7);
    EXPECT_EQ(m->initializeCount, 1);
    // Awake read Instance before the outer call had returned and still got this same component.
    // The single build shows that the nested read did not start another one.
    EXPECT_EQ(m->seenInAwake, m);
    m->DummyCall();
    EXPECT_EQ(TemplatedManager::Instance(), m);
    EXPECT_EQ(builds, 1);
}

TEST_F(SingletonComponentTest, DummyCallMakesAndInitialisesTheManagerAndNothingElse) {
    const std::size_t before = scene().objectCount();
    // InstanceIfCreated only looks and never creates, so it can prove that no manager existed
    // before DummyCall and that one does afterwards.
    EXPECT_EQ(LoneManager::InstanceIfCreated(), nullptr);
    LoneManager::Instance()->DummyCall();
    ASSERT_NE(LoneManager::InstanceIfCreated(), nullptr);
    EXPECT_EQ(LoneManager::InstanceIfCreated()->initializeCount, 1);
    EXPECT_EQ(scene().objectCount(), before + 1);
}

TEST_F(SingletonComponentTest, AnObjectOfTheRightNameWithoutTheComponentGetsOneAndALogLine) {
    test::LogCatcher log;
    // The object has the manager's name but not its component. The lookup goes by name, so the
    // component is added to this object and no second object of that name is made; the log line
    // reports the mismatch.
    auto* impostor = scene().CreateObject("LoneManager");
    LoneManager* m = LoneManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(&m->gameObject(), impostor);
    EXPECT_EQ(m->initializeCount, 1);
    EXPECT_EQ(log.Count("carries no LoneManager"), 1);
}

TEST_F(SingletonComponentTest, ConcurrentFirstReadsMakeOneInstance) {
    INK_SKIP_ON_WEB("it needs threads");
    std::vector<RacedManager*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot of a vector sized beforehand, so the writes need no
    // lock. The slots are read only after every thread has been joined.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = RacedManager::Instance(); });
    for (auto& t : threads) t.join();
    for (auto* s : seen) EXPECT_EQ(s, seen[0]);
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0]->initializeCount, 1);
    // Equal pointers alone would not reveal a thread that made a spare object and then dropped its
    // result. Counting the objects by name does.
    int named = 0;
    for (const auto& o : scene().objects()) named += o->name() == "RacedManager";
    EXPECT_EQ(named, 1);
}

TEST_F(SingletonComponentTest, ADestroyedManagerIsReplacedWithALogLineRatherThanHandedOutDead) {
    test::LogCatcher log;
    LoneManager* first = LoneManager::Instance();
    scene().Destroy(&first->gameObject());
    // The frame lets the destruction take effect before the next read. The replacement is a new
    // component with its own Initialize call, hence a count of 1 again.
    Frames(1);
    LoneManager* second = LoneManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->destroyed());
    EXPECT_EQ(second->initializeCount, 1);
    EXPECT_EQ(log.Count("LoneManager was destroyed"), 1);
}

// A plain TEST without the fixture, because the test itself decides when an engine exists: one,
// then another, then none.
TEST(SingletonLifetimeTest, EachEngineStartsWithoutInstancesAndNoEngineMeansNone) {
    {
        eng::Engine engine(std::make_unique<eng::ManualClock>());
        // The 40 is a mark. If this instance leaked into the next engine, the count read there
        // would be at least 40 and not 1.
        LoneManager::Instance()->initializeCount = 40;
    }
    {
        eng::Engine engine(std::make_unique<eng::ManualClock>());
        EXPECT_EQ(LoneManager::InstanceIfCreated(), nullptr);
        LoneManager* fresh = LoneManager::Instance();
        EXPECT_EQ(fresh->initializeCount, 1);
        EXPECT_EQ(engine.scene().Find("LoneManager"), &fresh->gameObject());
    }
    test::LogCatcher log;
    // Without an engine there is no scene to hold an object, so the read gives null and one log
    // line.
    EXPECT_EQ(LoneManager::Instance(), nullptr);
    EXPECT_EQ(log.Count("no engine runs"), 1);
}

// --- DataBase --------------------------------------------------------------------------------

class PlayerDataManager : public ink::DataBase<PlayerDataManager> {
public:
    ENG_COMPONENT(PlayerDataManager)
    int saves = 0;
    void LoadData() override {}
    // The test never calls this itself, so each step of the counter is a save started by the pause
    // handling of the base class.
    bool SaveData() override {
        ++saves;
        return true;
    }
    void DeleteData() override {}
};

TEST_F(SingletonComponentTest, DataBaseSavesWhenPausedOnlyNotWhenResumed) {
    PlayerDataManager* m = PlayerDataManager::Instance();
    Frames(1);
    engine.SetPaused(true);
    EXPECT_EQ(m->saves, 1);
    engine.SetPaused(false);
    EXPECT_EQ(m->saves, 1);
    // A second pause saves again, which shows that the first save was not a one-time event.
    engine.SetPaused(true);
    EXPECT_EQ(m->saves, 2);
}

// --- Singleton -------------------------------------------------------------------------------

class Tally : public ink::Singleton<Tally> {
public:
    Tally() { ++constructed; }
    // Static, so it outlives the engines and counts constructions across both runs; value belongs
    // to one instance and starts again at 0. The test resets this counter first, because an
    // earlier run in the same process may have raised it.
    static inline int constructed = 0;
    int value = 0;
};

TEST(SingletonTest, OneInstancePerEngineRun) {
    Tally::constructed = 0;
    {
        eng::Engine engine(std::make_unique<eng::ManualClock>());
        Tally::Instance().value = 5;
        Tally::Instance().DummyCall();
        EXPECT_EQ(&Tally::Instance(), &Tally::Instance());
        EXPECT_EQ(Tally::constructed, 1);
    }
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    EXPECT_EQ(Tally::Instance().value, 0);  // the previous run's instance went with its engine
    EXPECT_EQ(Tally::constructed, 2);
}

// --- ScriptableSingleton ---------------------------------------------------------------------

}  // namespace

namespace probe {
// The type sits in a namespace, yet its asset is named by the bare type name, CoreProbeSettings.
struct CoreProbeSettings : ink::ScriptableSingleton<CoreProbeSettings> {
    int speed = 3;
    std::string title = "default";
};
// The JSON library finds this function through the namespace of its argument, so it has to stay
// beside the struct. A missing key keeps the value already in the object: {"speed": 9} alone would
// leave the title at "default".
void from_json(const nlohmann::json& j, CoreProbeSettings& s) {
    s.speed = j.value("speed", s.speed);
    s.title = j.value("title", s.title);
}
}  // namespace probe

namespace {

class ScriptableSingletonTest : public test::EngineTest {
protected:
    ScriptableSingletonTest() : previousRoot(eng::Resources::ContentRoot()) {
        eng::Resources::SetContentRoot(dir.path());
    }
    // The content root is shared by the whole process, so it is put back for later tests. This
    // body runs before the members are destroyed, so the root no longer points into dir when dir
    // goes.
    ~ScriptableSingletonTest() override { eng::Resources::SetContentRoot(previousRoot); }
    test::TempDir dir;
    std::filesystem::path previousRoot;
};

TEST_F(ScriptableSingletonTest, LoadsTheAssetNamedAfterTheTypeOnce) {
    EXPECT_EQ(probe::CoreProbeSettings::ScriptableName(), "CoreProbeSettings");
    const auto file = eng::Resources::FileFor("CoreProbeSettings");
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary: it is closed, and its text written out, at the end of this
    // statement and so before Instance reads the file.
    std::ofstream(file) << R"({"speed": 9, "title": "authored"})";
    test::LogCatcher log;
    auto& s = probe::CoreProbeSettings::Instance();
    EXPECT_EQ(s.speed, 9);
    EXPECT_EQ(s.title, "authored");
    EXPECT_EQ(&probe::CoreProbeSettings::Instance(), &s);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ScriptableSingletonTest, AMissingAssetIsLoggedAndADefaultIsUsed) {
    test::LogCatcher log;
    auto& s = probe::CoreProbeSettings::Instance();
    EXPECT_EQ(s.speed, 3);
    EXPECT_EQ(s.title, "default");
    EXPECT_EQ(&probe::CoreProbeSettings::Instance(), &s);
    // Instance was called twice, but the failed load is reported once. The default object is kept
    // as the instance, and the asset is not searched for again.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Can't find resource of CoreProbeSettings");
}

}  // namespace
