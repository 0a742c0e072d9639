#pragma once
// A copy of the save folder kept in a store that outlives the program: in the browser the folder
// lives in memory and the page's localStorage keeps the files across reloads.
//
//   SaveMirror mirror(store, SaveFiles::Folder());
//   mirror.Restore();   // once, before anything reads a save
//   mirror.Sync();      // after every frame and when the page goes away: changed files written
//
// The writer's temporary files and the event log (".jsonl") are not kept. Each file is one key,
// "<prefix><file name>", its bytes in base64 (the store holds text). Sync writes only files that changed
// since the last Sync and removes the keys of files that are gone; a refused write (a full store) is logged
// once per streak, the file is tried again by the next Sync, and the game's files in the folder stay as they
// are. Restored files go through the save files' own rules: a damaged one is set aside and its last good copy
// read.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::vector<std::string> Keys(std::string_view prefix) = 0;
    virtual std::optional<std::string> Get(std::string_view key) = 0;
    // Empty when stored, else why not (the store is full, it is switched off).
    virtual std::string Set(std::string_view key, std::string_view value) = 0;
    virtual void Remove(std::string_view key) = 0;
};

class SaveMirror {
public:
    static constexpr std::string_view kDefaultPrefix = "inkbrawl/save/";

    SaveMirror(KeyValueStore& store, std::filesystem::path folder,
               std::string prefix = std::string(kDefaultPrefix));

    // Writes every stored file into the folder; returns how many. A key that does not name a plain
    // file is logged and skipped.
    int Restore();
    // True when the store holds the folder as it is now.
    bool Sync();
    bool failing() const { return failing_; }
    const std::string& lastError() const { return lastError_; }

    static std::string EncodeBase64(std::string_view bytes);
    // nullopt for text that is not base64.
    static std::optional<std::string> DecodeBase64(std::string_view text);

private:
    struct Stamp {
        std::uintmax_t size = 0;
        long long mtime = 0;
        unsigned long long inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Scan() const;

    KeyValueStore& store_;
    std::filesystem::path folder_;
    std::string prefix_;
    std::map<std::string, Stamp> stored_;  // the files as they were when last stored
    bool failing_ = false;
    std::string lastError_;
};

}  // namespace eng
