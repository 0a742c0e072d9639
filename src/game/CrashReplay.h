#pragma once
// A crash leaves a replay. Once armed, a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or an
// uncaught exception writes, beside the save files:
//   crash-replay.jsonl   the run's recording up to the crash (its end line names the crash)
//   crash-note.txt       what happened, on which frame, and how to replay it
//   crash-save/          the save files as they were when the run started (the replay starts from them)
// and prints where they are. The handler only copies out what was prepared before: the recorder's
// fixed buffer and the starting save's bytes, with open(2), write(2) and mkdir(2).
#include <filesystem>
#include <string>
#include <vector>

#include "src/game/Replay.h"

namespace ink {

class CrashReplay {
public:
    struct SaveCopy {
        std::string name;
        std::string bytes;
    };
    static void Arm(const Recorder& recorder, const std::filesystem::path& folder,
                    std::vector<SaveCopy> save);
    static void Disarm();
    // The save files of a folder (IsSaveFile), to hand to Arm before the run changes them.
    static std::vector<SaveCopy> ReadSave(const std::filesystem::path& folder);
};

}  // namespace ink
