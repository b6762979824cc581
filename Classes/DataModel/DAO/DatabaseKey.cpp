/*
 * Turns the settings' pass phrase and salt into the raw key text and keeps it for later calls.
 * sqlcipherKey hands back the cached key while the cached inputs match the current settings, and
 * otherwise wipes the cache and runs derive. The returned reference names the cached string
 * itself, so a process reset, or a call after a settings change, alters it in place.
 */
#include "DataModel/DAO/DatabaseKey.h"

#include <engine/Log.h>
#include <engine/ProcessState.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cstdio>

#include "Utils/BuildSettings.h"

namespace {

struct DerivedKey {
    std::string passPhrase;
    std::string salt;
    std::string key;
    bool registered = false;
};

DerivedKey& cache() {
    static DerivedKey derived;
    return derived;
}

void forget(DerivedKey& derived) {
    // Wiped before clear, which sets the length to 0 but need not erase the bytes in the buffer.
    OPENSSL_cleanse(derived.key.data(), derived.key.size());
    OPENSSL_cleanse(derived.passPhrase.data(), derived.passPhrase.size());
    derived.key.clear();
    derived.passPhrase.clear();
    derived.salt.clear();
}

std::string derive(const std::string& passPhrase, const std::string& salt) {
    std::array<unsigned char, 32> raw{};
    const bool derived = PKCS5_PBKDF2_HMAC(passPhrase.data(), static_cast<int>(passPhrase.size()),
                                           reinterpret_cast<const unsigned char*>(salt.data()),
                                           static_cast<int>(salt.size()), DatabaseKey::kIterations,
                                           EVP_sha256(), static_cast<int>(raw.size()), raw.data()) == 1;
    if (!derived) {
        engine::logError("DatabaseKey: key derivation failed");
        return {};
    }
    std::string key = "x'";
    char digits[3];
    // Two digits per byte, so 0x0A gives 0A, and 32 bytes give 64 digits, 67 characters with the x
    // and the quotes.
    for (unsigned char byte : raw) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        key += digits;
    }
    key += "'";
    OPENSSL_cleanse(raw.data(), raw.size());
    OPENSSL_cleanse(digits, sizeof digits);
    engine::logDebug("DatabaseKey: key derived (%d iterations)", DatabaseKey::kIterations);
    return key;
}

}  // namespace

const std::string& DatabaseKey::sqlcipherKey() {
    DerivedKey& derived = cache();
    // Registers the reset handler once; the handler clears the flag, so the first call after a
    // reset registers it again.
    if (!derived.registered) {
        derived.registered = true;
        engine::ProcessState::onReset([] {
            forget(cache());
            cache().registered = false;
        });
    }
    const BuildSettings& settings = BuildSettings::get();
    // Settings replaced at run time (a tool or test loading another file) need their own key.
    if (derived.passPhrase == settings.dbPassPhrase && derived.salt == settings.dbKeySalt &&
        !derived.key.empty()) {
        return derived.key;
    }
    // Dropped before the check below, so settings without a pass phrase or salt yield an empty key
    // and not the previous one.
    forget(derived);
    if (settings.dbPassPhrase.empty() || settings.dbKeySalt.empty()) {
        engine::logError("DatabaseKey: the settings carry no database pass phrase or key salt");
        return derived.key;
    }
    derived.passPhrase = settings.dbPassPhrase;
    derived.salt = settings.dbKeySalt;
    // A failed derivation leaves key empty, so the next call tries again.
    derived.key = derive(settings.dbPassPhrase, settings.dbKeySalt);
    return derived.key;
}
