/*
 * Shared base of the popups: it fits a board picture to the screen, parks the popup unseen at the
 * centre, and brings it in and out with short scale-and-fade actions. init computes the fit scale
 * that makeBoard and then placeAtCentre use, so they must run in that order. runDefaultShow hides
 * the children, lets the subclass fill them and may be refused; revealContents makes them visible
 * again. The action builders share one tag through which a new show or hide cancels the one still
 * running. The remaining helpers make titles and buttons and read save data, falling back to a
 * neutral value when a singleton or table is absent.
 */
#include "ui/UIBasePopup.h"

#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "hud/MainHud.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {

// The level popups' title.
constexpr float kLevelTitleFontSize = 50.f;
constexpr float kLevelTitleMaxWidth = 440.f;
constexpr platform::Color4B kLevelTitleText(87, 52, 150, 255);
constexpr platform::Color4B kLevelTitleOutline(255, 246, 190, 255);
constexpr int kLevelTitleOutlineWidth = 5;

// Show and hide of the usual popup: a hop from 0.7 to full size, and a shrink to nothing.
constexpr float kShowStartScale = 0.7f;
constexpr float kShowTime = 0.1f;
constexpr float kHideTime = 0.1f;

MainHud* currentHud() {
    UIManager* ui = UIManager::PeekInstance();
    return ui ? ui->getMainHud() : nullptr;
}

}  // namespace

// Registering the sheet in the constructor lets makeBoard, which runs later, resolve frame names
// from it.
UIBasePopup::UIBasePopup() {
    platform::frameCache().addSheet(kBaseSheet, kBaseSheetTexture);
}

UIBasePopup::~UIBasePopup() = default;

// Only the axis that lost more pixels counts, and the result is never above 1. Equal losses, or a
// visible area at least as large as the design, keep 1.
float UIBasePopup::ComputePopupScale(const platform::Size& design, const platform::Size& visible) {
    const int dw = static_cast<int>(design.width - visible.width);
    const int dh = static_cast<int>(design.height - visible.height);
    float scale = 1.f;
    if (dw > 30 && dw > dh) {
        const float r = visible.width / design.width;
        // Small width losses are tolerated: 720 to 680 loses 40 but gives r = 0.94, so the scale
        // stays 1, while 720 to 600 gives 0.83 and is used. The height branch has no such limit:
        // 1280 to 1200 loses 80 and scales to 0.9375.
        if (r < 0.9f) {
            platform::log(" ChageView  Scale = %f, width VisibleSize x = %f, OrderSize x = %f",
                          static_cast<double>(r), static_cast<double>(visible.width),
                          static_cast<double>(design.width));
            scale = r;
        }
    } else if (dh > dw && dh > 50) {
        const float r = visible.height / design.height;
        platform::log(" ChageView  Scale = %f, height VisibleSize y = %f, OrderSize y = %f",
                      static_cast<double>(r), static_cast<double>(visible.height),
                      static_cast<double>(design.height));
        scale = r;
    }
    return scale;
}

bool UIBasePopup::init() {
    if (!platform::Node::init()) return false;
    m_fPopupScale = 1.f;
    const platform::Runtime& rt = platform::Runtime::instance();
    m_fPopupScale = ComputePopupScale(rt.winSize(), rt.visibleSize());
    return true;
}

platform::Rect UIBasePopup::GetCollisionRect() { return platform::Rect(); }

void UIBasePopup::SetInfo() {}

void UIBasePopup::update(float) {}

// On false nothing was added and m_pBoard is unchanged, so the caller has to give up its own
// setup.
bool UIBasePopup::makeBoard(const char* frameName) {
    platform::SpriteNode* board = platform::SpriteNode::createWithFrameName(frameName);
    if (!board) {
        platform::log("UIBasePopup: no board frame %s", frameName);
        return false;
    }
    // The fit scale sits on the board, not on the popup, because the show and hide actions animate
    // the popup's own scale between 0 and 1.
    board->setScale(m_fPopupScale);
    addChild(board, 0);
    m_pBoard = board;
    return true;
}

void UIBasePopup::placeAtCentre() {
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size vs = rt.visibleSize();
    const platform::Vec2 vo = rt.visibleOrigin();
    const platform::Vec2 centre(vo.x + vs.width / 2.f, vo.y + vs.height / 2.f);
    setPosition(centre);
    setScale(0.f);
    setVisible(false);
    // The popup's scale is 0 by now, so the rectangle is worked out for the fully shown size. A
    // 600 x 800 board at fit scale 0.5 centred on (360, 640) gives origin (210, 440) and size 300
    // x 400. Without a board the old rectangle stays.
    if (m_pBoard) {
        const platform::Size& board = m_pBoard->contentSize();
        const float w = board.width * m_fPopupScale;
        const float h = board.height * m_fPopupScale;
        m_rectCollision = platform::Rect(centre.x - w / 2.f, centre.y - h / 2.f, w, h);
    }
}

bool UIBasePopup::makeFadingBoard(const char* frameName) {
    if (!makeBoard(frameName)) return false;
    m_pBoard->setCascadeOpacityEnabled(true);
    return true;
}

void UIBasePopup::placeFadedAtCentre() {
    // Opacity starts at 0 for the fade-in of the show action, and cascading passes the popup's
    // opacity on to the board; makeFadingBoard does the same from the board to its children.
    placeAtCentre();
    setOpacity(0);
    setCascadeOpacityEnabled(true);
}

bool UIBasePopup::runDefaultShow() {
    // Hiding comes before setInfoBeforeShowAction, so whatever that call adds or makes visible
    // stays so during the hop.
    for (platform::Node* child : children()) child->setVisible(false);
    m_bShowRefused = !setInfoBeforeShowAction();
    // After a refusal the background is not raised and no action runs; the children stay hidden
    // and m_bShowRefused keeps the answer.
    if (m_bShowRefused) return false;
    if (MainHud* hud = currentHud()) hud->ShowBackBG(true);
    run(actionShow());
    return true;
}

void UIBasePopup::runDefaultClose() {
    if (MainHud* hud = currentHud()) hud->ShowBackBG(false);
    run(actionHide());
}

void UIBasePopup::revealContents() {
    // Every direct child becomes visible, so one that must stay hidden has to be hidden again
    // afterwards.
    for (platform::Node* child : children()) child->setVisible(true);
    m_bFirstShow = false;
}

// The duration is read from a newly built action that is never run. Building has side effects if
// actionShow uses the makers below: the sound plays and a running tagged action may stop. The
// default show lasts 0.1 s, as its first two steps take no time.
float UIBasePopup::timeOfNewShow() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIBasePopup::timeOfNewHide() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Action* UIBasePopup::makeDefaultShowAction() {
    playOpenAndCloseSound();
    // A hide still in progress would otherwise fight the new show over scale and opacity. Stopping
    // it also drops its closing call to onAfterHideAction.
    stopActionsByTag(kPopupActionTag);
    platform::Action* show = act::sequence({
        act::show(),
        act::scaleTo(0.f, kShowStartScale),
        act::together({act::scaleTo(kShowTime, 1.f), act::fadeIn(kShowTime)}),
    });
    if (show) show->setTag(kPopupActionTag);
    return show;
}

platform::Action* UIBasePopup::makeDefaultHideAction() {
    playOpenAndCloseSound();
    stopActionsByTag(kPopupActionTag);
    // The call comes last, so onAfterHideAction finds the popup already shrunk and invisible.
    platform::Action* hide = act::sequence({
        act::together({act::fadeOut(kHideTime), act::scaleTo(kHideTime, 0.f)}),
        act::hide(),
        act::call([this] { onAfterHideAction(); }),
    });
    if (hide) hide->setTag(kPopupActionTag);
    return hide;
}

// The caller must set the tag itself if later shows and hides are to find and stop this action. A
// non-null `then` runs after the hop and lengthens the total duration.
platform::Action* UIBasePopup::makeUntaggedShowAction(bool stopRunning, platform::Action* then) {
    playOpenAndCloseSound();
    if (stopRunning) stopActionsByTag(kPopupActionTag);
    std::vector<platform::Action*> steps{
        act::show(),
        act::together({act::scaleTo(0.f, kShowStartScale), act::fadeIn(kShowTime), act::scaleTo(kShowTime, 1.f)}),
    };
    if (then) steps.push_back(then);
    return act::sequence(steps);
}

// Unlike the default hide, this one does not call onAfterHideAction; a caller that needs it has to
// chain it.
platform::Action* UIBasePopup::makeUntaggedHideAction(bool stopRunning) {
    playOpenAndCloseSound();
    if (stopRunning) stopActionsByTag(kPopupActionTag);
    return act::sequence({
        act::together({act::fadeOut(kHideTime), act::scaleTo(kHideTime, 0.f)}),
        act::hide(),
    });
}

void UIBasePopup::setHudMode(eHUD_MOD mode) {
    if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(mode);
}

void UIBasePopup::showBackBG(bool show) {
    if (MainHud* hud = currentHud()) hud->ShowBackBG(show);
}

PuzzlePlay* UIBasePopup::currentBoard() {
    GameManager* game = GameManager::PeekInstance();
    return game ? game->getPuzzlePlay() : nullptr;
}

bool UIBasePopup::popupActionRunning() {
    // GetInstance creates the queue on first use; if that fails, the answer is false.
    EventManager* events = EventManager::GetInstance();
    return events && events->IsPopupActionEventRunning();
}

CustomLabel* UIBasePopup::makeLevelTitle(const std::string& text) {
    CustomLabel* title = CustomLabel::create(text, fontName(), kLevelTitleFontSize, platform::Size(0.f, 0.f),
                                             platform::TextHAlign::Center, platform::TextVAlign::Bottom,
                                             kLevelTitleMaxWidth, false, false);
    if (!title) {
        platform::log("%s: the title could not be made", typeName());
        return nullptr;
    }
    title->setTextColor(kLevelTitleText);
    title->enableOutline(kLevelTitleOutline, kLevelTitleOutlineWidth);
    return title;
}

// One frame serves all three states, so the pressed zoom is the only visible feedback. The caller
// adds the button to the tree and must keep it from outliving this popup, since the listener holds
// a plain `this`.
platform::ui::PushButton* UIBasePopup::makeTouchButton(const char* frame) {
    platform::ui::PushButton* button =
        platform::ui::PushButton::create(frame, frame, frame, platform::ui::TextureSource::Frame);
    if (!button) {
        platform::log("%s: the button %s could not be made", typeName(), frame);
        return nullptr;
    }
    button->setPressedZoom(true);
    button->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) {
        touchEvent(sender, static_cast<platform::ui::TouchEventType>(type));
    });
    return button;
}

std::string UIBasePopup::languageText(int index) {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    return language ? language->FindLanguageByIndex(index) : std::string();
}

std::string UIBasePopup::fontName() {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    return language ? language->GetFontName() : std::string();
}

// Without the unlock table the answer is 0, so callers cannot tell missing data from a state of 0.
int UIBasePopup::featureState(int feature) {
    DataInfo* unlock = UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO);
    return unlock ? unlock->CheckEventInfo(static_cast<DataInfo::eOpenInfo>(feature)) : 0;
}

void UIBasePopup::playPopupSound(const char* name) {
    constexpr long long kSoundIntervalMs = 150;
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(name, kSoundIntervalMs, false);
}
