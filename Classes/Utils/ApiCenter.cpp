/*
 * Builds a GET request, hands it to the engine's shared HTTP client and decides who keeps a
 * reference to it. Both getData overloads end in the same code, the shorter one passing a time-out
 * of 0.
 */
#include "Utils/ApiCenter.h"

#include <engine/HttpClient.h>

ApiCenter* ApiCenter::getInstance() {
    static ApiCenter instance;  // holds no state, so it needs no reset between launches
    return &instance;
}

engine::RefPtr<engine::HttpRequest> ApiCenter::getData(const std::string& url,
                                                       const engine::HttpRequest::Callback& callback,
                                                       bool releaseAfterSend) {
    // The 0 selects the overload with a time-out and leaves the client's connect time-out as it
    // is.
    return getData(url, callback, 0, releaseAfterSend);
}

engine::RefPtr<engine::HttpRequest> ApiCenter::getData(const std::string& url,
                                                       const engine::HttpRequest::Callback& callback,
                                                       int timeoutSeconds, bool releaseAfterSend) {
    // The new request starts with one reference and the handle adds a second, so the release below
    // takes the count from 2 to 1.
    engine::RefPtr<engine::HttpRequest> request(new engine::HttpRequest());
    request->release();  // the handle now holds the only reference
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setUrl(url);
    request->setResponseCallback(callback);
    auto* client = engine::HttpClient::getInstance();
    if (timeoutSeconds > 0)
        client->setTimeoutForConnect(timeoutSeconds);
    client->send(request.get());
    // A caller that passes false can still detach its callback later through the returned handle,
    // as BKServerTimeUtil does.
    if (releaseAfterSend)
        return {};
    return request;
}
