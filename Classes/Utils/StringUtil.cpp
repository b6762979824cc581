/*
 * Splits, replaces, counts and formats text without shared state. split_int builds on split, and
 * countUTF8String moves through a text by the lengths countUTF8Bytes reads from lead bytes,
 * without checking the bytes that follow.
 */
#include "Utils/StringUtil.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/format.hpp>

#include <cstdlib>

namespace BKUtils {

std::vector<std::string> StringUtil::split(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> pieces;
    boost::algorithm::split(pieces, text, boost::algorithm::is_any_of(delimiters));
    return pieces;
}

std::vector<int> StringUtil::split_int(const std::string& text, const std::string& delimiters) {
    std::vector<int> numbers;
    for (const std::string& piece : split(text, delimiters))
        numbers.push_back(std::atoi(piece.c_str()));
    return numbers;
}

std::string StringUtil::replaceWord(const std::string& text, const std::string& from, const std::string& to) {
    return boost::algorithm::replace_all_copy(text, from, to);
}

// Continuation bytes (0x80 to 0xBF), 0xC0 and 0xC1, which could only start overlong forms, and
// 0xFE and 0xFF match no range and give 0.
int StringUtil::countUTF8Bytes(unsigned char leadByte) {
    if (leadByte < 0x80)
        return 1;
    if (leadByte >= 0xC2 && leadByte <= 0xDF)
        return 2;
    if (leadByte >= 0xE0 && leadByte <= 0xEF)
        return 3;
    if (leadByte >= 0xF0 && leadByte <= 0xF7)
        return 4;
    if (leadByte >= 0xF8 && leadByte <= 0xFB)
        return 5;
    if (leadByte >= 0xFC && leadByte <= 0xFD)
        return 6;
    return 0;
}

int StringUtil::countUTF8String(const char* text) {
    if (!text)
        return 0;
    int count = 0;
    const char* cursor = text;
    while (*cursor) {
        const int length = countUTF8Bytes(static_cast<unsigned char>(*cursor));
        // The lead byte is passed whatever its length, so a length of 0 cannot stall the loop. The
        // inner loop stops at the terminator and never steps past it.
        ++cursor;
        for (int i = 1; i < length && *cursor; ++i)
            ++cursor;
        ++count;
    }
    return count;
}

std::string StringUtil::commaFormat(long long value) {
    std::string text = std::to_string(value);
    // The sign must not count as a digit: "-123456" becomes "-123,456", and "-123" stays whole
    // where it would otherwise turn into "-,123".
    const size_t firstDigit = value < 0 ? 1 : 0;
    for (size_t position = text.size(); position > firstDigit + 3;) {
        position -= 3;
        text.insert(position, 1, ',');
    }
    return text;
}

std::string StringUtil::getFormatElapsedTime(long seconds) {
    // Minutes within the current hour: 3725 leaves 125 seconds, so 2, and the text is 1時間2分.
    // Negative input passes every test below and ends as "0分".
    const long minutes = seconds % 3600 / 60;
    if (seconds >= 86400) {
        return (boost::format("%d日%d時間%d分") % (seconds / 86400) % (seconds % 86400 / 3600) % minutes)
            .str();
    }
    if (seconds >= 3600)
        return (boost::format("%d時間%d分") % (seconds / 3600) % minutes).str();
    if (seconds >= 60)
        return (boost::format("%d分") % (seconds / 60)).str();
    return "0分";
}

}  // namespace BKUtils
