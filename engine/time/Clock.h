#pragma once
// Where real time comes from: the system's steady clock, or a manual clock that tests advance.
#include <chrono>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Seconds() const = 0;  // monotonic real seconds
};

class SystemClock final : public Clock {
public:
    double Seconds() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock final : public Clock {
public:
    double Seconds() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

}  // namespace eng
