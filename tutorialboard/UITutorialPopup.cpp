// The tutorial popup's own life: its set-up (panel, text line, demo board, OK button, character),
// each showing, the OK tap and the close that starts the game level's start items. The
// demonstration loop that a showing starts is in UITutorialPopupScripts.cpp.
//
// Invariants: the set-up stops at the first step that fails; every showing reads the demonstration
// level anew and stops every action of the board, the panel and the popup before it builds; the
// hide stops them all again before it fades, so nothing of the demonstration runs after it; a
// showing without a first area never shows the popup and closes it through the popup manager.
#include "tutorialboard/UITutorialPopup.h"

#include <new>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "level/CMapParser.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/text.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;

namespace {

// The text line: its first text (kept for levels outside the demonstration table), place and width.
constexpr const char* kDefaultText = "A new level be added shortly";
const platform::Vec2 kTextPosition(0.f, -130.f);
constexpr float kTextMaxWidth = 500.f;
constexpr platform::Color4B kTextColour(255, 255, 255, 255);

// The demo board's place on the panel.
const platform::Vec2 kBoardPosition(0.f, 100.f);

// The OK button.
constexpr const char* kOkFrame = "a_bt_01.png";
constexpr int kOkTextRow = 13;
const platform::Vec2 kOkPosition(0.f, -270.f);
constexpr float kOkTitleMaxWidth = 100.f;
constexpr platform::Color4B kOkTitleShadow(0, 0, 0, 255);
const platform::Size kOkTitleShadowOffset(2.f, -2.f);
constexpr int kOkTitleShadowBlur = 0;
constexpr const char* kOkSound = "OK_Btn";

// The character stands on the bottom edge of the screen, left of the board.
constexpr const char* kCharacterFrame = "a_character_01.png";
constexpr float kCharacterX = -450.f;
const platform::Vec2 kMiddleOfBottomEdge(0.5f, 0.f);

// Show and hide.
constexpr float kShowTime = 0.1f;
constexpr float kHideTime = 0.1f;

// The centre of the visible area.
platform::Vec2 visibleCentre() {
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Vec2 vo = rt.visibleOrigin();
    const platform::Size vs = rt.visibleSize();
    return platform::Vec2(vo.x + vs.width / 2.f, vo.y + vs.height / 2.f);
}

// True when the level reader's demo set holds a first area.
bool demoSetHasFirstArea() {
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser && parser->getMapDataTuto(0) != nullptr;
}

}  // namespace

UITutorialPopup::UITutorialPopup() = default;

UITutorialPopup::~UITutorialPopup() = default;

// ---- set-up -------------------------------------------------------------------------------------

bool UITutorialPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    if (!setDefaultInfo()) return false;
    if (!initPuzzlePlayTuto()) return false;
    if (!initOkBtn()) return false;
    return initCharacterImg();
}

bool UITutorialPopup::initBackGround() {
    platform::SpriteNode* panel = platform::SpriteNode::create();
    if (!panel) {
        platform::log("UITutorialPopup: the panel could not be made");
        return false;
    }
    addChild(panel);
    m_pBoard = panel;
    CustomLabel* text = CustomLabel::create(kDefaultText, fontName(), m_fTextFontSize, platform::Size(0.f, 0.f),
                                            platform::TextHAlign::Center, platform::TextVAlign::Center,
                                            kTextMaxWidth, false, false);
    if (!text) {
        platform::log("UITutorialPopup: the text line could not be made");
        return false;
    }
    text->setPosition(kTextPosition);
    text->setTextColor(kTextColour);
    panel->addChild(text);
    m_pTextLabel = text;
    return true;
}

bool UITutorialPopup::setDefaultInfo() {
    const platform::Vec2 centre = visibleCentre();
    setScale(0.f);
    setOpacity(0);
    setVisible(false);
    setPosition(centre);
    m_rectCollision = platform::Rect(centre.x, centre.y, 0.f, 0.f);
    m_bEnableRectCollision = false;
    return true;
}

bool UITutorialPopup::initPuzzlePlayTuto() {
    auto* board = new (std::nothrow) PuzzlePlaytuto();
    if (!board) {
        platform::log("UITutorialPopup: the demo board could not be made");
        return false;
    }
    board->initPuzzle();
    // The popup's scale replaces the fit initPuzzle chose.
    board->setPosition(kBoardPosition);
    board->setScale(m_fBoardScale);
    m_pBoard->addChild(board);
    board->release();  // the panel holds it now
    board->stopActions();
    m_pPuzzlePlayTuto = board;
    return true;
}

bool UITutorialPopup::initOkBtn() {
    platform::ui::PushButton* ok = makeTouchButton(kOkFrame);
    if (!ok) return false;
    ok->setPosition(kOkPosition);
    m_pBoard->addChild(ok);
    m_pOkButton = ok;
    CustomLabel* title = CustomLabel::create(languageText(kOkTextRow), fontName(), m_fOkFontSize,
                                             platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, kOkTitleMaxWidth, false, false);
    if (!title) {
        platform::log("UITutorialPopup: the OK button's title could not be made");
        return false;
    }
    title->enableShadow(kOkTitleShadow, kOkTitleShadowOffset, kOkTitleShadowBlur);
    return ok->setTitleLabel(title);
}

bool UITutorialPopup::initCharacterImg() {
    platform::SpriteNode* character = platform::SpriteNode::createWithFrameName(kCharacterFrame);
    if (!character) {
        platform::log("UITutorialPopup: no character frame %s", kCharacterFrame);
        return false;
    }
    character->setAnchorPoint(kMiddleOfBottomEdge);
    character->setPosition(
        platform::Vec2(kCharacterX, -platform::Runtime::instance().visibleSize().height / 2.f));
    m_pBoard->addChild(character);
    m_pCharacter = character;
    return true;
}

void UITutorialPopup::onEnter() { UIBasePopup::onEnter(); }

void UITutorialPopup::onExit() { UIBasePopup::onExit(); }

void UITutorialPopup::update(float) {}

// ---- popup operations ---------------------------------------------------------------------------

bool UITutorialPopup::UITouchBegan(platform::Touch&) { return false; }

void UITutorialPopup::UITouchEnded(platform::Touch&) {}

void UITutorialPopup::SetInfo() {}

platform::Rect UITutorialPopup::GetCollisionRect() { return platform::Rect(); }

void UITutorialPopup::RunShowAction() {
    if (!setInfoBeforeShowAction()) {
        // Nothing to show. The popup manager's ordinary close takes the popup off the open list
        // after its close time, and its hide still clears the board and starts the start items.
        platform::log("UITutorialPopup: demo %d has no area; the popup closes", m_nStage);
        if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
        return;
    }
    showBackBG(true);
    run(actionShow());
}

bool UITutorialPopup::setInfoBeforeShowAction() {
    PuzzlePlay* game = currentBoard();
    if (!game || !m_pPuzzlePlayTuto) {
        platform::log("UITutorialPopup: no %s board to take the demonstration from", game ? "demo" : "game");
        return false;
    }
    m_nStage = game->getMapIndex();
    m_pPuzzlePlayTuto->ClearMap();
    m_pPuzzlePlayTuto->Start_SelectStage(m_nStage);
    m_pPuzzlePlayTuto->stopActions();
    m_pBoard->stopActions();
    stopActions();
    if (!demoSetHasFirstArea()) return false;
    remake_tutorial();
    return true;
}

platform::Action* UITutorialPopup::actionShow() {
    platform::Action* show = makeUntaggedShowAction(/*stopRunning=*/true);
    if (show) show->setTag(kPopupActionTag);
    return show;
}

platform::Action* UITutorialPopup::actionHide() {
    if (demoSetHasFirstArea()) playOpenAndCloseSound();
    stopActionsByTag(kPopupActionTag);
    if (m_pPuzzlePlayTuto) m_pPuzzlePlayTuto->stopActions();
    if (m_pBoard) m_pBoard->stopActions();
    stopActions();
    platform::Action* hide = act::sequence({
        act::together({act::fadeOut(kHideTime), act::scaleTo(kHideTime, 0.f)}),
        act::call([this] { onAfterHideAction(); }),
        act::hide(),
    });
    if (hide) hide->setTag(kPopupActionTag);
    return hide;
}

float UITutorialPopup::GetTimeShowAction() { return timeOfNewShow(); }

float UITutorialPopup::GetTimeCloseAction() { return timeOfNewHide(); }

void UITutorialPopup::RunCloseAction() { run(actionHide()); }

void UITutorialPopup::RunCloseActionOutSideRect() { run(actionHide()); }

void UITutorialPopup::onAfterHideAction() {
    showBackBG(false);
    if (m_pPuzzlePlayTuto) m_pPuzzlePlayTuto->ClearMap();
    if (GameManager* game = GameManager::PeekInstance()) game->StartItem_Maker();
}

// ---- touches ------------------------------------------------------------------------------------

void UITutorialPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!isVisible() || type != platform::ui::kTouchEnded || popupActionRunning()) return;
    if (!sender || sender != m_pOkButton) return;
    playPopupSound(kOkSound);
    showBackBG(false);
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}
