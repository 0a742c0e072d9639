#include "content/fighters/RagdollSettings.h"

#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace ink {

namespace {
void Read(const nlohmann::json& j, const char* key, float& out) {
    if (auto it = j.find(key); it != j.end()) {
        if (!it->is_number())
            throw std::runtime_error(std::string(key) + ": expected a number, found " + it->dump());
        out = it->get<float>();
    }
}

void Read(const nlohmann::json& j, const char* key, glm::vec2& out) {
    if (auto it = j.find(key); it != j.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            throw std::runtime_error(std::string(key) + ": expected [low, high], found " + it->dump());
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
}

void Read(const nlohmann::json& j, const char* key, glm::vec3& out) {
    if (auto it = j.find(key); it != j.end()) {
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number())
            throw std::runtime_error(std::string(key) + ": expected [x, y, z], found " + it->dump());
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
}

void Read(const nlohmann::json& j, const char* key, eng::JointDrive& out) {
    if (auto it = j.find(key); it != j.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            throw std::runtime_error(std::string(key) + ": expected [spring, damper], found " + it->dump());
        out.positionSpring = (*it)[0].get<float>();
        out.positionDamper = (*it)[1].get<float>();
        if (out.positionSpring < 0.0f || out.positionDamper < 0.0f)
            throw std::runtime_error(std::string(key) + ": a spring and a damper cannot be negative");
    }
}
}  // namespace

void from_json(const nlohmann::json& j, RagdollSettings& s) {
    if (!j.is_object()) throw std::runtime_error("expected an object");
    Read(j, "TimeStep", s.TimeStep);
    Read(j, "FallFactor", s.FallFactor);
    Read(j, "yDownVelocity", s.yDownVelocity);
    Read(j, "forceMultiplier", s.forceMultiplier);
    Read(j, "speedOfRotateToNormal", s.speedOfRotateToNormal);
    Read(j, "totalMass", s.totalMass);
    if (auto it = j.find("shares"); it != j.end()) {
        if (!it->is_object()) throw std::runtime_error("shares: expected an object");
        Read(*it, "pelvis", s.pelvisShare);
        Read(*it, "upperBody", s.upperBodyShare);
        Read(*it, "arm", s.armShare);
        Read(*it, "thigh", s.thighShare);
        Read(*it, "shin", s.shinShare);
        Read(*it, "foot", s.footShare);
    }
    Read(j, "friction", s.friction);
    Read(j, "pelvisDrive", s.pelvisDrive);
    Read(j, "legDrive", s.legDrive);
    Read(j, "ankleDrive", s.ankleDrive);
    Read(j, "weaponArmDrive", s.weaponArmDrive);
    Read(j, "hipLimits", s.hipLimits);
    Read(j, "kneeLimits", s.kneeLimits);
    Read(j, "ankleLimit", s.ankleLimit);
    Read(j, "upperBodyLimit", s.upperBodyLimit);
    Read(j, "armLimit", s.armLimit);
    Read(j, "twistLimit", s.twistLimit);
    Read(j, "stance", s.stance);
    const float shares =
        s.pelvisShare + s.upperBodyShare + 2.0f * (s.armShare + s.thighShare + s.shinShare + s.footShare);
    if (!(s.totalMass > 0.0f)) throw std::runtime_error("totalMass: must be above 0");
    if (!(shares > 0.99f && shares < 1.01f))
        throw std::runtime_error("shares: the parts' shares add up to " + std::to_string(shares) + ", not 1");
    if (!(s.TimeStep > 0.0f)) throw std::runtime_error("TimeStep: must be above 0");
}

std::shared_ptr<const RagdollSettings> RagdollSettings::Load() {
    if (auto s = eng::Resources::Load<RagdollSettings>("Data/RagdollSettings")) return s;
    eng::Log::Error("ragdoll: no usable data asset Data/RagdollSettings; the fighter body uses its defaults");
    static const auto defaults = std::make_shared<const RagdollSettings>();
    return defaults;
}

}  // namespace ink
