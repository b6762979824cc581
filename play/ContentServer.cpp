/*
 * Forks and execs a server whose standard output comes back through a pipe. Start blocks until the
 * first line has given the address; after that, pump must be called regularly to move further
 * output to the log. Both paths share one buffer of unread text, so bytes that arrive along with
 * the announcement are logged later. Stopping resets the process id, the pipe, the buffer and the
 * address, which lets start begin with it and also use it to clean up after a failed announcement.
 */
#include "ContentServer.h"

#include <engine/Log.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "ChildProcess.h"

namespace {

constexpr const char* kAnnouncement = "listening on ";

}  // namespace

std::string ContentServer::findProgram() {
    return ChildProcess::sibling(kProgramName);
}

bool ContentServer::start(const std::string& program, const std::vector<std::string>& arguments) {
    stop();
    if (::access(program.c_str(), X_OK) != 0) {
        engine::logError("content server: cannot run %s: %s", program.c_str(), std::strerror(errno));
        return false;
    }
    // The argv pointers refer to the strings' own buffers, so words must be complete before they
    // are taken and must stay unchanged until execv. Both are built before the fork because the
    // child may not allocate memory.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // Close-on-exec drops both pipe ends in the server. The copy that dup2 puts on its standard
    // output lacks that flag and survives, so the reader sees end of file once the last holder of
    // that copy is gone.
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        engine::logError("content server: cannot make a pipe: %s", std::strerror(errno));
        return false;
    }
    // Our end never blocks, so a server that keeps the pipe open cannot stall the game.
    ::fcntl(output[0], F_SETFL, O_NONBLOCK);
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Taken before the fork, so the child can tell if its parent died before prctl took effect. In
    // that case the death signal would never come, and the child exits at once.
    const pid_t parent = ::getpid();
    pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(output[1], STDOUT_FILENO);
        if (devNull >= 0)
            ::dup2(devNull, STDIN_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    if (devNull >= 0)
        ::close(devNull);
    if (pid < 0) {
        engine::logError("content server: cannot start %s: %s", program.c_str(), std::strerror(errno));
        ::close(output[0]);
        return false;
    }
    outputFd = output[0];
    // A failed exec shows up here too: the child exits with 127, the pipe closes and the read
    // returns 0.
    if (!readAnnouncement()) {
        stop();
        return false;
    }
    engine::logInfo("content server: %s (process %d)", url.c_str(), static_cast<int>(pid));
    return true;
}

bool ContentServer::readAnnouncement() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kAnnounceSeconds);
    while (pending.find('\n') == std::string::npos) {
        // The time left is worked out afresh on each pass, so a server that prints fragments
        // without a newline cannot extend the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{outputFd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            engine::logError("content server: no address announced within %d s", kAnnounceSeconds);
            return false;
        }
        char buffer[512];
        const ssize_t count = ::read(outputFd, buffer, sizeof buffer);
        if (count < 0 && errno == EAGAIN)
            continue;
        if (count <= 0) {
            engine::logError("content server: exited before announcing its address");
            return false;
        }
        pending.append(buffer, static_cast<size_t>(count));
    }
    const size_t end = pending.find('\n');
    const std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    // A line without the prefix becomes an empty address, which the next test rejects.
    const std::string address =
        line.starts_with(kAnnouncement) ? line.substr(std::string(kAnnouncement).size()) : "";
    if (!address.starts_with("http://") || !address.ends_with("/")) {
        engine::logError("content server: expected \"%sURL\" as its first line, got \"%s\"", kAnnouncement,
                         line.c_str());
        return false;
    }
    url = address;
    return true;
}

void ContentServer::pump() {
    if (outputFd < 0)
        return;
    char buffer[4096];
    for (ssize_t count; (count = ::read(outputFd, buffer, sizeof buffer)) > 0;)
        pending.append(buffer, static_cast<size_t>(count));
    forwardLines();
}

void ContentServer::forwardLines() {
    // An unfinished last line stays in the buffer until its newline arrives.
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
        engine::logDebug("server: %s", pending.substr(0, end).c_str());
}

int ContentServer::stop() {
    int exitStatus = -1;
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        // A server that ignores SIGTERM for two seconds is killed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int status = 0;
        pid_t waited = 0;
        while ((waited = ::waitpid(pid, &status, WNOHANG)) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A server ended by a signal, SIGTERM included, leaves the result at -1; an exit status is
        // reported just when it exited by itself.
        if (waited > 0 && WIFEXITED(status))
            exitStatus = WEXITSTATUS(status);
        pid = -1;
    }
    // Drained after the process has ended, so its last complete lines still reach the log.
    if (outputFd >= 0) {
        pump();
        ::close(outputFd);
        outputFd = -1;
    }
    pending.clear();
    url.clear();
    return exitStatus;
}
