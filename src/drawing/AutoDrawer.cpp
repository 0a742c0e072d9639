/*
 * Works as a two-state machine on the frame tick: while path_ is empty it waits for a level that
 * can take a stroke, and once path_ is filled it plays the path out until Finish empties it again.
 * tracedFor_ holds the level already handled, which limits a level to one attempt. The start key
 * goes out before the pointer moves and the stop key after the release, so the drawer's stroke
 * encloses the whole movement.
 */
#include "src/drawing/AutoDrawer.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/core/SelfPlayTap.h"
#include "src/drawing/Drawer.h"
#include "src/drawing/StrokeTracer.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"

namespace ink {

void AutoDrawer::Update() {
    if (tracing()) {
        Step();
        return;
    }
    LevelManager* levels = LevelManager::InstanceIfCreated();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level || tracedFor_.Get() == level) {
        waited_ = 0.0f;
        return;
    }
    const MatchStates state = level->MatchState();
    Drawer* drawer = level->gameObject().GetComponentInChildren<Drawer>();
    // Nobody to score the stroke yet (the game canvas is not up): wait for it.
    if (!drawer || !drawer->isActive || drawer->isDraw || level->OnStoppedDrawing.empty() ||
        (state != MatchStates::WaitDraw && state != MatchStates::PreMatch)) {
        waited_ = 0.0f;
        return;
    }
    // Unscaled time keeps a slowed game from stretching the wait. The checks above reset the sum,
    // so the grace period has to pass in one unbroken run.
    waited_ += eng::Time::unscaledDeltaTime();
    if (waited_ >= graceSeconds) Begin(*level, *drawer);
}

void AutoDrawer::Begin(Level& level, Drawer& drawer) {
    // Marked before the checks below, so a level with no pattern or an empty trace is not tried
    // again on later ticks.
    tracedFor_ = &level;
    const GestureInfo* info = level.CurrentGestureInfo();
    if (!info) info = level.GetPreset();
    if (!info || !info->gesturePattern) return;
    TraceStyle style = StrokeTracer::RandomStyle();
    style.wobble += extraShake;
    // An extraShake of 0.2 adds 0.2 to the wobble but only 0.03 to the jitter.
    style.jitter += extraShake * 0.15f;
    path_ = StrokeTracer::Trace(*info->gesturePattern, drawer.CurrentPanel(), style);
    if (path_.empty()) return;
    next_ = 0;
    auto* scripted = eng::Engine::Get().finger();
    scripted_ = scripted != nullptr;
    if (scripted) {
        // One position a frame, then the release.
        scripted->Press(path_.front());
        for (std::size_t i = 1; i < path_.size(); ++i) scripted->Move(path_[i]);
        scripted->Release();
    }
    SelfPlayTap::Send(EventKeys::GameStartDrawing);
    Step();
}

void AutoDrawer::Step() {
    if (scripted_) {
        auto* scripted = eng::Engine::Get().finger();
        if (!scripted || scripted->idle()) Finish();
        return;
    }
    eng::InputState& pointer = eng::Input::MutableState();
    // With three points, three steps place the held pointer, the first of them from Begin itself,
    // and the fourth lets go and finishes.
    if (next_ < path_.size()) {
        pointer.pointerPosition = path_[next_++];
        pointer.pointerHeld = true;
        return;
    }
    pointer.pointerHeld = false;
    Finish();
}

void AutoDrawer::Finish() {
    path_.clear();
    next_ = 0;
    ++strokes_;
    SelfPlayTap::Send(EventKeys::GameStopDrawing);
}

}  // namespace ink
