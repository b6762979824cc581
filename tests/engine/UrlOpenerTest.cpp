/*
 * Checks what UrlOpener::open passes to the installed opener and what it logs when there is
 * nothing to open or nobody to open it. The fixture's opener collects addresses in openedUrls; a
 * test may put another in its place.
 */
#include <engine/UrlOpener.h>

#include "EngineFixture.h"

namespace {

using engine::UrlOpener;

class UrlOpenerTest : public EngineFixture {};

TEST_F(UrlOpenerTest, HandsEachAddressToTheInstalledOpenerAsItIs) {
    // The space has to arrive as a space: the address is neither encoded nor tidied.
    UrlOpener::open("https://example.org/store?id=1&ref=a b");
    UrlOpener::open("market://details?id=com.example.puzzle");
    EXPECT_EQ(openedUrls, (std::vector<std::string>{"https://example.org/store?id=1&ref=a b",
                                                    "market://details?id=com.example.puzzle"}));
}

TEST_F(UrlOpenerTest, AnEmptyAddressOrAMissingOpenerOpensNothing) {
    UrlOpener::open("");
    EXPECT_TRUE(openedUrls.empty());
    EXPECT_TRUE(logged("engine: no address to open"));

    UrlOpener::setOpener(nullptr);
    UrlOpener::open("https://example.org/");
    EXPECT_TRUE(openedUrls.empty());
    EXPECT_TRUE(logged("engine: no URL opener; not opened: https://example.org/"));
}

TEST_F(UrlOpenerTest, TheNextLaunchStartsWithoutTheOpener) {
    std::vector<std::string> seen;
    UrlOpener::setOpener([&seen](const std::string& url) { seen.push_back(url); });
    // The restart drops the test's lambda, and the fixture's opener is back in place, as
    // openedUrls shows below.
    restartProcess();
    UrlOpener::open("https://example.org/");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(openedUrls, std::vector<std::string>{"https://example.org/"});
}

}  // namespace
