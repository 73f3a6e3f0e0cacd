#pragma once
// The application object: the engine calls it at launch, when the app goes to the background and
// when it comes back. It prepares the surface and the view, fixes the design resolution, runs
// the only scene, and on return from the background decides whether an interstitial ad is shown.
#include <cstdint>

#include "platform/runtime.h"

class AppDelegate : public platform::AppHooks {
public:
    // The design size and the three reference sizes of the content-scale rule.
    static constexpr float kDesignWidth = 1560.f;
    static constexpr float kDesignHeight = 720.f;
    static constexpr float kSmallWidth = 1560.f;
    static constexpr float kSmallHeight = 720.f;
    static constexpr float kMediumWidth = 1560.f;
    static constexpr float kMediumHeight = 720.f;
    static constexpr float kLargeWidth = 1560.f;
    static constexpr float kLargeHeight = 720.f;

    // Seconds away after which an interstitial may follow the return (more than 30), and the
    // number of cleared levels it needs (more than 10).
    static constexpr std::int32_t kResumeAdMinSecondsAway = 31;
    static constexpr int kResumeAdMinClearCount = 11;

    AppDelegate();
    ~AppDelegate() override;

    // The drawing surface: 8 bits per colour channel and alpha, 24-bit depth, 8-bit stencil.
    void initGLContextAttrs();

    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;

    // The wall clock in whole seconds when the app last went to the background; 0 when no pause
    // is pending.
    std::int32_t getPauseTime() const { return m_nPauseTime; }

private:
    // The content scale factor by the reference-size rule for a frame of that height.
    static float contentScaleFor(float frameHeight);

    std::int32_t m_nPauseTime = 0;
};
