#pragma once
// Fresh<T>: a field whose copy starts over. A component's runtime state (timers, subscriptions,
// handles into a simulation, caches) is wrapped in it, so that the component's copy - the one a
// clone makes - can stay the compiler's: every authored field is carried whole, a field added later
// included, and the runtime state of the copy begins anew.
//
//   float speed = 2;              // authored: a clone carries it
//   eng::Fresh<float> elapsed_;   // runtime: a clone starts at 0
//   eng::Fresh<int> lives_{3};    // a plain value restarts at its initial value: a clone has 3
//   eng::Fresh<std::vector<Ref<GameObject>>> spawned_;  // a class value restarts empty
//
// A Fresh of a class derives from it, so its members are used as they are (spawned_.push_back(x)).
// Plain data (numbers, pointers, glm vectors) restarts at its initial value, anything else empty.
// Only a copy starts over; assigning one Fresh to another assigns the value. The copy constructor is
// explicit, so that `auto x = field_;` or returning the field by value, which would start over too,
// does not compile: such code reads field_.value() (or names the type) instead. For the same reason
// nothing turns into a Fresh unasked (`cond ? field_ : nullptr` is a plain pointer): a Fresh field is
// declared with braces, `eng::Fresh<int> lives_{3};`.
#include <type_traits>
#include <utility>

namespace eng {

template <typename T, bool Derive = std::is_class_v<T> && !std::is_final_v<T>>
class Fresh;

// Numbers, enums, pointers: wrapped, with the initial value kept for the copy.
template <typename T>
class Fresh<T, false> {
public:
    Fresh() : value_{}, initial_{} {}
    template <typename U, typename = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                                      !std::is_same_v<std::decay_t<U>, Fresh>>>
    explicit Fresh(U&& initial) : value_(std::forward<U>(initial)), initial_(value_) {}
    explicit Fresh(const Fresh& other) : value_(other.initial_), initial_(other.initial_) {}
    Fresh& operator=(const Fresh& other) {
        value_ = other.value_;
        return *this;
    }
    template <typename U, typename = std::enable_if_t<std::is_assignable_v<T&, U&&> &&
                                                      !std::is_same_v<std::decay_t<U>, Fresh>>>
    Fresh& operator=(U&& v) {
        value_ = std::forward<U>(v);
        return *this;
    }

    T& value() { return value_; }
    const T& value() const { return value_; }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T operator->() const
        requires std::is_pointer_v<T>
    {
        return value_;
    }

    template <typename U>
    Fresh& operator+=(const U& v) {
        value_ += v;
        return *this;
    }
    template <typename U>
    Fresh& operator-=(const U& v) {
        value_ -= v;
        return *this;
    }
    template <typename U>
    Fresh& operator|=(const U& v) {
        value_ |= v;
        return *this;
    }
    Fresh& operator++() {
        ++value_;
        return *this;
    }
    Fresh& operator--() {
        --value_;
        return *this;
    }
    T operator++(int) { return value_++; }
    T operator--(int) { return value_--; }

private:
    T value_;
    T initial_;
};

namespace detail {
// What a copy of a Fresh class value starts from: the initial value for plain data (a vector or a
// rotation set in the declaration), a default-made value for the rest.
template <typename T, bool Keep = std::is_trivially_copyable_v<T>&& std::is_copy_constructible_v<T>>
struct FreshStart {
    FreshStart() : initial{} {}
    explicit FreshStart(const T& v) : initial(v) {}
    T initial;
};
template <typename T>
struct FreshStart<T, false> {
    FreshStart() = default;
    explicit FreshStart(const T&) {}
};
}  // namespace detail

// Classes (containers, handles, callbacks, vectors): the value itself, made anew by a copy.
template <typename T>
class Fresh<T, true> : public T {
public:
    Fresh() : T{}, start_(static_cast<const T&>(*this)) {}
    template <typename A0, typename... A,
              typename = std::enable_if_t<std::is_constructible_v<T, A0&&, A&&...> &&
                                          !std::is_same_v<std::decay_t<A0>, Fresh>>>
    explicit Fresh(A0&& a0, A&&... args)
        : T(std::forward<A0>(a0), std::forward<A>(args)...), start_(static_cast<const T&>(*this)) {}
    explicit Fresh(const Fresh& other) : Fresh(Restart{}, other) {}
    Fresh(Fresh&&) = default;
    Fresh& operator=(const Fresh& other) {
        T::operator=(static_cast<const T&>(other));
        return *this;
    }
    Fresh& operator=(Fresh&& other) {
        T::operator=(static_cast<T&&>(other));
        return *this;
    }
    using T::operator=;

    // For templates that deduce from the argument (glm::mix and the like). Named so as not to hide
    // the value's own get().
    T& value() { return *this; }
    const T& value() const { return *this; }

private:
    struct Restart {};
    static constexpr bool kKeep = std::is_trivially_copyable_v<T> && std::is_copy_constructible_v<T>;
    Fresh(Restart, const Fresh& other)
        requires kKeep
        : T(other.start_.initial), start_(other.start_) {}
    Fresh(Restart, const Fresh&)
        requires(!kKeep)
        : T() {}

    [[no_unique_address]] detail::FreshStart<T> start_;
};

}  // namespace eng
