// The magic pass page (see UIMagicPassPagePopup.h): its build in the one order both popups share,
// and the touch handler of its two buttons.
//
// Invariants kept here: a builder that cannot make its node fails the whole build (the popup
// manager then has no popup of that number); the pictures and labels are made once and never
// replaced, so the accessors stay valid for the run.
#include "events/UIMagicPassPagePopup.h"

#include "common/CustomLabel.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "ui/UIManager.h"

namespace {

// The layout, on the board.
const platform::Vec2 kBodyPosition(383.f, 180.f);
constexpr const char* kOkFrame = "a_bt_01.png";
const platform::Vec2 kOkPosition(383.f, 85.f);
const platform::Vec2 kClosePosition(726.f, 510.f);

// The centre pictures: the free reward, the arrow and the gold reward (placed by the popup).
constexpr const char* kFreePictureFrame = "guide_item_01.png";
const platform::Vec2 kFreePicturePosition(200.f, 310.f);
constexpr const char* kArrowFrame = "guide_item_arow.png";
const platform::Vec2 kArrowPosition(360.f, 320.f);
constexpr const char* kGoldPictureFrame = "guide_item_02.png";
constexpr float kCentrePictureScale = 0.9f;

// The body text: white, centred, fitted to the board's inner width.
constexpr float kBodyFontSize = 40.f;
constexpr float kBodyMaxWidth = 700.f;
constexpr platform::Color4B kBodyColour(255, 255, 255, 255);

}  // namespace

UIMagicPassPagePopup::UIMagicPassPagePopup(const tPageTexts& texts, const platform::Vec2& goldPicturePosition)
    : UIStandardPopup(kBoardFrame, /*rectCollision=*/true), m_tTexts(texts), m_posGoldPicture(goldPicturePosition) {}

// ---- the build ----------------------------------------------------------------------------------

bool UIMagicPassPagePopup::init() {
    loadSheets({kPassSheet1, kPassSheet2}, /*always=*/false);
    // The title comes before the layout, so the base's build order is spelled out here.
    if (!UIBasePopup::init() || !initBackGround() || !initTitleLB() || !setDefaultInfo()) return false;
    return initOkBtn() && initCloseBtn() && initCentrePictures() && initBodyLB();
}

bool UIMagicPassPagePopup::initTitleLB() { return makeBoardTitle(m_tTexts.title) != nullptr; }

bool UIMagicPassPagePopup::initOkBtn() {
    m_pOkButton = makeTouchButton(kOkFrame);
    if (!m_pOkButton) return false;
    m_pOkButton->setPosition(kOkPosition);
    m_pBoard->addChild(m_pOkButton);
    return setButtonCaption(m_pOkButton, languageText(m_tTexts.okCaption));
}

bool UIMagicPassPagePopup::initCloseBtn() {
    m_pCloseButton = makeCloseButton(kClosePosition);
    return m_pCloseButton != nullptr;
}

bool UIMagicPassPagePopup::initCentrePictures() {
    struct Picture {
        const char* frame;
        platform::Vec2 position;
    };
    const Picture pictures[] = {
        {kFreePictureFrame, kFreePicturePosition},
        {kArrowFrame, kArrowPosition},
        {kGoldPictureFrame, m_posGoldPicture},
    };
    for (const Picture& p : pictures) {
        platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(p.frame);
        if (!sprite) {
            platform::log("%s: no picture %s", typeName(), p.frame);
            return false;
        }
        sprite->setPosition(p.position);
        sprite->setScale(kCentrePictureScale);
        m_pBoard->addChild(sprite);
        m_vecCentrePictures.push_back(sprite);
    }
    return true;
}

bool UIMagicPassPagePopup::initBodyLB() {
    m_pBodyLabel = CustomLabel::create(languageText(m_tTexts.body), fontName(), kBodyFontSize,
                                       platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                       platform::TextVAlign::Center, kBodyMaxWidth, false, false);
    if (!m_pBodyLabel) {
        platform::log("%s: the body text could not be made", typeName());
        return false;
    }
    m_pBodyLabel->setTextColor(kBodyColour);
    m_pBodyLabel->setPosition(kBodyPosition);
    m_pBoard->addChild(m_pBodyLabel);
    return true;
}

// ---- the buttons --------------------------------------------------------------------------------

void UIMagicPassPagePopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender || (sender != m_pOkButton && sender != m_pCloseButton)) return;
    if (!acceptButtonTouch(type)) return;
    if (sender == m_pOkButton) {
        onOkButton();
        return;
    }
    closeTopPopup();
}

void UIMagicPassPagePopup::onOkButton() { closeTopPopup(); }

void UIMagicPassPagePopup::closeTopPopup() {
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}
