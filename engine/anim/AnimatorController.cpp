/*
 * Builds a controller's parameters, states and transitions through chained calls, and finds
 * parameters and states by name. Entries are appended, so the index a lookup returns is the order
 * of declaration. Parameter and state names stay unique because each add searches first, while
 * transitions keep state names unchecked, so they may be added before the states they name.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/log/Log.h"

namespace eng {

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     float value) {
    // Must run before the name is moved into the new entry.
    if (FindParameter(name) >= 0) {
        Log::Error("animator controller: parameter '{}' is declared twice; the second is ignored", name);
        return *this;
    }
    parameters_.push_back({std::move(name), type, value});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter(std::move(name), AnimatorParameterType::Trigger, 0.0f);
}

AnimatorController& AnimatorController::AddBool(std::string name, bool value) {
    return AddParameter(std::move(name), AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}

// The default is held as a float, exact for whole numbers up to 16777216; 16777217 would become
// 16777216.
AnimatorController& AnimatorController::AddInt(std::string name, int value) {
    return AddParameter(std::move(name), AnimatorParameterType::Int, static_cast<float>(value));
}

AnimatorController& AnimatorController::AddFloat(std::string name, float value) {
    return AddParameter(std::move(name), AnimatorParameterType::Float, value);
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    if (int existing = FindState(name); existing >= 0) {
        Log::Error("animator controller: state '{}' is declared twice; the first is kept", name);
        // The caller gets the first state, so settings chained onto a duplicate change that one;
        // the clip passed here is dropped.
        return states_[existing];
    }
    // The first state becomes the default unless SetDefaultState already named one. The name is
    // copied here because the next line moves it.
    if (states_.empty() && defaultState_.empty()) defaultState_ = name;
    return states_.emplace_back(std::move(name), std::move(clip));
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition& t = transitions_.emplace_back();
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
    AnimatorTransition& t = transitions_.emplace_back();
    t.fromAnyState = true;
    t.to = std::move(to);
    return t;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    defaultState_ = std::move(name);
    return *this;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Linear search with an exact, case-sensitive match; -1 means no such state.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
