/*
 * Moves a hand sprite along the strokes of the canvas's current pattern in a loop. Update has
 * Refresh rebuild the strokes if the pattern or rectangle changed and advances elapsed_; Place
 * turns that time into a distance and PointAt turns the distance into a point. Refresh must run
 * before Place, which relies on strokes_ and length_ matching the rectangle.
 */
#include "src/ui/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"
#include "src/drawing/gesture/GesturePatternDraw.h"
#include "src/ui/GameCanvas.h"

namespace ink {

TutorialHand::TutorialHand(const TutorialHand&) = default;

float TutorialHand::DrawSeconds() const {
    return speed > 0.0f ? length_ / speed : 0.0f;
}

// At speed 700 a path of 1400 takes 2 s, so with a rest of 0.6 the loop is 2.6 s.
float TutorialHand::CycleSeconds() const {
    return strokes_.empty() ? 0.0f : DrawSeconds() + std::max(0.0f, restSeconds);
}

void TutorialHand::OnEnable() {
    // Each time the hint comes up the hand starts from the first point.
    elapsed_ = 0.0f;
    Refresh();
    Place();
}

void TutorialHand::Update() {
    if (Refresh()) {
        elapsed_ = 0.0f;
    } else {
        elapsed_ += eng::Time::unscaledDeltaTime();
        const float cycle = CycleSeconds();
        // A cycle of 0 is skipped, as fmod by zero gives NaN.
        if (cycle > 0.0f) elapsed_ = std::fmod(elapsed_, cycle);
    }
    Place();
}

bool TutorialHand::Refresh() {
    const GameCanvas* source = canvas.Get();
    std::shared_ptr<const GesturePattern> pattern =
        source && source->patternDraw ? source->patternDraw->pattern : nullptr;
    const auto* rect = gameObject().GetComponent<eng::RectTransform>();
    const glm::vec2 size = rect ? rect->size() : glm::vec2(0.0f);
    const glm::vec2 pivot = rect ? rect->pivot() : glm::vec2(0.0f);
    // Patterns are compared by pointer; laidPattern_ keeps the old one alive, so a new one can't
    // reuse its address. A mere resize lays the path out again but returns false, and the hand
    // keeps its place in the loop.
    const bool newPattern = pattern != laidPattern_;
    if (!newPattern && size == laidSize_ && pivot == laidPivot_) return false;
    laidPattern_ = pattern;
    laidSize_ = size;
    laidPivot_ = pivot;

    strokes_.clear();
    length_ = 0.0f;
    if (!pattern || !rect) return newPattern;
    // The ghost's own layout, without the crosses it may put on the ends.
    GesturePatternDraw layout = *source->patternDraw;
    layout.endingSize = 0.0f;
    for (const auto& segment : layout.BuildSegments(-pivot * size, size)) {
        // Segments of one line join end to start; anything else begins the next line.
        if (strokes_.empty() || strokes_.back().points.back() != segment.from)
            strokes_.push_back({{segment.from}, {0.0f}});
        Stroke& stroke = strokes_.back();
        stroke.along.push_back(stroke.along.back() + glm::distance(segment.from, segment.to));
        stroke.points.push_back(segment.to);
    }
    for (const Stroke& stroke : strokes_) length_ += stroke.along.back();
    return newPattern;
}

// Lengths of earlier strokes are taken off first: with strokes of 100 and 50, distance 120 is 20
// into the second.
glm::vec2 TutorialHand::PointAt(float distance) const {
    distance = std::clamp(distance, 0.0f, length_.value());
    for (const Stroke& stroke : strokes_) {
        const float span = stroke.along.back();
        if (distance > span && &stroke != &strokes_.back()) {
            distance -= span;  // the finger lifts and moves on to the next line
            continue;
        }
        // Leaving the first and last entries out of the search keeps i between 1 and the last
        // index, so both ends of the piece exist. With along {0, 30, 100}, distance 50 gives i = 2
        // and t = 20 / 70.
        const auto next = std::upper_bound(stroke.along.begin() + 1, stroke.along.end() - 1, distance);
        const std::size_t i = static_cast<std::size_t>(next - stroke.along.begin());
        const float piece = stroke.along[i] - stroke.along[i - 1];
        const float t = piece > 0.0f ? (distance - stroke.along[i - 1]) / piece : 1.0f;
        return glm::mix(stroke.points[i - 1], stroke.points[i], std::clamp(t, 0.0f, 1.0f));
    }
    return glm::vec2(0.0f);
}

void TutorialHand::Place() {
    eng::RectTransform* sprite = hand.Get();
    if (!sprite) return;
    const bool shown = !strokes_.empty();
    if (sprite->gameObject().activeSelf() != shown) sprite->gameObject().SetActive(shown);
    if (!shown) return;
    // During the rest the product exceeds length_ and PointAt clamps it, which holds the hand on
    // the last point.
    const glm::vec2 point = PointAt(speed * elapsed_);
    // The hand is a child: its anchored position counts from its anchor point in this rectangle.
    const auto* rect = gameObject().GetComponent<eng::RectTransform>();
    const eng::UiRect area = rect->rect();
    const glm::vec2 anchor =
        sprite->anchorMin() + (sprite->anchorMax() - sprite->anchorMin()) * sprite->pivot();
    // With a rectangle from -200 to 200 and an anchor of 0, point 50 becomes 250.
    sprite->SetAnchoredPosition(point - (area.min() + area.size() * anchor));
}

}  // namespace ink
