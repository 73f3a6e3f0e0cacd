#pragma once
// The engine runtime: one engine thread, a fixed 1/60 s step driven by the caller.
//
// Order of work inside frame k (see platform/README.md):
//   0. between frames: harness input and test code run synchronously when injected; a pending
//      scene switch takes effect at the next frame start (the first scene enters at the start of
//      the first stepped frame).
//   1. clock: wall and monotonic clocks = start + k * dt.
//   2. posted work: the cross-thread queue, in arrival order (items posted while it drains wait).
//   3. per-frame updates of scheduled running nodes: ascending priority, then registration order.
//   4. interval timers, in registration order.
//   5. actions that were running when the frame began, each stepped once.
//   6. end: the release pool drains, then the store writes what the frame flushed. Nothing is
//      drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/node.h"

namespace platform {

constexpr float kFrameDt = 1.0f / 60.0f;       // every update gets this exact float
constexpr double kFrameDtD = 1.0 / 60.0;
constexpr int kDesignWidth = 1560;
constexpr int kDesignHeight = 720;

class FrameScheduler;
class ActionRunner;
class InputRouter;

// The game's application object implements these.
class AppHooks {
public:
    virtual ~AppHooks() = default;
    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
};

enum class ResolutionPolicy { NoBorder, ShowAll, ExactFit, FixedHeight, FixedWidth };

struct SurfaceRequest {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Runtime {
public:
    // The one runtime of the process (created by `boot`, destroyed by `shutdown`).
    static Runtime& instance();
    static bool exists();

    // ---- frames -----------------------------------------------------------------------------
    // Runs n frames. While the frame loop is stopped a step only moves the clocks.
    void stepFrames(int n = 1);
    // Runs ceil(seconds * 60 - 1e-6) frames.
    void advance(double seconds);
    // 1 in the first stepped frame; counts frames whose phases ran.
    std::uint64_t frameIndex() const { return m_frameIndex; }
    // Clock ticks, including those while the loop was stopped.
    std::uint64_t tickCount() const { return m_ticks; }
    // The phase running now (0 between frames).
    int currentPhase() const { return m_phase; }
    bool inFrame() const { return m_phase != 0; }

    void stopFrameLoop() { m_loopRunning = false; }
    void startFrameLoop() { m_loopRunning = true; }
    bool isFrameLoopRunning() const { return m_loopRunning; }

    // ---- cross-thread queue -----------------------------------------------------------------
    // The only thread-safe entry: queued work runs in phase 2 of the next frame, in arrival order.
    void post(std::function<void()> fn);
    std::size_t pendingPosts() const;

    // ---- scene ------------------------------------------------------------------------------
    void runScene(SceneRoot* scene);      // takes effect at the next frame start
    SceneRoot* runningScene() const { return m_scene.get(); }
    // Ends the run: the frame finishes, then the scene exits with cleanup, the app hooks are
    // destroyed and audio ends. Later steps do nothing.
    // Requested between frames, the end happens at the next step instead of a frame.
    void requestEnd() { m_endRequested = true; }
    bool hasEnded() const { return m_ended; }
    // Runs once when the run ends (after the app hooks are destroyed); the audio engine's end()
    // is hooked here. Hooks added after the end are dropped.
    void addEndHook(std::function<void()> fn);

    // ---- launch settings (recorded) ---------------------------------------------------------
    void setSurfaceRequest(const SurfaceRequest& s) { m_surface = s; }
    const SurfaceRequest& surfaceRequest() const { return m_surface; }
    void setViewTitle(const std::string& t) { m_viewTitle = t; }
    const std::string& viewTitle() const { return m_viewTitle; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool displayStats() const { return m_displayStats; }
    void setAnimationInterval(double s) { m_interval = s; }
    double animationInterval() const { return m_interval; }
    void setDesignResolution(float w, float h, ResolutionPolicy p);
    Size designResolution() const { return m_design; }
    ResolutionPolicy resolutionPolicy() const { return m_policy; }
    void setContentScaleFactor(float f) { m_contentScale = f; }
    float contentScaleFactor() const { return m_contentScale; }

    // ---- screen -----------------------------------------------------------------------------
    void setFrameSize(float w, float h) { m_frameSize = Size(w, h); }
    Size frameSize() const { return m_frameSize; }
    // scale = max(frameW / 1560, frameH / 720); visible = frame / scale.
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    Size winSize() const { return Size(kDesignWidth, kDesignHeight); }
    float displayDensity() const { return 1.f; }

    // ---- device values ----------------------------------------------------------------------
    void setLanguageCode(const std::string& code) { m_language = code; }
    const std::string& languageCode() const { return m_language; }
    void setAppVersion(const std::string& v) { m_version = v; }
    const std::string& appVersion() const { return m_version; }

    // ---- parts ------------------------------------------------------------------------------
    FrameScheduler& scheduler() { return *m_scheduler; }
    ActionRunner& actions() { return *m_actions; }
    InputRouter& input() { return *m_input; }

    // ---- application ------------------------------------------------------------------------
    // Takes ownership of the app hooks and calls didFinishLaunching(); false when it fails. The
    // store flushes of the launch make one write, when it returns.
    bool launch(std::unique_ptr<AppHooks> app);
    AppHooks* app() const { return m_app.get(); }
    void enterBackground();   // the app's didEnterBackground(), then a pending store write
    void enterForeground();   // calls the app's willEnterForeground()

    // Creates / destroys the process runtime. shutdown() exits the scene with cleanup, destroys
    // the app hooks and drains the release pool.
    static Runtime& boot();
    static void shutdown();

    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

private:
    Runtime();
    void runOneFrame();
    void applyPendingScene();
    void finishEnd();
    void teardown();

    std::unique_ptr<FrameScheduler> m_scheduler;
    std::unique_ptr<ActionRunner> m_actions;
    std::unique_ptr<InputRouter> m_input;
    std::unique_ptr<AppHooks> m_app;

    Ref<SceneRoot> m_scene;
    Ref<SceneRoot> m_pendingScene;

    mutable std::mutex m_postMutex;
    std::vector<std::function<void()>> m_posted;
    std::vector<std::function<void()>> m_endHooks;

    std::uint64_t m_frameIndex = 0;
    std::uint64_t m_ticks = 0;
    int m_phase = 0;
    bool m_loopRunning = true;
    bool m_endRequested = false;
    bool m_ended = false;

    SurfaceRequest m_surface;
    std::string m_viewTitle;
    bool m_displayStats = true;
    double m_interval = 1.0 / 60.0;
    Size m_design{kDesignWidth, kDesignHeight};
    ResolutionPolicy m_policy = ResolutionPolicy::NoBorder;
    float m_contentScale = 1.f;
    Size m_frameSize{kDesignWidth, kDesignHeight};
    std::string m_language = "en";
    std::string m_version = "1.0.0";
};

}  // namespace platform
