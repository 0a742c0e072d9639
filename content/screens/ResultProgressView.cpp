/*
 * Builds the reward step bar from a JSON data asset. Loading runs the two from_json readers, which
 * check the authored values, and the builder then lays out a track, its fill and one node per
 * slot. Each slot becomes a currency or a chest element, and both kinds hand their state objects
 * to the bar through a shared base. The builder only wires up references and starting values;
 * moving the fill and switching the slot states is left to the controller it returns.
 */
#include "content/screens/ResultProgressView.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"
#include "src/ui/results/ProgressController.h"

namespace ink {

namespace {

constexpr float kTrackHeight = 36.0f;
constexpr float kSlotSize = 120.0f;
// Larger than the slot, so 15 units of the ring show on each side: (150 - 120) / 2.
constexpr float kRingSize = 150.0f;
constexpr float kIconSize = 72.0f;
constexpr float kBadgeSize = 56.0f;
constexpr eng::Color kTrackColor = eng::Rgb(0x1D3557, 0.35f);
constexpr eng::Color kFillColor = eng::Rgb(0xFFC93C);
constexpr eng::Color kNextColor = eng::Rgb(0xFF9F1C);

eng::Image* Disc(eng::GameObject& parent, const std::string& name, const UiKit::Slot& slot, glm::vec4 color,
                 const std::string& icon = "circle") {
    return UiKit::Glyph(parent, name, icon, slot, color);
}

// A slot without a currency is a chest. Currency types other than gems and keys fall through to
// the coin.
std::string IconOf(const ResultProgressData::Slot& slot) {
    if (!slot.Currency) return "chest";
    switch (slot.Currency->CurrencyType) {
        case CurrencyType::Gems: return "gem";
        case CurrencyType::Keys: return "key";
        default: return "coin";
    }
}

}  // namespace

void from_json(const nlohmann::json& j, ResultProgressData::Slot& slot) {
    JsonReader r(j);
    if (r.Has("Currency")) slot.Currency = r.Required<CurrencyRewardInfo>("Currency");
    r.OptionalList("Chest", slot.Chest, 1);
    // Both sides are equal when the slot has both rewards or neither, and both cases are refused.
    // Code further down can therefore test Currency alone and treat its absence as a filled chest
    // list.
    if (slot.Currency.has_value() == !slot.Chest.empty())
        throw DataError("Currency", "a slot holds either a Currency reward or a Chest list");
    r.RejectUnknownFields();
}

// The two timings are optional and limited to 0 to 60, with defaults in the struct. The slot list
// is required, and the builder divides by its size.
void from_json(const nlohmann::json& j, ResultProgressData& data) {
    JsonReader r(j);
    r.Optional("fillDelay", data.fillDelay, Bounds::Within(0, 60));
    r.Optional("fillDuration", data.fillDuration, Bounds::Within(0, 60));
    data.slots = r.RequiredList<ResultProgressData::Slot>("slots", 1);
    r.RejectUnknownFields();
}

ResultProgressController* BuildResultProgressBar(eng::GameObject& parent, const UiKit::Slot& slot) {
    auto data = DataAssets::LoadRequired<ResultProgressData>(ResultProgressData::kAssetPath);
    // Leaves before any node is created, so a failed load adds nothing to the parent. Callers must
    // check the result before using the bar.
    if (!data) return nullptr;
    eng::RectTransform& root = UiKit::Node(parent, "ResultProgress", slot);
    auto* bar = root.gameObject().AddComponent<ResultProgressController>();
    bar->fillDelay = data->fillDelay;
    bar->fillDuration = data->fillDuration;
    bar->shouldResetProgressAfterComplete = true;
    bar->shouldRefreshProgressAfterComplete = true;

    // The track runs from the left edge to the last slot's centre; slot i sits where step i + 1 ends.
    const float width = root.sizeDelta().x;
    eng::RectTransform& track =
        UiKit::Node(root.gameObject(), "Track", {{0.0f, 0.5f}, {0.0f, 0.0f}, {width, kTrackHeight}});
    auto* trackImage = track.gameObject().AddComponent<eng::Image>();
    trackImage->SetColor(kTrackColor);
    trackImage->SetRaycastTarget(false);
    eng::RectTransform& fill = UiKit::Node(track.gameObject(), "Fill", UiKit::Fill());
    // The inset of 6 on each side leaves a rim of the track visible: a 36 high track holds a 24
    // high fill.
    fill.Stretch(6, 6, 6, 6);
    auto* fillImage = fill.gameObject().AddComponent<eng::Image>();
    fillImage->SetColor(kFillColor);
    fillImage->SetFilled(eng::Image::FillMethod::Horizontal, eng::Image::FillOrigin::Left, 0.0f);
    fillImage->SetRaycastTarget(false);
    bar->resultProgress = fillImage;

    const int n = static_cast<int>(data->slots.size());
    for (int i = 0; i < n; ++i) {
        const ResultProgressData::Slot& info = data->slots[static_cast<std::size_t>(i)];
        // x is the slot's left edge, hence the half slot taken off. With a width of 900 and three
        // slots, x is 240, 540 and 840, which puts the centres at 300, 600 and 900. The last slot
        // reaches 60 past the track's end.
        const float x = width * static_cast<float>(i + 1) / static_cast<float>(n) - kSlotSize * 0.5f;
        eng::GameObject& node = UiKit::Node(root.gameObject(), fmt::format("Slot{}", i),
                                            {{0.0f, 0.5f}, {x, 0.0f}, {kSlotSize, kSlotSize}})
                                    .gameObject();
        // Held by base type so the state lists below are filled in once for both kinds of slot.
        ProgressRewardElementBase* element = nullptr;
        if (info.Currency) {
            auto* currency = node.AddComponent<CurrencyProgressRewardElement>();
            currency->currencyRewardInfo = *info.Currency;
            element = currency;
        } else {
            auto* chest = node.AddComponent<ChestProgressRewardElement>();
            chest->availableChestTypes = info.Chest;
            element = chest;
        }
        // Behind the slot: an orange ring on the slot the next match reaches.
        eng::Image* ring = Disc(node, "NextRing", {{0.5f, 0.5f}, {0, 0}, {kRingSize, kRingSize}}, kNextColor);
        element->nextObjects = {&ring->gameObject()};
        eng::Image* open = Disc(node, "Open", UiKit::Fill(), UiKit::kWhite);
        // Same size as Open and created after it, while the icon comes after both and so stays
        // visible on either disc.
        eng::Image* done = Disc(node, "Done", UiKit::Fill(), UiKit::kPrimary);
        Disc(node, "Icon", {{0.5f, 0.5f}, {0, 0}, {kIconSize, kIconSize}}, glm::vec4(1.0f), IconOf(info));
        if (info.Currency) {
            eng::Text* amount = UiKit::Body(node, "Amount", std::to_string(info.Currency->CurrencyValue),
                                            {{0.5f, 0.0f}, {0, -56.0f}, {200.0f, 52.0f}});
            amount->SetFontStyle(eng::FontStyle::Bold);
            amount->SetWrap(false);
        }
        eng::Image* badge = Disc(node, "Check", {{1.0f, 1.0f}, {12.0f, 12.0f}, {kBadgeSize, kBadgeSize}},
                                 UiKit::kWhite, "check");
        element->inProgressObjects = {&open->gameObject()};
        element->completeObjects = {&done->gameObject(), &badge->gameObject()};
        // Added in slot order, so an element's index in the bar matches its slot in the data.
        bar->progressRewardElementBases.emplace_back(element);
    }
    return bar;
}

}  // namespace ink
