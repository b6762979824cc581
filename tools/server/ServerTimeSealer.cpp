/*
 * Encrypts a text with AES-256-CBC and encodes it as Base64. answerBody() formats the time, passes
 * it through seal() and wraps the result in a JSON object; both give nothing when a step of seal()
 * fails.
 */
#include "ServerTimeSealer.h"

#include <openssl/evp.h>
#include <picojson.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "Utils/CryptoKell.h"

std::optional<std::string> ServerTimeSealer::seal(const std::string& plaintext, const std::string& keyHex,
                                                  const std::string& ivHex) {
    std::array<unsigned char, 32> key{};
    std::array<unsigned char, 16> iv{};
    if (!CryptoKell::hexStringToBinary(keyHex, key) || !CryptoKell::hexStringToBinary(ivHex, iv))
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so the output can outgrow the text by up to one block.
    std::vector<unsigned char> cipher(plaintext.size() + EVP_MAX_BLOCK_LENGTH);
    int written = 0;
    int tail = 0;
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), cipher.data(), &written,
                          reinterpret_cast<const unsigned char*>(plaintext.data()),
                          static_cast<int>(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), cipher.data() + written, &tail) != 1) {
        return std::nullopt;
    }
    const int cipherSize = written + tail;
    // Base64 makes 4 characters of every 3 bytes begun, and EVP_EncodeBlock() adds a NUL: 16 bytes
    // give 18 / 3 * 4 + 1 = 25. The returned length leaves the NUL out, and the resize below drops
    // it.
    std::string encoded(static_cast<size_t>((cipherSize + 2) / 3 * 4 + 1), '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), cipher.data(), cipherSize);
    encoded.resize(static_cast<size_t>(length));
    return encoded;
}

std::optional<std::string> ServerTimeSealer::answerBody(double time, const std::string& keyHex,
                                                        const std::string& ivHex) {
    char decimal[64];
    // Three decimals: 1700000000.5 becomes "1700000000.500", 14 characters that pad to one 16-byte
    // block.
    std::snprintf(decimal, sizeof decimal, "%.3f", time);
    const std::optional<std::string> sealed = seal(decimal, keyHex, ivHex);
    if (!sealed)
        return std::nullopt;
    picojson::object answer;
    answer["st"] = picojson::value(*sealed);
    return picojson::value(answer).serialize();
}
