// The common way of the shop, task and event popups (see UIStandardPopup.h): the board, the show
// and close with their HUD modes and closing marker, the button rule and the shared builders of
// titles, captions and close buttons.
//
// Invariants: a show refused by setInfoBeforeShowAction changes neither the HUD mode nor the dark
// back, leaves the popup hidden at scale 0 with no show or hide running, and marks the refusal for
// the popup manager (cleared by the next accepted show). Showing and hiding "every node" walks the
// whole subtree below the popup but never the inner pictures of a button widget, whose own look
// decides which of them shows.
#include "ui/UIStandardPopup.h"

#include <cstddef>
#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "ui/UIBaseBtn.h"

namespace {
constexpr const char* kSheetExtension = ".plist";
constexpr const char* kTextureExtension = ".png";
// The full-screen title: white with a dark outline.
constexpr platform::Color4B kScreenTitleText(255, 255, 255, 255);
constexpr platform::Color4B kScreenTitleOutline(64, 14, 54, 255);
constexpr int kScreenTitleOutlineWidth = 5;
const platform::Vec2 kSpecialBoardTitlePosition(427.5f, 535.f);
constexpr platform::Color4B kSpecialBoardTitleText(255, 255, 255, 255);
constexpr platform::Color4B kSpecialBoardTitleOutline(157, 28, 109, 255);
constexpr int kSpecialBoardTitleOutlineWidth = 5;
// The caption's shadow.
constexpr platform::Color4B kCaptionShadow(0, 0, 0, 255);
const platform::Size kCaptionShadowOffset(2.f, -2.f);
constexpr int kCaptionShadowBlur = 0;
// A popup's body text.
constexpr platform::Color4B kBodyText(255, 255, 255, 255);
// The curtains of a full-screen shop-sheet popup: the sides this far from the left and right edges
// and this far below the top (the right one mirrored), the top one this far below the top.
constexpr const char* kSideCurtainFrame = "shop_deco_01.png";
constexpr const char* kTopCurtainFrame = "shop_deco_02.png";
constexpr float kCurtainFromSide = 163.5f;
constexpr float kCurtainFromTop = 285.f;
constexpr float kTopCurtainFromTop = 59.5f;
constexpr float kMirrored = -1.f;

// Sets the visibility of every node below `node` (not `node` itself), deepest first; the inner
// pictures of a widget are left to the widget.
void setSubtreeVisible(platform::Node* node, bool visible) {
    // A copy, in case a visibility override changes the tree while it is walked.
    const std::vector<platform::Node*> children = node->children();
    for (platform::Node* child : children) {
        if (child->isWidgetPart()) continue;
        setSubtreeVisible(child, visible);
        child->setVisible(visible);
    }
}

// The tag walk without a root game layer: `node` and every node below it whose tag is one of
// `tags`; the inner pictures of a widget are left to the widget.
void setTaggedVisible(platform::Node* node, bool visible, const std::set<int>& tags) {
    const std::vector<platform::Node*> children = node->children();
    for (platform::Node* child : children) {
        if (!child->isWidgetPart()) setTaggedVisible(child, visible, tags);
    }
    if (tags.count(node->tag()) != 0) node->setVisible(visible);
}
}  // namespace

UIStandardPopup::UIStandardPopup(const char* boardFrame, bool rectCollision)
    : m_pBoardFrame(boardFrame), m_bRectCollision(rectCollision) {}

bool UIStandardPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIStandardPopup::UITouchBegan(platform::Touch&) { return true; }

void UIStandardPopup::UITouchEnded(platform::Touch&) {}

void UIStandardPopup::RunShowAction() {
    setContentsVisible(false);
    if (!setInfoBeforeShowAction()) {
        // Nothing of the show happens: no HUD change, no dark back, and whatever show or hide was
        // running stops, so the popup is left hidden at scale 0.
        m_bShowRefused = true;
        stopActionsByTag(kPopupActionTag);
        setVisible(false);
        setScale(0.f);
        platform::log("%s: the show was refused; the popup stays hidden", typeName());
        return;
    }
    m_bShowRefused = false;
    resetCloseMarker();
    showBackBG(true);
    setHudMode(showHudMode());
    run(actionShow());
}

void UIStandardPopup::RunCloseAction() {
    // A popup closed on the way to another one leaves the HUD and the dark back to it.
    if (closesPlainly()) {
        setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
        showBackBG(false);
    }
    run(actionHide());
}

void UIStandardPopup::RunCloseActionOutSideRect() {
    setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    showBackBG(false);
    run(actionHide());
}

float UIStandardPopup::GetTimeShowAction() { return timeOfNewShow(); }

float UIStandardPopup::GetTimeCloseAction() { return timeOfNewHide(); }

platform::Rect UIStandardPopup::GetCollisionRect() {
    return m_bRectCollision ? m_rectCollision : UIBasePopup::GetCollisionRect();
}

void UIStandardPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIStandardPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes a popup without rectangle collision.
    if (!m_bRectCollision) m_bEnableRectCollision = false;
    return true;
}

bool UIStandardPopup::initBackGround() { return makeBoard(m_pBoardFrame); }

bool UIStandardPopup::setInfoBeforeShowAction() {
    SetInfo();
    m_bFirstShow = false;
    if (m_pTitle) m_pTitle->setPosition(m_posTitle);
    setContentsVisible(true);
    return true;
}

void UIStandardPopup::onAfterHideAction() {}

platform::Action* UIStandardPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIStandardPopup::actionHide() { return makeDefaultHideAction(); }

eHUD_MOD UIStandardPopup::showHudMode() const { return HUD_MODE_HIDE_ALL; }

void UIStandardPopup::resetCloseMarker() { m_bChainedClose = false; }

bool UIStandardPopup::closesPlainly() const { return !m_bChainedClose; }

void UIStandardPopup::loadSheets(std::initializer_list<const char*> sheets, bool always) {
    platform::FrameCache& cache = platform::frameCache();
    for (const char* sheet : sheets) {
        std::string base = sheet;
        const std::string ext = kSheetExtension;
        if (base.size() >= ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0) {
            base.resize(base.size() - ext.size());
        }
        const std::string plist = base + kSheetExtension;
        if (!always && cache.isSheetLoaded(plist)) continue;
        cache.addSheet(plist, base + kTextureExtension);
    }
}

bool UIStandardPopup::makeScreenBoard(const char* frame) {
    platform::SpriteNode* board = platform::SpriteNode::createWithFrameName(frame);
    if (!board) {
        platform::log("%s: no board frame %s", typeName(), frame);
        return false;
    }
    board->setContentSize(platform::Runtime::instance().visibleSize());
    board->setOpacity(0);
    addChild(board, 0);
    m_pBoard = board;
    return true;
}

CustomLabel* UIStandardPopup::makeBoardTitle(int index) {
    CustomLabel* title = makeLevelTitle(languageText(index));
    if (!title) return nullptr;
    m_posTitle = platform::Vec2(kBoardTitleX, kBoardTitleY);
    title->setPosition(m_posTitle);
    if (m_pBoard) {
        m_pBoard->addChild(title);
    } else {
        addChild(title);
    }
    m_pTitle = title;
    return title;
}

CustomLabel* UIStandardPopup::makeSpecialBoardTitle(int index) {
    CustomLabel* title = makeBoardTitle(index);
    if (!title) return nullptr;
    title->setTextColor(kSpecialBoardTitleText);
    title->enableOutline(kSpecialBoardTitleOutline, kSpecialBoardTitleOutlineWidth);
    m_posTitle = kSpecialBoardTitlePosition;
    title->setPosition(m_posTitle);
    return title;
}

CustomLabel* UIStandardPopup::makeScreenTitle(int index) {
    CustomLabel* title = makeLevelTitle(languageText(index));
    if (!title) return nullptr;
    title->setTextColor(kScreenTitleText);
    title->enableOutline(kScreenTitleOutline, kScreenTitleOutlineWidth);
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    m_posTitle = platform::Vec2(vs.width * 0.5f, vs.height - kScreenTitleTopGap);
    title->setPosition(m_posTitle);
    // The full-screen board covers the visible screen, so its own space is the screen's.
    if (m_pBoard) {
        m_pBoard->addChild(title);
    } else {
        addChild(title);
    }
    m_pTitle = title;
    return title;
}

platform::SpriteNode* UIStandardPopup::placePicture(platform::Node* parent, const char* frame, const platform::Vec2& at) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) {
        platform::log("%s: no picture %s", typeName(), frame);
        return nullptr;
    }
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

bool UIStandardPopup::makeScreenCurtains() {
    if (!m_pBoard) {
        platform::log("%s: no board for the curtains", typeName());
        return false;
    }
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    platform::SpriteNode* left =
        placePicture(m_pBoard, kSideCurtainFrame, platform::Vec2(kCurtainFromSide, vs.height - kCurtainFromTop));
    platform::SpriteNode* top =
        placePicture(m_pBoard, kTopCurtainFrame, platform::Vec2(vs.width / 2.f, vs.height - kTopCurtainFromTop));
    platform::SpriteNode* right = placePicture(
        m_pBoard, kSideCurtainFrame, platform::Vec2(vs.width - kCurtainFromSide, vs.height - kCurtainFromTop));
    if (!left || !top || !right) return false;
    right->setScaleX(kMirrored);
    return true;
}

void UIStandardPopup::setBoardCollisionRect() {
    if (!m_pBoard) return;
    const platform::Size& board = m_pBoard->contentSize();
    const platform::Vec2 centre = position();
    m_rectCollision =
        platform::Rect(centre.x - board.width / 2.f, centre.y - board.height / 2.f, board.width, board.height);
}

platform::ui::PushButton* UIStandardPopup::makeCloseButton(const platform::Vec2& position) {
    platform::ui::PushButton* button = makeTouchButton(kCloseButtonFrame);
    if (!button) return nullptr;
    button->setPosition(position);
    if (m_pBoard) {
        m_pBoard->addChild(button);
    } else {
        addChild(button);
    }
    return button;
}

bool UIStandardPopup::setButtonCaption(platform::ui::PushButton* button, const std::string& text, float fontSize,
                                       float maxWidth) {
    if (!button) return false;
    CustomLabel* caption = CustomLabel::create(text, fontName(), fontSize, platform::Size(0.f, 0.f),
                                               platform::TextHAlign::Center, platform::TextVAlign::Center, maxWidth,
                                               false, false);
    if (!caption) {
        platform::log("%s: a button caption could not be made", typeName());
        return false;
    }
    caption->enableShadow(kCaptionShadow, kCaptionShadowOffset, kCaptionShadowBlur);
    return button->setTitleLabel(caption);
}

CustomLabel* UIStandardPopup::makeBoardBody(int index, float fontSize, float maxWidth, const platform::Vec2& at) {
    if (!m_pBoard) {
        platform::log("%s: no board for the body text", typeName());
        return nullptr;
    }
    CustomLabel* body = CustomLabel::create(languageText(index), fontName(), fontSize, platform::Size(0.f, 0.f),
                                            platform::TextHAlign::Center, platform::TextVAlign::Center, maxWidth,
                                            false, false);
    if (!body) {
        platform::log("%s: the body text could not be made", typeName());
        return nullptr;
    }
    body->setTextColor(kBodyText);
    body->setPosition(at);
    m_pBoard->addChild(body);
    return body;
}

bool UIStandardPopup::acceptButtonTouch(platform::ui::TouchEventType type) {
    if (type != platform::ui::kTouchEnded) return false;
    if (!isVisible() || popupActionRunning()) return false;
    playPopupSound("OK_Btn");
    return true;
}

void UIStandardPopup::setContentsVisible(bool visible) { setSubtreeVisible(this, visible); }

void UIStandardPopup::setTaggedContentsVisible(bool visible, const std::set<int>& tags) {
    if (GameManager* game = GameManager::PeekInstance()) {
        game->ApplyAllChildVisibleByTagRecursive(this, visible, tags);
        return;
    }
    setTaggedVisible(this, visible, tags);
}

void UIStandardPopup::raiseHudButton(eUI_TYPE id, int globalZ) {
    UIManager* ui = UIManager::PeekInstance();
    UIBaseBtn* button = ui ? ui->FindUIBtn(id) : nullptr;
    if (!button) return;
    if (GameManager* game = GameManager::PeekInstance()) game->ApplyAllChildGlobalZorderByRecursive(button, globalZ);
}

void UIStandardPopup::closeAndOpen(ePOPUPTYPE next) {
    m_bChainedClose = true;
    UIManager* ui = UIManager::GetInstance();
    if (!ui) return;
    ui->ClosePopup(false);
    ui->OpenPopup(next);
}
