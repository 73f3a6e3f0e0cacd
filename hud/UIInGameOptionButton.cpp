// The board's options button: its three on/off pairs, the fan's opening and closing, and the pair
// taps (music, sound effects, give up).
//
// Every tap comes to the button's own touchEvent and acts on the end of the touch only, after the
// common guard and the board-screen refusals. Option taps save the option through the options
// topic at once. A give-up tap folds the fan in and queues, as home events that wait while a popup
// is open, the give-up popup and behind it the warnings of the live events that would lose this
// level's progress; the popups themselves decide what leaving means.
#include "hud/UIInGameOptionButton.h"

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/SoundManager.h"
#include "hud/MainHud.h"
#include "hud/OptionFan.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/object.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using platform::ui::PushButton;
using platform::Vec2;

namespace {

// The global z order of an open and a closed fan (the back layer's handler compares it).
constexpr float kOpenGlobalZ = MainHud::kOpenFoldOutGlobalZ;
constexpr float kFoldedGlobalZ = option_fan::kFoldedGlobalZ;
// A feature that the player has been introduced to (the unlock topic's state).
constexpr int kFeatureOpen = 2;
// The give-up events: their priority and the popups they open.
constexpr int kGiveUpEventPriority = 0;
constexpr ePOPUPTYPE kGiveUpPopup = POPUP_GIVE_UP;
constexpr ePOPUPTYPE kPropellerWarning = POPUP_LOSE_PROPELLER_GIVE_UP;
constexpr ePOPUPTYPE kBasketWarning = POPUP_LOSE_BASKET_GIVE_UP;

// The pairs' looks and options (none for give up has no option).
using option_fan::PairLook;

// Indexed by UIInGameOptionButton::eBUTTON_TYPE.
constexpr PairLook kPairs[UIInGameOptionButton::BUTTON_TYPE_COUNT] = {
    {"setting_icon_08.png", "setting_icon_07.png", true, DataInfo::OPTION_MUSIC},
    {"setting_icon_09.png", "setting_icon_10.png", true, DataInfo::OPTION_SOUND_EFFECT},
    {"setting_icon_12.png", "setting_icon_12.png", false, DataInfo::OPTION_MUSIC},
};

DataInfo* optionsTopic() { return UserSaveData::PeekDataInfo(UserSaveData::OPTION_INFO); }

int featureState(DataInfo::eOpenInfo feature) {
    DataInfo* unlock = UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO);
    return unlock ? unlock->CheckEventInfo(feature) : 0;
}

int basketStack() {
    DataInfo* basket = UserSaveData::PeekDataInfo(UserSaveData::BASKET_INFO);
    return basket ? basket->GetBasketStack() : 0;
}

void showBackLayer(bool show) {
    UIManager* ui = UIManager::PeekInstance();
    if (MainHud* hud = ui ? ui->getMainHud() : nullptr) {
        hud->ShowBackBG(show);
    } else {
        platform::log("UIInGameOptionButton: no HUD to %s the back layer", show ? "show" : "hide");
    }
}

// A home event whose action opens `popup` once no popup is open.
void queueOpenPopup(EventManager& events, ePOPUPTYPE popup) {
    EventManager::tEvent event;
    event.pCallbackAction = act::call([popup] {
        if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(popup);
    });
    event.nPriority = kGiveUpEventPriority;
    event.fDelayBefore = 0.f;
    event.fDelayAfter = 0.f;
    event.bReleaseAnyTap = false;
    event.bHold = false;
    event.bWaitPopup = true;
    events.AddEvent(event);
}

}  // namespace

UIInGameOptionButton* UIInGameOptionButton::create() {
    return platform::create<UIInGameOptionButton>(WithoutPictures{});
}

UIBASEBTN_WIDGET_FACTORY(UIInGameOptionButton)

bool UIInGameOptionButton::init(WithoutPictures) { return UIBaseBtn::init() && initButtons(false); }

bool UIInGameOptionButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    if (!platform::frameCache().isSheetLoaded(kSettingSheet)) {
        platform::frameCache().addSheet(kSettingSheet, kSettingTexture);
    }
    if (!UIBaseBtn::init(normal, pressed, disabled, strategy, source)) return false;
    return initButtons(true);
}

bool UIInGameOptionButton::initButtons(bool withPictures) {
    return option_fan::MakePairs(*this, centre(), kPairs, BUTTON_TYPE_COUNT, withPictures, m_pOnButton, m_pOffButton,
                                 [this](platform::ui::WidgetNode* sender, int type) {
                                     touchEvent(sender, static_cast<platform::ui::TouchEventType>(type));
                                 });
}

void UIInGameOptionButton::onEnter() {
    UIBaseBtn::onEnter();
    // Replaces the HUD's handler: the button's taps open the fan.
    addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) {
        touchEvent(sender, static_cast<platform::ui::TouchEventType>(type));
    });
}

void UIInGameOptionButton::Update() {}

// ---- taps ---------------------------------------------------------------------------------------

bool UIInGameOptionButton::isTouchBlocked() {
    // The stage-focus tutorial takes the board's touches until it is finished.
    if (PuzzleTutorialManager* tutorial = PuzzleTutorialManager::GetInstance()) {
        if (tutorial->fnGetStageFocusTutorialCheck() && !tutorial->getisTutorialFinish()) return true;
    }
    if (UIManager* ui = UIManager::PeekInstance()) {
        if (ui->IsOpenPopup()) return true;
    }
    if (EventManager* events = EventManager::GetInstance()) {
        if (events->IsPopupActionEventRunning()) return true;
    }
    GameManager* game = GameManager::PeekInstance();
    PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
    return board && board->getIsMakeEnding();
}

bool UIInGameOptionButton::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (type != platform::ui::kTouchEnded) return true;
    if (!UIBaseBtn::touchEvent(sender, type)) return false;
    if (isTouchBlocked()) return false;

    if (sender == this) ShowButtonAction();

    switch (pairOf(sender)) {
        case BUTTON_TYPE_GIVE_UP:
            giveUp();
            break;
        case BUTTON_TYPE_MUSIC: {
            const bool on = togglePairOption(BUTTON_TYPE_MUSIC);
            if (SoundManager* sound = SoundManager::GetInstance()) {
                if (on) {
                    sound->PlayBGM(kPlayMusic, true);
                } else {
                    sound->StopBGM();
                }
            }
            showPairState(BUTTON_TYPE_MUSIC, on);
            break;
        }
        case BUTTON_TYPE_SOUND_EFFECT:
            // Sound effects read the option each time they play.
            showPairState(BUTTON_TYPE_SOUND_EFFECT, togglePairOption(BUTTON_TYPE_SOUND_EFFECT));
            break;
        default:
            break;
    }
    return true;
}

void UIInGameOptionButton::giveUp() {
    HideButtonAction();
    EventManager* events = EventManager::GetInstance();
    if (!events) {
        platform::log("UIInGameOptionButton: no event queue; the give-up popup is not queued");
        return;
    }
    queueOpenPopup(*events, kGiveUpPopup);
    if (featureState(DataInfo::OPEN_PROPELLER) == kFeatureOpen) queueOpenPopup(*events, kPropellerWarning);
    // With no basket on the stack there is nothing to lose.
    if (featureState(DataInfo::OPEN_BASKET) == kFeatureOpen && basketStack() > 0) {
        queueOpenPopup(*events, kBasketWarning);
    }
}

bool UIInGameOptionButton::togglePairOption(int pair) {
    const bool on = !isPairOn(pair);
    if (DataInfo* options = optionsTopic()) {
        options->SetOptionInfo(kPairs[pair].option, on);
    } else {
        platform::log("UIInGameOptionButton: no options topic; option %d not saved",
                      static_cast<int>(kPairs[pair].option));
    }
    return on;
}

void UIInGameOptionButton::showPairState(int pair, bool on) {
    m_pOnButton[pair]->setVisible(on);
    m_pOffButton[pair]->setVisible(!on);
}

// ---- opening and closing ------------------------------------------------------------------------

void UIInGameOptionButton::ShowButtonAction() {
    showBackLayer(true);
    setGlobalZOrder(kOpenGlobalZ);
    for (int i = 0; i < BUTTON_TYPE_COUNT; ++i) {
        PushButton* on = m_pOnButton[i];
        PushButton* off = m_pOffButton[i];
        on->stopActions();
        off->stopActions();
        const Vec2 target = computeTargetPosition(kFirstPairAngle + kPairAngleStep * static_cast<float>(i), m_fFanRadius);
        showPairState(i, isPairOn(i));
        platform::Action* move = act::moveTo(option_fan::kMoveTime, target);
        on->run(move);
        off->run(move->clone());
        on->setGlobalZOrder(kOpenGlobalZ);
        off->setGlobalZOrder(kOpenGlobalZ);
    }
}

void UIInGameOptionButton::HideButtonAction() {
    showBackLayer(false);
    setGlobalZOrder(kFoldedGlobalZ);
    const Vec2 middle = centre();
    for (int i = 0; i < BUTTON_TYPE_COUNT; ++i) {
        PushButton* on = m_pOnButton[i];
        PushButton* off = m_pOffButton[i];
        on->stopActions();
        off->stopActions();
        platform::Action* move = act::sequence({act::moveTo(option_fan::kMoveTime, middle), act::hide()});
        on->run(move);
        off->run(move->clone());
        on->setGlobalZOrder(kFoldedGlobalZ);
        off->setGlobalZOrder(kFoldedGlobalZ);
    }
}

Vec2 UIInGameOptionButton::computeTargetPosition(float angleDeg, float radius) const {
    return option_fan::FanPoint(centre(), angleDeg, radius);
}

// ---- pairs --------------------------------------------------------------------------------------

bool UIInGameOptionButton::isPairOn(int pair) const {
    if (!kPairs[pair].hasOption) return true;
    DataInfo* options = optionsTopic();
    return options && options->GetOptionInfo(kPairs[pair].option);
}

int UIInGameOptionButton::pairOf(const platform::Node* sender) const {
    if (!sender) return -1;
    for (int i = 0; i < BUTTON_TYPE_COUNT; ++i) {
        if (sender == m_pOnButton[i] || sender == m_pOffButton[i]) return i;
    }
    return -1;
}

Vec2 UIInGameOptionButton::centre() const {
    return Vec2(contentSize().width * 0.5f, contentSize().height * 0.5f);
}

PushButton* UIInGameOptionButton::GetOnButton(eBUTTON_TYPE type) const {
    if (type < 0 || type >= BUTTON_TYPE_COUNT) {
        platform::log("UIInGameOptionButton::GetOnButton: no button pair %d", static_cast<int>(type));
        return nullptr;
    }
    return m_pOnButton[type];
}

PushButton* UIInGameOptionButton::GetOffButton(eBUTTON_TYPE type) const {
    if (type < 0 || type >= BUTTON_TYPE_COUNT) {
        platform::log("UIInGameOptionButton::GetOffButton: no button pair %d", static_cast<int>(type));
        return nullptr;
    }
    return m_pOffButton[type];
}
