#pragma once

#include <string>
#include <vector>

namespace BKUtils {

// Small text helpers shared by the screens.
class StringUtil {
public:
    // Splits at every one of the delimiter characters; adjacent delimiters give empty pieces and
    // an empty text gives one empty piece.
    static std::vector<std::string> split(const std::string& text, const std::string& delimiters);
    // split, then each piece as atoi reads it (0 for an empty or non-numeric piece).
    static std::vector<int> split_int(const std::string& text, const std::string& delimiters);
    // Every non-overlapping occurrence, left to right.
    static std::string replaceWord(const std::string& text, const std::string& from, const std::string& to);

    // Length of the UTF-8 sequence the byte starts; 0 for a byte that cannot start one.
    static int countUTF8Bytes(unsigned char leadByte);
    // Characters of a zero-terminated UTF-8 text. A byte that cannot start a sequence counts as one
    // character, and so does a sequence cut off by the end of the text.
    static int countUTF8String(const char* text);

    // 1234567 -> "1,234,567".
    static std::string commaFormat(long long value);
    // "%d日%d時間%d分" down to "0分", dropping the larger units while they are zero.
    static std::string getFormatElapsedTime(long seconds);
};

}  // namespace BKUtils
