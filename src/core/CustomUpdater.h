#pragma once
// CustomUpdater: per-frame calls for plain objects. Two lists:
//  - customUpdateObjects, called from the dispatcher's frame tick with the frame's scaled delta;
//  - customUnscaledUpdateObjects, called from a routine once per frame after the frame ticks with the
//    real seconds since the previous pass (read afresh for each object). Objects appended during this
//    pass are called in the same pass.
// Removing an object during a pass never makes another one miss its call. Unregister before deleting
// a registered object (timers do it themselves).
#include <cstddef>

#include "engine/routines/Routine.h"
#include "src/core/CustomUpdateList.h"
#include "src/core/ICustomUpdate.h"
#include "src/core/SingletonComponent.h"
#include "engine/scene/Fresh.h"

namespace ink {

class CustomUpdater : public SingletonComponent<CustomUpdater> {
public:
    ENG_COMPONENT(CustomUpdater)

    CustomUpdater() = default;

    void Register(ICustomUpdate* obj) { customUpdateObjects.Add(obj); }
    void Unregister(ICustomUpdate* obj) { customUpdateObjects.Remove(obj); }
    void RegisterUnscaled(ICustomUpdate* obj) { customUnscaledUpdateObjects.Add(obj); }
    void UnregisterUnscaled(ICustomUpdate* obj) { customUnscaledUpdateObjects.Remove(obj); }

    std::size_t scaledCount() const { return customUpdateObjects.size(); }
    std::size_t unscaledCount() const { return customUnscaledUpdateObjects.size(); }
    bool IsRegistered(const ICustomUpdate* obj) const { return customUpdateObjects.Contains(obj); }
    bool IsRegisteredUnscaled(const ICustomUpdate* obj) const {
        return customUnscaledUpdateObjects.Contains(obj);
    }

    // The real-time routine starts when the object wakes and again whenever it is enabled (the engine
    // stops a disabled component's routines).
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Routine UnscaledUpdateRoutine();
    void RunUnscaledPass();

    eng::Fresh<CustomUpdateList> customUnscaledUpdateObjects;
    eng::Fresh<CustomUpdateList> customUpdateObjects;
    eng::Fresh<eng::RoutineHandle> updateRoutine{0};
    eng::Fresh<float> lastUpdateTime{0.0f};
};

}  // namespace ink
