/*
 * Keeps track of the application object built last and launches an application, setting up the GL
 * attributes before the launch hook runs.
 */
#include "engine/Application.h"

#include "engine/Log.h"

namespace engine {
namespace {

Application* current = nullptr;

}  // namespace

Application* Application::getInstance() {
    return current;
}

Application::Application() {
    if (current)
        logError("Application: a second application object replaces the first");
    current = this;
}

Application::~Application() {
    // An older object destroyed late must not unregister its replacement.
    if (current == this)
        current = nullptr;
}

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

}  // namespace engine
