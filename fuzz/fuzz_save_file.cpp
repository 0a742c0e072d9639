// The save loader: any bytes at all as a save file's text. Whatever reads as good must write back the
// way Flush writes it and read back the same; every stored value must decode as any type without a
// crash or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/SaveText.h"
#include "engine/save/SaveValueCodec.h"
#include "engine/time/DateTime.h"

namespace {

template <typename T>
void Decode(const nlohmann::json& value) {
    T out{};
    (void)eng::DecodeSaveValue(value, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json read;
    if (!eng::DecodeSaveText(text, read).empty()) return 0;

    const std::string written = eng::EncodeSaveText(read);
    nlohmann::json again;
    const std::string error = eng::DecodeSaveText(written, again);
    if (!error.empty() || again != read) {
        std::fprintf(stderr, "a good save did not read back the same after writing: %s\n", error.c_str());
        std::abort();
    }
    for (const auto& [key, value] : read.items()) {
        Decode<bool>(value);
        Decode<int>(value);
        Decode<unsigned>(value);
        Decode<std::int64_t>(value);
        Decode<float>(value);
        Decode<double>(value);
        Decode<std::string>(value);
        Decode<eng::DateTime>(value);
        Decode<std::vector<int>>(value);
        Decode<std::map<std::string, int>>(value);
    }
    return 0;
}
