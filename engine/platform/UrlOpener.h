#pragma once
// Opens a web link in the device's browser or store, through SDL_OpenURL (which starts the desktop's
// opener directly, never through a shell). Only https links with a host and no spaces or control
// characters are opened; anything else is refused with a message. Tests put in their own opener so
// that no browser starts. Main thread only.
#include <functional>
#include <string>

namespace eng {

class UrlOpener {
public:
    static bool IsAcceptableLink(const std::string& url);
    // true when the link was handed to the platform.
    static bool Open(const std::string& url);
    // Replaces SDL_OpenURL (null: back to it); reset when the engine shuts down.
    static void SetOpenerForTests(std::function<bool(const std::string&)> opener);
};

}  // namespace eng
