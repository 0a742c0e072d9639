#pragma once
// The program's one random source. Seed it (--seed) for a run that repeats frame for frame.
// It starts from kDefaultRandomSeed and starts there again when an engine shuts down, so each engine
// (each test, a restart) draws the same sequence unless it is seeded; a seed set before the engine
// starts holds for that engine.
#include <cstdint>
#include <random>

namespace eng {

inline constexpr std::uint64_t kDefaultRandomSeed = 0x1badb002u;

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
