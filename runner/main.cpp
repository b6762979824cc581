// sparvo-play: runs the game on the desktop, headless, and plays a script against it.
#include <csignal>
#include <iostream>

#include "FrameLoop.h"
#include "Runner.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = RunnerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "sparvo-play: " << error << "\n(sparvo-play --help lists the options)" << std::endl;
        return Runner::kExitUsage;
    }
    if (options->helpRequested) {
        std::cout << RunnerOptions::usage();
        return Runner::kExitDone;
    }
    // An interrupted run stops between frames and still saves; a second signal ends it at once.
    struct sigaction stop {};
    stop.sa_handler = [](int) { FrameLoop::requestStop(); };
    stop.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    return Runner(*options, std::cout, std::cerr).run();
}
