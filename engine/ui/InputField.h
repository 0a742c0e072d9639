#pragma once
// InputField: one line of editable text. A press on it focuses it (the event system selects it);
// a press elsewhere, Return or Escape ends the edit. While focused it takes typed text from the
// window (UiEventSystem::SubmitText) or, when the window sends none, printable key presses, with
// Backspace deleting the last character, and shows a blinking caret after the text.
// onValueChanged runs with the whole text after every change; onEndEdit when focus is lost.
#include <string>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"
#include "engine/scene/Fresh.h"

namespace eng {

class Text;
class Graphic;
class Image;

class InputField : public UiBehaviour, public ISelectHandler {
public:
    ENG_COMPONENT(InputField)
    UiKind uiKind() const override { return UiKind::InputField; }

    InputField() = default;
    InputField(const InputField&);  // the compiler's, made where the referenced types are complete

    const std::string& text() const { return text_; }
    void SetText(std::string text);  // clipped to the character limit; raises onValueChanged on a change
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);  // 0: none; counted in characters, not bytes

    // The text that shows the value, and the graphic shown while the value is empty.
    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool isFocused() const { return focused_; }
    void Focus();
    void Unfocus();
    bool caretVisible() const;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    // Edits as the keyboard makes them (also used by the key reading).
    void Type(std::string_view utf8);
    void Backspace();

    void OnSelect() override;
    void OnDeselect() override;
    void Update() override;
    void OnDisable() override;

    static constexpr int kKeyBackspace = 8;
    static constexpr int kKeyReturn = 13;
    static constexpr int kKeyEscape = 27;
    static constexpr int kKeyKeypadEnter = 0x40000058;
    static constexpr int kKeyLeftShift = 0x400000E1;
    static constexpr int kKeyRightShift = 0x400000E5;

private:
    std::string Clip(std::string text) const;
    void Refresh();
    void PlaceCaret();

    std::string text_;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    Ref<Image> caret_;
    bool interactable_ = true;
    Fresh<bool> focused_{false};
    Fresh<float> blinkStart_{0.0f};
};

}  // namespace eng
