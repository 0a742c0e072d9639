#pragma once

namespace ink {

// How far a drawing is from a template on three measures; smaller is better for each.
struct Score {
    float positionDistance = 0.0f;
    float curvatureDistance = 0.0f;
    float angleDistance = 0.0f;

    // Blend of the three measures in [0, 1], larger is better. A measure stops counting once
    // its summed distance reaches 50.
    float score() const;

    // All three distances at the largest finite float; its score is 0.
    static Score MaxDistance();
    void InitMax();

    friend bool operator>(const Score& a, const Score& b) { return a.score() > b.score(); }
    friend bool operator<(const Score& a, const Score& b) { return a.score() < b.score(); }
    friend bool operator>=(const Score& a, const Score& b) { return a.score() >= b.score(); }
    friend bool operator<=(const Score& a, const Score& b) { return a.score() <= b.score(); }
};

}  // namespace ink
