#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP request. The client holds a reference from send until the completion has run, so the
// caller may release it right after sending or keep its own reference.
class HttpRequest : public Ref {
public:
    enum class Type { Get };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    // An empty callback disconnects the request: it still completes, silently.
    void setResponseCallback(Callback callback) { _callback = std::move(callback); }
    const Callback& getResponseCallback() const { return _callback; }

private:
    Type _type = Type::Get;
    std::string _url;
    Callback _callback;
};

}  // namespace engine
