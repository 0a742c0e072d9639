#include "engine/save/SaveFile.h"

#include <cstdio>
#include <utility>

#include "engine/log/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveText.h"

namespace eng {
namespace {

enum class ReadOutcome { Ok, Missing, Damaged };

// A good save file is a regular file holding a JSON object whose checksum matches (or that has none,
// from an earlier version); any failure at all while reading it counts as damage.
ReadOutcome ReadObject(const std::filesystem::path& path, nlohmann::json& out, std::string& reason) {
    std::string text;
    bool missing = false;
    if (!ReadWholeFile(path, text, missing, reason))
        return missing ? ReadOutcome::Missing : ReadOutcome::Damaged;
    reason = DecodeSaveText(text, out);
    return reason.empty() ? ReadOutcome::Ok : ReadOutcome::Damaged;
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path) : path_(std::move(path)) {}

const nlohmann::json* SaveFile::Find(std::string_view key) {
    EnsureLoaded();
    const auto it = data_.find(key);
    return it == data_.end() ? nullptr : &*it;
}

void SaveFile::Set(std::string_view key, nlohmann::json value) {
    EnsureLoaded();
    if (key == kSaveChecksumKey) {
        // Kept for the file's checksum; a value under it would make the file read as damaged.
        Log::Error("save key \"{}\" is reserved; not saved in {}", key, path_.string());
        return;
    }
    unreadableKeys_.erase(std::string(key));
    const auto it = data_.find(key);
    if (it != data_.end()) {
        // Games write the same value over and over; an unchanged value costs no disk write.
        if (*it == value) return;
        *it = std::move(value);
    } else {
        data_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
}

void SaveFile::Erase(std::string_view key) {
    EnsureLoaded();
    unreadableKeys_.erase(std::string(key));
    const auto it = data_.find(key);
    if (it == data_.end()) return;
    data_.erase(it);
    dirty_ = true;
}

void SaveFile::ReportUnreadable(std::string_view key, std::string_view reason) {
    if (!unreadableKeys_.emplace(key).second) return;
    Log::Error("save key \"{}\" in {} cannot be read ({}); using the default", key, path_.string(), reason);
}

void SaveFile::Delete() {
    loaded_ = true;
    data_ = nlohmann::json::object();
    unreadableKeys_.clear();
    dirty_ = false;
    diskCopyGood_ = false;
    deletePending_ = true;
    Flush();
}

bool SaveFile::Flush() {
    if (deletePending_) {
        // The backup goes first: a backup left without its file must never come back as the file.
        for (const char* suffix : {".bak", "", ".tmp"}) {
            if (std::string error = RemoveFileIfPresent(WithSuffix(path_, suffix)); !error.empty()) {
                ReportWriteFailure(error);
                return false;
            }
        }
        deletePending_ = false;
        ReportWriteSuccess();
    }
    if (!dirty_) return true;

    std::string text;
    try {
        text = EncodeSaveText(data_);
    } catch (const nlohmann::json::type_error&) {
        Log::Warning("save file {} holds text that is not valid UTF-8; the bad bytes are saved as U+FFFD",
                     path_.string());
        text = EncodeSaveText(data_, true);
        DecodeSaveText(text, data_);  // memory now matches the disk, so this is said once
    }

    const AtomicWriteResult result = WriteFileAtomically(path_, text, diskCopyGood_);
    if (!result.backupError.empty()) {
        if (!backupFailing_) Log::Warning("save file {}: {}", path_.string(), result.backupError);
        backupFailing_ = true;
    } else if (result.Ok()) {
        backupFailing_ = false;
    }
    if (!result.Ok()) {
        ReportWriteFailure(result.error);
        return false;
    }
    dirty_ = false;
    diskCopyGood_ = true;
    ReportWriteSuccess();
    return true;
}

void SaveFile::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    std::string reason;
    switch (ReadObject(path_, data_, reason)) {
        case ReadOutcome::Ok:
            diskCopyGood_ = true;
            return;
        case ReadOutcome::Missing:
            // A stop between setting a damaged file aside and putting the good copy back, or a file
            // lost some other way: the last good copy is the progress.
            if (std::error_code ec; std::filesystem::exists(WithSuffix(path_, ".bak"), ec)) {
                Log::Error("save file {} is missing", path_.string());
                RestoreFromBackup();
            }
            return;
        case ReadOutcome::Damaged:
            break;
    }

    // Keep the damaged bytes for whoever wants to look at them, and go on without them.
    const std::filesystem::path aside = WithSuffix(path_, ".corrupt");
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        Log::Error("save file {} is damaged ({}); moved it aside to {}", path_.string(), reason,
                   aside.string());
    } else {
        Log::Error("save file {} is damaged ({}) and could not be moved aside", path_.string(), reason);
    }
    RestoreFromBackup();
}

void SaveFile::RestoreFromBackup() {
    const std::filesystem::path backup = WithSuffix(path_, ".bak");
    nlohmann::json restored;
    std::string reason;
    switch (ReadObject(backup, restored, reason)) {
        case ReadOutcome::Ok:
            data_ = std::move(restored);
            Log::Warning("restored save file {} from its last good copy {}", path_.string(), backup.string());
            // Put a good file back in place now: the backup alone would not be found after a restart.
            dirty_ = true;
            Flush();
            return;
        case ReadOutcome::Missing:
            break;
        case ReadOutcome::Damaged:
            Log::Warning("the last good copy {} is damaged too ({})", backup.string(), reason);
            break;
    }
    Log::Warning("save file {} starts empty; its values read as their defaults", path_.string());
}

void SaveFile::ReportWriteFailure(const std::string& error) {
    if (!failing_) {
        Log::Error("could not save {} ({}); the values stay in memory and saving is retried", path_.string(),
                   error);
    }
    failing_ = true;
}

void SaveFile::ReportWriteSuccess() {
    if (failing_) Log::Info("saved {} again after earlier failures", path_.string());
    failing_ = false;
}

}  // namespace eng
