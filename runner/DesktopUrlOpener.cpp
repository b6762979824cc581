/*
 * Prints each address and, when allowed, starts a desktop program to open it. open() lets only
 * addresses that pass isWebAddress() reach handToDesktop(), which spawns the program and keeps its
 * pid in children. reapEnded() drops the pids that have ended: before each spawn, from a repeating
 * scheduler entry while children remain, and in the destructor. Output and log lines go through
 * PrintableText, while the program gets the address unchanged.
 */
#include "DesktopUrlOpener.h"

#include <engine/Director.h>
#include <engine/Log.h>
#include <engine/PrintableText.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

extern char** environ;

namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == wanted;
           });
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(std::ostream& out, bool handToDesktop, std::string program)
    : out(out), desktop(handToDesktop), program(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    // The scheduled lambda holds this, so it must be gone before the object is.
    if (engine::Director::exists())
        engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    reapEnded();
}

bool DesktopUrlOpener::isWebAddress(const std::string& url) {
    const size_t scheme = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    const bool plain = std::none_of(
        url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
    return scheme > 0 && url.size() > scheme && plain;
}

void DesktopUrlOpener::open(const std::string& url) {
    out << "sparvo-play: open URL " << engine::PrintableText::ofUrl(url) << std::endl;
    if (!desktop)
        return;
    if (!isWebAddress(url)) {
        engine::logError("runner: not a web address, not handed to the desktop: %s",
                         engine::PrintableText::ofUrl(url).c_str());
        return;
    }
    handToDesktop(url);
}

void DesktopUrlOpener::handToDesktop(const std::string& url) {
    reapEnded();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string name = program;
    std::string address = url;
    char* argv[] = {name.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int failure = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (failure != 0) {
        engine::logError("runner: cannot run %s to open %s: %s", program.c_str(),
                         engine::PrintableText::ofUrl(url).c_str(), std::strerror(failure));
        return;
    }
    children.push_back(pid);
    // An opener that has ended is collected within a second, not left defunct until the run ends.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // One timer serves all children and removes itself once the list is empty.
    if (!scheduler->isScheduled(kReapKey, this)) {
        scheduler->schedule(
            [this](float) {
                reapEnded();
                if (children.empty())
                    engine::Director::getInstance()->getScheduler()->unschedule(kReapKey, this);
            },
            this, kReapSeconds, engine::Scheduler::kRepeatForever, kReapSeconds, false, kReapKey);
    }
}

void DesktopUrlOpener::reapEnded() {
    // waitpid gives 0 only for a child still running; the pid of an ended one, or -1 on an error,
    // drops the entry.
    std::erase_if(children, [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
}
