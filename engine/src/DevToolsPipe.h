#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "engine/Json.h"

namespace engine {

// A Chromium process driven over its DevTools protocol on a pipe (--remote-debugging-pipe: it
// reads commands on fd 3 and writes answers on fd 4, each a JSON text ended by a NUL byte). No
// port is opened, so no other program on the machine can drive the browser. The browser runs in
// a new empty profile folder, removed when it ends.
class DevToolsPipe {
public:
    // result, or an error text from the browser.
    using Reply = std::function<void(const picojson::object& result, const std::string& error)>;
    using EventHandler = std::function<void(const std::string& method, const picojson::object& params,
                                            const std::string& sessionId)>;

    DevToolsPipe() = default;
    DevToolsPipe(const DevToolsPipe&) = delete;
    DevToolsPipe& operator=(const DevToolsPipe&) = delete;
    ~DevToolsPipe();

    // False, logged, when the browser did not start.
    bool start(const std::string& program);
    bool isRunning() const { return _socket >= 0; }
    void setEventHandler(EventHandler handler) { _onEvent = std::move(handler); }

    void send(const std::string& method, picojson::object params, const std::string& sessionId,
              Reply reply = {});
    // Handles every message that has arrived, waiting up to `wait` for the first; false once the
    // browser is gone (logged once).
    bool pump(std::chrono::milliseconds wait);
    std::size_t pendingReplies() const { return _replies.size(); }

private:
    void handle(const std::string& text);
    void lost(const char* why);
    void stop();

    int _socket = -1;
    pid_t _pid = -1;
    std::string _profile;
    std::string _received;
    long long _nextId = 0;
    std::map<long long, Reply> _replies;
    EventHandler _onEvent;
};

}  // namespace engine
