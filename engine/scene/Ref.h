#pragma once
// Ref<T>: a handle to a scene object or component that reads as empty once the target is destroyed.
// While a clone is being made, every Ref copied into the new tree is recorded so that it can be
// pointed at the copy of its target afterwards (targets outside the copied tree are kept).
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Object;

class CloneContext {
public:
    using RemapFn = void (*)(void* ref, const CloneContext& ctx);

    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Active();
    void Map(const Object* original, std::shared_ptr<Object> copy) { map_[original] = std::move(copy); }
    std::shared_ptr<Object> Find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    void Track(void* ref, RemapFn fn) { tracked_.push_back({ref, fn}); }
    // Stops recording and points every recorded Ref into the copy.
    void RemapAll();

private:
    struct Tracked {
        void* ref;
        RemapFn fn;
    };
    CloneContext* previous_;
    std::unordered_map<const Object*, std::shared_ptr<Object>> map_;
    std::vector<Tracked> tracked_;
    bool remapped_ = false;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(const std::shared_ptr<T>& target) : ptr_(target), raw_(target.get()) {}
    Ref(const Ref& other) : ptr_(other.ptr_), raw_(other.raw_) { TrackIfCloning(); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.Lock()), raw_(other.Get()) {
        TrackIfCloning();
    }
    Ref& operator=(const Ref& other) = default;
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }

    T* Get() const { return ptr_.expired() ? nullptr : raw_; }
    std::shared_ptr<T> Lock() const { return ptr_.lock(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    void Reset(T* target) {
        if (!target) {
            ptr_.reset();
            raw_ = nullptr;
            return;
        }
        ptr_ = std::static_pointer_cast<T>(target->SharedFromThis());
        raw_ = target;
    }
    void TrackIfCloning() {
        if (auto* ctx = CloneContext::Active()) ctx->Track(this, &Ref::Remap);
    }
    static void Remap(void* self, const CloneContext& ctx) {
        auto* ref = static_cast<Ref*>(self);
        T* target = ref->Get();
        if (!target) return;
        if (auto copy = ctx.Find(static_cast<const Object*>(target))) {
            auto typed = std::dynamic_pointer_cast<T>(copy);
            if (typed) {
                ref->ptr_ = typed;
                ref->raw_ = typed.get();
            }
        }
    }

    std::weak_ptr<T> ptr_;
    T* raw_ = nullptr;
};

}  // namespace eng
