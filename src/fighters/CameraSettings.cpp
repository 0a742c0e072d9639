#include "src/fighters/CameraSettings.h"

#include <nlohmann/json.hpp>

#include "src/core/JsonReader.h"

namespace ink {

namespace {

// The fight's framing: shares of the picture, and distances in metres.
void ReadFraming(const nlohmann::json& j, FightFraming& f) {
    JsonReader r(j);
    const Bounds share = Bounds::Within(0, 1);
    r.Optional("widthShare", f.widthShare, share);
    r.Optional("middleHeight", f.middleHeight, share);
    r.Optional("lowestFeet", f.lowestFeet, share);
    r.Optional("highestHead", f.highestHead, share);
    const Bounds length = Bounds::AboveUpTo(0, 1000);
    r.Optional("headRise", f.headRise, length);
    r.Optional("feetDrop", f.feetDrop, length);
    r.Optional("minDistance", f.minDistance, length);
    r.Optional("maxDistance", f.maxDistance, length);
    r.Optional("smoothTime", f.smoothTime, length);
    r.RejectUnknownFields();
    if (f.maxDistance < f.minDistance) throw DataError("maxDistance", "less than minDistance");
    if (f.highestHead <= f.lowestFeet) throw DataError("highestHead", "not above lowestFeet");
}

}  // namespace

void from_json(const nlohmann::json& j, CameraSettings& s) {
    JsonReader r(j);
    // Offsets are in metres from the fighter; past a kilometre the arena is out of sight.
    const Bounds offset = Bounds::Within(-1000, 1000);
    r.Optional("menuPositionOffsets", s.menuPositionOffsets, offset);
    r.Optional("gamePositionOffsets", s.gamePositionOffsets, offset);
    r.Optional("resultPositionOffsets", s.resultPositionOffsets, offset);
    r.Optional("shopPositionOffsets", s.shopPositionOffsets, offset);
    r.Optional("menuRotationOffsets", s.menuRotationOffsets, offset);
    r.Optional("gameRotationOffsets", s.gameRotationOffsets, offset);
    r.Optional("resultRotationOffsets", s.resultRotationOffsets, offset);
    r.Optional("shopRotationOffsets", s.shopRotationOffsets, offset);
    // A factor outside [0, 1] would overshoot or run away from the target every frame.
    r.Optional("cameraFollowSpeed", s.cameraFollowSpeed, Bounds::Within(0, 1));
    r.Optional("cameraLookSpeed", s.cameraLookSpeed, Bounds::Within(0, 1));
    if (const nlohmann::json* framing = r.OptionalObject("framing"))
        JsonReader::Within("framing", [&] { ReadFraming(*framing, s.framing); });
    r.RejectUnknownFields();
}

}  // namespace ink
