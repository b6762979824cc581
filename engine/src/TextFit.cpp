/*
 * Finds a font size and line breaks that put a text into a box, relying on a measuring function
 * passed in. fit first shrinks the text as it stands until its lines are narrow enough, and only
 * when that fails does it wrap, again from the largest size down. wrap prefers to break at spaces,
 * then after punctuation, then after a Japanese particle, and otherwise where the width runs out.
 * It works on whole UTF-8 characters, so a break can't split one.
 */
#include "engine/TextFit.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// The lines of a text, as "\n" breaks it.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // The rest after the last break is added even when empty, so the result has at least one line
    // and front() can be relied on. "a\n" gives "a" and "".
    lines.push_back(text.substr(start));
    return lines;
}

// The UTF-8 characters of a line, each as its bytes.
std::vector<std::string> charactersOf(const std::string& line) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < line.size();) {
        size_t length = 1;
        const auto lead = static_cast<unsigned char>(line[i]);
        // The lead byte tells the length. ASCII and stray continuation bytes count as one
        // character each.
        if (lead >= 0xf0)
            length = 4;
        else if (lead >= 0xe0)
            length = 3;
        else if (lead >= 0xc0)
            length = 2;
        // A character cut off at the end of the line takes only the bytes that are left.
        length = std::min(length, line.size() - i);
        characters.push_back(line.substr(i, length));
        i += length;
    }
    return characters;
}

// Characters that must not end a line.
bool opensAPhrase(std::string_view character) {
    static const std::string_view opening[] = {"「", "『", "（", "(", "【", "〈", "《"};
    return std::find(std::begin(opening), std::end(opening), character) != std::end(opening);
}

// Characters that must not begin a line, small kana and the long vowel mark among them.
bool closesAPhrase(std::string_view character) {
    static const std::string_view closing[] = {"、", "。", "，", "．", "！", "？", "」", "』", "）", "ー",
                                               "…",  "・", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ",
                                               "ょ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ",
                                               ",",  ".",  "!",  "?",  ")",  "】", "〉", "》", "～", "〜"};
    return std::find(std::begin(closing), std::end(closing), character) != std::end(closing);
}

bool isPunctuation(std::string_view character) {
    static const std::string_view marks[] = {"、", "。", "！", "？", ",", "!", "?"};
    return std::find(std::begin(marks), std::end(marks), character) != std::end(marks);
}

bool isHiragana(std::string_view character) {
    // U+3041 to U+309F: E3 81 81 to E3 82 9F.
    if (character.size() != 3 || static_cast<unsigned char>(character[0]) != 0xe3)
        return false;
    const auto second = static_cast<unsigned char>(character[1]);
    return second == 0x81 || (second == 0x82 && static_cast<unsigned char>(character[2]) <= 0x9f);
}

// A particle that ends a phrase: one followed by kana or kanji of another word, not by more
// hiragana (where it may be part of a word itself).
bool endsAPhrase(std::string_view character, std::string_view next) {
    // "は" before "犬" ends a phrase, but before "な" it doesn't, as "はな" may be one word.
    static const std::string_view particles[] = {"の", "は", "が", "を", "に", "で", "と", "も", "へ", "や"};
    return std::find(std::begin(particles), std::end(particles), character) != std::end(particles) &&
           !isHiragana(next);
}

std::string joined(const std::vector<std::string>& characters, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to; ++i)
        text += characters[i];
    return text;
}

}  // namespace

// Looks at width alone; the height of the lines plays no part.
bool TextFit::linesFitWidth(const std::string& text, float fontSize, float width, const Measure& measure) {
    const auto lines = linesOf(text);
    return std::all_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return measure(line, fontSize).width <= width; });
}

// Breaks already in the text are kept, and each of its lines is wrapped by itself.
std::string TextFit::wrap(const std::string& text, float fontSize, float width, const Measure& measure) {
    std::string wrapped;
    bool firstLine = true;
    for (const std::string& line : linesOf(text)) {
        if (!firstLine)
            wrapped += "\n";
        firstLine = false;
        const auto characters = charactersOf(line);
        size_t start = 0;
        while (start < characters.size()) {
            // The longest run from start that fits, at least one character.
            size_t end = start + 1;
            while (end < characters.size() &&
                   measure(joined(characters, start, end + 1), fontSize).width <= width)
                ++end;
            // A run that reaches the end of the line, or stops right before a space, already ends
            // well and is left alone.
            if (end < characters.size() && characters[end] != " ") {
                // Backs up to just after the last space. If "ab c" of "ab cd" fits, end goes from
                // 4 to 3, the line becomes "ab" and the next one starts with "cd".
                size_t space = end;
                while (space > start + 1 && characters[space - 1] != " ")
                    --space;
                if (space > start + 1) {
                    end = space;
                } else {
                    // After a comma, else after a particle, in the run's second half, so that words
                    // stay whole.
                    const size_t half = start + (end - start) / 2;
                    const auto breakAfter = [&](auto goodEnd) {
                        for (size_t after = end; after > half; --after) {
                            if (goodEnd(after - 1))
                                return after;
                        }
                        // Zero can stand for no break found, because a real one lies beyond half
                        // and so is at least 1.
                        return size_t{0};
                    };
                    // Tries punctuation over the whole range before any particle, so a comma
                    // further back beats a particle nearer the end. The lookup of i + 1 stays in
                    // range, since end is short of the last character's end here.
                    size_t after = breakAfter([&](size_t i) { return isPunctuation(characters[i]); });
                    if (!after)
                        after = breakAfter(
                            [&](size_t i) { return endsAPhrase(characters[i], characters[i + 1]); });
                    if (after)
                        end = after;
                    // Closing punctuation stays with the character before it, opening with the one after.
                    while (end > start + 1 &&
                           (closesAPhrase(characters[end]) || opensAPhrase(characters[end - 1])))
                        --end;
                }
            }
            std::string piece = joined(characters, start, end);
            while (!piece.empty() && piece.back() == ' ')
                piece.pop_back();
            wrapped += piece;
            // Spaces at the break are dropped on both sides, so the next line doesn't start
            // indented.
            start = end;
            while (start < characters.size() && characters[start] == " ")
                ++start;
            // Only when something is left, otherwise the text would end in an empty line that
            // counts towards its height.
            if (start < characters.size())
                wrapped += "\n";
        }
    }
    return wrapped;
}

TextFit::Layout TextFit::fit(const std::string& text, float fontSize, float smallestFontSize, const Size& box,
                             const Measure& measure) {
    // A text already smaller than the limit isn't enlarged; it is tried at its own size only.
    const float smallest = std::min(fontSize, smallestFontSize);
    std::vector<float> sizes;
    for (float size = fontSize; size > smallest; size -= kStep)
        sizes.push_back(size);
    // Added by itself, because the steps down need not land on it exactly.
    sizes.push_back(smallest);

    // The largest size at which no line is too wide wins, with the text unchanged. The box's
    // height isn't looked at in this pass.
    for (float size : sizes) {
        if (linesFitWidth(text, size, box.width, measure))
            return {text, size};
    }
    for (float size : sizes) {
        std::string wrapped = wrap(text, size, box.width, measure);
        const size_t lines = linesOf(wrapped).size();
        // Takes the first line's height for all of them: three lines of 24 need a box 72 high.
        if (measure(linesOf(wrapped).front(), size).height * static_cast<float>(lines) <= box.height)
            return {std::move(wrapped), size};
    }
    // Nothing fitted, so the smallest size is used and the text may run over the box's height.
    return {wrap(text, smallest, box.width, measure), smallest};
}

}  // namespace engine
