/*
 * XORs each byte in place; a mask of 0 changes nothing.
 */
#include "Utils/PackageMask.h"

void PackageMask::apply(std::vector<std::uint8_t>& bytes, std::uint8_t mask) {
    for (auto& byte : bytes)
        byte ^= mask;
}
