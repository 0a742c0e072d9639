// The real inkbrawl-sim on a tiny run: the table it prints, the same table for one worker and for
// two, and a bad command line refused before any match is played.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
    // Stays -1 when the tool could not be started or did not exit by itself, so it cannot pass for
    // one of the tool's own codes.
    int exitCode = -1;
    std::string out;  // standard output only
};

// Goes through the shell, which splits the arguments. Normally the error stream is dropped so that
// two tables can be compared exactly; withErrors merges it into out, so that a refusal's message
// can be searched.
ToolRun Sim(const std::string& arguments, bool withErrors = false) {
    const std::string command = "SDL_AUDIODRIVER=dummy " INKBRAWL_BINARY_DIR "/inkbrawl-sim " + arguments +
                                (withErrors ? " 2>&1" : " 2>/dev/null");
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    // Reads to the end before closing, so that the tool can finish writing; pclose then waits for
    // it and returns its status.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// No quoting is understood. An empty field after a final comma would be lost: "a,b," gives two
// fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    return fields;
}

TEST(SimToolTest, ATinyRunPrintsOneRowPerCombinationAndTheSameTableForAnyNumberOfWorkers) {
    const std::string run = "--levels CannonYard,PendulumBridge --bots Hard --matches 3 --seed 7 --quiet";
    const ToolRun one = Sim(run + " --jobs 1 --format csv");
    const ToolRun two = Sim(run + " --jobs 2 --format csv");
    ASSERT_EQ(one.exitCode, 0) << one.out;
    ASSERT_EQ(two.exitCode, 0) << two.out;
    // Compared byte for byte, so the order of the rows counts too: neither the results nor their
    // order may depend on which worker finishes first.
    EXPECT_EQ(one.out, two.out);

    std::stringstream lines(one.out);
    std::string header;
    std::getline(lines, header);
    // Searching backwards from position 0 can only match at the start, so this checks a prefix and
    // leaves the later columns open.
    EXPECT_EQ(header.rfind("level,bot,accuracy,force,speed,matches,wins,win_rate,ci95_lo,ci95_hi", 0), 0u);
    int rows = 0;
    for (std::string line; std::getline(lines, line); ++rows) {
        const auto f = Fields(line);
        // Fatal, because the checks below read up to field 14.
        ASSERT_EQ(f.size(), 15u) << line;
        EXPECT_EQ(f[5], "3") << line;   // every match played
        EXPECT_EQ(f[14], "0") << line;  // none failed
        // Every match ended one of the three ways, after some fighting.
        EXPECT_EQ(std::stoi(f[11]) + std::stoi(f[12]) + std::stoi(f[13]), 3) << line;
        EXPECT_GT(std::stod(f[10]), 0.0) << line;
        const double rate = std::stod(f[7]), lo = std::stod(f[8]), hi = std::stod(f[9]);
        // Equality has to be allowed: with 0 wins of 3 both the rate and the lower bound are 0,
        // and with 3 of 3 the rate and the upper bound are 1.
        EXPECT_LE(lo, rate);
        EXPECT_GE(hi, rate);
    }
    EXPECT_EQ(rows, 2);

    // The Markdown table has the same rows.
    const ToolRun md = Sim(run + " --jobs 2");
    ASSERT_EQ(md.exitCode, 0);
    EXPECT_NE(md.out.find("| level | bot | accuracy |"), std::string::npos) << md.out;
    // The band 0.50-0.90 and the levels 0 and 0 were not asked for; they are the defaults, one
    // value each, which is why two levels and one bot make just two rows.
    EXPECT_NE(md.out.find("| PendulumBridge | Hard | 0.50-0.90 | 0 | 0 | 3 |"), std::string::npos) << md.out;
}

TEST(SimToolTest, BadInputExitsTwoBeforeAnyMatch) {
    const ToolRun level = Sim("--levels Atlantis --matches 1", true);
    EXPECT_EQ(level.exitCode, 2);
    EXPECT_NE(level.out.find("inkbrawl-sim: unknown level \"Atlantis\""), std::string::npos) << level.out;
    // The -1 is read as the value of --matches and not as another option, so the message is about
    // the number.
    const ToolRun count = Sim("--matches -1", true);
    EXPECT_EQ(count.exitCode, 2);
    EXPECT_NE(count.out.find("--matches must be"), std::string::npos) << count.out;
}

}  // namespace
