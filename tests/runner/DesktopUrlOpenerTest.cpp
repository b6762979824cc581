/*
 * Gives addresses to the URL opener, with a shell script in place of the desktop's program, and
 * looks at what each call leaves behind. The traces are the text printed to out, the file the
 * script writes, and the child processes of the test itself. The script runs in a child, so a test
 * makes sure that none is still running before it reads the file.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <engine/PrintableText.h>

#include "DesktopUrlOpener.h"
#include "EngineFixture.h"

namespace {

class DesktopUrlOpenerTest : public EngineFixture {
protected:
    // A stand-in for the desktop's opener that writes its argument count and arguments, one a line.
    std::string fakeOpener() {
        const std::string path = writableDir + "fake-open";
        // The stream is a temporary, so the file is closed at the end of this statement; Linux
        // refuses to run a file that is still open for writing.
        std::ofstream(path) << "#!/bin/sh\n"
                               "printf '%s\\n' \"$#\" \"$@\" >> \"$(dirname \"$0\")/opened\"\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }
    std::string opened() const {
        // A file that was never written reads as an empty string, which is how a test sees that
        // the script did not run.
        std::ifstream in(writableDir + "opened");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool hasChildren() {
        errno = 0;
        // waitpid gives 0 for a child still running and its id for one that has ended, so only -1
        // with ECHILD means there is none.
        return !(::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
    }

    std::ostringstream out;
};

TEST_F(DesktopUrlOpenerTest, HandsAWebAddressToTheDesktopAsOneArgumentWithoutAShell) {
    DesktopUrlOpener opener(out, true, fakeOpener());
    // A shell would expand ${IFS} to whitespace and create a file named pwned, yet the address
    // holds no real space, which would get it refused.
    const std::string url = "https://example.org/p?q=1&r='$(touch${IFS}pwned)';`touch${IFS}pwned`|x>y";
    opener.open(url);
    ASSERT_GT(::waitpid(-1, nullptr, 0), 0);
    EXPECT_EQ(opened(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(writableDir + "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_EQ(out.str(), "sparvo-play: open URL " + url + "\n");
}

TEST_F(DesktopUrlOpenerTest, AnOpenerThatHasEndedIsCollectedWhileTheGameRuns) {
    DesktopUrlOpener opener(out, true, fakeOpener());
    opener.open("https://example.org/licence");
    siginfo_t info{};
    // Until it has ended, leaving it to be collected.
    ASSERT_EQ(::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
    // Collecting happens during these frames; the ECHILD below then shows that no child is left,
    // running or ended.
    advance(1);
    errno = 0;
    EXPECT_EQ(::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(opened(), "1\nhttps://example.org/licence\n");
}

TEST_F(DesktopUrlOpenerTest, OnlyWebAddressesLeaveTheGameAndOnlyWithAWindow) {
    const std::string fake = fakeOpener();
    DesktopUrlOpener opener(out, true, fake);
    const std::vector<std::string> refused = {
        "file:///etc/passwd", "-h",          "javascript:alert(1)", "market://details?id=a",
        "https://",           "https://a b", "https://a\nb",        "/usr/bin/xterm"};
    for (const std::string& url : refused) {
        opener.open(url);
        EXPECT_TRUE(logged("runner: not a web address, not handed to the desktop: " +
                           engine::PrintableText::ofUrl(url)))
            << url;
    }
    DesktopUrlOpener headless(out, false, fake);
    headless.open("https://example.org/");
    EXPECT_FALSE(hasChildren());
    EXPECT_EQ(opened(), "");
    // Every address is printed, handed on or not.
    EXPECT_NE(out.str().find("sparvo-play: open URL file:///etc/passwd\n"), std::string::npos);
    EXPECT_NE(out.str().find("sparvo-play: open URL https://example.org/\n"), std::string::npos);
}

// An address from a downloaded campaign prints as one line, whatever it holds.
TEST_F(DesktopUrlOpenerTest, AnAddressCannotForgeALineOrReachTheTerminalAsAnEscape) {
    DesktopUrlOpener opener(out, false);
    opener.open("https://example.org/\n[    9.99 s] state\n{\"scene\":\"main\"}\x1b[2J\xe2\x80\xae");
    EXPECT_EQ(out.str(),
              "sparvo-play: open URL https://example.org/\\n[    9.99 s] "
              "state\\n{\"scene\":\"main\"}\\x1b[2J\\u202e\n");
}

TEST_F(DesktopUrlOpenerTest, ADesktopWithoutTheOpenerProgramLogsAndGoesOn) {
    DesktopUrlOpener opener(out, true, writableDir + "no-such-opener");
    opener.open("https://example.org/");
    EXPECT_TRUE(logged("runner: cannot run " + writableDir + "no-such-opener to open https://example.org/"));
    EXPECT_FALSE(hasChildren());
}

TEST(DesktopUrlOpenerSchemeTest, WebSchemesInAnyCase) {
    EXPECT_TRUE(DesktopUrlOpener::isWebAddress("HTTPS://example.org/"));
    EXPECT_TRUE(DesktopUrlOpener::isWebAddress("http://127.0.0.1:8080/wall"));
    EXPECT_FALSE(DesktopUrlOpener::isWebAddress("httpx://example.org/"));
}

}  // namespace
