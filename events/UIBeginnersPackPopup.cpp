// The beginner pack offer (see UIBeginnersPackPopup.h): its grid, its timer and the timer's
// per-frame refresh.
#include "events/UIBeginnersPackPopup.h"

#include <string>

#include "common/CustomLabel.h"
#include "platform/geometry.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "savedata/UserSaveData.h"

namespace {

// The pack picture.
constexpr const char* kPackPictureFrame = "beginnersPack_imege01.png";
const platform::Vec2 kPackPicturePosition(450.f, 325.f);
constexpr float kPackPictureScale = 1.1f;

// The infinite-heart time over the coins, beside the picture.
const platform::Vec2 kContentsPosition(690.f, 315.f);
constexpr float kContentsFontSize = 32.f;
// Splits the one contents label into two lines, the heart time above and the coin count below.
constexpr const char* kContentsSeparator = "\n";

// The plus sign between the picture and the items.
constexpr const char* kPlusText = "+";
const platform::Vec2 kPlusPosition(545.f, 235.f);
constexpr float kPlusFontSize = 50.f;
constexpr float kPlusMaxWidth = 45.f;
constexpr platform::Color4B kWhite(255, 255, 255, 255);

// The in-game items in a row below.
struct Cell {
    // Both the picture and the count of a cell are looked up by this kind, so the order of the
    // table only decides which place an item gets.
    DataInfo::eRewardItemKind kind;
    platform::Vec2 at;
};
// The icons stand 100 apart at one height. initReward walks the whole table, so an entry added
// here gets its icon without any other change.
const Cell kItemCells[] = {
    {DataInfo::REWARD_INGAME_ITEM_1, {390.f, 180.f}},
    {DataInfo::REWARD_INGAME_ITEM_2, {490.f, 180.f}},
    {DataInfo::REWARD_INGAME_ITEM_3, {590.f, 180.f}},
    {DataInfo::REWARD_INGAME_ITEM_4, {690.f, 180.f}},
};

// The timer plate and its text, a little below the plate's centre.
constexpr const char* kTimerFrame = "specialPakage_timer_02.png";
const platform::Vec2 kTimerPosition(427.5f, 455.f);
constexpr float kTimerTextDrop = 3.f;
constexpr float kTimerFontSize = 30.f;
constexpr float kTimerMaxWidth = 300.f;

}  // namespace

UIBeginnersPackPopup::UIBeginnersPackPopup() : UIPackOfferPopup(kTextTitle, kPackName) {}

// Looked up anew on each call and possibly null, so both readers below test it before use.
DataInfo* UIBeginnersPackPopup::packTopic() const { return UserSaveData::PeekDataInfo(UserSaveData::BEGINNERS_PACK); }

// Without the topic this gives default-made contents, so the build goes on instead of stopping.
DataInfo::tPackContents UIBeginnersPackPopup::packContents() const {
    DataInfo* topic = packTopic();
    return topic ? topic->GetBeginnersPackItems() : DataInfo::tPackContents();
}

// Gives the first text of the label in initTimer and then each refresh in update; without the
// topic the text is empty.
std::string UIBeginnersPackPopup::timerText() const {
    DataInfo* topic = packTopic();
    return topic ? topic->GetStringBeginnersPackRemainTimer() : std::string();
}

// ---- the build ----------------------------------------------------------------------------------

bool UIBeginnersPackPopup::initReward() {
    // One copy of the contents serves the label and all the icons, so their counts agree. They are
    // set at the build, and update does not refresh them.
    const DataInfo::tPackContents pack = packContents();
    // A piece that fails clears this flag but does not end the build, so the later pieces are
    // still made and the caller gets false at the end.
    bool all = true;

    m_pPackPicture = platform::SpriteNode::createWithFrameName(kPackPictureFrame);
    if (m_pPackPicture) {
        m_pPackPicture->setPosition(kPackPicturePosition);
        m_pPackPicture->setScale(kPackPictureScale);
        m_pBoard->addChild(m_pPackPicture);
    } else {
        platform::log("UIBeginnersPackPopup: no picture %s", kPackPictureFrame);
        all = false;
    }

    const std::string contents =
        rewardText(DataInfo::REWARD_HEART_INF_TIME, countOf(pack.Items, DataInfo::REWARD_HEART_INF_TIME)) +
        kContentsSeparator + rewardText(DataInfo::REWARD_COIN, countOf(pack.Items, DataInfo::REWARD_COIN));
    m_pContentsLabel = makeLabel(contents, kContentsFontSize, 0.f);
    if (m_pContentsLabel) {
        m_pContentsLabel->setPosition(kContentsPosition);
        m_pBoard->addChild(m_pContentsLabel);
    } else {
        all = false;
    }

    m_pPlusLabel = makeLabel(kPlusText, kPlusFontSize, kPlusMaxWidth);
    if (m_pPlusLabel) {
        m_pPlusLabel->setTextColor(kWhite);
        m_pPlusLabel->setPosition(kPlusPosition);
        m_pBoard->addChild(m_pPlusLabel);
    } else {
        all = false;
    }

    for (const Cell& cell : kItemCells) {
        // The call stands left of the && so that it runs even after a failure. If the second icon
        // fails, the flag turns false, yet the third and fourth are still added; with the flag
        // first they would be skipped.
        all = addRewardIcon(cell.kind, countOf(pack.Items, cell.kind), cell.at) != nullptr && all;
    }
    return all;
}

bool UIBeginnersPackPopup::initExtras() { return initTimer(); }

// The plate comes first because the text is its child and is placed from its size. Unlike
// initReward, this stops at the first failure, and a failed text leaves the plate on the board.
bool UIBeginnersPackPopup::initTimer() {
    m_pTimerPicture = platform::SpriteNode::createWithFrameName(kTimerFrame);
    if (!m_pTimerPicture) {
        platform::log("UIBeginnersPackPopup: no picture %s", kTimerFrame);
        return false;
    }
    m_pTimerPicture->setPosition(kTimerPosition);
    m_pBoard->addChild(m_pTimerPicture);

    m_pTimerLabel = CustomLabel::create(timerText(), fontName(), kTimerFontSize, platform::Size(0.f, 0.f),
                                        platform::TextHAlign::Center, platform::TextVAlign::Center, kTimerMaxWidth,
                                        /*keepFitting=*/true, false);
    if (!m_pTimerLabel) {
        platform::log("UIBeginnersPackPopup: the timer text could not be made");
        return false;
    }
    const platform::Size& plate = m_pTimerPicture->contentSize();
    // The place is in the plate's own space, not the board's: a plate of 300 x 60 would put the
    // text at (150, 27).
    m_pTimerLabel->setPosition(platform::Vec2(plate.width * 0.5f, plate.height * 0.5f - kTimerTextDrop));
    m_pTimerPicture->addChild(m_pTimerLabel);
    return true;
}

// ---- the timer ----------------------------------------------------------------------------------

void UIBeginnersPackPopup::onEnter() {
    UIPackOfferPopup::onEnter();
    // Entering the scene starts the update, whether or not the popup is shown; onExit stops it
    // before the base's own exit.
    scheduleUpdate();
}

void UIBeginnersPackPopup::onExit() {
    unscheduleUpdate();
    UIPackOfferPopup::onExit();
}

void UIBeginnersPackPopup::update(float) {
    // While the popup is hidden the topic is not read. Only the text changes here; running out of
    // time closes nothing in this method.
    if (isVisible() && m_pTimerLabel) m_pTimerLabel->setString(timerText());
}
