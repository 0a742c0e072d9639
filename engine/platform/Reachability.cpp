/*
 * Derives the network status from one program-wide flag, online until SetOffline changes it; the
 * carrier network is never reported.
 */
#include "engine/platform/Reachability.h"

namespace eng {
namespace {
bool& Offline() {
    static bool offline = false;
    return offline;
}
}  // namespace

NetworkReachability Reachability::internetReachability() {
    return Offline() ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Reachability::SetOffline(bool offline) {
    Offline() = offline;
}

bool Reachability::offline() {
    return Offline();
}

}  // namespace eng
