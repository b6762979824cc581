/*
 * Starts Chromium as a child process and exchanges JSON messages with it, each ended by a zero
 * byte, over one socket pair. Outgoing commands get a number under which their reply callback is
 * kept; pump collects incoming bytes, cuts them into messages and has each one routed to its
 * callback or to the event handler. Callbacks therefore run only inside pump, on its caller's
 * thread. When the connection breaks, the socket is closed and pending callbacks are dropped,
 * while the process and its profile folder remain until stop clears them away.
 */
#include "DevToolsPipe.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr auto kExitWait = std::chrono::seconds(3);

// Quiet and self-contained: no first-run pages, no background traffic, no updates, nothing synced.
std::vector<std::string> arguments(const std::string& program, const std::string& profile) {
    std::vector<std::string> args = {program,
                                     "--headless",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--hide-scrollbars",
                                     "--user-data-dir=" + profile,
                                     "--remote-debugging-pipe"};
    // Chromium's sandbox refuses to run as root.
    if (geteuid() == 0)
        args.push_back("--no-sandbox");
    // The switch for the debugging pipe makes Chromium read commands from descriptor 3 and write
    // answers to descriptor 4, which start has to provide.
    args.push_back("about:blank");
    return args;
}

}  // namespace

DevToolsPipe::~DevToolsPipe() {
    stop();
}

bool DevToolsPipe::start(const std::string& program) {
    std::string pattern = (std::filesystem::temp_directory_path() / "sparvo-browser-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so the string must be modifiable.
    if (!mkdtemp(pattern.data())) {
        logError("web view: cannot make a profile folder for %s: %s", program.c_str(), std::strerror(errno));
        return false;
    }
    // Recorded before the next step that can fail, so that stop removes the folder on the error
    // paths too.
    _profile = pattern;
    int ends[2];
    // Close-on-exec keeps our end out of the browser; a copy held there would stop it from
    // noticing that we closed ours.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        logError("web view: cannot make the pipe to %s: %s", program.c_str(), std::strerror(errno));
        stop();
        return false;
    }
    const std::vector<std::string> args = arguments(program, _profile);
    // These pointers reach into args, which must stay alive and unchanged until the spawn.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The browser's own chatter (its missing desktop bus and the like) is not the game's log.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A socket carries both directions, so the same end serves as 3 and 4. The duplicates lose the
    // close-on-exec flag and survive into the browser.
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 4);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While we held the browser's end open, recv would never report the end of the stream after
    // the browser exits.
    close(ends[1]);
    // posix_spawn returns its error number, hence strerror on the result. The socket is not yet a
    // member here, so stop would not close it.
    if (spawned != 0) {
        _pid = -1;
        close(ends[0]);
        logError("web view: cannot start %s: %s", program.c_str(), std::strerror(spawned));
        stop();
        return false;
    }
    _socket = ends[0];
    // Non-blocking mode lets pump read until nothing is left and lets send notice a full buffer.
    fcntl(_socket, F_SETFL, fcntl(_socket, F_GETFL) | O_NONBLOCK);
    logInfo("web view: %s started (process %d)", program.c_str(), static_cast<int>(_pid));
    return true;
}

void DevToolsPipe::send(const std::string& method, picojson::object params, const std::string& sessionId,
                        Reply reply) {
    // A command to a browser that is gone is dropped, and its reply is never called.
    if (!isRunning())
        return;
    picojson::object message;
    const long long id = ++_nextId;
    message["id"] = picojson::value(static_cast<double>(id));
    message["method"] = picojson::value(method);
    message["params"] = picojson::value(std::move(params));
    if (!sessionId.empty())
        message["sessionId"] = picojson::value(sessionId);
    std::string text = picojson::value(message).serialize();
    text.push_back('\0');
    // Registered before the write, so that a connection lost halfway clears this reply with the
    // others.
    if (reply)
        _replies.emplace(id, std::move(reply));
    size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would by
        // default end the whole program. A write may take only part of the text, and the loop goes
        // on from there.
        const ssize_t n = ::send(_socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd writable{_socket, POLLOUT, 0};
            ::poll(&writable, 1, 1000);
        } else {
            lost("the browser stopped reading");
            return;
        }
    }
}

bool DevToolsPipe::pump(std::chrono::milliseconds wait) {
    if (!isRunning())
        return false;
    pollfd readable{_socket, POLLIN, 0};
    // A quiet wait still counts as success; false is kept for a lost connection.
    if (::poll(&readable, 1, static_cast<int>(wait.count())) <= 0)
        return true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::recv(_socket, buffer, sizeof buffer, 0);
        if (n > 0) {
            _received.append(buffer, static_cast<size_t>(n));
            continue;
        }
        // An empty socket is the normal way out. A result of 0 means the browser closed its end.
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            break;
        lost("the browser ended");
        return false;
    }
    size_t begin = 0;
    // A read can end in the middle of a message. From "{a}", zero, "{b}", zero, "{c" two messages
    // are handled, begin reaches 8, and "{c" stays for the next pump.
    for (size_t end; (end = _received.find('\0', begin)) != std::string::npos; begin = end + 1) {
        handle(_received.substr(begin, end - begin));
        // A callback may itself send and find the connection broken, so this is checked after each
        // message.
        if (!isRunning())
            return false;
    }
    _received.erase(0, begin);
    return true;
}

void DevToolsPipe::handle(const std::string& text) {
    picojson::value message;
    if (const std::string error = parseJson(message, text);
        !error.empty() || !message.is<picojson::object>()) {
        logError("web view: the browser sent what is not a message: %s", error.c_str());
        return;
    }
    const picojson::object& fields = message.get<picojson::object>();
    auto field = [&](const char* name) -> const picojson::value* {
        auto found = fields.find(name);
        return found == fields.end() ? nullptr : &found->second;
    };
    // Stands in for a missing result or params, so callbacks can always take a reference.
    static const picojson::object none;
    // An id marks the answer to a command; without one the message is an event.
    if (const picojson::value* id = field("id"); id && id->is<double>()) {
        auto found = _replies.find(static_cast<long long>(id->get<double>()));
        if (found == _replies.end())
            return;
        // Taken out of the map before the call, because the callback may send further commands and
        // so change the map.
        Reply reply = std::move(found->second);
        _replies.erase(found);
        const picojson::value* result = field("result");
        const picojson::value* error = field("error");
        std::string errorText;
        // An error object with the message "No tab" yields that text; one without a message is
        // passed on as its whole JSON.
        if (error) {
            errorText = error->is<picojson::object>() && error->contains("message")
                            ? error->get("message").to_str()
                            : error->serialize();
        }
        reply(result && result->is<picojson::object>() ? result->get<picojson::object>() : none, errorText);
        return;
    }
    const picojson::value* method = field("method");
    if (!method || !method->is<std::string>() || !_onEvent)
        return;
    const picojson::value* params = field("params");
    const picojson::value* session = field("sessionId");
    _onEvent(method->get<std::string>(),
             params && params->is<picojson::object>() ? params->get<picojson::object>() : none,
             session && session->is<std::string>() ? session->get<std::string>() : "");
}

void DevToolsPipe::lost(const char* why) {
    logError("web view: %s; pages stay as they were", why);
    close(_socket);
    _socket = -1;
    // Dropped without being called, so nobody may count on a reply arriving.
    _replies.clear();
}

// Works after a start that failed at any point, and a second call finds nothing to do, since each
// part is guarded and reset. The socket goes first because its closing is what tells the browser
// to exit.
void DevToolsPipe::stop() {
    if (_socket >= 0) {
        // The browser ends by itself once its pipe closes.
        close(_socket);
        _socket = -1;
    }
    if (_pid > 0) {
        const auto deadline = std::chrono::steady_clock::now() + kExitWait;
        int status = 0;
        // Zero means the process is still running. Past the deadline it is killed, and the
        // blocking waitpid then collects it so that no zombie remains.
        while (waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(_pid, SIGKILL);
                waitpid(_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        _pid = -1;
    }
    if (!_profile.empty()) {
        std::error_code error;
        // Done only after the process has ended, as a live browser would still be writing there.
        // The error code keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(_profile, error);
        _profile.clear();
    }
}

}  // namespace engine
