// The animator, in sections:
//   checks          the condition and parameter helpers
//   the controller  OnCloned, SetController, ResetPlayback
//   parameters      ParameterIndex and the Set/Get/Reset of triggers, bools, integers and floats
//   state info      Info, Normalized, StateSpeed, GetCurrent/NextStateInfo
//   transitions     ConditionsHold, FindTransition, Fire, Notify, Play, Advance
//   behaviours      behaviours, BehavioursOf
//   the pose        OnEnable, OnDisable, LateUpdate, ApplyPose, ApplyState, ApplyBlend, ResolveTarget, Write
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimatedProperties.h"
#include "engine/log/Log.h"
#include "engine/scene/Ref.h"
#include "engine/time/Time.h"

namespace eng {

// [SECTION] The controller compiled for one animator: indices instead of names, own behaviours.

struct Animator::Transition {
    // The parameter is an index into the controller's parameter list and equally into values_,
    // which ResetPlayback fills in the same order.
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    int to = -1;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    // Counted in lengths of the state being left, and not wrapped for loops: 2.5 waits until a
    // looping state has played two and a half times.
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool toSelf = false;
};

// What one animator compiles from a controller that others may share. It is held by shared pointer
// so that a method calling out to behaviours or setters can keep it alive while a callback
// installs another controller.
struct Animator::Runtime {
    struct Binding {
        Ref<GameObject> target;
        // Cached after the first successful lookup. Registering the same name again assigns to the
        // same registry entry, so this pointer then reaches the new setter.
        const AnimatedProperties::Setter* named = nullptr;
        // These flags limit a missing target or property to one warning per channel, though the
        // write is tried again with each pose.
        bool warnedTarget = false;
        bool warnedProperty = false;
    };

    std::shared_ptr<const AnimatorController> controller;
    std::vector<Transition> any;
    std::vector<std::vector<Transition>> outgoing;                                 // per state
    std::vector<std::vector<std::unique_ptr<AnimatorStateBehaviour>>> behaviours;  // per state
    // Plain pointers into the owning lists above, flattened over the states. IndexBehaviours has
    // to run after those lists are filled, or this one is stale.
    std::vector<AnimatorStateBehaviour*> all;
    std::vector<std::vector<Binding>> bindings;  // per state, per clip channel
    int defaultState = -1;

    const AnimatorState& state(int i) const { return controller->states()[i]; }
    int stateCount() const { return static_cast<int>(controller->states().size()); }

    void IndexBehaviours() {
        all.clear();
        for (auto& list : behaviours)
            for (auto& b : list) all.push_back(b.get());
    }
    // A state without a clip still gets an empty list, so that bindings can be indexed by state
    // and then by channel.
    void MakeBindings() {
        bindings.clear();
        for (const auto& s : controller->states())
            bindings.emplace_back(s.clip ? s.clip->channels().size() : 0);
    }
    // A copy for a cloned animator: same compiled graph, copies of the behaviours, fresh bindings.
    std::shared_ptr<Runtime> Copy() const {
        auto r = std::make_shared<Runtime>();
        r->controller = controller;
        r->any = any;
        r->outgoing = outgoing;
        r->defaultState = defaultState;
        for (const auto& list : behaviours) {
            auto& copies = r->behaviours.emplace_back();
            for (const auto& b : list) copies.push_back(b->Clone());
        }
        r->IndexBehaviours();
        // Bindings are rebuilt, not copied: the old ones may already point at objects below the
        // original animator, and the clone would then move those.
        r->MakeBindings();
        return r;
    }
};

namespace {

// A mode decides which field of a value ConditionsHold reads, while each Set method writes only
// the field of its own type. A mismatched pair, such as If on a float, would test a field that
// SetFloat leaves alone. Equality on floats is refused as well.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    switch (type) {
        case AnimatorParameterType::Trigger:
            return mode == M::If;
        case AnimatorParameterType::Bool:
            return mode == M::If || mode == M::IfNot;
        case AnimatorParameterType::Int:
            return mode != M::If && mode != M::IfNot;
        case AnimatorParameterType::Float:
            return mode == M::Greater || mode == M::Less;
    }
    return false;
}

const char* KindName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Float:
            return "float";
    }
    return "?";
}

}  // namespace

Animator::Animator() = default;

void Animator::OnCloned() {
    // Same compiled graph with copies of the behaviours; parameters and playback start over.
    if (runtime_) runtime_ = runtime_->Copy();
    ResetPlayback();
}

Animator::~Animator() = default;

// [SECTION] Binding a controller

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Without a controller the runtime stays null, which Advance, Play and the state queries take
    // as nothing to play.
    runtime_.reset();
    if (controller_) {
        const AnimatorController& c = *controller_;
        const std::string& who = gameObject().name();
        auto r = std::make_shared<Runtime>();
        r->controller = controller_;
        // Sized before the transitions are read, since each one is stored under the index of the
        // state it leaves. The behaviour lists likewise get one entry per state, even an empty
        // one.
        r->outgoing.resize(c.states().size());
        for (const auto& s : c.states()) {
            auto& copies = r->behaviours.emplace_back();
            for (const auto& b : s.behaviours())
                if (b) copies.push_back(b->Clone());
        }
        r->IndexBehaviours();
        r->MakeBindings();
        if (!c.states().empty()) {
            r->defaultState = c.FindState(c.defaultState());
            if (r->defaultState < 0) {
                Log::Error("animator on '{}': default state '{}' does not exist; '{}' is used", who,
                           c.defaultState(), c.states().front().name);
                r->defaultState = 0;
            }
        }
        for (const auto& t : c.transitions()) {
            const std::string label =
                (t.fromAnyState ? std::string("any state") : "'" + t.from + "'") + " -> '" + t.to + "'";
            Transition compiled;
            compiled.to = c.FindState(t.to);
            const int from = t.fromAnyState ? -1 : c.FindState(t.from);
            if (compiled.to < 0 || (!t.fromAnyState && from < 0)) {
                Log::Error(
                    "animator on '{}': transition {} names a state that does not exist; it is left out", who,
                    label);
                continue;
            }
            // One bad condition drops the whole transition. Leaving out just the condition would
            // let the transition fire more easily than it was written to. The flag is needed
            // because break leaves only the inner loop.
            bool ok = true;
            for (const auto& cond : t.conditions) {
                const int p = c.FindParameter(cond.parameter);
                if (p < 0) {
                    Log::Error(
                        "animator on '{}': transition {} tests parameter '{}', which does not exist; it is "
                        "left out",
                        who, label, cond.parameter);
                    ok = false;
                    break;
                }
                if (!ModeFits(cond.mode, c.parameters()[p].type)) {
                    Log::Error(
                        "animator on '{}': transition {} tests {} parameter '{}' in a way that does not fit "
                        "it; it is "
                        "left out",
                        who, label, KindName(c.parameters()[p].type), cond.parameter);
                    ok = false;
                    break;
                }
                compiled.conditions.push_back({p, cond.mode, cond.threshold});
            }
            if (!ok) continue;
            // With nothing to test, ConditionsHold would be true at once and the state would be
            // left on the first frame it is checked.
            if (t.conditions.empty() && !t.hasExitTime) {
                Log::Error(
                    "animator on '{}': transition {} has neither conditions nor an exit time; it is left out",
                    who, label);
                continue;
            }
            compiled.hasExitTime = t.hasExitTime;
            compiled.exitTime = t.exitTime;
            compiled.duration = std::max(0.0f, t.duration);
            compiled.toSelf = t.canTransitionToSelf;
            if (t.fromAnyState)
                r->any.push_back(std::move(compiled));
            else
                r->outgoing[from].push_back(std::move(compiled));
        }
        // Installed only when fully compiled; ResetPlayback then sizes the parameter values for
        // the new controller and leaves entering the default state to the next Advance.
        runtime_ = std::move(r);
    }
    ResetPlayback();
}

// Returns to the point before the first state is entered and sends no exit callbacks. The new
// epoch tells a pose or notification still on the stack that its state has been overtaken, and
// current_ at -1 makes the next Advance enter the default state.
void Animator::ResetPlayback() {
    ++epoch_;
    current_ = -1;
    next_ = -1;
    currentEntered_ = false;
    time_ = nextTime_ = transitionElapsed_ = transitionDuration_ = 0.0f;
    values_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) {
        Value v;
        // The default is kept in all three forms, so the parameter's type need not be looked at
        // here: 2.5 becomes 2.5, 2 and true.
        v.f = p.defaultValue;
        v.i = static_cast<int>(p.defaultValue);
        v.b = p.defaultValue != 0.0f;
        values_.push_back(v);
    }
}

// [SECTION] Parameters

int Animator::ParameterIndex(const std::string& name, AnimatorParameterType type, const char* what) const {
    // Any failure gives -1 after a warning. The setters then change nothing, and the getters
    // return false or zero. A parameter of the right name but another type counts as missing.
    if (!controller_) {
        Log::Warning("animator on '{}' has no controller; {} '{}' is ignored", gameObject().name(), what,
                     name);
        return -1;
    }
    const int i = controller_->FindParameter(name);
    if (i < 0 || controller_->parameters()[i].type != type) {
        Log::Warning("animator on '{}': no {} parameter '{}'", gameObject().name(), KindName(type), name);
        return -1;
    }
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    // The trigger stays set over as many frames as it takes, until a transition testing it fires,
    // ResetTrigger clears it or playback is reset.
    if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, "trigger"); i >= 0) values_[i].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, "trigger"); i >= 0) values_[i].b = false;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Bool, "bool"); i >= 0) values_[i].b = value;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Int, "int"); i >= 0) values_[i].i = value;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int i = ParameterIndex(name, AnimatorParameterType::Float, "float"); i >= 0) values_[i].f = value;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Trigger, "trigger");
    return i >= 0 && values_[i].b;
}

bool Animator::GetBool(const std::string& name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Bool, "bool");
    return i >= 0 && values_[i].b;
}

int Animator::GetInteger(const std::string& name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Int, "int");
    return i >= 0 ? values_[i].i : 0;
}

float Animator::GetFloat(const std::string& name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Float, "float");
    return i >= 0 ? values_[i].f : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// [SECTION] States and transitions

AnimatorStateInfo Animator::Info(int state, float time) const {
    AnimatorStateInfo info;
    // Before the first state, or when no transition is running, the index is -1 and the caller
    // gets a default-made info.
    if (!runtime_ || state < 0) return info;
    const AnimatorState& s = runtime_->state(state);
    info.index = state;
    info.name = s.name;
    info.length = s.length();
    info.normalizedTime = Normalized(state, time);
    return info;
}

float Animator::Normalized(int state, float time) const {
    const float length = runtime_->state(state).length();
    if (length > 0.0f) return time / length;
    return time > 0.0f ? 1.0f : 0.0f;  // a state without a clip is over as soon as it has played
}

float Animator::StateSpeed(int state) const {
    return runtime_->state(state).speed;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    return Info(current_, time_);
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
    return Info(next_, nextTime_);
}

bool Animator::ConditionsHold(const Transition& t) const {
    // Measured on the current state, for transitions from any state too. In a state of length 2,
    // an exit time of 0.75 is reached after 1.5 seconds.
    if (t.hasExitTime && Normalized(current_, time_) < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        const Value& v = values_[c.parameter];
        const AnimatorParameterType type = controller_->parameters()[c.parameter].type;
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Compared as whole numbers, with the threshold's fraction cut off: a threshold of
                // 2.9 matches the value 2.
                holds = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!holds) return false;
    }
    return true;
}

const Animator::Transition* Animator::FindTransition() const {
    // Transitions from any state come before the state's own, and within each list the one added
    // first wins.
    for (const auto& t : runtime_->any) {
        // Without this skip, a condition that stays true, such as a bool, would restart its own
        // target frame after frame.
        if (t.to == current_ && !t.toSelf) continue;
        if (ConditionsHold(t)) return &t;
    }
    for (const auto& t : runtime_->outgoing[current_])
        if (ConditionsHold(t)) return &t;
    return nullptr;
}

void Animator::Fire(const Transition& t) {
    // Firing uses up the triggers this transition tested, so one SetTrigger causes one change.
    // Bools and numbers keep their values, as do triggers that only other transitions test.
    for (const auto& c : t.conditions)
        if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
            values_[c.parameter].b = false;
    // The number stands for this one state change. Each later change raises epoch_ again, which is
    // how Notify and the writing loops notice that a callback has moved the animator on.
    const unsigned epoch = ++epoch_;
    if (t.duration <= 0.0f) {
        const int from = current_;
        const float fromTime = time_;
        current_ = t.to;
        time_ = 0.0f;
        currentEntered_ = false;
        // The new pose is written before any callback runs, so behaviours find the objects at the
        // start of the new state.
        ApplyPose();
        // Skip the planned entry when an exit callback played another state meanwhile.
        if (!Notify(Callback::Exit, from, fromTime, epoch)) return;
        currentEntered_ = true;
        Notify(Callback::Enter, current_, 0.0f, epoch);
        return;
    }
    // During a timed transition the old state stays current and the new one waits in next_. The
    // new state hears its enter now; the old one hears its exit when Advance completes the
    // transition.
    next_ = t.to;
    nextTime_ = 0.0f;
    transitionElapsed_ = 0.0f;
    transitionDuration_ = t.duration;
    ApplyPose();
    Notify(Callback::Enter, next_, 0.0f, epoch);
}

bool Animator::Notify(Callback callback, int state, float time, unsigned epoch) {
    // The runtime may be replaced by a callback (SetController); keep this one alive meanwhile.
    std::shared_ptr<Runtime> keep = runtime_;
    // Taken once before the loop, so each behaviour in the list gets the same values even if an
    // earlier one changes the animator.
    const AnimatorStateInfo info = Info(state, time);
    auto& list = keep->behaviours[state];
    for (std::size_t i = 0; i < list.size(); ++i) {
        switch (callback) {
            case Callback::Enter:
                list[i]->OnStateEnter(*this, info);
                break;
            case Callback::Update:
                list[i]->OnStateUpdate(*this, info);
                break;
            case Callback::Exit:
                list[i]->OnStateExit(*this, info);
                break;
        }
        // The state was left for good, so every behaviour hears of it; entering or playing a state
        // that has been overtaken is not reported further.
        if (epoch_ != epoch && callback != Callback::Exit) return false;
    }
    // False tells the caller that a callback changed the state, so it must not go on with its own
    // plan.
    return epoch_ == epoch;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!runtime_) {
        Log::Warning("animator on '{}' has no controller; cannot play '{}'", gameObject().name(), stateName);
        return;
    }
    const int s = controller_->FindState(stateName);
    if (s < 0) {
        Log::Warning("animator on '{}': no state '{}' to play", gameObject().name(), stateName);
        return;
    }
    std::shared_ptr<Runtime> keep = runtime_;
    // Half of a state of length 2 starts at 1 second; a state of length zero starts at 0 whatever
    // is asked.
    const float t = normalizedTime * keep->state(s).length();
    // Already in this state with no transition running: only the time jumps, and no exit or enter
    // is sent. While a transition is running, even a call for the current state takes the full
    // path below.
    if (s == current_ && next_ < 0) {
        time_ = t;
        ApplyPose();
        return;
    }
    const unsigned epoch = ++epoch_;
    // Copied before the fields are overwritten, because the exit callbacks report the states being
    // left with the times they had reached.
    const int oldCurrent = current_, oldNext = next_;
    const bool oldEntered = currentEntered_;
    const float oldTime = time_, oldNextTime = nextTime_;
    current_ = s;
    time_ = t;
    next_ = -1;
    currentEntered_ = false;
    ApplyPose();
    // A state whose entry was still pending (Play from an exit callback) was never entered: no exit.
    if (oldCurrent >= 0 && oldEntered) Notify(Callback::Exit, oldCurrent, oldTime, epoch);
    // The target of a running transition was told of its entry when the transition began, so it
    // gets an exit as well.
    if (oldNext >= 0) Notify(Callback::Exit, oldNext, oldNextTime, epoch);
    if (epoch_ != epoch) return;
    currentEntered_ = true;
    Notify(Callback::Enter, s, t, epoch);
}

void Animator::Advance(float deltaSeconds) {
    if (!runtime_ || runtime_->stateCount() == 0) return;
    // Keeps the compiled graph alive for the whole step, including the transition found below,
    // which points into it.
    std::shared_ptr<Runtime> keep = runtime_;
    if (current_ < 0) {
        const unsigned epoch = ++epoch_;
        current_ = keep->defaultState;
        time_ = 0.0f;
        // Set before the callback runs: if the behaviour calls Play while being entered, this
        // state still gets its matching exit.
        currentEntered_ = true;
        ApplyPose();
        if (!Notify(Callback::Enter, current_, 0.0f, epoch)) return;
    }
    // A negative product counts as zero, so a negative animator speed stops playback and does not
    // run it backwards.
    const float step = std::max(0.0f, deltaSeconds * speed);
    if (next_ >= 0) {
        // Both states go on playing while they blend, each at its own speed. The transition's
        // clock follows only the animator's speed: at speed 2, a duration of 0.2 takes 0.1
        // seconds.
        time_ += step * StateSpeed(current_);
        nextTime_ += step * StateSpeed(next_);
        transitionElapsed_ += step;
        if (transitionElapsed_ < transitionDuration_) {
            ApplyPose();
            return;
        }
        // The target takes over with the time it has already played, so its clip does not jump. It
        // was entered at the start of the transition, which leaves only the old state's exit to
        // report.
        const unsigned epoch = ++epoch_;
        const int from = current_;
        const float fromTime = time_;
        current_ = next_;
        time_ = nextTime_;
        next_ = -1;
        currentEntered_ = true;
        ApplyPose();
        Notify(Callback::Exit, from, fromTime, epoch);
        return;
    }
    // Time moves on before the transitions are tested, so an exit time reached in this frame
    // counts in this frame.
    time_ += step * StateSpeed(current_);
    if (const Transition* t = FindTransition()) {
        Fire(*t);
        return;
    }
    ApplyPose();
    // Updates are sent only in frames that neither blend nor start a transition.
    Notify(Callback::Update, current_, time_, epoch_);
}

const std::vector<AnimatorStateBehaviour*>& Animator::behaviours() const {
    // The result is a reference, so the empty case needs a list that outlives the call.
    static const std::vector<AnimatorStateBehaviour*> none;
    return runtime_ ? runtime_->all : none;
}

std::vector<AnimatorStateBehaviour*> Animator::BehavioursOf(std::string_view stateName) const {
    std::vector<AnimatorStateBehaviour*> out;
    if (!runtime_) return out;
    const int s = controller_->FindState(stateName);
    if (s < 0) return out;
    for (auto& b : runtime_->behaviours[s]) out.push_back(b.get());
    return out;
}

// [SECTION] Life cycle

void Animator::OnEnable() {
    // The first enable is not a return from being disabled, so parameters set before it are kept.
    // Later ones start over unless keepStateOnDisable is set.
    if (wasDisabled_ && !keepStateOnDisable) ResetPlayback();
    wasDisabled_ = false;
}

void Animator::OnDisable() {
    wasDisabled_ = true;
}

void Animator::LateUpdate() {
    Advance(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// [SECTION] Writing clips onto their targets

void Animator::ApplyPose() {
    if (current_ < 0) return;
    // A setter may replace the controller or change the state: hold what is being written, and stop
    // writing once the state has moved on.
    std::shared_ptr<Runtime> keep = runtime_;
    if (next_ >= 0)
        ApplyBlend(*keep, epoch_);
    else
        ApplyState(*keep, epoch_);
}

void Animator::ApplyState(Runtime& r, unsigned epoch) {
    // Kept in a local, since a setter called in the loop may change current_ while the channels
    // still belong to this state's clip.
    const int state = current_;
    const auto& clip = r.state(state).clip;
    if (!clip) return;
    const float t = clip->ClipTime(time_);
    const auto& channels = clip->channels();
    for (std::size_t i = 0; i < channels.size() && epoch_ == epoch; ++i)
        Write(r, state, i, channels[i].Sample(t));
}

void Animator::ApplyBlend(Runtime& r, unsigned epoch) {
    const AnimationClip* from = r.state(current_).clip.get();
    const AnimationClip* to = r.state(next_).clip.get();
    const int fromState = current_, toState = next_;
    // The share of the new state, from 0 to 1. At 0.05 seconds of a 0.2 second transition it is
    // 0.25, so a channel going from 0 to 10 is written as 2.5.
    const float w =
        transitionDuration_ > 0.0f ? std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f) : 1.0f;
    const float fromT = from ? from->ClipTime(time_) : 0.0f;
    const float toT = to ? to->ClipTime(nextTime_) : 0.0f;
    auto match = [](const AnimationClip* clip, const AnimationChannel& c) -> const AnimationChannel* {
        if (!clip) return nullptr;
        for (const auto& other : clip->channels())
            if (other.SameTarget(c)) return &other;
        return nullptr;
    };
    // Channels found only in the old clip keep playing at full strength until the transition ends.
    // Those also in the new clip are left to the second loop, so that the two do not write the
    // same target in turn.
    if (from) {
        const auto& channels = from->channels();
        for (std::size_t i = 0; i < channels.size() && epoch_ == epoch; ++i)
            if (!match(to, channels[i])) Write(r, fromState, i, channels[i].Sample(fromT));
    }
    if (to) {
        const auto& channels = to->channels();
        for (std::size_t i = 0; i < channels.size() && epoch_ == epoch; ++i) {
            float value = channels[i].Sample(toT);
            // Channels without a partner in the old clip take the new clip's value at once. So do
            // discrete ones, as a value halfway between two steps has no meaning for them.
            if (const AnimationChannel* src = match(from, channels[i]); src && !channels[i].discrete()) {
                const float start = src->Sample(fromT);
                value = start + (value - start) * w;
            }
            Write(r, toState, i, value);
        }
    }
}

GameObject* Animator::ResolveTarget(Runtime& r, int state, std::size_t channel) {
    auto& binding = r.bindings[state][channel];
    // A destroyed target is looked up again, so an object later created under the same path is
    // picked up.
    if (GameObject* cached = binding.target.Get(); cached && !cached->destroyed()) return cached;
    const AnimationClip& clip = *r.state(state).clip;
    const std::string& path = clip.channels()[channel].path;
    Transform* t = &transform();
    std::size_t start = 0;
    // Each pass takes one name and goes down to the first live child that has it. For "Panel/Icon"
    // the start moves from 0 to 6 and then to 11, past the end. An empty path skips the loop and
    // gives the animator's own object.
    while (t && start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        const std::string_view part(path.data() + start, end - start);
        Transform* found = nullptr;
        for (Transform* child : t->children())
            if (child->gameObject().name() == part && !child->gameObject().destroyed()) {
                found = child;
                break;
            }
        t = found;
        start = end + 1;
    }
    if (!t) {
        if (!binding.warnedTarget)
            Log::Warning("animator on '{}': clip '{}' animates '{}', which is not there", gameObject().name(),
                         clip.name, path);
        binding.warnedTarget = true;
        return nullptr;
    }
    binding.target = &t->gameObject();
    return &t->gameObject();
}

void Animator::Write(Runtime& r, int state, std::size_t channel, float value) {
    const AnimationChannel& c = r.state(state).clip->channels()[channel];
    GameObject* target = ResolveTarget(r, state, channel);
    if (!target) return;
    // A custom setter goes first, since its channel still carries the default property, ScaleX,
    // which must not be written too.
    if (c.setter) {
        c.setter(*target, value);
        return;
    }
    Transform& tr = target->transform();
    switch (c.property) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ: {
            glm::vec3 p = tr.localPosition();
            // The enum lists X, Y and Z in a row, so the difference is the axis: PositionZ gives
            // 2. Reordering those entries would break this. The other two axes keep the values
            // just read.
            p[static_cast<int>(c.property) - static_cast<int>(AnimatedProperty::PositionX)] = value;
            tr.SetLocalPosition(p);
            break;
        }
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ: {
            glm::vec3 s = tr.localScale();
            s[static_cast<int>(c.property) - static_cast<int>(AnimatedProperty::ScaleX)] = value;
            tr.SetLocalScale(s);
            break;
        }
        case AnimatedProperty::Active:
            target->SetActive(value >= 0.5f);
            break;
        case AnimatedProperty::Named: {
            auto& binding = r.bindings[state][channel];
            // Looked up at the first write and again until found, so a property registered after
            // the controller was set still works.
            if (!binding.named) binding.named = AnimatedProperties::Find(c.propertyName);
            if (!binding.named) {
                if (!binding.warnedProperty)
                    Log::Warning("animator on '{}': no animated property '{}' is registered",
                                 gameObject().name(), c.propertyName);
                binding.warnedProperty = true;
                return;
            }
            (*binding.named)(*target, value);
            break;
        }
    }
}

}  // namespace eng
