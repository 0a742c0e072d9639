/*
 * Turns reward paths into shared reward objects and keeps each success by file name. Require looks
 * in that cache first; on a miss Build reads the JSON, picks a loader by the file's "type" and
 * runs it. A chest's loader calls Require for its contents, so loading is recursive. Failures
 * travel up as DataError, with each level adding its own path, until Get logs the text and returns
 * null. The cache, the loaders and the stack of files being read live together in State.
 */
#include "src/economy/RewardAssets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/app/EngineState.h"
#include "engine/log/Log.h"
#include "engine/resources/DataFile.h"
#include "engine/resources/Resources.h"
#include "src/economy/ChestReward.h"
#include "src/economy/MoneyReward.h"
#include "src/game/JsonReader.h"

namespace ink {

namespace {

struct State {
    // Keyed by file, so a test that points the content elsewhere gets that folder's assets.
    std::map<std::string, std::shared_ptr<Reward>> loaded;
    std::map<std::string, RewardAssets::Loader> loaders;
    std::vector<std::pair<std::string, std::string>> loading;  // (file, path) being read, to catch a cycle

    // With the engine: the loaded assets go, the registered loaders stay.
    void Reset() {
        loaded.clear();
        loading.clear();
    }
};

State& state() {
    return eng::EngineState<State>::Get();
}

std::shared_ptr<Reward> LoadMoney(const nlohmann::json& j) {
    JsonReader r(j);
    // Build has already read "type", but this is a new reader, and RejectUnknownFields would
    // refuse a field it was never asked for.
    r.Required<std::string>("type");
    auto reward = std::make_shared<MoneyReward>(r.Required<CurrencyRewardInfo>("rewardInfo"));
    r.RejectUnknownFields();
    return reward;
}

std::shared_ptr<Reward> LoadChest(const nlohmann::json& j) {
    JsonReader r(j);
    r.Required<std::string>("type");
    auto chest = std::make_shared<ChestReward>();
    r.OptionalEnum("ChestType", chest->ChestType);
    r.Optional("Amount", chest->amount);
    // A chest with nothing in it would have nothing to draw.
    const auto paths = r.RequiredList<std::string>("rewardsList", 1);
    // Contents are resolved now, so a chest comes out complete or fails as a whole. Within adds
    // the list position to a nested failure: a bad second path is reported under rewardsList[1].
    for (std::size_t i = 0; i < paths.size(); ++i)
        chest->rewardsList.push_back(JsonReader::Within("rewardsList[" + std::to_string(i) + "]",
                                                        [&] { return RewardAssets::Require(paths[i]); }));
    r.RejectUnknownFields();
    return chest;
}

// Throws DataError with the file's own field; the caller adds the file.
std::shared_ptr<Reward> Build(const std::string& path, const std::string& file) {
    State& s = state();
    // A file already on the stack is being read further up the call chain. If A holds B and B
    // holds A, the stack is A, B when A comes up again, and the message ends in "A -> B -> A".
    if (std::any_of(s.loading.begin(), s.loading.end(), [&](const auto& l) { return l.first == file; })) {
        std::string chain;
        for (const auto& l : s.loading) chain += l.second + " -> ";
        throw DataError("", "the rewards refer to each other in a cycle: " + chain + path);
    }
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) throw DataError("", "there is no file " + file);
    std::string error;
    const auto read = eng::ReadJsonDataFile(file, error);
    if (!read) throw DataError("", error);
    const nlohmann::json& j = *read;
    JsonReader r(j);
    const std::string type = r.Required<std::string>("type");
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        std::string known;
        for (const auto& [name, unused] : s.loaders) known += (known.empty() ? "" : ", ") + name;
        throw DataError("type", "expected one of " + known + ", found \"" + type + "\"");
    }
    // Pushed just before the loader runs and popped by a destructor, so the stack is also restored
    // when the loader throws.
    s.loading.emplace_back(file, path);
    struct Pop {
        State& s;
        ~Pop() { s.loading.pop_back(); }
    } pop{s};
    return loader->second(j);
}

void EnsureBuiltInTypes() {
    State& s = state();
    // try_emplace leaves an existing entry alone, so a loader that RegisterType put under "Money"
    // or "Chest" survives later calls.
    s.loaders.try_emplace("Money", &LoadMoney);
    s.loaders.try_emplace("Chest", &LoadChest);
}

}  // namespace

std::shared_ptr<Reward> RewardAssets::Require(const std::string& path) {
    EnsureBuiltInTypes();
    State& s = state();
    const std::string file = eng::Resources::FileFor(path).string();
    if (auto it = s.loaded.find(file); it != s.loaded.end()) return it->second;
    try {
        auto reward = Build(path, file);
        // Stored only after a complete build, so a file that failed is read again on the next
        // request.
        s.loaded[file] = reward;
        return reward;
    } catch (const DataError& e) {
        throw DataError("", "reward " + path + " (" + file + "): " + e.what());
    }
}

std::shared_ptr<Reward> RewardAssets::Get(const std::string& path) {
    try {
        return Require(path);
    } catch (const DataError& e) {
        eng::Log::Error("reward asset is unusable: {}", e.what());
        return nullptr;
    }
}

void RewardAssets::RegisterType(const std::string& type, Loader loader) {
    EnsureBuiltInTypes();
    state().loaders[type] = std::move(loader);
}

const nlohmann::json* RewardAssets::ReadTable(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(eng::Resources::FileFor(path), ec)) {
        eng::Log::Error("data asset {} is missing: no file {}", path, eng::Resources::FileFor(path).string());
        return nullptr;
    }
    return eng::Resources::LoadJson(path);  // logs a file that does not parse
}

void RewardAssets::Clear() {
    state().Reset();
}

}  // namespace ink
