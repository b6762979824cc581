#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The content server as a child process: started on a free port, its address read from the first
// line it prints, its later output passed to the log, stopped with SIGTERM. The child also gets
// SIGTERM when this process dies, so a crashed run leaves no server behind.
class ContentServer {
public:
    static constexpr const char* kProgramName = "sparvo-server";
    static constexpr int kAnnounceSeconds = 10;

    ContentServer() = default;
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;
    ~ContentServer() { stop(); }

    // The server program beside this program or in the build tree's tools folder; empty when absent.
    static std::string findProgram();

    // False, with a log line, when the program does not start or does not announce its address.
    bool start(const std::string& program, const std::vector<std::string>& arguments);
    const std::string& baseUrl() const { return url; }
    bool isRunning() const { return pid > 0; }
    pid_t processId() const { return pid; }
    // Passes what the server has printed since to the log; never blocks.
    void pump();
    // Sends SIGTERM and waits; the exit status, or -1 when it did not exit by itself.
    int stop();

private:
    bool readAnnouncement();
    void forwardLines();

    pid_t pid = -1;
    int outputFd = -1;
    std::string pending;
    std::string url;
};
