#pragma once

#include <cstdint>
#include <vector>

// The one-byte mask that packages, the campaign file and packaged assets are stored with. Masking
// and unmasking are the same operation.
class PackageMask {
public:
    static void apply(std::vector<std::uint8_t>& bytes, std::uint8_t mask);
};
