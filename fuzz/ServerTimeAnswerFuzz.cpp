// Any server-time answer, however hostile, is read without a crash, and what it gives is a usable time.
#include <openssl/evp.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietLog.h"
#include "ServerTimeSealer.h"
#include "Utils/BKServerTimeUtil.h"
#include "Utils/BuildSettings.h"

namespace {

constexpr std::time_t kDeviceTime = 1798761600;

std::string base64(const std::string& bytes) {
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

// The first byte chooses what the rest is: the whole body, the ciphertext, or the plaintext, so
// that inputs reach the decryption and the number reading, not only the JSON parser.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    if (size == 0)
        return 0;
    const BuildSettings& settings = BuildSettings::get();
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string body;
    switch (data[0] % 3) {
        case 0:
            body = rest;
            break;
        case 1:
            body = "{\"st\":\"" + base64(rest) + "\"}";
            break;
        default:
            body = "{\"st\":\"" +
                   ServerTimeSealer::seal(rest, settings.serverTimeKeyHex, settings.serverTimeIvHex)
                       .value_or("") +
                   "\"}";
            break;
    }
    const std::optional<double> time =
        BKServerTimeUtil::readServerTime(body, settings.serverTimeKeyHex, settings.serverTimeIvHex);
    if (time) {
        if (!std::isfinite(*time) || *time <= 0)
            std::abort();
        BKServerTimeUtil::diffFromServerTime(*time, kDeviceTime);
    }
    return 0;
}
