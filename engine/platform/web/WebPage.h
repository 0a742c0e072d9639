#pragma once
// The browser build's side of the page (web/index.html): the main loop the browser drives, the
// saves kept in the page's localStorage, and the messages the page shows over the game.
//
//   eng::web::StartSaves();                       // before anything reads a save
//   eng::web::RunMainLoop([&] { engine.Frame(); }); // never returns
#include <functional>
#include <string_view>

namespace eng::web {

// A line on the page over the game; `id` replaces an earlier message of the same kind.
void ShowMessage(std::string_view id, std::string_view text);

// Restores the save folder from localStorage (the page says so when it cannot keep saves) and
// writes it through after every frame and when the page is hidden or closed.
void StartSaves();
// Writes pending saves and copies them to localStorage now.
void SyncSaves();

// Frames run while marked (the game marks its fights) are timed apart, for the page's figures.
void MarkFrames(bool on);

// Runs frame on every animation frame the browser gives, timing the work it does; the page hears
// of the first frame. Does not return.
[[noreturn]] void RunMainLoop(std::function<void()> frame);

}  // namespace eng::web
