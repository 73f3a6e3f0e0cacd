// MainHud: the class itself — construction, lifecycle, registry, dark layers, the back layer's
// touch, the blinking label's per-frame check, the mission-cell queries and the empty operations.
// What init creates is in MainHudConstruction.cpp, the modes in MainHudModes.cpp.
//
// Invariants: every registry entry holds one reference to its widget, dropped exactly once (when
// the HUD leaves the scene, or by the destructor of a HUD that never entered it); the id registry
// keeps the first widget registered under an id.
#include "hud/MainHud.h"

#include <deque>
#include <iterator>

#include "app/GameManager.h"
#include "board/MissionInfo.h"
#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "hud/UIHomeOptionButton.h"
#include "hud/UIInGameItemHud.h"
#include "hud/UIInGameMissionHud.h"
#include "hud/UIInGameOptionButton.h"
#include "hud/UIInGameMissionInfo.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBaseBtn.h"

namespace {

// The mission panel's cells (HUD ids 13, 14 and 15), one per slot 0 to 2 of the level header.
constexpr int kCoinMissionKind = 177;
// A side feature shows its plate in this state of the unlock topic.
constexpr int kSideFeatureOpen = 2;
// The daily ads event in this state has no video left today (or its period is over).
constexpr int kAdsEventOver = 2;
// The ceiling plate needs the last room reached with all its tasks done.
constexpr int kLastRoom = 7;

platform::Size visibleSize() {
    if (!platform::Runtime::exists())
        return platform::Size(static_cast<float>(platform::kDesignWidth), static_cast<float>(platform::kDesignHeight));
    return platform::Runtime::instance().visibleSize();
}

platform::Vec2 visibleOrigin() {
    if (!platform::Runtime::exists()) return platform::Vec2();
    return platform::Runtime::instance().visibleOrigin();
}

PuzzlePlay* currentBoard() {
    GameManager* game = GameManager::PeekInstance();
    return game ? game->getPuzzlePlay() : nullptr;
}

// Gives the plate the front offset of the column's slot queue: its source and destination keep
// their x and get y = H - h / 2 - offset. The queue always has an offset for a column's plates.
void placeInSideSlot(UIBaseBtn* plate, std::deque<float>& slots) {
    if (!plate || slots.empty()) return;
    const float offset = slots.front();
    slots.pop_front();
    const float y = visibleSize().height - plate->contentSize().height / 2.f - offset;
    plate->setSrcPosition(platform::Vec2(plate->getSrcPosition().x, y));
    plate->setDestPosition(platform::Vec2(plate->getDestPosition().x, y));
}

}  // namespace

MainHud::MainHud() {
    platform::frameCache().addSheet(kBaseIconSheet, kBaseIconTexture);
    // Positions in the HUD's space count from the visible area's lower-left corner.
    setPosition(visibleOrigin());
}

MainHud::~MainHud() {
    // A HUD that never entered the scene still runs its label's blink and may run widget shows
    // outside it; an action holds its node, so stop them all, and drop the registry's references,
    // so that no widget outlives the HUD.
    cleanup();
    releaseRegistry();
}

MainHud* MainHud::create() { return platform::create<MainHud>(); }

bool MainHud::init() {
    if (!platform::Node::init()) return false;
    if (!platform::frameCache().isSheetLoaded(kHomeUiSheet)) platform::frameCache().addSheet(kHomeUiSheet, kHomeUiTexture);
    // Each step makes what it can and logs what it cannot; construction goes on either way.
    initBackBG();
    initMissionHud();
    initItemHud();
    initStartBtn();
    initHeartBtn();
    initCoinBtn();
    initStarBtn();
    initTaskBtn();
    initAreaBtn();
    initHomeOptionBtn();
    initInGameOptionBtn();
    initSpecialBasketBtn();
    initDailyAdsBtn();
    initPiggyBankBtn();
    initSpecialPackBtn();
    initBeginnersPackBtn();
    initPropellerBtn();
    initMagicPassBtn();
    initCeilingSystemBtn();
    initText();
    return true;
}

void MainHud::onEnter() {
    platform::Node::onEnter();
    // Started here rather than at init: a HUD that never enters the scene holds no action.
    startBlink();
    scheduleUpdate();
    SetHudMode(HUD_MODE_OPEN_APP);
}

void MainHud::onExit() {
    releaseRegistry();
    unscheduleUpdate();
    platform::Node::onExit();
}

void MainHud::releaseRegistry() {
    // Cleared before the releases: a widget freed here must not find itself still registered.
    std::multimap<eUI_FIELD, UIBaseBtn*> groups;
    std::map<eUI_TYPE, UIBaseBtn*> ids;
    groups.swap(m_mapGroupBtn);
    ids.swap(m_mapUIBtn);
    for (auto& entry : groups) entry.second->release();
    for (auto& entry : ids) entry.second->release();
}

void MainHud::update(float) {
    PuzzlePlay* board = currentBoard();
    if (!board || !m_pBlinkLabel) return;
    if (board->isVisible()) {
        const bool splash = board->getIsEnddingAquaSplash();
        if (m_pBlinkLabel->isVisible() != splash) m_pBlinkLabel->setVisible(splash);
    } else if (m_pBlinkLabel->isVisible()) {
        m_pBlinkLabel->setVisible(false);
    }
}

// ---- touches ------------------------------------------------------------------------------------

bool MainHud::UITouchBegan(platform::Touch*) { return true; }

void MainHud::UITouchEnded(platform::Touch*) {}

void MainHud::touchEvent(platform::Node* sender, int type) {
    if (type != platform::ui::kTouchEnded || sender == nullptr || sender != m_pBackBG) return;
    // The global z is compared exactly: an open fold-out sets 1.0 and a closed one 0.0.
    if (auto* home = dynamic_cast<UIHomeOptionButton*>(FindUIBtn(UI_TYPE_HOME_OPTION_BTN))) {
        if (home->globalZOrder() == kOpenFoldOutGlobalZ) home->HideButtonAction();
    }
    if (auto* inGame = dynamic_cast<UIInGameOptionButton*>(FindUIBtn(UI_TYPE_INGAME_OPTION_BTN))) {
        if (inGame->globalZOrder() == kOpenFoldOutGlobalZ) inGame->HideButtonAction();
    }
}

void MainHud::takeTouches(UIBaseBtn* widget) {
    if (!widget) return;
    widget->addTouchEventListener([this](platform::ui::WidgetNode* sender, int type) { touchEvent(sender, type); });
}

// ---- registry -----------------------------------------------------------------------------------

void MainHud::InsertContainerUIBtn(std::vector<eUI_FIELD> fields, eUI_TYPE id, UIBaseBtn* widget) {
    if (!widget) {
        platform::log("MainHud::InsertContainerUIBtn: no widget for id %d", static_cast<int>(id));
        return;
    }
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        // A multimap insert goes after the entries already under that key.
        m_mapGroupBtn.insert(std::make_pair(*it, widget));
        widget->retain();
    }
    if (m_mapUIBtn.find(id) == m_mapUIBtn.end()) {
        m_mapUIBtn[id] = widget;
        widget->retain();
    }
}

void MainHud::DeleteContainerUIBtn(eUI_TYPE) {}

UIBaseBtn* MainHud::FindUIBtn(eUI_TYPE id) const {
    auto it = m_mapUIBtn.find(id);
    return it == m_mapUIBtn.end() ? nullptr : it->second;
}

int MainHud::FindUIBtnId(const UIBaseBtn* widget) const {
    for (const auto& [id, entry] : m_mapUIBtn) {
        if (entry == widget) return static_cast<int>(id);
    }
    return -1;
}

platform::Vec2 MainHud::GetUIPosition(eUI_TYPE id) const {
    UIBaseBtn* widget = FindUIBtn(id);
    return widget ? widget->position() : platform::Vec2();
}

std::vector<UIBaseBtn*> MainHud::GetGroupUIBtn(eUI_FIELD field) const {
    std::vector<UIBaseBtn*> widgets;
    if (field == UI_FIELD_ALL) {
        for (const auto& entry : m_mapGroupBtn) widgets.push_back(entry.second);
        return widgets;
    }
    auto range = m_mapGroupBtn.equal_range(field);
    for (auto it = range.first; it != range.second; ++it) widgets.push_back(it->second);
    return widgets;
}

void MainHud::setIsUsingItem(bool used) {
    if (auto* items = dynamic_cast<UIInGameItemHud*>(FindUIBtn(UI_TYPE_INGAME_ITEM_HUD))) items->setUseInGameItem(used);
}

// ---- positions ----------------------------------------------------------------------------------

platform::Vec2 MainHud::widgetWorldPosition(eUI_TYPE id, bool* found) const {
    UIBaseBtn* widget = FindUIBtn(id);
    *found = widget != nullptr;
    if (!widget) return platform::Vec2();
    platform::Node* parent = widget->parent();
    return parent ? parent->toWorld(widget->position()) : widget->position();
}

platform::Vec2 MainHud::GetMoveCountPosition() const {
    auto* panel = dynamic_cast<UIInGameMissionHud*>(FindUIBtn(UI_TYPE_INGAME_MISSION_HUD));
    return panel ? panel->toWorld(panel->GetMoveCountPosition()) : platform::Vec2();
}

platform::Vec2 MainHud::GetMissionInfoPosition(int missionKind) const {
    // The first shown cell of that kind; a hidden cell has type 0 and matches no flight.
    for (UIInGameMissionInfo* cell : missionCells()) {
        if (!cell || cell->getMissionType() != missionKind) continue;
        platform::Node* parent = cell->parent();
        return parent ? parent->toWorld(cell->position()) : cell->position();
    }
    const platform::Size visible = visibleSize();
    return visibleOrigin() + platform::Vec2(visible.width * 0.5f, visible.height * 0.5f);
}

platform::Vec2 MainHud::GetCoinMissionInfoPosition() const {
    bool found = false;
    return widgetWorldPosition(UI_TYPE_INGAME_MISSION_INFO_1, &found);
}

std::array<UIInGameMissionInfo*, MainHud::kMissionCells> MainHud::missionCells() const {
    return {dynamic_cast<UIInGameMissionInfo*>(FindUIBtn(UI_TYPE_INGAME_MISSION_INFO_1)),
            dynamic_cast<UIInGameMissionInfo*>(FindUIBtn(UI_TYPE_INGAME_MISSION_INFO_2)),
            dynamic_cast<UIInGameMissionInfo*>(FindUIBtn(UI_TYPE_INGAME_MISSION_INFO_3))};
}

bool MainHud::getCheckedAllMission() const {
    // Every cell is asked; a cell that is not registered holds nothing back.
    bool all = true;
    for (UIInGameMissionInfo* cell : missionCells()) {
        if (cell && !cell->IsMissionCompleted()) all = false;
    }
    return all;
}

void MainHud::MakeMissionIconToPulsated(int missionKind) {
    const std::array<UIInGameMissionInfo*, kMissionCells> cells = missionCells();
    if (missionKind == kCoinMissionKind) {
        // Coins pulse the first cell only, which becomes the coin counter after a win.
        if (cells[0]) cells[0]->MakeMissionIconToPulsated_for_CoinGet(missionKind);
        return;
    }
    for (UIInGameMissionInfo* cell : cells) {
        if (cell) cell->MakeMissionIconToPulsated(missionKind);
    }
}

float MainHud::Make_GetAction(const std::string&, const platform::Vec2&, int, int) { return 0.0f; }

float MainHud::Make_GetButterfly_Action(const platform::Vec2&, int, float) { return 0.0f; }

float MainHud::Make_Get_Statue_Action(const std::string&, const platform::Vec2&, int, int, float) {
    return 0.0f;
}

// ---- side buttons -------------------------------------------------------------------------------

// Both columns pack their open plates from the top: a fresh queue of the five slot offsets per
// call, the front offset going to each plate that qualifies, in the column's order. A plate that
// does not qualify keeps its positions and takes no slot; a relayout never shows a plate.

void MainHud::UpdateLeftBtn() {
    platform::log("[Propeller Log] Seq UpdateLeftBtn Start");
    DataInfo* unlock = UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO);
    auto state = [unlock](DataInfo::eOpenInfo feature) { return unlock ? unlock->CheckEventInfo(feature) : 0; };
    std::deque<float> slots(std::begin(m_fSideSlotOffsets), std::end(m_fSideSlotOffsets));

    if (UIBaseBtn* ads = FindUIBtn(UI_TYPE_DAILY_ADS_BTN); ads && state(DataInfo::OPEN_DAILY_ADS) == kSideFeatureOpen) {
        DataInfo* adsTopic = UserSaveData::PeekDataInfo(UserSaveData::ADS_EVENT_INFO);
        if (adsTopic && adsTopic->VerifyAdsEventCondition() == kAdsEventOver) ads->setVisible(false);
        if (ads->isVisible()) placeInSideSlot(ads, slots);
    }
    if (UIBaseBtn* pack = FindUIBtn(UI_TYPE_SPECIAL_PACK_BTN); pack && state(DataInfo::OPEN_SPECIAL_PACK) == kSideFeatureOpen) {
        DataInfo* packTopic = UserSaveData::PeekDataInfo(UserSaveData::SPECIAL_PACK_INFO);
        if (packTopic && packTopic->GetSpecialPackCondition() == DataInfo::SPECIAL_PACK_BOUGHT) {
            pack->setVisible(false);
        } else {
            // The offer keeps its slot even while other code hides its plate.
            placeInSideSlot(pack, slots);
        }
    }
    if (UIBaseBtn* bank = FindUIBtn(UI_TYPE_PIGGY_BANK_BTN);
        bank && state(DataInfo::OPEN_PIGGY_BANK) == kSideFeatureOpen && bank->isVisible()) {
        placeInSideSlot(bank, slots);
    }
    if (UIBaseBtn* basket = FindUIBtn(UI_TYPE_SPECIAL_BASKET_BTN);
        basket && state(DataInfo::OPEN_BASKET) == kSideFeatureOpen && basket->isVisible()) {
        placeInSideSlot(basket, slots);
    }
}

void MainHud::UpdateRightBtn() {
    platform::log("[Propeller Log] UpdateRightBtn, Start");
    DataInfo* unlock = UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO);
    auto state = [unlock](DataInfo::eOpenInfo feature) { return unlock ? unlock->CheckEventInfo(feature) : 0; };
    std::deque<float> slots(std::begin(m_fSideSlotOffsets), std::end(m_fSideSlotOffsets));

    if (UIBaseBtn* pack = FindUIBtn(UI_TYPE_BEGINNER_PACK_BTN);
        pack && state(DataInfo::OPEN_BEGINNERS_PACK) == kSideFeatureOpen) {
        DataInfo* packTopic = UserSaveData::PeekDataInfo(UserSaveData::BEGINNERS_PACK);
        const DataInfo::eBeginnersPackCondition condition =
            packTopic ? packTopic->GetBeginnersPackCondition() : DataInfo::BEGINNERS_PACK_INIT;
        // No offer running: none, waiting to offer again, or over.
        if (condition == DataInfo::BEGINNERS_PACK_NONE || condition == DataInfo::BEGINNERS_PACK_WAIT_REOPEN ||
            condition == DataInfo::BEGINNERS_PACK_END) {
            pack->setVisible(false);
        }
        if (pack->isVisible()) placeInSideSlot(pack, slots);
    }
    if (UIBaseBtn* pass = FindUIBtn(UI_TYPE_MAGIC_PASS_BTN);
        pass && state(DataInfo::OPEN_MAGIC_PASS) == kSideFeatureOpen && pass->isVisible()) {
        placeInSideSlot(pass, slots);
    }

    const int propeller = state(DataInfo::OPEN_PROPELLER);
    platform::log("[Propeller Log] UpdateRightBtn, IsPropellerOpen?: %d", propeller);
    if (propeller == kSideFeatureOpen) {
        UIBaseBtn* plate = FindUIBtn(UI_TYPE_PROPELLER_BTN);
        // The plate is named by its HUD id, never by its address.
        platform::log("[Propeller Log] UpdateRightBtn, ProPellerBtnAdress: %d", static_cast<int>(UI_TYPE_PROPELLER_BTN));
        const bool visible = plate && plate->isVisible();
        platform::log("[Propeller Log] UpdateRightBtn, ProPellerBtn IsVisible: %d", visible ? 1 : 0);
        if (visible) placeInSideSlot(plate, slots);
    }

    DataInfo* tasks = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
    if (tasks && tasks->GetLastTaskLevel() == kLastRoom && tasks->IsClearTask(tasks->GetCurrentTaskLevel())) {
        UIBaseBtn* ceiling = FindUIBtn(UI_TYPE_CEILING_SYSTEM_BTN);
        if (ceiling && ceiling->isVisible()) placeInSideSlot(ceiling, slots);
    }
}

void MainHud::MovetoDestBtn() {
    platform::log("[Propeller Log] MovetoDestBtn Start");
    // Copy first: a widget's move may register or release widgets.
    std::vector<platform::Ref<UIBaseBtn>> side;
    for (UIBaseBtn* widget : GetGroupUIBtn(UI_FIELD_SIDE)) side.emplace_back(widget);
    for (auto& widget : side) widget->MovetoDest();
}

// ---- dark layers --------------------------------------------------------------------------------

void MainHud::ShowBackBG(bool show) { fadeDarkLayer(m_pBackBG, show, kBackBGFadeTime); }

void MainHud::ShowSlowBackBG(bool show) { fadeDarkLayer(m_pBackBG, show, kSlowBackBGFadeTime); }

void MainHud::ShowFrontBackBG(bool show) { fadeDarkLayer(m_pFrontBackBG, show, kBackBGFadeTime); }

void MainHud::fadeDarkLayer(platform::Node* layer, bool show, float seconds) {
    if (!layer) {
        platform::log("MainHud: no dark layer to %s", show ? "show" : "hide");
        return;
    }
    layer->stopActions();
    if (show) {
        layer->setVisible(true);
        layer->run(platform::act::fadeTo(seconds, kBackBGOpacity));
    } else {
        layer->run(platform::act::sequence({platform::act::fadeTo(seconds, 0), platform::act::hide()}));
    }
}
