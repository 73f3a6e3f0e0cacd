// The base of the overlays: the node hooks and the empty show operations.
//
// Invariant: every show here does nothing (slot 11 answers 0); the overlay classes give the shows
// of their kinds.
#include "fx/BaseFx.h"

#include "common/SoundManager.h"
#include "hud/MainHud.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/text.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

// One flag shared by all overlay classes, so the next one to reach BaseFx::init uses it up,
// whatever its type.
bool BaseFx::s_bFailNextInit = false;

BaseFx::BaseFx() = default;
BaseFx::~BaseFx() = default;

BaseFx* BaseFx::create() { return platform::create<BaseFx>(); }

bool BaseFx::init() {
    // The flag is cleared before the refusal, so a retry goes through; Node::init is not reached
    // on the refused attempt.
    if (s_bFailNextInit) {
        s_bFailNextInit = false;
        platform::log("[BaseFx] initialisation refused by the test hook");
        return false;
    }
    return platform::Node::init();
}

void BaseFx::onEnter() { platform::Node::onEnter(); }

void BaseFx::onExit() { platform::Node::onExit(); }

void BaseFx::update(float) {}

// The guard keeps one listener per overlay however often this is called. The call-backs hold a
// bare pointer to the overlay, so the listener must not stay registered longer than the overlay
// lives.
void BaseFx::installTouchListener() {
    if (m_pTouchListener) return;
    m_pTouchListener = platform::TouchListener::create();
    // typeName is virtual, so the listener carries the name of the concrete overlay.
    m_pTouchListener->setDebugName(typeName());
    m_pTouchListener->setSwallowTouches(false);
    // The four call-backs go through virtual handlers, so a derived overlay only overrides those
    // it needs; the result of onTouchBegan is handed back to the input system unchanged.
    m_pTouchListener->onBegan = [this](platform::Touch& t) { return onTouchBegan(t); };
    m_pTouchListener->onMoved = [this](platform::Touch& t) { onTouchMoved(t); };
    m_pTouchListener->onEnded = [this](platform::Touch& t) { onTouchEnded(t); };
    m_pTouchListener->onCancelled = [this](platform::Touch& t) { onTouchCancelled(t); };
    platform::Runtime::instance().input().addListener(m_pTouchListener.get(), this);
}

// Does nothing when no listener is installed, so it can be called twice. Unregistering comes first
// because it needs the pointer that the next line clears; clearing it is what lets
// installTouchListener make a new one.
void BaseFx::removeTouchListener() {
    if (!m_pTouchListener) return;
    platform::Runtime::instance().input().removeListener(m_pTouchListener.get());
    m_pTouchListener = nullptr;
}

// Follows the same install-once pattern as the touch listener, but independently of it: an overlay
// can have either, both or neither. Only key releases are wired, so a press reaches no handler
// here.
void BaseFx::installKeyListener() {
    if (m_pKeyListener) return;
    m_pKeyListener = platform::KeyListener::create();
    m_pKeyListener->setDebugName(typeName());
    m_pKeyListener->onReleased = [this](int code, platform::KeyEvent& e) { onKeyReleased(code, e); };
    platform::Runtime::instance().input().addListener(m_pKeyListener.get(), this);
}

void BaseFx::removeKeyListener() {
    if (!m_pKeyListener) return;
    platform::Runtime::instance().input().removeListener(m_pKeyListener.get());
    m_pKeyListener = nullptr;
}

// Looked up afresh on each call and not cached, so callers see the current HUD and must check for
// null each time.
MainHud* BaseFx::mainHud() {
    UIManager* ui = UIManager::PeekInstance();
    return ui ? ui->getMainHud() : nullptr;
}

// The burst becomes a child of the overlay, so the point is in the overlay's own coordinates; a
// caller holding a position from another node has to convert it first. A particle file that cannot
// be loaded costs only the burst: the failure is logged and the show goes on.
void BaseFx::createArriveParticle(const platform::Vec2& point) {
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(kArriveParticle);
    if (!particle) {
        platform::log("[%s] particle %s cannot be made", typeName(), kArriveParticle);
        return;
    }
    particle->setScale(kArriveParticleScale);
    particle->setPosition(point);
    particle->setAutoRemoveOnFinish(true);
    addChild(particle);
}

bool BaseFx::onTouchBegan(platform::Touch&) { return false; }
void BaseFx::onTouchEnded(platform::Touch&) {}
void BaseFx::onTouchMoved(platform::Touch&) {}
void BaseFx::onTouchCancelled(platform::Touch&) {}
void BaseFx::onKeyReleased(int, platform::KeyEvent&) {}

void BaseFx::RunFxUnlockTaskBtn(platform::ui::PushButton*, platform::ui::PushButton*, platform::ui::PushButton*,
                                const int&) {}

void BaseFx::RunShowRewardFx(const std::vector<int>&) {}

void BaseFx::RunShowContinueLabel() {}

void BaseFx::RunShowGetHomeFx(eGetHomeFxInfo) {}

void BaseFx::RunShowSaveCoinFx() {}

void BaseFx::RunShowPayPiggyBankFx(int) {}

void BaseFx::RunShowAutoRewardFx(const std::vector<int>&) {}

void BaseFx::RunMagicPassRewardFx(platform::Node*, int, const platform::Vec2&, DataInfo::eRewardItemKind) {}

void BaseFx::RunMagicPassTicketUnlockFx() {}

void BaseFx::RunShowAdsBoosterFx() {}

// The result is a length in time, so 0 tells the caller that nothing is playing here.
float BaseFx::RunFxUnlockMagicPassLockBtn(float) { return 0.f; }

void BaseFx::RunSceneCompleteFx(const std::vector<int>&) {}

void BaseFx::RunFxTaskParticle(const platform::Vec2&, platform::ui::PushButton*, platform::ui::PushButton*) {}

void BaseFx::RunShowCoinHomeRewardFx(int) {}

void BaseFx::RunShowPreRegistrationRewardFx(const std::vector<int>&) {}

namespace {
// Milliseconds. The overlay keeps no time of its own; the value goes along with each request and
// SoundManager applies it.
constexpr long long kShowSoundIntervalMs = 150;
}  // namespace

void BaseFx::playShowSound(const char* name) {
    // Without a sound manager the show simply runs silent.
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(name, kShowSoundIntervalMs, false);
}

// Tries the language's font file first and falls back to a system font with the same text, size
// and centring, so a layout built around the label holds either way. Without the language topic
// the font name is empty and the same two steps are taken with it.
platform::TextItem* BaseFx::makeShowLabel(const std::string& text, float size, const char* who) {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string font = language ? language->GetFontName() : std::string();
    platform::TextItem* label = platform::TextItem::createTtf(text, font, size, platform::Size(),
                                                              platform::TextHAlign::Center,
                                                              platform::TextVAlign::Center);
    if (label) return label;
    platform::log("[%s] font %s cannot be read; the label \"%s\" uses the system font", who, font.c_str(),
                  text.c_str());
    return platform::TextItem::createSystem(text, font, size, platform::Size(), platform::TextHAlign::Center,
                                            platform::TextVAlign::Center);
}
