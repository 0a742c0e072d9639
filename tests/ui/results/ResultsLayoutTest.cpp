// The revive and reward popups as a player sees them on a small and a large phone: every text fits
// its box, no two texts overlap, and everything stays on the screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/economy/MoneyReward.h"
#include "src/ui/results/RevivePopup.h"
#include "src/ui/results/RevivePopupShowInfo.h"
#include "src/ui/results/RewardPopUp.h"
#include "ui/results/ResultsFixture.h"

namespace ink::resultstest {
namespace {

class ResultsLayoutTest : public ResultsTest {
protected:
    // The canvases are laid out again at once, so boxes measured right after this call already
    // belong to the new size.
    void SetWindow(glm::vec2 size) {
        static_cast<eng::ScriptedInput*>(engine->inputSource())->SetScreenSize(size);
        eng::Input::MutableState().screenSize = size;
        eng::Canvas::ForceUpdateCanvases();
    }
    void ExpectReadable(const ScreenBase& screen, glm::vec2 window) {
        std::vector<const eng::Text*> texts;
        // Inactive texts are left out, so the popup's hidden panels cannot fail the check or count
        // as overlapping the visible one.
        for (const eng::Text* t : screen.gameObject().GetComponentsInChildren<eng::Text>())
            if (t->isActiveAndEnabled() && !t->text().empty()) texts.push_back(t);
        // With no texts the loop below would pass without checking anything.
        ASSERT_FALSE(texts.empty());
        for (const eng::Text* t : texts) {
            SCOPED_TRACE(t->gameObject().name() + " \"" + t->text() + "\"");
            const eng::UiRect box = t->rectTransform().rect();
            // The wanted size is compared with the text's own box. The half unit of slack here and
            // below absorbs rounding in the layout.
            EXPECT_LE(t->preferredWidth(), box.width + 0.5f) << "cut at the sides";
            EXPECT_LE(t->preferredHeight(), box.height + 0.5f) << "cut at the top or bottom";
            // From here on the box is in screen pixels, which can be compared with the window and
            // with the boxes of other texts.
            const eng::UiRect px = t->rectTransform().pixelRect();
            EXPECT_GE(px.x, -0.5f);
            EXPECT_GE(px.y, -0.5f);
            EXPECT_LE(px.x + px.width, window.x + 0.5f);
            EXPECT_LE(px.y + px.height, window.y + 0.5f);
            for (const eng::Text* other : texts) {
                if (other == t) continue;
                const eng::UiRect o = other->rectTransform().pixelRect();
                // Two boxes are apart when one ends before the other begins on either axis. A box
                // from 100 to 150 and one starting at 149.5 still pass, but a start at 149 counts
                // as an overlap unless they are apart vertically.
                const bool apart = px.x + px.width <= o.x + 0.5f || o.x + o.width <= px.x + 0.5f ||
                                   px.y + px.height <= o.y + 0.5f || o.y + o.height <= px.y + 0.5f;
                EXPECT_TRUE(apart) << "overlaps " << other->gameObject().name();
            }
        }
    }
};

TEST_F(ResultsLayoutTest, ThePopupsReadOnSmallAndLargePhones) {
    for (glm::vec2 window : {glm::vec2(540.0f, 960.0f), glm::vec2(1080.0f, 1920.0f)}) {
        SCOPED_TRACE(std::to_string(window.x));
        SetWindow(window);
        auto* revive = screens->ShowScreen<RevivePopup>(std::make_shared<RevivePopupShowInfo>());
        ASSERT_NE(revive, nullptr);
        // Lets the opening settle, yet stays well within the five seconds after which the offer
        // declines itself.
        Seconds(1.0f);
        ExpectReadable(*revive, window);
        // The info has no callback set, so declining here only takes the offer away before the
        // reward popups come up.
        revive->InvokeCallback(false);

        // A progress skin stand-in (reached only through the reward interface) and a currency.
        struct Skin : MoneyReward {
            RewardType GetRewardType() const override { return RewardType::Skin; }
            void Collect(int value) override { SetAmount(Amount() + value); }
            // Gives the skin a caption in percent, "40%" here, so that form of text is measured as
            // well.
            std::string GetText(int amount) const override { return std::to_string(amount) + "%"; }
        };
        auto skin = std::make_shared<Skin>();
        skin->SetAmount(40);
        const std::shared_ptr<Reward> rewards[] = {
            std::make_shared<MoneyReward>(CurrencyRewardInfo(CurrencyType::Gems, 12500)), skin};
        // The gems are shown under both headers because the header changes with the place, and the
        // skin brings up the other kind of panel.
        for (const auto& [reward, place] :
             {std::pair{rewards[0], RewardPlaces::LevelUp}, std::pair{rewards[0], RewardPlaces::Reward},
              std::pair{rewards[1], RewardPlaces::Reward}}) {
            auto* popup =
                screens->ShowPopup<RewardPopUp>(std::make_shared<RewardPopupShowInfo>(reward, place));
            ASSERT_NE(popup, nullptr);
            Seconds(1.5f);
            ExpectReadable(*popup, window);
            popup->ClosePopup();
            // Gives the popup time to go before the same type is shown again with the next reward.
            Seconds(0.5f);
        }
    }
}

}  // namespace
}  // namespace ink::resultstest
