#pragma once
// The authored timing and curves of one currency's fly animation (a data asset per currency,
// "Data/CurrencyAnimationCoins" and so on). Every field is required in the file.
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/tween/Curve.h"
#include "src/economy/CurrencyType.h"

namespace ink {

class CurrencyAnimationSettings {
public:
    std::string CurrencyTemplate;          // resource path of the flying icon (carries a CurrencyUiObject)
    float DelayBetweenPushObjects = 0.0f;  // seconds between two departures
    int CurrencyObjectsCount = 0;          // icons when the count is not overridden
    glm::vec3 StartScale{1.0f};
    float SpreadOutRotation = 0.0f;  // degrees, the largest random turn while springing out
    float SpreadOutRadius = 0.0f;    // the largest spring-out distance
    float SpreadOutDuration = 0.0f;
    eng::Curve SpreadOutCurve;
    float DelayBeforePush = 0.0f;     // seconds from spawning to the first departure
    float PushDuration = 0.0f;        // flight time of one icon
    float PushObjectRotation = 0.0f;  // degrees turned during the flight
    eng::Curve XTransformCurve;
    eng::Curve YTransformCurve;
    eng::Curve ScaleCurve;
    float TargetInteractScale = 1.0f;  // the counter's pulse
    float TargetInteractDuration = 0.0f;
    eng::Curve TargetInteractCurve;

    // "Data/CurrencyAnimationCoins", "...Gems", "...Keys".
    static std::string AssetPathFor(CurrencyType type);
    // The authored settings of that currency; null after one logged line when missing or malformed.
    static std::shared_ptr<const CurrencyAnimationSettings> Load(CurrencyType type);
};

void from_json(const nlohmann::json& j, CurrencyAnimationSettings& s);

}  // namespace ink
