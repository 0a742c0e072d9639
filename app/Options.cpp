/*
 * Turns the command line into an Options value, or into an exit code when the program should stop
 * at once. ParseOptions walks the arguments once from left to right, and a small helper inside it
 * takes an option's value from the argument that follows. Numbers go through ParseNumber, which
 * writes its result only when the whole text is good. The first bad option ends the parse with a
 * message and the usage text on stderr. Rules that concern two options at once wait until the loop
 * is over, so the order on the command line makes no difference to them.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/platform/AnalyticsCollector.h"
#include "engine/platform/LocalClock.h"

namespace ink::app {

const char* Usage() {
    return "usage: inkbrawl [options]\n"
           "  --headless         run without a window, sound or GPU\n"
           "  --frames N         stop after N frames\n"
           "  --autoplay         a scripted player plays the game\n"
           "  --autoplay-style S normal, still (draws, then stands still) or newcomer (shaky, slow)\n"
           "  --layout-check N   self-play checks every N frames that no text overlaps another or is cut\n"
           "  --seed N           seed the random source (a repeatable run)\n"
           "  --save-dir DIR     where the save files live (default: the XDG data folder)\n"
           "  --offline          behave as if there were no internet connection\n"
           "  --analytics-url URL  also post the analytics events to this http(s) collector\n"
           "  --screenshot FILE  write the last frame as a PNG\n"
           "  --screenshot-at N:FILE  also write frame N as a PNG (repeatable)\n"
           "  --fixed-step       each frame is 1/60 s of game time, however long it takes to draw\n"
           "  --window WxH       the window's size (default 540x960; 1080x1920 for a phone's full size)\n"
           "  --record FILE      write a recording of the run (input, fingerprints; implies --fixed-step)\n"
           "  --replay FILE      play a recording back and check it (exit 3 where it differs)\n"
           "  --date D           start the game's clock at D (YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS) and let it run\n"
           "  --solver-threads N solve the physics on N threads, 1 or 2 (the same results either way)\n"
           "  --ragdoll-demo     watch a fighter stand, walk and take a push\n"
           "  --render-demo      show the rendering demo scene\n"
           "  --help             show this text\n";
}

namespace {
// The whole text is a decimal number in [min, max]: no sign on unsigned values, no spaces, no
// saturation at the type's limit.
template <typename T>
bool ParseNumber(const char* text, T min, T max, T& out) {
    // A missing value arrives here as null, which strlen must not see.
    if (!text || !*text) return false;
    const char* end = text + std::strlen(text);
    T value{};
    // from_chars stops without an error at the first character it cannot use, so ptr must have
    // reached the end: "12x" yields 12 with ptr at the x and is refused. A number too large for T
    // comes back as an error in ec.
    const auto [ptr, ec] = std::from_chars(text, end, value, 10);
    if (ec != std::errc() || ptr != end || value < min || value > max) return false;
    out = value;
    return true;
}
}  // namespace

// exitCode stays -1 when the game should start, and becomes 0 after --help or 2 after an error. A
// repeated option replaces its earlier value, except --screenshot-at, which collects. --help acts
// when the loop reaches it, so a bad option before it still ends in 2.
ParseResult ParseOptions(int argc, char** argv) {
    ParseResult r;
    // Works on r by reference but returns a copy, which still holds the options read so far; the
    // caller has to look at exitCode before using them.
    auto fail = [&](const std::string& message) {
        std::fprintf(stderr, "inkbrawl: %s\n%s", message.c_str(), Usage());
        r.exitCode = 2;
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value, so a branch may call this only once. The next argument is taken
        // whatever it looks like: in "--frames --headless" the second word is read as the number
        // and refused.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        constexpr long kMaxLong = std::numeric_limits<long>::max();
        if (a == "--help" || a == "-h") {
            std::fputs(Usage(), stdout);
            r.exitCode = 0;
            return r;
        } else if (a == "--headless") {
            r.options.headless = true;
        } else if (a == "--frames") {
            // T is deduced from the limits and the target together, so the literal must be 0L to
            // match the long. The lower limit of 0 keeps -1, which means no limit, for a run
            // without this option.
            if (!ParseNumber(value("N"), 0L, kMaxLong, r.options.frames))
                return fail("--frames needs a whole number of frames, from 0 to " + std::to_string(kMaxLong));
        } else if (a == "--autoplay") {
            r.options.autoplay = true;
        } else if (a == "--autoplay-style") {
            const char* v = value("S");
            // A std::string cannot be built from null; the empty text matches no style and ends in
            // the error below.
            const std::string style = v ? v : "";
            if (style != "normal" && style != "still" && style != "newcomer")
                return fail("--autoplay-style needs normal, still or newcomer");
            r.options.autoplay = true;
            r.options.autoplayStyle = style;
        } else if (a == "--layout-check") {
            if (!ParseNumber(value("N"), 1, 1000000, r.options.layoutCheckEvery))
                return fail("--layout-check needs a whole number of frames, from 1 to 1000000");
            // Checking the layout is self-play's work, so this turns it on, and the option is
            // thereby refused beside --replay as well.
            r.options.autoplay = true;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!ParseNumber(value("N"), std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), seed))
                return fail("--seed needs a whole number from 0 to 18446744073709551615");
            // Optional rather than a special number, since 0 is a seed like the others: "--seed 0"
            // counts as seeded.
            r.options.seed = seed;
        } else if (a == "--solver-threads") {
            if (!ParseNumber(value("N"), 1, 2, r.options.solverThreads))
                return fail("--solver-threads needs 1 or 2");
        } else if (a == "--save-dir") {
            const char* v = value("DIR");
            if (!v || !*v) return fail("--save-dir needs a folder");
            r.options.saveDir = v;
        } else if (a == "--offline") {
            r.options.offline = true;
        } else if (a == "--analytics-url") {
            const char* v = value("URL");
            if (!v || !eng::AnalyticsCollector::IsAcceptableUrl(v))
                return fail("--analytics-url needs an http or https link");
            r.options.analyticsUrl = v;
        } else if (a == "--screenshot") {
            const char* v = value("FILE");
            if (!v || !*v) return fail("--screenshot needs a file name");
            r.options.screenshot = v;
        } else if (a == "--screenshot-at") {
            const char* raw = value("N:FILE");
            const std::string v = raw ? raw : "";
            // The first colon separates the two parts, so a file name may hold more of them:
            // "120:a:b.png" is frame 120 and the file "a:b.png".
            const auto colon = v.find(':');
            long frame = 0;
            // Tests for the colon come first because the later ones use its position. "120:" has
            // its colon at 3 and a size of 4, so 3 + 1 >= 4 refuses the empty file name.
            if (colon == std::string::npos || colon + 1 >= v.size() ||
                !ParseNumber(v.substr(0, colon).c_str(), 1L, kMaxLong, frame))
                return fail("--screenshot-at needs a frame number from 1 and a file name, as 120:menu.png");
            r.options.screenshotsAt.push_back({frame, v.substr(colon + 1)});
        } else if (a == "--fixed-step") {
            r.options.fixedStep = true;
        } else if (a == "--window") {
            const char* raw = value("WxH");
            const std::string v = raw ? raw : "";
            const auto x = v.find('x');
            int w = 0, h = 0;
            // In "1080x1920" the x is at 4, which gives 1080 and 1920. A second x would land in
            // the height's text and fail there as a trailing character, and "1080x" fails on its
            // empty height.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x).c_str(), 200, 8192, w) ||
                !ParseNumber(v.substr(x + 1).c_str(), 200, 8192, h))
                return fail("--window needs a size from 200x200 to 8192x8192, as 1080x1920");
            r.options.windowWidth = w;
            r.options.windowHeight = h;
        } else if (a == "--record" || a == "--replay") {
            const char* v = value("FILE");
            if (!v || !*v) return fail(a + " needs a file name");
            (a == "--record" ? r.options.record : r.options.replay) = v;
        } else if (a == "--crash-test") {
            // Not in the usage: the tests' way to see that a crash leaves its replay.
            const char* raw = value("N:KIND");
            const std::string v = raw ? raw : "";
            const auto colon = v.find(':');
            const std::string kind = colon == std::string::npos ? "" : v.substr(colon + 1);
            // Without a colon the kind is empty and this first test already fails, so the frame is
            // parsed only when there is a colon to cut at. Frames start at 1, which leaves the
            // default 0 to mean no crash.
            if ((kind != "signal" && kind != "exception") ||
                !ParseNumber(v.substr(0, colon).c_str(), 1L, kMaxLong, r.options.crashAtFrame))
                return fail("--crash-test needs a frame and signal or exception, as 120:signal");
            r.options.crashByException = kind == "exception";
        } else if (a == "--date") {
            const char* v = value("D");
            // Parsed here only to check it; the text itself is kept, and the clock parses it again
            // when the game starts.
            if (!v || !eng::LocalClock::ParseSetting(v))
                return fail("--date needs a date as 2026-12-24 or 2026-12-24T18:30:00");
            r.options.date = v;
        } else if (a == "--ragdoll-demo") {
            r.options.ragdollDemo = true;
        } else if (a == "--render-demo") {
            r.options.renderDemo = true;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    const Options& o = r.options;
    if (!o.replay.empty()) {
        if (!o.record.empty()) return fail("--replay plays a recording back; it cannot record one too");
        if (o.autoplay) return fail("--replay plays the recorded input; self-play cannot join in");
        // o.seed asks whether a seed was given, not whether it is nonzero, and frames >= 0 also
        // catches "--frames 0". A window size is not refused, but the recorded one replaces it in
        // RunRecording::Prepare.
        if (o.seed || o.frames >= 0 || o.offline)
            return fail("--replay takes the seed, the length and the connection from the recording");
    }
    return r;
}

}  // namespace ink::app
