// The shuffle item confirmation: its construction, its show, the OK tap and the close that
// confirms or cancels the shuffle item.
//
// Invariants: confirmed is cleared at each show and decides at each close whether the item is
// cancelled (shuffle step 2); the OK tap closes the popup first, then confirms (shuffle step 1);
// the show and hide are built anew and never tagged.
#include "popups/level/UIShuffleItemPopup.h"

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace {

constexpr int kTextOk = 38;
constexpr float kButtonY = 360.f;
constexpr float kButtonTitleMaxWidth = 200.f;
constexpr platform::Color4B kTitleShadow(0, 0, 0, 255);
const platform::Size kTitleShadowOffset(2.f, -2.f);

// The shuffle steps of the root layer.
constexpr int kStepConfirm = 1;
constexpr int kStepCancel = 2;

constexpr const char* kTapSound = "OK_Btn";
constexpr const char* kConfirmedOutsideSound = "Basket_Out";

}  // namespace

// Members are initialised in the order the header declares them, so m_visibleSize must stay
// declared above m_buttonPosition, which reads it. A visible width of 720 gives the button
// position (360, 360).
UIShuffleItemPopup::UIShuffleItemPopup()
    : m_visibleSize(platform::Runtime::instance().visibleSize()),
      m_buttonPosition(m_visibleSize.width * 0.5f, kButtonY) {}

// ---- construction -------------------------------------------------------------------------------

bool UIShuffleItemPopup::init() {
    platform::FrameCache& frames = platform::frameCache();
    // The backdrop and the button are made from frame names, so the sheet has to be in the cache
    // before either is asked for.
    if (!frames.isSheetLoaded(kBasketSheet)) frames.addSheet(kBasketSheet, kBasketSheetTexture);
    if (!UIBasePopup::init()) return false;
    // This must succeed before initOkBtn runs, because that method adds the button to m_pBackdrop
    // without testing it for null.
    if (!initBackGround()) return false;
    if (!setDefaultInfo()) return false;
    // A missing button does not fail init; such a popup can then only be closed without
    // confirming.
    initOkBtn();
    return true;
}

bool UIShuffleItemPopup::initBackGround() {
    platform::SpriteNode* back = platform::SpriteNode::createWithFrameName(kBackdropFrame);
    if (!back) {
        platform::log("UIShuffleItemPopup: no backdrop frame %s", kBackdropFrame);
        return false;
    }
    // The frame is stretched to the visible area, so the button's position can be given in
    // screen-sized coordinates; opacity 0 keeps the picture itself unseen.
    back->setContentSize(m_visibleSize);
    back->setOpacity(0);
    addChild(back, 0);
    m_pBackdrop = back;
    return true;
}

bool UIShuffleItemPopup::setDefaultInfo() {
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Vec2 vo = rt.visibleOrigin();
    const platform::Size vs = rt.visibleSize();
    setPosition(platform::Vec2(vo.x + vs.width * 0.5f, vo.y + vs.height * 0.5f));
    // The closed state: scale 0, opacity 0 and hidden, from which a show starts.
    setScale(0.f);
    setOpacity(0);
    setVisible(false);
    // The collision rectangle stays empty: every tap outside the button closes the popup.
    m_bEnableRectCollision = true;
    return true;
}

void UIShuffleItemPopup::initOkBtn() {
    platform::ui::PushButton* ok = makeTouchButton(kOkFrame);
    // m_pOkBtn stays null here, a case touchEvent has to allow for.
    if (!ok) return;
    ok->setPosition(m_buttonPosition);
    CustomLabel* title = CustomLabel::create(languageText(kTextOk), fontName(), m_fButtonFontSize,
                                             platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, kButtonTitleMaxWidth, false, false);
    if (title) {
        title->enableShadow(kTitleShadow, kTitleShadowOffset, 0);
        ok->setTitleLabel(title);
    } else {
        // The button is still added without its title, and a tap on it still confirms.
        platform::log("UIShuffleItemPopup: the OK button's title could not be made");
    }
    m_pBackdrop->addChild(ok, 0);
    m_pOkBtn = ok;
}

// ---- popup operations ---------------------------------------------------------------------------

bool UIShuffleItemPopup::UITouchBegan(platform::Touch&) { return true; }

void UIShuffleItemPopup::UITouchEnded(platform::Touch&) {}

void UIShuffleItemPopup::SetInfo() {}

void UIShuffleItemPopup::onAfterHideAction() {}

platform::Rect UIShuffleItemPopup::GetCollisionRect() { return m_rectCollision; }

void UIShuffleItemPopup::RunShowAction() {
    GameManager* game = GameManager::PeekInstance();
    // The children are hidden first and made visible again by setInfoBeforeShowAction; both steps
    // need the GameManager and are skipped without one.
    if (game) game->ApplyAllChildVisibleByRecursive(this, false);
    if (!setInfoBeforeShowAction()) return;
    // The popup is kept between uses, so a 1 left by the last confirmation would stop the next
    // close from cancelling the item.
    m_nConfirmed = 0;
    run(actionShow());
}

bool UIShuffleItemPopup::setInfoBeforeShowAction() {
    m_bFirstShow = false;
    if (GameManager* game = GameManager::PeekInstance()) game->ApplyAllChildVisibleByRecursive(this, true);
    return true;
}

platform::Action* UIShuffleItemPopup::actionShow() { return makeUntaggedShowAction(/*stopRunning=*/true); }

platform::Action* UIShuffleItemPopup::actionHide() { return makeUntaggedHideAction(/*stopRunning=*/true); }

float UIShuffleItemPopup::GetTimeShowAction() { return timeOfNewShow(); }

float UIShuffleItemPopup::GetTimeCloseAction() { return timeOfNewHide(); }

void UIShuffleItemPopup::cancelItem() {
    if (GameManager* game = GameManager::PeekInstance()) game->fnSuffleItemStep(kStepCancel);
}

// The close after an OK tap comes here with confirmed at 1 and so leaves the item armed; a close
// from elsewhere finds 0 and cancels first, before the HUD returns to play mode.
void UIShuffleItemPopup::RunCloseAction() {
    if (m_nConfirmed == 0) cancelItem();
    setHudMode(HUD_MODE_PLAY_GAME);
    showBackBG(false);
    run(actionHide());
}

void UIShuffleItemPopup::RunCloseActionOutSideRect() {
    // Confirmed stays 1 until the next show, so a tap outside after an accepted OK plays a sound
    // and does not cancel what was just confirmed.
    if (m_nConfirmed == 1) {
        playPopupSound(kConfirmedOutsideSound);
    } else {
        cancelItem();
    }
    setHudMode(HUD_MODE_PLAY_GAME);
    showBackBG(false);
    run(actionHide());
}

// ---- touches ------------------------------------------------------------------------------------

void UIShuffleItemPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    // Only the release counts; the press and the moves before it do nothing.
    if (type != platform::ui::kTouchEnded) return;
    if (!isVisible()) return;
    // Another popup's show or close (an action tagged 5585) takes the tap away.
    if (popupActionRunning()) return;
    // The null test matters when the button could not be made: m_pOkBtn is then null too, and a
    // null sender would pass for an OK tap.
    if (!sender || sender != m_pOkBtn) return;
    playPopupSound(kTapSound);
    // This has to be set before ClosePopup, because the close reads it: with 0 still there it
    // would cancel the item that is being confirmed.
    m_nConfirmed = 1;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
    if (GameManager* game = GameManager::PeekInstance()) game->fnSuffleItemStep(kStepConfirm);
}
