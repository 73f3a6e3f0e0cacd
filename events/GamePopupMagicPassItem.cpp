// One stage column of the magic pass popup (see GamePopupMagicPassItem.h): its making, the reward
// boards, the looks drawn from the stage record, the claims and the gold cover, and the row's
// steps of the level-up production.
//
// Invariants kept here:
// - fnUpdate is the only place that decides what a row shows outside a production; it reads the
//   stage record, the gold ticket and the reward-pass flag, never anything the row remembered;
// - a claim grants each reward of the track once, in track order, sets the track's claimed flag
//   and saves in the same step, so a restart shows the claim; a claimed track grants nothing again;
// - the reached row's production always ends by clearing the popup's level-up flag, with or
//   without a gauge, so the popup's taps and list come back.
#include "events/GamePopupMagicPassItem.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "common/CustomLabel.h"
#include "common/RewardItemIcons.h"
#include "common/SoundManager.h"
#include "events/MagicPassInfo.h"
#include "events/UIMagicPassPopup.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/EventRewardGrant.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using platform::Vec2;

namespace {

// Where a claimed reward's icon starts, from the claim button's position.
const Vec2 kFlightOffset(0.f, 150.f);

// The pictures of the row.
constexpr const char* kBadgeFrame = "main_number.png";
constexpr const char* kFirstBadgeFrame = "main_number_02.png";
constexpr const char* kHighlightFrame = "main_number_02.png";
constexpr const char* kGaugeBackFrame = "main_board_gage_01.png";
constexpr const char* kGaugeFillFrame = "main_board_gage_02.png";
constexpr const char* kFreeBoardFrame = "main_smallboard_free.png";
constexpr const char* kGoldBoardFrame = "main_smallboard_gold.png";
constexpr const char* kClaimFrame = "main_get.png";
constexpr const char* kCheckFrame = "main_mini_check.png";
constexpr const char* kLockFrame = "main_mini_lock.png";
constexpr const char* kLineFrame = "main_yellowline.png";
constexpr const char* kLineHalfFrame = "main_yellowline_02.png";
constexpr const char* kLineLockFrame = "main_yellowline_lock.png";
constexpr const char* kClearLightFrame = "main_clear_light.png";
constexpr const char* kFreeBoxFrame = "main_smallboard_box01.png";
constexpr const char* kGoldBoxFrame = "main_smallboard_box02.png";
constexpr const char* kBalloonFrame = "main_mini_box.png";
// The reward pictures beyond the kinds the pass grants (the shared table covers 0 to 9).
constexpr const char* kOtherRewardFrame = "a_icon_item_11.png";
// The last kind that rewardFrame looks up in the shared icon table; a kind above it, or a negative
// one, gets kOtherRewardFrame.
constexpr int kLastPictureKind = DataInfo::REWARD_INGAME_ITEM_4;
constexpr const char* kScreenEffectParticle = "Particles/screen_effect.plist";

// Layout, in the row's space unless said.
const Vec2 kBadgePosition(90.f, 240.f);
constexpr float kGaugeFromBadge = 95.f;
constexpr int kGaugeZ = -1;
constexpr int kHighlightZ = 2;
const Vec2 kFreeBoardPosition(90.f, 380.f);
const Vec2 kGoldBoardPosition(90.f, 100.f);
constexpr int kBoardZ = 5;
constexpr float kClaimY = 30.f;                  // in the board
const Vec2 kMarkPosition(145.f, 187.f);          // check and lock, in the board
constexpr int kMarkZ = 3;
constexpr float kLockScale = 1.2f;
constexpr int kCoverZ = 6;
const Vec2 kLinePosition(180.f, 240.f);
constexpr int kLineZ = 2;
const Vec2 kLineLockPosition(180.f, 242.f);
constexpr float kLineLockScale = 1.1f;
constexpr int kLineLockZ = 3;
constexpr int kClearLightZ = 6;

// Labels.
constexpr float kBadgeFontSize = 28.f;
constexpr float kBadgeMaxWidth = 60.f;
constexpr float kHighlightMaxWidth = 50.f;
constexpr int kClaimText = 124;
constexpr float kClaimFontSize = 25.f;
constexpr float kClaimMaxWidth = 50.f;
constexpr float kClaimLabelRaise = 2.f;
// Taken off the button's width as a whole, so a centred label keeps 10 units free on each side.
constexpr float kClaimLabelMargin = 20.f;
const platform::Color4B kWhite(255, 255, 255, 255);
const platform::Color4B kShadow(0, 0, 0, 255);
const platform::Size kShadowOffset(2.f, -2.f);

// The boards' rewards: one reward alone, or up to four in a box's balloon.
constexpr float kSingleIconRaise = 15.f;
constexpr float kSingleIconScale = 0.6f;
constexpr float kSingleCountFontSize = 32.5f;
constexpr float kSingleCountXFraction = 0.65f;
constexpr float kSingleCountY = 90.f;
constexpr float kBoxRaise = 25.f;
const Vec2 kFreeBalloonPosition(190.f, 0.f);
const Vec2 kGoldBalloonPosition(190.f, 30.f);
constexpr std::size_t kMaxBalloonIcons = 4;
constexpr float kBalloonIconScale = 0.3f;
constexpr float kBalloonCountFontSize = 20.f;
constexpr float kBalloonCountMaxWidth = 50.f;
const platform::Color4B kBalloonCountColor(41, 1, 150, 255);
// The count is a child of an icon scaled to 0.3, and 0.3 x 3.3333 is about 1, so the number shows
// at its own font size. Change it together with kBalloonIconScale.
constexpr float kBalloonCountScale = 3.3333333f;
constexpr float kBalloonCountY = -12.5f;

// Gauge fills of a reached row: half for the boundary stage, full for the others.
constexpr float kHalfFill = 50.f;
constexpr float kFullFill = 100.f;

// Sounds, each with the usual 150 ms replay interval.
constexpr const char* kOkSound = "OK_Btn";
constexpr const char* kCardSound = "Card";
constexpr const char* kGiftOutSound = "Gift_Out";
constexpr long long kSoundIntervalMs = 150;

// The level-up steps.
constexpr float kGaugeStepTime = 0.5f;
constexpr float kLockOpenTime = 0.3f;
constexpr float kHalvesTime = 0.5f;
// With kPopTime the claim button has fully grown at 0.9 + 0.3 = 1.2 s, the moment kLightDelay lets
// the clear light start.
constexpr float kButtonPopDelay = 0.9f;
constexpr float kPopTime = 0.3f;
// Equal to kHalvesTime, so the full line appears at the moment its growing halves are done and
// hide themselves. If the two times differ, there is a gap or an overlap between them.
constexpr float kLineShowDelay = 0.5f;
constexpr float kFlashDelay = 0.5f;
constexpr float kFlashInTime = 0.2f;
constexpr float kFlashOutTime = 0.3f;
const Vec2 kLightStart(90.f, 480.f);
constexpr float kLightScaleX = 1.25f;
constexpr float kLightDelay = 1.2f;
constexpr float kLightMoveTime = 1.4f;
// Used once for the fade in and once for the fade out: 0.7 + 0.7 = 1.4 s, which is kLightMoveTime,
// so the light is gone just as it stops moving.
constexpr float kLightFadeTime = 0.7f;
constexpr float kLightEndY = 40.f;
constexpr float kDebugLightEndY = 0.f;
// From the start of the closing step to the end of the clear light's sweep.
constexpr float kProductionLength = kLightDelay + kLightMoveTime;
constexpr float kHighlightDelay = 0.5f;
// The screen-effect particle on the clear light.
constexpr float kEffectY = 40.f;
constexpr float kEffectScaleX = 0.15f;
constexpr float kEffectScaleY = 0.45f;
constexpr float kEffectRotation = 90.f;

// The answer may be null, so the helpers below test it and fall back to false or an empty string.
DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }

bool goldTicketHeld() {
    DataInfo* pass = topic(UserSaveData::MAGIC_PASS_INFO);
    return pass && pass->GetGoldTicketBuyCheck();
}

bool rewardPassSet() {
    DataInfo* pass = topic(UserSaveData::MAGIC_PASS_INFO);
    return pass && pass->GetRewardPass();
}

// Both touch handlers drop a tap while this is true. Without an event manager it answers false and
// taps go through.
bool popupActionRunning() {
    EventManager* events = EventManager::GetInstance();
    return events && events->IsPopupActionEventRunning();
}

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(name, kSoundIntervalMs);
}

std::string fontName() {
    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    return language ? language->GetFontName() : std::string();
}

std::string languageText(int index) {
    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    return language ? language->FindLanguageByIndex(index) : std::string();
}

// 32 bytes hold the longest int (11 characters with its sign) next to the short prefixes and
// suffixes used here; snprintf would cut a longer text rather than overrun the buffer.
std::string formatInt(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A centred label fitted once to `maxWidth` (no fitting when maxWidth is 0).
CustomLabel* makeLabel(const std::string& text, float fontSize, float maxWidth) {
    if (maxWidth > 0.f) {
        return CustomLabel::create(text, fontName(), fontSize, platform::Size(), platform::TextHAlign::Center,
                                   platform::TextVAlign::Center, maxWidth, false, false);
    }
    return CustomLabel::create(text, fontName(), fontSize, platform::Size(), platform::TextHAlign::Center,
                               platform::TextVAlign::Center, false);
}

// A missing picture gives null and a log line, not a failure: the row is built without it. Every
// user of a sprite or button member therefore has to accept null.
platform::SpriteNode* makeSprite(const char* frame) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) platform::log("[MagicPassItem] the picture %s is missing: left out", frame);
    return sprite;
}

platform::ui::PushButton* makeButton(const char* frame) {
    // The same picture serves all three button states, so feedback on a press comes from
    // setPressedZoom where a caller turns it on.
    platform::ui::PushButton* button =
        platform::ui::PushButton::create(frame, frame, frame, platform::ui::TextureSource::Frame);
    if (!button) platform::log("[MagicPassItem] the button %s could not be made: left out", frame);
    return button;
}

const char* rewardFrame(int kind) {
    // The range is tested before the table is asked, and a null from the table also falls through
    // to the fallback, so the caller gets a usable frame name for any kind.
    if (kind >= 0 && kind <= kLastPictureKind) {
        if (const char* icon = rewardicons::Icon(kind)) return icon;
    }
    return kOtherRewardFrame;
}

// The balloon places of the icons, as fractions of the board's size, by the number shown.
Vec2 balloonFraction(std::size_t index, std::size_t shown) {
    static const Vec2 kFirstTwo[2] = {Vec2(0.325f, 0.6f), Vec2(0.675f, 0.6f)};
    // The first two icons share the upper row at any count. A third icon that is the last goes
    // lower left; with four, the third goes lower right and the fourth lower left, so they run
    // round the balloon.
    if (index < 2) return kFirstTwo[index];
    if (shown == 3) return Vec2(0.325f, 0.3f);
    return index == 2 ? Vec2(0.675f, 0.3f) : Vec2(0.325f, 0.3f);
}

void setShown(platform::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

// Both states count as reached; whether a track has been claimed is read from the two claimed
// flags and not from the state.
bool isReachedState(const DataInfo::tagMAGIC_PASS_REWARD& stage) {
    return stage.eState == MAGIC_PASS_REWARD_FILLED || stage.eState == MAGIC_PASS_REWARD_DONE;
}

// The pop-in of a claim button: shown at scale 0, then after a wait it grows back.
void popIn(platform::Node* node) {
    if (!node) return;
    // An earlier pop still running would go on changing the scale alongside the new one, so it is
    // stopped before the start values are set.
    node->stopActions();
    node->setVisible(true);
    node->setScale(0.f);
    node->run(act::sequence(
        {act::wait(kButtonPopDelay), act::ease(act::EaseKind::BackOut, act::scaleTo(kPopTime, 1.f))}));
}

// The flash of a sprite: shown at opacity 0, after a wait it fades in and out.
void flash(platform::Node* node) {
    if (!node) return;
    node->stopActions();
    node->setVisible(true);
    node->setOpacity(0);
    // The whole flash takes 0.5 + 0.2 + 0.3 = 1 s. It ends at opacity 0 with the node still
    // visible; fnUpdate hides it later.
    node->run(act::sequence({act::wait(kFlashDelay), act::fadeIn(kFlashInTime),
                             act::ease(act::EaseKind::SineOut, act::fadeOut(kFlashOutTime))}));
}

// A line half growing from nothing to full height, then hidden.
void growHalf(platform::Node* node) {
    if (!node) return;
    node->stopActions();
    node->setVisible(true);
    node->setScale(1.f, 0.f);
    // The half hides itself at full height because the whole line takes its place then. Its scale
    // stays at 1, from which fnOpenGoldLineAction can shrink it again.
    node->run(act::sequence({act::ease(act::EaseKind::SineOut, act::scaleTo(kHalvesTime, 1.f)), act::hide()}));
}

}  // namespace

GamePopupMagicPassItem::GamePopupMagicPassItem() : m_vFlightOffset(kFlightOffset) {
    setContentSize(platform::Size(kWidth, kHeight));
}

GamePopupMagicPassItem::~GamePopupMagicPassItem() = default;

// ---- making --------------------------------------------------------------------------------------

bool GamePopupMagicPassItem::fnInit(UIMagicPassPopup* popup, DataInfo::tagMAGIC_PASS_REWARD* stage) {
    // A null stage is refused here because the code below reads the order and the reward lists
    // from it unchecked.
    if (!stage) {
        platform::log("[MagicPassItem] no stage: the row is not made");
        return false;
    }
    if (!WidgetNode::init()) return false;
    setContentSize(platform::Size(kWidth, kHeight));
    m_pPopup = popup;
    // The record is kept by pointer, not copied: fnUpdate reads it again on each call and claim
    // writes its flags through it. It has to stay alive and at the same address as long as the row
    // is in use.
    m_pStage = stage;
    // The last row has no next stage to lead to, so it gets no gauge and m_pGaugeFill stays unset;
    // fnGageChargeAction takes that as the sign to run the closing steps for the last row.
    const bool last = stage->nOrder == kLastOrder;

    // The level badge with its order, the gauge towards the next stage and the highlight badge.
    if (platform::SpriteNode* badge = makeSprite(stage->nOrder == 1 ? kFirstBadgeFrame : kBadgeFrame)) {
        badge->setPosition(kBadgePosition);
        addChild(badge);
        // Children of the badge are placed in the badge's own space, so its middle is half of its
        // size and not kBadgePosition.
        const Vec2 centre(badge->contentSize().width * 0.5f, badge->contentSize().height * 0.5f);
        if (CustomLabel* label = makeLabel(formatInt("%d", stage->nOrder), kBadgeFontSize, kBadgeMaxWidth)) {
            label->setTextColor(kWhite);
            label->setPosition(centre);
            badge->addChild(label);
        }
        if (!last) {
            if (platform::SpriteNode* back = makeSprite(kGaugeBackFrame)) {
                back->setPosition(centre + Vec2(kGaugeFromBadge, 0.f));
                badge->addChild(back, kGaugeZ);
                if (platform::SpriteNode* bar = makeSprite(kGaugeFillFrame)) {
                    m_pGaugeFill = platform::ProgressNode::create(bar);
                }
                if (m_pGaugeFill) {
                    m_pGaugeFill->setType(platform::ProgressType::Bar);
                    // A midpoint on the left edge and a change rate in x alone make the bar grow
                    // from left to right at full height.
                    m_pGaugeFill->setMidpoint(Vec2(0.f, 0.5f));
                    m_pGaugeFill->setBarChangeRate(Vec2(1.f, 0.f));
                    m_pGaugeFill->setPercentage(0.f);
                    m_pGaugeFill->setAnchorPoint(Vec2(0.5f, 0.5f));
                    m_pGaugeFill->setPosition(
                        Vec2(back->contentSize().width * 0.5f, back->contentSize().height * 0.5f));
                    m_pGaugeFill->setVisible(false);
                    back->addChild(m_pGaugeFill);
                }
            }
        }
        m_pHighlightBadge = makeSprite(kHighlightFrame);
        if (m_pHighlightBadge) {
            m_pHighlightBadge->setPosition(centre);
            m_pHighlightBadge->setVisible(false);
            badge->addChild(m_pHighlightBadge, kHighlightZ);
            if (CustomLabel* label = makeLabel(formatInt("%d", stage->nOrder), kBadgeFontSize, kHighlightMaxWidth)) {
                label->setTextColor(kWhite);
                label->setPosition(Vec2(m_pHighlightBadge->contentSize().width * 0.5f,
                                        m_pHighlightBadge->contentSize().height * 0.5f));
                m_pHighlightBadge->addChild(label);
            }
        }
    }

    // The two boards, each with its claim button, check, lock and rewards.
    buildBoard(kFreeBoardFrame, kFreeBoardPosition, stage->vecFreeRewards, true);
    buildBoard(kGoldBoardFrame, kGoldBoardPosition, stage->vecGoldRewards, false);

    // The invisible gold cover that leads to the gold ticket offer.
    m_pGoldCover = makeButton(kGoldBoardFrame);
    if (m_pGoldCover) {
        m_pGoldCover->setPosition(kGoldBoardPosition);
        // Transparent instead of hidden, so that it stays a target for taps while the gold board
        // shows through.
        m_pGoldCover->setOpacity(0);
        m_pGoldCover->addTouchEventListener(
            [this](platform::ui::WidgetNode* sender, int type) { CBFakeBtnEvent(sender, type); });
        // The cover lies at z 6 over the gold board at z 5 and would take the taps meant for the
        // gold claim button. It is switched off here when the ticket is already held; for a ticket
        // bought later, CBFakeBtnEvent does it on the next tap.
        if (goldTicketHeld()) m_pGoldCover->setEnabled(false);
        addChild(m_pGoldCover, kCoverZ);
    }

    // The boundary line with its halves and flash, its lock with the glow, and the clear light.
    m_pLine = makeSprite(kLineFrame);
    if (m_pLine) {
        m_pLine->setPosition(kLinePosition);
        addChild(m_pLine, kLineZ);
        const Vec2 centre(m_pLine->contentSize().width * 0.5f, m_pLine->contentSize().height * 0.5f);
        m_pLineFlash = makeSprite(kLineFrame);
        if (m_pLineFlash) {
            m_pLineFlash->setPosition(centre);
            m_pLineFlash->setVisible(false);
            m_pLine->addChild(m_pLineFlash);
        }
        m_pLineLowerHalf = makeSprite(kLineHalfFrame);
        if (m_pLineLowerHalf) {
            // Held by its bottom edge at the centre of the line, so scaling y from 0 to 1 extends
            // it from the centre towards higher y. The other half is held by its top edge and
            // extends towards lower y, and together they open or close the line from its middle.
            m_pLineLowerHalf->setAnchorPoint(Vec2(0.5f, 0.f));
            m_pLineLowerHalf->setPosition(centre);
            m_pLineLowerHalf->setVisible(false);
            m_pLine->addChild(m_pLineLowerHalf);
        }
        m_pLineUpperHalf = makeSprite(kLineHalfFrame);
        if (m_pLineUpperHalf) {
            m_pLineUpperHalf->setAnchorPoint(Vec2(0.5f, 1.f));
            m_pLineUpperHalf->setFlippedX(true);
            m_pLineUpperHalf->setPosition(centre);
            m_pLineUpperHalf->setVisible(false);
            m_pLine->addChild(m_pLineUpperHalf);
        }
    }
    m_pLineLock = makeSprite(kLineLockFrame);
    if (m_pLineLock) {
        m_pLineLock->setPosition(kLineLockPosition);
        m_pLineLock->setScale(kLineLockScale);
        addChild(m_pLineLock, kLineLockZ);
        m_pLineLockGlow = makeSprite(kLineLockFrame);
        if (m_pLineLockGlow) {
            m_pLineLockGlow->setPosition(
                Vec2(m_pLineLock->contentSize().width * 0.5f, m_pLineLock->contentSize().height * 0.5f));
            m_pLineLockGlow->setVisible(false);
            m_pLineLock->addChild(m_pLineLockGlow);
        }
    }
    m_pClearLight = makeSprite(kClearLightFrame);
    if (m_pClearLight) {
        m_pClearLight->setPosition(kBadgePosition);
        m_pClearLight->setVisible(false);
        addChild(m_pClearLight, kClearLightZ);
    }
    return true;
}

// Builds one track's board and stores its parts in the members of that track, chosen by `free`.
// When the board picture is missing it returns early, so the track has no button, marks or
// rewards, and the code that shows or hides them passes over the nulls.
void GamePopupMagicPassItem::buildBoard(const char* frame, const Vec2& position,
                                        const std::vector<DataInfo::tagMAGIC_PASS_REWARD_INFO>& rewards, bool free) {
    platform::SpriteNode* board = makeSprite(frame);
    if (!board) return;
    board->setPosition(position);
    addChild(board, kBoardZ);
    (free ? m_pFreeBoard : m_pGoldBoard) = board;
    const platform::Size size = board->contentSize();

    platform::ui::PushButton* button = makeButton(kClaimFrame);
    if (button) {
        button->setPressedZoom(true);
        button->setPosition(Vec2(size.width * 0.5f, kClaimY));
        // Both claim buttons and the reward boxes report to the same handler, which tells them
        // apart by pointer or by name.
        button->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) { CBBtnEvent(sender, type); });
        CustomLabel* label = makeLabel(languageText(kClaimText), kClaimFontSize, kClaimMaxWidth);
        // The label is styled and placed only once the button has accepted it as its title;
        // otherwise the button is used without a text.
        if (label && button->setTitleLabel(label)) {
            label->setTextColor(kWhite);
            label->enableShadow(kShadow, kShadowOffset, 0);
            const platform::Size buttonSize = button->contentSize();
            label->setPosition(Vec2(buttonSize.width * 0.5f, buttonSize.height * 0.5f + kClaimLabelRaise));
            label->scaleToWidth(buttonSize.width - kClaimLabelMargin);
        }
        board->addChild(button);
    }
    // Button, check and lock are not hidden here, and check and lock share one position. The row
    // looks right only after the first fnUpdate has chosen between them.
    platform::SpriteNode* check = makeSprite(kCheckFrame);
    if (check) {
        check->setPosition(kMarkPosition);
        board->addChild(check, kMarkZ);
    }
    platform::SpriteNode* lock = makeSprite(kLockFrame);
    if (lock) {
        lock->setPosition(kMarkPosition);
        lock->setScale(kLockScale);
        board->addChild(lock, kMarkZ);
    }
    if (free) {
        m_pFreeBtn = button;
        m_pFreeCheck = check;
        m_pFreeLock = lock;
    } else {
        m_pGoldBtn = button;
        m_pGoldCheck = check;
        m_pGoldLock = lock;
    }
    fnRewardItemSetting(board, rewards, free);
}

void GamePopupMagicPassItem::fnRewardItemSetting(platform::Node* board,
                                                 const std::vector<DataInfo::tagMAGIC_PASS_REWARD_INFO>& rewards,
                                                 bool free) {
    // A track without rewards leaves its board bare; fnUpdate then shows such a track as done once
    // the stage is reached.
    if (!board || rewards.empty()) return;
    const platform::Size size = board->contentSize();

    if (rewards.size() == 1) {
        const DataInfo::tagMAGIC_PASS_REWARD_INFO& reward = rewards.front();
        if (platform::ui::PushButton* icon = makeButton(rewardFrame(reward.eKind))) {
            icon->setPressedZoom(false);
            icon->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f + kSingleIconRaise));
            icon->setScale(kSingleIconScale);
            board->addChild(icon);
        }
        // Timed hearts show their count as minutes, the other kinds as a quantity: a count of 30
        // reads "30m" for the first and "x30" for the rest.
        const char* format = reward.eKind == DataInfo::REWARD_HEART_INF_TIME ? "%dm" : "x%d";
        if (CustomLabel* count = makeLabel(formatInt(format, reward.nCount), kSingleCountFontSize, 0.f)) {
            count->enableShadow(kShadow, kShadowOffset, 0);
            count->setPosition(Vec2(size.width * kSingleCountXFraction, kSingleCountY));
            board->addChild(count);
        }
        return;
    }

    platform::ui::PushButton* box = makeButton(free ? kFreeBoxFrame : kGoldBoxFrame);
    // The balloon hangs on the box and is opened by tapping it, so without a box there is nothing
    // more to build.
    if (!box) return;
    // The names take the place of members: CBBtnEvent recognises a box by this one and finds the
    // balloon among its children by the other. Changing how either is named or nested breaks the
    // opening of the balloon.
    box->setName(kBoxName);
    box->setPressedZoom(true);
    box->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f + kBoxRaise));
    box->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) { CBBtnEvent(sender, type); });
    board->addChild(box);

    platform::SpriteNode* balloon = makeSprite(kBalloonFrame);
    if (!balloon) return;
    balloon->setName(kBalloonName);
    balloon->setPosition(free ? kFreeBalloonPosition : kGoldBalloonPosition);
    balloon->setVisible(false);
    box->addChild(balloon);

    // Only the picture is capped: with six rewards the balloon shows the first four, while claim
    // still grants all six from the record.
    const std::size_t shown = rewards.size() < kMaxBalloonIcons ? rewards.size() : kMaxBalloonIcons;
    for (std::size_t i = 0; i < shown; ++i) {
        platform::ui::PushButton* icon = makeButton(rewardFrame(rewards[i].eKind));
        if (!icon) continue;
        const Vec2 fraction = balloonFraction(i, shown);
        icon->setPressedZoom(false);
        // The fractions apply to the size of the board and not of the balloon, although the icon
        // becomes the balloon's child; a board picture of another size moves the icons.
        icon->setPosition(Vec2(size.width * fraction.x, size.height * fraction.y));
        icon->setScale(kBalloonIconScale);
        balloon->addChild(icon);
        if (CustomLabel* count = makeLabel(formatInt("x%d", rewards[i].nCount), kBalloonCountFontSize,
                                           kBalloonCountMaxWidth)) {
            count->setTextColor(kBalloonCountColor);
            count->setScale(kBalloonCountScale);
            count->setPosition(Vec2(icon->contentSize().width * 0.5f, kBalloonCountY));
            icon->addChild(count);
        }
    }
}

// ---- looks ---------------------------------------------------------------------------------------

void GamePopupMagicPassItem::showLockedLook() {
    for (platform::Node* hidden : std::initializer_list<platform::Node*>{
             m_pFreeBtn, m_pGoldBtn, m_pFreeCheck, m_pGoldCheck, m_pHighlightBadge, m_pGaugeFill}) {
        setShown(hidden, false);
    }
    setShown(m_pFreeLock, true);
    setShown(m_pGoldLock, true);
}

void GamePopupMagicPassItem::fnUpdate(int reached) {
    if (!m_pStage) return;
    const DataInfo::tagMAGIC_PASS_REWARD& stage = *m_pStage;
    const bool pass = rewardPassSet();
    const bool ticket = goldTicketHeld();
    // While the reward-pass flag is set the line stays one row behind. With `reached` 5 it lies on
    // row 4, and row 5 looks locked even if its record says it is reached; without the flag it
    // lies on row 5.
    const int boundary = pass ? reached - 1 : reached;
    const bool reachedState = isReachedState(stage);

    if (!reachedState || (pass && stage.nOrder >= reached)) {
        showLockedLook();
    } else {
        if (m_pGaugeFill) {
            m_pGaugeFill->setVisible(true);
            // With the boundary on row 5, the gauge of row 5 stands at 50 and those of the reached
            // rows 1 to 4 at 100.
            m_pGaugeFill->setPercentage(stage.nOrder == boundary ? kHalfFill : kFullFill);
        }
        setShown(m_pHighlightBadge, true);
        setShown(m_pFreeBtn, !stage.bFreeClaimed);
        setShown(m_pFreeCheck, stage.bFreeClaimed);
        setShown(m_pFreeLock, false);
        // The claimed flag is tested before the ticket, so a claimed gold track shows its check
        // whether or not the ticket is held at the moment. Unclaimed, the ticket decides between
        // button and lock.
        if (stage.bGoldClaimed) {
            setShown(m_pGoldBtn, false);
            setShown(m_pGoldCheck, true);
            setShown(m_pGoldLock, false);
        } else {
            setShown(m_pGoldCheck, false);
            setShown(m_pGoldBtn, ticket);
            setShown(m_pGoldLock, !ticket);
        }
    }
    // This has to come after the look is chosen, because it overrides it: a track with no rewards
    // has nothing to claim, so its button gives way to the check.
    if (reachedState) {
        if (stage.vecFreeRewards.empty()) {
            setShown(m_pFreeBtn, false);
            setShown(m_pFreeCheck, true);
        }
        if (stage.vecGoldRewards.empty()) {
            setShown(m_pGoldBtn, false);
            setShown(m_pGoldCheck, true);
        }
    }

    const bool onBoundary = stage.nOrder == boundary;
    if (m_pLine) {
        m_pLine->setVisible(onBoundary);
        // fnOpenGoldLineAction leaves the line at opacity 0 and its lock at scale 0. Both are
        // restored here, as making them visible would not be enough to bring them back.
        m_pLine->setOpacity(255);
    }
    if (m_pLineLock) {
        m_pLineLock->setVisible(onBoundary);
        m_pLineLock->setScale(1.f);
    }
    for (platform::Node* hidden :
         std::initializer_list<platform::Node*>{m_pLineLowerHalf, m_pLineUpperHalf, m_pLineFlash, m_pLineLockGlow}) {
        setShown(hidden, false);
    }
}

// ---- touches -------------------------------------------------------------------------------------

void GamePopupMagicPassItem::CBBtnEvent(platform::ui::WidgetNode* sender, int type) {
    // Only the end of a touch counts, so one tap acts once. The stage is tested here because claim
    // uses it without a check of its own.
    if (!sender || type != platform::ui::kTouchEnded || popupActionRunning() || !m_pStage) return;
    // The level-up production owns the row until it ends.
    if (m_pPopup && m_pPopup->getLevelUpPD()) return;

    // The sender is known not to be null at this point, so a claim button that could not be made,
    // and is null, cannot match it.
    if (sender == m_pFreeBtn) {
        claim(true);
    } else if (sender == m_pGoldBtn) {
        claim(false);
    } else if (sender->name() == kBoxName) {
        playSound(kOkSound);
        // A second tap closes the balloon again. The popup's front scroll is hidden on either tap,
        // whether the balloon opens or closes.
        if (platform::Node* balloon = sender->childByName(kBalloonName)) balloon->setVisible(!balloon->isVisible());
        if (m_pPopup) setShown(m_pPopup->getFrontScroll(), false);
    }
}

void GamePopupMagicPassItem::claim(bool free) {
    // A reference into the stage record, so setting it below changes the record that
    // fnMagicPassSave is then asked to save.
    bool& claimed = free ? m_pStage->bFreeClaimed : m_pStage->bGoldClaimed;
    platform::ui::PushButton* button = free ? m_pFreeBtn : m_pGoldBtn;
    // Guards against a button that is still showing for a claimed track: the record decides, and
    // the button is put right without a grant.
    if (claimed) {
        platform::log("[MagicPassItem] stage %d's %s track is already claimed: nothing granted", m_pStage->nOrder,
                      free ? "free" : "gold");
        setShown(button, false);
        return;
    }
    playSound(kOkSound);
    platform::Node* board = free ? m_pFreeBoard : m_pGoldBoard;
    // The claim button sits at y 30 in its board, so with the offset of 150 the icons start at y
    // 180. Without a button they start from the offset alone.
    const Vec2 from = (button ? button->position() : Vec2()) + m_vFlightOffset;
    // A copy: a grant may reach code that touches the topic's records.
    const std::vector<DataInfo::tagMAGIC_PASS_REWARD_INFO> rewards =
        free ? m_pStage->vecFreeRewards : m_pStage->vecGoldRewards;
    for (const DataInfo::tagMAGIC_PASS_REWARD_INFO& reward : rewards) {
        fnRewardPD(board, reward.eKind, reward.nCount, from);
    }
    // Set after the loop and before the save: saved any earlier, the record would still show the
    // track as unclaimed although its rewards were granted.
    claimed = true;
    if (DataInfo* pass = topic(UserSaveData::MAGIC_PASS_INFO)) {
        pass->fnMagicPassSave();
    } else {
        platform::log("[MagicPassItem] no magic pass topic: stage %d's claim is not saved", m_pStage->nOrder);
    }
    // The marks are switched by hand because fnUpdate needs the reached stage, which the row does
    // not keep. The result has to match what fnUpdate shows for a claimed track.
    setShown(button, false);
    setShown(free ? m_pFreeCheck : m_pGoldCheck, true);
    setShown(free ? m_pFreeLock : m_pGoldLock, false);
}

void GamePopupMagicPassItem::fnRewardPD(platform::Node* board, DataInfo::eRewardItemKind kind, int count,
                                        const Vec2& pos) {
    // The grant comes first and does not depend on the overlay, so a missing overlay costs the
    // player the animation and not the reward. Each call grants once; calling this again just to
    // replay the effect would grant again.
    eventreward::Grant(static_cast<int>(kind), count);
    FxManager* layer = FxManager::GetInstance();
    BaseFx* fx = layer ? layer->GetFx(FxManager::FX_MAGIC_PASS_REWARD) : nullptr;
    if (!fx) {
        platform::log("[MagicPassItem] no magic pass reward overlay: no icon rises");
        return;
    }
    fx->RunMagicPassRewardFx(board, count, pos, kind);
}

void GamePopupMagicPassItem::CBFakeBtnEvent(platform::ui::WidgetNode* sender, int type) {
    if (!sender || sender != m_pGoldCover || type != platform::ui::kTouchEnded || popupActionRunning()) return;
    if (m_pPopup && m_pPopup->getLevelUpPD()) return;
    // The ticket may have been bought after the row was made. This tap then only switches the
    // cover off, and the next one can reach the gold board underneath.
    if (goldTicketHeld()) {
        m_pGoldCover->setEnabled(false);
        return;
    }
    if (m_pPopup) {
        // Set before ClosePopup, so that the popup already carries this close type when it is
        // closed.
        m_pPopup->setCloseType(UIMagicPassPopup::CLOSE_TYPE_GOLD_TICKET);
    } else {
        platform::log("[MagicPassItem] no magic pass popup: its close type stays");
    }
    UIManager* ui = UIManager::GetInstance();
    if (!ui) return;
    // Closing may take the row down with its popup, so the steps from here on use the local `ui`
    // and no member of the row.
    ui->ClosePopup(true);
    ui->OpenPopup(POPUP_MAGIC_PASS_BUY);
}

// ---- the level-up production ---------------------------------------------------------------------

void GamePopupMagicPassItem::fnGagePreChageAction(int) {
    if (!m_pGaugeFill) return;
    m_pGaugeFill->stopActions();
    m_pGaugeFill->setVisible(true);
    m_pGaugeFill->setPercentage(0.f);
    m_pGaugeFill->run(act::sequence({act::progressFromTo(kGaugeStepTime, kHalfFill, kFullFill),
                                     act::call([] { playSound(kCardSound); })}));
}

// Runs the reached row's part: the gauge waits 0.5 s and then fills from 0 to 50 by 1.0 s, while
// the closing steps start at 0.5 s alongside it. As those take 2.6 s, the popup's level-up flag is
// cleared 3.1 s after this call. A row without a gauge starts its closing steps at once and clears
// the flag after 2.6 s.
void GamePopupMagicPassItem::fnGageChargeAction(int index) {
    if (!m_pGaugeFill) {
        fnLastCloseGoldLineAction();
        return;
    }
    m_pGaugeFill->stopActions();
    m_pGaugeFill->setVisible(true);
    m_pGaugeFill->setPercentage(0.f);
    m_pGaugeFill->run(act::sequence({act::wait(kGaugeStepTime), act::progressTo(kGaugeStepTime, kHalfFill),
                                     act::call([index] {
                                         // `index` is captured by value because this runs about a
                                         // second after the method has returned. Index 0 alone
                                         // plays the sound.
                                         if (index == 0) playSound(kCardSound);
                                     })}));
    // Run on the row and not on the gauge, so that it keeps its own time beside the gauge's
    // sequence and is not cut off by a stopActions on the gauge.
    run(act::sequence({act::wait(kGaugeStepTime), act::call([this] { fnCloseGoldLineAction(); })}));
}

void GamePopupMagicPassItem::fnOpenGoldLineAction() {
    // Made transparent and not hidden, since the two halves that shrink next are children of the
    // line and would vanish with it.
    if (m_pLine) m_pLine->setOpacity(0);
    if (m_pLineLock) {
        m_pLineLock->stopActions();
        m_pLineLock->run(act::ease(act::EaseKind::BackIn, act::scaleTo(kLockOpenTime, 0.f)));
    }
    for (platform::Node* half : std::initializer_list<platform::Node*>{m_pLineLowerHalf, m_pLineUpperHalf}) {
        if (!half) continue;
        half->stopActions();
        half->setVisible(true);
        // Only y goes to 0, so each half draws back to the centre of the line over 0.5 s; together
        // they look like the line splitting open.
        half->run(act::ease(act::EaseKind::SineIn, act::scaleTo(kHalvesTime, 1.f, 0.f)));
    }
    setShown(m_pLineFlash, false);
    setShown(m_pLineLockGlow, false);
}

// Shared by both closing steps. It reads the ticket itself, so a row opened by the production
// offers the gold button on the same condition as in fnUpdate.
void GamePopupMagicPassItem::revealClaims() {
    setShown(m_pFreeLock, false);
    popIn(m_pFreeBtn);
    if (goldTicketHeld()) {
        popIn(m_pGoldBtn);
    } else {
        if (m_pGoldBtn) {
            // A pop still under way is stopped before the button is hidden, so no leftover action
            // goes on changing its scale.
            m_pGoldBtn->stopActions();
            m_pGoldBtn->setVisible(false);
        }
        setShown(m_pGoldLock, true);
    }
}

// After 1.2 s the light moves from y 480 to `endY` within 1.4 s, fading in and out on the way.
// Start position, scale and opacity are set anew each time, so it can be run again after an
// earlier sweep.
void GamePopupMagicPassItem::sweepClearLight(float endY, bool giftSound) {
    if (!m_pClearLight) return;
    platform::SpriteNode* light = m_pClearLight;
    light->stopActions();
    light->setPosition(kLightStart);
    light->setScale(kLightScaleX, 1.f);
    light->setOpacity(0);
    light->setVisible(true);
    // These run side by side and are each 1.4 s long. The particle is attached as the movement
    // starts and taken off as it ends, so a change to one duration has to be made in the others
    // too.
    std::vector<platform::Action*> together = {
        act::moveTo(kLightMoveTime, Vec2(kLightStart.x, endY)),
        act::sequence({act::fadeIn(kLightFadeTime), act::fadeOut(kLightFadeTime)}),
        act::sequence({act::call([this] { fnScreenEffectParticle(false); }), act::wait(kLightMoveTime),
                       act::call([this] { fnScreenEffectParticle(true); })}),
    };
    // As a member of the group that follows the wait, the sound plays when the light starts to
    // move and not when this method is called.
    if (giftSound) together.push_back(act::call([] { playSound(kGiftOutSound); }));
    light->run(act::sequence({act::wait(kLightDelay), act::together(together)}));
}

// The wait is 1.2 + 1.4 = 2.6 s and runs on the row, not on the clear light. sweepClearLight
// returns early when the light could not be made, and the flag is cleared even then; until it is,
// both touch handlers ignore taps.
void GamePopupMagicPassItem::endProduction() {
    // The popup's taps and list come back once the clear light has swept the row.
    run(act::sequence({act::wait(kProductionLength), act::call([this] {
                           if (m_pPopup) m_pPopup->setLevelUpPD(false);
                       })}));
}

void GamePopupMagicPassItem::fnCloseGoldLineAction() {
    revealClaims();
    if (m_pLine) {
        m_pLine->stopActions();
        m_pLine->setVisible(true);
        m_pLine->setOpacity(0);
        // A fade of no length sets opacity 255 in one step after 0.5 s, just as the two growing
        // halves reach full height and hide, so they seem to become the solid line.
        m_pLine->run(act::sequence({act::wait(kLineShowDelay), act::fadeTo(0.f, 255)}));
    }
    if (m_pLineLock) {
        m_pLineLock->stopActions();
        m_pLineLock->setVisible(true);
        // Started from 0 so that the lock pops in to scale 1 over 0.3 s, undoing the shrink of
        // fnOpenGoldLineAction.
        m_pLineLock->setScale(0.f);
        m_pLineLock->run(act::ease(act::EaseKind::BackOut, act::scaleTo(kPopTime, 1.f)));
    }
    growHalf(m_pLineLowerHalf);
    growHalf(m_pLineUpperHalf);
    flash(m_pLineFlash);
    flash(m_pLineLockGlow);
    sweepClearLight(kLightEndY, true);
    endProduction();
}

// The closing steps for a row without a gauge. The claims, the flashes and the sweep are the same,
// but one half grows instead of two, the line and its lock are not animated, and the gift sound is
// left out. It ends with endProduction like the other one, without which the popup would go on
// ignoring taps.
void GamePopupMagicPassItem::fnLastCloseGoldLineAction() {
    revealClaims();
    growHalf(m_pLineUpperHalf);
    flash(m_pLineFlash);
    flash(m_pLineLockGlow);
    sweepClearLight(kLightEndY, false);
    endProduction();
}

// The effect becomes a child of the clear light, so it travels with the sweep without a movement
// of its own. It is found again by its name for the removal, so no pointer to it has to be kept.
void GamePopupMagicPassItem::fnScreenEffectParticle(bool remove) {
    if (!m_pClearLight) return;
    if (remove) {
        m_pClearLight->removeChildByName(kScreenEffectName);
        return;
    }
    platform::ParticleNode* effect = platform::ParticleNode::createFromFile(kScreenEffectParticle);
    if (!effect) {
        platform::log("[MagicPassItem] the particle %s could not be made", kScreenEffectParticle);
        return;
    }
    effect->setName(kScreenEffectName);
    effect->setPosition(Vec2(m_pClearLight->contentSize().width * 0.5f, kEffectY));
    effect->setScale(kEffectScaleX, kEffectScaleY);
    effect->setRotation(kEffectRotation);
    m_pClearLight->addChild(effect);
}

// ---- members no flow calls -----------------------------------------------------------------------

void GamePopupMagicPassItem::fnGoldTicketBuyPD() {
    // A stage that is not reached keeps its locked look, with or without the ticket.
    if (!m_pStage || !isReachedState(*m_pStage)) return;
    const bool ticket = goldTicketHeld();
    setShown(m_pGoldBtn, ticket);
    setShown(m_pGoldLock, !ticket);
}

void GamePopupMagicPassItem::fnBGChangeAction() {
    if (!m_pHighlightBadge) return;
    // The badge appears after 0.5 s. Nothing here stops an earlier action, so calls in a row each
    // run their own wait.
    m_pHighlightBadge->run(act::sequence({act::wait(kHighlightDelay), act::show()}));
}

// Plays the sweep alone, down to y 0 instead of 40 and with the gift sound. It neither reads nor
// clears the popup's level-up flag and leaves the claims as they are.
void GamePopupMagicPassItem::RunDebug_Effect_Item() { sweepClearLight(kDebugLightEndY, true); }
