#pragma once
// TweenSystem: keeps the running tweens and advances them once per frame, in BeginFrame, that is at
// the very start of the frame (after the frame's time is known, before input, fixed steps and
// Update). A tween made during frame N first moves in frame N + 1 by that frame's delta, so its last
// step lands in the first frame whose accumulated time reaches the duration. The Engine creates the
// one system when it starts; game code uses it through Tween handles.
//
// Safe against the callbacks it runs: they may start tweens (those first move next frame) or kill
// any tween, itself included; finished entries are freed only after the pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/app/System.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Curve.h"
#include "engine/tween/TweenDriver.h"

namespace eng {

class Component;
class GameObject;

class TweenSystem final : public System {
public:
    using TweenId = std::uint64_t;  // 0 is never used

    struct Link {
        Ref<GameObject> object;
        Ref<Component> component;
        bool Gone() const;
    };
    struct Entry {
        TweenId id = 0;
        std::unique_ptr<TweenDriver> driver;
        Curve ease;
        double duration = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        bool unscaled = false;
        bool started = false;
        bool active = true;
        std::vector<Link> links;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
        unsigned updateVersion = 0;  // bumped when onUpdate is replaced
        bool TargetGone() const;
    };

    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The engine's tween system, or null when no engine runs.
    static TweenSystem* Current();

    void BeginFrame() override;
    // One pass over the running tweens with the given scaled and real deltas.
    void Advance(float scaledDelta, float unscaledDelta);

    TweenId Add(std::unique_ptr<TweenDriver> driver, float duration, const Curve& ease);
    Entry* Find(TweenId id);  // running tweens only (finished and killed ones read null)
    // complete: jump to the end and run the last update and the completion (unless the target is gone).
    void Kill(TweenId id, bool complete);
    std::size_t activeCount() const { return active_.size(); }

private:
    void Step(Entry& e, double delta);
    void Finish(Entry& e);
    void Drop(Entry& e);
    void Compact();

    static TweenSystem*& Instance();
    static TweenId NextId();  // unique across engines, so an old handle never names a new tween

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<TweenId, Entry*> active_;
    int depth_ = 0;
};

}  // namespace eng
