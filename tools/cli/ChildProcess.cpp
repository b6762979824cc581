/*
 * Starts a program straight from an argument list, waits for it to end, and finds executables from
 * the place of this program's own file. Starting does not wait: the id it returns goes to wait,
 * which also reaps the child. No state is kept between calls.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

extern char** environ;

pid_t ChildProcess::start(const std::vector<std::string>& argv, const std::string& outputFile,
                          std::string& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child runs these actions in the order added, so standard output already is the file when
    // standard error becomes a copy of it.
    if (!outputFile.empty())
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The spawn takes mutable, null-terminated pointers, so they point into this copy, which must
    // not change before the call. argv needs at least the program's name.
    std::vector<std::string> arguments = argv;
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t pid = -1;
    const int failure =
        posix_spawnp(&pid, arguments.front().c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        error = "cannot run " + argv.front() + ": " + std::strerror(failure);
        return -1;
    }
    return pid;
}

int ChildProcess::wait(pid_t pid) {
    int status = 0;
    // A signal handler can interrupt the wait while the child still runs; only then is it tried
    // again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ChildProcess::self() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

std::string ChildProcess::sibling(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(self()).parent_path();
    // From /b/cli/app, "x" is sought as /b/cli/x, then /b/tools/x.
    for (const std::filesystem::path& candidate : {folder / name, folder.parent_path() / "tools" / name}) {
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}
