#pragma once
// One save file: a JSON object of key -> value, read from disk on first use and kept in memory, written
// back by Flush only when something changed. Used through SaveFiles; main thread only.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class SaveFile {
public:
    explicit SaveFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    // nullptr when the key is absent.
    const nlohmann::json* Find(std::string_view key);
    void Set(std::string_view key, nlohmann::json value);
    void Erase(std::string_view key);
    bool Has(std::string_view key) { return Find(key) != nullptr; }

    // Logs once per key until the key is written again.
    void ReportUnreadable(std::string_view key, std::string_view reason);

    // Empties the file in memory and removes it (and its backup) from disk; a removal that fails is
    // retried by the next Flush.
    void Delete();

    bool NeedsFlush() const { return dirty_ || deletePending_; }
    // Writes pending changes; true when nothing is left pending.
    bool Flush();

private:
    void EnsureLoaded();
    void RestoreFromBackup();
    void ReportWriteFailure(const std::string& error);
    void ReportWriteSuccess();

    std::filesystem::path path_;
    nlohmann::json data_ = nlohmann::json::object();
    std::set<std::string, std::less<>> unreadableKeys_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool deletePending_ = false;
    // Whether the file on disk is a copy we read or wrote ourselves; only such a copy may become the
    // backup, so a damaged file never replaces a good backup.
    bool diskCopyGood_ = false;
    bool failing_ = false;        // inside a streak of failed writes: logged at its start only
    bool backupFailing_ = false;  // same for keeping the backup
};

}  // namespace eng
