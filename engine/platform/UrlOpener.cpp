/*
 * Filters links, then hands the accepted ones to the test opener or to SDL. The filter runs first,
 * so a test's opener sees only links that passed it.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/app/EngineState.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

// A test's opener lasts for its engine.
struct State {
    std::function<bool(const std::string&)> opener;
};
std::function<bool(const std::string&)>& TestOpener() {
    return EngineState<State>::Get().opener;
}

}  // namespace

bool UrlOpener::IsAcceptableLink(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    // A search limited to position 0 is a prefix test. The size must exceed the 8 characters of
    // the scheme, which also makes the read of the next character valid.
    if (url.rfind(scheme, 0) != 0 || url.size() <= scheme.size() || url.size() > 2000) return false;
    const char first = url[scheme.size()];
    if (first == '/' || first == ':' || first == '@') return false;
    // Bytes from 0x7F up are refused as well, so non-ASCII text has to arrive percent-encoded.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c >= 0x7F; });
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsAcceptableLink(url)) {
        Log::Error("The link is not opened: only https links are allowed");
        return false;
    }
    if (auto& opener = TestOpener()) return opener(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("The link could not be opened: {}", SDL_GetError());
        return false;
    }
    return true;
}

void UrlOpener::SetOpenerForTests(std::function<bool(const std::string&)> opener) {
    TestOpener() = std::move(opener);
}

}  // namespace eng
