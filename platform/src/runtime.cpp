#include "platform/runtime.h"

#include "platform/audio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/action_runner.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "platform/scheduler.h"

namespace platform {
namespace {

Runtime* g_runtime = nullptr;

}  // namespace

Runtime::Runtime()
    : m_scheduler(std::make_unique<FrameScheduler>()),
      m_actions(std::make_unique<ActionRunner>()),
      m_input(std::make_unique<InputRouter>()) {}

Runtime::~Runtime() = default;

Runtime& Runtime::instance() {
    if (!g_runtime) {
        log("Runtime::instance: used before Runtime::boot(); booting now");
        boot();
    }
    return *g_runtime;
}

bool Runtime::exists() { return g_runtime != nullptr; }

Runtime& Runtime::boot() {
    if (g_runtime) {
        log("Runtime::boot: already booted");
        return *g_runtime;
    }
    g_runtime = new Runtime();
    // Objects autoreleased before the runtime existed get their one release now.
    pool::drain();
    return *g_runtime;
}

void Runtime::shutdown() {
    if (!g_runtime) return;
    if (g_runtime->inFrame()) {
        log("Runtime::shutdown: called inside a frame; ignored");
        return;
    }
    g_runtime->teardown();
    Runtime* rt = g_runtime;
    // Anything destroyed from here on (the runtime's own members) must not reach back into it.
    g_runtime = nullptr;
    delete rt;
    pool::drain();
}

void Runtime::teardown() {
    if (!m_ended) finishEnd();
    std::size_t dropped = 0;
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(m_postMutex);
        posted.swap(m_posted);
    }
    dropped = posted.size();
    posted.clear();
    if (dropped) log("Runtime::shutdown: %zu posted item(s) never ran", dropped);
    // Releasing actions, timers' call-backs and listeners may free nodes, whose destructors
    // unschedule themselves and remove their listeners: the parts are still alive here.
    m_actions->clear();
    m_scheduler->clear();
    m_input->removeAll();
    pool::drain();
    // A second round for anything the first round's destructors handed back.
    m_actions->clear();
    m_scheduler->clear();
    m_input->removeAll();
    pool::drain();
}

// ---- frames ---------------------------------------------------------------------------------

void Runtime::stepFrames(int n) {
    if (n < 0) {
        log("Runtime::stepFrames: negative frame count %d ignored", n);
        return;
    }
    if (m_phase != 0) {
        log("Runtime::stepFrames: called inside a frame (phase %d); ignored", m_phase);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (m_ended) return;
        if (m_endRequested) {
            finishEnd();
            return;
        }
        if (!m_loopRunning) {
            // Background: only the clocks move.
            clock::tick();
            ++m_ticks;
            continue;
        }
        runOneFrame();
    }
}

void Runtime::advance(double seconds) {
    if (!(seconds >= 0.0)) {
        log("Runtime::advance: invalid duration %f ignored", seconds);
        return;
    }
    const double frames = std::ceil(seconds * 60.0 - 1e-6);
    if (frames <= 0.0) return;
    if (frames > static_cast<double>(std::numeric_limits<int>::max())) {
        log("Runtime::advance: %f s is too long", seconds);
        return;
    }
    stepFrames(static_cast<int>(frames));
}

void Runtime::runOneFrame() {
    // The store's flush requests of the whole step make one write, at the end of phase 6.
    std::optional<KeyValueStore::WriteBatch> storeWrites(std::in_place);
    ++m_frameIndex;
    // 0: a pending scene switch takes effect at the frame start.
    m_phase = 1;
    applyPendingScene();
    // 1: clocks.
    clock::tick();
    ++m_ticks;
    // Sounds whose length has passed end in the frame in which the clock reaches their end.
    audio().update();
    // 2: posted work, in arrival order; what is posted meanwhile waits for the next frame.
    m_phase = 2;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_postMutex);
        batch.swap(m_posted);
    }
    for (auto& fn : batch) {
        if (fn) {
            fn();
        } else {
            log("Runtime::post: an empty function was posted; skipped");
        }
    }
    batch.clear();
    // 3: per-frame updates.
    m_phase = 3;
    m_scheduler->runUpdates(kFrameDt);
    // 4: timers.
    m_phase = 4;
    m_scheduler->runTimers(kFrameDt);
    // 5: actions that were running when the frame began.
    m_phase = 5;
    m_actions->stepAll(m_frameIndex);
    // 6: the release pool, then the store write.
    m_phase = 6;
    pool::drain();
    storeWrites.reset();
    m_phase = 0;
    if (m_endRequested) finishEnd();
}

// ---- posted work ----------------------------------------------------------------------------

void Runtime::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_postMutex);
    m_posted.push_back(std::move(fn));
}

std::size_t Runtime::pendingPosts() const {
    std::lock_guard<std::mutex> lock(m_postMutex);
    return m_posted.size();
}

// ---- scene ----------------------------------------------------------------------------------

void Runtime::runScene(SceneRoot* scene) {
    if (!scene) {
        log("Runtime::runScene: null scene ignored");
        return;
    }
    if (m_ended) {
        log("Runtime::runScene: the run has ended; ignored");
        return;
    }
    if (scene->parent()) {
        log("Runtime::runScene: the scene is a child of another node; ignored");
        return;
    }
    if (scene == m_scene.get() && !m_pendingScene) {
        log("Runtime::runScene: that scene is already running");
        return;
    }
    m_pendingScene = scene;
}

void Runtime::applyPendingScene() {
    if (!m_pendingScene) return;
    Ref<SceneRoot> next = m_pendingScene;
    m_pendingScene.reset();
    if (m_scene && m_scene.get() != next.get()) {
        Ref<SceneRoot> old = m_scene;
        if (old->isRunning()) old->onExit();
        old->cleanup();
        m_scene.reset();
    }
    m_scene = next;
    if (!m_scene->isRunning()) m_scene->onEnter();
}

void Runtime::finishEnd() {
    m_ended = true;
    m_pendingScene.reset();
    if (m_scene) {
        Ref<SceneRoot> s = m_scene;
        if (s->isRunning()) s->onExit();
        s->cleanup();
        m_scene.reset();
    }
    m_app.reset();
    std::vector<std::function<void()>> hooks;
    hooks.swap(m_endHooks);
    for (auto& h : hooks) {
        if (h) h();
    }
    pool::drain();
}

void Runtime::addEndHook(std::function<void()> fn) {
    if (m_ended) {
        log("Runtime::addEndHook: the run has already ended; hook dropped");
        return;
    }
    if (fn) m_endHooks.push_back(std::move(fn));
}

// ---- launch settings and screen -------------------------------------------------------------

void Runtime::setDesignResolution(float w, float h, ResolutionPolicy p) {
    if (!(w > 0.f) || !(h > 0.f)) {
        log("Runtime::setDesignResolution: invalid size %.2fx%.2f ignored", w, h);
        return;
    }
    m_design = Size(w, h);
    m_policy = p;
}

Size Runtime::visibleSize() const {
    const float dw = m_design.width > 0.f ? m_design.width : static_cast<float>(kDesignWidth);
    const float dh = m_design.height > 0.f ? m_design.height : static_cast<float>(kDesignHeight);
    if (!(m_frameSize.width > 0.f) || !(m_frameSize.height > 0.f)) return Size(dw, dh);
    // The no-border rule: the design fills the frame, the overflowing axis is cropped.
    const float scale = std::max(m_frameSize.width / dw, m_frameSize.height / dh);
    return Size(m_frameSize.width / scale, m_frameSize.height / scale);
}

Vec2 Runtime::visibleOrigin() const {
    const float dw = m_design.width > 0.f ? m_design.width : static_cast<float>(kDesignWidth);
    const float dh = m_design.height > 0.f ? m_design.height : static_cast<float>(kDesignHeight);
    const Size vis = visibleSize();
    return Vec2((dw - vis.width) / 2.f, (dh - vis.height) / 2.f);
}

// ---- application ----------------------------------------------------------------------------

bool Runtime::launch(std::unique_ptr<AppHooks> app) {
    if (!app) {
        log("Runtime::launch: no application");
        return false;
    }
    if (m_app) {
        log("Runtime::launch: already launched");
        return false;
    }
    if (m_ended) {
        log("Runtime::launch: the run has ended");
        return false;
    }
    m_app = std::move(app);
    // What the launch saves is written once, when it returns.
    const KeyValueStore::WriteBatch batch;
    if (!m_app->didFinishLaunching()) {
        log("Runtime::launch: didFinishLaunching returned false");
        return false;
    }
    return true;
}

void Runtime::enterBackground() {
    if (m_app) {
        m_app->didEnterBackground();
    } else {
        log("Runtime::enterBackground: no application");
    }
    // The system may end a backgrounded process without warning.
    KeyValueStore::writeAllPending();
}

void Runtime::enterForeground() {
    if (!m_app) {
        log("Runtime::enterForeground: no application");
        return;
    }
    m_app->willEnterForeground();
}

}  // namespace platform
