/*
 * Holds one string that the keyboard edits only at its end. Type and Backspace both go through
 * SetText, which clips, stores, updates the shown text and placeholder through Refresh, and then
 * raises onValueChanged. OnSelect and OnDeselect open and close an edit; in between, Update reads
 * input each frame and places the caret last, so it follows that frame's changes.
 */
#include "engine/ui/InputField.h"

#include <cctype>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutItem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiEventSystem.h"

namespace eng {

InputField::InputField(const InputField&) = default;

std::string InputField::Clip(std::string text) const {
    if (characterLimit_ <= 0) return text;
    // Cuts between decoded characters, so a multi-byte UTF-8 sequence is never split.
    auto cps = TextLayout::DecodeUtf8(text);
    if (int(cps.size()) <= characterLimit_) return text;
    return TextLayout::EncodeUtf8(cps.data(), std::size_t(characterLimit_));
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = Clip(std::move(text));
    Refresh();
}

void InputField::SetText(std::string text) {
    text = Clip(std::move(text));
    // Compared after clipping, so typing into a full field raises no event.
    if (text == text_) return;
    text_ = std::move(text);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    // A negative limit means none. Passing the text through SetText again clips it to the new
    // limit and notifies if that shortened it.
    characterLimit_ = std::max(0, limit);
    SetText(text_);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = textComponent_.Get()) t->SetText(text_);
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::Type(std::string_view utf8) {
    std::string clean;
    for (std::uint32_t c : TextLayout::DecodeUtf8(utf8))
        if (c >= 32 && c != 127) clean += TextLayout::EncodeUtf8(&c, 1);  // one line: no control characters
    // Added in one go, so a burst of typed characters raises onValueChanged at most once.
    if (!clean.empty()) SetText(text_ + clean);
}

void InputField::Backspace() {
    auto cps = TextLayout::DecodeUtf8(text_);
    if (cps.empty()) return;
    cps.pop_back();
    SetText(TextLayout::EncodeUtf8(cps.data(), cps.size()));
}

void InputField::Focus() {
    if (auto* es = UiEventSystem::current())
        es->SetSelected(&gameObject());
    else
        OnSelect();
}

void InputField::Unfocus() {
    // Clears the selection only if this field holds it, so another object's selection survives.
    // The other branch ends a focus that the event system does not hold.
    if (auto* es = UiEventSystem::current(); es && es->selected() == &gameObject())
        es->SetSelected(nullptr);
    else if (focused_)
        OnDeselect();
}

void InputField::OnSelect() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    focused_ = true;
    blinkStart_ = Time::unscaledTime();
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before onEndEdit runs, so a listener that calls Unfocus does not raise the event a
    // second time.
    focused_ = false;
    if (Image* c = caret_.Get()) c->SetEnabled(false);
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    Unfocus();
}

bool InputField::caretVisible() const {
    // Shown for the first half of each second since blinkStart_: visible at 0.3 s, hidden at 1.7
    // s.
    return focused_ && std::fmod(Time::unscaledTime() - blinkStart_, 1.0f) < 0.5f;
}

void InputField::Update() {
    // An edit also ends when the field stops being interactable, before this frame's keys are
    // read.
    if (focused_ && (!interactable_ || !CanvasGroup::AllowsInteraction(gameObject()))) Unfocus();
    if (!focused_) return;
    const InputState& in = Input::state();
    // Only one source is read, or a key press would be entered twice.
    if (UiEventSystem::windowSendsText()) {
        Type(UiEventSystem::TakeTypedText());
    } else {
        const bool shift = in.keysHeld.count(kKeyLeftShift) || in.keysHeld.count(kKeyRightShift);
        std::string typed;
        for (int k : in.keysPressed)
            if (k >= 32 && k < 127) typed += char(shift ? std::toupper(k) : k);
        Type(typed);
    }
    if (in.keysPressed.count(kKeyBackspace)) {
        Backspace();
        // Restarts the blink so the caret stays visible while deleting.
        blinkStart_ = Time::unscaledTime();
    }
    // Escape ends the edit just as Return does: the text typed so far is kept.
    if (in.keysPressed.count(kKeyReturn) || in.keysPressed.count(kKeyKeypadEnter) ||
        in.keysPressed.count(kKeyEscape)) {
        Unfocus();
        return;
    }
    PlaceCaret();
}

void InputField::PlaceCaret() {
    Text* t = textComponent_.Get();
    if (!t) return;
    Image* caret = caret_.Get();
    // Made on first use as a child of the text, and kept out of pointer hits and layout.
    if (!caret) {
        GameObject* go = gameObject().scene().CreateObject("Caret", &t->transform());
        caret = go->AddComponent<Image>();
        caret->SetRaycastTarget(false);
        go->AddComponent<LayoutItem>()->ignoreLayout = true;
        caret_ = caret;
    }
    RectTransform& rt = caret->rectTransform();
    const glm::vec2 p = t->rectTransform().pivot();
    const float size = t->fontSize();
    const Font& font = Font::Get(t->fontStyle());
    const glm::vec2 end = t->EndPosition();
    // With the anchors at the text's pivot and the caret's own pivot at its lower-left corner, the
    // anchored position below is the offset from the one to the other.
    rt.SetAnchors(p, p);
    rt.SetPivot({0.0f, 0.0f});
    rt.SetSizeDelta({std::max(2.0f, size * 0.08f), font.ascent(size) - font.descent(size)});
    rt.SetAnchoredPosition({end.x + size * 0.05f, end.y + font.descent(size)});
    caret->SetColor(t->color());
    caret->SetEnabled(caretVisible());
}

}  // namespace eng
