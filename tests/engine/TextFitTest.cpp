/*
 * Checks how a text is fitted into a box by shrinking its font and breaking its lines. A table of
 * cases goes through TextFit::fit() with a simple measuring function in place of a real font, so
 * each expected size and line break can be worked out by hand.
 */
#include <engine/TextFit.h>
#include <gtest/gtest.h>

#include <ostream>

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of the
// type it prints.
void PrintTo(const TextFit::Layout& layout, std::ostream* out) {
    *out << '"' << layout.text << "\" at " << layout.fontSize;
}
}  // namespace engine

namespace {

using engine::TextFit;

// Every character is as wide as the font size; a line is 1.2 times as high.
engine::Size measure(const std::string& line, float fontSize) {
    float characters = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so a three-byte kana counts as one character.
    for (unsigned char byte : line)
        characters += (byte & 0xc0) != 0x80;
    return {characters * fontSize, fontSize * 1.2f};
}

struct FitCase {
    const char* what;
    std::string text;
    float fontSize;
    float smallest;
    engine::Size box;
    TextFit::Layout expected;
};

TEST(TextFitTest, ShrinksInStepsThenWrapsWhereTheBoxHasRoomAndNeverGoesBelowTheSmallest) {
    // "abc" is 30 wide at size 10 and misses a box of 25, but at 8 it is 24 and fits. "abcdef" in
    // 24 by 20 needs two lines: 30 by 24 at size 10, 24 by 19.2 at 8.
    const FitCase cases[] = {
        {"fits as written", "ab", 10, 6, {30, 12}, {"ab", 10}},
        {"its own lines fit", "ab\ncd", 10, 6, {20, 24}, {"ab\ncd", 10}},
        {"one step down", "abc", 10, 6, {25, 12}, {"abc", 8}},
        {"down to the smallest", "abcd", 10, 6, {24, 12}, {"abcd", 6}},
        {"a text smaller than the smallest keeps its size", "abcd", 4, 6, {16, 12}, {"abcd", 4}},
        {"wrapped at its own size in a tall box", "abcdef", 10, 8, {30, 30}, {"abc\ndef", 10}},
        {"wrapped a step down where two lines need it", "abcdef", 10, 8, {24, 20}, {"abc\ndef", 8}},
        {"too long for any size: the smallest, wrapped", "abcdef", 10, 6, {20, 12}, {"abc\ndef", 6}},
        {"after a particle, keeping a word whole",
         "タロウのラジオネーム",
         1,
         1,
         {7, 3},
         {"タロウの\nラジオネーム", 1}},
        {"after a comma",
         "ひだまりラジオ、はじまります",
         1,
         1,
         {9, 3},
         {"ひだまりラジオ、\nはじまります", 1}},
        {"a particle before a kanji", "おやつの飲みもの", 1, 1, {6, 3}, {"おやつの\n飲みもの", 1}},
        {"a particle inside a word is no break", "ひだまりのはなし", 1, 1, {7, 3}, {"ひだまりのはな\nし", 1}},
        {"broken at a space", "ab cd ef", 1, 1, {5, 3}, {"ab cd\nef", 1}},
        {"closing punctuation stays on its line", "あいう。え", 1, 1, {3, 3}, {"あい\nう。え", 1}},
        {"opening punctuation goes with what follows", "あい「う」", 1, 1, {3, 3}, {"あい\n「う」", 1}},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(TextFit::fit(c.text, c.fontSize, c.smallest, c.box, measure), c.expected) << c.what;
}

}  // namespace
