/*
 * Drives the screens manager with small screens and popups built in code and checks what is shown,
 * in what order it is stacked and what hears a tap. The builders are registered as templates under
 * the names the manager looks up, and this has to happen before the manager is created, because it
 * makes its universal screen and its blocker at the start. A recorder on the root of a built
 * screen logs the calls that reach the screen's components, so a test can compare a whole sequence
 * as a short string. Stacking is read from sibling indexes, where a later sibling is drawn and
 * tapped above an earlier one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreensManagerPrefab.h"
#include "content/screens/UiBlockerScreen.h"
#include "engine/anim/AnimatorController.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiFixture.h"
#include "src/ui/PopupBase.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/StateMachineHideState.h"
#include "src/ui/UiBlocker.h"

namespace {

using ink::PopupBase;
using ink::ScreenBase;
using ink::ScreensManager;

// Tells what the screen's components heard.
class Recorder : public eng::Component, public ink::IScreenComponent {
public:
    ENG_COMPONENT(Recorder)
    void Create() override { log += "C"; }
    void Show() override { log += "S"; }
    void Initialize(std::shared_ptr<ink::ScreenBaseShowInfo>) override { log += "I"; }
    void Hide() override { log += "H"; }
    std::string log;
};

// Has no animator, so its hide takes effect at once.
class PlainScreen : public ScreenBase {
public:
    ENG_COMPONENT(PlainScreen)
};
// The one screen here whose hide really plays. It stays active until its animator reports a state
// exit.
class AnimScreen : public ScreenBase {
public:
    ENG_COMPONENT(AnimScreen)
};
class SleepyAnimScreen : public ScreenBase {  // its animator's object is inactive
public:
    ENG_COMPONENT(SleepyAnimScreen)
};
class MuteAnimScreen : public ScreenBase {  // its animator has no state behaviours
public:
    ENG_COMPONENT(MuteAnimScreen)
};
// Named in the manager's list of screens that the universal screen accompanies.
class ListedScreen : public ScreenBase {
public:
    ENG_COMPONENT(ListedScreen)
};
class Universal : public ScreenBase {
public:
    ENG_COMPONENT(Universal)
};
class PopupA : public PopupBase {
public:
    ENG_COMPONENT(PopupA)
};
class PopupB : public PopupBase {
public:
    ENG_COMPONENT(PopupB)
};
// A popup in the same list. It decides where the universal screen is stacked, but hiding it does
// not take the universal screen away.
class ListedPopup : public PopupBase {
public:
    ENG_COMPONENT(ListedPopup)
};
class Impostor : public ScreenBase {  // its template builds a PlainScreen
public:
    ENG_COMPONENT(Impostor)
};
// Neither registered as a template nor listed in the manager, so asking for it must fail.
class Unknown : public ScreenBase {
public:
    ENG_COMPONENT(Unknown)
};

// A screen root with a canvas, a full-screen panel and a recorder; popups' panels close them.
template <typename T>
eng::GameObject* BuildScreen(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                             const std::function<void(T&, eng::GameObject&)>& extra = {}) {
    eng::GameObject* root = scene.CreateObject(name, parent);
    root->AddComponent<eng::Canvas>();
    T* screen = root->AddComponent<T>();
    root->AddComponent<Recorder>();
    eng::GameObject* panel = scene.CreateObject("Panel", &root->transform());
    // Covers the whole screen, so a tap in the middle hits this panel whichever screen is on top.
    eng::RectTransform::Of(*panel).Stretch();
    panel->AddComponent<eng::Image>();
    auto* button = panel->AddComponent<eng::Button>();
    // Compiled for popups only. On other screens the button has no effect of its own, and tests
    // add listeners to it to learn whether a tap got through.
    if constexpr (std::is_base_of_v<PopupBase, T>) screen->closeButtons.emplace_back(button);
    // Runs last, when the screen and its panel both exist, so it can hang an animator on either.
    if (extra) extra(*screen, *panel);
    return root;
}

// Makes T available to the manager under a name, by default that of its type. Passing another name
// yields a template whose class does not match what is asked for.
template <typename T>
void Register(std::function<void(T&, eng::GameObject&)> extra = {}, std::string name = T::StaticTypeName()) {
    // The captures are copies because the builder is called later, when the arguments of Register
    // are gone.
    eng::Resources::RegisterTemplate("Screens/" + name, [extra, name](eng::Scene& s, eng::Transform* p) {
        return BuildScreen<T>(s, p, name, extra);
    });
}

// A manager with a fixed set of test templates, covering the ways a screen can animate, fail to
// animate or fail to load.
class ScreensTest : public uitest::UiTest {
protected:
    void SetUp() override {
        Register<PlainScreen>();
        Register<AnimScreen>(
            [](AnimScreen& s, eng::GameObject& panel) { ink::AddScreenShowHideAnimator(s, panel); });
        Register<SleepyAnimScreen>([](SleepyAnimScreen& s, eng::GameObject& panel) {
            eng::GameObject* sleepy = panel.scene().CreateObject("Sleepy", &panel.transform());
            // The animator is fully set up before its object is switched off. What is tested is an
            // inactive animator, not a missing one.
            ink::AddScreenShowHideAnimator(s, *sleepy);
            sleepy->SetActive(false);
        });
        Register<MuteAnimScreen>([](MuteAnimScreen& s, eng::GameObject& panel) {
            auto c = std::make_shared<eng::AnimatorController>();
            // Both triggers are there, so the screen can ask for its animations, but the only
            // state carries no behaviour that could report the end of a hide.
            c->AddTrigger("Show").AddTrigger("Hide");
            c->AddState("Idle");
            auto* a = panel.AddComponent<eng::Animator>();
            a->SetController(c);
            s.animators.emplace_back(a);
        });
        Register<ListedScreen>();
        Register<Universal>();
        Register<PopupA>();
        Register<PopupB>();
        Register<ListedPopup>();
        // The name Impostor leads to a PlainScreen, so the template loads but the class does not
        // match.
        Register<PlainScreen>({}, "Impostor");
        ink::RegisterUiBlockerScreen();
        {
            // The manager's fields are filled inside this scope, and the manager is fetched only
            // after the scope has closed.
            eng::Scene::BuildScope scope(scene());
            auto* object = scene().CreateObject("ScreensManager");
            auto* m = object->AddComponent<ScreensManager>();
            // NoTemplate is listed on purpose without a registered template, to see how the
            // manager treats a name it cannot load.
            m->screens = {"PlainScreen", "AnimScreen", "SleepyAnimScreen", "MuteAnimScreen", "ListedScreen",
                          "PopupA",      "PopupB",     "ListedPopup",      "Impostor",       "NoTemplate"};
            m->screensWithUniversalScreen = {"ListedScreen", "ListedPopup"};
            m->universalScreenTemplate = "Universal";
            m->uiBlockerTemplate = "UiBlocker";
        }
        manager = ScreensManager::Instance();
        ASSERT_NE(manager, nullptr);
    }

    // Needs a screen made by BuildScreen, which puts the recorder on the root. The blocker comes
    // from elsewhere, so do not pass it here.
    static std::string Log(ScreenBase* s) { return s->GetComponent<Recorder>()->log; }
    static int Index(ScreenBase* s) { return s->transform().GetSiblingIndex(); }

    // A member, so it exists before SetUp runs and also catches what the manager logs while
    // starting.
    test::LogCatcher logs;
    ScreensManager* manager = nullptr;
};

// A fresh hide request. The flag is only a wish: a screen that cannot animate vanishes at once all
// the same.
std::shared_ptr<ink::ScreenBaseHideInfo> HideInfo(bool animated) {
    auto info = std::make_shared<ink::ScreenBaseHideInfo>();
    info->ShouldHideWithAnimation = animated;
    return info;
}

TEST_F(ScreensTest, StartsWithUniversalAndBlockerHiddenAndListsOnlyUsableNames) {
    ASSERT_TRUE(manager->universalScreen);
    ASSERT_TRUE(manager->uiBlocker);
    EXPECT_FALSE(manager->universalScreen->IsActive());
    EXPECT_FALSE(manager->uiBlocker->IsActive());
    EXPECT_EQ(manager->universalScreen->gameObject().name(), "Universal");
    // Counted before the lookup below, whose own message also contains this name and would make it
    // two.
    EXPECT_EQ(logs.Count("NoTemplate"), 1);
    EXPECT_EQ(manager->GetScreen("NoTemplate"), nullptr);
    EXPECT_EQ(logs.Count("Can't find screen NoTemplate"), 1);
}

// The hide has two moments: the components hear of it in the call itself, while the object goes
// inactive only when the animator leaves a state.
TEST_F(ScreensTest, AnimatedHideEndsAtTheFirstStateExit) {
    auto* screen = manager->ShowScreen<AnimScreen>();
    ASSERT_NE(screen, nullptr);
    Frames(30);
    ASSERT_TRUE(screen->IsActive());
    ASSERT_EQ(screen->screenAnimatorBehaviours.size(), 1u);

    manager->HideScreen<AnimScreen>();
    EXPECT_TRUE(screen->IsActive()) << "stays visible while the hide plays";
    // Created, hidden at once, initialized, shown, and now hidden again.
    EXPECT_EQ(Log(screen), "CHISH") << "components hear of the hide at once";
    Frames(30);
    EXPECT_FALSE(screen->IsActive());

    // Shown again without animation: a stray exit from the finished hide no longer hides it.
    manager->ShowScreen<AnimScreen>(std::make_shared<ink::ScreenBaseShowInfo>());
    Frames(30);
    ASSERT_TRUE(screen->IsActive());
    // Fired by hand to stand for a late exit. If the finished hide were still listening, the
    // screen would disappear.
    screen->screenAnimatorBehaviours[0]->OnStateExitEvent.Invoke();
    EXPECT_TRUE(screen->IsActive());
}

TEST_F(ScreensTest, ShowingAScreenDuringItsHideAnimationCallsTheHideOff) {
    // Menu to menu: the current screen is hidden with animation and shown again in the same frame.
    auto* screen = manager->ShowScreen<AnimScreen>();
    Frames(30);
    manager->ShowScreen<AnimScreen>();
    EXPECT_EQ(Log(screen), "CHISHIS") << "the components hear of the show again";
    Frames(30);
    EXPECT_TRUE(screen->IsActive()) << "the called-off hide must not end in a hidden screen";
    // An exit arriving after the hide was called off must find nothing waiting for it.
    screen->screenAnimatorBehaviours[0]->OnStateExitEvent.Invoke();
    EXPECT_TRUE(screen->IsActive());
}

TEST_F(ScreensTest, HideVanishesAtOnceWhenItCannotAnimate) {
    struct Case {
        const char* what;
        std::function<ScreenBase*()> show;
        std::shared_ptr<ink::ScreenBaseHideInfo> hide;
    };
    // The show is a function because the cases use different screen classes. The last two share
    // AnimScreen, which can animate, so there it is the hide info alone that rules the animation
    // out.
    const Case cases[] = {
        {"animators on inactive objects", [&] { return manager->ShowScreen<SleepyAnimScreen>(); },
         HideInfo(true)},
        {"animators without behaviours", [&] { return manager->ShowScreen<MuteAnimScreen>(); },
         HideInfo(true)},
        {"no animation asked for", [&] { return manager->ShowScreen<AnimScreen>(); }, HideInfo(false)},
        {"null hide info given to the screen", [&] { return manager->ShowScreen<AnimScreen>(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenBase* screen = c.show();
        Frames(30);
        ASSERT_TRUE(screen->IsActive());
        // Called on the screen itself, so that the null info reaches it unchanged. No frame runs
        // before the check, which is what makes it a test of vanishing at once.
        screen->Hide(c.hide);
        EXPECT_FALSE(screen->IsActive());
    }
}

TEST_F(ScreensTest, ShowingAShownPopupChangesNothing) {
    auto first = std::make_shared<ink::ScreenBaseShowInfo>();
    auto* popup = manager->ShowPopup<PopupA>(first);
    manager->ShowPopup<PopupA>(std::make_shared<ink::ScreenBaseShowInfo>());
    // Compares the pointers: the popup still holds the first request, and the data of the second
    // is dropped.
    EXPECT_EQ(popup->showData, first);
    EXPECT_EQ(manager->showedPopups.size(), 1u);
    EXPECT_EQ(Log(popup), "CHIS") << "created, hidden at once, then shown once";
}

TEST_F(ScreensTest, BlockerLiftsOnlyWhenAnotherShownPopupOrScreenHides) {
    auto* popup = manager->ShowPopup<PopupA>();
    manager->ShowScreen<PlainScreen>();

    manager->BlockUi();
    ASSERT_TRUE(manager->uiBlocker->IsActive());
    // The last sibling, above the popup and the screen, or taps would still reach them.
    EXPECT_EQ(Index(manager->uiBlocker.Get()), manager->screensTransform->childCount() - 1);
    // Hiding a popup that is not up must leave the blocker alone. Only a hide that really happens
    // lifts it, first shown with a popup and then with a screen.
    manager->HidePopup<PopupB>();  // not shown
    EXPECT_TRUE(manager->uiBlocker->IsActive());
    manager->HidePopup(popup, nullptr);
    EXPECT_FALSE(manager->uiBlocker->IsActive());

    manager->BlockUi();
    manager->HideScreen<PlainScreen>();
    EXPECT_FALSE(manager->uiBlocker->IsActive());
}

TEST_F(ScreensTest, UniversalScreenFollowsListedScreensNotPopups) {
    auto* screen = manager->ShowScreen<ListedScreen>();
    ScreenBase* universal = manager->universalScreen.Get();
    ASSERT_TRUE(universal->IsActive());
    EXPECT_GT(Index(universal), Index(screen));
    EXPECT_EQ(manager->GetUniversalScreen<Universal>(), universal);
    // The universal screen is of another class, so the typed getter gives null instead of a wrong
    // cast.
    EXPECT_EQ(manager->GetUniversalScreen<PlainScreen>(), nullptr);

    auto* listed = manager->ShowPopup<ListedPopup>();
    EXPECT_GT(Index(universal), Index(listed)) << "it accompanies the popup, so it stays on top";
    auto* other = manager->ShowPopup<PopupA>();
    // This popup is not in the list, so the universal screen does not rise with it and stays
    // below.
    EXPECT_GT(Index(other), Index(universal));
    manager->HidePopup(other, nullptr);
    manager->HidePopup(listed, nullptr);
    // The listed screen is still the current one, so the universal screen outlives both popups.
    EXPECT_TRUE(universal->IsActive());

    manager->HideScreen<ListedScreen>();  // animated request, but the universal screen goes at once
    EXPECT_FALSE(universal->IsActive());
}

TEST_F(ScreensTest, NewerPopupIsDrawnAndTappedAbove) {
    int below = 0;
    auto* screen = manager->ShowScreen<PlainScreen>();
    screen->gameObject().GetComponentInChildren<eng::Button>()->AddClickListener([&] { ++below; });
    auto* a = manager->ShowPopup<PopupA>();
    auto* b = manager->ShowPopup<PopupB>();
    EXPECT_GT(Index(b), Index(a));
    EXPECT_GT(Index(a), Index(screen));

    const auto hits = eng::UiEventSystem::RaycastAll(Screen({0, 0}));
    ASSERT_FALSE(hits.empty());
    // The ray hits the panel, and its parent is the root that carries the popup.
    EXPECT_EQ(hits.front().object->transform().parent(), &b->transform());

    Tap(Screen({0, 0}));  // b's close button takes it; nothing below hears the tap
    EXPECT_FALSE(b->IsActive());
    EXPECT_TRUE(a->IsActive());
    EXPECT_GT(Index(a), Index(screen));
    EXPECT_EQ(below, 0);
    Frames(30);
    Tap(Screen({0, 0}));
    EXPECT_FALSE(a->IsActive());
    // With both popups gone, the same tap at last reaches the button of the screen underneath.
    Tap(Screen({0, 0}));
    EXPECT_EQ(below, 1);
}

TEST_F(ScreensTest, LookupsCloneOnceAndTypeTheirResults) {
    // Taken after the manager has started, so the universal screen and the blocker are already
    // counted and only new clones add to it.
    const int children = manager->screensTransform->childCount();
    auto* first = manager->GetScreen<PlainScreen>();
    EXPECT_EQ(manager->GetScreen<PlainScreen>(), first);
    EXPECT_EQ(manager->screensTransform->childCount(), children + 1);
    EXPECT_EQ(first->ScreenName(), "PlainScreen");
    EXPECT_FALSE(first->IsActive()) << "created hidden";

    // Asked twice but reported once: the mismatch gives null both times and is logged only the
    // first time.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(manager->GetScreen<Impostor>(), nullptr);
    EXPECT_EQ(logs.Count("does not carry a screen of class Impostor"), 1);

    manager->ShowScreen<PlainScreen>();
    EXPECT_EQ(manager->GetCurrentScreen<PlainScreen>(), first);
    EXPECT_EQ(manager->GetCurrentScreen<AnimScreen>(), nullptr);
    // The current screen is hidden before the new one is looked up. After the failure nothing is
    // visible, yet the old screen still counts as the current one.
    EXPECT_EQ(manager->ShowScreen<Unknown>(), nullptr);
    EXPECT_EQ(logs.Count("Can't find screen Unknown"), 1);
    EXPECT_FALSE(first->IsActive()) << "the current screen is hidden even so";
    EXPECT_EQ(manager->GetCurrentScreen<PlainScreen>(), first);
    // The rejected clones do not count as gone until a couple of frames have passed. What remains
    // is the single PlainScreen.
    Frames(2);
    EXPECT_EQ(manager->screensTransform->childCount(), children + 1) << "the impostor clones are gone";
}

// Starts without the test templates above, so that the manager and its blocker come from the
// authored prefab.
class AuthoredScreensTest : public uitest::UiTest {};

TEST_F(AuthoredScreensTest, TheAuthoredBlockerSwallowsTapsUntilLifted) {
    // Must come before the first call to Instance, which finds no manager in the scene and relies
    // on this registration.
    ink::RegisterScreensManagerPrefab();
    Register<PlainScreen>();
    ScreensManager* manager = ScreensManager::Instance();
    ASSERT_NE(manager->uiBlocker.Get(), nullptr);
    // Added after the manager was created, which works because the name is only needed at the
    // lookup below.
    manager->screens.push_back("PlainScreen");  // a screen of the test, listed as Screens.json would
    int clicks = 0;
    manager->ShowScreen<PlainScreen>()->gameObject().GetComponentInChildren<eng::Button>()->AddClickListener(
        [&] { ++clicks; });

    manager->BlockUi();
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    manager->UnBlockUi();
    Frames(30);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

// A clone must start with no listeners. If they came along, invoking the copy would raise the
// counter to 1. The original has to keep its own listener, which the last check confirms.
TEST(StateMachineHideState, CopiesDoNotCallTheOriginalsListeners) {
    ink::StateMachineHideState state;
    int heard = 0;
    state.HideCompleteEvent.Subscribe([&] { ++heard; });
    auto copy = state.Clone();
    EXPECT_EQ(static_cast<ink::StateMachineHideState&>(*copy).HideCompleteEvent.size(), 0u);
    static_cast<ink::StateMachineHideState&>(*copy).HideCompleteEvent.Invoke();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(state.HideCompleteEvent.size(), 1u);
}

}  // namespace
