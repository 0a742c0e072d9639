#pragma once
// The save-file package: typed values under string keys, in the default file or in a named file
// ("IdleData.save", "CurrenciesData.save"; any UTF-8 name without a path separator).
//
// - Files live in one folder: SetFolder, else $XDG_DATA_HOME/inkbrawl, else ~/.local/share/inkbrawl.
//   The folder is created by the first write.
// - A file is read once, on first use, and kept in memory. Save marks its file dirty; Flush writes
//   every dirty file atomically (see AtomicFile.h) and keeps the previous good copy as "<name>.bak".
//   The app flushes at the end of each frame and on pause and quit, so many saves in one frame cost one
//   write per file, and a value read right after it was saved is the saved value.
// - Each file carries a checksum of its contents (SaveText.h). Any fault in reading a file counts as
//   damage: bad JSON, a failed checksum, a number out of range, nesting deeper than kMaxSaveDepth, a
//   FIFO, device or folder in its place, or a size no save file has. A damaged file is moved aside to
//   "<name>.corrupt", logged once and restored from "<name>.bak" when that copy is good, else read as
//   empty. A missing file with a good "<name>.bak" is restored from it too. A failed write is logged once per
//   streak of failures and retried by the next Flush; the values stay readable from memory meanwhile.
// - A key that is absent reads as the caller's default; a stored value of the wrong type reads as the
//   default too and is logged once. How each type is stored: SaveValueCodec.h (enums as integers).
//
// Main thread only: there is no locking.
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log/Log.h"
#include "engine/save/SaveValueCodec.h"

namespace eng {

class SaveFile;

class SaveFiles {
public:
    static constexpr std::string_view kDefaultFile = "default.save";

    // Flushes pending changes to the old folder first, then forgets every cached file.
    static void SetFolder(std::filesystem::path folder);
    static std::filesystem::path Folder();
    static std::filesystem::path DefaultFolder();
    // Where a file of that name lives (no check of the name).
    static std::filesystem::path PathOf(std::string_view file = kDefaultFile);

    template <typename T>
    static void Save(std::string_view key, const T& value, std::string_view file = kDefaultFile) {
        nlohmann::json encoded;
        try {
            encoded = EncodeSaveValue(value);
        } catch (const std::exception& e) {
            Log::Error("cannot save key \"{}\" in {}: {}", key, file, e.what());
            return;
        }
        SaveJson(key, std::move(encoded), file);
    }

    template <typename T>
    static T Load(std::string_view key, T defaultValue, std::string_view file = kDefaultFile) {
        std::optional<T> value = TryLoad<T>(key, file);
        return value ? std::move(*value) : std::move(defaultValue);
    }
    // So that Load("player_name", "Player") reads a string, not a pointer.
    static std::string Load(std::string_view key, const char* defaultValue,
                            std::string_view file = kDefaultFile) {
        return Load<std::string>(key, std::string(defaultValue), file);
    }

    // nullopt when the key is absent or holds something that is not a T (the latter is logged once).
    template <typename T>
    static std::optional<T> TryLoad(std::string_view key, std::string_view file = kDefaultFile) {
        const nlohmann::json* stored = FindJson(key, file);
        if (stored == nullptr) return std::nullopt;
        T value{};
        const std::string error = DecodeSaveValue(*stored, value);
        if (!error.empty()) {
            ReportUnreadable(key, file, error);
            return std::nullopt;
        }
        return value;
    }

    static bool HasKey(std::string_view key, std::string_view file = kDefaultFile);
    static void DeleteKey(std::string_view key, std::string_view file = kDefaultFile);
    // Removes the file, its last good copy and its cached values.
    static void DeleteFile(std::string_view file);

    // Gives a save file (and its last good copy) a new name, for a file the game has renamed since it
    // was released. Moves only when `from` is on disk and `to` is not, so it happens once and never
    // replaces anything: with both present, `to` wins and `from` is left where it is. Pending changes
    // are written first. True when the file was moved.
    static bool MoveFile(std::string_view from, std::string_view to);

    // The raw stored value, nullptr when absent.
    static const nlohmann::json* FindJson(std::string_view key, std::string_view file = kDefaultFile);
    static void SaveJson(std::string_view key, nlohmann::json value, std::string_view file = kDefaultFile);

    // Writes every dirty file; true when everything is on disk. The named files go first and the
    // default file last: what the default file books (a chest-room visit done) may refer to what a
    // named file holds (the skin it won), so a stop between the writes replays the booking instead of
    // losing the prize.
    static bool Flush();
    static bool HasUnsavedChanges();

    // Drops every cache (unsaved changes included) and the folder override, so a test starts clean and
    // can simulate a restart by pointing at the same folder again.
    static void ResetForTests();

private:
    // nullptr (and one log line) for a name that is not a plain file name.
    static SaveFile* Open(std::string_view file);
    static void ReportUnreadable(std::string_view key, std::string_view file, std::string_view reason);
};

}  // namespace eng
