// The board's mission panel: its image factory, the building of the mission cells and the two
// labels, the refresh tick, the cells' registration and the moves label's position. The gauge's
// parts, looks and shows are in UIInGameMissionGauge.cpp.
//
// Invariants: the moves label is the panel's title label; the cells keep their indexes 0, 1, 2 and
// stand in the holder at the plate's centre. The tick reads the board and never changes it.
#include "hud/UIInGameMissionHud.h"

#include <limits>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameMissionInfo.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/ButtonShowStrategy.h"

using platform::Vec2;

namespace {

constexpr const char* kMissionDummyImage = "icon_mission_dummy.png";
constexpr const char* kMoveIconImage = "moves_icon.png";
// Both texts stand in the labels only until the first refresh that finds a board writes the real
// numbers.
constexpr const char* kMovesPlaceholder = "30";
constexpr const char* kLevelPlaceholder = "1234";
const platform::Color4B kMovesTextColour(71, 39, 121, 255);

// The cells' HUD ids, by index.
constexpr eUI_TYPE kCellIds[UIInGameMissionHud::kMissionCells] = {
    UI_TYPE_INGAME_MISSION_INFO_1, UI_TYPE_INGAME_MISSION_INFO_2, UI_TYPE_INGAME_MISSION_INFO_3};

// A label of the panel: the language's font, no box, centred both ways, fitted once to the width.
CustomLabel* makeLabel(const char* placeholder, float fontSize, float maxWidth) {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    // Without the language topic the font name is empty, and the label is still asked for with it.
    const std::string font = language ? language->GetFontName() : std::string();
    return CustomLabel::create(placeholder, font, fontSize, platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                               platform::TextVAlign::Center, maxWidth, false, false);
}

// The label's text, set only when it changes (a new text re-lays the label out).
void showNumber(CustomLabel* label, int value) {
    // A label that could not be made stays null, so the tick can pass both labels without checking
    // them first.
    if (!label) return;
    const std::string text = std::to_string(value);
    if (label->string() != text) label->setString(text);
}

}  // namespace

UIBASEBTN_WIDGET_FACTORY(UIInGameMissionHud)

bool UIInGameMissionHud::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              ButtonShowStrategy* strategy, platform::ui::TextureSource source) {
    // Only a failed base initialisation fails the panel. The four builders' results are ignored on
    // purpose: each logs a part it could not make, leaves its pointer null and returns true, and
    // the later code checks those pointers before using them.
    if (!UIBaseBtn::init(normal, pressed, disabled, strategy, source)) return false;
    initMissionInfo();
    initMoveCountLB();
    initLevelLB();
    initGauge();
    setTouchEnabled(false);
    return true;
}

// The holder has no picture; it gives the cells a common parent whose origin is the plate's
// centre. Without it no cell is made, and the registration on entering then finds three null
// entries and skips them.
bool UIInGameMissionHud::initMissionInfo() {
    const platform::Size& size = contentSize();
    m_pMissionHolder = platform::SpriteNode::create();
    if (!m_pMissionHolder) {
        platform::log("UIInGameMissionHud: the mission holder could not be made");
        return true;
    }
    m_pMissionHolder->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    addChild(m_pMissionHolder);
    for (int i = 0; i < kMissionCells; ++i) {
        UIInGameMissionInfo* cell = UIInGameMissionInfo::create(kMissionDummyImage, kMissionDummyImage,
                                                                kMissionDummyImage, ButtonShowFollow::create(),
                                                                platform::ui::TextureSource::Frame);
        if (!cell) {
            platform::log("UIInGameMissionHud: mission cell %d could not be made", i);
            // The failed cell's entry stays null and the others keep their places: if cell 1
            // fails, cells 0 and 2 still get their own indexes and HUD ids 13 and 15.
            continue;
        }
        cell->setMissionInfoIndex(i);
        m_pMissionHolder->addChild(cell);
        m_pMissionInfo[static_cast<std::size_t>(i)] = cell;
    }
    return true;
}

// Label and icon share one row, mirrored about the plate's middle. On a plate 200 wide and 300
// high the row is at 300 - 110 = 190, the label at x 127.5 and the icon at x 72.5.
bool UIInGameMissionHud::initMoveCountLB() {
    const platform::Size& size = contentSize();
    const float rowY = size.height - kMovesRowDepth;
    CustomLabel* label = makeLabel(kMovesPlaceholder, kMovesFontSize, kMovesMaxWidth);
    // The pointer is kept only once the base has accepted the label as its title, which is also
    // why there is no addChild here, unlike for the level label. If either step fails it stays
    // null and the tick leaves the moves number out.
    if (label && setTitleLabel(label)) {
        m_pMoveCountLabel = label;
        label->setPosition(Vec2(size.width * 0.5f + kMovesOffsetX, rowY));
        label->setTextColor(kMovesTextColour);
    } else {
        platform::log("UIInGameMissionHud: the moves label could not be made");
    }
    m_pMoveIcon = platform::SpriteNode::createWithFrameName(kMoveIconImage);
    if (m_pMoveIcon) {
        m_pMoveIcon->setPosition(Vec2(size.width * 0.5f - kMovesOffsetX, rowY));
        addChild(m_pMoveIcon);
    } else {
        platform::log("UIInGameMissionHud: no frame %s", kMoveIconImage);
    }
    return true;
}

bool UIInGameMissionHud::initLevelLB() {
    const platform::Size& size = contentSize();
    m_pLevelLabel = makeLabel(kLevelPlaceholder, kLevelFontSize, kLevelMaxWidth);
    if (!m_pLevelLabel) {
        platform::log("UIInGameMissionHud: the level label could not be made");
        return true;
    }
    m_pLevelLabel->setPosition(Vec2(size.width * 0.5f, size.height - kLevelLabelDepth));
    addChild(m_pLevelLabel);
    return true;
}

// ---- life cycle ---------------------------------------------------------------------------------

void UIInGameMissionHud::onEnter() {
    UIBaseBtn::onEnter();
    // This has to wait for the entry into the scene, because the HUD is found by walking up the
    // parents and init runs before the panel has one. It runs again on each later entry, with the
    // same cells and ids.
    insertMissionInfoContainer();
    startFlares();
    // The callback holds a plain `this`, so onExit must remove it under the same key; each entry
    // then schedules it anew.
    schedule(kTickKey, [this](float) { refresh(); }, kTickInterval);
}

void UIInGameMissionHud::onExit() {
    unschedule(kTickKey);
    UIBaseBtn::onExit();
}

void UIInGameMissionHud::Update() {}

bool UIInGameMissionHud::SetInfo() {
    // Only the look depends on showing. The numbers and the fill are left to the tick, which also
    // runs while the panel is hidden.
    changeGaugeImg();
    return true;
}

bool UIInGameMissionHud::touchEvent(platform::Node*, platform::ui::TouchEventType) { return false; }

// ---- the tick -----------------------------------------------------------------------------------

void UIInGameMissionHud::refresh() {
    // The board is made at start-up; before that there is nothing to show.
    PuzzlePlay* play = board();
    if (!play) return;
    // Read once, so the label and the gauge's open-level check in one tick use the same level.
    const int level = play->getMapIndex();
    showNumber(m_pMoveCountLabel, play->getMoveCount());
    showNumber(m_pLevelLabel, level);
    refreshGauge(*play, level);
}

// Null while there is no game manager or it has no board. The tick then does nothing, and
// changeGaugeImg goes on with level 0.
PuzzlePlay* UIInGameMissionHud::board() {
    GameManager* game = GameManager::PeekInstance();
    return game ? game->getPuzzlePlay() : nullptr;
}

// Without the unlock topic the result is the largest int. Level 12, for example, then stays below
// it, so changeGaugeImg hides the gauge and refreshGauge returns before touching the fill.
int UIInGameMissionHud::gaugeOpenLevel() {
    DataInfo* open = UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO);
    return open ? open->GetEventOpenLevel(DataInfo::OPEN_TUTO_GAUGE) : std::numeric_limits<int>::max();
}

// ---- cells and positions ------------------------------------------------------------------------

void UIInGameMissionHud::insertMissionInfoContainer() {
    MainHud* hud = ownHud();
    if (!hud) {
        platform::log("UIInGameMissionHud: no HUD to register the mission cells in");
        return;
    }
    for (int i = 0; i < kMissionCells; ++i) {
        UIInGameMissionInfo* cell = m_pMissionInfo[static_cast<std::size_t>(i)];
        if (!cell) continue;  // logged when it could not be made
        // One cell goes in under three field groups with a single id, taken from kCellIds by the
        // cell's index; the order of that table therefore has to match the cells'.
        hud->InsertContainerUIBtn({MainHud::UI_FIELD_INGAME, MainHud::UI_FIELD_MISSION_HUD,
                                   MainHud::UI_FIELD_INGAME_OPTION},
                                  kCellIds[i], cell);
    }
}

// Starts at the parent and returns the nearest MainHud above the panel, however many nodes lie
// between; null when the panel is detached or stands outside a HUD.
MainHud* UIInGameMissionHud::ownHud() const {
    for (platform::Node* n = parent(); n; n = n->parent()) {
        if (auto* hud = dynamic_cast<MainHud*>(n)) return hud;
    }
    return nullptr;
}

// The zero point when the moves label could not be made.
Vec2 UIInGameMissionHud::GetMoveCountPosition() const {
    return m_pMoveCountLabel ? m_pMoveCountLabel->position() : Vec2();
}

// Null has two meanings here: an index outside 0 to 2, or a cell that could not be made. The range
// is tested before the cast, since -1 would become a huge unsigned index.
UIInGameMissionInfo* UIInGameMissionHud::getMissionInfo(int index) const {
    return index >= 0 && index < kMissionCells ? m_pMissionInfo[static_cast<std::size_t>(index)] : nullptr;
}

// The bound 2 repeats the array size in the header, so the two must change together. Flare 0 turns
// by 100 degrees a second, flare 1 by 120 the other way.
platform::SpriteNode* UIInGameMissionHud::getFlare(int index) const {
    return index >= 0 && index < 2 ? m_pFlare[static_cast<std::size_t>(index)] : nullptr;
}

// Glow 0 starts its flash at full scale; glow 1 starts at half scale and 0.125 s later.
platform::SpriteNode* UIInGameMissionHud::getGlow(int index) const {
    return index >= 0 && index < 2 ? m_pGlow[static_cast<std::size_t>(index)] : nullptr;
}
