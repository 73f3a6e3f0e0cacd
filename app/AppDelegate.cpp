#include "app/AppDelegate.h"

#include <algorithm>

#include "app/GameManager.h"
#include "app/GameScene.h"
#include "bridge/ADSManager.h"
#include "hud/HudTypes.h"
#include "hud/UIHomeOptionButton.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

// The wall clock in whole seconds, kept as the low 32 bits, signed.
std::int32_t nowSeconds32() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(platform::clock::nowSeconds() & 0xffffffffLL));
}

// The home settings button, when the HUD has one registered.
UIHomeOptionButton* homeOptionButton() {
    UIManager* ui = UIManager::GetInstance();
    if (!ui) return nullptr;
    return dynamic_cast<UIHomeOptionButton*>(ui->FindUIBtn(UI_TYPE_HOME_OPTION_BTN));
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() { platform::audio().end(); }

void AppDelegate::initGLContextAttrs() {
    platform::SurfaceRequest surface;
    surface.red = 8;
    surface.green = 8;
    surface.blue = 8;
    surface.alpha = 8;
    surface.depth = 24;
    surface.stencil = 8;
    platform::Runtime::instance().setSurfaceRequest(surface);
}

float AppDelegate::contentScaleFor(float frameHeight) {
    if (frameHeight > kMediumHeight) {
        return std::min(kLargeHeight / kDesignHeight, kLargeWidth / kDesignWidth);
    }
    if (frameHeight > kSmallHeight) {
        return std::min(kMediumHeight / kDesignHeight, kMediumWidth / kDesignWidth);
    }
    return std::min(kSmallHeight / kDesignHeight, kSmallWidth / kDesignWidth);
}

bool AppDelegate::didFinishLaunching() {
    platform::Runtime& rt = platform::Runtime::instance();
    initGLContextAttrs();
    if (rt.viewTitle().empty()) rt.setViewTitle("Velmora");
    rt.setDisplayStats(false);
    rt.setAnimationInterval(1.0 / 60.0);
    // No border: the design area covers the whole screen and what overflows is cut off.
    rt.setDesignResolution(kDesignWidth, kDesignHeight, platform::ResolutionPolicy::NoBorder);
    rt.setContentScaleFactor(contentScaleFor(rt.frameSize().height));

    GameScene* scene = GameScene::create();
    if (!scene) {
        platform::log("[AppDelegate] the scene could not be made");
        return true;
    }
    rt.runScene(scene);
    // Only a root layer that exists is asked; a failed one is not made again here.
    if (GameManager* root = GameManager::PeekInstance()) root->App_Resume_Login();
    return true;
}

void AppDelegate::didEnterBackground() {
    platform::Runtime::instance().stopFrameLoop();
    m_nPauseTime = nowSeconds32();
    platform::log("[AppDelegate] enter background at %d", m_nPauseTime);
    platform::audio().pauseAll();
}

void AppDelegate::willEnterForeground() {
    platform::Runtime::instance().startFrameLoop();
    platform::audio().resumeAll();
    if (m_nPauseTime < 1) return;

    // Both moments are the low 32 bits of the clock: the difference is taken modulo 2^32, so it
    // stays right across a wrap of those bits and is negative when the clock was set back.
    const std::int32_t away = static_cast<std::int32_t>(static_cast<std::uint32_t>(nowSeconds32()) -
                                                        static_cast<std::uint32_t>(m_nPauseTime));
    GameManager* root = GameManager::PeekInstance();
    if (root) {
        UIHomeOptionButton* option = homeOptionButton();
        UserSaveData* save = UserSaveData::GetInstance();
        const bool loginCausedPause = option && option->getFaceBookBtnTouched();
        const bool adCausedPause = root->getIsNoShowAdResume();
        if (away >= kResumeAdMinSecondsAway && save && save->getGameClearCount() >= kResumeAdMinClearCount &&
            !loginCausedPause && !adCausedPause) {
            if (ADSManager* ads = ADSManager::GetInstance()) ads->ShowAds_Interstitial(ADS_TYPE_INTERSTITIAL);
        }
        root->setIsNoShowAdResume(false);
        if (option) option->setFaceBookBtnTouched(false);
    }
    m_nPauseTime = 0;
}
