#pragma once

#include <string>
#include <vector>

#include "engine/HttpRequest.h"
#include "engine/HttpTransport.h"

namespace engine {

// What a completion callback receives; valid for the duration of the callback.
class HttpResponse {
public:
    HttpResponse(HttpRequest* request, HttpTransferResult result)
        : _request(request), _result(std::move(result)) {}

    HttpRequest* getHttpRequest() const { return _request; }
    // The transfer finished and the server answered with a 2xx status.
    bool isSucceed() const { return _result.completed && _result.status >= 200 && _result.status < 300; }
    long getResponseCode() const { return _result.status; }
    const std::vector<char>& getResponseData() const { return _result.body; }
    const std::string& getErrorBuffer() const { return _result.error; }

private:
    HttpRequest* _request;
    HttpTransferResult _result;
};

}  // namespace engine
