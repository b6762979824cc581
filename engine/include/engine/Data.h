/*
 * Owns a byte vector that callers can read or edit in place through pointers, or move out whole.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A block of bytes with its size; empty means "missing".
class Data {
public:
    Data() = default;
    explicit Data(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

    const std::uint8_t* getBytes() const { return _bytes.data(); }
    std::uint8_t* getBytes() { return _bytes.data(); }
    std::size_t getSize() const { return _bytes.size(); }
    bool isNull() const { return _bytes.empty(); }
    const std::vector<std::uint8_t>& bytes() const { return _bytes; }
    // Hands the buffer over without copying; this block is then empty, so isNull() turns true and
    // getSize() gives 0.
    std::vector<std::uint8_t> takeBytes() { return std::move(_bytes); }

private:
    std::vector<std::uint8_t> _bytes;
};

}  // namespace engine
