#pragma once

#include <engine/HttpRequest.h>
#include <engine/Ref.h>

#include <string>

// The one front through which the game starts its downloads.
class ApiCenter {
public:
    static ApiCenter* getInstance();

    // A GET of `url`. With releaseAfterSend the client alone keeps the request and nothing is
    // returned; otherwise the caller gets its reference. A time-out above 0 becomes the shared
    // client's connect time-out, which stays for later requests.
    virtual engine::RefPtr<engine::HttpRequest> getData(const std::string& url,
                                                        const engine::HttpRequest::Callback& callback,
                                                        bool releaseAfterSend);
    virtual engine::RefPtr<engine::HttpRequest> getData(const std::string& url,
                                                        const engine::HttpRequest::Callback& callback,
                                                        int timeoutSeconds, bool releaseAfterSend);

protected:
    ApiCenter() = default;
    virtual ~ApiCenter() = default;
};
