#pragma once
// The arena pick-ups already paid in the match being played. A stop inside a level (a kill, a quit)
// replays that level at the next start; its paid pick-ups are then built broken, so each is paid
// exactly once. The record sits in the default save beside the balances, so a payment and its record
// are written together.
#include <string>

namespace ink {

class Level;

class PaidPickUps {
public:
    // Where a match is being played: the place in the locations, the level template and the battles
    // booked so far, so that a finished match (or a replay after a loss) starts a fresh record.
    static std::string CurrentMatch(const std::string& levelTemplate);
    // Called with the payment, in the same frame: `match` is CurrentMatch when the pick-up broke.
    static void Record(const std::string& match, const std::string& pickUp);
    // Right after the level is built: breaks the pick-ups paid in this very match, or forgets a record
    // of another one.
    static void ApplyTo(Level& level, const std::string& match);

    struct Keys {
        static constexpr const char* Match = "paid_pick_ups_match";
        static constexpr const char* PickUps = "paid_pick_ups";
    };
};

}  // namespace ink
