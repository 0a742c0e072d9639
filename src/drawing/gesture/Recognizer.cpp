#include "src/drawing/gesture/Recognizer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>

#include "engine/log/Log.h"
#include "src/drawing/gesture/LineFeatures.h"
#include "src/drawing/gesture/LineOrders.h"

namespace ink {

// What every worker reads and nobody writes while the workers run.
struct Recognizer::Search {
    std::vector<LineFeatures> drawing;
    std::vector<std::shared_ptr<const GesturePattern>> patterns;
    std::vector<std::shared_ptr<PatternCache::Entry>> entries;
    bool normalizeScale = true;
};

RecognitionResult Recognizer::Recognize(const GestureData& data, bool normalizeScale) const {
    const auto started = std::chrono::steady_clock::now();
    RecognitionResult result;
    const auto finish = [&] {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        result.recognitionTime =
            static_cast<float>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) /
            1000.0f;
        return result;
    };
    const std::optional<UnitSquare> square = MeasureDrawing(data);
    if (!square) {
        eng::Log::Error(
            "Gesture drawing has no points, an empty line or a coordinate that is not a number; it scores 0");
        return finish();
    }

    Search search;
    search.normalizeScale = normalizeScale;
    search.drawing.reserve(data.lines.size());
    for (const GestureLine& line : data.lines)
        search.drawing.emplace_back(line, normalizeScale ? &*square : nullptr);
    search.patterns = patterns;
    {
        std::lock_guard guard(lock_);
        search.entries = cache_.EntriesFor(search.patterns);
    }

    const int count = static_cast<int>(search.patterns.size());
    const int workers = std::clamp(numberOfThreads, 0, count);
    // Workers take templates one at a time rather than in fixed ranges, so a thread that wakes
    // late holds nobody up; the tie rule in Merge keeps the answer independent of who took what.
    std::atomic<int> next{0};
    Best shared;
    const auto work = [&] {
        Best local;
        std::vector<int> order(search.drawing.size());
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) SearchOne(search, i, order, local);
        Merge(local, shared);
    };

    // The caller would only wait, so it works alongside the threads.
    if (workers > 1)
        Workers().Run(workers - 1, work);
    else if (workers == 1)
        work();

    if (shared.index >= 0) {
        result.gesture = search.patterns[static_cast<std::size_t>(shared.index)];
        result.score = shared.score;
    }
    return finish();
}

void Recognizer::SearchOne(const Search& search, int index, std::vector<int>& order, Best& best) {
    const auto at = static_cast<std::size_t>(index);
    const auto& entry = search.entries[at];
    if (!entry) return;
    const GesturePattern& pattern = *search.patterns[at];
    const PreparedPattern& prepared = entry->Get(pattern, search.normalizeScale);
    if (!prepared.Usable() || prepared.LineCount() != search.drawing.size()) return;

    const auto consider = [&](std::span<const int> lineOrder) {
        const Score s = prepared.Compare(search.drawing, lineOrder, pattern.useLinesDirections);
        // Strictly better only: an earlier line order or template keeps a tie.
        if (s.score() > best.score.score()) best = {index, s};
    };
    std::iota(order.begin(), order.end(), 0);
    if (pattern.useLinesOrder)
        consider(order);
    else
        ForEachLineOrder(order, consider);
}

GestureWorkers& Recognizer::Workers() const {
    std::lock_guard guard(lock_);
    if (!workers_) workers_ = std::make_unique<GestureWorkers>();
    return *workers_;
}

void Recognizer::Merge(const Best& local, Best& shared) const {
    if (local.index < 0) return;
    std::lock_guard guard(lock_);
    const float mine = local.score.score();
    const float theirs = shared.score.score();
    // Workers finish in any order; preferring the earlier template on a tie gives the same
    // answer as one thread walking the whole list.
    if (mine > theirs || (mine == theirs && (shared.index < 0 || local.index < shared.index))) shared = local;
}

}  // namespace ink
