/*
 * Decodes Base64 text with OpenSSL and returns nothing when the text is malformed.
 */
#include "engine/Base64.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace engine {

std::optional<std::vector<unsigned char>> base64Decode(std::string_view text) {
    // OpenSSL takes the length as an int.
    if (text.size() > INT_MAX / 2)
        return std::nullopt;
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> context(EVP_ENCODE_CTX_new(),
                                                                            &EVP_ENCODE_CTX_free);
    if (!context)
        return std::nullopt;
    // Four characters give three bytes, with three spare: "QUJD" reserves 6 and fills 3. The
    // resize below cuts the rest.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    int written = 0;
    int tail = 0;
    EVP_DecodeInit(context.get());
    if (EVP_DecodeUpdate(context.get(), bytes.data(), &written,
                         reinterpret_cast<const unsigned char*>(text.data()),
                         static_cast<int>(text.size())) < 0 ||
        EVP_DecodeFinal(context.get(), bytes.data() + written, &tail) != 1) {
        return std::nullopt;
    }
    bytes.resize(static_cast<size_t>(written + tail));
    return bytes;
}

}  // namespace engine
