/*
 * Builds one small state graph, Idle to Shown to Hiding to Hidden, and plays it on real animators
 * frame by frame. The tests push a Show trigger or plain values through AnimatorHelper to a whole
 * list of animators, then read the result back from each animator's parameters and state
 * behaviours. The last test walks the graph to its end to see when the exit event of Hiding is
 * raised.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "src/core/AnimatorConstants.h"
#include "src/core/AnimatorHelper.h"
#include "src/core/Bool.h"
#include "src/core/Float.h"
#include "src/core/Int.h"
#include "src/core/StateMachineCustomBehaviour.h"
#include "src/core/Trigger.h"
#include "support/TestEngine.h"

namespace {

class Entries : public eng::AnimatorStateBehaviour {
public:
    ENG_STATE_BEHAVIOUR(Entries)
    int count = 0;
    void OnStateEnter(eng::Animator&, const eng::AnimatorStateInfo&) override { ++count; }
};

class AnimatorHelpersTest : public test::EngineTest {
protected:
    // Idle -(Show)-> Shown, plus one parameter of each other kind.
    std::shared_ptr<eng::AnimatorController> Controller() {
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddTrigger(ink::AnimatorConstants::SHOW_KEY).AddTrigger(ink::AnimatorConstants::HIDE_KEY);
        c->AddBool("Open").AddInt("Level").AddFloat("Speed");
        c->AddState("Idle");
        c->AddState("Shown").AddBehaviour<Entries>();
        c->AddState("Hiding").AddBehaviour<ink::StateMachineCustomBehaviour>();
        c->AddState("Hidden");
        c->AddTransition("Idle", "Shown").When(ink::AnimatorConstants::SHOW_KEY);
        c->AddTransition("Shown", "Hiding").When(ink::AnimatorConstants::HIDE_KEY);
        // Hiding needs no trigger to leave, so a few frames after Hide the state exit comes by
        // itself.
        c->AddTransition("Hiding", "Hidden").ExitTime(1.0f);
        return c;
    }
    std::vector<eng::Animator*> Animators(int n) {
        // One controller serves all n animators, yet each must keep its own parameters and
        // behaviours: with three animators shown once, a shared Entries would count 3 where the
        // test expects 1.
        auto c = Controller();
        std::vector<eng::Animator*> out;
        for (int i = 0; i < n; ++i) {
            auto* a = scene().CreateObject("a" + std::to_string(i))->AddComponent<eng::Animator>();
            a->SetController(c);
            out.push_back(a);
        }
        return out;
    }
};

TEST_F(AnimatorHelpersTest, AShowTriggerReachesEveryAnimatorOnce) {
    auto animators = Animators(3);
    Frames(1);
    ink::AnimatorHelper::AnimatorsSet(std::vector<eng::Animator*>{}, ink::Trigger("Show"));
    Frames(2);
    for (auto* a : animators) EXPECT_EQ(a->GetBehaviours<Entries>()[0]->count, 0);

    ink::AnimatorHelper::AnimatorsSet(animators, ink::Trigger(ink::AnimatorConstants::SHOW_KEY));
    // The trigger stays set until a frame evaluates the transitions, so this check has to come
    // before the next Frames call.
    for (auto* a : animators) EXPECT_TRUE(a->IsTriggerSet("Show"));
    Frames(3);
    for (auto* a : animators) {
        EXPECT_EQ(a->GetBehaviours<Entries>()[0]->count, 1);
        EXPECT_FALSE(a->IsTriggerSet("Show"));
    }
}

TEST_F(AnimatorHelpersTest, ValueParametersArePushedToEachAnimatorAndEmptyRefsSkipped) {
    auto animators = Animators(2);
    // The empty ref sits in the middle on purpose: a loop that stopped at it would leave
    // animators[1] without its values.
    std::vector<eng::Ref<eng::Animator>> refs{animators[0], nullptr, animators[1]};
    ink::AnimatorHelper::AnimatorsSet(refs, ink::Bool("Open", true));
    ink::AnimatorHelper::AnimatorsSet(refs, ink::Int("Level", 4));
    ink::AnimatorHelper::AnimatorsSet(refs, ink::Float("Speed", 1.5f));
    for (auto* a : animators) {
        EXPECT_TRUE(a->GetBool("Open"));
        EXPECT_EQ(a->GetInteger("Level"), 4);
        EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.5f);
    }
}

TEST_F(AnimatorHelpersTest, StateExitIsReportedToSubscribersOnly) {
    auto* a = Animators(1)[0];
    auto* exit = a->GetBehaviours<ink::StateMachineCustomBehaviour>().at(0);
    Frames(1);
    a->SetTrigger("Show");
    Frames(1);
    a->SetTrigger("Hide");
    Frames(3);  // Hiding is left without a subscriber: nothing to call, nothing breaks
    ASSERT_EQ(std::string(a->GetCurrentStateInfo().name), "Hidden");

    // Play jumps back to Shown without a trigger, so the same exit behaviour can be left a second
    // time, now with subscribers.
    a->Play("Shown");
    int calls = 0, removed = 0;
    exit->OnStateExitEvent.Subscribe([&] { ++calls; });
    const auto id = exit->OnStateExitEvent.Subscribe([&] { ++removed; });
    exit->OnStateExitEvent.Unsubscribe(id);
    a->SetTrigger("Hide");
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(removed, 0);
}

}  // namespace
