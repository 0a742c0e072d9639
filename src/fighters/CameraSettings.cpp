#include "src/fighters/CameraSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace ink {

namespace {

void ReadVector(const nlohmann::json& j, const char* key, glm::vec3& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array() || it->size() != 3)
        throw std::runtime_error(std::string(key) + ": expected [x, y, z]");
    for (int i = 0; i < 3; ++i) {
        const auto& v = (*it)[static_cast<std::size_t>(i)];
        if (!v.is_number()) throw std::runtime_error(std::string(key) + ": expected numbers in [x, y, z]");
        out[i] = v.get<float>();
    }
}

void ReadFactor(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number()) throw std::runtime_error(std::string(key) + ": expected a number");
    const float v = it->get<float>();
    // A factor outside [0, 1] would overshoot or run away from the target every frame.
    if (!(v >= 0.0f && v <= 1.0f)) throw std::runtime_error(std::string(key) + ": must be between 0 and 1");
    out = v;
}

void ReadPositive(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number() || !(it->get<float>() > 0.0f))
        throw std::runtime_error(std::string("framing.") + key + ": expected a positive number");
    out = it->get<float>();
}

void ReadShare(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number() || !(it->get<float>() >= 0.0f && it->get<float>() <= 1.0f))
        throw std::runtime_error(std::string("framing.") + key + ": must be between 0 and 1");
    out = it->get<float>();
}

void ReadFraming(const nlohmann::json& j, FightFraming& f) {
    if (!j.is_object()) throw std::runtime_error("framing: expected an object");
    static const char* known[] = {"widthShare", "middleHeight", "lowestFeet",  "highestHead", "headRise",
                                  "feetDrop",   "minDistance",  "maxDistance", "smoothTime"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) throw std::runtime_error("framing." + it.key() + ": unknown field");
    }
    ReadShare(j, "widthShare", f.widthShare);
    ReadShare(j, "middleHeight", f.middleHeight);
    ReadShare(j, "lowestFeet", f.lowestFeet);
    ReadShare(j, "highestHead", f.highestHead);
    ReadPositive(j, "headRise", f.headRise);
    ReadPositive(j, "feetDrop", f.feetDrop);
    ReadPositive(j, "minDistance", f.minDistance);
    ReadPositive(j, "maxDistance", f.maxDistance);
    ReadPositive(j, "smoothTime", f.smoothTime);
    if (f.maxDistance < f.minDistance) throw std::runtime_error("framing.maxDistance: less than minDistance");
    if (f.highestHead <= f.lowestFeet) throw std::runtime_error("framing.highestHead: not above lowestFeet");
}

}  // namespace

void from_json(const nlohmann::json& j, CameraSettings& s) {
    if (!j.is_object()) throw std::runtime_error("expected an object");
    static const char* known[] = {"menuPositionOffsets",   "gamePositionOffsets", "resultPositionOffsets",
                                  "shopPositionOffsets",   "menuRotationOffsets", "gameRotationOffsets",
                                  "resultRotationOffsets", "shopRotationOffsets", "cameraFollowSpeed",
                                  "cameraLookSpeed",       "framing"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) throw std::runtime_error(it.key() + ": unknown field");
    }
    ReadVector(j, "menuPositionOffsets", s.menuPositionOffsets);
    ReadVector(j, "gamePositionOffsets", s.gamePositionOffsets);
    ReadVector(j, "resultPositionOffsets", s.resultPositionOffsets);
    ReadVector(j, "shopPositionOffsets", s.shopPositionOffsets);
    ReadVector(j, "menuRotationOffsets", s.menuRotationOffsets);
    ReadVector(j, "gameRotationOffsets", s.gameRotationOffsets);
    ReadVector(j, "resultRotationOffsets", s.resultRotationOffsets);
    ReadVector(j, "shopRotationOffsets", s.shopRotationOffsets);
    ReadFactor(j, "cameraFollowSpeed", s.cameraFollowSpeed);
    ReadFactor(j, "cameraLookSpeed", s.cameraLookSpeed);
    if (auto it = j.find("framing"); it != j.end()) ReadFraming(*it, s.framing);
}

}  // namespace ink
