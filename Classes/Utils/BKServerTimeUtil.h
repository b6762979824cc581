#pragma once

#include <engine/HttpRequest.h>
#include <engine/Ref.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Asks the server-time endpoint for the current time and hands the correction to the caller.
// At most one request is pending: a new one disconnects the old, so only the latest caller hears.
class BKServerTimeUtil : public engine::Ref {
public:
    using Callback = std::function<void(bool isSuccess, long diff)>;

    static BKServerTimeUtil* getInstance();

    // Answers (true, server time - device time) or (false, 0) on the main thread.
    void getDiffFromServerTime(Callback callback, int timeoutSeconds);

    // The server time an answer body carries: JSON {"st": Base64 of the AES-256-CBC ciphertext of
    // the decimal time}. Nothing (and one log line) unless it decrypts, padding included, to text
    // that begins with a finite positive number.
    static std::optional<double> readServerTime(std::string_view body, const std::string& keyHex,
                                                const std::string& ivHex);
    // The correction, truncated towards zero; nothing when it does not fit the clock correction.
    static std::optional<int> diffFromServerTime(double serverTime, std::time_t deviceTime);

private:
    BKServerTimeUtil() = default;
    void onComplete(engine::HttpResponse* response);

    engine::RefPtr<engine::HttpRequest> _pendingRequest;
    Callback _callback;
};
