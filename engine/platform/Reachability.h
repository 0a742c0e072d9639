#pragma once
// Whether the device can reach the internet, as the phone's network status reports it.
// A desktop has no such status, so this stand-in reports a local network unless the run was started
// with --offline (SetOffline), which makes it report none. Main thread only.
namespace eng {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class Reachability {
public:
    static NetworkReachability internetReachability();
    static bool IsReachable() { return internetReachability() != NetworkReachability::NotReachable; }
    static void SetOffline(bool offline);
    static bool offline();
};

}  // namespace eng
