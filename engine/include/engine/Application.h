#pragma once

namespace engine {

// The object the platform calls into, on the main thread: launch, background, foreground.
class Application {
public:
    static Application* getInstance();
    Application();
    virtual ~Application();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // What the platform does at start: surface attributes, then launch.
    bool launch();
};

}  // namespace engine
