#pragma once

#include <string>

namespace host {

// Breaks a text into lines no wider than a box, as the system's views do, without measuring the
// font: a wide character (kana, kanji, full-width forms) takes one font size, any other half of one.
class TextWrap {
public:
    // The text with "\n" where the lines break.
    static std::string wrap(const std::string& text, float width, float fontSize);
    static int lineCount(const std::string& wrapped);
};

}  // namespace host
