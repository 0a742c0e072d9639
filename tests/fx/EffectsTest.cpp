// Effects: clones of a switched-off source live for their lifetime (game or real time) and then
// leave nothing behind; early destruction and missing sources; the game's own effects (hit sparks at
// the contact point, the perfect-drawing fire, the win confetti, the upgrade sparkle).
#include <gtest/gtest.h>

#include "content/fx/EffectPrefabs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "src/drawing/MatchContext.h"
#include "src/fighters/Character.h"
#include "src/fx/EffectSpawner.h"
#include "src/fx/EffectsManager.h"
#include "src/fx/ParticleSpawner.h"
#include "src/fx/WinConfetti.h"
#include "support/TestEngine.h"

namespace ink {
namespace {

class EffectsTest : public test::EngineTest {
protected:
    EffectsTest() { RegisterEffectPrefabs(); }
    ~EffectsTest() override { eng::Time::SetTimeScale(1.0f); }

    // A spawner with a plain burst source under a holder object.
    EffectSpawner* MakeSpawner(const EffectSpawnInfo& base = {}) {
        // Awake waits for the whole build, as it does for a prefab.
        eng::Scene::BuildScope scope(scene());
        holder = scene().CreateObject("Holder");
        eng::GameObject* source = scene().CreateObject("Source", &holder->transform());
        auto* system = source->AddComponent<eng::ParticleSystem>();
        system->looping = false;
        system->bursts = {{0.0f, 5}};
        auto* spawner = scene().CreateObject("Spawner")->AddComponent<EffectSpawner>();
        spawner->info = base;
        spawner->info.SourceEffect = system;
        return spawner;
    }
    // Particle systems under the holder and the effects manager, the source included.
    int Systems() const {
        int count = 0;
        for (auto* root : {holder, &EffectsManager::Instance()->gameObject()})
            if (root)
                for (auto* s : root->GetComponentsInChildren<eng::ParticleSystem>(true))
                    if (!s->gameObject().destroyed()) ++count;
        return count;
    }

    eng::GameObject* holder = nullptr;
};

TEST_F(EffectsTest, ACloneLivesItsLifetimeInGameOrRealTimeAndLeavesNothing) {
    struct Case {
        const char* what;
        bool unscaled;
        float timeScale;
        float aliveAt;  // real seconds: still there
        float goneAt;   // real seconds: gone
    };
    const Case cases[] = {
        {"game time", false, 1.0f, 4.9f, 5.1f},
        {"game time in slow motion", false, 0.5f, 9.8f, 10.2f},
        {"real time in slow motion", true, 0.2f, 4.9f, 5.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EffectSpawnInfo info;
        info.IsUnscaled = c.unscaled;
        EffectSpawner* spawner = MakeSpawner(info);
        Frames(1);
        EXPECT_FALSE(spawner->info.SourceEffect->gameObject().activeSelf()) << "the source is switched off";
        eng::Time::SetTimeScale(c.timeScale);
        auto effect = spawner->Spawn();
        ASSERT_TRUE(effect && effect->Effect);
        EXPECT_TRUE(effect->Effect->gameObject().activeInHierarchy());
        EXPECT_TRUE(effect->Effect->isPlaying());
        EXPECT_EQ(Systems(), 2);
        engine.StepSeconds(c.aliveAt, 0.05f);
        EXPECT_TRUE(effect->Effect);
        engine.StepSeconds(c.goneAt - c.aliveAt, 0.05f);
        Frames(1);
        EXPECT_FALSE(effect->Effect);
        EXPECT_EQ(Systems(), 1) << "only the source is left";
        EXPECT_EQ(EffectsManager::Instance()->LiveCount(), 0);
        eng::Time::SetTimeScale(1.0f);
        scene().Destroy(holder);
        scene().Destroy(&spawner->gameObject());
        Frames(1);
    }
}

TEST_F(EffectsTest, DestroyingEarlyRemovesTheCloneAndItsLifetimeNeverFires) {
    EffectSpawner* spawner = MakeSpawner();
    auto first = spawner->Spawn();
    auto second = spawner->Spawn();
    EffectsManager::Instance()->DestroyEffect(*first);
    Frames(1);
    EXPECT_FALSE(first->Effect);
    EXPECT_EQ(first->DestroyRoutine, 0u);
    EXPECT_TRUE(second->Effect);
    // The first's lifetime passing touches nothing; the second goes on its own schedule.
    engine.StepSeconds(5.2f, 0.05f);
    EXPECT_FALSE(second->Effect);
    EXPECT_EQ(Systems(), 1);
}

TEST_F(EffectsTest, DroppedHandlesAndDestroyAllLeaveNoParticleObject) {
    EffectSpawnInfo info;
    info.ShouldAutoDestroy = false;
    EffectSpawner* spawner = MakeSpawner(info);
    for (int i = 0; i < 4; ++i) spawner->Spawn();  // handles dropped at once
    Frames(1);
    EXPECT_EQ(EffectsManager::Instance()->LiveCount(), 4);
    EffectsManager::Instance()->DestroyAll();
    Frames(1);
    EXPECT_EQ(Systems(), 1);
    // A clone destroyed with its parent (a level going) is forgotten too.
    auto effect = spawner->Spawn();
    scene().Destroy(holder);
    holder = nullptr;
    Frames(1);
    EXPECT_FALSE(effect->Effect);
    EXPECT_EQ(EffectsManager::Instance()->LiveCount(), 0);
}

TEST_F(EffectsTest, AMissingSourceIsLoggedAndGivesNoHandle) {
    test::LogCatcher log;
    auto* spawner = scene().CreateObject("Spawner")->AddComponent<EffectSpawner>();
    auto* hits = scene().CreateObject("Hits")->AddComponent<ParticleSpawner>();
    hits->spawner = spawner;
    Frames(1);
    EXPECT_EQ(spawner->Spawn(), nullptr);
    MatchContext::SpawnHitParticle(glm::vec3(1.0f));  // no clone to place, no crash
    EXPECT_EQ(log.Count("Can't find effect"), 2);
}

TEST_F(EffectsTest, HitSparksBurstAtTheContactPointAndAreGoneSoon) {
    eng::GameObject* hits = BuildHitParticles(scene(), nullptr);
    hits->transform().SetPosition({5.0f, 5.0f, 5.0f});
    Frames(1);
    ASSERT_EQ(ParticleSpawner::Instance(), hits->GetComponent<ParticleSpawner>());
    const glm::vec3 contact(0.4f, 1.2f, -0.3f);
    MatchContext::SpawnHitParticle(contact);  // what a weapon hit calls
    auto clones = EffectsManager::Instance()->gameObject().GetComponentsInChildren<eng::ParticleSystem>();
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_LT(glm::distance(clones[0]->transform().position(), contact), 1e-4f);
    Frames(2);
    EXPECT_GT(clones[0]->particleCount(), 0);
    // In the slow motion of a hard hit the sparks still go after a real second.
    eng::Time::SetTimeScale(0.2f);
    engine.StepSeconds(1.1f, 0.05f);
    Frames(1);
    EXPECT_TRUE(
        EffectsManager::Instance()->gameObject().GetComponentsInChildren<eng::ParticleSystem>(true).empty());
}

TEST_F(EffectsTest, WinConfettiPlaysOnEveryWinAndSwitchesItselfOff) {
    eng::GameObject* confetti = BuildWinConfetti(scene(), nullptr);
    Frames(1);
    for (int win = 0; win < 2; ++win) {
        SCOPED_TRACE(win);
        confetti->SetActive(true);  // what the game manager does after a win
        Frames(3);
        int particles = 0;
        for (auto* s : confetti->GetComponentsInChildren<eng::ParticleSystem>())
            particles += s->particleCount();
        EXPECT_GT(particles, 50);
        engine.StepSeconds(confetti->GetComponent<WinConfetti>()->showTime + 0.1f, 0.05f);
        EXPECT_FALSE(confetti->activeSelf());
    }
}

TEST_F(EffectsTest, TheUpgradeSparklePlaysOnTheFighterAndGoes) {
    eng::GameObject* body = nullptr;
    Character* fighter = nullptr;
    {
        eng::Scene::BuildScope scope(scene());
        body = scene().CreateObject("Fighter");
        body->transform().SetPosition({2.0f, 0.0f, 1.0f});
        fighter = body->AddComponent<Character>();
        fighter->upgradeEffect = BuildUpgradeEffect(scene(), *body);
    }
    Frames(1);
    auto count = [&] {
        int live = 0;
        for (auto* s : body->GetComponentsInChildren<eng::ParticleSystem>()) live += s->isPlaying() ? 1 : 0;
        return live;
    };
    EXPECT_EQ(count(), 0);
    fighter->PlayUpgradeEffect();
    Frames(2);
    EXPECT_EQ(count(), 1);
    engine.StepSeconds(2.1f, 0.05f);
    Frames(1);
    EXPECT_EQ(body->GetComponentsInChildren<eng::ParticleSystem>(true).size(), 1u) << "the source only";
}

}  // namespace
}  // namespace ink
