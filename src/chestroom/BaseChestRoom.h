#pragma once
// BaseChestRoom: the chest room's rules. Entering costs 3 keys; each stage has three tiles, opened
// with one key each; a rewarded video buys the next stage (three more keys), twice at most; the best
// reward is only in the last stage. Every step is announced through the static events, which the
// room's screen (ChestRoomScreen) follows.
//
//   ChestRoomScreen* room = BaseChestRoom::Instance()->OpenChestRoom(false);  // spends the keys
//   BaseChestRoom::Instance()->TryOpenSlot();                                   // a tile was tapped
//
// The visit is saved in the default save file, next to the balances, in the same step as every
// payment it makes: the keys spent with the visit itself, a tile's reward with the key it used. A
// money tile pays when its first coin reaches the counter; until then it is recorded as owed, and a
// game closed before that pays it at the next start. A visit left open by a closed game is resumed,
// without spending keys again, the next time the room is opened.
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Fresh.h"
#include "src/chestroom/ChestRoomChestData.h"
#include "src/chestroom/ChestRoomDataSO.h"
#include "src/core/Event.h"
#include "src/core/SingletonComponent.h"
#include "src/economy/Reward.h"

namespace ink {

class ChestRoomScreen;

class BaseChestRoom : public SingletonComponent<BaseChestRoom> {
public:
    ENG_COMPONENT(BaseChestRoom)

    static constexpr int kEntryKeys = 3;
    static constexpr const char* kSaveKey = "chest_room_visit";

    BaseChestRoom() = default;

    // Read from Data/ChestRoomData when the room starts, unless set before.
    std::shared_ptr<const ChestRoomDataSO> chestRoomData;

    // Reset with the engine.
    static Event<std::shared_ptr<Reward>>& OpenSlotEvent();  // the reward a tile revealed
    static Event<>& BaseSlotsIsOver();        // the stage's keys are spent and a video can buy more
    static Event<>& AdditionalSlotsIsOver();  // the last keys are spent: the visit is over
    static Event<>& AddSlotsEvent();          // a video bought the next stage
    static Event<>& CloseChestRoomEvent();

    const std::shared_ptr<Reward>& BestReward() const { return bestReward_; }
    // The current visit; null outside one.
    const ChestRoomChestData* ChestRoomData() const {
        return currentChestData_ ? &*currentChestData_ : nullptr;
    }
    // A visit is open (also one the last run left open).
    bool HasUnfinishedVisit() const { return currentChestData_.has_value(); }
    // Money rewards revealed whose coins have not landed yet.
    int OwedCount() const { return static_cast<int>(owed_.size()); }

    // Spends the keys (not with debug; a saved visit is resumed for free) and shows the room.
    ChestRoomScreen* OpenChestRoom(bool debug);
    void TryOpenSlot();
    void TryAddSlots();
    void AddSlots();
    void CloseChestRoom();
    void AddRewardToPlayer(std::shared_ptr<Reward>& reward);
    void AddReward(const std::shared_ptr<Reward>& reward);
    void UnpackChest(const std::shared_ptr<Reward>& chestReward);
    // A revealed money reward's first coin reached the counter: pays it, once.
    void PayRevealedMoney(const std::shared_ptr<Reward>& reward);

    void Initialize() override;

private:
    void SaveVisit() const;
    void LoadVisit();
    std::shared_ptr<Reward> RewardAt(const std::string& path) const;

    eng::Fresh<std::shared_ptr<Reward>> bestReward_;
    eng::Fresh<std::optional<ChestRoomChestData>> currentChestData_;
    eng::Fresh<std::vector<std::shared_ptr<Reward>>> owed_;
};

}  // namespace ink
