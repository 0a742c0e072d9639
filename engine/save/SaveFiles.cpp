/*
 * Keeps one process-wide table of save files by name and hands each read, write or delete of a key
 * to its entry, which Open creates on first use. Changes gather in those entries until Flush
 * writes them. An entry keeps the path it was opened with, so SetFolder and MoveFile flush first
 * and then drop the entries whose path or contents no longer hold. A pointer from FindJson points
 * into an entry and dies with it.
 */
#include "engine/save/SaveFiles.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"

namespace eng {
namespace {

// The map owns the files; std::less<> lets a string_view be looked up without building a string.
// No folder set means DefaultFolder is worked out at each call.
struct State {
    std::optional<std::filesystem::path> folder;
    std::map<std::string, std::unique_ptr<SaveFile>, std::less<>> files;
    std::set<std::string, std::less<>> badNamesLogged;
};

State& Current() {
    static State state;
    return state;
}

// An unset or empty HOME falls back to the user's entry in the password database; an empty result
// means neither gave a folder.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    // Holds the strings that the entry's pointers refer to, so pw_dir has to be copied into the
    // returned string before this goes away.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    return {};
}

// A file name, not a path: the files must stay inside the save folder.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

void SaveFiles::SetFolder(std::filesystem::path folder) {
    State& state = Current();
    if (!state.files.empty()) {
        // Folder() still names the old folder in this message, because state.folder is replaced
        // only further down.
        if (!Flush())
            Log::Error("unsaved changes in {} are dropped on switching the save folder", Folder().string());
        state.files.clear();
    }
    std::error_code ec;
    // Made absolute so that a later change of working directory does not move the save folder; if
    // that fails, the path is used as given.
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    state.folder = ec ? std::move(folder) : std::move(absolute);
}

std::filesystem::path SaveFiles::Folder() {
    const State& state = Current();
    return state.folder ? *state.folder : DefaultFolder();
}

std::filesystem::path SaveFiles::DefaultFolder() {
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
        return std::filesystem::path(data) / "inkbrawl";
    const std::string home = HomeFolder();
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / "inkbrawl";
    // Last resort, taken from the working directory at the time of the call.
    return std::filesystem::current_path() / "inkbrawl-data";
}

std::filesystem::path SaveFiles::PathOf(std::string_view file) {
    return Folder() / std::filesystem::path(std::string(file));
}

SaveFile* SaveFiles::Open(std::string_view file) {
    State& state = Current();
    // Only names that passed the check below are ever stored, so a hit needs no second check.
    if (const auto it = state.files.find(file); it != state.files.end()) return it->second.get();
    if (!IsPlainFileName(file)) {
        if (state.badNamesLogged.emplace(file).second)
            Log::Error(
                "\"{}\" is not a save file name (empty, a path or a dot name); nothing is read or saved",
                file);
        return nullptr;
    }
    // This touches no disk: the file is read by the first call that needs its values.
    auto opened = std::make_unique<SaveFile>(PathOf(file));
    // Taken before the move; the object stays at its address while the map owns it.
    SaveFile* result = opened.get();
    state.files.emplace(std::string(file), std::move(opened));
    return result;
}

// Null covers a refused name as well as an absent key.
const nlohmann::json* SaveFiles::FindJson(std::string_view key, std::string_view file) {
    SaveFile* opened = Open(file);
    return opened == nullptr ? nullptr : opened->Find(key);
}

void SaveFiles::SaveJson(std::string_view key, nlohmann::json value, std::string_view file) {
    if (SaveFile* opened = Open(file)) opened->Set(key, std::move(value));
}

bool SaveFiles::HasKey(std::string_view key, std::string_view file) {
    return FindJson(key, file) != nullptr;
}

void SaveFiles::DeleteKey(std::string_view key, std::string_view file) {
    if (SaveFile* opened = Open(file)) opened->Erase(key);
}

// The entry stays in the table after the delete, so a removal that failed is still pending there
// for the next Flush.
void SaveFiles::DeleteFile(std::string_view file) {
    if (SaveFile* opened = Open(file)) opened->Delete();
}

bool SaveFiles::MoveFile(std::string_view from, std::string_view to) {
    if (!IsPlainFileName(from) || !IsPlainFileName(to) || from == to) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path source = PathOf(from);
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // present, here and for the target below.
    if (!fs::exists(fs::symlink_status(source, ec))) return false;  // the usual case: nothing to move
    // What is in memory reaches the disk first, so the checks below see everything.
    if (!Flush()) {
        Log::Error("save file {} is not renamed to {} while saving fails", source.string(), std::string(to));
        return false;
    }
    const fs::path target = PathOf(to);
    if (fs::exists(fs::symlink_status(target, ec))) {
        Log::Warning("save file {} is left as it is: {} is there already and is the one in use",
                     source.string(), target.string());
        return false;
    }
    State& state = Current();
    // Both entries go: the old one would write to the old name again, and the new one may have
    // been loaded as empty before the move. The flush above left nothing unsaved in them, and the
    // next Open reads the moved file.
    state.files.erase(std::string(from));
    state.files.erase(std::string(to));
    // The file itself first: a stop after this line loses no more than its backup.
    if (::rename(source.c_str(), target.c_str()) != 0) {
        Log::Error("cannot rename save file {} to {}: {}", source.string(), target.string(),
                   std::strerror(errno));
        return false;
    }
    const fs::path sourceBackup = WithSuffix(source, ".bak");
    const fs::path targetBackup = WithSuffix(target, ".bak");
    // Renaming replaces any backup already under the new name; without a source backup, such a
    // leftover has to be removed separately.
    if (fs::exists(fs::symlink_status(sourceBackup, ec))) {
        if (::rename(sourceBackup.c_str(), targetBackup.c_str()) != 0)
            Log::Warning("cannot rename {} to {}: {}", sourceBackup.string(), targetBackup.string(),
                         std::strerror(errno));
    } else if (std::string error = RemoveFileIfPresent(targetBackup); !error.empty()) {
        // A stray copy must not stand in as the last good copy of the moved file.
        Log::Warning("save file {}: {}", target.string(), error);
    }
    Log::Info("moved save file {} to {}", source.string(), target.string());
    return true;
}

bool SaveFiles::Flush() {
    bool allWritten = true;
    SaveFile* defaultFile = nullptr;
    // The map runs in name order, so the default file is set aside and written after the loop. One
    // failed file does not stop the others; it only turns the result false.
    for (auto& [name, file] : Current().files) {
        if (name == kDefaultFile) {
            defaultFile = file.get();
            continue;
        }
        if (file->NeedsFlush() && !file->Flush()) allWritten = false;
    }
    if (defaultFile != nullptr && defaultFile->NeedsFlush() && !defaultFile->Flush()) allWritten = false;
    return allWritten;
}

bool SaveFiles::HasUnsavedChanges() {
    for (const auto& [name, file] : Current().files) {
        // A removal still to be done counts too, not just changed values.
        if (file->NeedsFlush()) return true;
    }
    return false;
}

void SaveFiles::ResetForTests() {
    State& state = Current();
    // Nothing is written here: destroying a SaveFile does not flush it.
    state.files.clear();
    state.folder.reset();
    state.badNamesLogged.clear();
}

void SaveFiles::ReportUnreadable(std::string_view key, std::string_view file, std::string_view reason) {
    if (SaveFile* opened = Open(file)) opened->ReportUnreadable(key, reason);
}

}  // namespace eng
