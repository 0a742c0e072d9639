/*
 * Leaves a replay, a note and the starting save files behind when the process dies from a fatal
 * signal or an uncaught exception. ReadSave takes the save bytes, and Arm stores them with every
 * path in one shared Prepared before it installs the handlers. OnSignal and OnTerminate both end
 * in WriteAll, which reads that state and the recorder and writes the files with plain system
 * calls. Two atomic flags guard it: one says the state is ready, the other lets a single report
 * through per arming. ReadSave has to run before the game changes the saves, and the recorder has
 * to live until Disarm.
 */
#include "src/game/CrashReplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>

namespace ink {

namespace fs = std::filesystem;

namespace {

// Arm and Disarm both walk this list, so a signal added here is installed and reset together. It
// also needs a case in SignalName, or the note just says "a fatal signal".
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler reads, made before any crash.
struct Prepared {
    // Borrowed, not owned: WriteAll reads through it at the moment of the crash. It is set
    // whenever armed is true.
    const Recorder* recorder = nullptr;
    std::string replayPath, notePath, saveDir;
    // savePaths[i] is the target of save[i]; the paths are joined in Arm because building a string
    // in the handler could allocate.
    std::vector<std::string> savePaths;
    std::vector<CrashReplay::SaveCopy> save;
    std::terminate_handler previousTerminate = nullptr;
    char reason[512] = {};
};

// Arm makes the first call, so the construction of the static is over before a handler can reach
// it.
Prepared& State() {
    static Prepared p;
    return p;
}

std::atomic<bool> armed{false};
// Set by the first report. std::abort in OnTerminate raises SIGABRT and so enters OnSignal too;
// this flag stops that second pass from overwriting the exception's text in the note.
std::atomic<bool> written{false};
alignas(16) char altStack[64 * 1024];

// write may take fewer bytes than asked, so the loop goes on from where it stopped. On an error or
// a zero count the rest is dropped, as there is nobody to report it to.
void Put(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void PutBytes(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// A number as decimal text, without the library.
void PutNumber(int fd, long value) {
    // Room for a 64-bit long: 19 digits and a sign. Digits fill from the end, and the loop leaves
    // index 0 free for the sign. For -42, '2' goes to 23, '4' to 22 and '-' to 21, and three bytes
    // are written.
    char digits[24];
    int i = sizeof digits;
    const bool negative = value < 0;
    // Negated as unsigned, since negating the smallest long would overflow.
    unsigned long v = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // The body runs at least once, so zero prints as "0".
    do {
        digits[--i] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && i > 1);
    if (negative) digits[--i] = '-';
    PutBytes(fd, digits + i, sizeof digits - static_cast<std::size_t>(i));
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV (a bad memory access)";
        case SIGBUS:
            return "SIGBUS (a bad memory access)";
        case SIGFPE:
            return "SIGFPE (an arithmetic fault)";
        case SIGILL:
            return "SIGILL (an illegal instruction)";
        case SIGABRT:
            return "SIGABRT (the program aborted)";
        default:
            return "a fatal signal";
    }
}

// Async-signal-safe: only open, write, close and mkdir on prepared memory.
void WriteAll(const char* reason) {
    // armed is tested first, so a call while disarmed does not use up the one report.
    if (!armed.load() || written.exchange(true)) return;
    Prepared& p = State();
    const Recorder& r = *p.recorder;
    const std::size_t size = r.cutAt();
    // The end line has to agree with the bytes kept: a full recorder is closed at its last
    // complete frame. The note below still gives frame(), where the crash happened.
    const long frames = r.full() ? r.completeFrame() : r.frame();

    int fd = ::open(p.replayPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        PutBytes(fd, r.data(), size);
        // For 120 frames the closing line is {"f":120,"e":"end","frames":120,"crash":1}.
        Put(fd, "{\"f\":");
        PutNumber(fd, frames);
        Put(fd, ",\"e\":\"end\",\"frames\":");
        PutNumber(fd, frames);
        Put(fd, ",\"crash\":1}\n");
        ::close(fd);
    }
    ::mkdir(p.saveDir.c_str(), 0755);
    // A copy that can't be opened is skipped, and the remaining ones are still written.
    for (std::size_t i = 0; i < p.save.size(); ++i) {
        const int s = ::open(p.savePaths[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (s < 0) continue;
        PutBytes(s, p.save[i].bytes.data(), p.save[i].bytes.size());
        ::close(s);
    }
    fd = ::open(p.notePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        Put(fd, "Inkbrawl crashed: ");
        Put(fd, reason);
        Put(fd, ", on frame ");
        PutNumber(fd, r.frame());
        Put(fd, ".\nThe recording up to the crash: ");
        Put(fd, p.replayPath.c_str());
        if (r.full()) {
            Put(fd, "\n(it was cut at frame ");
            PutNumber(fd, frames);
            Put(fd, ": the run was longer than the recording keeps)");
        }
        Put(fd, "\nThe save files it starts from: ");
        Put(fd, p.saveDir.c_str());
        Put(fd,
            "\nTo watch it again, copy that folder and replay against the copy:\n  inkbrawl --save-dir COPY "
            "--replay ");
        Put(fd, p.replayPath.c_str());
        Put(fd, "\n");
        ::close(fd);
    }
    Put(STDERR_FILENO, "inkbrawl: crashed: ");
    Put(STDERR_FILENO, reason);
    Put(STDERR_FILENO, "\ninkbrawl: the replay of the crash is in ");
    Put(STDERR_FILENO, p.replayPath.c_str());
    Put(STDERR_FILENO, "\ninkbrawl: a note about it is in ");
    Put(STDERR_FILENO, p.notePath.c_str());
    Put(STDERR_FILENO, "\n");
}

// If the writing itself hits another fatal signal, the nested call finds written set, skips the
// report and ends the process.
void OnSignal(int sig) {
    WriteAll(SignalName(sig));
    // The default action now: the process ends as the signal meant (SA_RESETHAND restored it).
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void OnTerminate() {
    Prepared& p = State();
    const char* what = "an uncaught exception";
    std::string text;
    // Rethrowing is the way to get from an exception_ptr to what(). Strings are fine here, as this
    // is no signal handler.
    if (auto e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            text = std::string("an uncaught exception: ") + ex.what();
        } catch (...) {
            text = "an uncaught exception of an unknown type";
        }
        // At most 511 characters are copied; the last byte stays zero from the initialiser and
        // ends the text.
        std::strncpy(p.reason, text.c_str(), sizeof p.reason - 1);
        what = p.reason;
    }
    WriteAll(what);
    std::abort();
}

}  // namespace

std::vector<CrashReplay::SaveCopy> CrashReplay::ReadSave(const fs::path& folder) {
    std::vector<SaveCopy> copies;
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing: the loop ends,
    // and what was gathered so far, perhaps nothing, is returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !IsSaveFile(it->path())) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        copies.push_back({it->path().filename().string(), bytes.str()});
    }
    // Directory order is unspecified; sorting gives the same list for the same files.
    std::sort(copies.begin(), copies.end(),
              [](const SaveCopy& a, const SaveCopy& b) { return a.name < b.name; });
    return copies;
}

void CrashReplay::Arm(const Recorder& recorder, const fs::path& folder, std::vector<SaveCopy> save) {
    Prepared& p = State();
    p.recorder = &recorder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    p.replayPath = (folder / "crash-replay.jsonl").string();
    p.notePath = (folder / "crash-note.txt").string();
    p.saveDir = (folder / "crash-save").string();
    p.save = std::move(save);
    p.savePaths.clear();
    for (const SaveCopy& c : p.save) p.savePaths.push_back((folder / "crash-save" / c.name).string());

    // An alternate stack belongs to the thread that sets it, here the one that calls Arm.
    stack_t stack{};
    stack.ss_sp = altStack;
    stack.ss_size = sizeof altStack;
    ::sigaltstack(&stack, nullptr);  // a stack overflow still finds room for the handler
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) ::sigaction(sig, &action, nullptr);
    p.previousTerminate = std::set_terminate(OnTerminate);
    // Cleared before armed is raised, and armed comes last: from then on WriteAll may read
    // everything set above.
    written = false;
    armed = true;
}

void CrashReplay::Disarm() {
    // A second call, or one without Arm, does nothing, so previousTerminate is restored only after
    // it was saved.
    if (!armed.exchange(false)) return;
    for (int sig : kSignals) ::signal(sig, SIG_DFL);
    std::set_terminate(State().previousTerminate);
    State().recorder = nullptr;
}

}  // namespace ink
