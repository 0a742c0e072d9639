/*
 * Copies save files between a folder and a key-value store as base64 text. Restore fills the
 * folder from the store and records a stamp for each file; each Sync scans again, writes the files
 * whose stamp differs and removes the keys of files that have gone. stored_ links the two: it
 * lists what the store is taken to hold, so Restore has to run before the first Sync.
 */
#include "engine/platform/SaveMirror.h"

#include <sys/stat.h>

#include <array>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/save/AtomicFile.h"

namespace eng {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A stored key names a file in the folder: nothing that could lead out of it.
bool PlainFileName(std::string_view name) {
    // Refuses "../x" for its slash, for example; backslashes and embedded zero bytes are refused
    // too.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool EndsWith(std::string_view name, std::string_view end) {
    return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
}

// The save writer's temporary file is never a save of its own, and the event log (".jsonl") only
// grows: the page keeps neither.
bool Temporary(std::string_view name) {
    return EndsWith(name, ".tmp") || EndsWith(name, ".jsonl");
}

}  // namespace

SaveMirror::SaveMirror(KeyValueStore& store, std::filesystem::path folder, std::string prefix)
    : store_(store), folder_(std::move(folder)), prefix_(std::move(prefix)) {}

std::string SaveMirror::EncodeBase64(std::string_view bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Packs three bytes into 24 bits, read back as four 6-bit indexes: "Man" becomes "TWFu".
        // The casts to unsigned char stop bytes from 0x80 up being sign-extended over their
        // neighbours.
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left, padded to four characters: "M" gives "TQ==" and "Ma" gives
    // "TWE=".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += two ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> SaveMirror::DecodeBase64(std::string_view text) {
    // The reverse of kAlphabet, built once; -1 marks characters outside it.
    static const std::array<int, 256> values = [] {
        std::array<int, 256> v{};
        v.fill(-1);
        for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = i;
        return v;
    }();
    // Unpadded text is refused; empty text passes and decodes to no bytes, as an empty file needs.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int q[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<std::size_t>(k)];
            // Padding counts only in the last two places of the last group; elsewhere "=" falls
            // through and is refused.
            if (c == '=' && last && k >= 2) {
                q[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return std::nullopt;  // "=" only at the very end
            q[k] = values[static_cast<unsigned char>(c)];
            if (q[k] < 0) return std::nullopt;
        }
        const unsigned v = static_cast<unsigned>(q[0] << 18 | q[1] << 12 | q[2] << 6 | q[3]);
        out += static_cast<char>(v >> 16 & 255);
        // Each "=" stands for one byte less: "TWE=" yields two bytes, "TQ==" one.
        if (pad < 2) out += static_cast<char>(v >> 8 & 255);
        if (pad < 1) out += static_cast<char>(v & 255);
    }
    return out;
}

std::map<std::string, SaveMirror::Stamp> SaveMirror::Scan() const {
    std::map<std::string, Stamp> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (Temporary(name)) continue;
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // The time is in nanoseconds: 2 s and 5 ns make 2000000005. The inode can still tell a
        // replaced file from its predecessor when size and time are equal.
        files[name] = {static_cast<std::uintmax_t>(st.st_size),
                       static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                       static_cast<unsigned long long>(st.st_ino)};
    }
    return files;
}

int SaveMirror::Restore() {
    int restored = 0;
    for (const std::string& key : store_.Keys(prefix_)) {
        // Relies on Keys returning only keys that begin with the prefix.
        const std::string name = key.substr(prefix_.size());
        if (!PlainFileName(name) || Temporary(name)) {
            Log::Error("The stored save \"{}\" does not name a save file; it is left out", key);
            continue;
        }
        const std::optional<std::string> text = store_.Get(key);
        if (!text) continue;
        std::optional<std::string> bytes = DecodeBase64(*text);
        // Damaged beyond decoding: the text itself goes to the folder, where the save files set
        // it aside as damaged and read its last good copy.
        if (!bytes) {
            Log::Error("The stored save {} is damaged (not base64)", name);
            bytes = *text;
        }
        const AtomicWriteResult written = WriteFileAtomically(folder_ / name, *bytes, false);
        if (!written.Ok()) {
            Log::Error("The stored save {} could not be restored: {}", name, written.error);
            continue;
        }
        ++restored;
    }
    // Marks the restored files as stored, so the first Sync does not write them all back.
    stored_ = Scan();
    return restored;
}

bool SaveMirror::Sync() {
    const std::map<std::string, Stamp> now = Scan();
    bool ok = true;
    std::string error;
    for (const auto& [name, stamp] : now) {
        const auto known = stored_.find(name);
        if (known != stored_.end() && known->second == stamp) continue;
        std::string bytes, readError;
        bool missing = false;
        if (!ReadWholeFile(folder_ / name, bytes, missing, readError)) continue;  // gone since the scan
        std::string refused = store_.Set(prefix_ + name, EncodeBase64(bytes));
        if (!refused.empty()) {
            ok = false;
            error = name + ": " + refused;
            // The old stamp stays, so the next Sync sees a difference and tries again; the other
            // files still get their turn.
            continue;
        }
        // The stamp dates from before the read, so a file changed in between differs at the next
        // scan and is written again.
        stored_[name] = stamp;
    }
    for (auto it = stored_.begin(); it != stored_.end();) {
        if (now.count(it->first)) {
            ++it;
            continue;
        }
        store_.Remove(prefix_ + it->first);
        it = stored_.erase(it);
    }
    // Logs only when the state flips, as Sync runs every frame. With several refusals the message
    // names the last one.
    if (!ok && !failing_) Log::Error("The saves could not be kept in the browser's storage ({})", error);
    if (ok && failing_) Log::Info("The saves are kept in the browser's storage again");
    failing_ = !ok;
    // Kept after a recovery, so lastError can be set while failing is false.
    if (!ok) lastError_ = error;
    return ok;
}

}  // namespace eng
