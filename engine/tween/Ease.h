#pragma once
// Named ease functions: map normalised time t in [0, 1] to a progress factor, 0 at t = 0 and 1 at t = 1
// (Back, Elastic and Bounce leave [0, 1] on the way). Authored data names them as strings ("OutBack").
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// t is clamped to [0, 1] first.
float EaseValue(Ease ease, float t);

const char* EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);  // exact names as in EaseName

// A string naming an ease; an unknown name is logged and reads as Linear.
void from_json(const nlohmann::json& j, Ease& ease);
void to_json(nlohmann::json& j, const Ease& ease);

}  // namespace eng
