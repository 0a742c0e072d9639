// The data-asset loader: any bytes as the text of one of the game's data assets, read with
// the asset's from_json as eng::Resources::Load does. A bad file must come back as an exception that
// names the field (the start then stops with that message), never as a crash. The first byte picks the
// asset (see kAssets; `tools/fuzz` seeds each with its real file); the rest is the file's text.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <string_view>

#include "src/fighters/CharactersSettings.h"
#include "src/game/FightSettings.h"
#include "src/game/TextSettings.h"

namespace {

template <typename T>
void Read(const nlohmann::json& j) {
    try {
        (void)j.get<T>();
    } catch (const std::exception&) {
        // A message for the player's log: what the loader is meant to do with bad data.
    }
}

using Reader = void (*)(const nlohmann::json&);
// In the order of `tools/fuzz`'s list of seed files.
// Their files are content/data/<name>.json.
constexpr Reader kAssets[] = {&Read<ink::CharactersSettings>, &Read<ink::FightSettings>,
                              &Read<ink::TextSettings>};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Reader read = kAssets[data[0] % std::size(kAssets)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return 0;
    read(j);
    return 0;
}
