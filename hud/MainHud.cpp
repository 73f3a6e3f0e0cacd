#include "hud/MainHud.h"

#include "app/GameManager.h"
#include "board/MissionInfo.h"
#include "board/PuzzlePlay.h"
#include "level/CMapParser.h"
#include "level/MapData.h"

#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "ui/UIBaseBtn.h"

namespace {

// The name a mode's log line carries; null for the unnamed modes and those without a line.
const char* hudModeName(int mode) {
    switch (mode) {
        case HUD_MODE_OPEN_APP: return "HUD_MODE_OPEN_APP";
        case HUD_MODE_GO_TO_HOME: return "HUD_MODE_GO_TO_HOME";
        case HUD_MODE_START_GAME: return "HUD_MODE_START_GAME";
        case HUD_MODE_PLAY_GAME: return "HUD_MODE_PLAY_GAME";
        case HUD_MODE_USE_ITEM_1: return "HUD_MODE_USE_ITEM_1";
        case HUD_MODE_USE_ITEM_2: return "HUD_MODE_USE_ITEM_2";
        case HUD_MODE_USE_ITEM_3: return "HUD_MODE_USE_ITEM_3";
        case HUD_MODE_USE_ITEM_4: return "HUD_MODE_USE_ITEM_4";
        case HUD_MODE_POPUP_CLOSE_IN_HOME: return "HUD_MODE_POPUP_CLOSE_IN_HOME";
        case HUD_MODE_HIDE_ALL_NOT_UPPER_UI: return "HUD_MODE_HIDE_ALL_NOT_UPPER_UI";
        case HUD_MODE_HIDE_SIDE: return "HUD_MODE_HIDE_SIDE";
        case HUD_MODE_SHOW_SIDE: return "HUD_MODE_SHOW_SIDE";
        case HUD_MODE_HIDE_ALL: return "HUD_MODE_HIDE_ALL";
        case HUD_MODE_SHOW_UPPER: return "HUD_MODE_SHOW_UPPER";
        case HUD_MODE_HIDE_UPPER: return "HUD_MODE_HIDE_UPPER";
        case HUD_MODE_SHOW_COIN: return "HUD_MODE_SHOW_COIN";
        case HUD_MODE_HIDE_COIN: return "HUD_MODE_HIDE_COIN";
        default: return nullptr;  // 13, 16 to 19 and 22 write no line
    }
}

constexpr int kHudModeCount = 23;  // modes of 23 and above do nothing

// The mission panel's cells (HUD ids 13, 14 and 15), one per slot 0 to 2 of the level header.
constexpr int kMissionCells = 3;

platform::Size visibleSize() {
    if (!platform::Runtime::exists())
        return platform::Size(static_cast<float>(platform::kDesignWidth), static_cast<float>(platform::kDesignHeight));
    return platform::Runtime::instance().visibleSize();
}

platform::Vec2 visibleOrigin() {
    if (!platform::Runtime::exists()) return platform::Vec2();
    return platform::Runtime::instance().visibleOrigin();
}

}  // namespace

MainHud::MainHud() {
    // Positions in the HUD's space count from the visible area's lower-left corner.
    setPosition(visibleOrigin());
}

MainHud::~MainHud() {
    // A HUD that never left the scene (or never entered it) still holds its registry's
    // references; drop them so that no widget outlives the HUD.
    releaseRegistry();
}

MainHud* MainHud::create() { return platform::create<MainHud>(); }

bool MainHud::init() {
    if (!platform::LayerNode::init()) return false;
    const platform::Size visible = visibleSize();
    platform::ColorLayer* back =
        platform::ColorLayer::create(platform::Color4B(0, 0, 0, 0), visible.width, visible.height);
    if (!back) return false;
    back->setVisible(false);
    back->setOpacity(0);
    addChild(back, kDarkLayerZ);
    m_pBackBG = back;
    return true;
}

void MainHud::onExit() {
    releaseRegistry();
    platform::LayerNode::onExit();
}

void MainHud::releaseRegistry() {
    for (auto& entry : m_mapGroupBtn) entry.second->release();
    m_mapGroupBtn.clear();
    for (auto& entry : m_mapUIBtn) entry.second->release();
    m_mapUIBtn.clear();
}

void MainHud::SetHudMode(eHUD_MOD mode) {
    const int value = static_cast<int>(mode);
    if (value < 0 || value >= kHudModeCount) return;
    if (const char* name = hudModeName(value)) platform::log("[HudMode] %s", name);
    m_nLastSetHudMode = value;
}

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

UIBaseBtn* MainHud::FindUIBtn(eUI_TYPE id) const {
    auto it = m_mapUIBtn.find(id);
    return it == m_mapUIBtn.end() ? nullptr : it->second;
}

platform::Vec2 MainHud::widgetWorldPosition(eUI_TYPE id, bool* found) const {
    UIBaseBtn* widget = FindUIBtn(id);
    *found = widget != nullptr;
    if (!widget) return platform::Vec2();
    platform::Node* parent = widget->parent();
    return parent ? parent->toWorld(widget->position()) : widget->position();
}

platform::Vec2 MainHud::GetMoveCountPosition() const {
    bool found = false;
    return widgetWorldPosition(UI_TYPE_INGAME_MISSION_HUD, &found);
}

platform::Vec2 MainHud::GetMissionInfoPosition(int /*missionKind*/) const {
    // No mission cell reports a mission kind yet, so none matches.
    const platform::Size visible = visibleSize();
    return visibleOrigin() + platform::Vec2(visible.width * 0.5f, visible.height * 0.5f);
}

platform::Vec2 MainHud::GetCoinMissionInfoPosition() const {
    bool found = false;
    return widgetWorldPosition(UI_TYPE_INGAME_MISSION_INFO_1, &found);
}

// The mission cells are not built yet, so each of the three cells' check marks is worked out
// here the way the cell's per-frame refresh sets it: an empty slot counts as completed; a score
// mission is met once the score reaches its target; a coin mission never is; weeds wait for the
// last bush; any other kind is met once its shown count has nothing left to collect. Pieces still
// in flight are not counted yet, which is what keeps the win waiting for their landing.
bool MainHud::getCheckedAllMission() const {
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    const MapDataLight* head = parser ? parser->getMapDataLight() : nullptr;
    if (!head) return true;
    GameManager* game = GameManager::PeekInstance();
    const PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
    const MissionCountInfo count;
    for (int slot = 0; slot < kMissionCells; ++slot) {
        const int kind = head->TargetTypeAt(static_cast<std::size_t>(slot));
        // A slot of kind 0 or less is empty (its cell stays hidden).
        if (kind <= 0) continue;
        // Without a board no cell refreshes, so no check mark shows.
        if (!board) return false;
        const int shown = count(head, board, slot, false);
        bool met = false;
        if (kind == MISSION_SCORE) {
            met = shown >= count(head, slot);
        } else if (kind == MISSION_COIN) {
            met = false;
        } else if (kind == MISSION_WEEDS && board->getIsExistBush()) {
            met = false;
        } else {
            met = shown <= 0;
        }
        if (!met) return false;
    }
    return true;
}

float MainHud::Make_GetAction(const std::string&, const platform::Vec2&, int, int) { return 0.0f; }

float MainHud::Make_GetButterfly_Action(const platform::Vec2&, int, float) { return 0.0f; }

float MainHud::Make_Get_Statue_Action(const std::string&, const platform::Vec2&, int, int, float) {
    return 0.0f;
}

void MainHud::UpdateLeftBtn() {}

void MainHud::UpdateRightBtn() { platform::log("[Propeller Log] UpdateRightBtn, Start"); }

void MainHud::MovetoDestBtn() {
    platform::log("[Propeller Log] MovetoDestBtn Start");
    // Copy first: a widget's move may register or release widgets.
    std::vector<platform::Ref<UIBaseBtn>> side;
    auto range = m_mapGroupBtn.equal_range(UI_FIELD_SIDE);
    for (auto it = range.first; it != range.second; ++it) side.emplace_back(it->second);
    for (auto& widget : side) widget->MovetoDest();
}

void MainHud::ShowBackBG(bool show) { fadeBackBG(show, kBackBGFadeTime); }

void MainHud::ShowSlowBackBG(bool show) { fadeBackBG(show, kSlowBackBGFadeTime); }

void MainHud::fadeBackBG(bool show, float seconds) {
    if (!m_pBackBG) {
        platform::log("MainHud: no dark back to %s", show ? "show" : "hide");
        return;
    }
    m_pBackBG->stopActions();
    if (show) {
        m_pBackBG->setVisible(true);
        m_pBackBG->run(platform::act::fadeTo(seconds, kBackBGOpacity));
    } else {
        m_pBackBG->run(platform::act::sequence({platform::act::fadeTo(seconds, 0), platform::act::hide()}));
    }
}

// The mission panels draw no icons yet: the pulse is recorded and logged in their place.
void MainHud::MakeMissionIconToPulsated(int missionKind) {
    if (missionKind <= 0) {
        platform::log("[MainHud] MakeMissionIconToPulsated: no mission kind (%d)", missionKind);
        return;
    }
    m_vecPulsedKinds.push_back(missionKind);
    if (missionKind == 177) {
        platform::log("[MainHud] MakeMissionIconToPulsated %d (coin, first panel)", missionKind);
    } else {
        platform::log("[MainHud] MakeMissionIconToPulsated %d", missionKind);
    }
}
