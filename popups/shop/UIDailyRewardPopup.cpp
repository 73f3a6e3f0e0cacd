// The daily reward calendar (see UIDailyRewardPopup.h): its build, the cells of the reward table,
// the show that greys the days taken and marks today, the buttons and the claim on every close.
//
// Invariants kept here:
// - a reward list is read through countOf, so a row with fewer than eleven counts reads the
//   missing ones as 0 and never indexes past its end;
// - the cell arrays are only indexed through a day index checked against 0 to kDays - 1;
// - the claim always hides today's cell, advances the day and saves the claim time, whether or
//   not a row matched; only a matched row grants and shows the overlay.
#include "popups/shop/UIDailyRewardPopup.h"

#include <cstddef>
#include <string>

#include "common/RewardItemIcons.h"
#include "common/CustomLabel.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/UserSaveData.h"

namespace {

// Language texts: the title and the continue button's caption.
constexpr int kTextTitle = 241;
constexpr int kTextContinue = 124;

// The title: white with a plum outline, at the top of the special board.

// The continue button and its caption.
constexpr const char* kContinueFrame = "a_bt_01.png";
const platform::Vec2 kContinuePosition(427.5f, 35.f);
constexpr float kContinueFontSize = 38.f;
constexpr float kContinueMaxWidth = 100.f;
constexpr platform::Color4B kCaptionShadow(0, 0, 0, 255);
const platform::Size kCaptionShadowOffset(2.f, -2.f);
constexpr int kCaptionShadowBlur = 0;

// The decoration and the close button.
constexpr const char* kDecoFrame = "daily_deco.png";
const platform::Vec2 kDecoPosition(90.f, 210.f);
const platform::Vec2 kClosePosition(775.f, 545.f);

// The particle over today's cell.
constexpr float kParticleScale = 0.5f;

// The cells' places by day index (days 1 to 7 on screen).
const platform::Vec2 kDayPositions[UIDailyRewardPopup::kDays] = {
    {192.5f, 415.f}, {427.5f, 415.f}, {662.5f, 415.f}, {192.5f, 280.f},
    {427.5f, 280.f}, {662.5f, 280.f}, {545.f, 145.f},
};

// The look of a day's cells: days 1 to 5, day 6 and day 7.
struct CellStyle {
    const char* colourCell;
    const char* greyCell;
    const char* colourBadge;
    const char* greyBadge;
    float countFromRight;  // the count label's x: cell width minus this
    float countY;
};
constexpr CellStyle kSmallStyle{"daily_small_01.png", "daily_small_01_gray.png", "daily_number_01.png",
                                "daily_number_gray.png", 70.f, 20.f};
constexpr CellStyle kSixthStyle{"daily_small_02.png", "daily_small_01_gray.png", "daily_number_02.png",
                                "daily_number_gray.png", 70.f, 20.f};
constexpr CellStyle kLastStyle{"daily_small_03.png", "daily_small_03_gray.png", "daily_number_02.png",
                               "daily_number_gray.png", 180.f, 25.f};
constexpr int kSixthDayIndex = 5;
constexpr int kLastDayIndex = 6;

const CellStyle& styleOf(int index) {
    if (index == kLastDayIndex) return kLastStyle;
    if (index == kSixthDayIndex) return kSixthStyle;
    return kSmallStyle;
}

// The day badge: at (20, cell height - 10) on the cell; its number at the badge's centre moved by
// (-2.5, 0).
constexpr float kBadgeX = 20.f;
constexpr float kBadgeFromTop = 10.f;
constexpr float kBadgeNumberDx = -2.5f;
constexpr float kBadgeFontSize = 20.f;
constexpr float kBadgeMaxWidth = 30.f;

// The reward icons and counts, all at the cell's centre at one scale.
constexpr float kIconScale = 0.6f;
constexpr float kCountFontSize = 28.f;
constexpr platform::Color4B kColourCount(175, 93, 181, 255);
constexpr platform::Color4B kGreyCount(110, 110, 110, 255);
constexpr const char* kCountPrefix = "x";

// The kinds drawn on a cell, in drawing order (the no-ads flag and the hearts are never drawn).
constexpr DataInfo::eRewardItemKind kDrawnKinds[] = {
    DataInfo::REWARD_COIN,          DataInfo::REWARD_HEART_INF_TIME, DataInfo::REWARD_BOOSTER_1,
    DataInfo::REWARD_BOOSTER_2,     DataInfo::REWARD_BOOSTER_3,      DataInfo::REWARD_INGAME_ITEM_1,
    DataInfo::REWARD_INGAME_ITEM_2, DataInfo::REWARD_INGAME_ITEM_3,  DataInfo::REWARD_INGAME_ITEM_4,
};

// A reward list has one count per kind.
constexpr std::size_t kRewardListSize = 11;
constexpr int kBoosterKinds = 3;
constexpr int kItemKinds = 4;

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }

int countOf(const std::vector<int>& items, int kind) {
    const std::size_t at = static_cast<std::size_t>(kind);
    return at < items.size() ? items[at] : 0;
}

bool isDay(int day) { return day >= 0 && day < UIDailyRewardPopup::kDays; }

}  // namespace

UIDailyRewardPopup::UIDailyRewardPopup() : UIStandardPopup(kBoardFrame, /*rectCollision=*/true) {}

platform::Vec2 UIDailyRewardPopup::dayPosition(int day) {
    return isDay(day) ? kDayPositions[day] : platform::Vec2(0.f, 0.f);
}

platform::ui::PushButton* UIDailyRewardPopup::getColorCell(int day) const {
    return isDay(day) ? m_arrColorBtn[static_cast<std::size_t>(day)] : nullptr;
}

platform::ui::PushButton* UIDailyRewardPopup::getGrayCell(int day) const {
    return isDay(day) ? m_arrGrayBtn[static_cast<std::size_t>(day)] : nullptr;
}

// ---- the build ----------------------------------------------------------------------------------

bool UIDailyRewardPopup::init() {
    loadSheets({kDailySheet}, /*always=*/true);
    if (!UIBasePopup::init() || !initBackGround()) {
        platform::log("UIDailyRewardPopup: the popup could not be built");
        return false;
    }
    initTitleLB();
    if (!setDefaultInfo()) {
        platform::log("UIDailyRewardPopup: the popup could not be laid out");
        return false;
    }
    initContinueBtn();
    initDeco();
    initCloseBtn();
    initDailyItems();
    initCurrentRewardParticle();
    return true;
}

bool UIDailyRewardPopup::initTitleLB() {
    return makeSpecialBoardTitle(kTextTitle) != nullptr;
}

bool UIDailyRewardPopup::initContinueBtn() {
    platform::ui::PushButton* button = makeTouchButton(kContinueFrame);
    if (!button) return false;
    button->setPosition(kContinuePosition);
    m_pBoard->addChild(button);
    m_pContinueBtn = button;
    CustomLabel* caption = CustomLabel::create(languageText(kTextContinue), fontName(), kContinueFontSize,
                                               platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                               platform::TextVAlign::Center, kContinueMaxWidth, false, false);
    if (!caption) {
        platform::log("UIDailyRewardPopup: the continue caption could not be made");
        return false;
    }
    caption->enableShadow(kCaptionShadow, kCaptionShadowOffset, kCaptionShadowBlur);
    return button->setTitleLabel(caption);
}

bool UIDailyRewardPopup::initDeco() {
    platform::SpriteNode* deco = platform::SpriteNode::createWithFrameName(kDecoFrame);
    if (!deco) {
        platform::log("UIDailyRewardPopup: no picture %s", kDecoFrame);
        return false;
    }
    deco->setPosition(kDecoPosition);
    m_pBoard->addChild(deco);
    return true;
}

bool UIDailyRewardPopup::initCloseBtn() {
    m_pCloseBtn = makeCloseButton(kClosePosition);
    return m_pCloseBtn != nullptr;
}

bool UIDailyRewardPopup::initDailyItems() {
    DataInfo* daily = topic(UserSaveData::DAILY_REWARD_INFO);
    if (!daily) {
        platform::log("UIDailyRewardPopup: no daily reward topic; no cell built");
        return false;
    }
    const std::vector<DataInfo::tDailyRewardItem> rows = daily->GetDailyRewardItems();
    const int count = static_cast<int>(rows.size());
    if (count > kDays) {
        platform::log("UIDailyRewardPopup: the reward table has %d rows; only the first %d get cells", count, kDays);
    } else if (count < kDays) {
        platform::log("UIDailyRewardPopup: the reward table has %d rows; days %d to %d have no cell", count,
                      count + 1, kDays);
    }
    for (int i = 0; i < count && i < kDays; ++i) {
        const DataInfo::tDailyRewardItem& row = rows[static_cast<std::size_t>(i)];
        m_arrGrayBtn[static_cast<std::size_t>(i)] = makeGrayBtn(row, i);
        platform::ui::PushButton* colour = makeColorBtn(row, i);
        m_arrColorBtn[static_cast<std::size_t>(i)] = colour;
        if (colour) colour->setVisible(false);
    }
    return true;
}

platform::ui::PushButton* UIDailyRewardPopup::makeGrayBtn(const DataInfo::tDailyRewardItem& row, int index) {
    const char* frame = styleOf(index).greyCell;
    platform::ui::PushButton* cell =
        platform::ui::PushButton::create(frame, frame, frame, platform::ui::TextureSource::Frame);
    if (!cell) {
        platform::log("UIDailyRewardPopup: the grey cell %s could not be made", frame);
        return nullptr;
    }
    // Disabled and without a call-back: a taken day takes no tap.
    cell->setEnabled(false);
    cell->setPosition(dayPosition(index));
    m_pBoard->addChild(cell);
    decorateCell(cell, row, index, /*colour=*/false);
    return cell;
}

platform::ui::PushButton* UIDailyRewardPopup::makeColorBtn(const DataInfo::tDailyRewardItem& row, int index) {
    platform::ui::PushButton* cell = makeTouchButton(styleOf(index).colourCell);
    if (!cell) return nullptr;
    cell->setPosition(dayPosition(index));
    // Added after its grey cell, so it lies above it.
    m_pBoard->addChild(cell);
    decorateCell(cell, row, index, /*colour=*/true);
    return cell;
}

void UIDailyRewardPopup::decorateCell(platform::ui::PushButton* cell, const DataInfo::tDailyRewardItem& row, int index,
                                      bool colour) {
    const CellStyle& style = styleOf(index);
    const platform::Size size = cell->contentSize();
    const std::string font = fontName();

    const char* badgeFrame = colour ? style.colourBadge : style.greyBadge;
    if (platform::SpriteNode* badge = platform::SpriteNode::createWithFrameName(badgeFrame)) {
        badge->setPosition(kBadgeX, size.height - kBadgeFromTop);
        cell->addChild(badge);
        const platform::Size badgeSize = badge->contentSize();
        if (CustomLabel* number = CustomLabel::create(std::to_string(index + 1), font, kBadgeFontSize,
                                                      platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                                      platform::TextVAlign::Center, kBadgeMaxWidth, false, false)) {
            number->setPosition(badgeSize.width * 0.5f + kBadgeNumberDx, badgeSize.height * 0.5f);
            badge->addChild(number);
        }
    } else {
        platform::log("UIDailyRewardPopup: no picture %s", badgeFrame);
    }

    DataInfo* daily = topic(UserSaveData::DAILY_REWARD_INFO);
    const platform::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    const platform::Vec2 countAt(size.width - style.countFromRight, style.countY);
    // Every kind is drawn at the same place: two kinds in one row overlap.
    for (const DataInfo::eRewardItemKind kind : kDrawnKinds) {
        const int count = countOf(row.Items, kind);
        if (count == 0) continue;
        const std::string iconFrame = colour ? rewardicons::Icon(kind) : rewardicons::GrayIcon(kind);
        if (platform::SpriteNode* icon = platform::SpriteNode::createWithFrameName(iconFrame)) {
            icon->setPosition(centre);
            icon->setScale(kIconScale);
            cell->addChild(icon);
        } else {
            platform::log("UIDailyRewardPopup: no picture %s", iconFrame.c_str());
        }
        const std::string text = kind == DataInfo::REWARD_HEART_INF_TIME
                                     ? (daily ? daily->ConvertTimerToFormat(count) : std::string())
                                     : kCountPrefix + std::to_string(count);
        if (CustomLabel* label = CustomLabel::create(text, font, kCountFontSize, platform::Size(0.f, 0.f),
                                                     platform::TextHAlign::Center, platform::TextVAlign::Center,
                                                     false)) {
            label->setTextColor(colour ? kColourCount : kGreyCount);
            label->setAnchorPoint(platform::Vec2(0.f, 0.5f));
            label->setPosition(countAt);
            cell->addChild(label);
        }
    }
}

bool UIDailyRewardPopup::initCurrentRewardParticle() {
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(kParticleFile);
    if (!particle) {
        platform::log("UIDailyRewardPopup: no particle %s", kParticleFile);
        return false;
    }
    particle->setScale(kParticleScale);
    // Added after every cell, so it draws above them.
    m_pBoard->addChild(particle);
    m_pParticle = particle;
    return true;
}

void UIDailyRewardPopup::makeToGray() {}

// ---- the show -----------------------------------------------------------------------------------

bool UIDailyRewardPopup::setInfoBeforeShowAction() {
    UIStandardPopup::setInfoBeforeShowAction();
    DataInfo* daily = topic(UserSaveData::DAILY_REWARD_INFO);
    const int today = daily ? daily->GetCurrentRewardDay() : 0;
    for (int i = 0; i < kDays; ++i) {
        platform::ui::PushButton* colour = m_arrColorBtn[static_cast<std::size_t>(i)];
        if (i < today) {
            if (colour) colour->setVisible(false);
        } else if (i == today) {
            if (colour && m_pParticle) m_pParticle->setPosition(colour->position());
        }
    }
    return true;
}

// ---- touches ------------------------------------------------------------------------------------

void UIDailyRewardPopup::touchEvent(platform::Node* sender, platform::ui::TouchEventType type) {
    if (!sender) return;
    bool ours = sender == m_pContinueBtn || sender == m_pCloseBtn;
    for (platform::ui::PushButton* colour : m_arrColorBtn) ours = ours || (colour && sender == colour);
    if (!ours || !acceptButtonTouch(type)) return;
    // Whichever cell is tapped, the close claims today's reward.
    if (UIManager* ui = UIManager::PeekInstance()) ui->ClosePopup(false);
}

// ---- the claim ----------------------------------------------------------------------------------

void UIDailyRewardPopup::hideColorCell(int day) {
    if (platform::ui::PushButton* colour = getColorCell(day)) colour->setVisible(false);
}

void UIDailyRewardPopup::grantRow(const std::vector<int>& items) {
    std::vector<int> list(items);
    list.resize(kRewardListSize, 0);
    if (DataInfo* hearts = topic(UserSaveData::HEART_INFO)) hearts->AddHeartInfTime(list[DataInfo::REWARD_HEART_INF_TIME]);
    if (DataInfo* coins = topic(UserSaveData::COIN_INFO)) coins->AddCoinCount(list[DataInfo::REWARD_COIN]);
    if (DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO)) {
        for (int b = 0; b < kBoosterKinds; ++b) {
            boosters->AddBoosterCount(b, list[static_cast<std::size_t>(DataInfo::REWARD_BOOSTER_1 + b)]);
        }
    }
    if (DataInfo* items4 = topic(UserSaveData::INGAME_ITEM_INFO)) {
        for (int k = 0; k < kItemKinds; ++k) {
            items4->AddInGameItemCount(k, list[static_cast<std::size_t>(DataInfo::REWARD_INGAME_ITEM_1 + k)]);
        }
    }
    if (DataInfo* hearts = topic(UserSaveData::HEART_INFO)) hearts->AddHeartCount(list[DataInfo::REWARD_HEART]);
    // The no-ads count is not part of a daily reward.
    FxManager* fx = FxManager::GetInstance();
    BaseFx* overlay = fx ? fx->GetFx(FxManager::FX_REWARD) : nullptr;
    if (!overlay) {
        platform::log("UIDailyRewardPopup: no reward overlay; the claim is granted unseen");
        return;
    }
    overlay->RunShowRewardFx(list);
}

void UIDailyRewardPopup::RunCloseAction() {
    DataInfo* daily = topic(UserSaveData::DAILY_REWARD_INFO);
    const int today = daily ? daily->GetCurrentRewardDay() : 0;
    hideColorCell(today);

    bool granted = false;
    if (daily) {
        for (const DataInfo::tDailyRewardItem& row : daily->GetDailyRewardItems()) {
            if (row.Day != today) continue;
            grantRow(row.Items);
            granted = true;
            break;
        }
        daily->AddCurrentRewardDay(1);
        daily->UpdateLastGetRewardTimeAndStamp();
    } else {
        platform::log("UIDailyRewardPopup: no daily reward topic; nothing claimed");
    }

    setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    if (!granted) {
        // No overlay takes the dark back layer over: it would stay on with nothing above it.
        if (daily) platform::log("UIDailyRewardPopup: no reward row for day %d; nothing granted", today);
        showBackBG(false);
    }
    // Otherwise the back layer stays on for the reward overlay, which takes it over.
    run(actionHide());
}

void UIDailyRewardPopup::RunCloseActionOutSideRect() {
    DataInfo* daily = topic(UserSaveData::DAILY_REWARD_INFO);
    hideColorCell(daily ? daily->GetCurrentRewardDay() : 0);
    if (daily) daily->AddCurrentRewardDay(1);
    setHudMode(HUD_MODE_POPUP_CLOSE_IN_HOME);
    showBackBG(false);
    run(actionHide());
}
