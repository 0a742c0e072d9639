#pragma once
// Animator: plays an AnimatorController on its object — parameters, the current state and its clip,
// transitions, and the state behaviours' enter/update/exit callbacks.
//
// Each frame, in LateUpdate (so it sees parameters set by Update and by routines of the same frame),
// the animator takes one step of the frame's scaled time (UnscaledTime: real time) × speed:
//   1. On the first step it enters the controller's default state.
//   2. In a transition, both states play on; when the duration is over the source state is left
//      (its behaviours' OnStateExit) and the destination becomes the current state alone.
//   3. Otherwise the current state plays on, then at most one transition fires: any-state
//      transitions first, then the state's own, each in the order they were added. Its triggers are
//      consumed. A transition of duration 0 leaves the state at once (OnStateExit of the old state,
//      then OnStateEnter of the new one); a longer one enters the destination now and blends.
//   4. The clip(s) are written onto the targets: a state's clip alone, or during a transition both,
//      each numeric channel the two clips share blended by the transition's progress (on/off and
//      stepped channels take the destination's value).
// Triggers stay set until a transition consumes them or ResetTrigger clears them.
//
// An animator on an inactive object, or disabled, does not step. When it is enabled again it starts
// over from the default state with default parameters (a trigger set while it was off is dropped),
// unless keepStateOnDisable is set.
//
// Cloning an animator (with its object) gives the clone the same controller and settings, copies of
// the behaviours as they are now, and a fresh state and parameters.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"

namespace eng {

class Animator : public Component {
public:
    ENG_COMPONENT(Animator)

    enum class UpdateMode { Normal, UnscaledTime };

    Animator();
    void OnCloned() override;
    ~Animator() override;

    // Binds a controller (or none): the state and parameters start over. Names the controller uses
    // but does not declare are logged here.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1.0f;  // multiplies the step; 0 holds the animation (transitions still fire)
    bool keepStateOnDisable = false;

    // Parameters. An unknown name, or a parameter of another kind, is logged and nothing changes;
    // the getters then return false or 0.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    bool IsTriggerSet(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state at a normalised time: the states playing now are left (OnStateExit) and the new
    // one entered (OnStateEnter). On the current state outside a transition it only moves the time.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    // One step of deltaSeconds (LateUpdate calls this; tests and previews may call it directly).
    void Advance(float deltaSeconds);

    // index -1 before the first step (or when there is no controller).
    AnimatorStateInfo GetCurrentStateInfo() const;
    // The destination of the transition in progress; index -1 when there is none.
    AnimatorStateInfo GetNextStateInfo() const;
    bool IsInTransition() const { return next_ >= 0; }

    // This animator's own behaviour instances on every state, in state order.
    const std::vector<AnimatorStateBehaviour*>& behaviours() const;
    template <typename T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (auto* b : behaviours())
            if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
        return out;
    }
    std::vector<AnimatorStateBehaviour*> BehavioursOf(std::string_view stateName) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Runtime;
    struct Transition;
    enum class Callback { Enter, Update, Exit };
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    void ResetPlayback();
    int ParameterIndex(const std::string& name, AnimatorParameterType type, const char* what) const;
    AnimatorStateInfo Info(int state, float time) const;
    float Normalized(int state, float time) const;
    float StateSpeed(int state) const;
    const Transition* FindTransition() const;
    bool ConditionsHold(const Transition& transition) const;
    void Fire(const Transition& transition);
    // Calls one callback on the behaviours of a state; false when the state changed under it.
    bool Notify(Callback callback, int state, float time, unsigned epoch);
    void ApplyPose();
    void ApplyState(Runtime& runtime, unsigned epoch);
    void ApplyBlend(Runtime& runtime, unsigned epoch);
    void Write(Runtime& runtime, int state, std::size_t channel, float value);
    GameObject* ResolveTarget(Runtime& runtime, int state, std::size_t channel);

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<Runtime> runtime_;
    std::vector<Value> values_;
    int current_ = -1;
    float time_ = 0.0f;  // seconds the current state has played (times its speed)
    int next_ = -1;      // destination of the transition in progress
    float nextTime_ = 0.0f;
    float transitionElapsed_ = 0.0f;
    float transitionDuration_ = 0.0f;
    bool currentEntered_ = false;  // the current state's OnStateEnter has been sent
    unsigned epoch_ = 0;           // bumped on every state change, so callbacks can tell they were overtaken
    Fresh<bool> wasDisabled_{false};
};

}  // namespace eng
