/*
 * Follows the health of one fighter at a time and shows it on two layered bars. Show subscribes to
 * the fighter's health event with this panel as the key, and each event runs RefreshHealth(true).
 * That call stops the timer and tweens of the previous change, sets one bar at once and slides the
 * other after a delay. Hide ends the subscription but leaves a running slide alone, while
 * OnDestroy stops both.
 */
#include "src/ui/results/CharacterHealthPanel.h"

#include "engine/scene/Scene.h"
#include "src/core/DelayManager.h"
#include "src/fighters/Character.h"
#include "src/game/GameManager.h"

namespace ink {

CharacterHealthPanel::CharacterHealthPanel(const CharacterHealthPanel&) = default;

void HealthPanelRoundElement::Refresh(bool isCompleted) {
    if (eng::Image* image = targetImage.Get()) image->SetColor(isCompleted ? completeColor : defaultColor);
}

CharacterHealthPanel::~CharacterHealthPanel() {
    // The subscribed callback captures a raw this, so it must be gone before the panel is. After
    // OnDestroy the target is already null and this call does nothing.
    Hide();
}

void CharacterHealthPanel::OnDestroy() {
    Hide();
    StopAll();
}

void CharacterHealthPanel::Initialize() {
    const HealthPanelRoundElement* round = roundElementTemplate.Get();
    eng::GameObject* rootObject = roundElementsRoot.Get();
    eng::Transform* root = rootObject ? &rootObject->transform() : nullptr;
    const GameManager* game = GameManager::InstanceIfCreated();
    if (!round || !root || !game) return;
    // Markers are appended to the list without clearing it, so a second call would add another
    // full row.
    for (int i = 0; i < game->gameSettings.winRoundsCount; ++i) {
        eng::GameObject* copy = gameObject().scene().Instantiate(round->gameObject(), root);
        // The copy is activated explicitly, so the template itself can stay inactive in the scene.
        copy->SetActive(true);
        healthPanelRoundElements.emplace_back(copy->GetComponent<HealthPanelRoundElement>());
    }
}

void CharacterHealthPanel::Show(Character& character) {
    Hide();  // one fighter at a time
    targetCharacter = &character;
    // A new fighter's value appears at once; animating here would slide from the previous
    // fighter's health.
    RefreshHealth(false);
    character.OnHealthChanged.Subscribe(static_cast<const void*>(this),
                                        [this] { TargetCharacterOnOnHealthChanged(); });
    if (eng::Text* name = characterNameText.Get()) name->SetText(character.CharacterName());
}

void CharacterHealthPanel::Hide() {
    if (Character* character = targetCharacter.Get())
        character->OnHealthChanged.Unsubscribe(static_cast<const void*>(this));
    targetCharacter = nullptr;
}

void CharacterHealthPanel::RefreshHealth(bool isAnimate) {
    // Must come first: a tween or timer left over from the last change would go on writing a fill
    // that is set below.
    StopAll();
    const Character* character = targetCharacter.Get();
    eng::Image* current = currentHealthBar.Get();
    eng::Image* falling = fallingHealthBar.Get();
    if (!character || !current || !falling) return;
    // Example: health falls from 100 of 100 to 60, so f is 1.0 and a is 0.6. The current bar jumps
    // to 0.6 and the falling bar slides down to it. A later heal to 80 gives f 0.6 and a 0.8, so
    // the falling bar jumps to 0.8 and the current bar slides up.
    const float f = current->fillAmount();
    const float a =
        character->StartHealth() > 0.0f ? character->CurrentHealth() / character->StartHealth() : 0.0f;
    // A rise grows the current bar after the delay; a loss leaves the lagging bar to catch up.
    eng::Image* animated = f < a ? current : falling;
    (f < a ? falling : current)->SetFillAmount(a);
    if (!isAnimate) {
        animated->SetFillAmount(a);
        return;
    }
    // The slide starts later, when the panel or the bar may be gone, so it holds Refs and checks
    // them instead of capturing this.
    eng::Ref<CharacterHealthPanel> self(this);
    eng::Ref<eng::Image> bar(animated);
    auto slide = [self, bar, a] {
        CharacterHealthPanel* panel = self.Get();
        eng::Image* image = bar.Get();
        if (!panel || !image) return;
        // The timer has fired by now; dropping it leaves StopAll only the tween to stop.
        panel->startedTimer.reset();
        panel->startedTweeners.push_back(
            eng::Tween::To([bar] { return bar.Get() ? bar.Get()->fillAmount() : 0.0f; },
                           [bar](float v) {
                               if (auto* i = bar.Get()) i->SetFillAmount(v);
                           },
                           a, panel->changeFillTime)
                .SetUnscaled()
                .SetLink(*image));
    };
    if (DelayManager* delays = DelayManager::Instance())
        startedTimer = delays->ExecuteInTimeUnscaled(changeFillDelay, std::move(slide));
    else
        slide();
}

void CharacterHealthPanel::StopAll() {
    if (startedTimer) startedTimer->Stop();
    startedTimer.reset();
    for (const eng::Tween& tween : startedTweeners) tween.Kill(false);
    startedTweeners.clear();
}

}  // namespace ink
