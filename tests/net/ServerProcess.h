#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// sparvo-server run as a child process on a free loopback port, stopped with SIGTERM.
class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& options);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Empty when the server did not announce itself.
    const std::string& baseUrl() const { return _baseUrl; }
    // Sends SIGTERM and waits; the exit status, or -1 when it did not exit normally.
    int stop();

private:
    pid_t _pid = -1;
    int _output = -1;
    std::string _baseUrl;
};
