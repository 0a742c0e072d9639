#pragma once
// GameCanvas: the screen of a match. The draw button opens the drawing panel with the template to
// copy; each finished stroke of the level is scored against that template, applied to the player's
// weapon and graded by the evaluation texts, and the panel gives way to the draw button again. It
// also runs the pre-match countdown's words and the drawing hint, and keeps both fighters' health
// panels on the fighters of the current level (the bot's with its flag).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPolyline.h"
#include "src/drawing/gesture/GestureInfo.h"
#include "src/drawing/gesture/GesturePatternDraw.h"
#include "src/drawing/gesture/Recognizer.h"
#include "src/ui/ScreenBase.h"
#include "engine/scene/Fresh.h"

namespace ink {

class CharacterHealthPanel;
class GradeMarks;
class LeftHandedMirror;
class WalkHint;
class CounterUI;
class Level;

class GameCanvas : public ScreenBase {
public:
    ENG_COMPONENT(GameCanvas)

    GameCanvas();
    GameCanvas(const GameCanvas&);  // the compiler's, made where the referenced types are complete
    void OnCloned() override;
    ~GameCanvas() override;

    eng::Ref<ink::CounterUI> counterUI;
    eng::Ref<eng::GameObject> drawText;
    std::vector<eng::Ref<eng::GameObject>> drawPanelRootObjects;
    std::shared_ptr<GesturePatternDraw> patternDraw = std::make_shared<GesturePatternDraw>();
    eng::Ref<eng::UiPolyline> patternLine;  // where the ghost of the template is drawn
    // The same dashes, wider and dark, under the ghost: they read over the light platform too.
    eng::Ref<eng::UiPolyline> patternOutline;
    float ghostOutlineAlpha = 0.6f;
    float ghostAlpha = 0.35f;
    std::shared_ptr<Recognizer> weaponRecognizer = std::make_shared<Recognizer>();
    eng::Ref<eng::Image> weaponPresetImage;
    eng::Ref<eng::RectTransform> drawPlane;
    eng::Ref<eng::Canvas> drawPlaneCanvas;
    eng::Ref<eng::Button> drawButton;
    eng::Ref<eng::GameObject> handTutorialDraw;
    eng::Ref<eng::Text> evaluationMainText;
    eng::Ref<eng::Animator> evaluationMainAnimator;
    eng::Ref<eng::Text> evaluationAccuracyText;
    eng::Ref<eng::Animator> evaluationAccuracyAnimator;
    eng::Ref<ink::GradeMarks> gradeMarks;  // the grade's stars, under the headline's animator
    // The walk areas, DRAW and the walk hint, mirrored for a left-handed player.
    eng::Ref<ink::LeftHandedMirror> thumbControls;
    float delayToStartHideEvaluationText = 1.0f;
    float delayToDeactivateEvaluationText = 0.5f;
    std::vector<eng::Ref<eng::GameObject>> disabledWithDrawObjects;
    eng::Fresh<eng::RoutineHandle> evaluationRoutine{0};
    eng::Ref<CharacterHealthPanel> playerHealthPanel;
    eng::Ref<CharacterHealthPanel> enemyHealthPanel;
    eng::Ref<eng::Image> enemyFlagImage;  // above the bot's panel
    eng::Ref<ink::WalkHint> walkHint;     // "HOLD TO WALK" after a new player's grade
    eng::Ref<eng::GameObject> bossTag;    // "BOSS" on the bot's panel in a boss level

    eng::RectTransform* DrawPlane() const { return drawPlane.Get(); }
    eng::Canvas* DrawPlaneCanvas() const { return drawPlaneCanvas.Get(); }

    void Create() override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;
    // Follows a fighter the level has made anew (at the match start, after a revive).
    void Update() override;
    void AttachFighterPanels();
    void DetachFighterPanels();
    void PrematchStarted(int amt);
    void OnDrawButtonClicked();
    void SetActiveWeaponCreateModule(bool isEnable, bool shouldHideAll);
    void SetupPreset(const GestureInfo& pattern);
    // The level's finished stroke: scored, applied to the player's weapon and graded.
    void Instance_NewWeaponCreatedEvent(eng::LineRenderer* weaponRenderer);
    void SwitchEvaluationActivity(bool isActive);
    void SetActiveTutorDraw(bool isEnable);

private:
    static void SetActive(const eng::Ref<eng::GameObject>& object, bool active);
    static void SetActive(eng::Component* component, bool active);
    void RefreshPatternLine();

    eng::Fresh<eng::Ref<Level>> subscribedLevel_;
    eng::Fresh<eng::ListenerId> drawButtonListener_{0};
};

}  // namespace ink
