#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <host/DesktopHost.h>

#include <filesystem>
#include <fstream>

#include "ShareFixture.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The desktop host keeps every share in the outbox and answers it on the next frame by itself.
class OutboxTest : public ShareFixture {
protected:
    void SetUp() override {
        ShareFixture::SetUp();
        useNewDesktopHost();
    }
    void useNewDesktopHost() {
        desktop = std::make_unique<host::DesktopHost>(host::DesktopHost::Settings{});
        host::HostActivity::install(desktop.get());
    }
    void share(PopupShare::kButton service, const std::string& typed) {
        ASSERT_TRUE(openPopup(SceneKell::kSceneMain));
        tapButton(popup, service);
        advance(1);
        desktop->typeText(typed);
        tapButton(alert(), PopupShareAlert::kButtonSend);
        advance(1);
        ASSERT_FALSE(popup->isShown());
    }

    std::unique_ptr<host::DesktopHost> desktop;
};

TEST_F(OutboxTest, EachShareLeavesItsPictureAndItsServiceAndTextAndTheNumberingGoesOn) {
    showScreen(SceneKell::kSceneMain);
    EXPECT_EQ(desktop->outboxCount(), 0);
    share(PopupShare::kButtonLine, "一行目\n二行目");
    EXPECT_EQ(game().feverRequested, 1);  // answered by itself
    EXPECT_EQ(desktop->outboxCount(), 1);
    const std::string first = desktop->outboxPath() + "1-line";
    EXPECT_EQ(contents(first + ".txt"), "service: line\n\n一行目\n二行目");
    // The capture as the game wrote it: a picture of the screen, not masked.
    const engine::Data jpeg = engine::FileUtils::readFileSystem(first + ".jpg");
    engine::RefPtr<engine::Image> picture(engine::Image::create());
    ASSERT_TRUE(picture->initWithImageData(jpeg.getBytes(), jpeg.getSize()));
    EXPECT_EQ(picture->getWidth(), 640);

    // The next run on the same data adds to the outbox and overwrites nothing.
    useNewDesktopHost();
    share(PopupShare::kButtonFacebook, "");
    EXPECT_EQ(desktop->outboxCount(), 2);
    EXPECT_EQ(contents(desktop->outboxPath() + "2-facebook.txt"), "service: facebook\n\n");
    EXPECT_EQ(contents(first + ".txt"), "service: line\n\n一行目\n二行目");
}

// Numbers put there by hand, however high, neither overflow the numbering nor get a file overwritten.
TEST_F(OutboxTest, NumberingGoesOnPastAnyNumberAndNeverOverwritesAFile) {
    showScreen(SceneKell::kSceneMain);
    namespace fs = std::filesystem;
    fs::create_directories(desktop->outboxPath());
    std::ofstream(desktop->outboxPath() + "2147483647-x.txt") << "x";
    std::ofstream(desktop->outboxPath() + "123456789012345678901234567890-y.txt") << "y";
    share(PopupShare::kButtonLine, "one");
    EXPECT_EQ(desktop->outboxCount(), 2147483648u);
    EXPECT_EQ(contents(desktop->outboxPath() + "2147483648-line.txt"), "service: line\n\none");

    // The highest 64-bit number is followed by 0, which is taken, so 1.
    std::ofstream(desktop->outboxPath() + "18446744073709551615-z.txt") << "z";
    std::ofstream(desktop->outboxPath() + "0-line.txt") << "kept";
    share(PopupShare::kButtonLine, "two");
    EXPECT_EQ(contents(desktop->outboxPath() + "0-line.txt"), "kept");
    EXPECT_EQ(contents(desktop->outboxPath() + "1-line.txt"), "service: line\n\ntwo");
    EXPECT_TRUE(fs::exists(desktop->outboxPath() + "1-line.jpg"));
    EXPECT_FALSE(fs::exists(desktop->outboxPath() + "0-line.jpg"));
}

}  // namespace
