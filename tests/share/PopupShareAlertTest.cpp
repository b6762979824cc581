/*
 * Opens the share sheet, both from the popup and on its own, and checks its title, starting text,
 * preview and the call that sending makes to the host. The scripted host records each call for
 * argsOf and holds the state of the text field that lies over the sheet. Opening and closing take
 * engine time, so the tests advance the clock before they look at the result.
 */
#include <engine/Director.h>
#include <engine/Sprite.h>
#include <engine/Widget.h>

#include "Data/WordData.h"
#include "ShareFixture.h"

namespace {

using host::HostArgs;
using namespace std::string_literals;

class PopupShareAlertTest : public ShareFixture {
protected:
    // Relies on the shape of the sheet's tree: its first child holds alert_panel, and the named
    // nodes hang directly under that.
    engine::Node* panelChild(PopupShareAlert* sheet, const std::string& name) const {
        return sheet->getChildren().front()->getChildByName("alert_panel")->getChildByName(name);
    }
    // A member of the fixture, so the case table below, built outside any fixture, can only flag
    // the default text and not spell it out.
    std::string defaultText() const { return std::string(kWord11) + " " + kWord13 + " " + kWord14; }
};

struct TextCase {
    const char* name;
    PopupShare::kButton service;
    // 0 shares the default text from the main scene; a positive number shares a history text from
    // the album.
    int shareWord;
    const char* title;
    // Name of the host call that sending must make.
    const char* method;
    std::string fieldText;  // empty: the default text, which the fixture knows
    // Needed beside fieldText because Facebook's field really starts empty, which must not be read
    // as the default.
    bool useDefault;
};

class ShareTextTest : public PopupShareAlertTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ShareTextTest, EachServiceStartsWithItsTextAndSendsWhatThePlayerLeftInTheField) {
    const TextCase c = GetParam();
    showScreen(c.shareWord > 0 ? SceneKell::kSceneAlbum : SceneKell::kSceneMain);
    // The popup passes this number on to the sheet it opens, so it has to be set before a service
    // is chosen.
    popup->setShareWord(c.shareWord);
    ASSERT_TRUE(openPopup(c.shareWord > 0 ? SceneKell::kSceneAlbum : SceneKell::kSceneMain));
    PopupShareAlert* sheet = chooseService(c.service);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getShareWord(), c.shareWord);
    EXPECT_EQ(dynamic_cast<engine::Text*>(panelChild(sheet, "alert_title"))->getString(), c.title);
    EXPECT_FALSE(panelChild(sheet, "alert_text")->isVisible());

    // A reference, so the checks after typing and sending see the field's current state.
    const auto& field = scripted.state.textField;
    // Over the sheet's text box, from the screen's top-left corner.
    const engine::Node* box = panelChild(sheet, "alert_text_box");
    // The engine counts y upwards from the bottom and the host downwards from the top. The box's
    // top-left corner is therefore at its full height, and its y is flipped below: on a screen
    // 1000 high, 700 becomes 300.
    const engine::Vec2 topLeft = box->convertToWorldSpace(engine::Vec2(0, box->getContentSize().height));
    const float screenHeight = engine::Director::getInstance()->getWinSize().height;
    // The single inner list also demands that the field was set up exactly once.
    EXPECT_EQ(scripted.argsOf("initTextField"),
              (std::vector<HostArgs>{{topLeft.x, screenHeight - topLeft.y, box->getContentSize().width,
                                      box->getContentSize().height, "タップしてテキストを入力..."s}}));
    EXPECT_EQ(field.text, c.useDefault ? defaultText() : c.fieldText);
    EXPECT_TRUE(field.visible);

    // Typing replaces the whole content, so the starting text is passed again with the addition
    // behind it.
    scripted.typeText(field.text + " また聴くね");
    tapButton(sheet, PopupShareAlert::kButtonSend);
    const std::string sent = (c.useDefault ? defaultText() : c.fieldText) + " また聴くね";
    EXPECT_EQ(scripted.argsOf(c.method), (std::vector<HostArgs>{{sent, popup->getScreenshotPath()}}));
    EXPECT_FALSE(field.visible);
    EXPECT_FALSE(field.keyboardOpen);
    advance(1);
    EXPECT_EQ(alert(), nullptr);  // gone once "alert_hide" has played
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Services, ShareTextTest,
    ::testing::Values(TextCase{"TwitterDefault", PopupShare::kButtonTwitter, 0, "Twitter", "onShareTwitter",
                               "", true},
                      TextCase{"FacebookStartsEmpty", PopupShare::kButtonFacebook, 0, "Facebook",
                               "onShareFacebook", "", false},
                      TextCase{"LineDefault", PopupShare::kButtonLine, 0, "LINE", "onShareLine", "", true},
                      TextCase{"TwitterHistoryKeepsTheBreak", PopupShare::kButtonTwitter, 3, "Twitter",
                               "onShareTwitter", "ミオの番組を\nずっと聴いてきたよ！", false},
                      TextCase{"LineHistoryOnOneLine", PopupShare::kButtonLine, 3, "LINE", "onShareLine",
                               "ミオの番組を ずっと聴いてきたよ！", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupShareAlertTest, ThePreviewTakesThePlaceholdersPlaceAboveTheSheet) {
    showScreen(SceneKell::kSceneMain);
    ASSERT_TRUE(openPopup(SceneKell::kSceneMain));
    PopupShareAlert* sheet = chooseService(PopupShare::kButtonTwitter);
    ASSERT_NE(sheet, nullptr);
    engine::Node* placeholder = panelChild(sheet, "alert_screenshot");
    // The cast gives null for a node of another type, so the next check covers both a missing
    // preview and a wrong one.
    auto* preview = dynamic_cast<engine::Sprite*>(panelChild(sheet, PopupShareAlert::kPreviewName));
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_EQ(preview->getPosition().x, placeholder->getPosition().x);
    EXPECT_EQ(preview->getPosition().y, placeholder->getPosition().y);
    // The bounding box includes the sprite's scale, whereas its content size would not show that
    // the capture was fitted to the placeholder.
    EXPECT_NEAR(preview->getBoundingBox().size.width, placeholder->getContentSize().width, 0.01);
    EXPECT_EQ(preview->getGlobalZOrder(), 20);
    EXPECT_EQ(sheet->getChildren().front()->getScale(), 1.0f);  // "bg" is 640 wide
    // The room picture in its place is only loaded when there is no capture to show.
    EXPECT_FALSE(dynamic_cast<engine::ImageView*>(placeholder)->getPicture().isLoaded());
}

// Cancelled while it opens: the host's field must not come up over the game afterwards.
TEST_F(PopupShareAlertTest, ASheetClosedWhileOpeningLeavesTheTextFieldHidden) {
    showScreen(SceneKell::kSceneMain);
    ASSERT_TRUE(openPopup(SceneKell::kSceneMain));
    advance(0.6);
    // Called directly and followed by a single tick, so that the close below arrives while the
    // sheet is still opening.
    popup->doShare(PopupShareAlert::kShareTypeLine);
    tick();
    alert()->onPressedButtonClose();
    // A sheet left alone has its field up after one second, as the next test shows, so a late
    // appearance would be caught here.
    advance(1);
    EXPECT_FALSE(scripted.state.textField.visible);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(popup->isShown());  // the popup stays for another service
}

// The talk scenes open the sheet themselves, without a share popup.
TEST_F(PopupShareAlertTest, ASheetOfItsOwnSharesTheDefaultText) {
    showScreen(SceneKell::kSceneStory);
    PopupShareAlert* sheet = PopupShareAlert::create();
    screen->getBaseNode()->addChild(sheet, 21);
    // No picture exists at this path, so the placeholder stays and loads its own. The path still
    // reaches the host unchanged on send.
    sheet->show("/nowhere/screenshot.jpg", PopupShareAlert::kShareTypeTwitter);
    advance(1);
    EXPECT_TRUE(scripted.state.textField.visible);
    auto* placeholder = dynamic_cast<engine::ImageView*>(panelChild(sheet, "alert_screenshot"));
    EXPECT_TRUE(placeholder->isVisible());  // nothing to preview
    EXPECT_TRUE(placeholder->getPicture().isLoaded());
    EXPECT_EQ(placeholder->getContentSize().width, 188);
    // 0 stands for no history word, as in the case table, and gives the same text the field starts
    // with.
    EXPECT_EQ(PopupShareAlert::getShareText(0), defaultText());
    sheet->onPressedButtonSend();
    EXPECT_EQ(scripted.argsOf("onShareTwitter"),
              (std::vector<HostArgs>{{defaultText(), "/nowhere/screenshot.jpg"s}}));
}

}  // namespace
