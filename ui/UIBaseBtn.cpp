#include "ui/UIBaseBtn.h"

#include <cstdint>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/SoundManager.h"
#include "common/UnlockShow.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "ui/ButtonShowStrategy.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using platform::Vec2;

namespace {

// The first-open flight: pop-up scales and times (seconds).
constexpr float kFirstOpenPopScale = 1.5f;
constexpr float kFirstOpenPopTime = 0.3f;
constexpr float kFirstOpenSettleTime = 0.1f;
constexpr float kFirstOpenHoldTime = 1.0f;
constexpr float kFirstOpenFlightTime = 0.8f;
// The path rises this far above the destination at its two control points.
constexpr float kFirstOpenRise1 = 30.f;
constexpr float kFirstOpenRise2 = 50.f;
// The sparkles that pop behind the button.
constexpr int kSparkleOrder = -1;

// The number the flight's log lines name the button by: its HUD id (-1 outside the HUD), never
// its address.
int logId(const UIBaseBtn* button) {
    UIManager* ui = UIManager::PeekInstance();
    MainHud* hud = ui ? ui->getMainHud() : nullptr;
    return hud ? hud->FindUIBtnId(button) : -1;
}

// The board is busy: a touch-disable flag of the root layer is raised or the level's end
// animation runs (the root layer's play-action test).

}  // namespace

UIBaseBtn::UIBaseBtn() = default;
UIBaseBtn::~UIBaseBtn() = default;

UIBaseBtn* UIBaseBtn::create() { return platform::create<UIBaseBtn>(); }

UIBaseBtn* UIBaseBtn::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                             ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    return createWidget<UIBaseBtn>(normal, pressed, disabled, strategy, source);
}

bool UIBaseBtn::init() { return platform::ui::PushButton::init(); }

bool UIBaseBtn::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                     ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    if (!platform::ui::PushButton::init(normal, pressed, disabled, source)) return false;
    setPressedZoom(true);
    if (strategy) {
        if (strategy->parent()) {
            platform::log("UIBaseBtn::init: the show strategy already belongs to another button");
            return false;
        }
        m_pShowStrategy = strategy;
        addChild(strategy);
    }
    return true;
}

void UIBaseBtn::onEnter() {
    platform::ui::PushButton::onEnter();
    if (m_pShowStrategy) m_pShowStrategy->InitState(this);
}

void UIBaseBtn::Update() {}

bool UIBaseBtn::SetInfo() { return true; }

void UIBaseBtn::AfterSetInfo() {}

bool UIBaseBtn::touchEvent(platform::Node*, platform::ui::TouchEventType) {
    // Every tap sounds, refused or not.
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(kTapSound, kTapSoundIntervalMs, false);
    }
    if (EventManager* events = EventManager::GetInstance()) {
        if (events->IsEventRunning() || events->IsRewardRunning() || events->IsMagicPassRewardRunning() ||
            events->IsPropellerRewardRunning() || events->IsCoinRewardRunning() ||
            events->IsStarRewardRunning()) {
            return false;
        }
    }
    if (GameManager* game = GameManager::PeekInstance()) {
        if (game->getIsGame_PlayAction()) return false;
    }
    // The button's own show or hide.
    if (runningActionCountByTag(kButtonActionTag) > 0) return false;
    return true;
}

void UIBaseBtn::onStateNormal() { platform::ui::PushButton::onStateNormal(); }
void UIBaseBtn::onStatePressed() { platform::ui::PushButton::onStatePressed(); }
void UIBaseBtn::onStateDisabled() { platform::ui::PushButton::onStateDisabled(); }

void UIBaseBtn::InitPosition(const Vec2& position) { InitPosition(position, position, position); }

void UIBaseBtn::InitPosition(const Vec2& position, const Vec2& destination) {
    InitPosition(position, position, destination);
}

void UIBaseBtn::InitPosition(const Vec2& position, const Vec2& source, const Vec2& destination) {
    setPosition(position);
    setSrcPosition(source);
    setDestPosition(destination);
}

void UIBaseBtn::InitScale(float scale) {
    setScale(scale);
    setOriginalScale(scale);
}

void UIBaseBtn::ChangeButtonImage(const std::string& frameName) {
    loadTextures(frameName, frameName, frameName, platform::ui::TextureSource::Frame);
}

float UIBaseBtn::GetTimeShowAction() { return m_pShowStrategy ? m_pShowStrategy->GetTimeShowAction(this) : 0.f; }

float UIBaseBtn::GetTimeHideAction() { return m_pShowStrategy ? m_pShowStrategy->GetTimeHideAction(this) : 0.f; }

void UIBaseBtn::RunShowAction() {
    ++m_nShowActionCount;
    // A show replaces a hide that is still running: the show moves on from where the hide stopped.
    stopActions();
    if (m_pShowStrategy) m_pShowStrategy->RunShowAction(this);
}

void UIBaseBtn::RunHideAction() {
    ++m_nHideActionCount;
    stopActions();
    if (m_pShowStrategy) m_pShowStrategy->RunHideAction(this);
}

void UIBaseBtn::MovetoDest() {
    ++m_nMovetoDestCount;
    run(act::ease(act::EaseKind::BackOut, act::moveTo(kMoveToDestTime, getDestPosition())));
}

void UIBaseBtn::RunActionBtnFirstOpen() {
    // The HUD layer's origin is the visible area's origin: half the visible size is the centre of
    // the visible screen.
    const platform::Size visible = platform::Runtime::instance().visibleSize();
    setPosition(Vec2(visible.width * 0.5f, visible.height * 0.5f));
    setScale(0.f);

    // A path that rises above the destination on the way and comes down onto it, bending towards
    // the side the destination lies on.
    const Vec2 dest = getDestPosition();
    const float x = position().x;
    const float d = dest.x > x ? dest.x - x : x - dest.x;
    const float dir = x < dest.x ? 1.f : -1.f;
    const Vec2 control1(x + dir * 0.3f * d, dest.y + kFirstOpenRise1);
    const Vec2 control2(x + dir * 0.7f * d, dest.y + kFirstOpenRise2);

    platform::log("[Propeller Log] Seq Start: %d", logId(this));

    MainHud* hudNow = nullptr;
    if (UIManager* ui = UIManager::GetInstance()) hudNow = ui->getMainHud();
    // Held by the flight so that the relayout calls never reach a freed HUD.
    platform::Ref<MainHud> hud(hudNow);
    run(act::sequence({
        act::show(),
        act::scaleTo(kFirstOpenPopTime, kFirstOpenPopScale),
        act::scaleTo(kFirstOpenSettleTime, 1.f),
        act::wait(kFirstOpenHoldTime),
        act::ease(act::EaseKind::SineInOut, act::bezierTo(kFirstOpenFlightTime, control1, control2, dest)),
        act::call([hud] {
            if (!hud) return;
            hud->UpdateLeftBtn();
            hud->UpdateRightBtn();
            hud->MovetoDestBtn();
        }),
        act::show(),
    }));

    const Vec2 centre(contentSize().width * 0.5f, contentSize().height * 0.5f);
    unlockshow::AddSparkles(this, centre, kSparkleOrder, 1.f, "UIBaseBtn::RunActionBtnFirstOpen");

    platform::log("[Propeller Log] ProPellerBtnAdress: %d", logId(this));
}
