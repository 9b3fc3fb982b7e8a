#pragma once
// The application's side of the platform: launch and background/foreground.
namespace eng {

class Application {
public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static Application* getInstance() { return instance_; }
    static void setInstance(Application* app) { instance_ = app; }

private:
    static inline Application* instance_ = nullptr;
};

}  // namespace eng
