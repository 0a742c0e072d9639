#pragma once
// What the game benchmarks share: a scratch save folder, this thread's processor time, and the game
// started as the program starts it.
#include <time.h>

#include <filesystem>

#include "content/MainScene.h"
#include "engine/platform/Analytics.h"
#include "engine/save/SaveFiles.h"

namespace bench {

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// A save folder of its own under the temporary folder, emptied before and removed after.
class Saves {
public:
    explicit Saves(const char* name) : path_(std::filesystem::temp_directory_path() / name) {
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
