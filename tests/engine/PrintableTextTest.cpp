/*
 * Checks which characters become readable escapes: of() escapes control characters in a text,
 * ofUrl() bidirectional controls as well, and the log escapes a finished line before its sink gets
 * it.
 */
#include <engine/Log.h>
#include <engine/PrintableText.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::PrintableText;

TEST(PrintableTextTest, ControlCharactersAreEscapedAndTheRestIsKept) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The NUL case passes its length, 3 + 1 + 3 = 7, because a plain literal would end at the NUL.
    // A literal is split after a hex escape when the next character is itself a hex digit, as the
    // 3 after \x9b.
    const Case cases[] = {
        {"https://example.org/a?b=1", "https://example.org/a?b=1"},
        {"一行目\n[    9.99 s] state", "一行目\\n[    9.99 s] state"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"tab\tcr\rdel\x7f", "tab\\tcr\\rdel\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"csi\xc2\x9b"
         "31m",
         "csi\\u009b31m"},
        {"é and \xc2\xa0", "é and \xc2\xa0"},
        // A text keeps its bidirectional marks; only an address shows them.
        {"abc\xe2\x80\xae"
         "fdp.exe",
         "abc\xe2\x80\xae"
         "fdp.exe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintableText::of(c.text), c.shown) << c.text;
}

TEST(PrintableTextTest, AnAddressShowsItsBidirectionalControlsEscaped) {
    EXPECT_EQ(PrintableText::ofUrl("https://example.org/\xe2\x80\xae"
                                   "gpj.exe"),
              "https://example.org/\\u202egpj.exe");
    // U+202A and U+2069 lie right beside U+2029 and U+206A below, which stay as they are.
    EXPECT_EQ(PrintableText::ofUrl("\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9\n"), "\\u202a\\u2066\\u2069\\n");
    // Neighbours of the ranges and a cut sequence are left alone.
    EXPECT_EQ(PrintableText::ofUrl("\xe2\x80\xa9\xe2\x81\xaa\xe2\x80"), "\xe2\x80\xa9\xe2\x81\xaa\xe2\x80");
}

TEST(PrintableTextTest, EveryLogLineReachesItsSinkWithItsControlsEscaped) {
    std::vector<std::string> lines;
    engine::setLogSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    engine::logInfo("host: browser opens %s", "https://a/\n[    9.99 s] state\x1b[2J");
    // The sink refers to the local lines, so it has to go before the test ends.
    engine::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "host: browser opens https://a/\\n[    9.99 s] state\\x1b[2J");
}

}  // namespace
