#pragma once
#include "src/core/SingletonComponent.h"

namespace ink {

// A manager of one resource whose amounts are of type A; it saves when the app is paused.
template <typename U, typename A>
class ResourceHandler : public SingletonComponent<U> {
public:
    virtual void SaveData() = 0;
    virtual void LoadData() = 0;
    virtual void AddResource(A addData) = 0;
    virtual void RemoveResource(A removeData) = 0;

    void OnApplicationPause(bool paused) override {
        if (paused) SaveData();
    }

protected:
    ResourceHandler() = default;
};

}  // namespace ink
