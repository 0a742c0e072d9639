/*
 * Shows one row per active mission, cloned from a template, and keeps the rows matched to the
 * manager's set. Create builds the first rows; while the screen is shown, the manager's event adds
 * rows for replacements, and a claimed row removes itself through OnRowClaimed. Each show also
 * compares rows and set again, since the set can change while the screen is hidden.
 */
#include "src/daily/DailyMissionScreen.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "src/daily/DailyMissionManager.h"

namespace ink {

void DailyMissionScreen::Create() {
    PopupBase::Create();
    // The template is only a source for copies and must not appear as a row itself.
    if (MissionUiElement* t = missionTemplate.Get()) t->gameObject().SetActive(false);
    createdMissions.clear();
    if (DailyMissionManager* manager = DailyMissionManager::Instance())
        for (const auto& [type, mission] : manager->ActiveMissions()) AddNewMission(*mission);
    if (DailyMissionsProgressController* bar = progressController.Get()) bar->Create();
}

MissionUiElement* DailyMissionScreen::AddNewMission(DailyMissionBase& missionBase) {
    MissionUiElement* proto = missionTemplate.Get();
    eng::GameObject* rootObject = missionsRoot.Get();
    eng::Transform* root = rootObject ? &rootObject->transform() : nullptr;
    DailyMissionManager* manager = DailyMissionManager::InstanceIfCreated();
    if (!proto || !root || !manager) return nullptr;
    std::shared_ptr<DailyMissionBase> shared;
    // The row needs shared ownership, but the caller passes a plain reference, so the owning
    // pointer is looked up by address. A mission outside the active set gets no row.
    for (const auto& [type, mission] : manager->ActiveMissions())
        if (mission.get() == &missionBase) shared = mission;
    if (!shared) return nullptr;
    eng::GameObject* copy = eng::Engine::Get().scene().Instantiate(proto->gameObject(), root);
    auto* row = copy ? copy->GetComponent<MissionUiElement>() : nullptr;
    if (!row) return nullptr;
    // The template was switched off in Create, so its copy has to be switched on.
    copy->SetActive(true);
    createdMissions.push_back(row);
    row->Create(std::move(shared));
    row->OnMissionClaimed.Subscribe(this, [this](MissionUiElement& claimed) { OnRowClaimed(claimed); });
    LayOutRows();
    return row;
}

void DailyMissionScreen::Show() {
    PopupBase::Show();
    // An id of 0 means not subscribed, so showing twice adds no second handler. The manager draws
    // a replacement for a claimed mission only while this event has a subscriber.
    if (DailyMissionManager* manager = DailyMissionManager::Instance(); manager && !newMissionSubscription_)
        newMissionSubscription_ = manager->OnNewMissionAdded.Subscribe(
            [this](DailyMissionBase& mission) { AddNewMission(mission); });
    // Runs before the refresh, so rows of missions that have left the set are gone and new ones
    // are included.
    SyncRows();
    for (const auto& ref : createdMissions)
        if (MissionUiElement* row = ref.Get()) row->Refresh();
    if (DailyMissionsProgressController* bar = progressController.Get()) bar->RefreshProgress();
}

void DailyMissionScreen::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    PopupBase::Hide(std::move(data));
    if (DailyMissionManager* manager = DailyMissionManager::InstanceIfCreated(); manager && newMissionSubscription_)
        manager->OnNewMissionAdded.Unsubscribe(newMissionSubscription_);
    // Cleared even when the manager is gone, so the next Show subscribes afresh.
    newMissionSubscription_ = 0;
}

void DailyMissionScreen::OnRowClaimed(MissionUiElement& row) {
    row.OnMissionClaimed.Unsubscribe(this);
    auto& rows = createdMissions;
    // The row leaves the list before its object is destroyed, so the layout below closes the gap
    // it leaves.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&row](const eng::Ref<MissionUiElement>& r) { return r.Get() == &row; }),
               rows.end());
    eng::Engine::Get().scene().Destroy(&row.gameObject());
    LayOutRows();
    if (DailyMissionsProgressController* bar = progressController.Get()) bar->RefreshProgress();
}

// The screen lives for the run while the set may be redrawn under it (a test, a new set): rows follow
// the manager's set at every show.
void DailyMissionScreen::SyncRows() {
    DailyMissionManager* manager = DailyMissionManager::InstanceIfCreated();
    if (!manager) return;
    const auto& active = manager->ActiveMissions();
    auto& rows = createdMissions;
    for (auto it = rows.begin(); it != rows.end();) {
        MissionUiElement* row = it->Get();
        bool kept = false;
        // Missions are compared by pointer, not type: a redrawn mission of the same type is a new
        // object and gets a new row.
        if (row && row->currentMissionBase)
            for (const auto& [type, mission] : active) kept = kept || mission == row->currentMissionBase;
        if (kept) {
            ++it;
            continue;
        }
        if (row) eng::Engine::Get().scene().Destroy(&row->gameObject());
        // erase returns the next element, so the iterator advances only for kept rows.
        it = rows.erase(it);
    }
    for (const auto& [type, mission] : active) {
        bool shown = false;
        for (const auto& ref : rows)
            if (const MissionUiElement* row = ref.Get()) shown = shown || row->currentMissionBase == mission;
        // This appends to the list that rows refers to, which is fine here because the loop over
        // rows has already ended.
        if (!shown) AddNewMission(*mission);
    }
}

// Stacks rows downwards in list order: with a rowHeight of 100 they sit at 0, -100 and -200. Empty
// references take up no space.
void DailyMissionScreen::LayOutRows() {
    float top = 0.0f;
    for (const auto& ref : createdMissions) {
        MissionUiElement* row = ref.Get();
        if (!row) continue;
        if (auto* rect = row->gameObject().GetComponent<eng::RectTransform>())
            rect->SetAnchoredPosition({0.0f, -top});
        top += rowHeight;
    }
}

}  // namespace ink
