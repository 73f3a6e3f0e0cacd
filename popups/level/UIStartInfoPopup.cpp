// The level start popup: its construction, its show (the visible set, the missions, the reset of
// the booster choice), its title, its start / start-with-ad / close taps and what each close does.
// The booster row lives in UIStartInfoPopupBoosters.cpp.
//
// Invariants: the show and hide are built anew at every call and never tagged; a start with a heart
// takes the chosen boosters from stock only after Start_SelectStage; a start with an ad spends
// nothing until its reward; every show drops a pending start with an ad; language texts are used
// as formats only through textformat (never handed to printf as they stand).
#include "popups/level/UIStartInfoPopup.h"

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board/MissionInfo.h"
#include "bridge/ADSManager.h"
#include "common/CustomLabel.h"
#include "common/TextFormat.h"
#include "hud/HudTypes.h"
#include "level/CMapParser.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "popups/level/MissionIconRow.h"
#include "popups/shop/UIBuyBoosterPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

// The title.
constexpr float kTitleX = 383.f;
constexpr float kTitleY = 500.f;
constexpr const char* kTitlePlaceholder = "TITLE";
constexpr const char* kLevelPrefix = "Level ";
// From this many cleared levels the next stage comes from the ceiling and the title from text 311.
constexpr int kCeilingClearCount = 1300;
constexpr int kTextCeilingTitle = 311;

// The missions panel and its icons (icons on the panel, labels inside each icon).
constexpr const char* kMissionBoardFrame = "start_goal.png";
constexpr float kMissionBoardY = 360.f;
constexpr const char* kDummyIconFrame = "icon_mission_dummy.png";
// The icons are anchored at their bottom edge, so this places that edge at a fifth of the panel's
// height.
constexpr float kIconHeightRatio = 0.2f;
constexpr float kIconScale = 1.3f;
// These offsets run sideways from the panel's centre, so the missions form a row and not a column.
constexpr float kTwoMissionOffset = 80.f;
constexpr float kThreeMissionOffset = 110.f;
constexpr float kLabelOffsetX = 30.f;
constexpr float kLabelOffsetY = -20.f;
constexpr float kLabelFontSize = 30.f;
constexpr float kLabelMaxWidth = 80.f;

// The buttons.
constexpr const char* kStartFrame = "a_bt_01.png";
constexpr const char* kStartAdsFrame = "a_bt_02.png";
constexpr const char* kStartAdsIconFrame = "a_bt_icon01.png";
constexpr const char* kStartAdsBlankFrame = "start_adblank.png";
constexpr const char* kCloseFrame = "a_bt_x.png";
// With both start buttons up, each stands 150 to one side of the place a single one takes: 383 -
// 150 = 233 and 383 + 150 = 533.
const platform::Vec2 kStartAlone(383.f, 85.f);
const platform::Vec2 kStartBeside(233.f, 85.f);
const platform::Vec2 kStartAds(533.f, 85.f);
const platform::Vec2 kClosePosition(726.f, 510.f);
const platform::Vec2 kAdsBlankPosition(300.f, -10.f);
constexpr float kAdsIconX = 0.7f;
constexpr float kAdsIconRotation = 14.f;
constexpr float kAdsTitleX = 0.315f;
constexpr int kTextStart = 3;
constexpr float kButtonTitleFontSize = 45.f;
constexpr float kStartTitleMaxWidth = 200.f;
constexpr float kStartAdsTitleMaxWidth = 100.f;
constexpr platform::Color4B kTitleShadow(0, 0, 0, 255);
const platform::Size kTitleShadowOffset(2.f, -2.f);

// The ad plate's two slots, each cycling through the three booster pictures.
constexpr int kSlotPictures = 3;
// The two slots hold the same three pictures one step apart, so in each turn they differ: rocket
// beside block_spe, bomb beside rocket, block_spe beside bomb.
constexpr const char* kLeftSlot[kSlotPictures] = {"block_vec_rocket0000.png", "block_bomb0000.png", "block_spe.png"};
constexpr const char* kRightSlot[kSlotPictures] = {"block_spe.png", "block_vec_rocket0000.png", "block_bomb0000.png"};
constexpr float kLeftSlotX = 0.3f;
constexpr float kRightSlotX = 0.7f;
constexpr float kSlotPictureScale = 0.35f;
constexpr float kSlotPictureTime = 0.8f;

// Feature states (the unlock topic) and the heart condition of infinite hearts.
constexpr int kFeatureClosed = 0;
constexpr int kFeaturePending = 1;
constexpr int kFeatureOpen = 2;
constexpr int kInfiniteHearts = 3;

constexpr const char* kTapSound = "OK_Btn";

// May give null; the callers here test the result and then skip the step or use a fallback.
DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }

// Without save data the count is 0, which makes the popup describe level 1.
int clearCount() {
    UserSaveData* save = UserSaveData::PeekInstance();
    return save ? save->getGameClearCount() : 0;
}

// Every booster's in-use count leaves the stock.
void takeChosenBoosters() {
    DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO);
    if (!boosters) return;
    // The in-use count is added as a negative number: a stock of 5 with 1 in use becomes 4, and a
    // booster that was not chosen has 0 in use and loses nothing.
    for (int i = 0; i < UIStartInfoPopup::kBoosterCount; ++i) boosters->AddBoosterCount(i, -boosters->GetBoosterUse(i));
}

}  // namespace

UIStartInfoPopup::UIStartInfoPopup() = default;

// ---- construction -------------------------------------------------------------------------------

bool UIStartInfoPopup::init() {
    platform::FrameCache& frames = platform::frameCache();
    // Both sheets go into the cache before any part is made, since the parts below are looked up
    // by frame name.
    if (!frames.isSheetLoaded(kStartSheet)) frames.addSheet(kStartSheet, kStartSheetTexture);
    if (!frames.isSheetLoaded(kBasketSheet)) frames.addSheet(kBasketSheet, kBasketSheetTexture);
    if (!UIBasePopup::init()) return false;
    // The board comes first and must exist: the title, the panel and the buttons are added to
    // m_pBoard without a null test.
    if (!initBackGround()) return false;
    initTitle();
    initMissionBoard();
    initBoosterOpenBtn();
    initBoosterLockBtn();
    // The basket is built here only if its feature is already open when the popup is created.
    if (featureState(DataInfo::OPEN_BASKET) == kFeatureOpen) initBoosterBasket();
    if (!setDefaultInfo()) return false;
    // The icons are children of the missions panel, so they can only be made after
    // initMissionBoard.
    initMissionIcons();
    initStartBtn();
    initStartAdsBtn();
    initCloseBtn();
    initCheckImage();
    return true;
}

bool UIStartInfoPopup::initBackGround() {
    if (!makeFadingBoard(kBoardFrame)) return false;
    // Tags decide what a show displays: RunShowAction hides the children, then
    // setInfoBeforeShowAction makes visible those whose tag is in the set it collects. A new part
    // needs a tag from that set, or it stays hidden.
    m_pBoard->setTag(kTagAlways);
    return true;
}

bool UIStartInfoPopup::setDefaultInfo() {
    placeFadedAtCentre();
    return true;
}

// Both start buttons use the same text and differ only in the width allowed, 200 and 100. The
// result may be null, and a button then goes without a title.
CustomLabel* UIStartInfoPopup::makeButtonTitle(float maxWidth) {
    CustomLabel* title = CustomLabel::create(languageText(kTextStart), fontName(), kButtonTitleFontSize,
                                             platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, maxWidth, false, false);
    if (!title) {
        platform::log("UIStartInfoPopup: a button title could not be made");
        return nullptr;
    }
    title->enableShadow(kTitleShadow, kTitleShadowOffset, 0);
    return title;
}

void UIStartInfoPopup::initTitle() {
    // The placeholder only gives the label something to hold; refreshTitle writes the real text at
    // each show and on each frame while the popup is visible.
    CustomLabel* title = makeLevelTitle(kTitlePlaceholder);
    if (!title) return;
    title->setPosition(kTitleX, kTitleY);
    title->setTag(kTagAlways);
    m_pBoard->addChild(title);
    m_pTitleLabel = title;
}

void UIStartInfoPopup::initMissionBoard() {
    platform::SpriteNode* panel = platform::SpriteNode::createWithFrameName(kMissionBoardFrame);
    if (!panel) {
        platform::log("UIStartInfoPopup: no missions panel %s", kMissionBoardFrame);
        // Without the panel initMissionIcons makes nothing, so the popup opens with no missions
        // but can still start a level.
        return;
    }
    panel->setPosition(m_pBoard->contentSize().width * 0.5f, kMissionBoardY);
    panel->setCascadeColorEnabled(true);
    // Lets a fade of the board carry on through the panel to the icons and their labels.
    panel->setCascadeOpacityEnabled(true);
    panel->setTag(kTagAlways);
    m_pBoard->addChild(panel);
    m_pMissionBoard = panel;
}

void UIStartInfoPopup::initMissionIcons() {
    if (!m_pMissionBoard) return;
    const std::string font = fontName();
    for (int i = 0; i < kMaxMissions; ++i) {
        platform::SpriteNode* icon = platform::SpriteNode::createWithFrameName(kDummyIconFrame);
        if (!icon) {
            platform::log("UIStartInfoPopup: no icon frame %s", kDummyIconFrame);
            continue;
        }
        // Anchored at the bottom middle, so that scaling by 1.3 grows the icon upwards and
        // sideways while its lower edge stays in place.
        icon->setAnchorPoint(platform::Vec2(0.5f, 0.f));
        icon->setCascadeOpacityEnabled(true);
        icon->setTag(kTagMissionIcon + i);
        m_pMissionBoard->addChild(icon);
        m_arrMissionIcon[static_cast<std::size_t>(i)] = icon;

        CustomLabel* label = CustomLabel::create("", font, kLabelFontSize, platform::Size(0.f, 0.f),
                                                 platform::TextHAlign::Left, platform::TextVAlign::Center,
                                                 kLabelMaxWidth, false, false);
        if (!label) {
            platform::log("UIStartInfoPopup: the mission label %d could not be made", i);
            continue;
        }
        const platform::Size& size = icon->contentSize();
        label->setAnchorPoint(platform::Vec2(0.f, 0.5f));
        // Measured in the icon's unscaled space, from its centre; the icon's later scale enlarges
        // the offset along with the picture.
        label->setPosition(size.width * 0.5f + kLabelOffsetX, size.height * 0.5f + kLabelOffsetY);
        label->setTag(kTagMissionLabel);
        icon->addChild(label);
        m_arrMissionLabel[static_cast<std::size_t>(i)] = label;
    }
}

void UIStartInfoPopup::initStartBtn() {
    platform::ui::PushButton* start = makeTouchButton(kStartFrame);
    if (!start) return;
    start->setPosition(kStartAlone);
    // Both start buttons begin hidden at the same place; setStartBtnsInfo decides at each show
    // which of them appear and where.
    start->setVisible(false);
    start->setTag(kTagStartBtn);
    if (CustomLabel* title = makeButtonTitle(kStartTitleMaxWidth)) start->setTitleLabel(title);
    m_pBoard->addChild(start);
    m_pStartBtn = start;
}

void UIStartInfoPopup::initStartAdsBtn() {
    platform::ui::PushButton* button = makeTouchButton(kStartAdsFrame);
    if (!button) return;
    button->setPosition(kStartAlone);
    button->setVisible(false);
    button->setTag(kTagStartAdsBtn);
    m_pBoard->addChild(button);
    m_pStartAdsBtn = button;
    const platform::Size size = button->contentSize();

    // The icon is a touch button of its own lying on the ad button, so it sends its own taps;
    // touchEvent treats them as taps on the button below.
    if (platform::ui::PushButton* icon = makeTouchButton(kStartAdsIconFrame)) {
        icon->setPosition(size.width * kAdsIconX, size.height * 0.5f);
        icon->setRotation(kAdsIconRotation);
        icon->setTag(kTagAlways);
        button->addChild(icon);
        m_pStartAdsIcon = icon;
    }
    if (platform::SpriteNode* plate = platform::SpriteNode::createWithFrameName(kStartAdsBlankFrame)) {
        plate->setPosition(kAdsBlankPosition);
        // The always tag keeps the plate ready, but it is seen only together with the ad button,
        // since a hidden parent hides its children.
        plate->setTag(kTagAlways);
        button->addChild(plate);
        m_pStartAdsBlank = plate;
        // Each slot shows one picture at a time: picture i waits i turns, shows for one turn, then
        // waits out the rest of the three-turn cycle.
        const platform::Size plateSize = plate->contentSize();
        const struct {
            const char* const* pictures;
            float x;
        } slots[] = {{kLeftSlot, kLeftSlotX}, {kRightSlot, kRightSlotX}};
        for (const auto& slot : slots) {
            for (int i = 0; i < kSlotPictures; ++i) {
                platform::SpriteNode* picture = platform::SpriteNode::createWithFrameName(slot.pictures[i]);
                if (!picture) {
                    platform::log("UIStartInfoPopup: no ad plate picture %s", slot.pictures[i]);
                    continue;
                }
                picture->setPosition(plateSize.width * slot.x, plateSize.height * 0.5f);
                picture->setScale(kSlotPictureScale);
                picture->setVisible(false);
                // This tag keeps the pictures out of the hiding done at each show, because their
                // visibility belongs to the cycle below.
                picture->setTag(kTagAdsPicture);
                plate->addChild(picture);
                // Picture 1, for example, waits 0.8 s, shows for 0.8 s and waits (3 - 1 - 1) * 0.8
                // = 0.8 s. The three waits add up to 2.4 s for each i, which keeps the pictures in
                // step over endless repeats.
                picture->run(act::forever(act::sequence({
                    act::wait(static_cast<float>(i) * kSlotPictureTime),
                    act::show(),
                    act::wait(kSlotPictureTime),
                    act::hide(),
                    act::wait(static_cast<float>(kSlotPictures - 1 - i) * kSlotPictureTime),
                })));
            }
        }
    } else {
        platform::log("UIStartInfoPopup: no ad plate %s", kStartAdsBlankFrame);
    }
    if (CustomLabel* title = makeButtonTitle(kStartAdsTitleMaxWidth)) {
        button->setTitleLabel(title);
        // The title stands left of the middle at 0.315 of the width, with the icon on the right at
        // 0.7.
        title->setPosition(size.width * kAdsTitleX, size.height * 0.5f);
    }
}

void UIStartInfoPopup::initCloseBtn() {
    platform::ui::PushButton* close = makeTouchButton(kCloseFrame);
    if (!close) return;
    close->setPosition(kClosePosition);
    close->setVisible(false);
    close->setTag(kTagAlways);
    m_pBoard->addChild(close);
    m_pCloseBtn = close;
}

bool UIStartInfoPopup::initAdsBooster() { return true; }

// ---- scene and frames ---------------------------------------------------------------------------

void UIStartInfoPopup::onEnter() {
    UIBasePopup::onEnter();
    // Asks for update on each frame while the popup is in the scene; onExit takes it back before
    // the base leaves.
    scheduleUpdate();
}

void UIStartInfoPopup::onExit() {
    unscheduleUpdate();
    UIBasePopup::onExit();
}

void UIStartInfoPopup::update(float) {
    // The popup stays in memory after a close, so this spares the refresh while it is hidden.
    // While it is open, a changed booster count or clear count shows on the next frame.
    if (!isVisible()) return;
    refreshBoosterCounts();
    refreshTitle();
}

// 12 cleared levels give "Level 13". 1300 give number 1301, set into text 311 when that text has
// exactly one integer placeholder, and "Level 1301" otherwise.
std::string UIStartInfoPopup::titleText(int clears) {
    const int level = clears + 1;
    if (clears >= kCeilingClearCount) {
        const std::string format = languageText(kTextCeilingTitle);
        // The placeholder count is checked first because the text comes from language data; a text
        // with none or several falls through to the plain title.
        if (textformat::IntegerPlaceholders(format) == 1) return textformat::FillNumbers(format, {level});
    }
    return kLevelPrefix + std::to_string(level);
}

void UIStartInfoPopup::refreshTitle() {
    if (m_pTitleLabel) m_pTitleLabel->setString(titleText(clearCount()));
}

// ---- popup operations ---------------------------------------------------------------------------

bool UIStartInfoPopup::UITouchBegan(platform::Touch&) { return false; }

void UIStartInfoPopup::UITouchEnded(platform::Touch&) {}

void UIStartInfoPopup::SetInfo() {}

void UIStartInfoPopup::onAfterHideAction() {}

platform::Rect UIStartInfoPopup::GetCollisionRect() { return m_rectCollision; }

// The level whose missions are shown, which can differ from the number in the title: from 1300
// cleared levels the stage comes from the ceiling topic, while the title goes on counting cleared
// levels.
int UIStartInfoPopup::describedLevel() const {
    const int clears = clearCount();
    if (clears < kCeilingClearCount) return clears + 1;
    DataInfo* ceiling = topic(UserSaveData::CEILING_INFO);
    // Without the topic the stage is 0, which goes through the same file check as a stage the
    // topic names.
    const int stage = ceiling ? ceiling->fnGetNextStageNumberCeilingUserData() : 0;
    if (CMapParser::HasLevelFiles(stage)) return stage;
    platform::log("UIStartInfoPopup: the ceiling names stage %d, which has no level files; describing level %d", stage,
                  clears + 1);
    return clears + 1;
}

void UIStartInfoPopup::RunShowAction() {
    GameManager* game = GameManager::PeekInstance();
    // The ad plate's pictures are left out: hiding one in the middle of its turn would leave the
    // slot empty until the next picture's turn.
    if (game) game->ApplyAllChildVisibleByRecursiveExceptTags(this, {kTagAdsPicture}, false);
    if (!setInfoBeforeShowAction()) return;
    changeBasketImg();
    // A tap sets its own type before closing. This default covers a close that comes without one,
    // which would otherwise repeat the choice of an earlier show, such as a start.
    m_eCloseType = CLOSE_TYPE_CLOSE;
    // A start with an ad whose reward never came is dropped: it spent nothing.
    if (m_pendingAds.pending) platform::log("UIStartInfoPopup: the start with an ad got no reward; dropped");
    m_pendingAds = PendingAdsStart{};
    setHudMode(HUD_MODE_HIDE_ALL);
    showBackBG(true);

    const int level = describedLevel();
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    if (!parser) {
        platform::log("UIStartInfoPopup: no level reader; no mission shown");
        // Laying out null clears away the missions of an earlier show; the popup still opens.
        setMissionInfo(nullptr);
    } else if (!CMapParser::HasLevelFiles(level)) {
        platform::log("UIStartInfoPopup: level %d has no level files; no mission shown", level);
        setMissionInfo(nullptr);
    } else {
        // This parses into the shared reader, so the header is fetched only after it and used at
        // once for the layout.
        parser->Parser_map(level);
        // The missions are laid out after the visible set has been applied, so the layout has the
        // last word on which icons are seen.
        setMissionInfo(parser->getMapDataLight());
    }

    if (DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO)) {
        // Choices do not outlive an opening: a booster picked earlier and never used would
        // otherwise be taken from stock by the next start.
        for (int i = 0; i < kBoosterCount; ++i) boosters->SetBossterUse(i, 0);
    }
    // Clears the mark of an earlier start on infinite hearts; spendHeart sets it again if this
    // start uses them.
    if (DataInfo* hearts = topic(UserSaveData::HEART_INFO)) hearts->SetGameStartHeartInf(false);
    run(actionShow());
}

bool UIStartInfoPopup::setInfoBeforeShowAction() {
    m_bFirstShow = false;
    if (m_pTitleLabel) m_pTitleLabel->setPosition(kTitleX, kTitleY);
    GameManager* game = GameManager::PeekInstance();
    if (m_pBoard) {
        // The hard-level test is given the count of cleared levels itself, not count + 1. Without
        // a GameManager the normal board is used.
        const bool hard = game && game->getMapIndex_Hard(clearCount());
        // The picture is chosen at each show, since the popup is kept while the player moves on to
        // levels of another difficulty.
        m_pBoard->setTexture(hard ? kBoardHardFile : kBoardFile);
    }
    // The set starts with the parts that do not depend on a feature; the two calls below add
    // theirs, and only then is it applied in one pass.
    std::set<int> tags{kTagAlways, kTagBasket};
    setBoosterInfo(tags);
    setStartBtnsInfo(tags);
    if (game) game->ApplyAllChildVisibleByTagRecursive(this, true, tags);
    refreshBoosterCounts();
    refreshTitle();
    return true;
}

// Adding a tag the set already holds changes nothing, so this can be used on the set that
// setInfoBeforeShowAction starts with.
void UIStartInfoPopup::setBasketInfo(std::set<int>& tags) { tags.insert(kTagBasket); }

void UIStartInfoPopup::setStartBtnsInfo(std::set<int>& tags) {
    switch (featureState(DataInfo::OPEN_START_WITH_AD)) {
        case kFeatureClosed:
            tags.insert(kTagStartBtn);
            if (m_pStartBtn) m_pStartBtn->setPosition(kStartAlone);
            break;
        // Pending and open are treated alike: the ad button appears in both, and the plain start
        // button moves left to make room for it.
        case kFeaturePending:
        case kFeatureOpen:
            tags.insert(kTagStartBtn);
            tags.insert(kTagStartAdsBtn);
            if (m_pStartBtn) m_pStartBtn->setPosition(kStartBeside);
            if (m_pStartAdsBtn) m_pStartAdsBtn->setPosition(kStartAds);
            break;
        // For a state other than the three known ones this adds no start button, and the close
        // button remains.
        default:
            break;
    }
}

// Both arguments are only read. As they are non-const references, a caller must pass variables and
// not literals; the lambda in setMissionInfo passes its own copies.
platform::Vec2 UIStartInfoPopup::computeMissionIconPosition(int& count, int& index) {
    float offset = 0.f;
    if (count == 2 && index >= 0 && index < 2) {
        offset = index == 0 ? -kTwoMissionOffset : kTwoMissionOffset;
    } else if (count == 3 && index >= 0 && index < 3) {
        // On a panel 600 wide three missions sit at x 300 - 110 = 190, 300 and 410. A single
        // mission, or an index out of range, keeps offset 0 and so the centre.
        offset = static_cast<float>(index - 1) * kThreeMissionOffset;
    }
    // Without the panel the size counts as 0 by 0, so the result is the bare offset at height 0.
    const platform::Size panel = m_pMissionBoard ? m_pMissionBoard->contentSize() : platform::Size(0.f, 0.f);
    return platform::Vec2(panel.width * 0.5f + offset, panel.height * kIconHeightRatio);
}

platform::SpriteNode* UIStartInfoPopup::getMissionIcon(int index) const {
    return index >= 0 && index < kMaxMissions ? m_arrMissionIcon[static_cast<std::size_t>(index)] : nullptr;
}

CustomLabel* UIStartInfoPopup::getMissionLabel(int index) const {
    return index >= 0 && index < kMaxMissions ? m_arrMissionLabel[static_cast<std::size_t>(index)] : nullptr;
}

void UIStartInfoPopup::setMissionInfo(const MapDataLight* head) {
    mission_icons::LayOut(head, m_arrMissionIcon, m_arrMissionLabel,
                          [this](int count, int index) { return computeMissionIconPosition(count, index); });
    const int count = head ? LevelMissionCount(*head) : 0;
    for (int i = 0; i < count; ++i) {
        // Only the icons in use are scaled, after the layout. getMissionIcon gives null past the
        // third slot or for an icon that was not made, so the loop cannot leave the array.
        if (platform::SpriteNode* icon = getMissionIcon(i)) icon->setScale(kIconScale);
    }
}

platform::Action* UIStartInfoPopup::actionShow() {
    // The tutorial call is part of the action, so it happens only when the show is run; building a
    // show just to read its length does not start the tutorial.
    return makeUntaggedShowAction(/*stopRunning=*/true, act::call([] {
        if (TutorialManager* tutorial = TutorialManager::GetInstance()) {
            tutorial->StartTutorial(DataInfo::OPEN_START_BOOSTER_1);
        }
    }));
}

platform::Action* UIStartInfoPopup::actionHide() { return makeUntaggedHideAction(/*stopRunning=*/true); }

float UIStartInfoPopup::GetTimeShowAction() { return timeOfNewShow(); }

float UIStartInfoPopup::GetTimeCloseAction() { return timeOfNewHide(); }

void UIStartInfoPopup::RunCloseAction() {
    UIManager* ui = UIManager::PeekInstance();
    // The tap handlers only record what was chosen and ask the manager to close; the consequence
    // is carried out here. Each case falls out of the switch to the same hide at the end.
    switch (m_eCloseType) {
        case CLOSE_TYPE_CLOSE: {
            PuzzlePlay* board = currentBoard();
            if (board && board->getIsPlayGame()) {
                if (GameManager* game = GameManager::PeekInstance()) game->MoveScreen_Action(nullptr, false);
            }
            setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
            showBackBG(false);
            break;
        }
        case CLOSE_TYPE_START: {
            setHudMode(HUD_MODE_START_GAME);
            showBackBG(false);
            const int level = clearCount() + 1;
            if (PuzzlePlay* board = currentBoard()) {
                board->Start_SelectStage(level);
            } else {
                platform::log("UIStartInfoPopup: no board to start level %d on", level);
            }
            // Only the stock falls here. The in-use counts keep their values through the start and
            // go back to 0 at the next show.
            takeChosenBoosters();
            break;
        }
        case CLOSE_TYPE_ADS_START:
            break;
        case CLOSE_TYPE_BUY_BOOSTER: {
            auto* buy = ui ? dynamic_cast<UIBuyBoosterPopup*>(ui->FindPopup(POPUP_BUY_BOOSTER)) : nullptr;
            // -1 stands for no booster chosen. The index is handed over before the buy popup is
            // opened, so that it is in place when the popup prepares its show.
            if (buy && m_nBuyBoosterIndex != -1) {
                buy->SetBoosterIndex(m_nBuyBoosterIndex);
                ui->OpenPopup(POPUP_BUY_BOOSTER);
            } else {
                platform::log("UIStartInfoPopup: no buy-booster popup for booster %d", m_nBuyBoosterIndex);
            }
            break;
        }
        case CLOSE_TYPE_HEART_LACK:
            if (ui) ui->OpenPopup(POPUP_HEART_LACK);
            break;
    }
    run(actionHide());
}

// Does not look at the recorded close type: this route leads back to the home screen and starts
// nothing, whatever was tapped before.
void UIStartInfoPopup::RunCloseActionOutSideRect() {
    setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    showBackBG(false);
    run(actionHide());
}

// ---- touches ------------------------------------------------------------------------------------

void UIStartInfoPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!isVisible()) return;
    // Comes before the filter on the touch type, so the buttons get their feedback for a press or
    // a cancel too, not just for a release.
    actionFeedbackBtns(sender);
    if (type != platform::ui::kTouchEnded) return;
    // A popup still opening or closing (an action tagged 5585) takes no tap.
    if (popupActionRunning()) return;
    // A button that could not be made leaves a null pointer, and a null sender would match it in
    // the comparisons below.
    if (!sender) return;
    if (sender == m_pStartBtn) {
        onStartTapped();
    } else if (sender == m_pStartAdsBtn || sender == m_pStartAdsIcon) {
        onStartAdsTapped();
    } else if (sender == m_pCloseBtn) {
        // The booster row is asked after the fixed buttons; the lock handler gets the tap only
        // when onBoosterTapped reports that it was not its own.
        onCloseTapped();
    } else if (!onBoosterTapped(sender)) {
        onLockTapped(sender);
    }
}

namespace {

// Infinite hearts start without spending (the start-heart flag); otherwise one heart is needed.
// Infinite hearts are asked first, so that they start a level even with no heart left.
enum class HeartDecision { Infinite, Spend, Lacking };

// Without the heart topic the answer is Lacking, so missing data leads to the heart popup and not
// to a start that costs nothing.
HeartDecision decideHeart() {
    DataInfo* hearts = topic(UserSaveData::HEART_INFO);
    if (!hearts) return HeartDecision::Lacking;
    if (hearts->VerifyHeartCondition() == kInfiniteHearts) return HeartDecision::Infinite;
    return hearts->GetHeartCount() >= 1 ? HeartDecision::Spend : HeartDecision::Lacking;
}

// Infinite hearts leave the count alone and only set the start mark, which the next show clears
// again.
void spendHeart(bool infinite) {
    DataInfo* hearts = topic(UserSaveData::HEART_INFO);
    if (!hearts) return;
    if (infinite) {
        hearts->SetGameStartHeartInf(true);
    } else {
        hearts->AddHeartCount(-1);
    }
}

}  // namespace

void UIStartInfoPopup::onStartTapped() {
    playPopupSound(kTapSound);
    const HeartDecision heart = decideHeart();
    if (heart == HeartDecision::Lacking) {
        m_eCloseType = CLOSE_TYPE_HEART_LACK;
    } else {
        // The heart is paid at the tap, before the close starts the level, while the boosters are
        // paid during the close. With no heart nothing is spent and the close opens the heart
        // popup instead.
        spendHeart(heart == HeartDecision::Infinite);
        m_eCloseType = CLOSE_TYPE_START;
    }
    // The close type has to be settled by now, because RunCloseAction branches on it.
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}

void UIStartInfoPopup::onStartAdsTapped() {
    playPopupSound(kTapSound);
    UIManager* ui = UIManager::PeekInstance();
    const HeartDecision heart = decideHeart();
    if (heart == HeartDecision::Lacking) {
        m_eCloseType = CLOSE_TYPE_HEART_LACK;
        if (ui) ui->ClosePopup(false);
        return;
    }
    // Nothing is spent before the video rewards: the reward spends what is recorded here.
    m_pendingAds = PendingAdsStart{};
    m_pendingAds.pending = true;
    // Fixed at the tap: if infinite hearts run out while the video plays, the start still costs no
    // heart.
    m_pendingAds.infiniteHearts = heart == HeartDecision::Infinite;
    if (DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO)) {
        // The counts are copied, so the reward takes what was chosen at the tap even if the in-use
        // counts have changed by then.
        for (int i = 0; i < kBoosterCount; ++i) m_pendingAds.uses[static_cast<std::size_t>(i)] = boosters->GetBoosterUse(i);
    }
    // The video is asked for only after the record is complete, so the reward finds a pending
    // start however soon it comes.
    if (ADSManager* ads = ADSManager::GetInstance()) ads->ShowAds_Reward(ADS_TYPE_START_BOOSTER);
    if (ui) ui->ClosePopup(false);
}

bool UIStartInfoPopup::SpendPendingAdsStart() {
    if (!m_pendingAds.pending) {
        platform::log("UIStartInfoPopup: a start-with-ad reward without a pending start; nothing spent");
        return false;
    }
    const PendingAdsStart spent = m_pendingAds;
    // The record is emptied before anything is spent, so a second reward for the same video finds
    // nothing pending and returns false.
    m_pendingAds = PendingAdsStart{};
    // The hearts are looked at again because the last one may have gone since the tap. In that
    // case no heart is taken, which keeps the count from dropping below 0, but the boosters are
    // still paid.
    if (spent.infiniteHearts || decideHeart() != HeartDecision::Lacking) {
        spendHeart(spent.infiniteHearts);
    } else {
        platform::log("UIStartInfoPopup: no heart left at the start-with-ad reward; none spent");
    }
    if (DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO)) {
        for (int i = 0; i < kBoosterCount; ++i) boosters->AddBoosterCount(i, -spent.uses[static_cast<std::size_t>(i)]);
    }
    // True means that a pending start was found and settled, also when there was no heart left to
    // take.
    return true;
}

void UIStartInfoPopup::onCloseTapped() {
    playPopupSound(kTapSound);
    // Written again here because another tap since the show may have left a different type behind,
    // such as the one for buying a booster.
    m_eCloseType = CLOSE_TYPE_CLOSE;
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}
