/*
 * Checks the order in which campaign dialogs open and what each answer leads to. A test selects
 * campaigns through a fetch or by setting the list directly, showIfNeeded opens the first dialog,
 * and answerReview on the scripted host then plays the player's choice, which may open the next
 * one. What was shown is read back from the recorded showMsgReview calls, so the result grows with
 * each dialog until clearCalls empties it.
 */
#include "CampaignFixture.h"
#include "Utils/BKPopupCrosslane.h"
#include "Utils/CrosslaneManager.h"

namespace {

using Dialog = std::vector<std::string>;  // title, message, the three button labels

class BKPopupCrosslaneTest : public CampaignFixture {
protected:
    std::vector<Dialog> dialogs() const {
        std::vector<Dialog> shown;
        for (const host::HostArgs& args : scripted.argsOf("showMsgReview")) {
            Dialog texts;
            for (size_t i = 0; i < args.size(); ++i)
                texts.push_back(host::textArg(args, i));
            shown.push_back(texts);
        }
        return shown;
    }
    std::vector<std::string> dialogTitles() const {
        std::vector<std::string> titles;
        for (const Dialog& dialog : dialogs())
            titles.push_back(dialog.at(0));
        return titles;
    }

    // Three campaigns ending on the 20th, 30th and 10th, selected by this launch's download.
    void selectThreeCampaigns() {
        // With a skip count of 0 and no earlier display, this launch passes both pacing checks.
        // Without this line it would count as a first launch and select nothing.
        setPacing(0, CrosslaneManager::kNeverSet);
        ASSERT_EQ(fetch(campaignFile({campaign("20th", {{"endDate", quoted("2027-03-20 12:00")}}),
                                      campaign("30th", {{"endDate", quoted("2027-03-30 12:00")}}),
                                      campaign("10th", {{"endDate", quoted("2027-03-10 12:00")}})})),
                  Outcome::Success);
    }
};

TEST_F(BKPopupCrosslaneTest, ShowsTheCampaignEndingSoonestFirstAndGoesOnAfterCloseOrLink) {
    selectThreeCampaigns();
    ASSERT_TRUE(BKPopupCrosslane::showIfNeeded());
    // The file lists 10th last, so its place at the front comes from its end date and not from the
    // file's order.
    EXPECT_EQ(dialogs(), (std::vector<Dialog>{{"title 10th", "text 10th", "閉じる", "見てみる", ""}}));

    scripted.answerReview(BKPopupCrosslane::kAnswerClose);
    EXPECT_EQ(dialogTitles(), (std::vector<std::string>{"title 10th", "title 20th"}));
    EXPECT_TRUE(openedUrls.empty());

    scripted.answerReview(BKPopupCrosslane::kAnswerLink);
    EXPECT_EQ(openedUrls, std::vector<std::string>{"https://example.org/20th"});
    EXPECT_EQ(dialogTitles(), (std::vector<std::string>{"title 10th", "title 20th", "title 30th"}));

    scripted.answerReview(BKPopupCrosslane::kAnswerLink);
    EXPECT_EQ(openedUrls, (std::vector<std::string>{"https://example.org/20th", "https://example.org/30th"}));
    // The link on the last campaign still opens its address, but no campaign is left, so the count
    // stays at 3.
    EXPECT_EQ(dialogs().size(), 3u);
    // The engine's opener, not the host's browser.
    EXPECT_TRUE(scripted.state.openedUrls.empty());
}

TEST_F(BKPopupCrosslaneTest, AnyOtherAnswerStopsAndTheNextEntryShowsEveryCampaignAgain) {
    selectThreeCampaigns();
    for (const int answer : {2, -1}) {
        // dialogs() reads every recorded call, so without this the second pass would also count
        // the two dialogs of the first.
        scripted.clearCalls();
        ASSERT_TRUE(BKPopupCrosslane::showIfNeeded());
        scripted.answerReview(BKPopupCrosslane::kAnswerClose);
        scripted.answerReview(answer);
        // The answer went to 20th, so 30th must not follow. That the second pass starts at 10th
        // again shows that the first one used nothing up.
        EXPECT_EQ(dialogTitles(), (std::vector<std::string>{"title 10th", "title 20th"})) << answer;
        // A second answer to a dialog already answered goes nowhere.
        scripted.answerReview(BKPopupCrosslane::kAnswerClose);
        EXPECT_EQ(dialogs().size(), 2u) << answer;
    }
    EXPECT_TRUE(openedUrls.empty());
    // The campaign list itself is kept for every entry into the room.
    EXPECT_EQ(selected(), (std::vector<std::string>{"30th", "20th", "10th"}));
}

TEST_F(BKPopupCrosslaneTest, WithoutCampaignsNoDialogOpens) {
    EXPECT_FALSE(BKPopupCrosslane::showIfNeeded());
    BKPopupCrosslane::show();
    EXPECT_EQ(scripted.countCalls("showMsgReview"), 0);
}

TEST_F(BKPopupCrosslaneTest, ACampaignWithoutButtonShowsAnEmptyLinkThatOpensNothing) {
    // Setting the list directly bypasses the pacing and filters of a fetch. The two empty strings
    // are the button's text and address, hence the empty label next to the close button below.
    CrosslaneManager::getInstance()->setInfoList({{"a", "title a", "text a", "", "", 0, 1}});
    ASSERT_TRUE(BKPopupCrosslane::showIfNeeded());
    EXPECT_EQ(dialogs(), (std::vector<Dialog>{{"title a", "text a", "閉じる", "", ""}}));
    scripted.answerReview(BKPopupCrosslane::kAnswerLink);
    EXPECT_TRUE(openedUrls.empty());
    EXPECT_TRUE(logged("engine: no address to open"));
}

}  // namespace
