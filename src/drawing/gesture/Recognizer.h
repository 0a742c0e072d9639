#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "engine/scene/Fresh.h"
#include "src/drawing/gesture/GestureData.h"
#include "src/drawing/gesture/GestureGeometry.h"
#include "src/drawing/gesture/GesturePattern.h"
#include "src/drawing/gesture/GestureWorkers.h"
#include "src/drawing/gesture/PatternCache.h"
#include "src/drawing/gesture/RecognitionResult.h"

namespace ink {

// Finds the template a drawing looks most like. Both are normalised (closed lines closed,
// scaled into the unit square, resampled to Detail + 1 points) and compared point by point on
// position, direction and curvature. The templates are shared out among worker threads (kept
// from one recognition to the next); the caller works too and returns when all are done.
class Recognizer {
public:
    static constexpr int Detail = kGestureDetail;

    // The most worker threads one recognition uses; 0 examines nothing.
    int numberOfThreads = 1;
    // Templates to search. Null entries are skipped.
    std::vector<std::shared_ptr<const GesturePattern>> patterns;

    Recognizer() = default;
    Recognizer(const Recognizer&) = default;  // the settings and templates; the cache and workers start over
    Recognizer& operator=(const Recognizer&) = delete;

    // Synchronous. A drawing without points, with an empty line or with a coordinate that is
    // not finite is logged and gets no pattern and accuracy 0. Safe to call from several
    // threads at once.
    RecognitionResult Recognize(const GestureData& data, bool normalizeScale) const;

private:
    struct Best {
        int index = -1;  // into the searched list; the earlier template wins a tie
        Score score = Score::MaxDistance();
    };
    struct Search;

    // Compares the drawing with template `index` in every allowed line order.
    static void SearchOne(const Search& search, int index, std::vector<int>& order, Best& best);
    // Piece `piece` of template `index`, split for the workers; the second piece to finish
    // considers the joined score.
    static void SearchPiece(const Search& search, int index, int piece, Best& best);
    static void Consider(int index, const Score& s, Best& best);
    static void PlanShares(Search& search, int workers);
    void Merge(const Best& local, Best& shared) const;

    GestureWorkers& Workers() const;

    mutable eng::Fresh<std::mutex> lock_;
    mutable eng::Fresh<PatternCache> cache_;  // guarded by lock_
    mutable eng::Fresh<std::unique_ptr<GestureWorkers>>
        workers_;  // made on the first search that wants threads
};

}  // namespace ink
