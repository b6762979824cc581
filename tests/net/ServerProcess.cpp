/*
 * Runs sparvo-server as a child process with its standard output on a pipe and takes the base URL
 * from the first line it prints. Trouble at the start throws nothing but leaves the URL empty.
 * stop() ends and reaps the child; the destructor calls it again, which does nothing once the pid
 * is -1.
 */
#include "ServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);
const std::string kAnnouncement = "listening on ";

}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& options) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> arguments{SPARVO_SERVER_PATH};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // Points into the strings of arguments, which must not change before the spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&_pid, SPARVO_SERVER_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy left open, read() would not report the end of output when the child
    // dies early, and the loop would wait for the deadline.
    close(pipeEnds[1]);
    _output = pipeEnds[0];
    if (spawned != 0) {
        _pid = -1;
        return;
    }

    // The first line, read as it comes; bounded by a deadline, not a fixed wait.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{_output, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return;
        char buffer[256];
        const ssize_t count = read(_output, buffer, sizeof buffer);
        if (count <= 0)
            return;
        line.append(buffer, static_cast<size_t>(count));
    }
    line.resize(line.find('\n'));
    if (line.rfind(kAnnouncement, 0) == 0)
        _baseUrl = line.substr(kAnnouncement.size());
}

int ServerProcess::stop() {
    if (_pid <= 0)
        return -1;
    kill(_pid, SIGTERM);
    int status = 0;
    // Has no time limit: it waits until the child is gone.
    const pid_t waited = waitpid(_pid, &status, 0);
    _pid = -1;
    return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ServerProcess::~ServerProcess() {
    stop();
    // Closed only after the child has ended, so its output never meets a closed pipe.
    if (_output >= 0)
        close(_output);
}
