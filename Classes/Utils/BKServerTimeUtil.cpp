/*
 * Fetches the encrypted server time, decodes it and reports how far it lies from the device clock.
 * A request goes out through ApiCenter, and onComplete passes the body to readServerTime and the
 * result to diffFromServerTime. A failure at any of these steps ends in the answer (false, 0). The
 * two decoding functions are static and touch no member, so they work without a request.
 */
#include "Utils/BKServerTimeUtil.h"

#include <engine/Base64.h>
#include <engine/Clock.h>
#include <engine/HttpResponse.h>
#include <engine/Json.h>
#include <engine/Log.h>
#include <engine/ProcessState.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <exception>

#include "Utils/ApiCenter.h"
#include "Utils/BuildSettings.h"
#include "Utils/CryptoKell.h"

namespace {

BKServerTimeUtil* instance = nullptr;

bool isDigit(unsigned char byte) {
    return byte >= '0' && byte <= '9';
}

}  // namespace

BKServerTimeUtil* BKServerTimeUtil::getInstance() {
    if (!instance) {
        instance = new BKServerTimeUtil();
        // The pointer is set back to null, so the next getInstance after a reset creates a fresh
        // object.
        engine::ProcessState::onReset([] {
            instance->release();
            instance = nullptr;
        });
    }
    return instance;
}

void BKServerTimeUtil::getDiffFromServerTime(Callback callback, int timeoutSeconds) {
    if (!callback)
        ENGINE_ASSERT_LOG();
    _callback = std::move(callback);
    // The old request may still finish, so its callback is removed before the handle is dropped;
    // otherwise its answer would reach the new caller's callback.
    if (_pendingRequest) {
        _pendingRequest->setResponseCallback(nullptr);
        _pendingRequest = nullptr;
    }
    _pendingRequest = ApiCenter::getInstance()->getData(
        BuildSettings::get().serverTimeUrl,
        [this](engine::HttpClient*, engine::HttpResponse* response) { onComplete(response); }, timeoutSeconds,
        false);
}

void BKServerTimeUtil::onComplete(engine::HttpResponse* response) {
    // Cleared before the callback runs: if the callback starts a new request, clearing afterwards
    // would lose the handle to that one.
    _pendingRequest = nullptr;
    const Callback callback = _callback;  // the callback may ask again
    auto answer = [&](bool isSuccess, long diff) {
        if (callback)
            callback(isSuccess, diff);
    };
    const std::vector<char>& body = response->getResponseData();
    if (!response->isSucceed() || body.empty()) {
        engine::logError("BKServerTimeUtil: no answer (status %ld, %s)", response->getResponseCode(),
                         response->getErrorBuffer().c_str());
        return answer(false, 0);
    }
    const BuildSettings& settings = BuildSettings::get();
    const std::optional<double> serverTime =
        readServerTime({body.data(), body.size()}, settings.serverTimeKeyHex, settings.serverTimeIvHex);
    if (!serverTime)
        return answer(false, 0);
    // The device clock is read when the answer arrives, not when the request was sent, so the time
    // the answer spent on its way is part of the difference.
    const std::optional<int> diff = diffFromServerTime(*serverTime, engine::deviceTime());
    if (!diff)
        return answer(false, 0);
    engine::logDebug("diff[%ld]", static_cast<long>(*diff));
    answer(true, *diff);
}

std::optional<double> BKServerTimeUtil::readServerTime(std::string_view body, const std::string& keyHex,
                                                       const std::string& ivHex) {
    picojson::value root;
    if (!engine::parseJson(root, body).empty()) {
        engine::logError("BKServerTimeUtil: the answer is not JSON");
        return std::nullopt;
    }
    // The type is checked before each access, so an array, a missing "st" or a numeric "st" is
    // refused here.
    if (!root.is<picojson::object>() || !root.contains("st") || !root.get("st").is<std::string>()) {
        engine::logError("BKServerTimeUtil: the answer has no text \"st\"");
        return std::nullopt;
    }
    const std::optional<std::vector<unsigned char>> cipher =
        engine::base64Decode(root.get("st").get<std::string>());
    if (!cipher) {
        engine::logError("BKServerTimeUtil: \"st\" is not Base64");
        return std::nullopt;
    }
    const auto plain = CryptoKell::decryptAES_256_CBC(cipher->data(), cipher->size(), keyHex, ivHex);
    if (!plain)
        return std::nullopt;  // CryptoKell has said why
    double time = 0;
    const char* first = reinterpret_cast<const char*>(plain->data());
    const char* last = first + plain->size();
    // The digit check comes first because from_chars would also accept a minus sign, "inf" or
    // "nan". Text after the number is ignored: "1700.5x" reads as 1700.5. A number too large for a
    // double fails through the error code.
    if (plain->empty() || !isDigit(plain->front()) || std::from_chars(first, last, time).ec != std::errc() ||
        !std::isfinite(time) || time <= 0) {
        engine::logError("BKServerTimeUtil: the decrypted answer is not a time");
        return std::nullopt;
    }
    return time;
}

std::optional<int> BKServerTimeUtil::diffFromServerTime(double serverTime, std::time_t deviceTime) {
    // A server time of 1000.9 against a device time of 1003 gives -2.1, which becomes -2. A
    // positive result means the device clock is behind.
    const double diff = std::trunc(serverTime - static_cast<double>(deviceTime));
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. The test must precede the cast, since converting a double outside the range of
    // int is undefined.
    if (!(diff >= INT_MIN && diff <= INT_MAX)) {
        engine::logError("BKServerTimeUtil: the server time %.0f is too far from the device time",
                         serverTime);
        return std::nullopt;
    }
    return static_cast<int>(diff);
}
