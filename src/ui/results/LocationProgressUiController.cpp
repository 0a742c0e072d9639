/*
 * Builds and refreshes a row of location progress: the current location's picture, an element per
 * level and the next location's picture. Create clones the two pictures once; Show clones level
 * elements as needed, fills them from the level list and the player's statistics, hides spare ones
 * and rebuilds the layout. Each element combines two lookups, one by level type for mark and scale
 * and one by progress for colour, size and visible objects. The level type comes from a resolver
 * shared by all elements.
 */
#include "src/ui/results/LocationProgressUiController.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/CodeSprites.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutRebuilder.h"
#include "src/game/LevelManager.h"
#include "src/game/LocationSettings.h"
#include "src/game/StatisticsManager.h"

namespace ink {

namespace {
// Held in a function so that it exists from its first use, whatever the order in which other code
// sets it. It is empty until SetLevelTypeResolver is called.
LocationProgressUiElement::LevelTypeResolver& Resolver() {
    static LocationProgressUiElement::LevelTypeResolver resolver;
    return resolver;
}

// Copies the template's whole object under the parent and switches the copy on, so the template
// itself may stay inactive. Returns null if no copy was made or the copy has no T.
template <typename T>
T* CloneUnder(const T& original, eng::Transform& parent) {
    eng::GameObject* copy = original.gameObject().scene().Instantiate(original.gameObject(), &parent);
    if (!copy) return nullptr;
    copy->SetActive(true);
    return copy->GetComponent<T>();
}
}  // namespace

void LocationImageUiElement::Initialize(const LocationInfo& info) {
    // Looked up among the drawn sprites first: a location without its own picture is no fault.
    const auto& names = eng::CodeSprites::names();
    const bool drawn = std::find(names.begin(), names.end(), info.LocationSprite) != names.end();
    const eng::CodeSprite picture = drawn ? eng::CodeSprites::Get(info.LocationSprite) : eng::CodeSprite{};
    // Without a picture the image keeps the sprite it had; the initial below is what marks the
    // location then.
    if (eng::Image* image = locationImage.Get(); image && picture)
        image->SetSprite(eng::Sprite::FromTexture(picture.texture, picture.border));
    if (eng::Text* initial = locationInitialText.Get()) {
        initial->gameObject().SetActive(!picture);
        initial->SetText(info.LocationName.empty() ? std::string() : info.LocationName.substr(0, 1));
    }
}

void LocationProgressUiElement::SetLevelTypeResolver(LevelTypeResolver resolver) {
    Resolver() = std::move(resolver);
}

// Compares with the player's level index in the location: with index 2 current, levels 0 and 1 are
// Completed, 2 is Current and 3 is Disabled.
ProgressType LocationProgressUiElement::CurrentProgressType(int index) {
    const int current = StatisticsManager::Instance().CurrentLocationLevelIndex();
    if (index == current) return ProgressType::Current;
    return index < current ? ProgressType::Completed : ProgressType::Disabled;
}

void LocationProgressUiElement::SwitchProgressVisibility(const ElementProgressInfo& info, bool isEnabled) {
    for (const auto& ref : info.EnabledObjects)
        if (eng::GameObject* o = ref.Get()) o->SetActive(isEnabled);
}

// Sets every part it manages afresh, because Show calls it again on elements that were filled for
// another level or location.
void LocationProgressUiElement::Initialize(const LevelInfo& levelInfo, int index) {
    const ProgressType type = CurrentProgressType(index);
    shownType_ = type;
    const ink::LevelType levelType = Resolver() ? Resolver()(levelInfo) : ink::LevelType::Default;
    // A kind without an entry gets an empty one: no mark, default colour, no scale.
    ElementLevelInfo levelEntry;
    levelEntry.Scale = glm::vec3(1.0f);
    for (const ElementLevelInfo& info : elementLevelInfos)
        if (info.LevelType == levelType) {
            levelEntry = info;
            break;
        }
    // Stays null when no entry matches the progress. The main image then turns white, no state
    // objects are switched on and the size stays as it was.
    const ElementProgressInfo* progressEntry = nullptr;
    for (const ElementProgressInfo& info : elementProgressInfos)
        if (info.ProgressType == type) {
            progressEntry = &info;
            break;
        }
    const bool hasMark = static_cast<bool>(levelEntry.LevelImageSprite.texture);
    if (eng::GameObject* root = levelImageRoot.Get()) root->SetActive(hasMark);
    if (eng::Image* image = levelImage.Get()) image->SetSprite(levelEntry.LevelImageSprite);
    if (eng::Image* main = mainImage.Get())
        main->SetColor(progressEntry ? progressEntry->ImageColor : glm::vec4(1.0f));
    // Everything goes off before the matching entry goes on. An object listed under several states
    // would otherwise be switched off again by a later entry.
    for (const ElementProgressInfo& info : elementProgressInfos) SwitchProgressVisibility(info, false);
    if (progressEntry) SwitchProgressVisibility(*progressEntry, true);
    if (eng::Image* main = mainImage.Get()) main->transform().SetLocalScale(levelEntry.Scale);
    if (eng::RectTransform* root = rootObject.Get(); root && progressEntry)
        root->SetSizeDelta(progressEntry->SizeDelta);
}

// Run once before Show. Both pictures are cloned from one template; if the template or the row is
// missing, neither is made and Show skips them.
void LocationProgressUiController::Create() {
    eng::RectTransform* root = progressElementsRoot.Get();
    const LocationImageUiElement* image = locationImageTemplate.Get();
    if (!root || !image) {
        eng::Log::Error("location row on {} lacks its row or picture template", gameObject().name());
        return;
    }
    currentLocationImage = CloneUnder(*image, root->transform());
    nextLocationImage = CloneUnder(*image, root->transform());
}

void LocationProgressUiController::Show() {
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    eng::RectTransform* root = progressElementsRoot.Get();
    const LocationProgressUiElement* element = progressUiElementTemplate.Get();
    if (!levels || !levels->LocationSettings() || !root || !element) return;
    const LocationInfo& current = levels->LocationSettings()->CurrentLocation();
    const LocationInfo& next = levels->LocationSettings()->NextLocation();
    const int n = static_cast<int>(current.LocationLevels.size());
    // Adds only what is short: with 3 elements made and 5 levels, it creates "Level3" and
    // "Level4". A failed clone ends the loop, since the count would never reach n.
    while (static_cast<int>(createdElements.size()) < n) {
        LocationProgressUiElement* made = CloneUnder(*element, root->transform());
        if (!made) break;
        made->gameObject().SetName("Level" + std::to_string(createdElements.size()));
        createdElements.emplace_back(made);
    }
    // Goes over all elements made so far, not just the first n, so those left from a longer
    // location are hidden.
    for (int i = 0; i < static_cast<int>(createdElements.size()); ++i) {
        LocationProgressUiElement* e = createdElements[static_cast<std::size_t>(i)].Get();
        if (!e) continue;
        e->gameObject().SetActive(i < n);
        if (i < n) e->Initialize(current.LocationLevels[static_cast<std::size_t>(i)], i);
    }
    if (LocationImageUiElement* image = currentLocationImage.Get()) image->Initialize(current);
    if (LocationImageUiElement* image = nextLocationImage.Get()) {
        image->Initialize(next);
        // Level elements made after Create come behind this picture in the row, so it is moved to
        // the end again on each Show.
        image->transform().SetAsLastSibling();
    }
    // Comes last, when the number, sizes and order of the elements are settled.
    eng::LayoutRebuilder::ForceRebuild(*root);
}

}  // namespace ink
