#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

// AES decryption of the server-time answer, over OpenSSL.
class CryptoKell {
public:
    // AES-256-CBC with PKCS#7 padding; the key and IV are hexadecimal texts (64 and 32 digits).
    // Nothing (and a log line) when the key or IV is not hexadecimal or does not fit, or when the
    // data does not decrypt, its final padding included.
    static std::optional<std::vector<unsigned char>> decryptAES_256_CBC(const unsigned char* data,
                                                                        std::size_t size,
                                                                        const std::string& keyHex,
                                                                        const std::string& ivHex);

    // Two digits per byte, high digit first, while a full pair remains (a trailing digit is
    // ignored). False for a character that is not a hexadecimal digit, or for more bytes than
    // `out` holds; `out` keeps what it had beyond the bytes written.
    static bool hexStringToBinary(const std::string& text, std::span<unsigned char> out);
    // 0 to 15 for 0-9, A-F and a-f.
    static std::optional<int> hexCharacterToInt(char character);
};
