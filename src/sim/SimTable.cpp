/*
 * Turns match results into rows, and rows into text. Tabulate assigns a result to its combination
 * by position and counts outcomes and ends; FormatTable derives rates, means and intervals from
 * the counts. Matches that ended in an error are counted apart and enter none of these figures.
 * The text holds no timings of the run and no worker data, so equal results give equal text, which
 * SimMain uses to compare two runs.
 */
#include "src/sim/SimTable.h"

#include <fmt/format.h>

#include <cmath>

namespace ink::sim {

// Unlike a plain p plus or minus error, this keeps a width at the extremes: 0 wins of 10 give
// centre and half both about 0.139, so 0 to 0.28. For 50 of 100 it is about 0.404 to 0.596.
Interval Wilson(long wins, long n) {
    if (n <= 0) return {0.0, 1.0};
    constexpr double z = 1.96;
    const double nn = static_cast<double>(n);
    const double p = static_cast<double>(wins) / nn;
    const double denominator = 1.0 + z * z / nn;
    const double centre = (p + z * z / (2.0 * nn)) / denominator;
    const double half = z * std::sqrt(p * (1.0 - p) / nn + z * z / (4.0 * nn * nn)) / denominator;
    // Rounding can carry a bound slightly past 0 or 1, hence the clamps.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::vector<TableRow> Tabulate(const std::vector<MatchSetup>& combinations, int matchesPerCombination,
                               const std::vector<MatchResult>& results) {
    std::vector<TableRow> rows(combinations.size());
    for (std::size_t c = 0; c < combinations.size(); ++c) rows[c].setup = combinations[c];
    for (std::size_t i = 0; i < results.size(); ++i) {
        // With 100 matches each, result 250 belongs to combination 2. matchesPerCombination must
        // be above 0, as it divides here.
        const std::size_t c = i / static_cast<std::size_t>(matchesPerCombination);
        if (c >= rows.size()) break;
        TableRow& row = rows[c];
        const MatchResult& r = results[i];
        ++row.matches;
        switch (r.outcome) {
            case MatchOutcome::Win:
                ++row.wins;
                break;
            case MatchOutcome::Loss:
                ++row.losses;
                break;
            case MatchOutcome::Time:
                ++row.timeouts;
                break;
            case MatchOutcome::NotRun:
            case MatchOutcome::Error:
                ++row.errors;
                // Goes on to the next result, so an error adds no seconds and no end, though it is
                // already in row.matches.
                continue;
        }
        row.secondsSum += r.seconds;
        row.deathZone += r.end == MatchEnd::DeathZone;
        row.hazard += r.end == MatchEnd::Hazard;
        row.byTime += r.end == MatchEnd::Time;
    }
    return rows;
}

namespace {
std::string Band(const AccuracyBand& b) {
    return fmt::format("{:.2f}-{:.2f}", b.lo, b.hi);
}
}  // namespace

std::string FormatTable(const std::vector<TableRow>& rows, bool csv) {
    std::string out;
    if (csv) {
        out +=
            "level,bot,accuracy,force,speed,matches,wins,win_rate,ci95_lo,ci95_hi,mean_seconds,death_zone,"
            "hazard,time,errors\n";
    } else {
        out +=
            "| level | bot | accuracy | force | speed | matches | wins | win rate | 95 % interval | mean "
            "length "
            "| death zone | hazard | time |\n";
        out += "|---|---|---|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|\n";
    }
    for (const TableRow& r : rows) {
        // The matches column shows this count, without the errors. When it is 0, rate and mean
        // print as 0 and the interval spans 0 to 1.
        const long played = r.matches - r.errors;
        const Interval ci = Wilson(r.wins, played);
        const double rate = played > 0 ? static_cast<double>(r.wins) / static_cast<double>(played) : 0.0;
        const double mean = played > 0 ? r.secondsSum / static_cast<double>(played) : 0.0;
        if (csv) {
            // Fields need no quoting for commas: level names given on the command line were split
            // at them. Rates are fractions here, so one half is 0.5000 and not 50.0 %.
            out += fmt::format("{},{},{},{},{},{},{},{:.4f},{:.4f},{:.4f},{:.2f},{},{},{},{}\n",
                               r.setup.level, ToString(r.setup.bot), Band(r.setup.accuracy), r.setup.force,
                               r.setup.speed, played, r.wins, rate, ci.lo, ci.hi, mean, r.deathZone, r.hazard,
                               r.byTime, r.errors);
        } else {
            // Markdown has no errors column; SimMain reports their sum on standard error.
            out += fmt::format(
                "| {} | {} | {} | {} | {} | {} | {} | {:.1f} % | {:.1f}–{:.1f} % | {:.1f} s | {} | {} | "
                "{} |\n",
                r.setup.level, ToString(r.setup.bot), Band(r.setup.accuracy), r.setup.force, r.setup.speed,
                played, r.wins, 100.0 * rate, 100.0 * ci.lo, 100.0 * ci.hi, mean, r.deathZone, r.hazard,
                r.byTime);
        }
    }
    return out;
}

}  // namespace ink::sim
