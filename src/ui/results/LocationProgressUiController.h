#pragma once
// The menu's location row: the current location's picture, one element per level of it (done,
// current, to come; a level kind with its own mark shows it) and the next location's picture.
// Elements are made on demand and never destroyed; a shorter location hides the spare ones.
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/game/LevelInfo.h"
#include "src/game/LevelType.h"
#include "src/game/LocationInfo.h"
#include "src/ui/IScreenComponent.h"
#include "engine/scene/Fresh.h"

namespace ink {

class LocationImageUiElement : public eng::Component {
public:
    ENG_COMPONENT(LocationImageUiElement)
    eng::Ref<eng::Image> locationImage;
    // Shows the location's initial while the location has no picture of its own.
    eng::Ref<eng::Text> locationInitialText;
    void Initialize(const LocationInfo& info);
};

enum class ProgressType : int { Current = 0, Completed = 1, Disabled = 2 };

struct ElementLevelInfo {
    ink::LevelType LevelType = ink::LevelType::Default;
    eng::Sprite LevelImageSprite;  // none: the level has no mark of its own
    glm::vec3 Scale{1.0f};
};

struct ElementProgressInfo {
    ink::ProgressType ProgressType = ink::ProgressType::Current;
    glm::vec4 ImageColor{1.0f};
    std::vector<eng::Ref<eng::GameObject>> EnabledObjects;
    glm::vec2 SizeDelta{0.0f};
};

class LocationProgressUiElement : public eng::Component {
public:
    ENG_COMPONENT(LocationProgressUiElement)

    eng::Ref<eng::RectTransform> rootObject;
    std::vector<ElementLevelInfo> elementLevelInfos;
    std::vector<ElementProgressInfo> elementProgressInfos;
    eng::Ref<eng::GameObject> levelImageRoot;
    eng::Ref<eng::Image> levelImage;
    eng::Ref<eng::Image> mainImage;

    // The kind of level a template builds; set by the content that knows its templates.
    using LevelTypeResolver = std::function<ink::LevelType(const LevelInfo&)>;
    static void SetLevelTypeResolver(LevelTypeResolver resolver);

    void Initialize(const LevelInfo& levelInfo, int index);
    static ProgressType CurrentProgressType(int index);
    void SwitchProgressVisibility(const ElementProgressInfo& info, bool isEnabled);
    ProgressType shownType() const { return shownType_; }

private:
    ProgressType shownType_ = ProgressType::Disabled;
};

class LocationProgressUiController : public eng::Component, public IScreenComponent {
public:
    ENG_COMPONENT(LocationProgressUiController)

    LocationProgressUiController() = default;

    eng::Ref<LocationImageUiElement> locationImageTemplate;
    eng::Ref<LocationProgressUiElement> progressUiElementTemplate;
    eng::Ref<eng::RectTransform> progressElementsRoot;
    eng::Fresh<std::vector<eng::Ref<LocationProgressUiElement>>> createdElements;
    eng::Fresh<eng::Ref<LocationImageUiElement>> currentLocationImage;
    eng::Fresh<eng::Ref<LocationImageUiElement>> nextLocationImage;

    void Create() override;
    void Initialize(std::shared_ptr<ScreenBaseShowInfo>) override {}
    void Show() override;
    void Hide() override {}
};

}  // namespace ink
