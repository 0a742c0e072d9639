#pragma once
#include <optional>
#include <vector>

#include "src/drawing/gesture/GesturePattern.h"
#include "src/drawing/gesture/LineFeatures.h"
#include "src/drawing/gesture/LoopFeatures.h"
#include "src/drawing/gesture/Score.h"

namespace ink {

// A template normalised once, with every line measured in both directions, so recognitions
// only measure the drawing.
class PreparedPattern {
public:
    PreparedPattern(const GesturePattern& pattern, bool normalizeScale);

    // False when a line has no points or a coordinate is not finite: such a template never
    // matches.
    bool Usable() const { return usable_; }
    std::size_t LineCount() const { return lines_.size(); }

    // drawing[order[j]] is compared with template line j; the result is the mean over lines.
    Score Compare(std::span<const LineFeatures> drawing, std::span<const int> order,
                  bool useLinesDirections) const;

    // A one-loop template read both ways round splits into two pieces, one per way, that
    // workers can search at once; anything else is one piece, Compare itself.
    int Pieces(bool useLinesDirections) const;
    // Piece 0 (as authored) or 1 (reversed) of a one-loop template against a one-line drawing:
    // that way's best, or nothing when it cannot beat the other way. JoinPieces gives Compare's
    // answer from both.
    std::optional<Score> ComparePiece(const LineFeatures& drawing, int piece) const;
    static Score JoinPieces(const std::optional<Score>& forward, const std::optional<Score>& reversed);

private:
    struct Line {
        bool closed = false;
        // [0] as authored, [1] reversed; open lines use `open`, closed ones `loop`.
        std::optional<LineFeatures> open[2];
        std::optional<LoopFeatures> loop[2];

        Score Match(const LineView& drawing, int direction) const;
    };

    bool usable_ = false;
    std::vector<Line> lines_;
};

}  // namespace ink
