#pragma once
// ValueDriver<T>: drives a value of type T from a start (fixed, or read through a getter when the tween
// begins) to an end, handing each step to a setter. Ints round to the nearest whole number.
#include <algorithm>
#include <climits>
#include <cmath>
#include <concepts>
#include <functional>
#include <glm/glm.hpp>

#include "engine/tween/TweenDriver.h"

namespace eng {

template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4>;

template <TweenValue T>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T from, T to)
        : getter_(std::move(getter)), setter_(std::move(setter)), from_(from), to_(to) {}

    void Begin() override {
        if (getter_) from_ = getter_();
    }
    void Apply(float eased) override {
        if (setter_) setter_(Lerp(from_, to_, eased));
    }

    static T Lerp(const T& a, const T& b, float e) {
        if constexpr (std::same_as<T, int>) {
            const double v = std::round(double(a) + (double(b) - double(a)) * double(e));
            return static_cast<int>(std::clamp(v, double(INT_MIN), double(INT_MAX)));
        } else {
            return a + (b - a) * e;
        }
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T from_;
    T to_;
};

}  // namespace eng
