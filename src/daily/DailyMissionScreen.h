#pragma once
// DailyMissionScreen: the popup of the menu's missions button. One row per active mission (cloned from
// missionTemplate under missionsRoot), and the bar of the missions claimed today. A claimed row goes;
// the replacement the manager draws gets a new row while the screen is shown.
#include <vector>

#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "src/daily/DailyMissionsProgressController.h"
#include "src/daily/MissionUiElement.h"
#include "src/ui/PopupBase.h"

namespace ink {

class DailyMissionBase;

class DailyMissionScreen : public PopupBase {
public:
    ENG_COMPONENT(DailyMissionScreen)

    DailyMissionScreen() = default;

    eng::Ref<MissionUiElement> missionTemplate;
    eng::Ref<eng::GameObject> missionsRoot;
    eng::Ref<DailyMissionsProgressController> progressController;
    eng::Fresh<std::vector<eng::Ref<MissionUiElement>>> createdMissions;
    float rowHeight = 300.0f;  // rows stack down from the top of missionsRoot

    void Create() override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;
    MissionUiElement* AddNewMission(DailyMissionBase& missionBase);

private:
    void OnRowClaimed(MissionUiElement& row);
    void SyncRows();
    void LayOutRows();

    eng::Fresh<std::uint64_t> newMissionSubscription_{0};
};

}  // namespace ink
