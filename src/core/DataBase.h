#pragma once
// DataBase<T>: a manager that holds data of the player. It saves when the app is paused.
#include "src/core/SingletonComponent.h"

namespace ink {

template <typename T>
class DataBase : public SingletonComponent<T> {
public:
    virtual void LoadData() = 0;
    // Saves nothing here; true means the data is safe.
    virtual bool SaveData() { return true; }
    virtual void DeleteData() = 0;

    // Pausing is the last moment the app is sure to run on a phone; resuming changes nothing.
    void OnApplicationPause(bool paused) override {
        if (paused) SaveData();
    }

protected:
    DataBase() = default;
};

}  // namespace ink
