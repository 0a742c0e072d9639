#pragma once
// The program's one random source. Seed it (--seed) for a run that repeats frame for frame.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Integers uniform in [min, max): the upper bound is excluded (min when max <= min).
    static int Range(int min, int max);
    // Floats uniform in [min, max], both bounds included.
    static float Range(float min, float max);
    static float Value() { return Range(0.0f, 1.0f); }
    static std::mt19937_64& engine();
};

}  // namespace eng
