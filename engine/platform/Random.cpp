/*
 * Draws the game's random numbers from one generator, held per engine through EngineState.
 */
#include "engine/platform/Random.h"

#include "engine/app/EngineState.h"

namespace eng {

namespace {
struct Source {
    std::mt19937_64 e{kDefaultRandomSeed};
};
}  // namespace

std::mt19937_64& Random::engine() {
    return EngineState<Source>::Get().e;
}

void Random::Seed(std::uint64_t seed) { engine().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Closed interval: draw on [0, 2^24] so both ends can come up.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    // A float holds every integer up to 2^24 exactly; a draw of 2^23 gives the midpoint.
    return min + (max - min) * (static_cast<float>(d(engine())) / static_cast<float>(1u << 24));
}

}  // namespace eng
