/*
 * Runs HTTP GET transfers one after another on a single background thread. start queues a job and
 * creates the thread on first use; run takes the jobs in order, and fetch carries each one out.
 * The callback runs on that thread, not on the caller's. Destruction drops queued jobs without
 * calling their callbacks, interrupts the transfer under way and joins the thread.
 */
#include "engine/HttpNetworkTransport.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>

namespace engine {
namespace {

// The origin ("https://host:port") and the path of an http or https address; nothing for others.
std::optional<std::pair<std::string, std::string>> splitUrl(const std::string& url) {
    // The path part may be missing or begin with a query: "?x=1" straight after the host becomes
    // "/?x=1", and nothing becomes "/".
    static const std::regex address(R"(^(https?://[^/?#]+)([/?].*)?$)", std::regex::icase);
    std::smatch parts;
    if (!std::regex_match(url, parts, address))
        return std::nullopt;
    std::string path = parts[2].str();
    if (path.empty() || path[0] != '/')
        path.insert(0, "/");
    return std::make_pair(parts[1].str(), path);
}

}  // namespace

struct HttpNetworkTransport::Worker {
    struct Job {
        HttpTransfer transfer;
        Done done;
    };

    // Guards the queue, both flags and the current pointer.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> queue;
    bool busy = false;
    bool stopping = false;
    httplib::Client* current = nullptr;  // the transfer under way, which destruction stops
    std::thread thread;

    void run();
    HttpTransferResult fetch(const HttpTransfer& transfer);
};

HttpNetworkTransport::HttpNetworkTransport() : _worker(std::make_unique<Worker>()) {}

HttpNetworkTransport::~HttpNetworkTransport() {
    {
        // Everything is set under one lock before the wake-up, so the worker sees stopping as soon
        // as it next holds the mutex.
        std::lock_guard lock(_worker->mutex);
        _worker->stopping = true;
        _worker->queue.clear();
        if (_worker->current)
            _worker->current->stop();
    }
    _worker->wake.notify_all();
    if (_worker->thread.joinable())
        _worker->thread.join();
}

void HttpNetworkTransport::start(const HttpTransfer& transfer, Done done) {
    {
        std::lock_guard lock(_worker->mutex);
        _worker->queue.push_back({transfer, std::move(done)});
        if (!_worker->thread.joinable())
            _worker->thread = std::thread([worker = _worker.get()] { worker->run(); });
    }
    _worker->wake.notify_all();
}

// False when the limit passes first. A job leaves the queue and sets busy under the same lock, so
// it is never missed in between.
bool HttpNetworkTransport::waitUntilIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(_worker->mutex);
    return _worker->idle.wait_for(lock, limit, [this] { return !_worker->busy && _worker->queue.empty(); });
}

void HttpNetworkTransport::Worker::run() {
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping)
            break;
        Job job = std::move(queue.front());
        queue.pop_front();
        busy = true;
        // Unlocked during the transfer so that start and the destructor need not wait for the
        // network.
        lock.unlock();
        HttpTransferResult result = fetch(job.transfer);
        // The callback runs with this mutex held, so it must not call start or waitUntilIdle on
        // the same transport: that would deadlock.
        lock.lock();
        // Handed off before the transport counts as idle, so a waiter's next tick sees the completion.
        if (!stopping)
            job.done(std::move(result));
        busy = false;
        idle.notify_all();
    }
}

HttpTransferResult HttpNetworkTransport::Worker::fetch(const HttpTransfer& transfer) {
    HttpTransferResult result;
    const auto address = splitUrl(transfer.url);
    if (!address) {
        result.error = "unsupported address: " + transfer.url;
        return result;
    }
    httplib::Client client(address->first);
    if (!client.is_valid()) {
        result.error = "cannot create a transfer";
        return result;
    }
    client.set_connection_timeout(transfer.connectTimeoutSeconds);
    client.set_read_timeout(transfer.readTimeoutSeconds);
    client.set_write_timeout(transfer.readTimeoutSeconds);
    {
        // Checking stopping and publishing the client under one lock leaves no gap in which the
        // destructor finds nothing to stop and then waits out the timeouts.
        std::lock_guard lock(mutex);
        if (stopping) {
            result.error = "stopped";
            return result;
        }
        current = &client;
    }
    httplib::Result answer = client.Get(address->second);
    {
        // Cleared before the local client is destroyed, so the destructor cannot reach a dead
        // object.
        std::lock_guard lock(mutex);
        current = nullptr;
    }
    // Any HTTP answer counts as completed, a 404 included; error is for transfers that got none.
    result.completed = static_cast<bool>(answer);
    if (result.completed) {
        result.status = answer->status;
        result.body.assign(answer->body.begin(), answer->body.end());
    } else {
        result.error = httplib::to_string(answer.error());
    }
    return result;
}

}  // namespace engine
