// The demo board's state and life cycle: construction and destruction, the start-up layout
// (initPuzzle: the screen fit, the cell reset, the cell centres, the frame lists, the start label,
// the key listener, the per-frame schedules, the rocket particle maps), the start and the teardown
// of a demonstration level (Start_SelectStage, Remake_Game, ClearMap), the area change, the
// unreached start path and the empty hooks.
//
// Invariants:
// - A cell record is cleared in the same step that gives its sprite the fade-out removal, so no
//   record ever points at a sprite that has left (or is leaving) the board.
// - The level counters are reset in one place (resetLevelCounters), the cell records in another
//   (resetCellRecords); every entry point goes through them.
// - MapIndex, SelectMissionIndex, UseItemIndex, TutoIndex, IsRetry, the hand sprite, the start
//   label, the frame lists, the particle maps and the five-match skeleton data survive a level's
//   teardown; everything else that a level builds goes with it.
// - The demo board sends no analytics event: its demonstrations are not the player's levels.
// - Call-backs capture plain values (the board pointer, a cell's column and row), never an
//   allocated integer.
#include <algorithm>
#include <cstdio>

#include "app/GameManager.h"
#include "board/BoardActions.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/files.h"
#include "platform/frames.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/text.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;

namespace {

// ---- the screen fit ---------------------------------------------------------------------------
constexpr int kFitWidthGap = 31;    // a width gap from this many points fits the board to the width
constexpr int kFitHeightGap = 51;   // a height gap from this many points fits it to the height
constexpr float kFitWidthLimit = 0.9f;  // a width ratio at or above this keeps the scale at 1

// ---- the frame lists ----------------------------------------------------------------------------
constexpr std::size_t kFrameNameCapacity = 100;

// ---- the start label ------------------------------------------------------------------------------
constexpr int kStartTextRow = 89;
constexpr float kStartLabelWidth = 650.f;
constexpr float kStartLabelHeight = 150.f;
constexpr float kStartLabelFontSize = 40.f;
constexpr float kStartLabelRise = 150.f;  // above the centre of the top row's middle cell
constexpr int kStartLabelZ = 1001;
constexpr float kBlinkOut = 0.2f;
constexpr float kBlinkIn = 0.2f;
constexpr float kBlinkRest = 0.3f;

// ---- particle files -------------------------------------------------------------------------------
constexpr const char* kRocketParticleFile1 = "Particles/roket_effect.plist";
constexpr const char* kRocketParticleFile2 = "img/particles/roket_effect_2.plist";

// ---- the fade-out removal of ClearMap ---------------------------------------------------------------
constexpr float kLeaveDelayMin = 0.5f;
constexpr float kLeaveDelayMax = 1.0f;
constexpr float kLeaveFade = 0.1f;
constexpr float kLeaveShrink = 0.2f;

// ---- timings of the start ---------------------------------------------------------------------------
constexpr float kArrowEffectWait = 1.0f;
constexpr float kStartStep1Wait = 1.0f;
constexpr float kStartEndWait = 0.1f;

// ---- the item mode ----------------------------------------------------------------------------------
constexpr float kItemDimTime = 0.2f;

// Mission kinds below this are colours.
constexpr int kColourMissionLimit = 10;
constexpr std::size_t kMissionSlots = 3;

// The particle definition in a file, or an empty map (logged) when the file is missing or cannot
// be read; the rocket effects then make empty emitters.
platform::ValueMap readParticleMap(const char* file) {
    if (!platform::files().exists(file)) {
        platform::log("[PuzzlePlaytuto] no particle definition %s", file);
        return platform::ValueMap();
    }
    platform::ValueMap map = platform::files().readValueMap(file);
    if (map.empty()) platform::log("[PuzzlePlaytuto] particle definition %s cannot be read", file);
    return map;
}

// Fades a piece out after a random wait and takes it off its parent.
void leaveWithFade(platform::Node* node) {
    if (!node) return;
    const float wait = platform::random::randReal(kLeaveDelayMin, kLeaveDelayMax);
    node->run(act::sequence({
        act::wait(wait),
        act::together({act::fadeOut(kLeaveFade), act::scaleTo(kLeaveShrink, 0.f)}),
        act::removeSelf(),
    }));
}

}  // namespace

// ---- construction and destruction ---------------------------------------------------------------

// Every member starts as its declaration gives it: zero, false, null or empty, except the magic-hat
// flag (true), MapIndex (1), the delete score (10), the fall records (idle, direction 204) and the
// double-tap cell ((100, 100): none). Nothing is drawn or scheduled before initPuzzle.
PuzzlePlaytuto::PuzzlePlaytuto() = default;

PuzzlePlaytuto::~PuzzlePlaytuto() {
    unschedule("tick_for_moving");
    unscheduleUpdate();
    if (m_FiveMatchSpine.mix) platform::skel::disposeMixData(m_FiveMatchSpine.mix);
    if (m_FiveMatchSpine.data) platform::skel::disposeSkeletonData(m_FiveMatchSpine.data);
    if (m_FiveMatchSpine.loader) platform::skel::disposeAttachmentLoader(m_FiveMatchSpine.loader);
    if (m_FiveMatchSpine.atlas) platform::skel::disposeAtlas(m_FiveMatchSpine.atlas);
    m_FiveMatchSpine = FiveMatchSpine();
    for (FrameList* list : {&m_vecLightCircleFrame, &m_vecWaterShortFrame, &m_vecBombFrame, &m_vecMoveCircleFrame,
                            &m_vecInfectBadFrame, &m_vecItemIconFrame, &m_vecFrameC}) {
        list->clear();
    }
    // The sprites go with the board's children: a record must not start a shrink on a sprite
    // whose parent is going away.
    for (BigBlockInfoTuto* block : m_vecBigBlock) {
        if (!block) continue;
        block->m_pSprite = nullptr;
        delete block;
    }
    m_vecBigBlock.clear();
    for (ArrowEffectTuto* arrow : m_vecArrowEffect) delete arrow;
    m_vecArrowEffect.clear();
    m_vecMatchAble.clear();
    m_mapRocketParticle1.clear();
    m_mapRocketParticle2.clear();
}

// ---- start-up ---------------------------------------------------------------------------------------

void PuzzlePlaytuto::initPuzzle() {
    // 1. The fit to the screen.
    platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size visible = rt.visibleSize();
    const platform::Vec2 origin = rt.visibleOrigin();
    const platform::Size window = rt.winSize();
    platform::log(" ChageView VisibleSize x = %f, y = %f, OrderSize x = %f, y = %f", visible.width, visible.height,
                  window.width, window.height);
    const int dw = int(window.width - visible.width);
    const int dh = int(window.height - visible.height);
    float s = 1.f;
    if (dw >= kFitWidthGap && dw > dh) {
        s = visible.width / window.width;
        if (s < kFitWidthLimit) {
            platform::log(" ChageView  Scale = %f, width VisibleSize x = %f, OrderSize x = %f", s, visible.width,
                          window.width);
            setScale(s);
        } else {
            setScale(1.f);
            s = 1.f;
        }
    } else if (dw < dh && dh >= kFitHeightGap) {
        s = visible.height / window.height;
        platform::log(" ChageView  Scale = %f, height VisibleSize y = %f, OrderSize y = %f", s, visible.height,
                      window.height);
        setScale(s);
    }
    platform::log(" ChageView  Scale = %f", s);
    platform::log(" ChageView  Origin = %f, %f", origin.x, origin.y);

    // 2. The cells; 3. the level.
    resetCellRecords(true);
    UserSaveData* save = UserSaveData::GetInstance();
    if (save) m_MapIndex = save->Find_Now_MapIndex();

    // 4, 5. The cell centres and the frame lists.
    CreateMapBack();
    Create_Animations();

    // 6. The start label (its text row is never filled: it stays empty unless a table is loaded).
    GameManager* game = GameManager::PeekInstance();
    const std::string text = game ? game->getText_at_Index(kStartTextRow) : std::string();
    DataInfo* language = save ? save->GetDataInfo(UserSaveData::LANGUAGE_INFO) : nullptr;
    const std::string font = language ? language->GetFontName() : std::string();
    m_pStartLabel = platform::TextItem::createSystem(text, font, kStartLabelFontSize,
                                                     platform::Size(kStartLabelWidth, kStartLabelHeight),
                                                     platform::TextHAlign::Center, platform::TextVAlign::Center);
    if (m_pStartLabel) {
        m_pStartLabel->setTextColor(platform::Color4B(255, 255, 255, 255));
        m_pStartLabel->setPosition(m_posCell[8][4] + platform::Vec2(0.f, kStartLabelRise));
        m_pStartLabel->run(act::forever(
            act::sequence({act::fadeOut(kBlinkOut), act::fadeIn(kBlinkIn), act::wait(kBlinkRest)})));
        m_pStartLabel->setVisible(false);
        addChild(m_pStartLabel, kStartLabelZ);
    } else {
        platform::log("[PuzzlePlaytuto] initPuzzle: the start label could not be made");
    }

    // 7. The keys reach the board and do nothing there.
    if (platform::KeyListener* keys = platform::KeyListener::create()) {
        keys->onPressed = [this](int code, platform::KeyEvent&) { onKeyPressed(code); };
        keys->onReleased = [this](int code, platform::KeyEvent&) { onKeyReleased(code); };
        rt.input().addListener(keys, this);
    }

    // 8. The per-frame hook and the fall loop.
    scheduleUpdate();
    schedule("tick_for_moving", [this](float dt) { tick_for_moving(dt); }, 0.f);

    // 9. The rocket particle definitions.
    m_mapRocketParticle1 = readParticleMap(kRocketParticleFile1);
    m_mapRocketParticle2 = readParticleMap(kRocketParticleFile2);
}

void PuzzlePlaytuto::CreateMapBack() {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) m_posCell[r][c] = board_geometry::CellCentre(c, r);
    }
}

void PuzzlePlaytuto::Create_Animations() {
    struct Source {
        FrameList* list;
        const char* format;
        int last;  // frames 1 to last
    };
    const Source sources[] = {
        {&m_vecLightCircleFrame, "eff_light_circle00%02d.png", 12},
        {&m_vecWaterShortFrame, "eff_water_short_%d.png", 2},
        {&m_vecBombFrame, "eff_bomb_b_%d.png", 1},
        {&m_vecMoveCircleFrame, "eff_move_circle00%02d.png", 11},
        {&m_vecInfectBadFrame, "map_bottom_infect_bad_%02d.png", 10},
        {&m_vecItemIconFrame, "eff_play_item_icon1_%02d.png", 11},
    };
    char name[kFrameNameCapacity];
    for (const Source& source : sources) {
        for (int i = 1; i <= source.last; ++i) {
            std::snprintf(name, sizeof(name), source.format, i);
            // A frame the cache does not hold is left out: the effect plays fewer frames.
            if (platform::Frame* frame = platform::frameCache().frame(name)) source.list->push_back(frame);
        }
    }
}

// ---- the shared resets ------------------------------------------------------------------------------

void PuzzlePlaytuto::resetLevelCounters() {
    m_MapSubIndex = 0;
    m_Score = 0;
    m_BreakIceObject = m_BreakIceInfectionObject = m_BreakStoneInfectionObject = 0;
    m_BreakDropObject_1 = m_BreakDropObject_2 = m_BreakDropObject_3 = 0;
    m_BreakBoxObject_1 = m_InfectionFillMap = 0;
    m_BreakSpecialLineHeight = m_BreakSpecialLineWidth = m_BreakSpecialBoom = 0;
    m_BreakSpecialFiveCrash = m_BreakSpecialFish = m_BreakButterFly = 0;
    m_UseItemCount_1 = m_UseItemCount_2 = m_UseItemCount_3 = m_UseItemCount_4 = 0;
    m_DeleteBlockCount = m_BubbleShotPoint = m_UserMoveCount = 0;
    std::fill(std::begin(m_nBreakBlock), std::end(m_nBreakBlock), 0);
    std::fill(std::begin(m_nBreakBlockAfter), std::end(m_nBreakBlockAfter), 0);
    m_nBreakBoxObject_1After = 0;
    std::fill(std::begin(m_nBreakDropObjectAfter), std::end(m_nBreakDropObjectAfter), 0);
    m_IsCanBreakMagicHat = true;
    m_bComboAction = m_bGoodInfection = m_bThreeLineCrash = false;
    m_IsMakeEnding = m_IsStatueAction = m_IsEnddingAction = m_IsEnddingCrash = false;
    // The hint sprites themselves are left as they are.
    m_vecMatchAble.clear();
}

void PuzzlePlaytuto::resetCellRecords(bool useBlock) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            m_bUseBlock[r][c] = useBlock;
            m_bMatchChecked[r][c] = m_bIceAction[r][c] = m_bMoveLock[r][c] = false;
            m_bStoneHit[r][c] = m_bStoneHit2[r][c] = false;
            m_Block[r][c] = BlockTypeTuto();
            m_Ice[r][c] = Object_Ice_TypeTuto();
            m_TopObject[r][c] = TopObjectTuto();
            m_MoveInfo[r][c] = MoveInfoTuto();
        }
    }
}

void PuzzlePlaytuto::clearMatchChecked() {
    for (auto& row : m_bMatchChecked) std::fill(std::begin(row), std::end(row), false);
}

// ---- a demonstration level ----------------------------------------------------------------------------

void PuzzlePlaytuto::Start_SelectStage(int stage) {
    if (stage < 1) return;
    m_MapIndex = stage;
    ClearMap();
    resetLevelCounters();
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    if (!parser) {
        platform::log("[PuzzlePlaytuto] Start_SelectStage: no level reader for demo %d", stage);
        return;
    }
    // Nothing is built here: Remake_Game builds the first area.
    parser->Parser_map_tuto(stage);
}

void PuzzlePlaytuto::Remake_Game() {
    platform::textureStore().removeUnused();
    resetLevelCounters();
    m_bTouchLock = false;
    FirstSetting_UseBlock();
    CreateMapObject_Stone_ActionPlay();
    CreateMapObject_Stone_Crash_ActionPlay();
    CreateMapObject_Stone_Butterfly_Action();
    CreateMapBlock_ActionPlay();
    CreateMapBlock_ForTop();
    Check_Start_Blocks();
    CreateMapObject_Ice_ActionPlay();
    CreateMapObject_Statue();
    CreateConnection_IN_Image();
    CreateObjectOutGate_Image();
    clearMatchChecked();
    run(act::sequence({act::wait(kArrowEffectWait), act::call([this] { Play_Arrow_Effect(); })}));
    m_bStartActionDone = true;
}

void PuzzlePlaytuto::ClearMap() {
    m_bStartActionDone = false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            BlockTypeTuto& block = m_Block[r][c];
            if (block.m_pSprite) {
                block.m_pSprite->stopActions();
                leaveWithFade(block.m_pSprite);
            }
            block = BlockTypeTuto();
            // The matched flags keep their value.
            m_bUseBlock[r][c] = m_bTargetCell[r][c] = m_bIceAction[r][c] = false;
            m_bMoveLock[r][c] = m_bStoneHit[r][c] = m_bStoneHit2[r][c] = false;
            Object_Ice_TypeTuto& ice = m_Ice[r][c];
            if (ice.m_eIceType != 0 && ice.m_pSprite) leaveWithFade(ice.m_pSprite);
            ice = Object_Ice_TypeTuto();
            TopObjectTuto& top = m_TopObject[r][c];
            if (top.m_pSprite) leaveWithFade(top.m_pSprite);
            top = TopObjectTuto();
            m_MoveInfo[r][c] = MoveInfoTuto();
        }
    }
    for (Object_StatueTuto& statue : m_vecStatue) {
        if (statue.m_pSprite && statue.m_pSprite->parent()) statue.m_pSprite->removeFromParentAndCleanup(true);
        statue = Object_StatueTuto();
    }
    m_vecStatue.clear();
    for (auto* list : {&m_vecMapTile, &m_vecConnectImage, &m_vecOutGateImage}) {
        for (platform::SpriteNode* sprite : *list) leaveWithFade(sprite);
        list->clear();
    }
    // A big block's record shrinks its own sprite away.
    for (BigBlockInfoTuto* block : m_vecBigBlock) delete block;
    m_vecBigBlock.clear();
    m_IsEnddingAction = m_IsEnddingCrash = m_IsMakeEnding = m_IsStatueAction = false;
    m_nShuffleCount = 0;
    // Live sprites keep their own textures.
    platform::textureStore().removeAll();
}

float PuzzlePlaytuto::SubMap_ChangeAction() {
    for (auto* list : {&m_vecMapTile, &m_vecConnectImage, &m_vecOutGateImage}) {
        for (platform::SpriteNode* sprite : *list) sprite->setVisible(false);
    }
    float longest = 0.f;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            platform::SpriteNode* sprite = m_Block[r][c].m_pSprite;
            if (!sprite) continue;
            const float wait = board_actions::VanishDelay(c, r);
            longest = std::max(longest, wait);
            sprite->run(board_actions::AreaChangeVanish(wait));
        }
    }
    return longest + board_actions::kVanishFade;
}

void PuzzlePlaytuto::setting_MoveInfo_Speed_Init() {
    for (auto& row : m_MoveInfo) {
        for (MoveInfoTuto& info : row) info.m_fSpeed = 0.f;
    }
}

int PuzzlePlaytuto::getMoveCount() const {
    const MapDataLight* header = tutoHeader();
    return header ? header->Move_Count - m_UserMoveCount : 0;
}

// ---- the unreached start path ----------------------------------------------------------------------

void PuzzlePlaytuto::Remake_Game_Reset() {
    resetLevelCounters();
    m_bTouchLock = false;
    CreateAction_Start();
    pickMissionColour();
}

void PuzzlePlaytuto::pickMissionColour() { m_SelectMissionIndex = drawFreeMissionColour(); }

int PuzzlePlaytuto::drawFreeMissionColour() const {
    const MapDataLight* header = tutoHeader();
    if (!header) return 0;
    auto isMission = [header](int colour) {
        for (std::size_t slot = 0; slot < kMissionSlots; ++slot) {
            const int kind = header->TargetTypeAt(slot);
            if (kind < kColourMissionLimit && kind == colour) return true;
        }
        return false;
    };
    bool any = false;
    for (int colour = 1; colour <= std::max(1, m_nBlockKindCount) && !any; ++colour) any = !isMission(colour);
    if (!any) {
        platform::log("[PuzzlePlaytuto] mission colour: every colour in play is a mission");
        return 0;
    }
    int colour = 0;
    do {
        colour = platform::random::randInt(1, m_nBlockKindCount);
    } while (isMission(colour));
    return colour;
}

void PuzzlePlaytuto::CreateAction_Start() {
    const MapDataLight* header = tutoHeader();
    if (!header) {
        platform::log("[PuzzlePlaytuto] CreateAction_Start: no level header");
        return;
    }
    const int areas = header->Area_Total;
    m_MapSubIndex = areas - 1;
    m_nStartAreaCount = areas;
    for (int k = areas - 1; k >= 0; --k) {
        resetCellRecords(false);
        m_MapSubIndex = k;
        m_nShuffleCount = 0;
        FirstSetting_UseBlock();
        CreateMapObject_Stone();
        CreateMapObject_Stone_Crash();
        CreateMapObject_Stone_Butterfly();
        CreateMapBlock();
        CreateMapBlock_ForTop();
        Check_Start_Blocks();
        CreateMapObject_Ice();
        CreateMapObject_Statue();
        CreateConnection_IN_Image();
        CreateObjectOutGate_Image();
        clearMatchChecked();
    }
    m_fStartScale = scaleX();
    run(act::sequence({act::wait(kStartStep1Wait), act::call([this] { CreateAction_Step1(); })}));
}

void PuzzlePlaytuto::run_Go_InGame() { CreateAction_Start(); }

void PuzzlePlaytuto::run_Go_InGame_MustStart() { CreateAction_Start(); }

void PuzzlePlaytuto::CreateAction_Step1() {
    run(act::sequence({act::wait(kStartEndWait), act::call([this] { CreateAction2_End(); })}));
}

void PuzzlePlaytuto::CreateAction2_End() { m_bStartActionDone = true; }

// ---- hooks and small operations -----------------------------------------------------------------------

void PuzzlePlaytuto::CreateAction_End() {}

void PuzzlePlaytuto::setting_tutorial_Off() {
    for (platform::Node* node : {m_pTutorialNode1, m_pTutorialNode2, m_pTutorialNode3, m_pTutorialNode4,
                                 m_pTutorialNode5, m_pTutorialNode6, m_pTutorialNode7}) {
        if (node) node->setVisible(false);
    }
    if (m_pTutorialNode4) m_pTutorialNode4->stopActions();
}

void PuzzlePlaytuto::setting_tutorial() {}

void PuzzlePlaytuto::BackLight_Action(const platform::Color3B&, float) {}

void PuzzlePlaytuto::update(float) {}

void PuzzlePlaytuto::onKeyPressed(int) {}

void PuzzlePlaytuto::onKeyReleased(int) {}

void PuzzlePlaytuto::Use_Item_Mode_Change(int item) {
    m_UseItemIndex = item;
    setting_Dark_BackGround(item != 0, kItemDimTime, 0.f);
}

bool PuzzlePlaytuto::Skip_tutorial() { return true; }

// ---- reading the level ----------------------------------------------------------------------------------

MapDataLight* PuzzlePlaytuto::tutoHeader() {
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser ? parser->getMapDataLightTuto() : nullptr;
}

MapData* PuzzlePlaytuto::currentArea() const {
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser ? parser->getMapDataTuto(m_MapSubIndex) : nullptr;
}
