#pragma once
// What the game benchmarks share: a scratch save folder, this thread's processor time, and the game
// started as the program starts it.
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/MainScene.h"
#include "engine/platform/Analytics.h"
#include "engine/save/SaveFiles.h"

namespace bench {

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// A save folder of this process's own under the temporary folder (two runs at once must not share
// one), emptied before and removed after.
inline std::filesystem::path ScratchFolder(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
}

class Saves {
public:
    explicit Saves(const char* name) : path_(ScratchFolder(name)) {
        std::filesystem::remove_all(path_);
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(path_);
        eng::Analytics::ResetForTests();
    }
    ~Saves() {
        eng::Analytics::ResetForTests();
        eng::SaveFiles::ResetForTests();
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path path_;
};

// Every template registered, the data checked, the main scene built.
inline bool StartGame() {
    ink::RegisterContent();
    if (!ink::CheckGameData()) return false;
    ink::BuildMainScene();
    return true;
}

}  // namespace bench
