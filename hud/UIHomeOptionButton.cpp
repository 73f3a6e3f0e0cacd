// The home settings button: its five on/off pairs, the fold-out and fold-in, and the pair taps.
//
// The pairs are made with the button on either factory path. Their taps come to the button's own
// touchEvent; each tap that passes the common guard (and no popup is open or opening) acts on the
// end of the touch only. An option tap saves the option through the options topic at once, then
// shows the pair's new state. The support mail sends the app version alone across the bridge:
// the social-login token is the key of the player's online record and never enters a text or a
// log line.
#include "hud/UIHomeOptionButton.h"

#include <optional>

#include "bridge/FaceBookManager.h"
#include "common/SoundManager.h"
#include "common/TextCut.h"
#include "hud/MainHud.h"
#include "hud/OptionFan.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/java.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using platform::ui::PushButton;
using platform::Vec2;

namespace {

// The global z order of an open and a folded fold-out (the back layer's handler compares it).
constexpr float kOpenGlobalZ = MainHud::kOpenFoldOutGlobalZ;
constexpr float kFoldedGlobalZ = option_fan::kFoldedGlobalZ;
static_assert(kOpenGlobalZ == option_fan::kOpenGlobalZ, "both fold-outs open at the z the HUD tests");

// The pairs' looks and options (none for the mail has no option).
using option_fan::PairLook;

// Indexed by UIHomeOptionButton::eBUTTON_TYPE.
constexpr PairLook kPairs[UIHomeOptionButton::BUTTON_TYPE_COUNT] = {
    {"setting_icon_09.png", "setting_icon_10.png", true, DataInfo::OPTION_SOUND_EFFECT},
    {"setting_icon_08.png", "setting_icon_07.png", true, DataInfo::OPTION_MUSIC},
    {"setting_icon_06.png", "setting_icon_05.png", true, DataInfo::OPTION_NOTIFICATION},
    {"setting_icon_11.png", "setting_icon_11.png", false, DataInfo::OPTION_SOCIAL_LOGIN},
    {"setting_bt_03.png", "setting_bt_01.png", true, DataInfo::OPTION_SOCIAL_LOGIN},
};

DataInfo* optionsTopic() {
    UserSaveData* save = UserSaveData::GetInstance();
    return save ? save->GetDataInfo(UserSaveData::OPTION_INFO) : nullptr;
}

MainHud* mainHud() {
    UIManager* ui = UIManager::GetInstance();
    return ui ? ui->getMainHud() : nullptr;
}

void showBackLayer(bool show) {
    if (MainHud* hud = mainHud()) {
        hud->ShowBackBG(show);
    } else {
        platform::log("UIHomeOptionButton: no HUD to %s the back layer", show ? "show" : "hide");
    }
}

}  // namespace

UIHomeOptionButton::UIHomeOptionButton() = default;
UIHomeOptionButton::~UIHomeOptionButton() = default;

UIHomeOptionButton* UIHomeOptionButton::create() { return platform::create<UIHomeOptionButton>(WithoutPictures{}); }

UIBASEBTN_WIDGET_FACTORY(UIHomeOptionButton)

bool UIHomeOptionButton::init(WithoutPictures) { return UIBaseBtn::init() && initButtons(false); }

bool UIHomeOptionButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    if (!platform::frameCache().isSheetLoaded(kSettingSheet)) {
        platform::frameCache().addSheet(kSettingSheet, kSettingTexture);
    }
    if (!UIBaseBtn::init(normal, pressed, disabled, strategy, source)) return false;
    return initButtons(true);
}

bool UIHomeOptionButton::initButtons(bool withPictures) {
    return option_fan::MakePairs(*this, centre(), kPairs, BUTTON_TYPE_COUNT, withPictures, m_pOnButton, m_pOffButton,
                                 [this](platform::ui::WidgetNode* sender, int type) {
                                     touchEvent(sender, static_cast<platform::ui::TouchEventType>(type));
                                 });
}

void UIHomeOptionButton::onEnter() {
    UIBaseBtn::onEnter();
    // Replaces the HUD's handler: the button's taps open the fold-out.
    addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) {
        touchEvent(sender, static_cast<platform::ui::TouchEventType>(type));
    });
}

void UIHomeOptionButton::Update() {}

void UIHomeOptionButton::onStateNormal() { UIBaseBtn::onStateNormal(); }
void UIHomeOptionButton::onStatePressed() { UIBaseBtn::onStatePressed(); }
void UIHomeOptionButton::onStateDisabled() { UIBaseBtn::onStateDisabled(); }

// ---- taps ---------------------------------------------------------------------------------------

bool UIHomeOptionButton::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (type != platform::ui::kTouchEnded) return true;
    if (!UIBaseBtn::touchEvent(sender, type)) return false;
    if (UIManager* ui = UIManager::GetInstance()) {
        if (ui->IsOpenPopup()) return false;
    }
    if (EventManager* events = EventManager::GetInstance()) {
        if (events->IsPopupActionEventRunning()) return false;
    }

    if (sender == this) showButtonAction();

    switch (pairOf(sender)) {
        case BUTTON_TYPE_SOCIAL_LOGIN:
            if (FaceBookManager* login = FaceBookManager::GetInstance()) {
                if (isPairOn(BUTTON_TYPE_SOCIAL_LOGIN)) {
                    // The logged-out result comes back at once and shows the pair's off-image.
                    login->fnFaceBookLogOut();
                } else {
                    // The images change when the login result arrives.
                    login->fnFaceBookLogin();
                    setFaceBookBtnTouched(true);
                }
            }
            break;
        case BUTTON_TYPE_NOTIFICATION: {
            const bool on = togglePairOption(BUTTON_TYPE_NOTIFICATION);
            if (UserSaveData* save = UserSaveData::GetInstance()) {
                if (on) {
                    save->fnNotificationSetting();
                } else {
                    save->fnNotificationCancel();
                }
            }
            showPairState(BUTTON_TYPE_NOTIFICATION, on);
            break;
        }
        case BUTTON_TYPE_MUSIC: {
            const bool on = togglePairOption(BUTTON_TYPE_MUSIC);
            if (SoundManager* sound = SoundManager::GetInstance()) {
                if (on) {
                    sound->PlayBGM(kTitleMusic, true);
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
        case BUTTON_TYPE_SUPPORT_MAIL:
            if (!sendSupportMail()) return false;
            break;
        default:
            break;
    }
    return true;
}

bool UIHomeOptionButton::togglePairOption(int pair) {
    const bool on = !isPairOn(pair);
    if (DataInfo* options = optionsTopic()) {
        options->SetOptionInfo(kPairs[pair].option, on);
    } else {
        platform::log("UIHomeOptionButton: no options topic; option %d not saved", static_cast<int>(kPairs[pair].option));
    }
    return on;
}

void UIHomeOptionButton::showPairState(int pair, bool on) {
    m_pOnButton[pair]->setVisible(on);
    m_pOffButton[pair]->setVisible(!on);
}

bool UIHomeOptionButton::sendSupportMail() {
    // Only the version goes out: the text never carries the social-login token.
    const std::string version = platform::Runtime::instance().appVersion();
    const std::string text = cutUtf8(platform::format(kSupportMailFormat, version.c_str()), kSupportMailTextMax);
    platform::log("%s", kSupportMailLog);
    // The headless bridge makes and frees the Java string of the argument within the call.
    const std::optional<bool> called =
        platform::java().callStatic<bool>(platform::kActivityClass, kSupportMailMethod, kSupportMailSig, text);
    return called.has_value();
}

// ---- fold-out and fold-in -----------------------------------------------------------------------

void UIHomeOptionButton::showButtonAction() {
    showBackLayer(true);
    setGlobalZOrder(kOpenGlobalZ);
    for (int i = 0; i < BUTTON_TYPE_COUNT; ++i) {
        PushButton* on = m_pOnButton[i];
        PushButton* off = m_pOffButton[i];
        on->stopActions();
        off->stopActions();
        const float radius = i == BUTTON_TYPE_SOCIAL_LOGIN ? m_fSocialLoginRadius : m_fFoldOutRadius;
        const Vec2 target = computeTargetPosition(kFirstPairAngle + kPairAngleStep * static_cast<float>(i), radius);
        // The other button of the pair keeps its visibility.
        shownButton(i)->setVisible(true);
        platform::Action* move = act::moveTo(kFoldMoveTime, target);
        on->run(move);
        off->run(move->clone());
        on->setGlobalZOrder(kOpenGlobalZ);
        off->setGlobalZOrder(kOpenGlobalZ);
    }
}

void UIHomeOptionButton::HideButtonAction() {
    showBackLayer(false);
    setGlobalZOrder(kFoldedGlobalZ);
    const Vec2 middle = centre();
    for (int i = 0; i < BUTTON_TYPE_COUNT; ++i) {
        PushButton* on = m_pOnButton[i];
        PushButton* off = m_pOffButton[i];
        on->stopActions();
        off->stopActions();
        // The mail pair folds in on its off-button, which has the same picture.
        PushButton* shown = i == BUTTON_TYPE_SUPPORT_MAIL ? off : shownButton(i);
        shown->setVisible(true);
        platform::Action* move = act::sequence({act::moveTo(kFoldMoveTime, middle), act::hide()});
        on->run(move);
        off->run(move->clone());
        // Only the on-button goes back to 0; the off-button is hidden at the end of its move.
        on->setGlobalZOrder(kFoldedGlobalZ);
    }
}

Vec2 UIHomeOptionButton::computeTargetPosition(float angleDeg, float radius) const {
    return option_fan::FanPoint(centre(), angleDeg, radius);
}

// ---- pairs --------------------------------------------------------------------------------------

bool UIHomeOptionButton::isPairOn(int pair) const {
    if (!kPairs[pair].hasOption) return true;
    DataInfo* options = optionsTopic();
    return options && options->GetOptionInfo(kPairs[pair].option);
}

PushButton* UIHomeOptionButton::shownButton(int pair) const {
    return isPairOn(pair) ? m_pOnButton[pair] : m_pOffButton[pair];
}

int UIHomeOptionButton::pairOf(const platform::Node* sender) const {
    if (!sender) return -1;
    for (int i = 0; i < BUTTON_TYPE_COUNT; ++i) {
        if (sender == m_pOnButton[i] || sender == m_pOffButton[i]) return i;
    }
    return -1;
}

Vec2 UIHomeOptionButton::centre() const { return Vec2(contentSize().width * 0.5f, contentSize().height * 0.5f); }

PushButton* UIHomeOptionButton::GetOnButton(eBUTTON_TYPE type) const {
    if (type < 0 || type >= BUTTON_TYPE_COUNT) {
        platform::log("UIHomeOptionButton::GetOnButton: no button pair %d", static_cast<int>(type));
        return nullptr;
    }
    return m_pOnButton[type];
}

PushButton* UIHomeOptionButton::GetOffButton(eBUTTON_TYPE type) const {
    if (type < 0 || type >= BUTTON_TYPE_COUNT) {
        platform::log("UIHomeOptionButton::GetOffButton: no button pair %d", static_cast<int>(type));
        return nullptr;
    }
    return m_pOffButton[type];
}
