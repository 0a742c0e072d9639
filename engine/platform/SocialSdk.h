#pragma once
// Stand-in for the social SDK: it is initialised once (the completion comes a frame later, on the main
// thread) and sent the app-activation event. A desktop has no social network, so this only counts;
// FailNextInitForTests makes an initialisation fail. Reset when the engine shuts down. Main thread only.
#include <functional>

namespace eng {

class SocialSdk {
public:
    static bool IsInitialized();
    static void Init(std::function<void()> onComplete);
    static void ActivateApp();

    static int initCount();
    static int activationCount();
    static void FailNextInitForTests();
};

}  // namespace eng
