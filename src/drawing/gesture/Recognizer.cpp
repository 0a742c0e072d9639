#include "src/drawing/gesture/Recognizer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>

#include "engine/log/Log.h"
#include "src/drawing/gesture/LineFeatures.h"
#include "src/drawing/gesture/LineOrders.h"

namespace ink {

// What every worker reads and nobody writes while the workers run, but for the pieces' slots.
struct Recognizer::Search {
    std::span<const LineFeatures> drawing;
    const std::vector<std::shared_ptr<const GesturePattern>>* patterns = nullptr;
    std::span<PatternCache::Entry* const> entries;
    bool normalizeScale = true;
    // With helpers: the jobs in the order they are handed out, and where each share of them ends.
    struct Job {
        int index;
        int piece;  // of a template split into pieces; -1 for a whole template
    };
    std::vector<Job> queue;
    std::vector<int> shareEnds;
    // A split template's pieces, two slots each, and how many of them are done; the worker
    // finishing the second joins them.
    mutable std::vector<std::optional<Score>> pieces;
    std::unique_ptr<std::atomic<int>[]> piecesDone;
};

namespace {

// A rough cost: a loop costs some fifty open lines (every start point), twice that when it may
// be read both ways round.
int CostClass(const GesturePattern* pattern) {
    if (!pattern) return 0;
    for (const GestureLine& line : pattern->gesture.lines)
        if (line.closedLine) return pattern->useLinesDirections ? 1 : 2;
    return 0;
}

// What a recognition measures and looks up, kept by each calling thread from one recognition
// to the next: a drawing's tables are too large to allocate anew every time. Only the caller's
// own recognition uses them, until it returns.
struct CallerScratch {
    std::vector<LineFeatures> drawing;
    std::vector<PatternCache::Entry*> entries;
    std::vector<int> order;
};
thread_local CallerScratch callerScratch;

// How many of one place's shares are handed out, alone on its cache line: the workers' other
// reads would miss every time another worker takes a share.
struct alignas(64) ShareCounter {
    std::atomic<int> next{0};
};

}  // namespace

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

    // The drawing is measured once, here, and only read by the workers.
    CallerScratch& scratch = callerScratch;
    scratch.drawing.clear();
    for (const GestureLine& line : data.lines)
        scratch.drawing.emplace_back(line, normalizeScale ? &*square : nullptr);
    Search search;
    search.normalizeScale = normalizeScale;
    search.drawing = scratch.drawing;
    // The list itself is searched: nobody may change it during a recognition, and it keeps its
    // templates, and so their cache entries, alive until the end.
    search.patterns = &patterns;
    {
        std::lock_guard guard(lock_);
        cache_.EntriesFor(patterns, scratch.entries);
    }
    search.entries = scratch.entries;

    const int count = static_cast<int>(patterns.size());
    const int workers = std::clamp(numberOfThreads, 0, count);
    Best shared;
    if (workers == 1) {
        scratch.order.resize(search.drawing.size());
        for (int i = 0; i < count; ++i) SearchOne(search, i, scratch.order, shared);
    } else if (workers > 1) {
        PlanShares(search, workers);
        // Share k belongs to place k % workers, so each thread meets the same templates, still
        // warm in its cache, from one recognition to the next. A place that runs out takes the
        // others' shares, one at a time, so a thread that wakes late holds nobody up; the tie rule
        // keeps the answer independent of who took what.
        std::vector<ShareCounter> taken(static_cast<std::size_t>(workers));
        // Each place keeps its best apart, on its own line, and the caller joins them after:
        // a lock here would be fought over by every worker at the moment they all finish.
        struct alignas(64) PlaceBest {
            Best best;
        };
        std::vector<PlaceBest> bests(static_cast<std::size_t>(workers));
        const int shareCount = static_cast<int>(search.shareEnds.size());
        const auto work = [&](int place) {
            Best& local = bests[static_cast<std::size_t>(place)].best;
            std::vector<int> order(search.drawing.size());
            for (int offset = 0; offset < workers; ++offset) {
                const int owner = (place + offset) % workers;
                std::atomic<int>& next = taken[static_cast<std::size_t>(owner)].next;
                for (int k = owner + workers * next.fetch_add(1, std::memory_order_relaxed); k < shareCount;
                     k = owner + workers * next.fetch_add(1, std::memory_order_relaxed)) {
                    const int begin = k == 0 ? 0 : search.shareEnds[static_cast<std::size_t>(k) - 1];
                    const int end = search.shareEnds[static_cast<std::size_t>(k)];
                    for (int q = begin; q < end; ++q) {
                        const Search::Job job = search.queue[static_cast<std::size_t>(q)];
                        if (job.piece < 0)
                            SearchOne(search, job.index, order, local);
                        else
                            SearchPiece(search, job.index, job.piece, local);
                    }
                }
            }
        };
        // The caller would only wait, so it works alongside the threads.
        Workers().Run(workers - 1, work);
        for (const PlaceBest& place : bests) Merge(place.best, shared);
    }

    if (shared.index >= 0) {
        result.gesture = patterns[static_cast<std::size_t>(shared.index)];
        result.score = shared.score;
    }
    return finish();
}

void Recognizer::PlanShares(Search& search, int workers) {
    // Longest first: the loops go out one at a time at the start, those read both ways round
    // split in two, and the cheap open lines fill the gaps at the end in small batches, so that
    // all workers finish together.
    const auto& list = *search.patterns;
    const int count = static_cast<int>(list.size());
    std::vector<int> costs(list.size());
    for (int i = 0; i < count; ++i)
        costs[static_cast<std::size_t>(i)] = CostClass(list[static_cast<std::size_t>(i)].get());
    search.queue.reserve(2 * list.size());
    for (int i = 0; i < count; ++i) {
        if (costs[static_cast<std::size_t>(i)] != 2) continue;
        // Only one loop against a one-line drawing splits; any other template is searched whole.
        if (list[static_cast<std::size_t>(i)]->gesture.lines.size() == 1 && search.drawing.size() == 1) {
            search.queue.push_back({i, 0});
            search.queue.push_back({i, 1});
        } else {
            search.queue.push_back({i, -1});
        }
    }
    for (int cost : {1, 0})
        for (int i = 0; i < count; ++i)
            if (costs[static_cast<std::size_t>(i)] == cost) search.queue.push_back({i, -1});
    const int jobs = static_cast<int>(search.queue.size());
    const int open = static_cast<int>(std::count(costs.begin(), costs.end(), 0));
    const int loops = jobs - open;
    if (loops > count - open) {
        search.pieces.resize(2 * list.size());
        search.piecesDone = std::make_unique<std::atomic<int>[]>(list.size());
    }
    const int batch = std::max(1, open / (4 * workers));
    search.shareEnds.reserve(static_cast<std::size_t>(loops + (open + batch - 1) / batch));
    for (int q = 1; q <= loops; ++q) search.shareEnds.push_back(q);
    for (int q = loops; q < jobs; q += batch) search.shareEnds.push_back(std::min(q + batch, jobs));
}

void Recognizer::SearchPiece(const Search& search, int index, int piece, Best& best) {
    const auto at = static_cast<std::size_t>(index);
    PatternCache::Entry* entry = search.entries[at];
    if (!entry) return;
    const GesturePattern& pattern = *(*search.patterns)[at];
    const PreparedPattern& prepared = entry->Get(pattern, search.normalizeScale);
    // Both pieces see the same preparation, so both stop here or neither does.
    if (prepared.Pieces(pattern.useLinesDirections) != 2) return;
    auto& slots = search.pieces;
    slots[2 * at + static_cast<std::size_t>(piece)] = prepared.ComparePiece(search.drawing[0], piece);
    // The second piece to finish joins both; acq_rel hands it the first one's slot.
    if (search.piecesDone[at].fetch_add(1, std::memory_order_acq_rel) != 1) return;
    Consider(index, PreparedPattern::JoinPieces(slots[2 * at], slots[2 * at + 1]), best);
}

void Recognizer::Consider(int index, const Score& s, Best& best) {
    // An earlier line order keeps a tie; so does an earlier template, whichever came first.
    const float mine = s.score();
    const float kept = best.score.score();
    if (mine > kept || (mine == kept && best.index >= 0 && index < best.index)) best = {index, s};
}

void Recognizer::SearchOne(const Search& search, int index, std::vector<int>& order, Best& best) {
    const auto at = static_cast<std::size_t>(index);
    PatternCache::Entry* entry = search.entries[at];
    if (!entry) return;
    const GesturePattern& pattern = *(*search.patterns)[at];
    const PreparedPattern& prepared = entry->Get(pattern, search.normalizeScale);
    if (!prepared.Usable() || prepared.LineCount() != search.drawing.size()) return;

    const auto consider = [&](std::span<const int> lineOrder) {
        Consider(index, prepared.Compare(search.drawing, lineOrder, pattern.useLinesDirections), best);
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
    const float mine = local.score.score();
    const float theirs = shared.score.score();
    // Workers finish in any order; preferring the earlier template on a tie gives the same
    // answer as one thread walking the whole list.
    if (mine > theirs || (mine == theirs && (shared.index < 0 || local.index < shared.index))) shared = local;
}

}  // namespace ink
