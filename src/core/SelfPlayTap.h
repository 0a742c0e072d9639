#pragma once
// What self-play does besides moving the finger: the drag and drawing keys it sends on the bus, and the
// dice it throws for its choices and its hand's shake. A recording notes the keys (a replay plays them
// back without self-play), and the dice are self-play's own, so that the game's random source runs the
// same sequence with or without it.
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "src/core/EventsManager.h"

namespace ink {

class SelfPlayTap {
public:
    // Sends a key on the bus as the panel or a walking area would, telling the observer first.
    static void Send(const std::string& key) {
        if (auto& observe = Observer()) observe(key);
        EventsManager::Instance().Send(key);
    }
    static std::function<void(const std::string& key)>& Observer() {
        static std::function<void(const std::string&)> observer;
        return observer;
    }

    static void Seed(std::uint64_t seed) { Dice().seed(seed ^ 0x5E1FB1A7D1CEull); }
    // Integers in [min, max) (min when max <= min), floats in [min, max].
    static int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(Dice());
    }
    static float Range(float min, float max) {
        if (max <= min) return min;
        const auto step = std::uniform_int_distribution<std::uint32_t>(0, 1u << 24)(Dice());
        return min + (max - min) * (static_cast<float>(step) / static_cast<float>(1u << 24));
    }
    static float Value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937_64& Dice() {
        static std::mt19937_64 dice(0x5E1FB1A7D1CEull);
        return dice;
    }
};

}  // namespace ink
