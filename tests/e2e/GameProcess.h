#pragma once
// The game's program started as a person would start it, through the shell, with its output read
// whole: the end-to-end tests' one way to run it.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace e2e {

struct GameProcess {
    int exitCode = -1;
    bool killed = false;  // ended by a signal, or the shell saying so (128 + the signal)
    std::string output;   // stdout, and stderr unless `errors` sends it elsewhere
};

// `environment` goes before the program ("NAME=value ..."); `errors` is the shell's redirection of
// stderr (into stdout by default).
inline GameProcess RunGameProcess(const std::string& arguments, const std::string& environment = "",
                                  const std::string& errors = "2>&1") {
    const std::string command = environment + " SDL_AUDIODRIVER=dummy " INKBRAWL_BINARY_DIR "/inkbrawl " +
                                arguments + " " + errors;
    GameProcess run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.killed = WIFSIGNALED(status) || run.exitCode > 128;
    return run;
}

}  // namespace e2e
