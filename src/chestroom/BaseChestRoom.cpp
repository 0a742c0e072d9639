/*
 * Runs a chest room visit from entry to close and rewrites its saved record after each change.
 * Opening the room draws all three stages up front; opening a slot takes a reward from the current
 * stage, collects it or notes it as owed, saves, and only then announces it. Money waits in owed_
 * until PayRevealedMoney or the next Initialize collects it. Initialize has to run before a visit
 * can open, unless chestRoomData was set by hand, because both the draws and the saved reward
 * paths come from that table.
 */
#include "src/chestroom/BaseChestRoom.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/save/SaveFiles.h"
#include "src/chestroom/ChestRoomScreen.h"
#include "src/economy/CurrencyRewardInfo.h"
#include "src/economy/MoneyReward.h"
#include "src/economy/RewardAssets.h"
#include "src/economy/ShopManager.h"
#include "src/services/AdvertisementManager.h"
#include "src/services/BannerController.h"
#include "src/ui/ScreensManager.h"

namespace ink {

namespace {

// Builds the event on first use and again after a shutdown hook has reset it. Both arguments must
// be statics, since the hook keeps a reference to the pointer long after this call; the flag stays
// true so that rebuilding the event adds no second hook.
template <typename... Args>
Event<Args...>& ResettingEvent(std::unique_ptr<Event<Args...>>& event, bool& hooked) {
    if (!hooked) {
        hooked = true;
        eng::Engine::AddShutdownHook([&event] { event.reset(); });
    }
    if (!event) event = std::make_unique<Event<Args...>>();
    return *event;
}

#define INK_CHEST_ROOM_EVENT(Name, ...)                   \
    Event<__VA_ARGS__>& BaseChestRoom::Name() {           \
        static std::unique_ptr<Event<__VA_ARGS__>> event; \
        static bool hooked = false;                       \
        return ResettingEvent(event, hooked);             \
    }

}  // namespace

INK_CHEST_ROOM_EVENT(OpenSlotEvent, std::shared_ptr<Reward>)
INK_CHEST_ROOM_EVENT(BaseSlotsIsOver)
INK_CHEST_ROOM_EVENT(AdditionalSlotsIsOver)
INK_CHEST_ROOM_EVENT(AddSlotsEvent)
INK_CHEST_ROOM_EVENT(CloseChestRoomEvent)

#undef INK_CHEST_ROOM_EVENT

void BaseChestRoom::Initialize() {
    if (!chestRoomData) chestRoomData = RewardAssets::LoadTable<ChestRoomDataSO>(ChestRoomDataSO::kAssetPath);
    LoadVisit();
    if (owed_.empty()) return;
    // The game was closed while coins of revealed tiles were still in the air.
    eng::Log::Info("chest room: paying {} reward(s) revealed before the game was closed", owed_.size());
    // The list is emptied before anything is collected, so a Collect that leads back into this
    // room finds nothing still owed and cannot pay twice. The clear is needed because a moved-from
    // vector has no guaranteed contents.
    std::vector<std::shared_ptr<Reward>> owed = std::move(owed_.value());
    owed_.clear();
    for (const auto& reward : owed) reward->Collect();
    SaveVisit();
}

ChestRoomScreen* BaseChestRoom::OpenChestRoom(bool debug) {
    if (BannerController* banner = BannerController::Instance()) banner->HideBanner();
    // A visit that is already there, loaded or still open, skips both the draw and the charge and
    // goes straight to the screen.
    if (!currentChestData_) {
        if (!chestRoomData) {
            eng::Log::Error("the chest room has no reward data; it stays closed");
            return nullptr;
        }
        ChestRoomRewardsReturnData first, second, last;
        chestRoomData->GetRewards(first, false);
        chestRoomData->GetRewards(second, false);
        chestRoomData->GetRewards(last, true);
        // The best reward is the same object that lies in the last stage, kept apart so that it
        // stays known after its tile has been drawn.
        bestReward_ = last.bestReward;
        currentChestData_ =
            ChestRoomChestData(std::move(first.rewards), std::move(second.rewards), std::move(last.rewards));
        // The keys and the visit they bought are saved together.
        if (!debug) ShopManager::Instance()->AddCurrency(CurrencyRewardInfo(CurrencyType::Keys, -kEntryKeys));
        SaveVisit();
    }
    ScreensManager* screens = ScreensManager::Instance();
    // A null result here does not undo the visit: it is already saved, and the next call resumes
    // it.
    return screens ? screens->ShowPopup<ChestRoomScreen>() : nullptr;
}

void BaseChestRoom::TryOpenSlot() {
    if (!currentChestData_ || currentChestData_->baseSlots <= 0) return;
    std::shared_ptr<Reward> reward;
    AddRewardToPlayer(reward);
    // An empty stage costs no key: the count is lowered only once there is a reward to show for
    // it.
    if (!reward) {
        eng::Log::Error("chest room: stage {} has no reward left to reveal",
                        currentChestData_->StageIndex() + 1);
        return;
    }
    currentChestData_->baseSlots -= 1;
    SaveVisit();  // in the step that paid the reward (or recorded it owed)
    OpenSlotEvent().Invoke(reward);
    // Listeners ran just now and may have closed the room or added slots, so the state is read
    // afresh. When the last key goes with canUnlockTimes at 2 or 1, BaseSlotsIsOver is raised; at
    // 0 it is AdditionalSlotsIsOver.
    if (!currentChestData_ || currentChestData_->baseSlots > 0) return;
    if (currentChestData_->canUnlockTimes > 0)
        BaseSlotsIsOver().Invoke();
    else
        AdditionalSlotsIsOver().Invoke();
}

// Draws and pays in one go; the reward comes back through the reference, null when there is no
// visit or the stage is empty. It neither uses up a key nor saves, which is left to TryOpenSlot.
void BaseChestRoom::AddRewardToPlayer(std::shared_ptr<Reward>& reward) {
    reward = currentChestData_ ? currentChestData_->GetReward() : nullptr;
    if (reward) AddReward(reward);
}

// Money is only recorded here, while a chest or another kind of reward is collected at once. The
// caller has to save afterwards, or a newly owed reward would be lost with the game.
void BaseChestRoom::AddReward(const std::shared_ptr<Reward>& reward) {
    if (!reward) return;
    if (dynamic_cast<MoneyReward*>(reward.get())) {
        owed_.push_back(reward);  // paid by its tile when the first coin lands
        return;
    }
    if (reward->GetRewardType() == RewardType::Chest) {
        UnpackChest(reward);
        return;
    }
    reward->Collect();
}

void BaseChestRoom::UnpackChest(const std::shared_ptr<Reward>& chestReward) {
    if (chestReward) chestReward->Collect();
}

void BaseChestRoom::PayRevealedMoney(const std::shared_ptr<Reward>& reward) {
    // The match is by object, not by value. The draws can pick one pooled reward twice, so it may
    // stand in the list twice; each call removes and pays a single entry.
    auto it = std::find(owed_.begin(), owed_.end(), reward);
    if (it == owed_.end()) return;  // paid already (at a restart)
    // Taken off the list before the payment, so that a repeated call during Collect does not find
    // the same entry again.
    owed_.erase(it);
    reward->Collect();
    SaveVisit();
}

void BaseChestRoom::TryAddSlots() {
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (!ads || ads->IsShowing()) return;  // one video at a time, however often the button is tapped
    // The callback looks the room up when the video ends instead of capturing this, because the
    // room may be gone by then.
    ads->ShowVideo(
        [](bool watched) {
            if (!watched) return;  // the room waits on its video panel
            if (BaseChestRoom* room = BaseChestRoom::InstanceIfCreated()) room->AddSlots();
        },
        "");
}

void BaseChestRoom::AddSlots() {
    // When no stage is left to buy, nothing is saved and no event is raised.
    if (!currentChestData_ || !currentChestData_->AddSlots()) return;
    SaveVisit();
    AddSlotsEvent().Invoke();
}

void BaseChestRoom::CloseChestRoom() {
    // owed_ is deliberately not touched: coins still in flight outlast the visit, and the save
    // below keeps them on record. Listeners of the close event already see no open visit.
    currentChestData_.reset();
    bestReward_ = nullptr;
    SaveVisit();
    CloseChestRoomEvent().Invoke();
}

// [SECTION] The saved visit
//   {"visit": {"baseSlots": 2, "canUnlockTimes": 2, "bestReward": "Data/Rewards/Skin_king",
//              "chestRewards": [["Data/Rewards/Coins50"], [...], [...]]},
//    "owed": ["Data/Rewards/Coins100"]}

void BaseChestRoom::SaveVisit() const {
    // Rewards are saved by file path. One without a path is left out of the record with a warning,
    // so its stage would come back shorter.
    auto pathOf = [this](const std::shared_ptr<Reward>& reward) {
        std::string path = chestRoomData && reward ? chestRoomData->PathOf(reward.get()) : std::string{};
        if (path.empty() && reward) eng::Log::Warning("chest room: a reward of no pool cannot be saved");
        return path;
    };
    nlohmann::json record = nlohmann::json::object();
    nlohmann::json owed = nlohmann::json::array();
    for (const auto& reward : owed_)
        if (std::string path = pathOf(reward); !path.empty()) owed.push_back(path);
    record["owed"] = std::move(owed);
    if (currentChestData_) {
        nlohmann::json stages = nlohmann::json::array();
        for (const auto& stage : currentChestData_->chestRewards) {
            nlohmann::json list = nlohmann::json::array();
            for (const auto& reward : stage)
                if (std::string path = pathOf(reward); !path.empty()) list.push_back(path);
            stages.push_back(std::move(list));
        }
        // A missing best reward is written as an empty string, which RewardAt turns back into
        // null.
        record["visit"] = {{"baseSlots", currentChestData_->baseSlots},
                           {"canUnlockTimes", currentChestData_->canUnlockTimes},
                           {"bestReward", bestReward_.value() ? pathOf(bestReward_.value()) : std::string{}},
                           {"chestRewards", std::move(stages)}};
    } else {
        record["visit"] = nullptr;
    }
    eng::SaveFiles::SaveJson(kSaveKey, std::move(record));
}

// SaveVisit finds paths by address, so a reward read here can be saved again only if it is the
// same object the pools hold.
std::shared_ptr<Reward> BaseChestRoom::RewardAt(const std::string& path) const {
    return path.empty() ? nullptr : RewardAssets::Get(path);  // Get logs a reward that is gone
}

void BaseChestRoom::LoadVisit() {
    // Everything is cleared first, so each early return below leaves the room without a visit.
    currentChestData_.reset();
    owed_.clear();
    bestReward_ = nullptr;
    const nlohmann::json* record = eng::SaveFiles::FindJson(kSaveKey);
    if (!record) return;
    auto unreadable = [](const char* what) {
        eng::Log::Error("chest room: the saved visit is unreadable ({}); it is dropped", what);
    };
    if (!record->is_object()) return unreadable("not a record");
    // Owed rewards are read before the visit is checked, so a damaged visit does not cost the
    // player money already revealed.
    if (auto owed = record->find("owed"); owed != record->end() && owed->is_array()) {
        for (const auto& path : *owed)
            if (path.is_string())
                if (auto reward = RewardAt(path.get<std::string>())) owed_.push_back(std::move(reward));
    }
    auto visit = record->find("visit");
    if (visit == record->end() || visit->is_null()) return;
    if (!visit->is_object()) return unreadable("visit");
    const auto slots = visit->find("baseSlots");
    const auto times = visit->find("canUnlockTimes");
    const auto stages = visit->find("chestRewards");
    if (slots == visit->end() || !slots->is_number_integer() || times == visit->end() ||
        !times->is_number_integer() || stages == visit->end() || !stages->is_array() ||
        stages->size() != ChestRoomChestData::kStages)
        return unreadable("visit fields");
    ChestRoomChestData data;
    // Numbers out of range are pulled in, not refused: a saved baseSlots of 7 becomes 3, and -1
    // becomes 0.
    data.baseSlots = std::clamp(slots->get<int>(), 0, ChestRoomChestData::kSlotsPerStage);
    data.canUnlockTimes = std::clamp(times->get<int>(), 0, ChestRoomChestData::kStages - 1);
    for (std::size_t s = 0; s < data.chestRewards.size(); ++s) {
        const nlohmann::json& list = (*stages)[s];
        if (!list.is_array()) return unreadable("chestRewards");
        for (const auto& path : list)
            if (path.is_string())
                if (auto reward = RewardAt(path.get<std::string>()))
                    data.chestRewards[s].push_back(std::move(reward));
    }
    if (auto best = visit->find("bestReward"); best != visit->end() && best->is_string())
        bestReward_ = RewardAt(best->get<std::string>());
    // The visit is built in a local and installed only here, so a bad stage halfway through leaves
    // no partial visit behind.
    currentChestData_ = std::move(data);
}

}  // namespace ink
