/*
 * Groups compile-time string constants into nested structs, so that a call site reads as event,
 * then parameter, then value. Nothing here is meant to be created as an object; users alias the
 * inner struct they need, as LevelAnalytics does with Levels. The same text can appear in two
 * groups, so the group shows which event a name belongs to.
 */
#pragma once
// Every analytics event name, parameter name and result value the game uses. Dashboards key on these
// strings, so they never change once released.
namespace ink {

struct AnalyticsKeys {
    // A static constexpr member is implicitly inline, so the header can be included in many source
    // files without a separate definition.
    struct Ads {
        static constexpr const char* VideoAdsAvailable = "video_ads_available";
        static constexpr const char* VideoAdsStarted = "video_ads_started";
        static constexpr const char* VideoAdsWatch = "video_ads_watch";

        struct Parameters {
            static constexpr const char* AdType = "ad_type";
            static constexpr const char* Placement = "placement";
            static constexpr const char* Result = "result";
            static constexpr const char* Connection = "connection";
        };
        // These values and those of AdShowedResult are all plain C strings, so the compiler does
        // not notice when one group's value is passed for the other's.
        struct AdTryShowResult {
            static constexpr const char* Success = "success";
            static constexpr const char* NotAvailable = "not_available";
        };
        struct AdShowedResult {
            static constexpr const char* Watched = "watched";
            static constexpr const char* Canceled = "canceled";
            static constexpr const char* Start = "start";
        };
    };

    struct Levels {
        static constexpr const char* LevelStart = "level_start";
        static constexpr const char* LevelFinish = "level_finish";

        // Defined for the dashboards; this game sends none of them.
        struct LevelFinishTypes {
            static constexpr const char* Win = "win";
            static constexpr const char* DefaultLose = "default_lose";
            static constexpr const char* CameraLose = "camera_lose";
            static constexpr const char* ElectroLockLose = "electro_lock_lose";
            static constexpr const char* SimpleLockLose = "simple_lock_lose";
            static constexpr const char* FingerprintLockLose = "fingerprint_lock_lose";
        };
        struct Parameters {
            static constexpr const char* Level = "level";
            // LevelAnalytics sends a bool under this name, true for a win, and not one of the
            // LevelFinishTypes texts.
            static constexpr const char* Result = "result";
            static constexpr const char* Time = "time";
            static constexpr const char* Progress = "progress";       // not sent
            static constexpr const char* Score = "score";             // not sent
            static constexpr const char* FinishType = "finish_type";  // not sent
        };
    };
};

}  // namespace ink
