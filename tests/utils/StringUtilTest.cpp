/*
 * Pins down the string helpers with small tables of inputs and expected results, mostly at the
 * borders where the outcome changes: empty text, cut-off characters, signs and full units. The
 * helpers are static calls without shared state, so the tests need no fixture and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "Utils/StringUtil.h"

namespace {

using BKUtils::StringUtil;
using Pieces = std::vector<std::string>;

TEST(StringUtilTest, SplitKeepsEmptyPiecesAtAnyDelimiter) {
    EXPECT_EQ(StringUtil::split("a,,b", ","), (Pieces{"a", "", "b"}));
    EXPECT_EQ(StringUtil::split("", ","), (Pieces{""}));
    EXPECT_EQ(StringUtil::split(",a,", ","), (Pieces{"", "a", ""}));
    // Each character of the second argument is a delimiter by itself; ",:" is not searched for as
    // a pair.
    EXPECT_EQ(StringUtil::split("1:2,3", ",:"), (Pieces{"1", "2", "3"}));
    // A piece without a leading number, empty or "x", becomes 0 and keeps its place in the list,
    // while "12abc" gives the digits it starts with.
    EXPECT_EQ(StringUtil::split_int("4,,x,-7,12abc", ","), (std::vector<int>{4, 0, 0, -7, 12}));
}

TEST(StringUtilTest, ReplaceWordReplacesEveryNonOverlappingOccurrenceLeftToRight) {
    EXPECT_EQ(StringUtil::replaceWord("aaaa", "aa", "b"), "bb");
    // The first two letters are replaced and the search goes on behind them, where a single "a" is
    // too short to match.
    EXPECT_EQ(StringUtil::replaceWord("aaa", "aa", "b"), "ba");
    EXPECT_EQ(StringUtil::replaceWord("%name%さん、%name%", "%name%", "ミナ"), "ミナさん、ミナ");
    EXPECT_EQ(StringUtil::replaceWord("unchanged", "zz", "y"), "unchanged");
    // An empty search word would match at every position, so it has to leave the text as it is.
    EXPECT_EQ(StringUtil::replaceWord("unchanged", "", "y"), "unchanged");
    EXPECT_EQ(StringUtil::replaceWord("a-b", "-", ""), "ab");
}

TEST(StringUtilTest, CountUtf8BytesByLeadByte) {
    // The result is the length a lead byte announces, and 0 means the byte can't start a
    // character: continuation bytes 0x80 to 0xBF, then 0xC0, 0xC1, 0xFE and 0xFF. The old five and
    // six byte forms still count.
    const std::pair<unsigned, int> cases[] = {{0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0},
                                              {0xC0, 0}, {0xC1, 0}, {0xC2, 2}, {0xDF, 2}, {0xE0, 3},
                                              {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 5}, {0xFB, 5},
                                              {0xFC, 6}, {0xFD, 6}, {0xFE, 0}, {0xFF, 0}};
    for (const auto& [byte, length] : cases) {
        EXPECT_EQ(StringUtil::countUTF8Bytes(static_cast<unsigned char>(byte)), length) << std::hex << byte;
    }
}

TEST(StringUtilTest, CountUtf8StringNeverStepsPastTheEnd) {
    EXPECT_EQ(StringUtil::countUTF8String("あa\x80"), 3);  // the stray continuation byte is one character
    EXPECT_EQ(StringUtil::countUTF8String("こんにちは"), 5);
    EXPECT_EQ(StringUtil::countUTF8String("\xF0\x9F\x98\x80!"), 2);
    EXPECT_EQ(StringUtil::countUTF8String(""), 0);
    EXPECT_EQ(StringUtil::countUTF8String(nullptr), 0);
    // A sequence cut off by the end counts once; the bytes after the terminator are never read.
    const char cutOff[] = {'a', '\xE3', '\x81', '\0', 'z', 'z', 'z'};
    EXPECT_EQ(StringUtil::countUTF8String(cutOff), 2);
    // The lead byte announces six bytes. Jumping that far would land on the last "z", behind the
    // terminator, and counting would run on out of the array.
    const char leadOnly[] = {'\xFC', '\0', 'z', 'z', 'z', 'z', 'z'};
    EXPECT_EQ(StringUtil::countUTF8String(leadOnly), 1);
}

TEST(StringUtilTest, CommaFormatGroupsThreeDigitsFromTheRight) {
    // The sign must not count as a digit, or -100 would come out as "-,100".
    const std::pair<long long, const char*> cases[] = {{0, "0"},
                                                       {100, "100"},
                                                       {999, "999"},
                                                       {1000, "1,000"},
                                                       {1234567, "1,234,567"},
                                                       {-1234, "-1,234"},
                                                       {-100, "-100"},
                                                       {9223372036854775807LL, "9,223,372,036,854,775,807"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(StringUtil::commaFormat(value), text) << value;
}

TEST(StringUtilTest, FormatElapsedTimeAtEachUnitBoundary) {
    // Leftover seconds are dropped, and once a larger unit shows, the smaller ones stay even at
    // zero. 90061 is 86400 + 3600 + 60 + 1, hence one day, one hour and one minute.
    const std::pair<long, const char*> cases[] = {{0, "0分"},
                                                  {59, "0分"},
                                                  {60, "1分"},
                                                  {3599, "59分"},
                                                  {3600, "1時間0分"},
                                                  {86399, "23時間59分"},
                                                  {86400, "1日0時間0分"},
                                                  {90061, "1日1時間1分"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(StringUtil::getFormatElapsedTime(seconds), text) << seconds;
}

}  // namespace
