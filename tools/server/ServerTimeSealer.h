#pragma once

#include <optional>
#include <string>

// Builds the server-time answer: {"st": Base64 of AES-256-CBC (PKCS#7) of the decimal time}.
class ServerTimeSealer {
public:
    // Nothing when the key or IV is not the hexadecimal the game reads.
    static std::optional<std::string> answerBody(double time, const std::string& keyHex,
                                                 const std::string& ivHex);
    // The ciphertext of any plaintext, Base64-encoded, for answers that carry something else.
    static std::optional<std::string> seal(const std::string& plaintext, const std::string& keyHex,
                                           const std::string& ivHex);
};
