// MainHud's construction: the dark layers, every widget of both HUD screens and the blinking
// label, each placed at its hidden source with its shown destination, given its show strategy and
// registered under its id and groups.
//
// Positions are widget centres in the HUD's space (from the visible area's lower-left corner).
// W, H are the visible size; w, h the widget's content size (pw, ph its plate's); n the notch
// inset of the options topic. Home widgets always keep n; board-screen widgets keep it only on a
// wide screen (W / H > 2), and otherwise scale their insets by 0.8.
//
// Invariants: widgets are children of the HUD at local z 0 in the order made here (icons, timers
// and gauges are children of their plates); every image comes from the sprite sheets loaded by the
// HUD; each widget gets a fresh strategy of its own.
#include <functional>

#include "common/CustomLabel.h"
#include "events/UICeilingSystemButton.h"
#include "hud/MainHud.h"
#include "hud/UIHomeCounterButtons.h"
#include "hud/UIHomeOptionButton.h"
#include "hud/UIInGameItemHud.h"
#include "hud/UIInGameMissionHud.h"
#include "hud/UIInGameOptionButton.h"
#include "hud/UISideButtons.h"
#include "hud/UISideGauges.h"
#include "hud/UISideTimers.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "popups/shop/UIHeartButton.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tasks/UITaskButton.h"
#include "ui/ButtonShowStrategy.h"
#include "ui/UIBaseBtn.h"

namespace act = platform::act;
using platform::Vec2;

namespace {

using Field = MainHud::eUI_FIELD;
constexpr Field kHome = MainHud::UI_FIELD_HOME;
constexpr Field kHomeLower = MainHud::UI_FIELD_HOME_LOWER;
constexpr Field kSide = MainHud::UI_FIELD_SIDE;
constexpr Field kUpper = MainHud::UI_FIELD_UPPER;
constexpr Field kInGame = MainHud::UI_FIELD_INGAME;
constexpr Field kInGameOption = MainHud::UI_FIELD_INGAME_OPTION;
constexpr Field kMissionHud = MainHud::UI_FIELD_MISSION_HUD;
constexpr Field kItemHud = MainHud::UI_FIELD_ITEM_HUD;
constexpr Field kCoin = MainHud::UI_FIELD_COIN;

// A screen wider than twice its height is wide: the board widgets keep the notch inset there.
constexpr float kWideRatio = 2.0f;
constexpr float kNarrowInsetScale = 0.8f;
// The option buttons stand this much higher than their top inset says.
constexpr float kOptionButtonLift = 12.5f;
// Bars along a side plate's bottom stand this high in the plate; the pass icon this much above
// the plate's centre.
constexpr float kSideBarY = 15.f;
constexpr float kPassIconLift = 5.f;
// The state of a feature whose introduction is done (side plates show only then).
constexpr int kFeatureIntroduced = 2;
// The ceiling plate shows once the last room is reached and its tasks are done.
constexpr int kLastRoom = 7;

// Image names.
constexpr const char* kMissionPanelImage = "side_hud_bg.png";
constexpr const char* kItemBarImage = "side_hud_bg_02.png";
constexpr const char* kOptionImage = "btn_option.png";
constexpr const char* kStartImage = "btn_play.png";
constexpr const char* kTaskImage = "btn_mission.png";
constexpr const char* kAreaImage = "btn_album.png";
constexpr const char* kPlateImage = "label_back.png";
constexpr const char* kHeartIconImage = "icon_heart.png";
constexpr const char* kCoinIconImage = "icon_coin.png";
constexpr const char* kStarIconImage = "icon_star.png";
constexpr const char* kSidePlateImage = "home_sub_01.png";
constexpr const char* kSideGaugeBarImage = "home_sub_gage02.png";
constexpr const char* kSideBlankBarImage = "home_sub_blank.png";
constexpr const char* kSideRingGaugeImage = "home_sub_icon_gage02.png";

platform::Size visibleSize() { return platform::Runtime::instance().visibleSize(); }

DataInfo* topic(UserSaveData::eDATA_INFO type) {
    // Making the HUD never makes the save holder; without one every feature counts as closed.
    return UserSaveData::PeekDataInfo(type);
}

float notchInset() {
    DataInfo* options = topic(UserSaveData::OPTION_INFO);
    return options ? options->GetPositionOffsetForNotchDesign() : 0.f;
}

bool featureIntroduced(DataInfo::eOpenInfo feature) {
    DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
    return unlock && unlock->CheckEventInfo(feature) == kFeatureIntroduced;
}

bool ceilingReached() {
    DataInfo* tasks = topic(UserSaveData::TASK_INFO);
    return tasks && tasks->GetLastTaskLevel() == kLastRoom && tasks->IsClearTask(tasks->GetCurrentTaskLevel());
}

// One widget from its class's factory: the same image three times, from the sprite sheets, with
// a fresh strategy. Null (logged) when the factory fails.
template <class Widget, class Strategy>
Widget* make(const char* image) {
    Widget* widget = Widget::create(image, image, image, Strategy::create(), platform::ui::TextureSource::Frame);
    if (!widget) platform::log("MainHud: the widget with %s could not be made", image);
    return widget;
}

platform::Size sizeOf(const platform::Node* node) { return node ? node->contentSize() : platform::Size(); }

}  // namespace

// A child of a side plate: the widget, its id and where it stands in the plate.
struct MainHud::SideChild {
    UIBaseBtn* widget;
    eUI_TYPE id;
    enum Place { Centre, Bar, PassIcon } place;
};

void MainHud::addWidget(UIBaseBtn* widget, platform::Node* parent, std::vector<eUI_FIELD> fields, eUI_TYPE id) {
    if (!widget) return;
    if (parent) {
        parent->addChild(widget);
    } else {
        addChild(widget, kWidgetZ);
    }
    InsertContainerUIBtn(std::move(fields), id, widget);
}

// ---- dark layers and label ----------------------------------------------------------------------

bool MainHud::initBackBG() {
    const platform::Size visible = visibleSize();
    const Vec2 centre(visible.width * 0.5f, visible.height * 0.5f);

    platform::ui::PushButton* back = platform::ui::PushButton::create(kBackBGFrame, kBackBGFrame, kBackBGFrame,
                                                                      platform::ui::TextureSource::Frame);
    if (back) {
        back->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) { touchEvent(sender, type); });
        back->setSwallowTouches(false);
        back->setScale9Enabled(true);
        back->setPosition(centre);
        back->setContentSize(visible);
        back->setVisible(false);
        back->setColor(platform::Color3B(0, 0, 0));
        back->setOpacity(0);
        addChild(back, m_nDarkLayerZ);
        m_pBackBG = back;
    } else {
        platform::log("MainHud: the back layer could not be made");
    }

    platform::SpriteNode* front = platform::SpriteNode::createWithFrameName(kBackBGFrame);
    if (front) {
        front->setPosition(centre);
        front->setContentSize(visible);
        front->setVisible(false);
        front->setColor(platform::Color3B(0, 0, 0));
        front->setOpacity(0);
        addChild(front, m_nDarkLayerZ);
        front->setGlobalZOrder(kFrontBackBGGlobalZ);
        m_pFrontBackBG = front;
    } else {
        platform::log("MainHud: the front back layer could not be made");
    }
    return true;
}

bool MainHud::initText() {
    const platform::Size visible = visibleSize();
    DataInfo* language = topic(UserSaveData::LANGUAGE_INFO);
    const std::string text = language ? language->FindLanguageByIndex(kBlinkTextIndex) : std::string();
    const std::string font = language ? language->GetFontName() : std::string();
    CustomLabel* label = CustomLabel::create(text, font, kBlinkFontSize, platform::Size(0.f, 0.f),
                                             platform::TextHAlign::Center, platform::TextVAlign::Center, false);
    if (!label) {
        platform::log("MainHud: the blinking label could not be made");
        return true;
    }
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(visible.width * 0.5f, visible.height * kBlinkHeightRatio);
    label->setTextColor(platform::Color4B(255, 255, 255, 255));
    label->enableOutline(platform::Color4B(kBlinkOutlineGrey, kBlinkOutlineGrey, kBlinkOutlineGrey, 255),
                         kBlinkOutlineWidth);
    label->setVisible(false);
    addChild(label);
    label->setGlobalZOrder(kBlinkGlobalZ);
    // The blink starts when the HUD enters the scene (startBlink).
    m_pBlinkLabel = label;
    return true;
}

void MainHud::startBlink() {
    // Once: leaving the scene pauses the blink and entering again resumes it.
    if (!m_pBlinkLabel || m_pBlinkLabel->runningActionCount() > 0) return;
    m_pBlinkLabel->run(act::forever(act::sequence({
        act::fadeOut(kBlinkFadeOutTime),
        act::fadeIn(kBlinkFadeInTime),
        act::wait(kBlinkWaitTime),
    })));
}

// ---- board screen -------------------------------------------------------------------------------

// The board screen's widgets keep the notch inset only on a wide screen; elsewhere their insets
// shrink by 0.8.
struct BoardInsets {
    float k;
    float o;
};

static BoardInsets boardInsets(float notch) {
    const platform::Size visible = visibleSize();
    const bool wide = visible.height > 0.f && visible.width / visible.height > kWideRatio;
    return wide ? BoardInsets{1.0f, notch} : BoardInsets{kNarrowInsetScale, 0.f};
}

bool MainHud::initMissionHud() {
    UIInGameMissionHud* panel = make<UIInGameMissionHud, ButtonShowMove>(kMissionPanelImage);
    if (!panel) return true;
    const platform::Size visible = visibleSize();
    const BoardInsets in = boardInsets(notchInset());
    const float w = sizeOf(panel).width;
    panel->InitPosition(Vec2(in.o - w / 2.f, visible.height / 2.f),
                        Vec2(in.o + in.k * (w / 2.f + m_fPanelInset), visible.height / 2.f));
    addWidget(panel, nullptr, {kInGame, kMissionHud}, UI_TYPE_INGAME_MISSION_HUD);
    return true;
}

bool MainHud::initItemHud() {
    UIInGameItemHud* bar = make<UIInGameItemHud, ButtonShowMove>(kItemBarImage);
    if (!bar) return true;
    const platform::Size visible = visibleSize();
    const BoardInsets in = boardInsets(notchInset());
    const float w = sizeOf(bar).width;
    bar->InitPosition(Vec2(visible.width + w / 2.f - in.o, visible.height / 2.f),
                      Vec2(visible.width - in.k * (m_fPanelInset + w / 2.f) - in.o, visible.height / 2.f));
    addWidget(bar, nullptr, {kInGame, kItemHud}, UI_TYPE_INGAME_ITEM_HUD);
    return true;
}

bool MainHud::initInGameOptionBtn() {
    UIInGameOptionButton* option = make<UIInGameOptionButton, ButtonShowMove>(kOptionImage);
    if (!option) return true;
    takeTouches(option);
    const platform::Size visible = visibleSize();
    const BoardInsets in = boardInsets(notchInset());
    const platform::Size s = sizeOf(option);
    // The source height takes the button's width and the destination its height.
    option->InitPosition(
        Vec2(visible.width + s.width / 2.f - in.o, visible.height - m_fInGameOptionTopInset - s.width / 2.f),
        Vec2(visible.width - in.k * (m_fInGameOptionRightInset + s.width / 2.f) - in.o,
             visible.height - m_fInGameOptionTopInset - s.height / 2.f + kOptionButtonLift));
    addWidget(option, nullptr, {kInGame, kInGameOption}, UI_TYPE_INGAME_OPTION_BTN);
    return true;
}

// ---- home screen: lower row and option button ---------------------------------------------------

bool MainHud::initStartBtn() {
    UIStartButton* start = make<UIStartButton, ButtonShowMove>(kStartImage);
    if (!start) return true;
    const platform::Size visible = visibleSize();
    const float n = notchInset();
    const platform::Size s = sizeOf(start);
    const float y = s.height / 2.f + m_fBottomInset;
    start->InitPosition(Vec2(visible.width + s.width / 2.f - n, y),
                        Vec2(visible.width - s.width / 2.f - m_fStartInset - n, y));
    addWidget(start, nullptr, {kHome, kHomeLower}, UI_TYPE_START_BTN);
    return true;
}

// The task and area buttons rise from below the bottom edge at their left inset.
static void placeRisingButton(UIBaseBtn* button, float leftInset, float bottomInset) {
    const platform::Size s = sizeOf(button);
    const float x = notchInset() + leftInset + s.width / 2.f;
    button->InitPosition(Vec2(x, -s.height / 2.f), Vec2(x, s.height / 2.f + bottomInset));
}

bool MainHud::initTaskBtn() {
    UITaskButton* task = make<UITaskButton, ButtonShowMove>(kTaskImage);
    if (!task) return true;
    placeRisingButton(task, m_fStartInset, m_fBottomInset);
    addWidget(task, nullptr, {kHome, kHomeLower}, UI_TYPE_TASK_BTN);
    return true;
}

bool MainHud::initAreaBtn() {
    UIAreaButton* area = make<UIAreaButton, ButtonShowMove>(kAreaImage);
    if (!area) return true;
    placeRisingButton(area, m_fAreaButtonX, m_fBottomInset);
    addWidget(area, nullptr, {kHome, kHomeLower}, UI_TYPE_AREA_BTN);
    return true;
}

bool MainHud::initHomeOptionBtn() {
    UIHomeOptionButton* option = make<UIHomeOptionButton, ButtonShowMove>(kOptionImage);
    if (!option) return true;
    takeTouches(option);
    const platform::Size visible = visibleSize();
    const float n = notchInset();
    const platform::Size s = sizeOf(option);
    // The source height takes the button's width and the destination its height.
    option->InitPosition(Vec2(visible.width + s.width / 2.f - n, visible.height - m_fHomeOptionTopInset - s.width / 2.f),
                         Vec2(visible.width - m_fHomeOptionRightInset - s.width / 2.f - n,
                              visible.height - m_fHomeOptionTopInset - s.height / 2.f + kOptionButtonLift));
    addWidget(option, nullptr, {kHome, kHomeLower}, UI_TYPE_HOME_OPTION_BTN);
    return true;
}

// ---- home screen: upper bar ---------------------------------------------------------------------

// A plate of the upper bar: drops in from above the top edge at its x.
template <class Plate>
static Plate* makeUpperPlate(float x, float topInset) {
    Plate* plate = make<Plate, ButtonShowMove>(kPlateImage);
    if (!plate) return nullptr;
    const platform::Size visible = visibleSize();
    const float h = sizeOf(plate).height;
    plate->InitPosition(Vec2(x, visible.height + h / 2.f), Vec2(x, visible.height - h / 2.f - topInset));
    return plate;
}

bool MainHud::initHeartBtn() {
    UIHeartButton* plate = makeUpperPlate<UIHeartButton>(notchInset() + m_fHeartPlateX, m_fUpperTopInset);
    if (!plate) return true;
    addWidget(plate, nullptr, {kHome, kUpper}, UI_TYPE_HEART_BTN);
    if (UIHeartIconButton* icon = make<UIHeartIconButton, ButtonShowFollow>(kHeartIconImage)) {
        icon->InitPosition(m_vHeartIconOffset);
        addWidget(icon, plate, {kHome, kUpper}, UI_TYPE_HEART_ICON_BTN);
    }
    return true;
}

bool MainHud::initCoinBtn() {
    UICoinButton* plate = makeUpperPlate<UICoinButton>(notchInset() + m_fCoinPlateX, m_fUpperTopInset);
    if (!plate) return true;
    addWidget(plate, nullptr, {kHome, kUpper, kCoin}, UI_TYPE_COIN_BTN);
    if (UICoinIconButton* icon = make<UICoinIconButton, ButtonShowFollow>(kCoinIconImage)) {
        icon->InitPosition(m_vCoinIconOffset);
        addWidget(icon, plate, {kHome, kUpper, kCoin}, UI_TYPE_COIN_ICON_BTN);
    }
    return true;
}

bool MainHud::initStarBtn() {
    UIStarButton* plate = makeUpperPlate<UIStarButton>(notchInset() + m_fStarPlateX, m_fUpperTopInset);
    if (!plate) return true;
    addWidget(plate, nullptr, {kHome, kUpper}, UI_TYPE_STAR_BTN);
    if (UIStarIconButton* icon = make<UIStarIconButton, ButtonShowFollow>(kStarIconImage)) {
        // The icon's source and destination are where it stands on the HUD while its plate is
        // hidden or shown.
        const platform::Size ps = sizeOf(plate);
        const Vec2 toIcon = m_vStarIconOffset - Vec2(ps.width / 2.f, ps.height / 2.f);
        icon->InitPosition(m_vStarIconOffset, plate->getSrcPosition() + toIcon, plate->getDestPosition() + toIcon);
        addWidget(icon, plate, {kHome, kUpper}, UI_TYPE_STAR_ICON_BTN);
    }
    return true;
}

// ---- home screen: side plates -------------------------------------------------------------------

bool MainHud::initSidePlate(bool left, eUI_TYPE plateId, UIBaseBtn* plate, const std::vector<SideChild>& children,
                            bool visible) {
    if (!plate) return true;
    takeTouches(plate);
    const platform::Size screen = visibleSize();
    const float n = notchInset();
    const platform::Size s = sizeOf(plate);
    const float slotTop = screen.height - m_fSideSlotOffsets[0];
    if (left) {
        plate->InitPosition(Vec2(-s.width / 2.f, slotTop - s.width / 2.f),
                            Vec2(n + m_fSideInset + s.width / 2.f, slotTop - s.height / 2.f));
    } else {
        plate->InitPosition(Vec2(screen.width + s.width / 2.f, slotTop - s.width / 2.f),
                            Vec2(screen.width - m_fSideInset - s.width / 2.f - n, slotTop - s.height / 2.f));
    }
    addWidget(plate, nullptr, {kHome, kHomeLower, kSide}, plateId);
    const Vec2 centre(s.width / 2.f, s.height / 2.f);
    for (const SideChild& child : children) {
        if (!child.widget) continue;
        switch (child.place) {
            case SideChild::Centre: child.widget->InitPosition(centre); break;
            case SideChild::Bar: child.widget->InitPosition(Vec2(s.width / 2.f, kSideBarY)); break;
            case SideChild::PassIcon: child.widget->InitPosition(centre + Vec2(0.f, kPassIconLift)); break;
        }
        addWidget(child.widget, plate, {kHome, kHomeLower, kSide}, child.id);
    }
    plate->setVisible(visible);
    return true;
}

// Each operation makes the plate first, then its children in the order listed: a ring gauge
// draws under the icon made after it, a bar over both.
bool MainHud::initSpecialBasketBtn() {
    UIBaseBtn* plate = make<UISpecialBasketButton, ButtonShowSideBtnMove>(kSidePlateImage);
    return initSidePlate(true, UI_TYPE_SPECIAL_BASKET_BTN, plate,
                         {{make<UISpecialBasketIconButton, ButtonShowFollow>("home_special_basket_01.png"),
                           UI_TYPE_SPECIAL_BASKET_ICON_BTN, SideChild::Centre},
                          {make<UISpecialBasketGauge, ButtonShowFollow>(kSideGaugeBarImage), UI_TYPE_SPECIAL_BASKET_GAUGE,
                           SideChild::Bar}},
                         featureIntroduced(DataInfo::OPEN_BASKET));
}

bool MainHud::initDailyAdsBtn() {
    UIBaseBtn* plate = make<UIDailyAdsButton, ButtonShowSideBtnMove>(kSidePlateImage);
    return initSidePlate(true, UI_TYPE_DAILY_ADS_BTN, plate,
                         {{make<UIDailyAdsIconButton, ButtonShowFollow>("home_sub_ad.png"), UI_TYPE_DAILY_ADS_ICON_BTN,
                           SideChild::Centre},
                          {make<UIDailyAdsGauge, ButtonShowFollow>(kSideGaugeBarImage), UI_TYPE_DAILY_ADS_GAUGE,
                           SideChild::Bar}},
                         featureIntroduced(DataInfo::OPEN_DAILY_ADS));
}

bool MainHud::initPiggyBankBtn() {
    UIBaseBtn* plate = make<UIPiggyBankButton, ButtonShowSideBtnMove>(kSidePlateImage);
    return initSidePlate(true, UI_TYPE_PIGGY_BANK_BTN, plate,
                         {{make<UIPiggyBankIconButton, ButtonShowFollow>("home_sub_pig.png"), UI_TYPE_PIGGY_BANK_ICON_BTN,
                           SideChild::Centre},
                          {make<UIPiggyBankCoinBar, ButtonShowFollow>(kSideBlankBarImage), UI_TYPE_PIGGY_BANK_COIN_BAR,
                           SideChild::Bar}},
                         featureIntroduced(DataInfo::OPEN_PIGGY_BANK));
}

bool MainHud::initSpecialPackBtn() {
    UIBaseBtn* plate = make<UISpecialPackButton, ButtonShowSideBtnMove>(kSidePlateImage);
    return initSidePlate(true, UI_TYPE_SPECIAL_PACK_BTN, plate,
                         {{make<UISpecialPackIconButton, ButtonShowFollow>("home_sub_box_02.png"),
                           UI_TYPE_SPECIAL_PACK_ICON_BTN, SideChild::Centre}},
                         featureIntroduced(DataInfo::OPEN_SPECIAL_PACK));
}

bool MainHud::initBeginnersPackBtn() {
    UIBaseBtn* plate = make<UIBeginnerPackButton, ButtonShowSideBtnMove>(kSidePlateImage);
    return initSidePlate(false, UI_TYPE_BEGINNER_PACK_BTN, plate,
                         {{make<UIBeginnerPackIconButton, ButtonShowFollow>("home_sub_box.png"),
                           UI_TYPE_BEGINNER_PACK_ICON_BTN, SideChild::Centre},
                          {make<UIBeginnerPackTimer, ButtonShowFollow>(kSideBlankBarImage), UI_TYPE_BEGINNER_PACK_TIMER,
                           SideChild::Bar}},
                         featureIntroduced(DataInfo::OPEN_BEGINNERS_PACK));
}

bool MainHud::initPropellerBtn() {
    UIBaseBtn* plate = make<UIPropellerButton, ButtonShowSideBtnMove>(kSidePlateImage);
    return initSidePlate(false, UI_TYPE_PROPELLER_BTN, plate,
                         {{make<UIPropellerGauge, ButtonShowFollow>(kSideRingGaugeImage), UI_TYPE_PROPELLER_GAUGE,
                           SideChild::Centre},
                          {make<UIPropellerIconButton, ButtonShowFollow>("icon_block_rocket0000.png"),
                           UI_TYPE_PROPELLER_ICON_BTN, SideChild::Centre},
                          {make<UIPropellerTimer, ButtonShowFollow>(kSideBlankBarImage), UI_TYPE_PROPELLER_TIMER,
                           SideChild::Bar}},
                         featureIntroduced(DataInfo::OPEN_PROPELLER));
}

bool MainHud::initMagicPassBtn() {
    UIBaseBtn* plate = make<UIMagicPassButton, ButtonShowSideBtnMove>(kSidePlateImage);
    return initSidePlate(false, UI_TYPE_MAGIC_PASS_BTN, plate,
                         {{make<UIMagicPassGauge, ButtonShowFollow>(kSideRingGaugeImage), UI_TYPE_MAGIC_PASS_GAUGE,
                           SideChild::Centre},
                          {make<UIMagicPassIconButton, ButtonShowFollow>("home_sub_pass.png"), UI_TYPE_MAGIC_PASS_ICON_BTN,
                           SideChild::PassIcon},
                          {make<UIMagicPassTimer, ButtonShowFollow>(kSideBlankBarImage), UI_TYPE_MAGIC_PASS_TIMER,
                           SideChild::Bar}},
                         featureIntroduced(DataInfo::OPEN_MAGIC_PASS));
}

bool MainHud::initCeilingSystemBtn() {
    UIBaseBtn* plate = make<UICeilingSystemButton, ButtonShowSideBtnMove>(kSidePlateImage);
    return initSidePlate(false, UI_TYPE_CEILING_SYSTEM_BTN, plate,
                         {{make<UICeilingSystemGauge, ButtonShowFollow>(kSideRingGaugeImage), UI_TYPE_CEILING_SYSTEM_GAUGE,
                           SideChild::Centre},
                          {make<UICeilingSystemIconButton, ButtonShowFollow>("home_sub_ex.png"),
                           UI_TYPE_CEILING_SYSTEM_ICON_BTN, SideChild::Centre}},
                         ceilingReached());
}

bool MainHud::initRoulleteBtn() {
    UIBaseBtn* plate = make<UIRouletteButton, ButtonShowSideBtnMove>(kSidePlateImage);
    return initSidePlate(true, UI_TYPE_ROULETTE_BTN, plate,
                         {{make<UIRouletteIconButton, ButtonShowFollow>("home_sub_roullet.png"), UI_TYPE_ROULETTE_ICON_BTN,
                           SideChild::Centre}},
                         false);
}
