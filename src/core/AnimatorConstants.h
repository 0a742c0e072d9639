#pragma once

namespace ink {

// Animator trigger names of the screens' show and hide animations.
struct AnimatorConstants {
    static constexpr const char* SHOW_KEY = "Show";
    static constexpr const char* HIDE_KEY = "Hide";
};

}  // namespace ink
