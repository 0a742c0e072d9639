/*
 * Connects the name field to the stored player name while the component is enabled. Each change
 * passes through Clean and is stored or, when nothing is left, deletes the key. The field's own
 * text stays untouched during typing and is replaced by the stored name when editing ends.
 */
#include "src/ui/shop/PlayerNameSaver.h"

#include <cstdint>

#include "engine/save/SaveFiles.h"
#include "src/game/StatisticsManager.h"

namespace ink {

namespace {

// Length of the UTF-8 sequence that starts with this byte, 0 for a byte that cannot start one.
int SequenceLength(unsigned char b) {
    if (b < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms, and bytes above
    // 0xF4 because they would pass 0x10FFFF.
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

// Besides the control ranges this covers line separators, zero-width characters, direction marks
// and the byte order mark, which have no visible shape of their own in a name.
bool IsControl(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
           (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || cp == 0xFEFF;
}

}  // namespace

std::string PlayerNameSaver::Clean(const std::string& text) {
    std::string out;
    int count = 0;
    for (std::size_t i = 0; i < text.size() && count < kMaxLength;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int n = SequenceLength(lead);
        if (n == 0 || i + static_cast<std::size_t>(n) > text.size()) {
            ++i;  // a stray byte
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For C3 A9 it is 0x1F, leaving 3, and
        // the loop then makes (3 << 6) | 0x29 = 0xE9.
        std::uint32_t cp = n == 1 ? lead : lead & (0xFFu >> (n + 1));
        bool valid = true;
        for (int k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Refuses overlong three- and four-byte forms, values past 0x10FFFF and surrogates, all of
        // which have well-formed continuation bytes.
        if (valid && !(n == 3 && cp < 0x800) && !(n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) &&
            !(cp >= 0xD800 && cp <= 0xDFFF) && !IsControl(cp)) {
            if (!(cp == ' ' && out.empty())) {  // no leading spaces
                out.append(text, i, static_cast<std::size_t>(n));
                ++count;
            }
        }
        // A broken sequence skips only its lead byte, so in E2 41 42 the letters A and B are still
        // kept.
        i += valid ? static_cast<std::size_t>(n) : 1;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void PlayerNameSaver::OnEnable() {
    eng::InputField* field = inputField.Get();
    if (!field) return;
    field->SetCharacterLimit(kMaxLength);
    field->SetTextWithoutNotify(StatisticsManager::Instance().PlayerName());
    changed_ = field->onValueChanged.Add([this](const std::string& text) { OnValueChanged(text); });
    ended_ = field->onEndEdit.Add([this](const std::string&) { OnEndEdit(); });
}

void PlayerNameSaver::OnDisable() {
    if (eng::InputField* field = inputField.Get()) {
        if (changed_) field->onValueChanged.Remove(changed_);
        if (ended_) field->onEndEdit.Remove(ended_);
    }
    // Zero means not connected, so a repeated OnDisable removes nothing.
    changed_ = ended_ = 0;
}

void PlayerNameSaver::OnValueChanged(const std::string& text) {
    const std::string name = Clean(text);
    // An empty field stores no name, so the default one is read.
    if (name.empty())
        eng::SaveFiles::DeleteKey(StatisticsManager::Keys::PlayerName);
    else
        StatisticsManager::Instance().SetPlayerName(name);
}

// Set without notifying, so that the default name shown for an empty field is not stored as if it
// had been typed.
void PlayerNameSaver::OnEndEdit() {
    // The field then shows what was stored (the default name for an empty one).
    if (eng::InputField* field = inputField.Get())
        field->SetTextWithoutNotify(StatisticsManager::Instance().PlayerName());
}

}  // namespace ink
