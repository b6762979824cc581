/*
 * Runs HTTP transfers one after another on a single worker thread, using curl's multi interface so
 * that a running transfer can be interrupted. start() queues a job, run() takes jobs in order,
 * fetches each without holding the lock and then calls its completion on the worker thread. The
 * mutex guards the queue and the busy and stopping flags. Destruction drops queued jobs,
 * interrupts the current one and joins the thread.
 */
#include "engine/HttpNetworkTransport.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {
namespace {

// Curl delivers a body in pieces, so each is appended. Returning anything but the offered byte
// count would make curl abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::vector<char>*>(body)->insert(static_cast<std::vector<char>*>(body)->end(), data,
                                                  data + size * count);
    return size * count;
}

struct EasyHandle {
    CURL* handle = curl_easy_init();
    ~EasyHandle() { curl_easy_cleanup(handle); }
};

struct MultiHandle {
    CURLM* handle = curl_multi_init();
    ~MultiHandle() { curl_multi_cleanup(handle); }
};

}  // namespace

struct HttpNetworkTransport::Worker {
    struct Job {
        HttpTransfer transfer;
        Done done;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> queue;
    bool busy = false;
    bool stopping = false;
    // Kept for the worker's whole life, so the destructor can wake a poll from another thread and
    // curl can reuse connections between jobs.
    MultiHandle multi;
    std::thread thread;

    void run();
    HttpTransferResult fetch(const HttpTransfer& transfer);
};

HttpNetworkTransport::HttpNetworkTransport() : _worker(std::make_unique<Worker>()) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpNetworkTransport::~HttpNetworkTransport() {
    {
        std::lock_guard lock(_worker->mutex);
        // Set under the lock, so the worker cannot miss it between testing its wait condition and
        // going to sleep.
        _worker->stopping = true;
        _worker->queue.clear();
    }
    _worker->wake.notify_all();
    // The worker may be inside curl's poll, which the condition variable does not reach.
    if (_worker->multi.handle)
        curl_multi_wakeup(_worker->multi.handle);
    // The thread uses the Worker through a plain pointer, so it must end before the Worker is
    // freed.
    if (_worker->thread.joinable())
        _worker->thread.join();
}

void HttpNetworkTransport::start(const HttpTransfer& transfer, Done done) {
    {
        std::lock_guard lock(_worker->mutex);
        _worker->queue.push_back({transfer, std::move(done)});
        // The thread starts with the first job. Testing under the lock keeps two callers from both
        // starting one.
        if (!_worker->thread.joinable())
            _worker->thread = std::thread([worker = _worker.get()] { worker->run(); });
    }
    _worker->wake.notify_all();
}

bool HttpNetworkTransport::waitUntilIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(_worker->mutex);
    // A job leaves the queue and sets busy under one lock, so there is no moment when a waiting
    // job looks like idleness. The result is false when the limit runs out first.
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
        // Released so that start() can queue more meanwhile, and because fetch() locks the same
        // mutex to read stopping.
        lock.unlock();
        HttpTransferResult result = fetch(job.transfer);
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
    EasyHandle easy;
    if (!easy.handle || !multi.handle) {
        result.error = "cannot create a transfer";
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy.handle, CURLOPT_URL, transfer.url.c_str());
    // A URL with another scheme, such as file:, fails instead of being fetched.
    curl_easy_setopt(easy.handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Curl must not use signals for its time-outs in a program with several threads.
    curl_easy_setopt(easy.handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy.handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(transfer.connectTimeoutSeconds));
    // Curl applies this limit to the whole transfer, connecting included; 0 means no limit.
    curl_easy_setopt(easy.handle, CURLOPT_TIMEOUT, static_cast<long>(transfer.readTimeoutSeconds));
    curl_easy_setopt(easy.handle, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(easy.handle, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(easy.handle, CURLOPT_ERRORBUFFER, errorBuffer);

    curl_multi_add_handle(multi.handle, easy.handle);
    // Stays the result when the loop ends before curl reports one, as on a stop.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    bool finished = false;
    while (!finished) {
        {
            std::lock_guard lock(mutex);
            if (stopping)
                break;
        }
        int running = 0;
        if (curl_multi_perform(multi.handle, &running) != CURLM_OK)
            break;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.handle, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy.handle) {
                code = message->data.result;
                finished = true;
            }
        }
        // Sleeps until there is network activity, a wake-up or one second has passed.
        if (!finished)
            curl_multi_poll(multi.handle, nullptr, 0, 1000, nullptr);
    }
    // The easy handle must leave the multi handle before it is cleaned up on return.
    curl_multi_remove_handle(multi.handle, easy.handle);

    // Completed means that an answer arrived, whatever its status: a 404 counts.
    result.completed = finished && code == CURLE_OK;
    if (result.completed) {
        curl_easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &result.status);
    } else {
        // A partly received body is not handed on.
        result.body.clear();
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    }
    return result;
}

}  // namespace engine
