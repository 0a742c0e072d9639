#include "engine/platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/SaveMirror.h"
#include "engine/save/SaveFiles.h"

// clang-format off
EM_JS(void, ink_js_show_message, (const char* id, const char* text), {
    if (Module.inkMessage) Module.inkMessage(UTF8ToString(id), UTF8ToString(text));
});

EM_JS(void, ink_js_first_frame, (), {
    if (Module.inkFirstFrame) Module.inkFirstFrame();
});

// Private modes and switched-off storage throw on access, not only on writes.
EM_JS(int, ink_js_storage_works, (), {
    try {
        const key = "inkbrawl/probe";
        window.localStorage.setItem(key, "1");
        window.localStorage.removeItem(key);
        return 1;
    } catch (e) {
        return e && e.name === "QuotaExceededError" ? 2 : 0;
    }
});

EM_JS(char*, ink_js_storage_keys, (const char* prefix), {
    const p = UTF8ToString(prefix);
    const keys = [];
    try {
        for (let i = 0; i < localStorage.length; ++i) {
            const k = localStorage.key(i);
            if (k !== null && k.startsWith(p)) keys.push(k);
        }
    } catch (e) {}
    return stringToNewUTF8(keys.join("\n"));
});

EM_JS(char*, ink_js_storage_get, (const char* key), {
    try {
        const v = localStorage.getItem(UTF8ToString(key));
        return v === null ? 0 : stringToNewUTF8(v);
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, ink_js_storage_set, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        return stringToNewUTF8(String(e && e.name ? e.name : e));
    }
});

EM_JS(void, ink_js_storage_remove, (const char* key), {
    try { localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

// Whether the folder's listing (names, inodes, sizes, times: what a stat of each file would say)
// differs from the last call's; one call instead of a stat per file each frame. The files the
// mirror leaves out (the writer's ".tmp", the event log's ".jsonl") change often and count not.
// Outside the in-memory file system, or without the folder, it always says changed.
EM_JS(int, ink_js_folder_changed, (const char* folder), {
    let listing = "";
    try {
        const dir = FS.lookupPath(UTF8ToString(folder)).node;
        if (!dir.contents || typeof dir.contents !== "object") return 1;
        for (const name in dir.contents) {
            if (name.endsWith(".tmp") || name.endsWith(".jsonl")) continue;
            const n = dir.contents[name];
            listing += name + "/" + n.id + "/" + n.mode + "/" + n.timestamp + "/" + (n.usedBytes | 0) + "\n";
        }
    } catch (e) {
        return 1;
    }
    if (Module.inkSaveListing === listing) return 0;
    Module.inkSaveListing = listing;
    return 1;
});

EM_JS(void, ink_js_on_page_hidden, (), {
    const hidden = () => { if (Module._ink_web_page_hidden) Module._ink_web_page_hidden(); };
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") hidden(); });
    window.addEventListener("pagehide", hidden);
    window.addEventListener("beforeunload", hidden);
});
// clang-format on

namespace eng::web {

namespace {

std::string Take(char* text) {
    if (!text) return {};
    std::string s(text);
    std::free(text);
    return s;
}

class LocalStorage final : public KeyValueStore {
public:
    std::vector<std::string> Keys(std::string_view prefix) override {
        const std::string all = Take(ink_js_storage_keys(std::string(prefix).c_str()));
        std::vector<std::string> keys;
        for (std::size_t at = 0; at < all.size();) {
            std::size_t end = all.find('\n', at);
            if (end == std::string::npos) end = all.size();
            if (end > at) keys.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        return keys;
    }
    std::optional<std::string> Get(std::string_view key) override {
        char* v = ink_js_storage_get(std::string(key).c_str());
        if (!v) return std::nullopt;
        return Take(v);
    }
    std::string Set(std::string_view key, std::string_view value) override {
        return Take(ink_js_storage_set(std::string(key).c_str(), std::string(value).c_str()));
    }
    void Remove(std::string_view key) override { ink_js_storage_remove(std::string(key).c_str()); }
};

struct Saves {
    LocalStorage store;
    std::unique_ptr<SaveMirror> mirror;
    std::string folder;
    bool wasFailing = false;
};
Saves* saves = nullptr;

// The wasm work of recent frames, for the page's figures.
struct FrameTimes {
    std::array<double, 120> ms{};
    int count = 0;
    double Mean() const {
        const int n = std::min<int>(count, static_cast<int>(ms.size()));
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += ms[static_cast<std::size_t>(i)];
        return n ? sum / n : 0.0;
    }
};
FrameTimes frameTimes;

// The marked frames' work, from the first marked frame on (bounded: a long session keeps the first).
struct MarkedTimes {
    static constexpr std::size_t kMax = 1 << 15;
    std::vector<double> ms;
    bool on = false;
    double Quantile(double q) const {
        if (ms.empty()) return 0.0;
        std::vector<double> sorted(ms);
        const auto at =
            static_cast<std::size_t>(std::lround(std::clamp(q, 0.0, 1.0) * double(sorted.size() - 1)));
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
        return sorted[at];
    }
};
MarkedTimes markedTimes;

struct Loop {
    std::function<void()> frame;
};

void RunOne(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    const double start = emscripten_get_now();
    loop->frame();
    // A refused write is tried again every frame; otherwise only a changed folder is scanned.
    if (saves && (saves->wasFailing || ink_js_folder_changed(saves->folder.c_str()))) SyncSaves();
    const double ms = emscripten_get_now() - start;
    frameTimes.ms[static_cast<std::size_t>(frameTimes.count) % frameTimes.ms.size()] = ms;
    if (markedTimes.on && markedTimes.ms.size() < MarkedTimes::kMax) markedTimes.ms.push_back(ms);
    if (frameTimes.count++ == 0) ink_js_first_frame();
}

}  // namespace

void ShowMessage(std::string_view id, std::string_view text) {
    if (!text.empty()) Log::Warning("{}", text);
    ink_js_show_message(std::string(id).c_str(), std::string(text).c_str());
}

void StartSaves() {
    if (saves) return;
    const int storage = ink_js_storage_works();
    if (storage == 0) {
        ShowMessage("storage",
                    "This browser keeps no storage for the page (a private window?): the game plays, "
                    "but its progress is lost when the page closes.");
        return;
    }
    saves = new Saves();
    saves->folder = SaveFiles::Folder().string();
    saves->mirror = std::make_unique<SaveMirror>(saves->store, SaveFiles::Folder());
    const int restored = saves->mirror->Restore();
    Log::Info("Saves: {} files restored from the browser's storage", restored);
    // A full store still gives back what it holds; the first refused write says so on the page.
    if (storage == 2) Log::Warning("The browser's storage is full");
    ink_js_on_page_hidden();
}

void SyncSaves() {
    if (!saves) return;
    const bool ok = saves->mirror->Sync();
    if (!ok && !saves->wasFailing)
        ShowMessage("storage",
                    "The browser's storage is full: progress is kept only while this page is open.");
    if (ok && saves->wasFailing) ShowMessage("storage", "");
    saves->wasFailing = !ok;
}

void MarkFrames(bool on) {
    markedTimes.on = on;
}

void RunMainLoop(std::function<void()> frame) {
    auto* loop = new Loop{std::move(frame)};
    // 0 fps: every animation frame, at the display's own rate; game time follows the real clock.
    emscripten_set_main_loop_arg(RunOne, loop, 0, 1);
    std::abort();  // not reached: the browser owns the loop from here
}

}  // namespace eng::web

extern "C" {

// The page is hidden or closing: write everything now, while the page can still run code.
EMSCRIPTEN_KEEPALIVE void ink_web_page_hidden() {
    eng::SaveFiles::Flush();
    eng::web::SyncSaves();
}

// Mean wasm work per frame over the last 120 frames, in milliseconds.
EMSCRIPTEN_KEEPALIVE double ink_web_frame_work_ms() {
    return eng::web::frameTimes.Mean();
}

// How many marked frames (the fights' frames) were timed so far.
EMSCRIPTEN_KEEPALIVE int ink_web_marked_frames() {
    return static_cast<int>(eng::web::markedTimes.ms.size());
}

// The wasm work of the marked frames at quantile q (0.5: the median), and their mean, in milliseconds.
EMSCRIPTEN_KEEPALIVE double ink_web_marked_frame_work_ms(double q) {
    return eng::web::markedTimes.Quantile(q);
}

EMSCRIPTEN_KEEPALIVE double ink_web_marked_frame_work_mean_ms() {
    const auto& ms = eng::web::markedTimes.ms;
    double sum = 0.0;
    for (double v : ms) sum += v;
    return ms.empty() ? 0.0 : sum / double(ms.size());
}

}  // extern "C"
