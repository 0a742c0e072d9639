#pragma once
// PlayerNameSaver: the shop's name field. Every edit stores the name at once, cleaned: no control
// characters, no leading or trailing spaces, at most kMaxLength characters; a name left empty reads
// as the default name.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/InputField.h"

namespace ink {

class PlayerNameSaver : public eng::Component {
public:
    ENG_COMPONENT(PlayerNameSaver)
    static constexpr int kMaxLength = 16;

    eng::Ref<eng::InputField> inputField;

    // The name as it is stored: control characters (and broken UTF-8) dropped, spaces trimmed, cut to
    // kMaxLength characters. Empty when nothing sensible is left.
    static std::string Clean(const std::string& text);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnValueChanged(const std::string& text);
    void OnEndEdit();
    eng::Fresh<eng::ListenerId> changed_{0}, ended_{0};
};

}  // namespace ink
