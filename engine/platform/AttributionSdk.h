#pragma once
// Stand-in for the install-attribution SDK: it takes the developer key and the app identifier and is
// started once with the name of the object that receives its callbacks. The key is a credential: it is
// kept only as "set or not" and never logged. Reset when the engine shuts down. Main thread only.
#include <string>

namespace eng {

class AttributionSdk {
public:
    static void SetDevKey(const std::string& devKey);
    static void SetAppId(const std::string& appId);
    static void Init(const std::string& devKey, const std::string& callbackObjectName);

    static int initCount();
    static bool devKeySet();
    static const std::string& appId();
    static const std::string& callbackObject();
};

}  // namespace eng
