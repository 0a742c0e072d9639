/*
 * Builds small animator controllers in code, attaches them to scene objects and checks how
 * eng::Animator moves between states, samples clips and calls state behaviours. Many tests call
 * Advance themselves to control each step exactly; those about activation, frozen time and cloning
 * run whole engine frames instead. Recorder behaviours append to one trace owned by the fixture,
 * which is how the order of enter and exit callbacks is checked. A controller is filled in before
 * MakeAnimator hands it over, since SetController is where faulty parts are reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/Animator.h"
#include "engine/time/Time.h"
#include "support/TestEngine.h"

namespace {

// Writes "<enter|exit>:<state>" for every callback it gets into a shared trace.
class Recorder : public eng::AnimatorStateBehaviour {
public:
    ENG_STATE_BEHAVIOUR(Recorder)
    explicit Recorder(std::vector<std::string>* trace = nullptr) : trace(trace) {}
    void OnStateEnter(eng::Animator&, const eng::AnimatorStateInfo& s) override { Note("enter", s); }
    void OnStateExit(eng::Animator&, const eng::AnimatorStateInfo& s) override { Note("exit", s); }
    // May be null: the recorder then leaves no trace but still counts its exits.
    std::vector<std::string>* trace;
    int exits = 0;

private:
    void Note(const char* what, const eng::AnimatorStateInfo& s) {
        // Converting to std::string compares the text; comparing the two char pointers would
        // compare addresses.
        if (std::string(what) == "exit") ++exits;
        if (trace) trace->push_back(std::string(what) + ":" + std::string(s.name));
    }
};

// The last key sets the clip's length, so seconds is also what normalised time is measured
// against. Equal from and to values give a constant scale, useful when a test needs only a length
// or a known blend input.
std::shared_ptr<eng::AnimationClip> ScaleClip(float from, float to, float seconds) {
    auto clip = std::make_shared<eng::AnimationClip>("scale");
    clip->Scale({{0.0f, from}, {seconds, to}});
    return clip;
}

class AnimatorTest : public test::EngineTest {
protected:
    // Hidden -(Show)-> Shown -(Hide)-> Hiding -(exit time 1)-> Hidden, a recorder on every state.
    std::shared_ptr<eng::AnimatorController> ScreenController() {
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddTrigger("Show").AddTrigger("Hide");
        // The order matters twice: the first state added is the default one, and GetBehaviours
        // returns the recorders in this order, so index 1 belongs to Shown.
        for (const char* name : {"Hidden", "Shown", "Hiding"})
            c->AddState(name).AddBehaviour<Recorder>(&trace);
        c->AddTransition("Hidden", "Shown").When("Show");
        c->AddTransition("Shown", "Hiding").When("Hide");
        c->AddTransition("Hiding", "Hidden").ExitTime(1.0f);
        return c;
    }
    eng::Animator* MakeAnimator(std::shared_ptr<const eng::AnimatorController> c,
                                const char* name = "panel") {
        // The scene object owns the component; callers get a plain pointer to use while that
        // object exists.
        auto* a = scene().CreateObject(name)->AddComponent<eng::Animator>();
        a->SetController(std::move(c));
        return a;
    }
    // Copies the name into a string of its own, so the result does not depend on the animator
    // staying in that state.
    std::string State(const eng::Animator& a) const { return std::string(a.GetCurrentStateInfo().name); }
    // One list for all recorders, so it shows the order of callbacks across states. Entries name
    // the state but not the animator.
    std::vector<std::string> trace;
};

TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumed) {
    auto* a = MakeAnimator(ScreenController());
    a->Advance(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter:Hidden"}));
    a->SetTrigger("Show");
    a->SetTrigger("Hide");  // set early: no transition from Hidden uses it, so it waits
    a->Advance(0.1f);
    EXPECT_EQ(State(*a), "Shown");
    EXPECT_FALSE(a->IsTriggerSet("Show"));
    EXPECT_TRUE(a->IsTriggerSet("Hide"));
    a->Advance(0.1f);  // one transition per step: Hide fires only now
    EXPECT_EQ(State(*a), "Hiding");
    EXPECT_FALSE(a->IsTriggerSet("Hide"));
    // A transition without a duration exits the old state before it enters the new one; a timed
    // transition does it the other way round.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter:Hidden", "exit:Hidden", "enter:Shown", "exit:Shown",
                                               "enter:Hiding"}));
}

TEST_F(AnimatorTest, ExitTimeLeavesTheStateWhenItsClipHasPlayed) {
    auto c = std::make_shared<eng::AnimatorController>();
    auto& hiding = c->AddState("Hiding", ScaleClip(1.0f, 0.0f, 0.3f));
    auto& rec = hiding.AddBehaviour<Recorder>(&trace);
    c->AddState("Hidden");
    c->AddTransition("Hiding", "Hidden").ExitTime(1.0f);
    auto* a = MakeAnimator(c);
    (void)rec;
    // Two steps of 0.1 s in a 0.3 s clip give a normalised time of 2/3, still short of the exit
    // time of 1.
    for (int i = 0; i < 2; ++i) a->Advance(0.1f);
    EXPECT_EQ(State(*a), "Hiding");
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 2.0f / 3.0f, 1e-5f);
    a->Advance(0.1f);
    EXPECT_EQ(State(*a), "Hidden");
    // The recorder is fetched from the animator because behaviour objects belong to each animator;
    // the one added to the controller need not be the one that is called.
    EXPECT_EQ(a->GetBehaviours<Recorder>().front()->exits, 1);
    // Hidden has no transition out, so a further second must not bring another exit.
    a->Advance(1.0f);
    EXPECT_EQ(a->GetBehaviours<Recorder>().front()->exits, 1);
}

TEST_F(AnimatorTest, ConditionsOnEachKindOfParameter) {
    using Setup = void (*)(eng::Animator&);
    struct Row {
        const char* name;
        // Plain function pointers are enough because the lambdas in the table capture nothing.
        // They rely on the parameter names b, i and f declared in the loop below.
        void (*condition)(eng::AnimatorTransition&);
        Setup setup;
        bool fires;
    };
    // Comparisons are strict: a value equal to the threshold, 2 against 2 or 0.5 against 0.5, does
    // not fire. Conditions on one transition must all hold, and an exit time counts as one more of
    // them.
    const Row rows[] = {
        {"bool true", [](eng::AnimatorTransition& t) { t.When("b"); },
         [](eng::Animator& a) { a.SetBool("b", true); }, true},
        {"bool still false", [](eng::AnimatorTransition& t) { t.When("b"); }, [](eng::Animator&) {}, false},
        {"bool false wanted", [](eng::AnimatorTransition& t) { t.WhenNot("b"); }, [](eng::Animator&) {},
         true},
        {"int greater", [](eng::AnimatorTransition& t) { t.WhenGreater("i", 2); },
         [](eng::Animator& a) { a.SetInteger("i", 3); }, true},
        {"int not greater", [](eng::AnimatorTransition& t) { t.WhenGreater("i", 2); },
         [](eng::Animator& a) { a.SetInteger("i", 2); }, false},
        {"int less", [](eng::AnimatorTransition& t) { t.WhenLess("i", 0); },
         [](eng::Animator& a) { a.SetInteger("i", -1); }, true},
        {"int equals", [](eng::AnimatorTransition& t) { t.WhenEquals("i", 7); },
         [](eng::Animator& a) { a.SetInteger("i", 7); }, true},
        {"int equals another", [](eng::AnimatorTransition& t) { t.WhenEquals("i", 7); },
         [](eng::Animator& a) { a.SetInteger("i", 6); }, false},
        {"int not equal", [](eng::AnimatorTransition& t) { t.WhenNotEqual("i", 0); },
         [](eng::Animator& a) { a.SetInteger("i", 5); }, true},
        {"float greater", [](eng::AnimatorTransition& t) { t.WhenGreater("f", 0.5f); },
         [](eng::Animator& a) { a.SetFloat("f", 0.6f); }, true},
        {"float not greater", [](eng::AnimatorTransition& t) { t.WhenGreater("f", 0.5f); },
         [](eng::Animator& a) { a.SetFloat("f", 0.5f); }, false},
        {"float less", [](eng::AnimatorTransition& t) { t.WhenLess("f", -0.5f); },
         [](eng::Animator& a) { a.SetFloat("f", -1.0f); }, true},
        {"two conditions, one holds", [](eng::AnimatorTransition& t) { t.When("b").WhenGreater("i", 0); },
         [](eng::Animator& a) { a.SetBool("b", true); }, false},
        {"exit time not reached", [](eng::AnimatorTransition& t) { t.When("b").ExitTime(0.9f); },
         [](eng::Animator& a) { a.SetBool("b", true); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddBool("b").AddInt("i").AddFloat("f");
        // The constant clip is here for its length of one second: after the 0.1 s step normalised
        // time is 0.1, well below the 0.9 asked for in the exit time row.
        c->AddState("From", ScaleClip(1, 1, 1.0f));
        c->AddState("To");
        row.condition(c->AddTransition("From", "To"));
        auto* a = MakeAnimator(c);
        // A step of zero starts the animator without using up clip time. In the row that wants a
        // false bool the condition holds from the start, so the move may happen here or in the
        // next step; only the final state is checked.
        a->Advance(0.0f);
        row.setup(*a);
        a->Advance(0.1f);
        EXPECT_EQ(State(*a), row.fires ? "To" : "From");
    }
}

TEST_F(AnimatorTest, TimedTransitionEntersAtOnceBlendsAndExitsAtTheEnd) {
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddTrigger("Go");
    c->AddState("A", ScaleClip(1.0f, 1.0f, 1.0f)).AddBehaviour<Recorder>(&trace);
    c->AddState("B", ScaleClip(3.0f, 3.0f, 1.0f)).AddBehaviour<Recorder>(&trace);
    c->AddTransition("A", "B").When("Go").Duration(0.4f);
    auto* a = MakeAnimator(c);
    a->Advance(0.0f);
    a->SetTrigger("Go");
    // With no time passing, the transition starts but the blend has not moved. B has been entered
    // already, while the exit of A is held back until the blend ends.
    a->Advance(0.0f);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(trace.back(), "enter:B");
    // 0.2 s of a 0.4 s blend is a weight of one half. Both clips are constant, so the scale is (1
    // + 3) / 2 = 2 whatever their own play times are.
    a->Advance(0.2f);
    EXPECT_NEAR(a->transform().localScale().x, 2.0f, 1e-4f);  // halfway between the two clips
    EXPECT_EQ(trace.back(), "enter:B");
    a->Advance(0.2f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(State(*a), "B");
    // The exit comes last here, after the second 0.2 s completes the blend.
    EXPECT_EQ(trace.back(), "exit:A");
    EXPECT_FLOAT_EQ(a->transform().localScale().y, 3.0f);
}

TEST_F(AnimatorTest, AnyStateTransitionSkipsTheStateItLeadsTo) {
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddBool("Dead");
    c->AddState("Idle");
    c->AddState("Dying").AddBehaviour<Recorder>(&trace);
    c->AddAnyStateTransition("Dying").When("Dead");
    auto* a = MakeAnimator(c);
    a->SetBool("Dead", true);
    // Unlike a trigger, the bool stays true after it has been used, so the condition holds on all
    // five steps. Idle has no recorder and therefore leaves nothing in the trace.
    for (int i = 0; i < 5; ++i) a->Advance(0.1f);
    EXPECT_EQ(State(*a), "Dying");
    EXPECT_EQ(trace, (std::vector<std::string>{"enter:Dying"}));  // entered once, not every step
}

TEST_F(AnimatorTest, BadControllerPartsAreLoggedAndLeftOut) {
    test::LogCatcher log;
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddTrigger("Go").AddFloat("f");
    c->AddState("A");
    c->AddState("B");
    c->AddTransition("A", "Nowhere").When("Go");
    c->AddTransition("A", "B").When("Missing");
    c->AddTransition("A", "B").WhenEquals("f", 1);  // Equals is for ints
    c->AddTransition("A", "B");                     // neither condition nor exit time
    c->AddTransition("A", "B").When("Go");
    // The controller is checked when it is attached, so the log catcher has to exist before this
    // call.
    auto* a = MakeAnimator(c);
    // Four lines in all and four that say "left out": each of the four bad transitions gives one
    // message and nothing else is logged.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.Count("left out"), 4);
    // No trigger is set yet. Had the transition without condition or exit time been kept, this
    // step could have left A.
    a->Advance(0.1f);
    EXPECT_EQ(State(*a), "A");
    a->SetTrigger("Go");
    a->Advance(0.1f);
    EXPECT_EQ(State(*a), "B");  // the good transition still plays
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedAndChangeNothing) {
    test::LogCatcher log;
    auto* a = MakeAnimator(ScreenController());
    a->SetBool("Show", true);  // a trigger, not a bool
    a->SetTrigger("Missing");
    EXPECT_FALSE(a->IsTriggerSet("Show"));
    EXPECT_EQ(log.Count("no bool parameter 'Show'"), 1);
    EXPECT_EQ(log.Count("no trigger parameter 'Missing'"), 1);
    auto* bare = scene().CreateObject("bare")->AddComponent<eng::Animator>();
    // Both calls on an animator without a controller are harmless, and together they log one
    // message.
    bare->SetTrigger("Show");
    bare->Advance(0.1f);
    EXPECT_EQ(log.Count("has no controller"), 1);
}

TEST_F(AnimatorTest, AnInactiveAnimatorDoesNotAdvanceAndStartsOverWhenEnabled) {
    auto c = ScreenController();
    auto* a = MakeAnimator(c);
    // Both animators use the same controller but keep their own current state and triggers.
    auto* kept = MakeAnimator(c, "kept");
    kept->keepStateOnDisable = true;
    Frames(1);
    for (auto* x : {a, kept}) x->SetTrigger("Show");
    Frames(1);
    ASSERT_EQ(State(*a), "Shown");
    for (auto* x : {a, kept}) x->gameObject().SetActive(false);
    // Setting a trigger on an inactive animator still stores it. Because this comes after the
    // deactivation, the trigger's later disappearance shows that the reset belongs to enabling,
    // not to disabling.
    for (auto* x : {a, kept}) x->SetTrigger("Hide");
    Frames(3);
    EXPECT_EQ(State(*a), "Shown");  // no step while inactive
    EXPECT_TRUE(a->IsTriggerSet("Hide"));
    for (auto* x : {a, kept}) x->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(State(*a), "Hidden");  // back to the default state; the stale trigger is gone
    EXPECT_FALSE(a->IsTriggerSet("Hide"));
    // The trigger set while inactive takes effect in the first frame after enabling, moving it
    // from Shown to Hiding.
    EXPECT_EQ(State(*kept), "Hiding");  // kept its state and its trigger
}

TEST_F(AnimatorTest, UnscaledAnimatorPlaysWhileTimeIsFrozen) {
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddState("Grow", ScaleClip(0.0f, 1.0f, 1.0f));
    auto* scaled = MakeAnimator(c, "scaled");
    auto* real = MakeAnimator(c, "real");
    real->updateMode = eng::Animator::UpdateMode::UnscaledTime;
    eng::Time::SetTimeScale(0.0f);
    // 30 frames of 1/60 s make half a second of real time, which is half of the one-second clip
    // and so a scale of 0.5.
    Frames(30, 1.0f / 60.0f);
    // 0 is the clip's first key: the scaled animator still applies its clip, held at time zero.
    EXPECT_FLOAT_EQ(scaled->transform().localScale().x, 0.0f);
    EXPECT_NEAR(real->transform().localScale().x, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, ClipChannelsWriteOntoTheirTargets) {
    // Both start at -1, outside the ranges their channels produce, so a passing check means the
    // channel really wrote.
    float custom = -1.0f;
    float alpha = -1.0f;
    eng::AnimatedProperties::Register("test-alpha", [&alpha](eng::GameObject&, float v) { alpha = v; });
    auto clip = std::make_shared<eng::AnimationClip>("all");
    // Paths are relative to the animator's own object, with a slash for each level down. A channel
    // given no path acts on the animator's object itself.
    clip->Position({{0.0f, {0, 0, 0}}, {1.0f, {2, 4, 6}}}, "Panel")
        .Active({{0.0f, false}, {0.5f, true}}, "Panel/Shine")
        .Named("test-alpha", {{0.0f, 0.0f}, {1.0f, 1.0f}})
        .Custom([&custom](eng::GameObject& o, float v) { custom = v; }, {{0.0f, 10.0f}, {1.0f, 20.0f}});
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddState("Play", clip);
    auto* a = MakeAnimator(c);
    // The children are created after the controller was attached and are still found, so targets
    // may appear at any time before the first step.
    auto* panel = scene().CreateObject("Panel", &a->transform());
    auto* shine = scene().CreateObject("Shine", &panel->transform());
    // At a quarter of the clip y is 4 * 0.25 = 1 and the custom value is 10 + 10 * 0.25 = 12.5.
    // The active flag is not blended; it keeps the value of its last key, false until 0.5 s.
    a->Advance(0.25f);
    EXPECT_NEAR(panel->transform().localPosition().y, 1.0f, 1e-5f);
    EXPECT_FALSE(shine->activeSelf());
    EXPECT_NEAR(alpha, 0.25f, 1e-5f);
    EXPECT_NEAR(custom, 12.5f, 1e-4f);
    // The time is now 0.75 s, past the key that turns Shine on, and z is 6 * 0.75 = 4.5.
    a->Advance(0.5f);
    EXPECT_TRUE(shine->activeSelf());
    EXPECT_NEAR(panel->transform().localPosition().z, 4.5f, 1e-4f);
}

TEST_F(AnimatorTest, MissingTargetsAndPropertiesAreLoggedOnce) {
    test::LogCatcher log;
    auto clip = std::make_shared<eng::AnimationClip>("broken");
    clip->Scale({{0.0f, 1.0f}}, "Nobody").Named("no-such-property", {{0.0f, 1.0f}});
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddState("S", clip);
    auto* a = MakeAnimator(c);
    // Reporting on every write would give 15 lines for the three scale channels over five steps.
    for (int i = 0; i < 5; ++i) a->Advance(0.1f);
    EXPECT_EQ(log.Count("'Nobody', which is not there"), 3);  // one line per channel (x, y, z), once
    EXPECT_EQ(log.Count("no animated property 'no-such-property'"), 1);
}

TEST_F(AnimatorTest, LoopingClipWrapsWhileNormalisedTimeGrows) {
    auto clip = std::make_shared<eng::AnimationClip>("pulse", true);
    clip->Scale({{0.0f, 0.0f}, {1.0f, 1.0f}});
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddState("Pulse", clip);
    auto* a = MakeAnimator(c);
    // One step crosses the loop point twice: the clip is sampled at 0.25, while normalised time
    // keeps the whole 2.25 and so also tells how many loops have passed.
    a->Advance(2.25f);
    EXPECT_NEAR(a->transform().localScale().x, 0.25f, 1e-4f);
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 2.25f, 1e-4f);
}

TEST_F(AnimatorTest, CloneGetsItsOwnBehavioursAndState) {
    auto* a = MakeAnimator(ScreenController());
    Frames(1);
    a->SetTrigger("Show");
    Frames(1);
    auto* copy = scene().Instantiate(a->gameObject())->GetComponent<eng::Animator>();
    ASSERT_NE(copy, nullptr);
    // The clone shares the controller itself; only the behaviours and the running state are its
    // own.
    EXPECT_EQ(copy->controller(), a->controller());
    ASSERT_EQ(copy->GetBehaviours<Recorder>().size(), 3u);
    EXPECT_NE(copy->GetBehaviours<Recorder>()[0], a->GetBehaviours<Recorder>()[0]);
    Frames(1);
    EXPECT_EQ(State(*copy), "Hidden");  // fresh, not the original's "Shown"
    // One trigger per frame takes the copy from Hidden through Shown to Hiding, so its Shown
    // recorder counts one exit while the original's counts none.
    copy->SetTrigger("Show");
    Frames(1);
    copy->SetTrigger("Hide");
    Frames(1);
    EXPECT_EQ(copy->GetBehaviours<Recorder>()[1]->exits, 1);
    EXPECT_EQ(a->GetBehaviours<Recorder>()[1]->exits, 0);
    EXPECT_EQ(State(*a), "Shown");
}

// A behaviour that, on leaving its state, plays another state or drops the controller.
class Meddler : public eng::AnimatorStateBehaviour {
public:
    ENG_STATE_BEHAVIOUR(Meddler)
    bool dropController = false;
    // Runs in the middle of the animator's step, so the animator has to cope with its state or
    // controller changing before this call returns.
    void OnStateExit(eng::Animator& a, const eng::AnimatorStateInfo&) override {
        if (dropController)
            a.SetController(nullptr);
        else
            a.Play("Elsewhere");
    }
};

TEST_F(AnimatorTest, CallbacksThatChangeTheAnimatorStopTheStepSafely) {
    for (bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "drop controller" : "play another state");
        trace.clear();
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddTrigger("Go");
        auto& from = c->AddState("From");
        // Added before the recorder so that it acts first. That is why the trace shows
        // "enter:Elsewhere" ahead of "exit:From".
        from.AddBehaviour<Meddler>().dropController = drop;
        from.AddBehaviour<Recorder>(&trace);
        c->AddState("To").AddBehaviour<Recorder>(&trace);
        c->AddState("Elsewhere").AddBehaviour<Recorder>(&trace);
        c->AddTransition("From", "To").When("Go");
        auto* a = MakeAnimator(c);
        a->Advance(0.1f);
        // Drops the entry for From, leaving only what the transition causes.
        trace.clear();
        a->SetTrigger("Go");
        c.reset();  // the animator holds the only reference now
        // In the drop case the callback gives up that last reference while the exit callbacks of
        // From are still being made, and the recorder behind it must still be reached.
        a->Advance(0.1f);
        // Every behaviour of the state left hears of it; "To", overtaken before it was entered, is
        // neither entered nor left.
        if (drop) {
            EXPECT_EQ(trace, (std::vector<std::string>{"exit:From"}));
            // An index of -1 stands for having no current state.
            EXPECT_EQ(a->GetCurrentStateInfo().index, -1);
        } else {
            EXPECT_EQ(trace, (std::vector<std::string>{"enter:Elsewhere", "exit:From"}));
            EXPECT_EQ(State(*a), "Elsewhere");
        }
    }
}

TEST_F(AnimatorTest, PlayLeavesTheCurrentStateAndEntersTheNamedOne) {
    auto* a = MakeAnimator(ScreenController());
    a->Advance(0.1f);
    // Play acts at once, without waiting for a step, and needs no transition: the controller has
    // none from Hidden to Hiding.
    a->Play("Hiding");
    EXPECT_EQ(trace, (std::vector<std::string>{"enter:Hidden", "exit:Hidden", "enter:Hiding"}));
    a->Play("Hiding");  // already there: only the time moves
    EXPECT_EQ(trace.size(), 3u);
}

}  // namespace
