#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Standard-alphabet Base64 with padding, through OpenSSL's decoder: line breaks are allowed and a
// '-' ends the text, as in PEM. Nothing for malformed text.
std::optional<std::vector<unsigned char>> base64Decode(std::string_view text);

}  // namespace engine
