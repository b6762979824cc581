// What hostile clients cost the content server: the time of a normal GET alone against the same GET
// while 40 clients trickle their request heads one byte at a time, and the server's peak memory
// before and after one chunked POST of 512 MB. An optional argument names another server program,
// to measure an older build the same way.
#include <arpa/inet.h>
#include <engine/Log.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ContentServer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSlowClients = 40;
constexpr auto kTrickleStep = std::chrono::milliseconds(300);
// Sending the 39-byte head at 300 ms a byte takes about 11.7 s, so this bound ends the trickle
// only when the sends themselves are held up.
constexpr auto kTrickleBound = std::chrono::seconds(40);
// 512 MiB, which chunkedPost sends as 512 chunks of kChunkBytes.
constexpr size_t kPostBytes = size_t{512} << 20;
constexpr size_t kChunkBytes = size_t{1} << 20;
constexpr int kGetSeconds = 60;

// Gives a connected loopback socket that the caller must close, or -1 when the connection is
// refused; the half-made socket is closed here in that case.
int connectTo(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    // The limit holds for each recv, not for the whole answer: after 60 s of silence recv fails
    // and readStatus stops waiting, so a mute server cannot hang the benchmark.
    timeval timeout{kGetSeconds, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return socket;
}

bool sendAll(int socket, const char* data, size_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. Without MSG_NOSIGNAL, writing to a
        // connection the server has closed would raise SIGPIPE and end the benchmark; with it the
        // call fails and the caller gets false.
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// The status line of the answer, or what went wrong.
std::string readStatus(int socket) {
    std::string answer;
    char buffer[4096];
    ssize_t count = 0;
    // The search runs over everything received so far, so a line end split between two reads is
    // still found. The loop also ends when the server closes or the timeout strikes.
    while (answer.find("\r\n") == std::string::npos && (count = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, static_cast<size_t>(count));
    const size_t end = answer.find("\r\n");
    return end == std::string::npos ? "no answer" : answer.substr(0, end);
}

// Milliseconds from before the connect until the status line has come and the socket is closed, so
// time spent waiting to be accepted counts too. A failed GET still returns its time; the printed
// line tells that the figure is not that of a 200 answer.
double timedGet(int port) {
    const auto start = Clock::now();
    const int socket = connectTo(port);
    const std::string request = "GET /file HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    std::string status = "no connection";
    if (socket >= 0) {
        if (sendAll(socket, request.data(), request.size()))
            status = readStatus(socket);
        ::close(socket);
    }
    if (status.find(" 200 ") == std::string::npos)
        std::printf("  GET answered \"%s\"\n", status.c_str());
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double medianGet(int port) {
    std::vector<double> times;
    for (int i = 0; i < 21; ++i)
        times.push_back(timedGet(port));
    // Only the middle value has to be in place: index 10 of 21 has ten times on either side, so a
    // few stray slow GETs do not move the result.
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

// Clients that send a whole request head one byte a step, unless the server lets go of them first;
// how many it cut off.
class Tricklers {
public:
    // The connections are all opened before the thread starts; from then until the join, the list
    // of sockets belongs to the thread.
    Tricklers(int port, int count) {
        for (int i = 0; i < count; ++i)
            sockets.push_back(connectTo(port));
        worker = std::thread([this] { run(); });
    }
    // The join must come before the closing, because run closes sockets and overwrites their
    // entries. The thread sees the flag only between rounds, so this can wait out one more step of
    // 300 ms.
    ~Tricklers() {
        stopping = true;
        worker.join();
        for (int socket : sockets) {
            if (socket >= 0)
                ::close(socket);
        }
    }
    // Can be read while the thread is still counting, which is why the count is atomic.
    int cutOff() const { return cut; }

private:
    void run() {
        const std::string head = "GET /file HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        const auto bound = Clock::now() + kTrickleBound;
        // Each round sends the same byte of the head to every client still connected, then sleeps
        // once, so all heads grow in step.
        for (size_t sent = 0; !stopping && Clock::now() < bound && sent < head.size(); ++sent) {
            for (int& socket : sockets) {
                // Entries at -1, never connected or already cut off, are skipped, so a client is
                // counted at most once. A send can still succeed just after the server has closed,
                // so a cut may show up a round late.
                if (socket >= 0 && !sendAll(socket, &head[sent], 1)) {
                    ::close(socket);
                    socket = -1;
                    ++cut;
                }
            }
            std::this_thread::sleep_for(kTrickleStep);
        }
    }

    std::vector<int> sockets;
    std::atomic<bool> stopping = false;
    std::atomic<int> cut = 0;
    std::thread worker;
};

// The kernel's high-water mark of the process's resident memory, in KiB, or -1 when the field
// cannot be read. The number parser skips the blanks after the colon and stops at the unit.
long peakKilobytes(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    }
    return -1;
}

// One chunked POST of kPostBytes; what the server answered and how much of the body it took.
std::string chunkedPost(int port, size_t& sentBytes) {
    const int socket = connectTo(port);
    if (socket < 0)
        return "no connection";
    const std::string head =
        "POST /file HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    char size[32];
    // Chunk sizes are written in hexadecimal: 1 MiB gives "100000" and a line end. The chunk is
    // built once and sent again and again.
    std::snprintf(size, sizeof size, "%zx\r\n", kChunkBytes);
    const std::string chunk = size + std::string(kChunkBytes, 'p') + "\r\n";
    bool open = sendAll(socket, head.data(), head.size());
    // Counts body bytes only, without the chunk framing, and only chunks that went out whole; a
    // server that closes early leaves the count short of kPostBytes.
    for (sentBytes = 0; open && sentBytes < kPostBytes;) {
        open = sendAll(socket, chunk.data(), chunk.size());
        sentBytes += open ? kChunkBytes : 0;
    }
    // The empty chunk ends the body. The answer is read even when the sending broke off, since the
    // server may have replied before it closed.
    if (open)
        sendAll(socket, "0\r\n\r\n", 5);
    const std::string status = readStatus(socket);
    ::close(socket);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    const std::string program = argc > 1 ? argv[1] : SPARVO_SERVER_PATH;
    // mkdtemp writes the final folder name into this string in place, so it must be a modifiable
    // copy.
    std::string pattern = (std::filesystem::temp_directory_path() / "sparvo-bench-server-XXXXXX").string();
    const std::string root = ::mkdtemp(pattern.data());
    std::ofstream(root + "/file") << std::string(4096, 'f');

    ContentServer server;
    if (!server.start(program, {"--root", root})) {
        std::fprintf(stderr, "bench_server: cannot start %s\n", program.c_str());
        return 1;
    }
    const std::string url = server.baseUrl();
    const int port = std::stoi(url.substr(url.rfind(':') + 1));

    const double alone = medianGet(port);
    double slowed = 0;
    int cut = 0;
    {
        // The block ends the tricklers before the memory is read: their destructor joins the
        // thread and closes the connections.
        Tricklers tricklers(port, kSlowClients);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // every trickler is taken in
        slowed = timedGet(port);
        cut = tricklers.cutOff();
    }
    std::printf("GET alone (median of 21): %.1f ms\n", alone);
    std::printf("GET while %d clients trickle headers: %.1f ms (%.0f times), %d tricklers cut off by then\n",
                kSlowClients, slowed, slowed / alone, cut);

    // The high-water mark never falls, so it has to be read before the POST as well, to tell what
    // the POST added from what the GETs had already used.
    const long before = peakKilobytes(server.processId());
    size_t sent = 0;
    const std::string answer = chunkedPost(port, sent);
    const long after = peakKilobytes(server.processId());
    std::printf("chunked POST of %zu MB: answered \"%s\" after %zu MB sent\n", kPostBytes >> 20,
                answer.c_str(), sent >> 20);
    std::printf("server peak memory: %.1f MB before the POST, %.1f MB after (%.1f times)\n", before / 1024.0,
                after / 1024.0, static_cast<double>(after) / before);
    std::printf("GET after the POST: %.1f ms\n", timedGet(port));
    server.stop();
    std::filesystem::remove_all(root);
    return 0;
}
