#pragma once
// The simulator's table: one row per combination with its win rate, the 95 % Wilson interval, the
// mean length of the fights and the ways the matches ended.
#include <string>
#include <vector>

#include "src/sim/SimConfig.h"
#include "src/sim/SimMatch.h"

namespace ink::sim {

struct Interval {
    double lo = 0.0;
    double hi = 0.0;
};
// The Wilson score interval of `wins` out of `n` at 95 % (z = 1.96); [0, 1] when n is 0.
Interval Wilson(long wins, long n);

struct TableRow {
    MatchSetup setup;
    long matches = 0;
    long wins = 0;
    long losses = 0;
    long timeouts = 0;
    long errors = 0;
    long deathZone = 0;
    long hazard = 0;
    long byTime = 0;
    double secondsSum = 0.0;
};

// results[i] is match i: combination i / matchesPerCombination.
std::vector<TableRow> Tabulate(const std::vector<MatchSetup>& combinations, int matchesPerCombination,
                               const std::vector<MatchResult>& results);
std::string FormatTable(const std::vector<TableRow>& rows, bool csv);

}  // namespace ink::sim
