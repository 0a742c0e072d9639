/*
 * Builds currency icons as UI images from code-drawn sprites and registers one flying icon
 * template per currency. A template's builder makes the plain image through BuildCurrencyImage,
 * then renames it and adds the CurrencyUiObject component. Paths and object names both come from
 * ToString, so changing its text also changes the paths that loaders must ask for.
 */
#include "content/economy/CurrencyIcons.h"

#include "engine/render/CodeSprites.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "src/economy/CurrencyUiObject.h"

namespace ink {

namespace {

// Flying icons are a little smaller than the counter's own, so they read as "going into" it.
constexpr glm::vec2 kFlyingIconSize{96.0f, 96.0f};

eng::GameObject* BuildFlyingIcon(eng::Scene& scene, eng::Transform* parent, CurrencyType type) {
    eng::Image* image = BuildCurrencyImage(scene, parent, type, kFlyingIconSize);
    eng::GameObject& object = image->gameObject();
    object.SetName(std::string(ToString(type)) + "Icon");
    object.AddComponent<CurrencyUiObject>();
    return &object;
}

}  // namespace

std::string CurrencyIconTemplatePath(CurrencyType type) {
    return std::string("Prefabs/Currency/") + ToString(type) + "Icon";
}

const char* CurrencySpriteName(CurrencyType type) {
    // Coins share the default branch, so a value outside the enum still yields a drawable name.
    switch (type) {
        case CurrencyType::Gems:
            return "gem";
        case CurrencyType::Keys:
            return "key";
        case CurrencyType::Coins:
        default:
            return "coin";
    }
}

eng::Image* BuildCurrencyImage(eng::Scene& scene, eng::Transform* parent, CurrencyType type, glm::vec2 size) {
    eng::GameObject* object = scene.CreateObject(std::string(ToString(type)) + "Image", parent);
    auto& rect = eng::RectTransform::Of(*object);
    // Anchored at the parent's centre with no offset; callers wanting another spot must move it
    // afterwards.
    rect.Place({0.5f, 0.5f}, {0.0f, 0.0f}, size);
    auto* image = object->AddComponent<eng::Image>();
    const auto sprite = eng::CodeSprites::Get(CurrencySpriteName(type));
    image->SetSprite(eng::Sprite::FromTexture(sprite.texture, sprite.border));
    image->SetPreserveAspect(true);
    return image;
}

void RegisterCurrencyIcons() {
    // The type is captured by value because a builder can run long after this loop's variable is
    // gone.
    for (CurrencyType type : kAllCurrencyTypes)
        eng::Resources::RegisterTemplate(CurrencyIconTemplatePath(type),
                                         [type](eng::Scene& scene, eng::Transform* parent) {
                                             return BuildFlyingIcon(scene, parent, type);
                                         });
}

}  // namespace ink
