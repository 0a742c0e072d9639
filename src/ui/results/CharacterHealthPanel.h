#pragma once
// A fighter's heads-up panel: its name, a health bar of two layered fills (the current health and
// a second bar that lags behind, so a loss shows as a shrinking strip) and a row of round markers.
//   panel->Initialize();          // once
//   panel->Show(fighter); ...     // per fighter
//   panel->Hide();
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/core/UnscaledTimer.h"
#include "engine/scene/Fresh.h"

namespace ink {

class Character;

class HealthPanelRoundElement : public eng::Component {
public:
    ENG_COMPONENT(HealthPanelRoundElement)
    eng::Ref<eng::Image> targetImage;
    glm::vec4 completeColor{1.0f};
    glm::vec4 defaultColor{1.0f};
    void Refresh(bool isCompleted);
};

class CharacterHealthPanel : public eng::Component {
public:
    ENG_COMPONENT(CharacterHealthPanel)

    CharacterHealthPanel() = default;
    CharacterHealthPanel(const CharacterHealthPanel&);  // the compiler's, made where the referenced types are complete
    ~CharacterHealthPanel() override;

    eng::Ref<HealthPanelRoundElement> roundElementTemplate;
    eng::Ref<eng::Image> currentHealthBar;
    eng::Ref<eng::Image> fallingHealthBar;
    float changeFillTime = 0.4f;   // real seconds too: slow motion must not hold the bar
    float changeFillDelay = 0.3f;  // real seconds before the lagging bar moves
    eng::Ref<eng::Text> characterNameText;
    eng::Ref<eng::GameObject> roundElementsRoot;

    eng::Fresh<eng::Ref<Character>> targetCharacter;
    eng::Fresh<std::vector<eng::Ref<HealthPanelRoundElement>>> healthPanelRoundElements;
    eng::Fresh<std::shared_ptr<UnscaledTimer>> startedTimer;
    eng::Fresh<std::vector<eng::Tween>> startedTweeners;

    void Initialize();
    void Show(Character& character);
    void Hide();
    void RefreshHealth(bool isAnimate);
    void StopAll();
    void RefreshRoundElements() {}
    void TargetCharacterOnOnHealthChanged() { RefreshHealth(true); }
    void OnDestroy() override;
};

}  // namespace ink
