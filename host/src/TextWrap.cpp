#include "host/TextWrap.h"

#include <algorithm>

namespace host {
namespace {

// The bytes of the UTF-8 sequence that starts at `at`, at least one.
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

bool isWide(unsigned char lead) {
    // Everything from U+0800 on: kana, kanji and the full-width forms of Japanese texts.
    return lead >= 0xE0;
}

}  // namespace

std::string TextWrap::wrap(const std::string& text, float width, float fontSize) {
    std::string out;
    float lineWidth = 0;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = std::min(sequenceLength(lead), text.size() - at);
        if (text[at] == '\n') {
            out += '\n';
            lineWidth = 0;
            ++at;
            continue;
        }
        const float advance = fontSize * (isWide(lead) ? 1.0f : 0.55f);
        if (lineWidth > 0 && lineWidth + advance > width) {
            out += '\n';
            lineWidth = 0;
        }
        out.append(text, at, length);
        lineWidth += advance;
        at += length;
    }
    return out;
}

int TextWrap::lineCount(const std::string& wrapped) {
    return 1 + static_cast<int>(std::count(wrapped.begin(), wrapped.end(), '\n'));
}

}  // namespace host
