/*
 * Turns hexadecimal texts into bytes and decrypts AES-256-CBC data with OpenSSL.
 * decryptAES_256_CBC() decodes the key and IV into fixed arrays, checks the size of the data, then
 * runs OpenSSL's init, update and final steps in that order. Each failure there is logged and
 * gives an empty optional.
 */
#include "Utils/CryptoKell.h"

#include <engine/Log.h>
#include <openssl/evp.h>

#include <array>
#include <climits>
#include <memory>

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kIvBytes = 16;

}  // namespace

std::optional<int> CryptoKell::hexCharacterToInt(char character) {
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    return std::nullopt;
}

bool CryptoKell::hexStringToBinary(const std::string& text, std::span<unsigned char> out) {
    // Tested before the loop, so a text that is too long writes nothing.
    if (text.size() / 2 > out.size())
        return false;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const std::optional<int> high = hexCharacterToInt(text[i]);
        const std::optional<int> low = hexCharacterToInt(text[i + 1]);
        if (!high || !low)
            return false;
        // For "3f" this is 3 << 4 | 15, which is 63.
        out[i / 2] = static_cast<unsigned char>(*high << 4 | *low);
    }
    return true;
}

std::optional<std::vector<unsigned char>> CryptoKell::decryptAES_256_CBC(const unsigned char* data,
                                                                         std::size_t size,
                                                                         const std::string& keyHex,
                                                                         const std::string& ivHex) {
    std::array<unsigned char, kKeyBytes> key{};
    std::array<unsigned char, kIvBytes> iv{};
    if (!hexStringToBinary(keyHex, key) || !hexStringToBinary(ivHex, iv)) {
        engine::logError("CryptoKell: Invalid input string (key or IV)");
        return std::nullopt;
    }
    // OpenSSL takes the length as an int; the margin also keeps written + tail within one.
    if (!data || size == 0 || size > INT_MAX - EVP_MAX_BLOCK_LENGTH) {
        engine::logError("CryptoKell: no data to decrypt");
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    // The update step may write up to a block more than it is given.
    std::vector<unsigned char> plain(size + EVP_MAX_BLOCK_LENGTH);
    int written = 0;
    int tail = 0;
    // The chain stops at the first step that fails. For 20 bytes of text in 32 of data, update
    // writes 16 and holds back the last block; final checks its padding and adds 4 behind them.
    const bool decrypted =
        context &&
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) == 1 &&
        EVP_DecryptUpdate(context.get(), plain.data(), &written, data, static_cast<int>(size)) == 1 &&
        EVP_DecryptFinal_ex(context.get(), plain.data() + written, &tail) == 1;
    if (!decrypted) {
        engine::logError("CryptoKell: the data does not decrypt with this key and IV");
        return std::nullopt;
    }
    plain.resize(static_cast<size_t>(written + tail));
    return plain;
}
