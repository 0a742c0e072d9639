/*
 * Turns a JSON object into the fighter body's settings and hands them out as a shared, read-only
 * object. Single fields are read first, with their bounds beside them, and whatever is absent
 * keeps the value the struct came in with. The rules that tie several fields together, ordered
 * limits and shares that make a whole body, are checked last, once the final values are known.
 * Load goes through this conversion when the asset is there and otherwise falls back to the
 * struct's own defaults.
 */
#include "content/fighters/RagdollSettings.h"

#include "src/core/JsonReader.h"
#include "src/game/DataAssets.h"

namespace ink {

namespace {
// The parts' shares of the body's mass.
struct Shares {
    float pelvis, upperBody, arm, thigh, shin, foot;
};

// JSON conversion finds this overload through the namespace of Shares, so the two must stay in the
// same one.
void from_json(const nlohmann::json& j, Shares& s) {
    JsonReader r(j);
    const Bounds share = Bounds::Within(0, 1);
    r.Optional("pelvis", s.pelvis, share);
    r.Optional("upperBody", s.upperBody, share);
    r.Optional("arm", s.arm, share);
    r.Optional("thigh", s.thigh, share);
    r.Optional("shin", s.shin, share);
    r.Optional("foot", s.foot, share);
    r.RejectUnknownFields();
}
}  // namespace

void from_json(const nlohmann::json& j, RagdollSettings& s) {
    JsonReader r(j);
    // A balance step of zero would divide by it; past a second the fighter no longer balances.
    r.Optional("TimeStep", s.TimeStep, Bounds::AboveUpTo(0, 1));
    r.Optional("FallFactor", s.FallFactor, Bounds::Within(0, 10));
    r.Optional("yDownVelocity", s.yDownVelocity, Bounds::Within(0, 100));
    r.Optional("forceMultiplier", s.forceMultiplier, Bounds::Within(0, 100));
    r.Optional("speedOfRotateToNormal", s.speedOfRotateToNormal, Bounds::Within(0, 1000));
    r.Optional("totalMass", s.totalMass, Bounds::AboveUpTo(0, 10000));
    // Seeded with the current values, in the order Shares declares them, so an object that names
    // only some parts keeps the rest.
    Shares shares{s.pelvisShare, s.upperBodyShare, s.armShare, s.thighShare, s.shinShare, s.footShare};
    r.Optional("shares", shares);
    s.pelvisShare = shares.pelvis;
    s.upperBodyShare = shares.upperBody;
    s.armShare = shares.arm;
    s.thighShare = shares.thigh;
    s.shinShare = shares.shin;
    s.footShare = shares.foot;
    r.Optional("friction", s.friction, Bounds::Within(0, 10));
    // Drives: neither value negative (the reader's rule), and within what the solver stays stable with.
    const Bounds drive = Bounds::Within(0, 1e6);
    r.Optional("pelvisDrive", s.pelvisDrive, drive);
    r.Optional("legDrive", s.legDrive, drive);
    r.Optional("ankleDrive", s.ankleDrive, drive);
    r.Optional("weaponArmDrive", s.weaponArmDrive, drive);
    // Limits are angles in radians: half a turn each way at most.
    const Bounds angle = Bounds::Within(-3.1416, 3.1416);
    r.Optional("hipLimits", s.hipLimits, angle);
    r.Optional("kneeLimits", s.kneeLimits, angle);
    r.Optional("ankleLimit", s.ankleLimit, Bounds::Within(0, 3.1416));
    r.Optional("upperBodyLimit", s.upperBodyLimit, Bounds::Within(0, 3.1416));
    r.Optional("armLimit", s.armLimit, Bounds::Within(0, 3.1416));
    r.Optional("twistLimit", s.twistLimit, Bounds::Within(0, 3.1416));
    r.Optional("projectionDistance", s.projectionDistance, Bounds::Within(0, 1));
    r.Optional("stance", s.stance, Bounds::Within(-1, 1));
    r.RejectUnknownFields();
    if (s.hipLimits.x > s.hipLimits.y) throw DataError("hipLimits", "the low limit is above the high one");
    if (s.kneeLimits.x > s.kneeLimits.y) throw DataError("kneeLimits", "the low limit is above the high one");
    // Arms, thighs, shins and feet come in pairs and count twice: the defaults give 0.18 + 0.38 +
    // 2 * 0.22 = 1. Raising the arm alone to 0.06 gives 1.02 and is refused, so another share has
    // to drop with it.
    const float sum =
        s.pelvisShare + s.upperBodyShare + 2.0f * (s.armShare + s.thighShare + s.shinShare + s.footShare);
    // Asked as "not inside the range" so that a NaN sum fails as well.
    if (!(sum > 0.99f && sum < 1.01f))
        throw DataError("shares", fmt::format("the parts' shares add up to {}, not 1", sum));
}

std::shared_ptr<const RagdollSettings> RagdollSettings::Load() {
    // A null result falls through to one default object, made on first need and shared by later
    // callers.
    if (auto s = DataAssets::LoadOptional<RagdollSettings>(kAssetPath)) return s;
    static const auto defaults = std::make_shared<const RagdollSettings>();
    return defaults;
}

}  // namespace ink
