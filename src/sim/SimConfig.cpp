/*
 * Turns the command line into a SimConfig, then expands that into the combinations to play.
 * ParseSimArgs sets defaults first and lets options overwrite them, using small parsers that
 * return an error text, empty on success; the first bad value ends the parse with exit code 2.
 * Combinations multiplies the five lists out, and MatchSeed derives a match's seed from the run's
 * seed and the match's index. That index also picks the combination, so the order of the list
 * decides which match belongs to which table row.
 */
#include "src/sim/SimConfig.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <thread>

namespace ink::sim {

namespace {

// Caps --matches alone and the whole run, so a count that passes also fits the int it is stored
// in.
constexpr long kMaxMatches = 10'000'000;

// Empty parts are kept: "0,,2" gives three parts and an empty text gives one empty part. The
// result has at least one element, and a stray comma reaches the callers instead of vanishing.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// Succeeds only when the whole text is one number within T's range. from_chars stops at the first
// character it cannot use, so "12x" leaves ptr short of end and is refused.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseFloat(const std::string& text, float& out) {
    // from_chars for floats: no locale, no leading '+', no trailing junk.
    if (!ParseNumber(text, out)) return false;
    // from_chars also reads "inf" and "nan". A nan would pass the callers' range tests, because
    // its comparisons with their limits are all false.
    return std::isfinite(out);
}

// "a-b" or "a"; the bounds are split at the '-' after the first character, so no sign is taken.
bool SplitRange(const std::string& text, std::string& lo, std::string& hi) {
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        // A single value is a range of one: "2" runs from 2 to 2. Empty text has no dash either,
        // so it is refused here.
        lo = hi = text;
        return !text.empty();
    }
    lo = text.substr(0, dash);
    hi = text.substr(dash + 1);
    return !lo.empty() && !hi.empty();
}

// Expands each part into single levels: "0-2,5" becomes 0, 1, 2, 5 when highest is at least 5.
// Order and duplicates are kept, so "1,1" gives two equal combinations. After an error, out may
// still hold the parts before the bad one.
std::string ParseIntRanges(const std::string& option, const std::string& text, int highest,
                           std::vector<int>& out) {
    out.clear();
    for (const std::string& part : SplitList(text)) {
        std::string a, b;
        int lo = 0, hi = 0;
        if (!SplitRange(part, a, b) || !ParseNumber(a, lo) || !ParseNumber(b, hi))
            return fmt::format("{} wants levels like 0-3 or 0,2,5; \"{}\" is not one", option, part);
        // Tested before the loop, so a huge bound is refused and not expanded into the vector.
        if (lo < 0 || hi > highest || lo > hi)
            return fmt::format("{} range \"{}\" must run upwards within 0..{} (the card's levels)", option,
                               part, highest);
        for (int v = lo; v <= hi; ++v) out.push_back(v);
    }
    return {};
}

// Reports errors as ParseIntRanges does, but a band stays one entry: "0.6-0.9,1" gives two bands,
// 0.6 to 0.9 and the single point 1.
std::string ParseBands(const std::string& text, std::vector<AccuracyBand>& out) {
    out.clear();
    for (const std::string& part : SplitList(text)) {
        std::string a, b;
        AccuracyBand band;
        if (!SplitRange(part, a, b) || !ParseFloat(a, band.lo) || !ParseFloat(b, band.hi))
            return fmt::format("--accuracy wants bands like 0.6-0.9; \"{}\" is not one", part);
        if (band.lo < 0.0f || band.hi > 1.0f || band.lo > band.hi)
            return fmt::format("--accuracy band \"{}\" must run upwards within 0..1", part);
        out.push_back(band);
    }
    return {};
}

}  // namespace

// The defaults in this text are written by hand; ParseSimArgs and SimConfig set the real ones, so
// a change there needs one here too.
const char* SimUsage() {
    return "usage: inkbrawl-sim [options]\n"
           "Plays headless matches of every combination asked for and prints the win rates.\n"
           "\n"
           "  --levels A,B       level templates (default Platform,PendulumBridge,CannonYard,CrateAlley)\n"
           "  --bots A,B         bot types: Easy, Medium, Hard, Tutorial (default Easy,Medium,Hard)\n"
           "  --accuracy B,...   the player's drawing grade, uniform in each band (default 0.5-0.9)\n"
           "  --force R          force upgrade levels, 0-3 or 0,2,4 (default 0)\n"
           "  --speed R          speed upgrade levels (default 0)\n"
           "  --matches N        matches of each combination (default 100)\n"
           "  --seed N           the run's seed; match i plays with a seed made from it and i (default 1)\n"
           "  --jobs N           worker processes (default: one per core)\n"
           "  --max-seconds S    seconds of fight before a match counts as ended by time (default 60)\n"
           "  --format md|csv    the table as Markdown (default) or CSV\n"
           "  --quiet            no progress line on standard error\n"
           "  --speedup          play the run on one worker, then on --jobs workers (default 8): says the\n"
           "                     speed-up and checks that both tables are the same\n"
           "  --help             this text\n"
           "\n"
           "Exit status: 0 when every match was played, 1 when the game data is broken or a worker\n"
           "failed, 2 on a bad command line.\n";
}

// Options are read from left to right, so a repeated option replaces its earlier value, and a bad
// option before --help is reported instead of the help. With an empty checkLevel, a level name
// only has to be non-empty.
ParsedSim ParseSimArgs(const std::vector<std::string>& args, const LevelCheck& checkLevel,
                       UpgradeLimits limits) {
    ParsedSim parsed;
    SimConfig& c = parsed.config;
    // The lists start non-empty and stay so, as a list option adds at least one entry or fails; a
    // run thus has at least one combination. Default level names are not passed to checkLevel.
    c.levels = {"Platform", "PendulumBridge", "CannonYard", "CrateAlley"};
    c.bots = {BotType::Easy, BotType::Medium, BotType::Hard};
    c.accuracy = {{0.5f, 0.9f}};
    c.force = {0};
    c.speed = {0};
    auto fail = [&parsed](std::string message) {
        parsed.exitCode = 2;
        parsed.message = std::move(message);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            parsed.exitCode = 0;
            parsed.message = SimUsage();
            return parsed;
        }
        if (a == "--quiet" || a == "--speedup") {
            (a == "--quiet" ? c.quiet : c.speedup) = true;
            continue;
        }
        // Looked up before the value is taken, so an unknown last option is called unknown, not
        // short of a value. A name added here needs its own branch below, or its value is read and
        // dropped.
        static const char* const kWithValue[] = {"--levels",      "--bots",    "--accuracy", "--force",
                                                 "--speed",       "--matches", "--seed",     "--jobs",
                                                 "--max-seconds", "--format"};
        bool known = false;
        for (const char* name : kWithValue) known = known || a == name;
        if (!known) return fail(fmt::format("unknown option \"{}\" (see --help)", a));
        if (i + 1 >= args.size()) return fail(fmt::format("{} needs a value", a));
        // Steps onto the value, so the loop's own increment reaches the next option. The value is
        // taken even if it looks like an option: "--seed --quiet" fails as a bad seed.
        const std::string& v = args[++i];
        if (a == "--levels") {
            c.levels.clear();
            for (const std::string& name : SplitList(v)) {
                if (name.empty()) return fail("--levels has an empty name");
                if (std::string why = checkLevel ? checkLevel(name) : std::string(); !why.empty())
                    return fail(fmt::format("unknown level \"{}\": {}", name, why));
                c.levels.push_back(name);
            }
        } else if (a == "--bots") {
            c.bots.clear();
            for (const std::string& name : SplitList(v)) {
                BotType type{};
                if (!BotTypeFromName(name.c_str(), type))
                    return fail(
                        fmt::format("unknown bot type \"{}\" (Easy, Medium, Hard or Tutorial)", name));
                c.bots.push_back(type);
            }
        } else if (a == "--accuracy") {
            if (std::string e = ParseBands(v, c.accuracy); !e.empty()) return fail(e);
        } else if (a == "--force" || a == "--speed") {
            const bool force = a == "--force";
            if (std::string e =
                    ParseIntRanges(a, v, force ? limits.force : limits.speed, force ? c.force : c.speed);
                !e.empty())
                return fail(e);
        } else if (a == "--matches") {
            long n = 0;
            if (!ParseNumber(v, n) || n <= 0 || n > kMaxMatches)
                return fail(
                    fmt::format("--matches must be a whole number from 1 to {}, not \"{}\"", kMaxMatches, v));
            c.matches = static_cast<int>(n);
        } else if (a == "--seed") {
            // The unsigned type makes from_chars refuse a minus sign and anything beyond 64 bits,
            // so no range test is needed.
            if (!ParseNumber(v, c.seed))
                return fail(fmt::format(
                    "--seed must be a whole number from 0 to 18446744073709551615, not \"{}\"", v));
        } else if (a == "--jobs") {
            // 0 is refused because it stands for "not given" when the default is chosen below.
            if (!ParseNumber(v, c.jobs) || c.jobs <= 0 || c.jobs > 1024)
                return fail(fmt::format("--jobs must be a whole number from 1 to 1024, not \"{}\"", v));
        } else if (a == "--max-seconds") {
            if (!ParseFloat(v, c.maxSeconds) || c.maxSeconds <= 0.0f || c.maxSeconds > 3600.0f)
                return fail(fmt::format("--max-seconds must be above 0 and at most 3600, not \"{}\"", v));
        } else if (a == "--format") {
            if (v != "md" && v != "csv") return fail(fmt::format("--format is md or csv, not \"{}\"", v));
            c.csv = v == "csv";
        }
    }
    // Counted after the loop, when the lists are final. The defaults give 4 x 3 x 1 x 1 x 1 = 12
    // combinations, and 12 x 100 = 1200 matches.
    const long combos = static_cast<long>(c.levels.size() * c.bots.size() * c.accuracy.size() *
                                          c.force.size() * c.speed.size());
    if (combos * c.matches > kMaxMatches)
        return fail(fmt::format("{} combinations of {} matches is more than {} matches", combos, c.matches,
                                kMaxMatches));
    // Chosen last because --speedup may follow any other option. hardware_concurrency returns 0
    // when it cannot tell, hence the floor of 1.
    if (c.jobs == 0)
        c.jobs = c.speedup ? 8 : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return parsed;
}

// The last list varies fastest: with one level, bot and band, force 0,1 and speed 0,1 give (0,0),
// (0,1), (1,0), (1,1). The workers and Tabulate both find a match's entry as index / matches, so
// they rely on this order.
std::vector<MatchSetup> Combinations(const SimConfig& c) {
    std::vector<MatchSetup> all;
    for (const auto& level : c.levels)
        for (BotType bot : c.bots)
            for (const AccuracyBand& band : c.accuracy)
                for (int force : c.force)
                    for (int speed : c.speed) all.push_back({level, bot, band, force, speed});
    return all;
}

// Indices of one run never share a seed, as the odd multipliers and the shifts map 64-bit values
// one to one, with unsigned wrap-around as part of it. The + 1 matters for seed 0 and index 0: z
// would start at 0, and the steps below turn 0 into 0.
std::uint64_t MatchSeed(std::uint64_t seed, std::uint64_t index) {
    // splitmix64 of the pair: neighbouring indices get unrelated seeds.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace ink::sim
