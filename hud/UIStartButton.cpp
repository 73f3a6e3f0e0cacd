// The home play button: its factory, the level label and glow, the looks of SetInfo and the
// change shows (see UIStartButton.h).
//
// Invariant: the title label is the level label made at init and stands at the centre moved by
// the label offset, also after a change of pictures.
#include "hud/UIStartButton.h"

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

// The label's text before the first show.
constexpr const char* kPlaceholder = "1";
// The glow: an additive copy of the picture that pulses forever.
constexpr std::uint8_t kGlowPeakOpacity = 200;
constexpr float kGlowFadeTime = 1.f;
// The change show.
constexpr int kChangeShowTag = EventManager::kTagPopupAction;
constexpr float kPopScale = 1.2f;
constexpr float kPopTime = 0.1f;
constexpr float kBurstWait = 0.2f;
constexpr float kSettleTime = 0.2f;
constexpr float kRestScale = 1.f;
constexpr float kBurstScale = 0.7f;
constexpr float kBurstGlobalZ = 3.f;

int clearCount() {
    UserSaveData* save = UserSaveData::PeekInstance();
    return save ? save->getGameClearCount() : 0;
}

}  // namespace

UIBASEBTN_WIDGET_FACTORY(UIStartButton)

bool UIStartButton::isExtraLevel() {
    DataInfo* tasks = topic(UserSaveData::TASK_INFO);
    return tasks && tasks->IsExtraLevel();
}

bool UIStartButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                         ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    if (!platform::frameCache().isSheetLoaded(MainHud::kHomeUiSheet)) {
        platform::frameCache().addSheet(MainHud::kHomeUiSheet, MainHud::kHomeUiTexture);
    }
    if (!UIHomeButton::init(normal, pressed, disabled, strategy, source)) return false;

    if (CustomLabel* label = makeTitleLabel(kPlaceholder, kLabelFontSize, kLabelMaxWidth,
                                            platform::Vec2(kLabelOffsetX, kLabelOffsetY))) {
        label->enableOutline(kNormalOutline, kOutlineWidth);
        label->enableShadow(kNormalShadow, platform::Size(kShadowOffsetX, kShadowOffsetY), 0);
    }

    platform::SpriteNode* glow = source == platform::ui::TextureSource::Frame
                                     ? platform::SpriteNode::createWithFrameName(normal)
                                     : platform::SpriteNode::createWithFile(normal);
    if (glow) {
        glow->setPosition(platform::Vec2(contentSize().width * 0.5f, contentSize().height * 0.5f));
        glow->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
        addChild(glow);
        m_pGlow = glow;
    } else {
        platform::log("UIStartButton: the glow of %s could not be made", normal.c_str());
    }

    if (isExtraLevel()) {
        ChangeButtonImage(kExtraImage);
        placeTitle();
    }
    return true;
}

void UIStartButton::onEnter() {
    UIHomeButton::onEnter();
    // Started here rather than at init: a button that never enters the scene holds no action.
    if (!m_pGlow || m_pGlow->runningActionCount() > 0) return;
    m_pGlow->run(act::forever(act::sequence({
        act::fadeTo(kGlowFadeTime, kGlowPeakOpacity),
        act::fadeTo(kGlowFadeTime, 0),
    })));
}

// ---- looks --------------------------------------------------------------------------------------

bool UIStartButton::SetInfo() {
    if (getPuzzleGameClear()) return true;
    EventManager* events = EventManager::GetInstance();
    if (!isExtraLevel() || (events && events->IsEventRunning())) {
        showLevelLook();
    } else {
        showLook(kExtraText, kExtraImage, kExtraOutline, kExtraShadow);
    }
    return true;
}

void UIStartButton::showLevelLook() {
    // The level start popup asks about the next level the same way: with the clear count.
    const int clears = clearCount();
    GameManager* game = GameManager::PeekInstance();
    const bool hard = game && game->getMapIndex_Hard(clears);
    const std::string number = std::to_string(static_cast<long long>(clears) + 1);
    if (hard) {
        showLook(number, kHardImage, kHardOutline, kHardShadow);
    } else {
        showLook(number, kNormalImage, kNormalOutline, kNormalShadow);
    }
}

void UIStartButton::showLook(const std::string& text, const char* image, const platform::Color4B& outline,
                             const platform::Color4B& shadow) {
    ChangeButtonImage(image);
    placeTitle();
    CustomLabel* label = titleCustomLabel();
    if (!label) return;
    label->setString(text);
    label->enableOutline(outline, kOutlineWidth);
    label->enableShadow(shadow, platform::Size(kShadowOffsetX, kShadowOffsetY), 0);
}

void UIStartButton::changeTextureAndLabel() {
    showLevelLook();
    setPuzzleGameClear(false);
}

void UIStartButton::changeTextureAndLabelExtra() { showLook(kExtraText, kExtraImage, kExtraOutline, kExtraShadow); }

// ---- change shows -------------------------------------------------------------------------------

void UIStartButton::ChangeToLevelAndHardBtn() { runChangeShow(false); }

void UIStartButton::ChangeToExtraBtn() { runChangeShow(true); }

void UIStartButton::runChangeShow(bool extra) {
    // The calls run on the button itself and stop with it, so `this` is alive whenever they run.
    platform::Action* show = act::sequence({
        act::ease(act::EaseKind::SineIn, act::scaleTo(kPopTime, kPopScale)),
        act::together({
            act::wait(kBurstWait),
            act::call([this] { createParticle(kChangeBurst, kBurstScale, kBurstGlobalZ); }),
        }),
        act::call([this, extra] {
            if (extra) {
                changeTextureAndLabelExtra();
            } else {
                changeTextureAndLabel();
            }
        }),
        act::scaleTo(kSettleTime, kRestScale),
    });
    show->setTag(kChangeShowTag);
    run(show);
}

void UIStartButton::createParticle(const std::string& plist, float scale, float globalZ) {
    platform::ParticleNode* burst = platform::ParticleNode::createFromFile(plist);
    if (!burst) {
        platform::log("UIStartButton: no particles %s", plist.c_str());
        return;
    }
    burst->setPosition(platform::Vec2(contentSize().width * 0.5f, contentSize().height * 0.5f));
    burst->setScale(scale);
    burst->setAutoRemoveOnFinish(true);
    addChild(burst);
    burst->setGlobalZOrder(globalZ);
}
