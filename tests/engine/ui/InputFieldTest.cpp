/*
 * Types into an eng::InputField through taps, key codes and submitted text, and checks its focus,
 * contents, placeholder, caret and events. SetUp puts a text and a placeholder inside a 600 × 120
 * box and subscribes two recorders, which fill changes and ended in the order the events arrive. A
 * test has to tap the field before typing, because keys reach it only while it has focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"

namespace uitest {
namespace {

class InputFields : public UiTest {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        auto* bg = Box(*canvas, "Name", {0, 0}, {600, 120});
        field = bg->gameObject().AddComponent<eng::InputField>();
        auto& textRt = Child(*bg, "Text");
        textRt.Stretch(20, 0, 20, 0);
        text = textRt.gameObject().AddComponent<eng::Text>();
        auto& phRt = Child(*bg, "Placeholder");
        phRt.Stretch();
        placeholder = phRt.gameObject().AddComponent<eng::Text>();
        placeholder->SetText("Your name");
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        field->onValueChanged.Add([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.Add([this](const std::string& s) { ended.push_back(s); });
    }
    // Runs a frame after each key, so that every key is handled before the next one arrives.
    void Keys(std::initializer_list<int> keys) {
        for (int k : keys) {
            input().Key(k);
            Frames(1);
        }
    }
    eng::Canvas* canvas = nullptr;
    eng::InputField* field = nullptr;
    eng::Text* text = nullptr;
    eng::Text* placeholder = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputFields, AClickFocusesAndKeysType) {
    Keys({'x'});
    EXPECT_EQ(field->text(), "");  // not focused: keys go nowhere
    Tap(Screen({0, 0}));
    EXPECT_TRUE(field->isFocused());
    Keys({'a', 'n', 'n', eng::InputField::kKeyBackspace, 'a'});
    EXPECT_EQ(field->text(), "ana");
    EXPECT_EQ(text->text(), "ana");
    EXPECT_FALSE(placeholder->enabled());
    // One event for each edit, the backspace included: it turns "ann" back into "an".
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "an", "ann", "an", "ana"}));
    // The caret shows after the text.
    Frames(1);
    auto* caret = text->transform().Find("Caret");
    ASSERT_NE(caret, nullptr);
    // The text's end is converted to screen space because the caret's pixelRect is in pixels; the
    // tolerance of 5 allows for a small offset.
    glm::vec2 end = text->rectTransform().LocalPointToScreen(text->EndPosition());
    EXPECT_NEAR(caret->gameObject().GetComponent<eng::RectTransform>()->pixelRect().x, end.x, 5.0f);
    // A press elsewhere ends the edit.
    Tap(Screen({0, 700}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ana"}));
    Keys({'b'});
    EXPECT_EQ(field->text(), "ana");
}

TEST_F(InputFields, ReturnEndsTheEditAndTheLimitCountsCharacters) {
    field->SetCharacterLimit(4);
    Tap(Screen({0, 0}));
    // The whole string arrives at once and is cut to the limit, not rejected.
    eng::UiEventSystem::SubmitText("Zoë the great");
    Frames(1);
    EXPECT_EQ(field->text(), "Zoë ");  // four characters, five bytes
    Keys({eng::InputField::kKeyReturn});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 1u);
    // Setting the same text again raises nothing; the quiet setter raises nothing either.
    changes.clear();
    field->SetText("Zoë ");
    // Clearing the text quietly skips the event but must still bring the placeholder back.
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(placeholder->enabled());
}

TEST_F(InputFields, ANonInteractableFieldTakesNoFocus) {
    field->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_FALSE(field->isFocused());
    // Submitted text goes the same way as keys: without focus it is dropped.
    eng::UiEventSystem::SubmitText("abc");
    Frames(1);
    EXPECT_EQ(field->text(), "");
}

}  // namespace
}  // namespace uitest
