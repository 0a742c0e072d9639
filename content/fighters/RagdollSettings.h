#pragma once
// The fighter body's authored values, read from the "Data/RagdollSettings" asset: the balance
// timings and the template's masses, drives, limits and stance. Absent fields keep these defaults.
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/physics/JointDrive.h"

namespace ink {

struct RagdollSettings {
    static constexpr const char* kAssetPath = "Data/RagdollSettings";

    // Balance (Example).
    float TimeStep = 0.1f;
    float FallFactor = 0.6f;
    float yDownVelocity = 3.0f;
    glm::vec3 forceMultiplier{1.0f};
    float speedOfRotateToNormal = 6.0f;

    // Masses: the whole body and each part's share of it.
    float totalMass = 20.0f;
    float pelvisShare = 0.18f;
    float upperBodyShare = 0.38f;
    float armShare = 0.05f;
    float thighShare = 0.10f;
    float shinShare = 0.05f;
    float footShare = 0.02f;
    float friction = 0.8f;

    // Drives (spring, damper). The upper body and the stand-up arm are driven by the balance rules.
    eng::JointDrive pelvisDrive{1000.0f, 100.0f};
    eng::JointDrive legDrive{1000.0f, 100.0f};
    eng::JointDrive ankleDrive{1000.0f, 100.0f};
    eng::JointDrive weaponArmDrive{150.0f, 10.0f};

    // Limits in radians, in the sign of the joints' targets.
    glm::vec2 hipLimits{-0.8f, 2.0f};
    glm::vec2 kneeLimits{-2.5f, 0.05f};
    float ankleLimit = 0.7f;
    float upperBodyLimit = 1.5f;
    float armLimit = 2.5f;
    float twistLimit = 0.3f;  // the Y and Z ranges of hips, ankles, upper body and arms

    // A joint whose anchors part by more than this (metres) under a hard knock is pulled back
    // together after each physics substep.
    float projectionDistance = 0.01f;

    // Feet this far apart along the walking axis, the right one ahead.
    float stance = 0.03f;

    // The asset, or these defaults (with a log line) when it is missing or malformed.
    static std::shared_ptr<const RagdollSettings> Load();
};

void from_json(const nlohmann::json& j, RagdollSettings& s);

}  // namespace ink
