// sparvo-play: runs the game on the desktop, headless, and plays a script against it; or draws one
// scene file.
#include <csignal>
#include <iostream>

#include "FrameLoop.h"
#include "PictureHeap.h"
#include "Runner.h"
#include "SceneFileRender.h"

int main(int argc, char** argv) {
    keepPicturesInMapsOfTheirOwn();
    int status = 0;
    const auto options = RunnerOptions::fromCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                        std::cout, std::cerr, status);
    if (!options)
        return status;
    if (!options->renderFile.empty())
        return SceneFileRender::run(*options, std::cout, std::cerr);
    // An interrupted run stops between frames and still saves; a second signal ends it at once.
    struct sigaction stop {};
    stop.sa_handler = [](int) { FrameLoop::requestStop(); };
    stop.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    return Runner(*options, std::cout, std::cerr).run();
}
