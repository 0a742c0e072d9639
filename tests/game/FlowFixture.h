#pragma once
// A small game for the flow tests: test level templates (a default, a boss and a bonus arena), light
// fighters (a body, its movement and the fighter, no ragdoll), the managers configured in code, and a
// scratch save folder. The managers are scene objects named after their classes, so their singletons
// pick them up without any template.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/game/LocationSettings.h"
#include "support/TestEngine.h"

namespace flowtest {

// Every weapon preset's ready-made weapon: a root whose child carries the Weapon.
inline constexpr const char* kPerfectWeapon = "Test/Weapons/PerfectSword";

// Location layout of DefaultLocations(): every level template path names its location and level.
//   tutorial 0: Test/Levels/T0L0        tutorial 1: Test/Levels/T1L0
//   normal 0: Test/Levels/N0L0, N0L1, N0Bonus    normal 1: N1L0    normal 2: N2L0, N2Boss
ink::LocationSettings DefaultLocations();
// A location settings asset of one normal location holding these templates.
ink::LocationSettings OneLocation(const std::vector<std::string>& templates);

class FlowTest : public test::EngineTest {
protected:
    FlowTest();
    ~FlowTest() override;

    // The two managers, configured as a match needs them. Runs no frame.
    ink::GameManager* MakeManagers(const ink::LocationSettings& locations = DefaultLocations());
    // Managers and the first frame: the level is built and the menu shown.
    ink::GameManager* StartGame(const ink::LocationSettings& locations = DefaultLocations());
    ink::Level* level() const;
    // From the menu: the start button, the wait, the first touch on the drawing panel and the
    // countdown; the fight is on afterwards.
    void PlayToFight();
    // Frames for this many real seconds (the time scale does not matter).
    void RealSeconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // The analytics log written so far, one object per event.
    std::vector<nlohmann::json> AnalyticsEvents() const;
    int CountEvents(const std::string& name) const;

    test::TempDir dir;
};

}  // namespace flowtest
