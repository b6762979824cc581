// sparvo-server: the content and server-time server for development and tests, on 127.0.0.1.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "GuardedServer.h"
#include "RootFolder.h"
#include "ServerOptions.h"
#include "ServerTimeSealer.h"
#include "Utils/BuildSettings.h"

namespace {

// Loopback only, so other machines cannot reach the server.
constexpr const char* kHost = "127.0.0.1";

// A late answer waits here, so that stopping the server does not wait out the delay.
struct Shutdown {
    std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;

    // True when the full delay passed.
    bool waitFor(double seconds) {
        // The predicate is checked before sleeping and after every wake, so a stop that came
        // earlier ends the wait at once and a spurious wake does not. With a 5 second delay and a
        // stop after 2, this returns false at 2 seconds.
        std::unique_lock lock(mutex);
        return !stopped.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }
    bool isStopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }
    void stop() {
        {
            // The flag changes under the mutex, or a waiter that had just checked it could miss
            // the notification and sleep out its delay. The lock is released before notifying, so
            // that woken threads need not wait for it.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        stopped.notify_all();
    }
};

double wallTime() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The time a client publishes for itself; nothing when the file holds no finite positive number.
std::optional<double> publishedTime(const std::string& path) {
    std::ifstream in(path);
    double seconds = 0;
    // Only the first number counts, so "12.5 abc" gives 12.5. A missing file fails the extraction
    // and also gives nothing.
    if (!(in >> seconds) || !std::isfinite(seconds) || seconds <= 0)
        return std::nullopt;
    return seconds;
}

// The options are tried in a fixed order: delay, forced failure, fixed body, then a real time. The
// delay comes first and so also applies to failures and fixed bodies. The handler keeps references
// to its arguments, which must outlive the server's listening.
void installServerTime(httplib::Server& server, const ServerOptions& options, const BuildSettings& settings,
                       Shutdown& shutdown) {
    server.Get("/api/st", [&](const httplib::Request&, httplib::Response& response) {
        // A cache between the game and here (a CDN, a proxy) must never hand out an old time.
        response.set_header("Cache-Control", "no-store");
        if (options.timeDelaySeconds > 0 && !shutdown.waitFor(options.timeDelaySeconds)) {
            response.status = 503;
            return;
        }
        if (options.timeFail) {
            response.status = 500;
            return;
        }
        // A fixed body is sent as given, without the offset and without sealing.
        if (options.timeBody) {
            response.set_content(*options.timeBody, "application/json");
            return;
        }
        double now = wallTime();
        if (!options.timeFile.empty()) {
            // The file is read anew for each request, so a newly published time shows in the next
            // answer.
            const std::optional<double> published = publishedTime(options.timeFile);
            if (!published) {
                std::fprintf(stderr, "sparvo-server: no time in %s\n", options.timeFile.c_str());
                response.status = 500;
                return;
            }
            now = *published;
        }
        // The offset applies to either clock: a published 1000 with an offset of -60 is answered
        // as 940.
        const auto body = ServerTimeSealer::answerBody(now + options.timeOffsetSeconds,
                                                       settings.serverTimeKeyHex, settings.serverTimeIvHex);
        if (!body) {
            std::fprintf(stderr, "sparvo-server: the server-time key or IV is not hexadecimal\n");
            response.status = 500;
            return;
        }
        response.set_content(*body, "application/json");
    });
}

// The comparison is exact, so ".JSON" falls through to the generic type.
const char* contentType(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".json")
        return "application/json";
    if (extension == ".zip")
        return "application/zip";
    if (extension == ".html")
        return "text/html";
    if (extension == ".png")
        return "image/png";
    return "application/octet-stream";
}

// Files are sent a chunk at a time, so that a large one is never held whole.
void installFiles(httplib::Server& server, const RootFolder& root) {
    // The pattern matches every path and httplib takes the first handler that fits, so this must
    // be installed after the server-time route or it would swallow it.
    server.Get(".*", [&root](const httplib::Request& request, httplib::Response& response) {
        const std::optional<std::filesystem::path> file = root.find(request.path);
        std::error_code error;
        const auto size = file ? std::filesystem::file_size(*file, error) : 0;
        // The stream is shared because the provider is kept as a copyable function and outlives
        // this handler; a plain ifstream cannot be copied. The order of the test below matters, as
        // the pointer is null without a file.
        auto in = file ? std::make_shared<std::ifstream>(*file, std::ios::binary) : nullptr;
        if (!file || error || !*in) {
            response.status = 404;
            return;
        }
        response.set_content_provider(
            size, contentType(*file), [in](size_t offset, size_t length, httplib::DataSink& sink) {
                // httplib calls again with a higher offset until the whole size is sent. A file of
                // 150,000 bytes goes out as 65,536, 65,536 and 18,928.
                std::vector<char> chunk(std::min<size_t>(length, 64 * 1024));
                in->seekg(static_cast<std::streamoff>(offset));
                in->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                return in->gcount() > 0 && sink.write(chunk.data(), static_cast<size_t>(in->gcount()));
            });
    });
}

}  // namespace

int main(int argc, char** argv) {
    ServerOptions options;
    CLI::App app("", "sparvo-server");
    options.describe(app);
    if (const auto status = CommandLine::parse(app, argc, argv))
        return *status;
    const std::string settingsPath =
        options.settingsPath.empty() ? BuildSettings::developmentSettingsPath() : options.settingsPath;
    if (!BuildSettings::load(settingsPath))
        return 1;
    const BuildSettings& settings = BuildSettings::get();

    // Signals are taken by one thread of our own; every other thread, the server's pool included,
    // inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Must run before any thread is started, since a thread created earlier would keep SIGTERM and
    // SIGINT unblocked and their default action would end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    GuardedServer server(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options.timeoutSeconds)));
    const std::optional<RootFolder> root =
        options.root.empty() ? std::nullopt : RootFolder::open(options.root);
    // Having no root is allowed and leaves only the server time to serve; a root that was named
    // but cannot be opened is an error.
    if (!options.root.empty() && !root) {
        std::fprintf(stderr, "sparvo-server: no such folder %s\n", options.root.c_str());
        return 1;
    }
    Shutdown shutdown;
    installServerTime(server, options, settings, shutdown);
    if (root)
        installFiles(server, *root);

    const int port = server.bindTo(kHost, options.port);
    if (port <= 0) {
        std::fprintf(stderr, "sparvo-server: cannot listen on %s:%d\n", kHost, options.port);
        return 1;
    }

    std::atomic<bool> listenReturned = false;
    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // Waiting answers are released first, since the server's end waits for its handlers.
        shutdown.stop();
        // A signal may come before the listen loop has started; stop() only ends a running one.
        while (!listenReturned && !server.is_running())
            std::this_thread::yield();
        server.stop();
    });

    std::printf("listening on http://%s:%d/\n", kHost, port);
    // A piped stdout is buffered, so without the flush a parent process waiting for this line
    // would not see it.
    std::fflush(stdout);
    const bool listened = server.listen_after_bind();
    listenReturned = true;
    // The waiter is still in sigwait when the loop ended without a signal, and the join below
    // would hang. A signal sent to that thread wakes it.
    if (!shutdown.isStopping())
        pthread_kill(signalWaiter.native_handle(), SIGTERM);  // ended on its own
    // The thread uses this function's locals by reference, so it has to finish before they are
    // destroyed.
    signalWaiter.join();
    return listened ? 0 : 1;
}
