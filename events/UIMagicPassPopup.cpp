// The magic pass screen (see UIMagicPassPopup.h): its build on the pass sheets, the show that
// takes the season and fills the header and the rows, the level-up production, the buttons, the
// per-frame rules and the closes by close type.
//
// Invariants kept here:
// - every position is on the board (its own space, origin bottom left) unless said; the header's
//   elements are children of the header back and draw at global z 1;
// - the fill reads the topic's reward-pass flag before the rows redraw and clears it after, so
//   the rows see the level-up that the fill starts;
// - the level-up flag is set by the fill of a level-up and cleared only by the reached row at the
//   end of its production (or here when no reached row can run it), so taps are never left off;
// - the delays of the production run on the root game layer (on the popup without one) and hold
//   the popup, so a delay never reaches a freed popup;
// - the level-up particle is always made from the dictionary read by the constructor; the file
//   is named only when that read gave nothing.
#include "events/UIMagicPassPopup.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>
#include <string>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "events/GamePopupMagicPassItem.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "platform/ui_widget.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace act = platform::act;

namespace {

// The sprite sheets, each added only when not loaded yet.
constexpr const char* kPassSheet1 = "Img/popup/popup_premiumpass_01";
constexpr const char* kPassSheet2 = "Img/popup/popup_premiumpass_02";

// The title and the close button.
const platform::Vec2 kTitlePosition(522.5f, 580.f);
const platform::Vec2 kClosePosition(1015.f, 585.f);

// The stage list: its left middle at (230, board height x 0.45), (board width - 260) x (board
// height - 20) large.
constexpr float kListLeft = 230.f;
// Used for the stage list and for the front scroll in initFrontScroll, so changing it moves both
// together and they stay at the same height.
constexpr float kListMiddleRatio = 0.45f;
// Larger than kListLeft by 30, so the list ends 30 short of the board's right edge: on a board
// 1000 wide it runs from 230 to 970.
constexpr float kListWidthInset = 260.f;
// Taken from the height of a list that is centred below the board's middle, so the list can reach
// past the board's bottom edge: on a board 600 high it is 580 high around 270, from -20 to 560.
constexpr float kListHeightInset = 20.f;
constexpr float kListItemMargin = 0.f;

// The left column: the free label, the gold badge with its invisible cover, the gold ticket button.
constexpr const char* kFreeLabelFrame = "main_free.png";
const platform::Vec2 kFreeLabelPosition(130.f, 400.f);
constexpr float kFreeLabelScale = 1.15f;
constexpr const char* kGoldBadgeFrame = "main_gold.png";
const platform::Vec2 kGoldBadgePosition(130.f, 130.f);
constexpr const char* kBannerButtonFrame = "banner_butten.png";
const platform::Size kGoldCoverSize(150.f, 100.f);
const platform::Vec2 kGoldTicketPosition(127.f, 240.f);
constexpr int kGoldTicketZ = 3;
constexpr float kGoldTicketFontSize = 30.f;
constexpr float kGoldTicketMaxWidth = 150.f;
constexpr float kGoldTicketRaise = 2.f;
// The total for both sides, not for each: setGoldTicketButtonLook takes it once from the button's
// width, so a centred caption keeps 10 at either side.
constexpr float kGoldTicketSideGap = 20.f;
constexpr std::uint8_t kOpaque = 255;
constexpr std::uint8_t kTransparent = 0;

// The header gauge at (170, board height - 45.5); its elements in the back's space.
constexpr const char* kHeaderBackFrame = "main_gage_02.png";
constexpr const char* kHeaderFillFrame = "main_gage_01.png";
constexpr float kHeaderX = 170.f;
constexpr float kHeaderFromTop = 45.5f;
constexpr float kHeaderFillXRatio = 0.5f;
constexpr float kHeaderFillYRatio = 0.51f;
// Given to the elements of the header back by initHeader; the back itself keeps its own global z.
constexpr float kHeaderGlobalZ = 1.f;
// A placeholder, like the level and timer start texts: the show and the frame update write the
// real values.
constexpr const char* kProgressStartText = "10/10";
constexpr float kProgressFontSize = 25.f;
constexpr float kProgressMaxWidth = 100.f;
constexpr const char* kProgressFormat = "%d/%d";
constexpr const char* kStarFrame = "main_gage_star.png";
constexpr float kStarX = 20.f;
constexpr float kStarRaise = 2.f;
constexpr const char* kLevelBadgeFrame = "main_number.png";
constexpr float kLevelBadgeFromEnd = 10.f;
constexpr const char* kLevelStartText = "99";
constexpr float kLevelFontSize = 28.f;
constexpr float kLevelMaxWidth = 40.f;
constexpr const char* kLevelFormat = "%d";

// The front scroll over the list and the timer plate under it.
constexpr const char* kFrontScrollFrame = "premiumpass_back_02.png";
constexpr float kFrontScrollX = 620.f;
constexpr const char* kTimerPlateFrame = "main_time.png";
const platform::Vec2 kTimerPlatePosition(522.5f, 10.f);
constexpr const char* kTimerStartText = "240d:24h";
constexpr float kTimerFontSize = 40.f;
constexpr float kTimerMaxWidth = 110.f;
constexpr float kTimerXRatio = 0.58f;
constexpr float kTimerXGap = 5.f;

constexpr platform::Color4B kWhite(255, 255, 255, 255);
constexpr platform::Color4B kShadow(0, 0, 0, 255);
const platform::Size kShadowOffset(2.f, -2.f);
constexpr int kShadowBlur = 0;
constexpr float kFullPercent = 100.f;

// The level-up production.
constexpr float kBadgePopScale = 1.3f;
constexpr float kBadgePopTime = 0.1f;
constexpr float kBadgeBackTime = 0.3f;
constexpr float kFlashInTime = 0.1f;
constexpr float kFlashOutTime = 0.3f;
constexpr float kLockOverlayDelay = 1.f;
constexpr float kParticleShowDelay = 0.1f;
constexpr float kParticleFlightTime = 0.6f;
constexpr float kLevelUpParticleGlobalZ = 20.f;
constexpr float kLineLockGlobalZ = 10.f;
// The old lock opens this long after the burst, counted from the overlay's length.
constexpr float kLockOpenShift = -1.f + 0.5f;
constexpr float kHighlightDelay = 0.5f;

// The members no flow calls.
constexpr float kGetItemPopTime = 0.3f;

// The names the rows give their reward balloons.
constexpr const char* kBalloonName = GamePopupMagicPassItem::kBalloonName;

// The sounds.
constexpr const char* kTapSound = "OK_Btn";
constexpr const char* kStageChangeSound = "Stage_Change";

DataInfo* passTopic() { return UserSaveData::PeekDataInfo(UserSaveData::MAGIC_PASS_INFO); }

// Without the topic the ticket counts as not held, so the button keeps its buying look.
bool goldTicketHeld() {
    DataInfo* pass = passTopic();
    return pass && pass->GetGoldTicketBuyCheck();
}

// The state of a stage that collects clears.
bool isCurrentState(const DataInfo::tagMAGIC_PASS_REWARD& stage) { return static_cast<int>(stage.eState) == 1; }

// The cast comes before the division, since whole numbers would give 0 for an unfinished stage: 3
// of 10 gives 30. A condition of zero or less gives 0 instead of a division by zero. The result is
// not clamped, so a progress above the condition gives more than 100.
float percentOf(int progress, int condition) {
    if (condition <= 0) return 0.f;
    return static_cast<float>(progress) / static_cast<float>(condition) * kFullPercent;
}

// The middle in the node's own space, for placing its children. It uses the content size without
// the node's scale, because children are laid out before that scale applies.
platform::Vec2 centreOf(const platform::Node* node) {
    const platform::Size& size = node->contentSize();
    return platform::Vec2(size.width * 0.5f, size.height * 0.5f);
}

// 32 characters hold the longest int with its sign and the closing zero; a longer format would be
// cut by snprintf, not written past the end.
std::string formatted(const char* format, int a) {
    char text[32];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

std::string formatted(const char* format, int a, int b) {
    char text[48];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// A centred white label of the language's font fitted to `maxWidth`; null (logged).
CustomLabel* makeWhiteLabel(const std::string& text, float size, float maxWidth, bool keepFitting) {
    // Without the language topic the label is still tried with an empty font name, so a missing
    // topic alone does not stop the build here.
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string font = language ? language->GetFontName() : std::string();
    CustomLabel* label = CustomLabel::create(text, font, size, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                             platform::TextVAlign::Center, maxWidth, keepFitting, false);
    if (!label) {
        platform::log("UIMagicPassPopup: no label \"%s\"", text.c_str());
        return nullptr;
    }
    label->setTextColor(kWhite);
    return label;
}

// Gives `node` and every node below it that global z.
void setGlobalZTree(platform::Node* node, float z) {
    // Walks the tree as it stands at the call; a node added below it later keeps its own global z.
    if (!node) return;
    node->setGlobalZOrder(z);
    for (platform::Node* child : node->children()) setGlobalZTree(child, z);
}

}  // namespace

UIMagicPassPopup::UIMagicPassPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/false) {
    // Read once per popup and kept, so makeLevelUpParticle can build each particle from memory
    // instead of reading the file during the production.
    m_mapLevelUpParticle = platform::files().readValueMap(kLevelUpParticle);
    if (m_mapLevelUpParticle.empty()) {
        platform::log("UIMagicPassPopup: %s gave no dictionary; the level-up particle is made from the file",
                      kLevelUpParticle);
    }
}

UIMagicPassPopup::~UIMagicPassPopup() {
    for (GamePopupMagicPassItem* row : m_vecRows) {
        // Gives back the reference each row got from its allocation in initRows. That reference
        // keeps the row alive while it is taken out of the list, so the release has to come
        // second.
        row->removeFromParent();
        row->release();
    }
    m_vecRows.clear();
}

// ---- the build ----------------------------------------------------------------------------------

bool UIMagicPassPopup::init() {
    // Must come before the builders: addPicture and makePassButton look their pictures up by frame
    // name, which needs the sheets. The board is the exception, being made from a file.
    loadSheets({kPassSheet1, kPassSheet2}, /*always=*/false);
    // Calls UIBasePopup's init directly and lets initBackGround supply the board. A failure has to
    // stop here, because the builders further down use m_pBoard without checking it.
    if (!UIBasePopup::init() || !initBackGround()) {
        platform::log("UIMagicPassPopup: the popup could not be built");
        return false;
    }
    // A missing title does not fail the build. The place is kept in m_posTitle so that
    // setInfoBeforeShowAction can put the title back there on each show.
    if (makeBoardTitle(kTextTitle)) {
        m_posTitle = kTitlePosition;
        m_pTitle->setPosition(m_posTitle);
    }
    if (!setDefaultInfo()) {
        platform::log("UIMagicPassPopup: the popup could not be built");
        return false;
    }
    // From here on a failed builder only logs and init still succeeds, so the members they set can
    // be null and are checked wherever they are used. The list must exist before initRows, which
    // fills it and puts it on the board ahead of the buttons, the header and the front scroll.
    initStageList();
    initRows();
    initCloseButton();
    initBadges();
    initGoldTicketButton();
    initHeader();
    initFrontScroll();
    initTimer();
    return true;
}

bool UIMagicPassPopup::initBackGround() {
    platform::SpriteNode* board = platform::SpriteNode::createWithFile(kBoardFrame);
    if (!board) {
        platform::log("UIMagicPassPopup: no board picture %s", kBoardFrame);
        return false;
    }
    board->setCascadeOpacityEnabled(true);
    // The scale sits on the board, so the positions of its children are given in unscaled board
    // units and follow the scale by themselves.
    board->setScale(m_fPopupScale);
    addChild(board, 0);
    m_pBoard = board;
    return true;
}

platform::SpriteNode* UIMagicPassPopup::addPicture(platform::Node* parent, const char* frame, const platform::Vec2& at,
                                                   int z) {
    // Accepts a null parent, so a caller may pass a picture that could not be made. The new sprite
    // belongs to its parent; the returned pointer is for later access.
    if (!parent) return nullptr;
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) {
        platform::log("UIMagicPassPopup: no picture %s", frame);
        return nullptr;
    }
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

// Gives the button one frame for all three of its states and routes its touches to CBBtnEvent,
// which tells the buttons apart by pointer. The button comes back without a parent or a place;
// both are up to the caller.
platform::ui::PushButton* UIMagicPassPopup::makePassButton(const char* frame, bool pressedZoom) {
    platform::ui::PushButton* button =
        platform::ui::PushButton::create(frame, frame, frame, platform::ui::TextureSource::Frame);
    if (!button) {
        platform::log("UIMagicPassPopup: the button %s could not be made", frame);
        return nullptr;
    }
    button->setPressedZoom(pressedZoom);
    // Captures the plain pointer on purpose of lifetime: the popup holds the board and the board
    // holds the button, so a counted reference in the listener would close a ring that is never
    // freed.
    button->addTouchEventListener(
        [this](platform::ui::WidgetNode* sender, int type) { CBBtnEvent(sender, type); });
    return button;
}

// Makes the list but leaves it off the board; initRows attaches it once the rows are in. When it
// cannot be made, m_pStageList stays unset and the rows are not built.
void UIMagicPassPopup::initStageList() {
    platform::ui::ListBox* list = platform::ui::ListBox::create();
    if (!list) {
        platform::log("UIMagicPassPopup: the stage list could not be made");
        return;
    }
    const platform::Size board = m_pBoard->contentSize();
    list->setDirection(platform::ui::ListDirection::Horizontal);
    list->setBounce(false);
    list->setScrollBarVisible(false);
    list->setItemsMargin(kListItemMargin);
    list->setContentSize(platform::Size(board.width - kListWidthInset, board.height - kListHeightInset));
    // With the anchor at the left middle, the position below names that point and not the centre.
    // On a board of 1000 by 600 the list is 740 by 580 and its left middle is at (230, 270).
    list->setAnchorPoint(platform::Vec2(0.f, 0.5f));
    list->setPosition(platform::Vec2(kListLeft, board.height * kListMiddleRatio));
    m_pStageList = list;
}

void UIMagicPassPopup::initRows() {
    DataInfo* pass = passTopic();
    if (pass && m_pStageList) {
        const int count = pass->fnGetMagicPassInfoCount();
        // Stage orders start at 1 while list items count from 0, so the row of order 4 is item 3
        // as long as no earlier stage was skipped or dropped.
        for (int order = 1; order <= count; ++order) {
            DataInfo::tagMAGIC_PASS_REWARD* stage = pass->fnGetMagicPassInfo(order);
            if (!stage) continue;
            // The popup owns the row from its allocation; the list holds it too.
            GamePopupMagicPassItem* row = new (std::nothrow) GamePopupMagicPassItem();
            if (!row) {
                platform::log("UIMagicPassPopup: no row for stage %d", order);
                continue;
            }
            // The row is pushed only after fnInit succeeded. On a failure the release gives up the
            // popup's own reference, and the row never enters m_vecRows, so the destructor does
            // not release it again.
            if (!row->fnInit(this, stage) || !m_pStageList->pushBack(row)) {
                platform::log("UIMagicPassPopup: the row of stage %d could not be built; it is dropped", order);
                row->release();
                continue;
            }
            m_vecRows.push_back(row);
            platform::log("m_Vitem New Ref %d", row->referenceCount());
        }
    }
    // Done even when there is no topic or no row, so an empty list still stands on the board.
    if (m_pStageList) m_pBoard->addChild(m_pStageList);
}

void UIMagicPassPopup::initCloseButton() {
    m_pCloseButton = makePassButton(kCloseButtonFrame, /*pressedZoom=*/true);
    if (!m_pCloseButton) return;
    m_pCloseButton->setPosition(kClosePosition);
    m_pBoard->addChild(m_pCloseButton);
}

void UIMagicPassPopup::initBadges() {
    if (platform::SpriteNode* free = addPicture(m_pBoard, kFreeLabelFrame, kFreeLabelPosition)) {
        free->setScale(kFreeLabelScale);
    }
    // The badge is a button of its own that answers nothing; the cover over it takes the taps.
    m_pGoldBadge = platform::ui::PushButton::create(kGoldBadgeFrame, kGoldBadgeFrame, kGoldBadgeFrame,
                                                    platform::ui::TextureSource::Frame);
    // The badge gets no listener, so a tap on it alone would do nothing.
    if (m_pGoldBadge) {
        m_pGoldBadge->setPosition(kGoldBadgePosition);
        m_pBoard->addChild(m_pGoldBadge);
    } else {
        platform::log("UIMagicPassPopup: the button %s could not be made", kGoldBadgeFrame);
    }
    // Added after the badge at the same place and z, so it lies over it. It shares CBBtnEvent with
    // the gold ticket button and leads to the same offer; the pressed zoom is off because there is
    // nothing visible to zoom.
    m_pGoldCover = makePassButton(kBannerButtonFrame, /*pressedZoom=*/false);
    if (m_pGoldCover) {
        m_pGoldCover->setScale9Enabled(true);
        m_pGoldCover->setContentSize(kGoldCoverSize);
        // Hidden by opacity and not by setVisible(false), because a hidden button would take no
        // taps.
        m_pGoldCover->setOpacity(kTransparent);
        m_pGoldCover->setPosition(kGoldBadgePosition);
        m_pBoard->addChild(m_pGoldCover);
    }
}

void UIMagicPassPopup::initGoldTicketButton() {
    m_pGoldTicketButton = makePassButton(kBannerButtonFrame, /*pressedZoom=*/true);
    if (!m_pGoldTicketButton) return;
    m_pGoldTicketButton->setPosition(kGoldTicketPosition);
    m_pBoard->addChild(m_pGoldTicketButton, kGoldTicketZ);
    m_pGoldTicketLabel = makeWhiteLabel(languageText(kTextGoldTicketBuy), kGoldTicketFontSize, kGoldTicketMaxWidth, false);
    if (m_pGoldTicketLabel) {
        m_pGoldTicketLabel->enableShadow(kShadow, kShadowOffset, kShadowBlur);
        // The label is handed to the button before it is placed, so the place set below, slightly
        // above the middle, is the last one written.
        m_pGoldTicketButton->setTitleLabel(m_pGoldTicketLabel);
        const platform::Vec2 middle = centreOf(m_pGoldTicketButton);
        m_pGoldTicketLabel->setPosition(platform::Vec2(middle.x, middle.y + kGoldTicketRaise));
    }
    // Sets the look for the ticket state at build time; the shows set it again, as the ticket may
    // be bought while the popup exists.
    setGoldTicketButtonLook(goldTicketHeld());
}

void UIMagicPassPopup::initHeader() {
    const platform::Size board = m_pBoard->contentSize();
    m_pHeaderBack = addPicture(m_pBoard, kHeaderBackFrame, platform::Vec2(kHeaderX, board.height - kHeaderFromTop));
    // Everything else in the header is a child of this picture, so without it none of them is
    // built and the methods that fill the header skip them.
    if (!m_pHeaderBack) return;
    const platform::Size back = m_pHeaderBack->contentSize();

    platform::SpriteNode* fill = platform::SpriteNode::createWithFrameName(kHeaderFillFrame);
    m_pHeaderFill = fill ? platform::ProgressNode::create(fill) : nullptr;
    if (m_pHeaderFill) {
        m_pHeaderFill->setType(platform::ProgressType::Bar);
        // The midpoint at the left and a change rate along x alone make the bar grow from left to
        // right at full height: 30 percent shows the left 30 percent of the picture.
        m_pHeaderFill->setMidpoint(platform::Vec2(0.f, 0.f));
        m_pHeaderFill->setBarChangeRate(platform::Vec2(1.f, 0.f));
        m_pHeaderFill->setPercentage(kFullPercent);
        m_pHeaderFill->setPosition(platform::Vec2(back.width * kHeaderFillXRatio, back.height * kHeaderFillYRatio));
        m_pHeaderBack->addChild(m_pHeaderFill);
    } else {
        platform::log("UIMagicPassPopup: no header gauge fill %s", kHeaderFillFrame);
    }

    m_pProgressLabel = makeWhiteLabel(kProgressStartText, kProgressFontSize, kProgressMaxWidth, true);
    if (m_pProgressLabel) {
        m_pProgressLabel->setPosition(centreOf(m_pHeaderBack));
        m_pHeaderBack->addChild(m_pProgressLabel);
    }

    addPicture(m_pHeaderBack, kStarFrame, platform::Vec2(kStarX, back.height * 0.5f + kStarRaise));

    m_pLevelBadge =
        addPicture(m_pHeaderBack, kLevelBadgeFrame, platform::Vec2(back.width - kLevelBadgeFromEnd, back.height * 0.5f));
    if (m_pLevelBadge) {
        m_pLevelLabel = makeWhiteLabel(kLevelStartText, kLevelFontSize, kLevelMaxWidth, true);
        if (m_pLevelLabel) {
            m_pLevelLabel->setPosition(centreOf(m_pLevelBadge));
            m_pLevelBadge->addChild(m_pLevelLabel);
        }
        // A second copy of the badge picture exactly over the first. It is added after the label,
        // so the flash covers the number too, and it stays hidden until CBProductionStart fades it
        // in and out.
        m_pLevelBadgeFlash = addPicture(m_pLevelBadge, kLevelBadgeFrame, centreOf(m_pLevelBadge));
        if (m_pLevelBadgeFlash) m_pLevelBadgeFlash->setVisible(false);
    }
    // Runs last, when all the elements are attached. The walk goes down the tree, so the level
    // number and the flash inside the badge get the same global z as the badge.
    for (platform::Node* element : m_pHeaderBack->children()) setGlobalZTree(element, kHeaderGlobalZ);
}

void UIMagicPassPopup::initFrontScroll() {
    const platform::Size board = m_pBoard->contentSize();
    m_pFrontScroll = addPicture(m_pBoard, kFrontScrollFrame, platform::Vec2(kFrontScrollX, board.height * kListMiddleRatio));
}

void UIMagicPassPopup::initTimer() {
    platform::SpriteNode* plate = addPicture(m_pBoard, kTimerPlateFrame, kTimerPlatePosition);
    if (!plate) return;
    m_pTimerLabel = makeWhiteLabel(kTimerStartText, kTimerFontSize, kTimerMaxWidth, true);
    // The plate stays on the board even when its label cannot be made; update checks the label
    // before writing the time.
    if (!m_pTimerLabel) return;
    const platform::Size size = plate->contentSize();
    m_pTimerLabel->setPosition(platform::Vec2(size.width * kTimerXRatio + kTimerXGap, size.height * 0.5f));
    plate->addChild(m_pTimerLabel);
}

// ---- the show -----------------------------------------------------------------------------------

bool UIMagicPassPopup::UITouchBegan(platform::Touch&) { return false; }

// Left empty because the pass buttons report through the listener set in makePassButton, which
// ends in CBBtnEvent.
void UIMagicPassPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIMagicPassPopup::setInfoBeforeShowAction() {
    m_bFirstShow = false;
    if (m_pTitle) m_pTitle->setPosition(m_posTitle);
    return true;
}

void UIMagicPassPopup::RunShowAction() {
    // Asked before anything else changes, so a refused show leaves the season, the rows, the close
    // type and the HUD as they were.
    if (!setInfoBeforeShowAction()) {
        m_bShowRefused = true;
        stopActionsByTag(kPopupActionTag);
        setVisible(false);
        setScale(0.f);
        platform::log("UIMagicPassPopup: the show was refused; the popup stays hidden");
        return;
    }
    m_bShowRefused = false;
    // Lets update ask for its own close once more in this show; otherwise a popup that closed
    // itself once would stay open the next time it has no season.
    m_bSelfCloseAsked = false;
    DataInfo* pass = passTopic();
    // Taken anew on each show, as the season may have ended since the last one. A null here makes
    // update close the popup.
    m_pCurrentSeason = pass ? pass->fnGetMagicPassCurrentTermInfo(false) : nullptr;
    // Fills the header and the rows and uses up the reward-pass flag, so this is also the place
    // where a level-up production begins.
    fnInfoUpdate();
    if (m_pLevelBadgeFlash) m_pLevelBadgeFlash->setVisible(false);
    setGoldTicketButtonLook(goldTicketHeld());
    // Clears what an earlier trip to the gold ticket offer left behind. With that type still set,
    // the next close would leave the back and the HUD untouched.
    m_eCloseType = CLOSE_TYPE_NORMAL;
    showBackBG(true);
    setHudMode(HUD_MODE_HIDE_ALL);
    // Undoes RunCloseAction, which hides the board before its hide action runs.
    if (m_pBoard) m_pBoard->setVisible(true);
    run(actionShow());
}

void UIMagicPassPopup::setVisible(bool visible) {
    UIStandardPopup::setVisible(visible);
    // Covers a popup that is made visible without RunShowAction. The season and the ticket look
    // are refreshed, but fnInfoUpdate is not called, so no rows are redrawn and no production
    // starts here.
    if (visible) takeSeasonAndTicketLook();
}

void UIMagicPassPopup::takeSeasonAndTicketLook() {
    DataInfo* pass = passTopic();
    m_pCurrentSeason = pass ? pass->fnGetMagicPassCurrentTermInfo(false) : nullptr;
    if (m_pLevelBadgeFlash) m_pLevelBadgeFlash->setVisible(false);
    setGoldTicketButtonLook(goldTicketHeld());
}

void UIMagicPassPopup::setGoldTicketButtonLook(bool held) {
    if (!m_pGoldTicketButton) return;
    // A held ticket makes the button transparent but does not disable it; the tap still arrives
    // and CBBtnEvent turns it away.
    m_pGoldTicketButton->setOpacity(held ? kTransparent : kOpaque);
    if (!m_pGoldTicketLabel) return;
    // The text goes in before the fitting below, because the scale depends on the width of the new
    // text.
    m_pGoldTicketLabel->setString(languageText(held ? kTextGoldTicketHeld : kTextGoldTicketBuy));
    // A label wider than the button less its side gaps shrinks to fit; it never grows.
    m_pGoldTicketLabel->scaleToWidth(m_pGoldTicketButton->contentSize().width - kGoldTicketSideGap);
}

void UIMagicPassPopup::setProgressText(int progress, int condition) {
    if (m_pProgressLabel) m_pProgressLabel->setString(formatted(kProgressFormat, progress, condition));
}

void UIMagicPassPopup::setLevelText(int order) {
    if (m_pLevelLabel) m_pLevelLabel->setString(formatted(kLevelFormat, order));
}

void UIMagicPassPopup::showHeaderAt(const DataInfo::tagMAGIC_PASS_REWARD& stage) {
    if (m_pHeaderFill) {
        // A fill action may still be running from fnInfoUpdate; left alone, it would overwrite the
        // percentage set next. For stage 4 with 3 of 10 clears the header then shows 30 percent,
        // "3/10" and 4.
        m_pHeaderFill->stopActions();
        m_pHeaderFill->setPercentage(percentOf(stage.nProgress, stage.nCondition));
    }
    setProgressText(stage.nProgress, stage.nCondition);
    setLevelText(stage.nOrder);
}

void UIMagicPassPopup::fnInfoUpdate() {
    DataInfo* pass = passTopic();
    // Without the topic or a current stage the method leaves early, and the header and rows keep
    // what they showed before.
    if (!pass) return;
    DataInfo::tagMAGIC_PASS_REWARD* current = pass->fnCurrentMagicPassInfo();
    if (!current) return;
    DataInfo::tagMAGIC_PASS_REWARD* previous = pass->fnFindMagicPassInfoAtIndex(current->nOrder - 1);
    m_pCurrentStage = current;

    // The flag means a stage was reached since the last fill. Setting m_bLevelUpPD makes
    // CBBtnEvent ignore taps and makes update disable the list until the production ends.
    if (pass->GetRewardPass()) {
        // A stage was just reached: the header shows it full, then the production takes over.
        m_bLevelUpPD = true;
        if (previous) {
            // Shows the stage just finished, not the new one. With a condition of 10 the bar
            // starts at 90 percent and runs to 100 after a short wait, while the text reads
            // "10/10" at once; with a condition of 1 it starts at 0.
            const int condition = previous->nCondition;
            if (m_pHeaderFill) {
                m_pHeaderFill->stopActions();
                m_pHeaderFill->setPercentage(percentOf(condition - 1, condition));
                m_pHeaderFill->run(act::sequence({act::wait(kHeaderFillDelay), act::progressTo(kHeaderFillTime, kFullPercent)}));
            }
            setProgressText(condition, condition);
            setLevelText(previous->nOrder);
        }
        // Without the stage before, the production still runs, so the level-up flag is cleared.
        platform::Ref<UIMagicPassPopup> held(this);
        // When the wait is over, CBProductionStart replaces the full header of the previous stage
        // with the progress of the current one.
        platform::Action* start =
            act::sequence({act::wait(kProductionStartDelay), act::call([held] { held->CBProductionStart(); })});
        if (GameManager* game = GameManager::PeekInstance()) {
            game->run(start);
        } else {
            run(start);
        }
    } else {
        // No level-up: the header goes straight to the current stage, without a run-up.
        showHeaderAt(*current);
    }

    // A current stage that still collects clears is not reached yet, so the last reached one is
    // the stage before it: order 5 gives 4. In its other states the current stage counts as
    // reached itself, and order 5 gives 5.
    const int reached = isCurrentState(*current) ? current->nOrder - 1 : current->nOrder;
    for (GamePopupMagicPassItem* row : m_vecRows) row->fnUpdate(reached);

    // The row of the stage before the current one sits in the middle of the list.
    const int centred = current->nOrder - 2;
    // Orders count from 1 and items from 0, hence the 2: for order 5 the item is 3, the row of
    // order 4. For order 1 the result is -1 and the list stays where it is.
    if (m_pStageList && centred >= 0 && centred < m_pStageList->itemCount()) {
        m_pStageList->jumpToItem(centred, platform::Vec2(0.5f, 0.5f), platform::Vec2(0.5f, 0.5f));
    }

    // With the flag down, opening the popup again shows the plain header and does not play the
    // same level-up twice.
    pass->SetRewardPass(false);
}

// ---- the level-up production --------------------------------------------------------------------

GamePopupMagicPassItem* UIMagicPassPopup::rowOfOrder(int order, int* index) const {
    // Searches by the stage's order instead of computing a position, because initRows may have
    // skipped stages and shifted the rows after them.
    for (std::size_t i = 0; i < m_vecRows.size(); ++i) {
        GamePopupMagicPassItem* row = m_vecRows[i];
        const DataInfo::tagMAGIC_PASS_REWARD* stage = row->getStage();
        if (stage && stage->nOrder == order) {
            // Gives the place in the list, which is what itemAt expects. It is written only on a
            // hit, so a caller sees its own start value when there is no such row.
            if (index) *index = m_pStageList ? m_pStageList->indexOf(row) : static_cast<int>(i);
            return row;
        }
    }
    return nullptr;
}

platform::Vec2 UIMagicPassPopup::placeInPopup(const platform::Node* node) const {
    // A node's position is in its parent's space, so it goes through world space into the popup's.
    // This is needed because the particles are children of the popup, while the label and the lock
    // sit deeper, under the scaled board.
    const platform::Node* parent = node->parent();
    const platform::Vec2 world = parent ? parent->toWorld(node->position()) : node->position();
    return toLocal(world);
}

platform::Node* UIMagicPassPopup::makeLevelUpParticle() const {
    // The node comes back without a parent, and it may be null; CBProductionStart then keeps the
    // same timing with plain waits.
    platform::ParticleNode* particle = m_mapLevelUpParticle.empty()
                                           ? platform::ParticleNode::createFromFile(kLevelUpParticle)
                                           : platform::ParticleNode::createFromMap(m_mapLevelUpParticle);
    if (!particle) platform::log("UIMagicPassPopup: no level-up particle");
    return particle;
}

void UIMagicPassPopup::CBProductionStart() {
    playPopupSound(kStageChangeSound);
    DataInfo* pass = passTopic();
    // Moves the header on from the full previous stage to the current one, and stops the fill
    // action should it still be running.
    if (m_pCurrentStage) showHeaderAt(*m_pCurrentStage);
    m_bLevelUpPD = true;
    // Nothing further will run, so the flag has to be dropped here or the buttons and the list
    // would stay off.
    if (!pass || !m_pCurrentStage) {
        platform::log("UIMagicPassPopup: a level-up without a current stage; nothing plays");
        m_bLevelUpPD = false;
        return;
    }
    // Decides which stage counts as reached. Normally it is the one before the current, so for
    // order 5 the reached row is 4 and the boundary row 3. When the check holds, the current stage
    // itself is the reached one, so order 5 gives boundary row 4.
    const bool last = pass->fnMagicPassLastIndexCheck();
    // The row at whose right edge the old lock stands.
    GamePopupMagicPassItem* boundary = rowOfOrder(m_pCurrentStage->nOrder - (last ? 1 : 2));
    // Happens at the first level-up: with current order 2 and the check false, the boundary would
    // be order 0. There is no old lock to open, so the production goes straight to its second
    // step.
    if (!boundary) {
        CBProductionStep2();
        return;
    }

    if (m_pLevelBadge) {
        m_pLevelBadge->run(act::sequence({act::scaleTo(kBadgePopTime, kBadgePopScale), act::scaleTo(kBadgeBackTime, 1.f)}));
    }
    if (m_pLevelBadgeFlash) {
        // Made transparent before it becomes visible, so the fade starts from nothing. It takes as
        // long as the badge's pop, 0.1 then 0.3 seconds, and the hide at the end leaves the badge
        // clear.
        m_pLevelBadgeFlash->setOpacity(kTransparent);
        m_pLevelBadgeFlash->setVisible(true);
        m_pLevelBadgeFlash->run(act::sequence({act::fadeIn(kFlashInTime), act::fadeOut(kFlashOutTime), act::hide()}));
    }

    // Stays 0 when there is no overlay; the wait computed from it further down then becomes 0 as
    // well.
    float overlay = 0.f;
    FxManager* fx = FxManager::GetInstance();
    if (BaseFx* unlock = fx ? fx->GetFx(FxManager::FX_MAGIC_PASS_UNLOCK) : nullptr) {
        overlay = unlock->RunFxUnlockMagicPassLockBtn(kLockOverlayDelay);
    } else {
        platform::log("UIMagicPassPopup: no lock overlay");
    }

    // The particle starts at the level number. Without the label it starts at the popup's origin.
    const platform::Vec2 from = m_pLevelLabel ? placeInPopup(m_pLevelLabel) : platform::Vec2();
    platform::SpriteNode* lock = boundary->getLineLock();
    // Without a lock picture the target is the row's bottom right corner, taken through world
    // space like the other places.
    const platform::Vec2 to =
        lock ? placeInPopup(lock) : toLocal(boundary->toWorld(platform::Vec2(boundary->contentSize().width, 0.f)));

    platform::Ref<UIMagicPassPopup> held(this);
    // The row is held by the opening step as well, so it still exists when that step runs, after
    // the flight and the overlay.
    platform::Ref<GamePopupMagicPassItem> heldRow(boundary);
    platform::Node* particle = makeLevelUpParticle();
    std::vector<platform::Action*> steps;
    steps.push_back(act::wait(kParticleShowDelay));
    if (particle) steps.push_back(act::show());
    // Both choices take 0.6 seconds, so the burst and the opening of the lock come at the same
    // moment with or without a particle.
    steps.push_back(particle ? act::moveTo(kParticleFlightTime, to) : act::wait(kParticleFlightTime));
    if (particle) steps.push_back(act::hide());
    steps.push_back(act::call([held, to] { held->CBLineLockEffect(to); }));
    // Waits for the overlay's length less half a second: an overlay of 2 seconds gives 1.5. For
    // one shorter than half a second the difference is negative and is raised to 0.
    steps.push_back(act::wait(std::max(0.f, overlay + kLockOpenShift)));
    steps.push_back(act::call([heldRow] { heldRow->fnOpenGoldLineAction(); }));
    // The sequence runs on the particle itself, so removing it any earlier would cut off the burst
    // and the lock. Until then it is merely hidden.
    if (particle) steps.push_back(act::removeSelf());
    platform::Action* flight = act::sequence(steps);
    // The moments that show, hide or call take no time, so this is the sum of the waits and the
    // flight: 0.1 + 0.6 + 1.5 = 2.2 seconds for an overlay of 2 seconds.
    const float flightTime = flight ? flight->duration() : 0.f;
    if (particle) {
        // Kept hidden through the first wait, until the show step. The start place must be set
        // before the run, because the move begins wherever the particle is.
        particle->setVisible(false);
        particle->setPosition(from);
        particle->setGlobalZOrder(kLevelUpParticleGlobalZ);
        addChild(particle);
        particle->run(flight);
    } else {
        run(flight);
    }

    // Starts together with the flight but as an action of its own. Waiting for the flight's whole
    // length plus a pause puts the second step after the opening of the lock, even though the
    // particle has removed itself by then.
    platform::Action* next =
        act::sequence({act::wait(flightTime + kStep2Pause), act::call([held] { held->CBProductionStep2(); })});
    if (GameManager* game = GameManager::PeekInstance()) {
        game->run(next);
    } else {
        run(next);
    }
}

void UIMagicPassPopup::CBLineLockEffect(const platform::Vec2& point) {
    platform::ParticleNode* burst = platform::ParticleNode::createFromFile(kLineLockParticle);
    // The burst is decoration: without it the sequence that called this simply goes on to open the
    // lock.
    if (!burst) {
        platform::log("UIMagicPassPopup: no line-lock particle");
        return;
    }
    burst->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    burst->setPosition(point);
    burst->setGlobalZOrder(kLineLockGlobalZ);
    // No pointer to the burst is kept, so it has to take itself off the popup when it has
    // finished.
    burst->setAutoRemoveOnFinish(true);
    addChild(burst);
}

void UIMagicPassPopup::CBProductionStep2() {
    DataInfo* pass = passTopic();
    if (!pass || !m_pCurrentStage) {
        m_bLevelUpPD = false;
        return;
    }
    const bool last = pass->fnMagicPassLastIndexCheck();
    int index = -1;
    // The row after the boundary row of CBProductionStart: for order 5 it is the row of order 4,
    // or of order 5 when the last-index check holds.
    GamePopupMagicPassItem* reached = rowOfOrder(m_pCurrentStage->nOrder - (last ? 0 : 1), &index);
    if (!reached) {
        // No row can end the production; the taps must not stay off.
        platform::log("UIMagicPassPopup: no row for the reached stage; the level-up ends here");
        m_bLevelUpPD = false;
        return;
    }
    // Index 0 has no row before it. The cast skips an item that is not a pass row instead of
    // treating it as one.
    if (index > 0 && m_pStageList) {
        if (auto* before = dynamic_cast<GamePopupMagicPassItem*>(m_pStageList->itemAt(index - 1))) {
            before->fnGagePreChageAction(index - 1);
        }
    }
    if (platform::SpriteNode* badge = reached->getHighlightBadge()) {
        badge->run(act::sequence({act::wait(kHighlightDelay), act::show()}));
    }
    // Hands the production over to the reached row; m_bLevelUpPD is left set here on purpose,
    // since the taps must stay off while the gauge charges.
    reached->fnGageChargeAction(index);
}

// ---- touches ------------------------------------------------------------------------------------

void UIMagicPassPopup::CBBtnEvent(platform::ui::WidgetNode* sender, int type) {
    // One gate for the close button, the ticket button and the cover: the touch must have ended,
    // no level-up may be playing and no popup action may be running. It stands before the sound,
    // so a refused tap is silent.
    if (type != platform::ui::kTouchEnded || m_bLevelUpPD || popupActionRunning()) return;
    // The button members can be null when their build failed, and a null sender would match such a
    // member and be taken for a tap on it.
    if (!sender) return;
    UIManager* ui = UIManager::PeekInstance();
    if (sender == m_pCloseButton) {
        playPopupSound(kTapSound);
        if (ui) ui->ClosePopup(false);
        return;
    }
    if (sender != m_pGoldTicketButton && sender != m_pGoldCover) return;
    playPopupSound(kTapSound);
    // A tap with the ticket already held gets its sound but opens nothing. The test reads the
    // topic, not the button's look, so it also covers the invisible cover over the badge.
    if (goldTicketHeld()) return;
    // Popup 30 stays in the open list under the offer, which shows it again when it closes.
    m_eCloseType = CLOSE_TYPE_GOLD_TICKET;
    if (!ui) return;
    // The close type has to be set by now, because RunCloseAction reads it to decide whether the
    // back and the HUD are restored. The close comes before the opening, so the offer goes on top.
    ui->ClosePopup(true);
    ui->OpenPopup(POPUP_MAGIC_PASS_BUY);
}

// ---- each frame ---------------------------------------------------------------------------------

void UIMagicPassPopup::onEnter() {
    UIStandardPopup::onEnter();
    scheduleUpdate();
}

void UIMagicPassPopup::onExit() {
    unscheduleUpdate();
    UIStandardPopup::onExit();
}

void UIMagicPassPopup::update(float) {
    // The update stays scheduled for as long as the popup is in the scene, so a hidden popup must
    // leave here, or it could ask for its own close.
    if (!isVisible()) return;
    if (m_pStageList && m_pStageList->isDragging()) {
        // Dragging moves the rows, so reward balloons that are open are hidden again on each frame
        // of the drag. They are found by name anywhere below the list.
        if (m_pFrontScroll) m_pFrontScroll->setVisible(true);
        if (GameManager* game = GameManager::PeekInstance()) {
            std::vector<platform::Node*> balloons;
            game->FindChildByNameRecursive(m_pStageList, kBalloonName, balloons);
            for (platform::Node* balloon : balloons) balloon->setVisible(false);
        }
    }
    if (m_pCurrentSeason) {
        // Set on each frame from the flag, so the list comes back on the frame after the
        // production ends without being told.
        if (m_pStageList) m_pStageList->setEnabled(!m_bLevelUpPD);
        DataInfo* pass = passTopic();
        if (m_pTimerLabel && pass) m_pTimerLabel->setString(pass->GetStringMagicPassLeftTimer());
        return;
    }
    // The close runs over several frames while the popup is still visible: it is asked once.
    if (m_bSelfCloseAsked) return;
    // Set before the request, so a further frame during the close cannot send it again;
    // RunShowAction clears it.
    m_bSelfCloseAsked = true;
    if (UIManager* ui = UIManager::PeekInstance()) ui->CloseTargetPopup(POPUP_MAGIC_PASS, false);
}

// ---- the close ----------------------------------------------------------------------------------

void UIMagicPassPopup::RunCloseAction() {
    // On the way to the gold ticket offer the back and the HUD stay as they are, since the offer
    // takes over at once and restoring them would flicker between the two popups.
    if (m_eCloseType == CLOSE_TYPE_NORMAL) {
        showBackBG(false);
        setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    }
    if (m_pBoard) m_pBoard->setVisible(false);
    run(actionHide());
}

void UIMagicPassPopup::RunCloseActionOutSideRect() {
    // Follows the same rule for the back and the HUD as RunCloseAction, but leaves the board
    // visible while the hide action runs.
    if (m_eCloseType == CLOSE_TYPE_NORMAL) {
        showBackBG(false);
        setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    }
    run(actionHide());
}

void UIMagicPassPopup::resetCloseMarker() { m_eCloseType = CLOSE_TYPE_NORMAL; }

bool UIMagicPassPopup::closesPlainly() const { return m_eCloseType == CLOSE_TYPE_NORMAL; }

// ---- members no flow calls ----------------------------------------------------------------------

void UIMagicPassPopup::fnGoldTicketBuyPD() {
    for (GamePopupMagicPassItem* row : m_vecRows) row->fnGoldTicketBuyPD();
    if (m_pGoldTicketLabel) m_pGoldTicketLabel->setString(languageText(kTextGoldTicketHeld));
    if (m_pGoldTicketButton) m_pGoldTicketButton->setOpacity(kTransparent);
}

void UIMagicPassPopup::CBGetItemPD(bool show) {
    if (!m_pBoard) return;
    m_pBoard->stopActions();
    if (show) {
        m_pBoard->run(act::ease(act::EaseKind::BackOut, act::scaleTo(kGetItemPopTime, 1.f)));
    } else {
        m_pBoard->run(act::ease(act::EaseKind::SineOut, act::scaleTo(kGetItemPopTime, 0.f)));
    }
}

void UIMagicPassPopup::RunDebug_Effect() {
    DataInfo* pass = passTopic();
    if (!pass || !m_pCurrentStage) return;
    const bool last = pass->fnMagicPassLastIndexCheck();
    if (GamePopupMagicPassItem* row = rowOfOrder(m_pCurrentStage->nOrder - (last ? 0 : 1))) row->RunDebug_Effect_Item();
}

void UIMagicPassPopup::CurtainAction(bool) {}

void UIMagicPassPopup::fnOpenAction() {}

void UIMagicPassPopup::fnCloseAction() {}

void UIMagicPassPopup::fnCoinUpdate() {}
