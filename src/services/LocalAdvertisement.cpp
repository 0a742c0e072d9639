/*
 * Forwards ad requests to eng::AdNetwork, with the rewarded and interstitial variants differing
 * only in the Kind they pass. The network is looked up on each call; without one, nothing is
 * ready, loads do nothing and a show is answered false. Show wraps the caller's callback in a
 * guard, adds a presenter when there is a screen to draw on, and hands both to the network.
 */
#include "src/services/LocalAdvertisement.h"

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "src/services/AdPopup.h"
#include "src/ui/ScreensManager.h"

namespace ink {

LocalAdvertisement::LocalAdvertisement(const eng::AdNetworkSettings& settings) : settings_(settings) {}

bool LocalAdvertisement::CanPresent() {
    // The order matters: Engine::Get is reached only once Exists has confirmed an engine.
    return eng::Engine::Exists() && eng::Engine::Get().GetSystem<eng::RenderSystem>() &&
           eng::Resources::HasTemplate("Screens/AdPopup");
}

// The callback runs before this returns, and also when there is no network, so start-up does not
// wait on it.
void LocalAdvertisement::Initialize(std::function<void()> callback) {
    if (auto* network = eng::AdNetwork::Get()) network->Configure(settings_);
    if (callback) callback();
}

bool LocalAdvertisement::IsVideoReady() const {
    auto* network = eng::AdNetwork::Get();
    return network && network->IsReady(eng::AdNetwork::Kind::Rewarded);
}

bool LocalAdvertisement::IsInterstitialReady() const {
    auto* network = eng::AdNetwork::Get();
    return network && network->IsReady(eng::AdNetwork::Kind::Interstitial);
}

void LocalAdvertisement::LoadVideo() {
    if (auto* network = eng::AdNetwork::Get()) network->Load(eng::AdNetwork::Kind::Rewarded);
}

void LocalAdvertisement::LoadInterstitial() {
    if (auto* network = eng::AdNetwork::Get()) network->Load(eng::AdNetwork::Kind::Interstitial);
}

void LocalAdvertisement::ShowVideo(ShowCallback callback) {
    Show(eng::AdNetwork::Kind::Rewarded, std::move(callback));
}

void LocalAdvertisement::ShowInterstitial(ShowCallback callback) {
    Show(eng::AdNetwork::Kind::Interstitial, std::move(callback));
}

void LocalAdvertisement::Show(eng::AdNetwork::Kind kind, ShowCallback callback) {
    auto* network = eng::AdNetwork::Get();
    if (!network) {
        if (callback) callback(false);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // Holds a weak pointer to alive_, not this, so the network may keep the answer longer than the
    // adapter lives.
    auto answer = [alive, callback = std::move(callback)](bool result) {
        if (!alive.expired() && callback) callback(result);
    };
    // Stays empty when CanPresent is false, which leaves the network to play the ad without a
    // screen.
    std::function<void(std::function<void(bool)>)> present;
    if (CanPresent()) {
        // A rewarded video closes only at its end; an interstitial after its skip delay.
        const float seconds =
            kind == eng::AdNetwork::Kind::Rewarded ? settings_.adLength : settings_.skipDelay;
        // The length is captured by value, so the presenter does not touch the adapter's settings
        // when it runs.
        present = [seconds](std::function<void(bool)> finished) {
            ScreensManager* screens = ScreensManager::Instance();
            AdPopup* popup = screens ? screens->ShowPopup<AdPopup>() : nullptr;
            // A template alone does not guarantee a popup, as the screens manager may be absent.
            // The finished callback must still be called here, or the show would be left without
            // its answer.
            if (!popup) {
                eng::Log::Error("The ad screen could not be shown; the ad counts as not watched");
                finished(false);
                return;
            }
            popup->Play(seconds, std::move(finished));
        };
    }
    network->Show(kind, std::move(answer), std::move(present));
}

}  // namespace ink
