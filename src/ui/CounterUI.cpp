/*
 * Shows match words as timed routines: Counter may show a round word before the final word, while
 * AnnounceRoutine shows a single given word. Both use finalText and its animator, so only one
 * should run at a time. A missing text or animator is skipped, but the waits still pass.
 */
#include "src/ui/CounterUI.h"

#include <cctype>

#include <string>

#include "src/fighters/BonusLevel.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"

namespace ink {

namespace {
void Switch(const eng::Ref<eng::Text>& text, bool on) {
    if (auto* t = text.Get()) t->gameObject().SetActive(on);
}
void Say(const eng::Ref<eng::Text>& text, const std::string& word) {
    std::string upper = word;
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (auto* t = text.Get()) t->SetText(upper);
}
void Trigger(const eng::Ref<eng::Animator>& animator, const char* name) {
    if (auto* a = animator.Get()) a->SetTrigger(name);
}
}  // namespace

CounterUI::CounterUI(const CounterUI&) = default;

void CounterUI::StartCounter(int) {
    StartRoutine(Counter());
}

void CounterUI::Announce(const std::string& word) {
    // A countdown still waiting would otherwise wake later and hide finalText under the new word.
    StopAllRoutines();
    StartRoutine(AnnounceRoutine(word));
}

// The word is taken by value because the routine outlives the call, and a reference could dangle
// after the first wait.
eng::Routine CounterUI::AnnounceRoutine(std::string word) {
    Switch(counterText, false);
    Switch(finalText, true);
    // A longer word than the countdown's: smaller, so it stays on one line.
    eng::Text* text = finalText.Get();
    const float size = text ? text->fontSize() : 0.0f;
    if (text) text->SetFontSize(size * 0.66f);
    Say(finalText, word);
    Trigger(finalTextAnimator, "Show");
    // Twice the countdown's time: a finalTime of 1 keeps the word for 2 seconds.
    co_await eng::WaitSeconds{finalTime * 2.0f};
    if (eng::Text* t = finalText.Get()) t->SetFontSize(size);
    Switch(finalText, false);
}

eng::Routine CounterUI::Counter() {
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    const bool bonus = levels && dynamic_cast<const BonusLevel*>(levels->CurrentLevel());
    const GameManager* game = GameManager::InstanceIfCreated();
    const TextSettings texts = game ? game->TextSettings() : TextSettings{};
    // Two steps at most: a roundsInMatch of 3 still shows FinalRound once and then the final word,
    // and a bonus level skips straight to its own.
    int steps = bonus || roundsInMatch <= 1 ? 1 : 2;
    const std::string finalWord = bonus ? texts.BonusLevel : texts.Fight;
    Switch(counterText, true);
    while (steps >= 2) {
        Say(counterText, texts.FinalRound);
        Trigger(counterTextAnimator, "Show");
        co_await eng::WaitSeconds{delayBeforeSwitch};
        --steps;
    }
    Switch(finalText, true);
    Switch(counterText, false);
    Say(finalText, finalWord);
    Trigger(finalTextAnimator, "Show");
    co_await eng::WaitSeconds{finalTime};
    Switch(finalText, false);
}

}  // namespace ink
