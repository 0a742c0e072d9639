/*
 * Animates the confetti images of a result screen. Play gives each image a Bit with random motion
 * values, and Update moves the bits down, swaying and turning, until they pass the bottom edge.
 * There a bit starts again above the top while the shower plays, or is hidden once it has stopped.
 */
#include "src/ui/results/UiConfetti.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace ink {

namespace {
// The bits' own numbers: the game's seeded random source is not spent on decoration, so a seeded
// match plays the same with or without a celebration on screen.
float Hash01(unsigned n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    // 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>(n & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}
unsigned counter = 1;
float Next() {
    return Hash01(counter++);
}
}  // namespace

void UiConfetti::Respawn(Bit& bit, eng::Image& image, bool fromTop) {
    const auto* area = gameObject().GetComponent<eng::RectTransform>();
    const glm::vec2 size = area ? area->size() : glm::vec2(1080.0f, 1920.0f);
    bit.x = (Next() - 0.5f) * size.x;
    // Heights count from the middle of the area. At a height of 1920 a bit from the top starts
    // between 1000 and 1200, just out of view, while Play scatters the first bits between -576 and
    // 1344.
    bit.y = fromTop ? size.y * 0.5f + 40.0f + Next() * 200.0f : (Next() - 0.3f) * size.y;
    bit.speed = fallSpeed * (0.6f + 0.8f * Next());
    bit.spin = (Next() - 0.5f) * 540.0f;
    bit.sway = 30.0f + 50.0f * Next();
    bit.phase = Next() * 6.283f;
    if (!colors.empty()) {
        // Next can return exactly 1, which would index one past the last colour; the remainder
        // wraps that to 0.
        eng::Color c = colors[static_cast<std::size_t>(Next() * static_cast<float>(colors.size())) % colors.size()];
        image.SetColor(c);
    }
}

void UiConfetti::Play() {
    playing_ = true;
    bits_.assign(pieces.size(), Bit{});
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (auto* image = pieces[i].Get()) Respawn(bits_[i], *image, false);
}

void UiConfetti::Update() {
    // Before the first Play there are no bits, and a changed piece list no longer matches them, so
    // nothing moves until Play runs again.
    if (bits_.size() != pieces.size()) return;
    // Real seconds: the shower keeps its pace whatever the game's time scale.
    const float dt = eng::Time::unscaledDeltaTime();
    const auto* area = gameObject().GetComponent<eng::RectTransform>();
    const float bottom = -(area ? area->size().y : 1920.0f) * 0.5f - 60.0f;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        eng::Image* image = pieces[i].Get();
        if (!image) continue;
        Bit& bit = bits_[i];
        bit.y -= bit.speed * dt;
        bit.phase += dt * 3.0f;
        if (bit.y < bottom) {
            if (!playing_) {
                image->gameObject().SetActive(false);
                continue;
            }
            Respawn(bit, *image, true);
        }
        image->gameObject().SetActive(true);
        if (auto* rect = image->gameObject().GetComponent<eng::RectTransform>())
            rect->SetAnchoredPosition({bit.x + std::sin(bit.phase) * bit.sway, bit.y});
        // The phase grows by 3 a second, so a spin of 270 turns the bit by 81 degrees a second.
        image->transform().SetLocalEulerAngles({0.0f, 0.0f, bit.phase * bit.spin * 0.1f});
    }
}

void SwitchConfetti(const std::vector<eng::Ref<UiConfetti>>& showers, bool isActive) {
    for (const auto& ref : showers) {
        UiConfetti* confetti = ref.Get();
        if (!confetti) continue;
        if (isActive)
            confetti->Play();
        else
            confetti->Stop();
        confetti->gameObject().SetActive(isActive);
    }
}

}  // namespace ink
