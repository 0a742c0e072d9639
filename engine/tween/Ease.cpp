/*
 * Computes every named ease and converts between eases and their string names. EaseValue settles
 * the two ends itself and hands the open interval between them to a curve. Most families define
 * only an "in" shape, which the Out and InOut helpers mirror and halve, so each shape must give 1
 * at t = 1 for the joined halves to meet. Names for parsing, printing and JSON come from one
 * table, kNames.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // the usual overshoot of about 10 %
// InOut halves the height of its shape, so the overshoot constant is raised to keep the dip at
// about 10 %: InBackInOut falls to about -0.2, which halves to -0.1.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas with the same steepness, each shifted so that neighbours meet at 1, the floor
// being hit. The first reaches 1 at t = 1/2.75 = 0.364; the second bottoms out at 0.75 when t =
// 1.5/2.75 = 0.545 and is back at 1 at 2/2.75 = 0.727. Changing one constant alone breaks the
// joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In, out and in-out share one shape; out and in-out are built from in.
float Out(float (*in)(float), float t) {
    // Turns the shape by half a turn: for InQuad at t = 0.25 this gives 1 - 0.75 * 0.75 = 0.4375.
    return 1.0f - in(1.0f - t);
}
float InOut(float (*in)(float), float t) {
    // The first half plays the shape at double speed and half height, the second half its mirror.
    // With InQuad, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float InSine(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return t * t * t * t;
}
float InQuint(float t) {
    return t * t * t * t * t;
}
float InExpo(float t) {
    // The power alone would leave 2^-10, about 0.001, at t = 0, so the start is set to exactly 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
float InCirc(float t) {
    // The max keeps a rounding error from giving sqrt a negative number and so a NaN.
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
float InBack(float t) {
    // Negative until t = 1.70158 / 2.70158, about 0.63: the value first backs away from the
    // target, then runs to 1.
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
float InBackInOut(float t) {
    return (kBackInOut + 1.0f) * t * t * t - kBackInOut * t * t;
}
float InElastic(float t) {
    // The wave is not exactly 0 at t = 0, so both ends are returned as they are.
    if (t <= 0.0f || t >= 1.0f) return t;
    // A sine with a period of 0.3 in t under a growing exponential. The shift of 10.75 puts the
    // sine at -1 when t = 1, so the result ends on 1.
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}
float InElasticInOut(float t) {
    if (t <= 0.0f || t >= 1.0f) return t;
    // Slower wave for the halved form, with a period of 0.45. The shift of 11.125 again makes the
    // sine -1 at t = 1; shift and period must change together.
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 11.125f) * (2.0f * kPi / 4.5f));
}
float InBounce(float t) {
    // Bounce is the one family written from its out form, so here the mirror runs the other way.
    return 1.0f - OutBounce(1.0f - t);
}

struct Named {
    Ease ease;
    const char* name;
};
// The size must equal the number of rows: a spare element would hold a null name, which ParseEase
// would then compare against.
constexpr std::array<Named, 31> kNames{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float EaseValue(Ease ease, float t) {
    // Written as a negated test because NaN fails every comparison and so lands here too.
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(t * kPi);
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return Out(InQuad, t);
        case Ease::InOutQuad:
            return InOut(InQuad, t);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return Out(InCubic, t);
        case Ease::InOutCubic:
            return InOut(InCubic, t);
        case Ease::InQuart:
            return InQuart(t);
        case Ease::OutQuart:
            return Out(InQuart, t);
        case Ease::InOutQuart:
            return InOut(InQuart, t);
        case Ease::InQuint:
            return InQuint(t);
        case Ease::OutQuint:
            return Out(InQuint, t);
        case Ease::InOutQuint:
            return InOut(InQuint, t);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return Out(InExpo, t);
        case Ease::InOutExpo:
            return InOut(InExpo, t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return Out(InCirc, t);
        case Ease::InOutCirc:
            return InOut(InCirc, t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return Out(InBack, t);
        case Ease::InOutBack:
            // Needs the shape with the larger overshoot, unlike InBack and OutBack.
            return InOut(InBackInOut, t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return Out(InElastic, t);
        case Ease::InOutElastic:
            return InOut(InElasticInOut, t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(InBounce, t);
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

const char* EaseName(Ease ease) {
    // Returns a string literal, so the pointer stays valid for the whole run.
    for (const auto& n : kNames)
        if (n.ease == ease) return n.name;
    return "Linear";
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (const auto& n : kNames)
        if (name == n.name) return n.ease;
    return std::nullopt;
}

void from_json(const nlohmann::json& j, Ease& ease) {
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        if (auto parsed = ParseEase(name)) {
            ease = *parsed;
            return;
        }
        Log::Warning("Unknown ease \"{}\"; using Linear", name);
    } else {
        Log::Warning("An ease must be named by a string, not {}; using Linear", j.dump());
    }
    // Both failures end here, so ease is overwritten even when the JSON is unusable.
    ease = Ease::Linear;
}

void to_json(nlohmann::json& j, const Ease& ease) {
    j = EaseName(ease);
}

}  // namespace eng
