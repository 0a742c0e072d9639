/*
 * Runs the match screen: the fighters' panels, the draw button, the drawing panel with its ghost
 * pattern, and the grade that follows a stroke. The button changes the time scale and opens the
 * panel, where SetupPreset gives one pattern to both ghost and recognizer. When the level reports
 * the finished stroke, the canvas scores it, passes the score to the level, shows the grade and
 * closes the panel. Show and Hide pair the level subscription with the button listener.
 * evaluationRoutine holds the id of the delay that starts hiding the grade, 0 when none is
 * pending.
 */
#include "src/ui/GameCanvas.h"

#include "src/game/LocationSettings.h"

#include "src/ui/WalkHint.h"

#include <algorithm>
#include <span>

#include "engine/render/CodeSprites.h"
#include "src/core/DelayManager.h"
#include "src/core/TimeManager.h"
#include "src/drawing/WeaponIcons.h"
#include "src/drawing/gesture/StrokeScoring.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/ui/CounterUI.h"
#include "src/ui/GradeMarks.h"
#include "src/ui/LeftHandedMirror.h"
#include "src/ui/results/CharacterHealthPanel.h"

namespace ink {

namespace {
// Null while there is no level manager or it has no level, so callers must check.
Level* CurrentLevel() {
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    return levels ? levels->CurrentLevel() : nullptr;
}
}  // namespace

GameCanvas::GameCanvas() = default;
GameCanvas::GameCanvas(const GameCanvas&) = default;

void GameCanvas::OnCloned() {
    // The ghost and the recognizer are the copy's own: same settings and templates, no shared cache.
    patternDraw = std::make_shared<GesturePatternDraw>(*patternDraw);
    weaponRecognizer = std::make_shared<Recognizer>(*weaponRecognizer);
}

// The level's handler captures this as a raw pointer; left subscribed, a level that outlives the
// canvas would call into a destroyed object.
GameCanvas::~GameCanvas() {
    if (Level* level = subscribedLevel_.Get())
        level->OnStoppedDrawing.Unsubscribe(static_cast<const void*>(this));
}

void GameCanvas::Create() {
    ScreenBase::Create();
    for (CharacterHealthPanel* panel : {playerHealthPanel.Get(), enemyHealthPanel.Get()})
        if (panel) panel->Initialize();
}

// The level makes its bot at the start of the match and both fighters again after a revive; the
// panels follow whoever is there, checked each frame while the canvas shows.
void GameCanvas::Update() {
    if (IsActive()) AttachFighterPanels();
}

void GameCanvas::AttachFighterPanels() {
    Level* level = CurrentLevel();
    // Index 0 is the player and 1 the enemy, in this array and in panels. Without a level both are
    // null, which hides both panels.
    Character* fighters[] = {level ? level->Player() : nullptr, level ? level->Enemy() : nullptr};
    SetActive(bossTag, level && fighters[1] && level->LevelType() == ink::LevelType::Boss);
    CharacterHealthPanel* panels[] = {playerHealthPanel.Get(), enemyHealthPanel.Get()};
    for (int i = 0; i < 2; ++i) {
        CharacterHealthPanel* panel = panels[i];
        if (!panel) continue;
        panel->gameObject().SetActive(fighters[i] != nullptr);
        // This runs every frame, so a panel is bound only when its fighter has changed, as after a
        // revive.
        if (fighters[i] && panel->targetCharacter.Get() != fighters[i]) {
            panel->Show(*fighters[i]);
            if (i == 1)
                if (eng::Image* flag = enemyFlagImage.Get()) {
                    // The flag is looked up once for each newly bound enemy; a name without a
                    // sprite hides the image instead of leaving the last enemy's flag.
                    const eng::CodeSprite sprite = eng::CodeSprites::Get(fighters[i]->InitInfo().FlagSprite);
                    flag->gameObject().SetActive(static_cast<bool>(sprite));
                    if (sprite) flag->SetSprite(eng::Sprite::FromTexture(sprite.texture, sprite.border));
                }
        } else if (!fighters[i]) {
            panel->Hide();
        }
    }
}

void GameCanvas::DetachFighterPanels() {
    for (CharacterHealthPanel* panel : {playerHealthPanel.Get(), enemyHealthPanel.Get()})
        if (panel) panel->Hide();
}

void GameCanvas::SetActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

void GameCanvas::SetActive(eng::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

void GameCanvas::Show() {
    ScreenBase::Show();
    SetActive(drawText, true);
    // Showing again on the same level must not subscribe twice, or one stroke would be scored
    // twice. On a new level the old subscription goes first.
    if (Level* level = CurrentLevel(); level && level != subscribedLevel_.Get()) {
        if (Level* old = subscribedLevel_.Get())
            old->OnStoppedDrawing.Unsubscribe(static_cast<const void*>(this));
        subscribedLevel_ = level;
        level->OnStoppedDrawing.Subscribe(static_cast<const void*>(this), [this](eng::LineRenderer* line) {
            Instance_NewWeaponCreatedEvent(line);
        });
    }
    SwitchEvaluationActivity(false);
    // A nonzero drawButtonListener_ means the click is already connected; a second listener would
    // open the panel twice for one click.
    if (auto* button = drawButton.Get(); button && !drawButtonListener_)
        drawButtonListener_ = button->AddClickListener([this] { OnDrawButtonClicked(); });
    AttachFighterPanels();
}

void GameCanvas::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    ScreenBase::Hide(std::move(data));
    DetachFighterPanels();
    if (auto* hint = walkHint.Get()) hint->Show(false);
    // Without a level the subscription and the listener stay as they are.
    if (!CurrentLevel()) return;
    if (Level* level = subscribedLevel_.Get())
        level->OnStoppedDrawing.Unsubscribe(static_cast<const void*>(this));
    // Forgetting the level lets the next Show subscribe again, even to the same one.
    subscribedLevel_ = nullptr;
    DelayManager::Instance()->StopExecuter(evaluationRoutine);
    evaluationRoutine = 0;
    if (auto* button = drawButton.Get(); button && drawButtonListener_)
        button->RemoveClickListener(drawButtonListener_);
    drawButtonListener_ = 0;
}

// The draw text that Show switched on goes away for the countdown. amt is only passed on, and the
// counter does not read it.
void GameCanvas::PrematchStarted(int amt) {
    if (auto* counter = counterUI.Get()) counter->StartCounter(amt);
    SetActive(drawText, false);
}

void GameCanvas::OnDrawButtonClicked() {
    TimeManager::SetTimeScale(GameManager::Instance()->gameSettings.drawTimeScale);
    SetActiveWeaponCreateModule(true, false);
}

// Chooses between panel and button: (true, false) shows the drawing panel, (false, false) the
// button, and shouldHideAll hides both. The objects in disabledWithDrawObjects follow the button.
// Only with isEnable does it go on to clear the last grade and load the level's preset.
void GameCanvas::SetActiveWeaponCreateModule(bool isEnable, bool shouldHideAll) {
    for (const auto& object : drawPanelRootObjects) SetActive(object, isEnable && !shouldHideAll);
    const bool buttonShown = !(isEnable || shouldHideAll);
    SetActive(drawButton.Get(), buttonShown);
    for (const auto& object : disabledWithDrawObjects) SetActive(object, buttonShown);
    if (!isEnable) return;
    if (auto* hint = walkHint.Get()) hint->Show(false);
    // A new drawing starts clean: the last grade goes at once.
    if (evaluationRoutine) DelayManager::Instance()->StopExecuter(evaluationRoutine);
    evaluationRoutine = 0;
    SwitchEvaluationActivity(false);
    // Loaded at every opening, because a finished stroke takes the ghost's pattern away.
    if (Level* level = CurrentLevel())
        if (const GestureInfo* preset = level->GetPreset()) SetupPreset(*preset);
}

// The ghost and the recognizer must get the same pattern, so the player is judged by the shape on
// show. It is the recognizer's only one, replacing any from before. The colour's alpha of 1 marks
// the ghost as visible for RefreshPatternLine.
void GameCanvas::SetupPreset(const GestureInfo& pattern) {
    if (auto* image = weaponPresetImage.Get()) image->SetSprite(WeaponIcons::Get(pattern));
    patternDraw->pattern = pattern.gesturePattern;
    weaponRecognizer->patterns = {pattern.gesturePattern};
    patternDraw->color = glm::vec4(1.0f);
    RefreshPatternLine();
}

// Rebuilds the ghost from patternDraw, so call it after changing the pattern or colour there.
void GameCanvas::RefreshPatternLine() {
    eng::UiPolyline* line = patternLine.Get();
    if (!line) return;
    line->ClearLines();
    const eng::RectTransform& rect = line->rectTransform();
    const glm::vec2 size = rect.size();
    // The rectangle's lower corner relative to its pivot: a size of 200 by 100 with a centred
    // pivot gives (-100, -50).
    const glm::vec2 origin = -rect.pivot() * size;
    for (const auto& segment : patternDraw->BuildSegments(origin, size))
        line->AddLine({segment.from, segment.to});
    // The ghost keeps its authored faintness; the pattern's colour only says shown or hidden.
    glm::vec4 colour = line->color();
    colour.a = patternDraw->color.a > 0.0f ? ghostAlpha : 0.0f;
    line->SetColor(colour);
    // The outline copies the lines just built and takes its visibility from the ghost's new alpha,
    // so it has to come after both.
    if (eng::UiPolyline* outline = patternOutline.Get()) {
        outline->ClearLines();
        for (const auto& l : line->lines()) outline->AddLine(l.points, l.closed);
        glm::vec4 dark = outline->color();
        dark.a = colour.a > 0.0f ? ghostOutlineAlpha : 0.0f;
        outline->SetColor(dark);
    }
}

// Handles the end of a stroke. Only the ghost loses its pattern at the start; the recognizer keeps
// its own, which the scoring below still needs.
void GameCanvas::Instance_NewWeaponCreatedEvent(eng::LineRenderer* weaponRenderer) {
    patternDraw->pattern = nullptr;
    patternDraw->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    RefreshPatternLine();
    const GameManager* game = GameManager::Instance();
    const GameSettings& settings = game->gameSettings;
    // Stands in for the points when no line is passed, so an empty stroke goes through the same
    // scoring and still reaches the level. It is static so that the reference to it stays valid.
    static const std::vector<glm::vec3> kNoPoints;
    const auto& positions = weaponRenderer ? weaponRenderer->GetPositions() : kNoPoints;
    const float score = ScoreStroke(*weaponRecognizer, std::span<const glm::vec3>(positions),
                                    {settings.minPointsAmountForGoodWeapon, settings.smallAmountMultiplier})
                            .accuracy;
    if (Level* level = CurrentLevel()) level->ApplyDrawWeapon(score);

    SwitchEvaluationActivity(true);
    if (const auto& grades = game->EvaluationAccuracySettings()) {
        const EvaluationAccuracyInfo& info = grades->GetInfo(score);
        if (auto* text = evaluationMainText.Get()) {
            text->SetText(info.mainText);
            text->SetColor(info.mainTextColor);
        }
        if (auto* text = evaluationAccuracyText.Get()) {
            text->SetText(info.FormatAccuracyText(score));
            text->SetColor(info.accuracyTextColor);
        }
        if (auto* marks = gradeMarks.Get()) {
            const auto& bands = grades->accuracyInfos;
            // The band's place is found by address, which works when GetInfo returns an element of
            // this very list. The third of four bands gives Show(2, 4); no match counts as the
            // first.
            const auto band = std::find_if(bands.begin(), bands.end(),
                                           [&info](const EvaluationAccuracyInfo& b) { return &b == &info; });
            marks->Show(band == bands.end() ? 0 : static_cast<int>(band - bands.begin()),
                        static_cast<int>(bands.size()));
            for (const auto& mark : marks->marks)
                if (eng::Image* image = mark.Get()) image->SetColor(info.mainTextColor);
        }
    }
    for (auto* animator : {evaluationMainAnimator.Get(), evaluationAccuracyAnimator.Get()})
        if (animator) animator->SetTrigger("Show");

    // An earlier drawing's pending hide is left to run.
    eng::Ref<GameCanvas> self(this);
    // The grade leaves in two stages: the Hide triggers fire after the first delay, and the texts
    // are switched off after a second one, which leaves time for the animation. Both callbacks
    // hold a Ref and check it, since the canvas may be gone by then.
    evaluationRoutine = DelayManager::Instance()->ExecuteInTime(delayToStartHideEvaluationText, [self] {
        GameCanvas* canvas = self.Get();
        if (!canvas) return;
        for (auto* animator :
             {canvas->evaluationMainAnimator.Get(), canvas->evaluationAccuracyAnimator.Get()})
            if (animator) animator->SetTrigger("Hide");
        DelayManager::Instance()->ExecuteInTime(canvas->delayToDeactivateEvaluationText, [self] {
            if (GameCanvas* c = self.Get()) c->SwitchEvaluationActivity(false);
        });
        // This delay has run, so the next drawing has no id left to stop.
        canvas->evaluationRoutine = 0;
    });
    // Brings the draw button back. With isEnable false the call returns before the part that stops
    // evaluationRoutine and hides the texts, so the grade just started stays up.
    SetActiveWeaponCreateModule(false, false);
    // The tutorial teaches walking by doing, right after the first weapon.
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    // The hint stays until the drawing panel opens again or the canvas hides. It comes on outside
    // the panel's own switching, and only in a tutorial location.
    if (auto* hint = walkHint.Get();
        hint && levels && levels->LocationSettings() && levels->LocationSettings()->IsTutorialSequence())
        hint->Show(true);
}

// Switches only the two texts; the grade marks are not touched here.
void GameCanvas::SwitchEvaluationActivity(bool isActive) {
    SetActive(evaluationMainText.Get(), isActive);
    SetActive(evaluationAccuracyText.Get(), isActive);
}

void GameCanvas::SetActiveTutorDraw(bool isEnable) {
    SetActive(handTutorialDraw, isEnable);
}

}  // namespace ink
