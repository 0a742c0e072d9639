/*
 * Assembles the currency bar and hands its UniversalScreen component everything by pointer:
 * counter texts, key row and one animation entry per currency. Key slots are a separate template,
 * of which the screen receives only the name and the row to fill. The counters are built before
 * the flights, because the coin and gem icons are the points those currencies fly to. Both
 * templates are registered together, since the screen refers to the slot's by name.
 */
#include "content/screens/UniversalScreenPrefab.h"

#include "content/economy/CurrencyIcons.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "src/chestroom/KeyCurrencyElement.h"
#include "src/economy/CurrencyAnimationController.h"
#include "src/ui/UniversalScreen.h"

namespace ink {

namespace {

// Used both to register the slot and to tell the screen what to instantiate, so the two names
// cannot drift apart.
constexpr const char* kKeySlotTemplate = "Prefabs/KeyCurrencyElement";
constexpr glm::vec2 kIconSize{112.0f, 112.0f};
constexpr glm::vec2 kCounterSize{300.0f, 112.0f};
constexpr glm::vec2 kKeySize{96.0f, 96.0f};
constexpr float kGap = 16.0f;

eng::GameObject* BuildKeySlot(eng::Scene& scene, eng::Transform* parent) {
    eng::Image* image = BuildCurrencyImage(scene, parent, CurrencyType::Keys, kKeySize);
    eng::GameObject& object = image->gameObject();
    object.SetName("KeySlot");
    auto* slot = object.AddComponent<KeyCurrencyElement>();
    slot->keyImage = image;
    slot->enabledColor = eng::Rgb(0xFFFFFF);
    // A key not held yet: a dim silhouette, still readable as a key.
    slot->disabledColor = glm::vec4(0.11f, 0.21f, 0.34f, 0.35f);
    // Comes last, once the image and both colours that the element may need are in place.
    slot->SetActive(false);
    return &object;
}

// An icon and its counter in one group pinned at a top corner; the icon is the fly target.
struct Counter {
    eng::GameObject* icon = nullptr;
    eng::Text* text = nullptr;
};

// Mirrors one layout for both corners. The group is 112 + 16 + 300 = 428 wide. On the left the
// icon takes 0 to 112 and the text box, pinned to the group's right edge, 128 to 428, which leaves
// the 16 gap between them.
Counter BuildCounter(eng::Scene& scene, eng::GameObject& safeArea, CurrencyType type, bool left) {
    const glm::vec2 corner = left ? glm::vec2(0.0f, 1.0f) : glm::vec2(1.0f, 1.0f);
    const glm::vec2 groupSize{kIconSize.x + kGap + kCounterSize.x, kIconSize.y};
    eng::RectTransform& group =
        UiKit::Node(safeArea, std::string(ToString(type)) + "Counter", {corner, {0.0f, 0.0f}, groupSize});
    eng::Image* icon = BuildCurrencyImage(scene, &group.transform(), type, kIconSize);
    eng::RectTransform::Of(icon->gameObject())
        .Place(left ? glm::vec2(0.0f, 0.5f) : glm::vec2(1.0f, 0.5f), {0, 0}, kIconSize);
    const glm::vec2 textAnchor = left ? glm::vec2(1.0f, 0.5f) : glm::vec2(0.0f, 0.5f);
    eng::Text* text = UiKit::Counter(group.gameObject(), "Count", "0", {textAnchor, {0, 0}, kCounterSize});
    // Aligned toward the icon, so a longer number grows away from it and the gap stays the same.
    text->SetAlignment(left ? eng::Alignment::MiddleLeft : eng::Alignment::MiddleRight);
    return {&icon->gameObject(), text};
}

// The object under the root carries just the controller. Every currency is given the same
// flyingIcons layer to spawn into; they differ in type and target.
CurrencyAnimationController* BuildFly(eng::Scene& scene, eng::GameObject& root, CurrencyType type,
                                      eng::GameObject& flyingIcons, eng::GameObject* target) {
    eng::GameObject* object = scene.CreateObject(std::string(ToString(type)) + "Fly", &root.transform());
    auto* controller = object->AddComponent<CurrencyAnimationController>();
    controller->spawnCurrencyRoot = &flyingIcons;
    controller->targetCurrencyPoint = target;  // keys: set to the first empty slot before each flight
    return controller;
}

eng::GameObject* BuildUniversalScreen(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = scene.CreateObject(UniversalScreen::StaticTypeName(), parent);
    auto* canvas = root->AddComponent<eng::Canvas>();
    auto* screen = root->AddComponent<UniversalScreen>();
    screen->screenCanvas = canvas;
    screen->durationOfAccrual = 0.5f;

    eng::GameObject& safe = UiKit::SafeArea(*root).gameObject();
    const Counter coins = BuildCounter(scene, safe, CurrencyType::Coins, true);
    const Counter gems = BuildCounter(scene, safe, CurrencyType::Gems, false);
    screen->coinsCountText = coins.text;
    screen->gemsCountText = gems.text;

    // Starts 112 + 16 = 128 below the top of the safe area, which clears the counters' height by
    // one gap. Five slots of 96 with their gaps take 544 of the 600 width; a sixth would need 656.
    eng::RectTransform& keys =
        UiKit::Node(safe, "Keys", {{0.5f, 1.0f}, {0.0f, -(kIconSize.y + kGap)}, {600.0f, kKeySize.y}});
    auto* row = keys.gameObject().AddComponent<eng::HorizontalLayoutGroup>();
    row->spacing = kGap;
    row->childAlignment = eng::Alignment::MiddleCenter;
    screen->keyElementsRoot = &keys.gameObject();
    screen->keyElementTemplate = kKeySlotTemplate;

    // Last child: the icons fly above the counters. Centred coordinates, as the spawners give them.
    eng::GameObject& flying = UiKit::Node(*root, "FlyingIcons", UiKit::Fill()).gameObject();

    const struct {
        CurrencyType type;
        eng::GameObject* target;
        float hideDelay;
    } flights[] = {
        {CurrencyType::Coins, coins.icon, 0.5f},
        {CurrencyType::Gems, gems.icon, 0.5f},
        {CurrencyType::Keys, nullptr, 1.0f},  // the row stays a moment so the new key is seen
    };
    // Each entry pairs a currency's loaded animation settings with a controller of its own, so a
    // new currency needs a line in the table above and no other change here.
    for (const auto& f : flights) {
        CustomCurrencyAnimateInfo info;
        info.Type = f.type;
        info.AnimationInfo = CurrencyAnimationSettings::Load(f.type);
        info.CurrencyAnimationController = BuildFly(scene, *root, f.type, flying, f.target);
        info.HideDelayIfInactive = f.hideDelay;
        screen->currencyAnimateInfos.push_back(std::move(info));
    }
    return root;
}

}  // namespace

void RegisterUniversalScreenPrefab() {
    eng::Resources::RegisterTemplate(kKeySlotTemplate, &BuildKeySlot);
    eng::Resources::RegisterTemplate("Screens/UniversalScreen", &BuildUniversalScreen);
}

}  // namespace ink
