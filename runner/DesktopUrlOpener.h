#pragma once

#include <sys/types.h>

#include <ostream>
#include <string>
#include <vector>

// The engine's URL opener on the desktop: prints every address and, while a player sits at a
// window, hands web addresses to the desktop's own opener program. The program runs without a
// shell with the address as its one argument; nothing here fetches the address.
class DesktopUrlOpener {
public:
    static constexpr const char* kDesktopProgram = "xdg-open";

    DesktopUrlOpener(std::ostream& out, bool handToDesktop, std::string program = kDesktopProgram);
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;
    ~DesktopUrlOpener();

    void open(const std::string& url);
    // Only http and https addresses leave the game: an address from a downloaded file must not
    // name a local file or another program's scheme on this machine.
    static bool isWebAddress(const std::string& url);

private:
    static constexpr const char* kReapKey = "reapOpeners";
    static constexpr float kReapSeconds = 0.5f;

    void handToDesktop(const std::string& url);
    // Children that have ended are collected, on the engine clock while any runs; the rest are left
    // to the system when the run ends.
    void reapEnded();

    std::ostream& out;
    bool desktop;
    std::string program;
    std::vector<pid_t> children;
};
