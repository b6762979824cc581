// A real sparvo-server against clients that misbehave, over raw sockets on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ContentServer.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every exchange gives up after this long, so a server that hangs fails the test instead of hanging it.
constexpr int kClientSeconds = 10;

// Gives each test its own folder and its own server process. The requests are written byte by byte
// over plain sockets because an HTTP library would not send the malformed or unfinished ones
// needed here.
class ServerLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        // Only root is handed to the server; secret.txt lies beside it. The streams are
        // temporaries, closed at the end of their statements, so both files are complete before
        // the server starts.
        fs::create_directories(dir / "root/prd");
        std::ofstream(dir / "root/prd/master.zip") << "package";
        std::ofstream(dir / "secret.txt") << "outside";
        // The one-second time-out lets the slow clients be cut off well inside the ten seconds the
        // test waits for it.
        ASSERT_TRUE(server.start(SPARVO_SERVER_PATH, {"--root", (dir / "root").string(), "--timeout", "1"}));
        const std::string& url = server.baseUrl();
        // Taken from the last colon, since the scheme is followed by one as well.
        port = std::stoi(url.substr(url.rfind(':') + 1));
    }

    // Makes a clean exit part of every test: a server that crashed under the load fails here even
    // if the answers looked right.
    void TearDown() override { EXPECT_EQ(server.stop(), 0); }

    // The caller owns the socket and closes it. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    int connectToServer() const {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        timeval timeout{kClientSeconds, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        return socket;
    }

    static bool sendAll(int socket, const std::string& bytes) {
        for (size_t sent = 0; sent < bytes.size();) {
            // send() may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL,
            // writing to a connection the server has closed would raise SIGPIPE and end the test
            // program.
            const ssize_t count = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
                return false;
            sent += static_cast<size_t>(count);
        }
        return true;
    }

    // Everything the server sends until it closes the connection.
    static std::string readAll(int socket) {
        std::string answer;
        char buffer[4096];
        // Ends at 0, when the server closes, and at a negative count on an error or time-out; what
        // has arrived by then is returned.
        for (ssize_t count; (count = ::recv(socket, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<size_t>(count));
        return answer;
    }

    std::string exchange(const std::string& request) const {
        const int socket = connectToServer();
        // A request that could not be sent in full gives an empty answer, so the status comparison
        // fails.
        std::string answer = sendAll(socket, request) ? readAll(socket) : "";
        ::close(socket);
        return answer;
    }

    // Each extra header must bring its own line end, because the blank line that closes the head
    // follows directly.
    std::string get(const std::string& path, const std::string& headers = "") const {
        return exchange("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
    }

    static std::string statusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

    TempFolder folder{"sparvo-server-limits"};
    // Initialised from folder, so it must stay declared after it.
    const fs::path dir = folder.path();
    ContentServer server;
    int port = 0;
};

TEST_F(ServerLimitsTest, SlowClientsAreCutOffAndHoldUpNoOtherRequest) {
    constexpr int kSlowClients = 40;
    std::vector<int> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        slow.push_back(connectToServer());
        // The blank line that ends the head is left out on purpose, so the server keeps waiting
        // for more.
        sendAll(slow.back(), "GET /prd/master.zip HTTP/1.1\r\n");
    }
    const auto bound = Clock::now() + std::chrono::seconds(kClientSeconds);
    int cutOff = 0;
    bool answered = false;
    while (cutOff < kSlowClients && Clock::now() < bound) {
        // One header byte from each client still held, well within any per-read time-out.
        for (int& socket : slow) {
            pollfd closed{socket, POLLIN, 0};
            if (socket < 0)
                continue;
            // With a time-out of 0, poll() only looks. Since the request is never finished,
            // anything readable means that the server has refused or closed the connection; a
            // failed send means the same.
            if (::poll(&closed, 1, 0) > 0 || !sendAll(socket, "X")) {
                ::close(socket);
                // Marks the client as done, so it is neither counted nor closed twice.
                socket = -1;
                ++cutOff;
            }
        }
        // One normal request is made in the first round, right after the slow clients have
        // connected.
        if (!answered) {
            EXPECT_EQ(statusLine(get("/prd/master.zip")), "HTTP/1.1 200 OK");
            answered = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(cutOff, kSlowClients);
    for (int socket : slow) {
        if (socket >= 0)
            ::close(socket);
    }
}

TEST_F(ServerLimitsTest, ASecondServerCannotTakeATakenPort) {
    ContentServer second;
    EXPECT_FALSE(second.start(SPARVO_SERVER_PATH,
                              {"--root", (dir / "root").string(), "--port", std::to_string(port)}));
    EXPECT_EQ(statusLine(get("/prd/master.zip")), "HTTP/1.1 200 OK") << "the first server still answers";
}

TEST_F(ServerLimitsTest, OnlyGetAndHeadAreServed) {
    EXPECT_TRUE(get("/prd/master.zip").ends_with("\r\n\r\npackage"));
    const std::string head = exchange("HEAD /prd/master.zip HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(statusLine(head), "HTTP/1.1 200 OK");
    // Nothing follows the blank line, while GET ends with the file's content.
    EXPECT_TRUE(head.ends_with("\r\n\r\n"));
    for (const std::string method : {"POST", "PUT", "PATCH", "DELETE", "OPTIONS"}) {
        // The four announced bytes are sent, so the request is well formed and the method alone is
        // the reason for the refusal.
        const std::string answer = exchange(method + " /prd/master.zip HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                            "Content-Length: 4\r\n\r\nbody");
        EXPECT_EQ(statusLine(answer), "HTTP/1.1 405 Method Not Allowed") << method;
        EXPECT_NE(answer.find("Allow: GET, HEAD\r\n"), std::string::npos) << method;
    }
}

TEST_F(ServerLimitsTest, AChunkedPostIsRefusedBeforeItsBodyIsRead) {
    const int socket = connectToServer();
    ASSERT_TRUE(
        sendAll(socket, "POST /upload HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // Chunk sizes are hexadecimal: 100000 stands for 0x100000 bytes, or 1 MiB. The loop would send
    // up to 256 MiB, and stopping before 64 shows that the body is not being read to its end.
    const std::string chunk = "100000\r\n" + std::string(0x100000, 'p') + "\r\n";
    int chunksTaken = 0;
    while (chunksTaken < 256 && sendAll(socket, chunk))
        ++chunksTaken;
    ::close(socket);
    // The socket buffers take a few chunks before the server's refusal shows.
    EXPECT_LT(chunksTaken, 64);
    EXPECT_EQ(statusLine(get("/prd/master.zip")), "HTTP/1.1 200 OK");
}

TEST_F(ServerLimitsTest, TooManyHeaderFieldsOrTooLongAHeadAreRefused) {
    // Host and 63 more are the 64 fields a request may have; one more is refused.
    std::string fields;
    for (int i = 0; i < 63; ++i)
        fields += "X-Field-" + std::to_string(i) + ": 1\r\n";
    EXPECT_EQ(statusLine(get("/prd/master.zip", fields)), "HTTP/1.1 200 OK");
    fields += "X-Field-63: 1\r\n";
    EXPECT_EQ(statusLine(get("/prd/master.zip", fields)), "HTTP/1.1 431 Request Header Fields Too Large");
    EXPECT_EQ(statusLine(get("/prd/master.zip", "X-Few: 1\r\nX-Fields: 2\r\n")), "HTTP/1.1 200 OK");
    // Eight fields of 5012 bytes each come to about 40 KB. Their number is far below 64, so it is
    // the length that is refused, and with a different status.
    std::string longHead;
    for (int i = 0; i < 8; ++i)
        longHead += "X-Long-" + std::to_string(i) + ": " + std::string(5000, 'v') + "\r\n";
    EXPECT_EQ(statusLine(get("/prd/master.zip", longHead)), "HTTP/1.1 400 Bad Request");
}

TEST_F(ServerLimitsTest, NoFileOutsideTheRootIsServed) {
    // Links are judged by where they lead. alias.zip stays inside the root and is served,
    // escape.txt leads out and is not. up points to the folder above, so up/secret.txt is refused
    // while up/root/prd/master.zip comes back into the root and is served.
    fs::create_symlink(dir / "secret.txt", dir / "root/escape.txt");
    fs::create_directory_symlink(dir, dir / "root/up");
    fs::create_symlink(dir / "root/prd/master.zip", dir / "root/alias.zip");
    fs::create_directories(dir / "root/.git");
    std::ofstream(dir / "root/.git/config") << "[remote]";
    std::ofstream(dir / "root/prd/.master.zip.Xa8Q2b") << "half a package";
    struct Case {
        std::string path;
        std::string status;
    };
    // Some paths are refused for their form alone: /prd/../prd/master.zip would end at a served
    // file but contains "..". Names starting with a dot are refused too, and writing the dot as
    // %2e makes no difference.
    for (const Case& request :
         {Case{"/alias.zip", "HTTP/1.1 200 OK"}, Case{"/escape.txt", "HTTP/1.1 404 Not Found"},
          Case{"/up/secret.txt", "HTTP/1.1 404 Not Found"},
          Case{"/up/root/prd/master.zip", "HTTP/1.1 200 OK"},
          Case{"/../secret.txt", "HTTP/1.1 404 Not Found"},
          Case{"/prd/%2e%2e/%2e%2e/secret.txt", "HTTP/1.1 404 Not Found"},
          Case{"/prd/master.zip%00.txt", "HTTP/1.1 404 Not Found"}, Case{"/prd/", "HTTP/1.1 404 Not Found"},
          Case{"/.git/config", "HTTP/1.1 404 Not Found"},
          Case{"/prd/.master.zip.Xa8Q2b", "HTTP/1.1 404 Not Found"},
          Case{"/%2egit/config", "HTTP/1.1 404 Not Found"},
          Case{"/prd/../prd/master.zip", "HTTP/1.1 404 Not Found"}}) {
        EXPECT_EQ(statusLine(get(request.path)), request.status) << request.path;
    }
}

}  // namespace
