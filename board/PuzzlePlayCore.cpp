// The board's core: construction, set-up, the level life cycle, the frame loop, the sound cues
// and the state the root game layer reads. The area builders live in PuzzlePlayCoreBuild.cpp;
// specials, obstacles and the hints, items and missions live in their own files.
#include <algorithm>
#include <cstdio>

#include "app/GameManager.h"
#include "board/BoardActions.h"
#include "board/BoardCellText.h"
#include "board/PuzzlePlay.h"
#include "platform/input.h"
#include "bridge/JniManager.h"
#include "common/MathManager.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/assets.h"
#include "platform/files.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "popups/level/UISuccessPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/ProductionManager.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::endTouchProduction;
using board_cells::setBothTouchDisable;

namespace {

constexpr int kBatchCapacity = 50;
constexpr const char* kBlockSheet = "Img/playblocks/playblocks.png";
constexpr int kLevelPlayedBefore = 100;
// ComboCount stops here, and the cue name is built from ComboCount + 1, so the combo cues run from
// Combo_1 to Combo_13 and then stay there.
constexpr int kMaxComboCount = 12;
constexpr int kSoundIntervalMs = 150;
constexpr float kStartPreviewWait = 1.0f;
constexpr float kPreviewEndWait = 0.5f;
constexpr float kSingleAreaWait = 0.1f;
// The two hint times count from different moments, because update() zeroes the timer when the hint
// appears. An untouched board shows the hint after 2.5 s, hides it 3.6 s later and so repeats
// about every 6.1 s.
constexpr float kHintShowAfter = 2.5f;
constexpr float kHintHideAfter = 3.6f;
constexpr float kStalledFallWait = 0.15f;
constexpr int kPopupFailure = 3;
constexpr int kPopupOnLevel30 = 35;
constexpr int kLevelWithPopup35 = 30;
constexpr float kFocusStepWait = 0.5f;

// Null when there is no save object or the save hands back no topic; the caller has to test the
// result.
DataInfo* openTopic() {
    UserSaveData* save = UserSaveData::GetInstance();
    return save ? save->GetDataInfo(UserSaveData::OPEN_INFO) : nullptr;
}

void startTutorial(DataInfo::eOpenInfo feature) {
    if (TutorialManager* tutorial = TutorialManager::GetInstance()) tutorial->StartTutorial(feature);
}

// A focus production plays, a tutorial step is open or a popup is open: the idle timer waits.
bool idleTimerHeld() {
    // The production manager is asked for only while a GameManager exists, so a board running on
    // its own skips this test and goes on to the tutorial and popup tests.
    ProductionManager* production =
        GameManager::PeekInstance() ? ProductionManager::getShareGameProductionMgr() : nullptr;
    if (production && production->fnProductionPlaying(false)) return true;
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial && tutorial->IsOpenTutorial()) return true;
    UIManager* ui = UIManager::PeekInstance();
    return ui && ui->IsOpenPopup();
}

// The board's sound vocabulary: cue number -> sound name; "" plays nothing.
const char* const kSoundCues[] = {
    "",                  // 0
    "Block_swipe",       "Block_drop",     "Combo_%d",        "No_Match",        "Mission_Get",
    "Mission_Fail",      "Alert",          "Mission_Complete", "Swoosh",         "Missile_Departure",
    "Cookie",            "Explosion",      "Special_Cast",    "Merge_Cast",      "Shuffle",
    "",                  "Item_Hammer",    "Swoosher",        "Special_Cast2",   "R_Skill",
    "Item_Cast",         "Booster_Set",    "Object_Remove",   "Biscuit_Remove",  "Boing",
    "Drop_Get",          "Cream",          "Bravo",           "Perfact",         "Good",
    "Nice",              "Crunch_Remove",  "Propeller_Match", "Propeller_Get",   "Bone_Remove",
    "Basket_Out",        "Booster_Set",    "Pig_Remove",      "Dynamite_Bomb",   "Dynamite_Alarm",
    "BigBalloon",        "Special",        "Coin_Get",        "Bomb_Spark",      "Frog_Boing",
    "Bug_Remove",        "Plate_Remove",   "Stone_Remove",    "Magic_Pop",       "Chain_Remove",
    "Potion_Remove",     "Slime_Remove",   "Crystal_Remove",
};
// Taken from the array itself, so a cue appended to the table is in range at once. Cue numbers are
// positions in the table: inserting an entry in the middle would shift the number of each later
// cue.
constexpr int kSoundCueCount = int(sizeof(kSoundCues) / sizeof(kSoundCues[0]));  // 54

// Null when no effect manager exists; the callers test the pointer before using it.
FxManager* fx() { return FxManager::PeekInstance(); }

}  // namespace

// Deleting a record also takes its picture off the board. deleteBigBlocks() and
// removePreviewObjects() rely on this and touch no sprite themselves. The sprite must still be
// alive at this point, because its parent is read.
BigBlockInfo::~BigBlockInfo() {
    if (BigSprite && BigSprite->parent()) BigSprite->removeFromParentAndCleanup(true);
}

PuzzlePlay::PuzzlePlay() = default;

// The ticks are unscheduled first, so no callback reaches a half-destroyed board. The big blocks
// go before the batch is emptied, since their destructor reads the sprite's parent and needs that
// sprite alive.
PuzzlePlay::~PuzzlePlay() {
    unscheduleUpdate();
    unschedule("tick_for_moving");
    unschedule("tick_for_Fish_Missile");
    deleteBigBlocks();
    // Missiles and GravityConnectList hold raw pointers that the board owns, so clearing the
    // vectors alone would leak the records.
    for (tagMISSILEINFO* m : Missiles) delete m;
    Missiles.clear();
    for (std::vector<platform::Vec2>* path : GravityConnectList) delete path;
    GravityConnectList.clear();
    if (m_pBatch) {
        m_pBatch->removeAllChildren(true);
        if (m_pBatch->parent()) m_pBatch->removeFromParentAndCleanup(true);
        m_pBatch = nullptr;
    }
    RocketEffectParticle.clear();
    RocketEffectParticle2.clear();
    platform::textureStore().removeUnused();
    // Gives back the reference that Create_Animations() took on each frame it stored.
    for (auto& list : AnimationFrames) {
        for (platform::Frame* frame : list) frame->release();
        list.clear();
    }
}

// ---- set-up ---------------------------------------------------------------------------------

bool PuzzlePlay::initPuzzle() {
    platform::log("[PuzzlePlay] initPuzzle");
    m_pBatch = platform::SheetBatch::create(kBlockSheet, kBatchCapacity);
    if (m_pBatch) {
        addChild(m_pBatch, 1, kTagBatch);
    } else {
        platform::log("[PuzzlePlay] initPuzzle: no batch node for %s", kBlockSheet);
    }
    fitToScreen();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            // Cells start as usable here, while ClearMap() and resetCellsQuietly() set them to
            // unusable before a level area is built.
            UseBlock[r][c] = true;
            // Must come before the cell is overwritten, because the assignment on the next line
            // drops the sprite pointer.
            endTouchProduction(Blocks[r][c].Sprite);
            Blocks[r][c] = BlockType();
            IceObjects[r][c] = Object_Ice_Type();
            FallingBlocks[r][c] = FallingBlock();
            MatchChecked[r][c] = BlockMoveLock[r][c] = InfectionFilled[r][c] = false;
            CellFlagA[r][c] = StoneCrashHistory[r][c] = TurnHit[r][c] = false;
            for (auto& slice : CellEffectNodes) slice[r][c] = nullptr;
        }
    }
    if (UserSaveData* save = UserSaveData::GetInstance()) MapIndex = save->Find_Now_MapIndex();
    CreateMapBack();
    Create_Animations();
    // The board's key listener takes the keys without acting on them; the root layer handles
    // the back key.
    if (platform::KeyListener* keys = platform::KeyListener::create()) {
        keys->onPressed = [this](int code, platform::KeyEvent& e) { onKeyPressed(code, &e); };
        keys->onReleased = [this](int code, platform::KeyEvent& e) { onKeyReleased(code, &e); };
        platform::Runtime::instance().input().addListener(keys, this);
    }
    // update() is called from now on, but its board logic stays idle until IsPlayGame is raised;
    // before that only the effect tick runs.
    scheduleUpdate();
    schedule("tick_for_moving", [this](float dt) { tick_for_moving(dt); }, 0.f);
    schedule("tick_for_Fish_Missile", [this](float dt) { tick_for_Fish_Missile(dt); }, 0.f);
    RocketEffectParticle = LoadParticleMap(kRocketParticleFile);
    RocketEffectParticle2 = LoadParticleMap(kRocketParticleFile2);
    return true;
}

// Picks a scale from how much of the design window the screen cuts off, then centres the board in
// the visible area. The larger loss decides: width or height. When both losses are equal, or too
// small, the scale stays at 1 before the common factor of 0.97.
void PuzzlePlay::fitToScreen() {
    platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size visible = rt.visibleSize();
    const platform::Vec2 origin = rt.visibleOrigin();
    const platform::Size window = rt.winSize();
    platform::log(" ChageView VisibleSize x = %f, y = %f, OrderSize x = %f, y = %f", visible.width,
                  visible.height, window.width, window.height);
    // The losses are cut to whole units, so a loss of 30.9 counts as 30 and does not reach the
    // threshold of 31.
    const int dw = int(window.width - visible.width);
    const int dh = int(window.height - visible.height);
    float s = 1.f;
    if (dw >= 31 && dw > dh) {
        // A width loss shrinks the board only when less than 70% of the width is left, and then by
        // a fixed step. With 480 of 720 visible the ratio is 0.67 and s becomes 0.8; with 620 of
        // 720 it is 0.86 and s stays 1.
        if (visible.width / window.width < 0.7f) {
            s = 0.8f;
            platform::log(" ChageView  Scale = %f, width VisibleSize x = %f, OrderSize x = %f", s, visible.width,
                          window.width);
        }
    } else if (dw < dh && dh >= 51) {
        // A height loss scales in proportion instead. With 1200 of 1280 visible, s is 0.9375 and
        // the final scale is about 0.909.
        s = visible.height / window.height;
        platform::log(" ChageView  Scale = %f, height VisibleSize y = %f, OrderSize y = %f", s, visible.height,
                      window.height);
    }
    setScale(s * 0.97f);
    platform::log(" ChageView  Scale = %f", s);
    platform::log(" ChageView  Origin = %f, %f", origin.x, origin.y);
    // The last term nudges the board away from the exact centre when the visible height is not
    // 1280: a height of 1000 adds about 21.9 units, a height of 1280 adds none, and a taller view
    // gives a negative shift.
    setPosition(origin.x + visible.width * 0.5f,
                origin.y + visible.height * 0.5f + (1.f - visible.height / 1280.f) * 100.f);
}

void PuzzlePlay::CreateMapBack() {
    for (int r = 0; r < kRows; ++r) {
        // The table is indexed row first, while CellCentre() takes the column first. The same swap
        // applies to getBlockPos().
        for (int c = 0; c < kCols; ++c) BlockPos[r][c] = board_geometry::CellCentre(c, r);
    }
}

// Looks each frame up once and keeps it for the life of the board. A name the cache does not know
// is skipped, so a list may be shorter than its range or empty, and code that plays it must not
// count on a fixed length.
void PuzzlePlay::Create_Animations() {
    struct FrameList {
        int list;
        const char* format;
        int first, last;
    };
    // Each entry gives the target list, the name pattern and the first and last number, both
    // included. List 0 runs from eff_light_circle0001.png to eff_light_circle0012.png. The list
    // numbers have gaps and index AnimationFrames directly, so they must stay below its size.
    static const FrameList kLists[] = {
        {0, "eff_light_circle00%02d.png", 1, 12},   {5, "eff_water_short_%d.png", 1, 2},
        {6, "eff_bomb_b_%d.png", 1, 1},             {7, "eff_move_circle00%02d.png", 1, 11},
        {9, "map_bottom_infect_bad_%02d.png", 1, 10}, {10, "eff_play_item_icon1_%02d.png", 1, 11},
    };
    for (const FrameList& entry : kLists) {
        for (int i = entry.first; i <= entry.last; ++i) {
            char name[64];
            std::snprintf(name, sizeof(name), entry.format, i);
            platform::Frame* frame = platform::frameCache().frame(name);
            if (!frame) continue;
            // The reference keeps the frame alive even if the cache lets go of it; the destructor
            // releases it.
            frame->retain();
            AnimationFrames[entry.list].push_back(frame);
        }
    }
}

void PuzzlePlay::onKeyPressed(int, void*) {}

void PuzzlePlay::tick_for_Fish_Missile(float) {}

void PuzzlePlay::onKeyReleased(int, void*) {}

platform::Node* PuzzlePlay::getBatchNode() const { return m_pBatch; }

// Null when no shared parser exists, and possibly when the parser has no header. The callers each
// choose their own answer for that case: getMoveCount() gives 0, CreateAction_Start() stops.
MapDataLight* PuzzlePlay::header() {
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser ? parser->getMapDataLight() : nullptr;
}

// The answer follows MapSubIndex, so MapSubIndex has to be set before anything asks for the area
// being built.
MapData* PuzzlePlay::currentArea() const {
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser ? parser->getMapData(MapSubIndex) : nullptr;
}

// ---- starting a level -----------------------------------------------------------------------

void PuzzlePlay::Start_SelectStage(int mapIndex) {
    platform::log("[PuzzlePlay] Start_SelectStage %d", mapIndex);
    // Counts the calls, including those refused below for a bad index, a missing parser or an
    // unreadable level.
    ++m_nStartSelectStageCount;
    if (mapIndex < 1) return;
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    if (!parser) {
        platform::log("[PuzzlePlay] Start_SelectStage: no level reader");
        return;
    }
    parser->Parser_map_preset(mapIndex);
    // Reading comes before any change to the board. On failure MapIndex, the counters and the
    // cells still belong to the previous level, so returning here leaves the board as it was.
    if (!parser->Parser_map(mapIndex)) {
        // A level that cannot be read is not played: the player stays at home.
        platform::log("[PuzzlePlay] Start_SelectStage: level %d could not be read; staying home", mapIndex);
        return;
    }
    // A new level: its clear is booked anew when it is won.
    UISuccessPopup::ClearBookedFlag();
    UserSaveData* save = UserSaveData::GetInstance();
    if (save) {
        if (DataInfo* basket = save->GetDataInfo(UserSaveData::BASKET_INFO)) basket->SetBasketAppStartInit(true);
    }
    MapIndex = mapIndex;
    Match3ClearCheck = false;

    sendJoinStageEvent(mapIndex);

    // The board is emptied first, while MatchAbleSprites still lists the sprites of a running
    // hint; resetLevelState() then clears that list along with the counters.
    ClearMap();
    resetLevelState();
    fnSpecialBlockGuideLineInit(false);

    // The start is packed as an action so that it can be handed to the root layer's screen move.
    // When it runs, it leads to CreateAction_Start(), which builds the areas.
    platform::Action* start = act::sequence({act::call([this] { run_Go_InGame(); })});
    if (GameManager* game = GameManager::PeekInstance()) {
        game->MoveScreen_Action(start, true);
    } else {
        // Without the root layer (the board on its own) the start runs on the board itself.
        run(start);
    }
}

void PuzzlePlay::sendJoinStageEvent(int mapIndex) {
    UserSaveData* save = UserSaveData::GetInstance();
    char played[32];
    // The event carries the level and a played-before mark: level 12 gives "12_100" when its clear
    // data equals 1, and "12_0" otherwise or when there is no save.
    const int before = (save && save->getMapClearData_at_MapIndex(mapIndex) == 1) ? kLevelPlayedBefore : 0;
    std::snprintf(played, sizeof(played), "%d_%d", mapIndex, before);
    if (JniManager* jni = JniManager::GetInstance()) {
        jni->FirebaseAnalytics_SendLog("Join_stage1", "Join_stage", played, "Empty", "Empty", "Empty", "Empty");
    }
}

// Restarts the level that is already loaded. Unlike Start_SelectStage(), it does not read the
// level again and does not call ClearMap(); it resets the counters and goes straight to building
// the areas from the parser's current data.
void PuzzlePlay::Remake_Game_Reset() {
    platform::log("[PuzzlePlay] Remake_Game_Reset");
    resetLevelState();
    Match3ClearCheck = false;
    fnSpecialBlockGuideLineInit(false);
    sendJoinStageEvent(MapIndex);
    CreateAction_Start();
    // CreateAction_Start() draws a colour too, so this draw replaces that one. Without a level
    // header the build returns early, and this call is what sets the index to 0.
    drawMissionColour();
}

void PuzzlePlay::setting_tutorial() {}
void PuzzlePlay::setting_Color() {}
void PuzzlePlay::setting_tuto_block_bright() {}
void PuzzlePlay::setting_tuto_block_bright_Off() {}
void PuzzlePlay::fnFirstStartSpineEffectLoading() {}
bool PuzzlePlay::Skip_tutorial() { return true; }

// Tests the bounds before reading the cell, so callers may pass any column and row. The type range
// includes both ends, and a special block does not count as plain even when its type is in the
// range.
bool PuzzlePlay::isPlainBlockCell(int col, int row) const {
    if (col < 0 || col >= kCols || row < 0 || row >= kRows) return false;
    const BlockType& cell = Blocks[row][col];
    return cell.Special == SPECIAL_NONE && cell.Type >= BLOCK_COLOR_1 && cell.Type <= BLOCK_BALLOON;
}

void PuzzlePlay::Cheat_Make_Block() {
    // Drawing until a plain block is hit would never end on a board without one.
    bool any = false;
    for (int r = 0; r < kRows && !any; ++r) {
        for (int c = 0; c < kCols && !any; ++c) any = isPlainBlockCell(c, r);
    }
    if (!any) {
        platform::log("[PuzzlePlay] Cheat_Make_Block: no plain block on the board");
        return;
    }
    int col = 0;
    int row = 0;
    // Draws cells at random until one fits, which gives each plain block the same chance. The
    // check above guarantees that the loop can end.
    do {
        col = platform::random::randInt(0, kCols - 1);
        row = platform::random::randInt(0, kRows - 1);
    } while (!isPlainBlockCell(col, row));
    const int kind = platform::random::randInt(1, 5);
    MatchAble_Action_AllStop(false);
    makeCheatSpecial(kind, col, row);
}

void PuzzlePlay::Cheat_Make_Block(int kind, int col, int row) {
    if (!isPlainBlockCell(col, row)) {
        platform::log("[PuzzlePlay] Cheat_Make_Block: cell %d %d holds no plain block", col, row);
        return;
    }
    MatchAble_Action_AllStop(false);
    makeCheatSpecial(kind, col, row);
}

void PuzzlePlay::makeCheatSpecial(int kind, int col, int row) {
    // The special-block maker belongs to the match step, which the board does not have yet.
    platform::log("[PuzzlePlay] Cheat_Make_Block: no special-block maker for kind %d at %d %d", kind, col, row);
}

// Looks for a file first and for a built-in particle entry second. An empty map means that no
// definition is available. A file that exists but reads as empty is returned as it is, without
// trying the built-in entry.
platform::ValueMap PuzzlePlay::LoadParticleMap(const std::string& file) {
    if (platform::files().exists(file)) {
        platform::ValueMap map = platform::files().readValueMap(file);
        if (map.empty()) platform::log("[PuzzlePlay] particle definition %s cannot be read", file.c_str());
        return map;
    }
    if (const auto info = platform::assets::particle(file)) {
        platform::ValueMap map;
        // The built-in entry supplies only these two keys, so a reader of the map must cope with
        // the other particle settings being absent.
        map["duration"] = platform::Value(info->duration);
        map["particleLifespan"] = platform::Value(info->life);
        return map;
    }
    platform::log("[PuzzlePlay] no particle definition %s", file.c_str());
    return platform::ValueMap();
}

// Resets what belongs to one attempt at a level: score, break counters, moves used and phase
// flags. Remake_Game() does not call it, so these values carry over from one area of a level to
// the next. ComboCount, IdleTime and IsPlayGame are not touched here; ClearMap() handles those.
void PuzzlePlay::resetLevelState() {
    MapSubIndex = Score = 0;
    BreakIceObject = BreakIceInfectionObject = BreakStoneInfectionObject = 0;
    BreakDropObject_1 = BreakDropObject_2 = BreakDropObject_3 = BreakBoxObject_1 = 0;
    InfectionFillMap = 0;
    BreakSpecialLineHeight = BreakSpecialLineWidth = BreakSpecialBoom = BreakSpecialFiveCrash = 0;
    BreakSpecialFish = BreakButterFly = BreakButterFly_After = 0;
    UseItemCount_1 = UseItemCount_2 = UseItemCount_3 = UseItemCount_4 = 0;
    DeleteBlockCount = BubbleShotPoint = 0;
    BubbleGunShots = 0;
    BreakBoxObject_1After = BreakDropObject_1After = BreakDropObject_2After = BreakDropObject_3After = 0;
    BreakBalloonCount = BreakPetSnackCount = BreakPinWheelCount = BreakMailBoxCount = BreakBirdCount = 0;
    BreakSpecialPigCount = BreakCabinetCount = BreakDynamiteCount = BreakCoinCount = BreakVaseCount = 0;
    BreakPetSnackCount_After = BreakPinWheelCount_After = BreakMailBoxCount_After = 0;
    BreakBirdCount_After = BreakCoinCount_After = BreakVaseCount_After = 0;
    std::fill(std::begin(BreakBlockCount), std::end(BreakBlockCount), 0);
    std::fill(std::begin(BreakBlockCount_After), std::end(BreakBlockCount_After), 0);
    // UserMoveCount counts moves used, upwards from 0; getMoveCount() subtracts it from the
    // level's allowance.
    UserMoveCount = ThrowBlockCount = 0;
    TurnEndOutcome.clear();
    IsCanBreakMagicHat = true;
    IsExistBush = IsCoinMission = SuffleAction = SuccessGame = UseItemTutorial = false;
    EqualCrashAnimation = IsMakeEnding = IsStatueAction = HasGoodInfection = ForceLineInfection = false;
    IsEnddingAction = IsEnddingCrash = IsEnddingAquaSplash = false;
    ThrowTargets.clear();
    // True means that no hint is showing and the next idle timeout may bring one up.
    HintReady = true;
    fnSpecialBlockGuideLineInit(false);
    MatchAbleSprites.clear();
}

void PuzzlePlay::run_Go_InGame() { CreateAction_Start(); }

void PuzzlePlay::run_Go_InGame_MustStart() { CreateAction_Start(); }

// Forgets the cells without removing their sprites. CreateAction_Start() needs this: the sprites
// of a later area must stay on screen as its preview while the same cell arrays are filled again
// for the area before it. ClearMap() is the variant that also takes the sprites away.
void PuzzlePlay::resetCellsQuietly() {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            endTouchProduction(Blocks[r][c].Sprite);
            Blocks[r][c] = BlockType();
            UseBlock[r][c] = InfectionFilled[r][c] = CellFlagA[r][c] = false;
            StoneCrashHistory[r][c] = TurnHit[r][c] = false;
            IceObjects[r][c] = Object_Ice_Type();
            FallingBlocks[r][c] = FallingBlock();
        }
    }
}

// A bush whose reserved hits already reach its hit points no longer counts: 2 hit points with 2
// reserved gives false. The flag covers the whole list, so it has to be recomputed when records
// are added or removed.
void PuzzlePlay::recomputeBushFlag() {
    IsExistBush = std::any_of(BigBlocks.begin(), BigBlocks.end(), [](const BigBlockInfo* b) {
        return b && b->BlockKind == BLOCK_BUSH && b->HitPoint > b->ReservedHits;
    });
}

// Builds the areas from last to first in the same cell arrays. The first area is built last, so it
// is the one left in the arrays for play, and the later ones remain only as shifted sprites. With
// three areas the order is k = 2, 1, 0, and MapSubIndex ends at 0.
void PuzzlePlay::CreateAction_Start() {
    MapDataLight* head = header();
    if (!head) {
        platform::log("[PuzzlePlay] CreateAction_Start: no level header");
        return;
    }
    const int n = head->Area_Total;
    if (n != 0) {
        StartAreaCount = n;
        MapSubIndex = n - 1;
        // Touch is held off from here, since the cells are rebuilt and the board then pans across
        // the preview.
        setBothTouchDisable(true);
        BoardPos = platform::Vec2();
    }
    m_nPreviewBigBlocks = 0;
    m_nPreviewStatues = 0;
    for (int k = n - 1; k >= 0; --k) {
        // Makes currentArea() return the area being built in this pass.
        MapSubIndex = k;
        if (k == 0) {
            // Everything built so far belongs to the later areas' preview.
            m_nPreviewBigBlocks = BigBlocks.size();
            m_nPreviewStatues = Statues.size();
        }
        resetCellsQuietly();
        // The sizes before building mark where this area's own records begin, so that the shift
        // below moves them and not those of an area handled in an earlier pass.
        const std::size_t bigBefore = BigBlocks.size();
        const std::size_t statuesBefore = Statues.size();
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
        // Clears the marks left by building, so the next search starts with unmarked cells.
        for (auto& row : MatchChecked) std::fill(std::begin(row), std::end(row), false);
        recomputeBushFlag();
        IsCoinMission = std::find(head->Target_Type.begin(), head->Target_Type.end(), 177) != head->Target_Type.end();

        if (k >= 1 && k <= 3) {
            // Each previewed area stands one more step to the side: area k is moved by k times
            // kPreviewAreaShift, while the first area stays in place.
            const float shift = kPreviewAreaShift * float(k);
            const platform::Vec2 by(shift, 0.f);
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    platform::Node* block = Blocks[r][c].Sprite;
                    platform::Node* ice = IceObjects[r][c].Sprite;
                    // Each previewed area owns a group of three slices: k = 1 uses 0 and 1, k = 2
                    // uses 3 and 4, k = 3 uses 6 and 7. The third slice of a group is not filled
                    // here. The pointers must be saved now, because the next pass resets the cells
                    // that hold them.
                    CellEffectNodes[3 * (k - 1)][r][c] = block;
                    CellEffectNodes[3 * (k - 1) + 1][r][c] = ice;
                    if (block) block->setPosition(block->position() + by);
                    if (ice) ice->setPosition(ice->position() + by);
                }
            }
            std::vector<platform::SpriteNode*>& keep =
                k == 1 ? StartActionNodesA : (k == 2 ? StartActionNodesB : StartActionNodesC);
            for (platform::SpriteNode* tile : TileSprites) {
                tile->setPosition(tile->position() + by);
                keep.push_back(tile);
            }
            // The tiles now belong to the keep list. Left in TileSprites, they would be shifted a
            // second time in the next pass.
            TileSprites.clear();
            // The area's big blocks and statues belong to its preview as well.
            for (std::size_t i = bigBefore; i < BigBlocks.size(); ++i) {
                if (BigBlocks[i]->BigSprite) BigBlocks[i]->BigSprite->setPosition(BigBlocks[i]->BigSprite->position() + by);
            }
            for (std::size_t i = statuesBefore; i < Statues.size(); ++i) {
                if (Statues[i].Sprite) Statues[i].Sprite->setPosition(Statues[i].Sprite->position() + by);
            }
        } else if (k >= 4) {
            // Only areas 2 to 4 are previewed: what a later area built goes at once.
            for (std::size_t i = bigBefore; i < BigBlocks.size(); ++i) {
                if (BigBlocks[i]->BigSprite) BigBlocks[i]->BigSprite->setVisible(false);
            }
            for (std::size_t i = statuesBefore; i < Statues.size(); ++i) {
                if (Statues[i].Sprite) Statues[i].Sprite->setVisible(false);
            }
            // These hidden tiles stay in TileSprites, so the pass for k = 3 moves them into
            // StartActionNodesC and they are removed together with that area's tiles.
            for (platform::SpriteNode* tile : TileSprites) tile->setVisible(false);
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    if (Blocks[r][c].Sprite) Blocks[r][c].Sprite->setVisible(false);
                    if (IceObjects[r][c].Sprite) IceObjects[r][c].Sprite->setVisible(false);
                }
            }
        }
    }
    // The position and scale to which CreateAction_Step1() pans back. They are saved before the
    // board is moved to the last area, and before BoardPos is reset below.
    StartBoardPos = BoardPos;
    StartBoardScale = scaleX();
    if (n > 1) {
        const platform::Runtime& rt = platform::Runtime::instance();
        const float centre = rt.visibleOrigin().x + rt.visibleSize().width * 0.5f;
        // Moves the board so that the view begins at the last area. At scale 1 the position terms
        // cancel and x is centre - (n - 1) * kPreviewAreaShift, so with three areas the point two
        // steps along the board falls on the middle of the screen.
        const float x = BoardPos.x - (float(n - 1) * kPreviewAreaShift + StartBoardPos.x - centre) * scaleX();
        setPosition(x, BoardPos.y);
    }
    BoardPos = platform::Vec2();
    run(act::sequence({act::wait(kStartPreviewWait), act::call([this] { CreateAction_Step1(); })}));
    drawMissionColour();
}

// Chooses the length of the pan by the number of areas. Any count other than 2, 3 or 4 gets no pan
// and goes on after a short wait.
void PuzzlePlay::CreateAction_Step1() {
    float pan = 0.f;
    switch (StartAreaCount) {
        case 4: pan = 4.0f; break;
        case 3: pan = 3.5f; break;
        case 2: pan = 2.0f; break;
        default: break;
    }
    if (pan == 0.f) {
        run(act::sequence({act::wait(kSingleAreaWait), act::call([this] { CreateAction2_End(); })}));
        return;
    }
    // The move and the scaling run side by side for the same time. With two areas this takes 2.0 s
    // plus the 0.5 s wait, so the preview ends about 3.5 s after CreateAction_Start(), which waits
    // 1 s first.
    run(act::sequence({
        act::together({act::ease(platform::act::EaseKind::SineInOut, act::moveTo(pan, StartBoardPos)),
                       act::scaleTo(pan, StartBoardScale)}),
        act::wait(kPreviewEndWait),
        act::call([this] { CreateAction2_End(); }),
    }));
}

// Runs once the pan is over and leaves only the first area on the board. Saved pointers are set to
// null and the lists emptied, so a second call finds nothing more to remove.
void PuzzlePlay::removePreviewObjects() {
    for (auto& slice : CellEffectNodes) {
        for (auto& row : slice) {
            for (platform::Node*& node : row) {
                if (node && node->parent()) node->removeFromParentAndCleanup(true);
                node = nullptr;
            }
        }
    }
    for (auto* list : {&StartActionNodesA, &StartActionNodesB, &StartActionNodesC}) {
        for (platform::SpriteNode* sprite : *list) {
            if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
        }
        list->clear();
    }
    // The later areas' big blocks and statues were only shown; the first area's stay.
    const std::size_t bigs = std::min(m_nPreviewBigBlocks, BigBlocks.size());
    // Deleting the record removes its sprite through the destructor. The pointers are erased right
    // after, before anything else can walk the list.
    for (std::size_t i = 0; i < bigs; ++i) delete BigBlocks[i];
    BigBlocks.erase(BigBlocks.begin(), BigBlocks.begin() + std::ptrdiff_t(bigs));
    const std::size_t statues = std::min(m_nPreviewStatues, Statues.size());
    for (std::size_t i = 0; i < statues; ++i) {
        // Statues are stored by value and have no such destructor in use here, so the sprite has
        // to be detached by hand before the entry is erased.
        if (Statues[i].Sprite && Statues[i].Sprite->parent()) Statues[i].Sprite->removeFromParentAndCleanup(true);
    }
    Statues.erase(Statues.begin(), Statues.begin() + std::ptrdiff_t(statues));
    // Zeroed so that a repeated call cannot take records of the first area for preview records.
    m_nPreviewBigBlocks = m_nPreviewStatues = 0;
    // During building the flag also counted bushes of the later areas; with those gone it must
    // reflect the first area alone.
    recomputeBushFlag();
}

void PuzzlePlay::CreateAction2_End() {
    platform::log("[PuzzlePlay] CreateAction2_End");
    removePreviewObjects();
}

void PuzzlePlay::CreateAction_End() {
    IsTickMoving = false;
    setBothTouchDisable(false);
}

// Picks a random colour index that is not a mission target. Indexes start at 0 while target kinds
// start at 1. With five colours and targets 1 and 3, the candidates are 1, 3 and 4.
void PuzzlePlay::drawMissionColour() {
    MapDataLight* head = header();
    if (!head) {
        SelectMissionIndex = 0;
        return;
    }
    // Colours in play that no colour mission names; a board whose every colour is a mission
    // falls back to the first colour.
    std::vector<int> eligible;
    for (int r = 0; r < BlockKindCount; ++r) {
        bool mission = false;
        for (std::size_t slot = 0; slot < 3; ++slot) {
            const int kind = head->TargetTypeAt(slot);
            // Target kinds of 10 and above are not colours and exclude nothing; 0 and below are
            // skipped as well.
            if (kind > 0 && kind < 10 && kind == r + 1) mission = true;
        }
        if (!mission) eligible.push_back(r);
    }
    if (eligible.empty()) {
        platform::log("[PuzzlePlay] mission colour: every colour in play is a mission; using 0");
        SelectMissionIndex = 0;
        return;
    }
    // randInt() includes its upper bound, hence the size minus one; the empty case has already
    // returned.
    SelectMissionIndex = eligible[std::size_t(platform::random::randInt(0, int(eligible.size()) - 1))];
}

// ---- clearing the board -----------------------------------------------------------------------

void PuzzlePlay::leaveWithFade(platform::SpriteNode* sprite, bool stopWiggle) {
    if (!sprite) return;
    // A random wait between 0.5 and 1 s makes the sprites leave at different moments. With the 0.2
    // s shrink, a sprite is gone 0.7 to 1.2 s after the call.
    const float wait = 0.5f + 0.5f * platform::random::randReal01();
    std::vector<platform::Action*> steps = {
        act::wait(wait),
        act::together({act::fadeOut(0.1f), act::scaleTo(0.2f, 0.f)}),
    };
    if (stopWiggle) steps.push_back(act::call([this, sprite] { MatchAble_Action_Stop(sprite); }));
    // Must be the last step, because it takes away the sprite on which the sequence runs.
    steps.push_back(act::removeSelf());
    sprite->run(act::sequence(steps));
}

// Empties the board for a new level or for the next area. Score, break counters, moves used and
// MapSubIndex are left alone, which is what lets Remake_Game() use it in the middle of a level.
void PuzzlePlay::ClearMap() {
    platform::log("[PuzzlePlay] ClearMap");
    ++m_nClearMapCount;
    if (FxManager* f = fx()) f->fnSpecialBlockAllDestroy(false);
    MatchAble_Action_AllStop(false);
    ComboCount = 0;
    // Stops the board part of update() while the cells are empty; Remake_Game() and
    // PlayTutorial_at_MapIndex() raise the flag again.
    IsPlayGame = false;
    IsTickMoving = false;
    IdleTime = 0.f;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            BlockType& b = Blocks[r][c];
            // The fade is started and the touch production ended before the cell is overwritten,
            // as both need the sprite pointer stored in it. From then on the sprite's own action
            // is responsible for removing it.
            leaveWithFade(b.Sprite, true);
            endTouchProduction(b.Sprite);
            b = BlockType();
            UseBlock[r][c] = InfectionFilled[r][c] = CellFlagA[r][c] = false;
            StoneCrashHistory[r][c] = TurnHit[r][c] = BlockMoveLock[r][c] = false;
            Object_Ice_Type& ice = IceObjects[r][c];
            if (ice.Kind != ICE_NONE && ice.Sprite) leaveWithFade(ice.Sprite, false);
            ice = Object_Ice_Type();
            FallingBlocks[r][c] = FallingBlock();
        }
    }
    for (Object_Statue& statue : Statues) {
        if (statue.Sprite && statue.Sprite->parent()) statue.Sprite->removeFromParentAndCleanup(true);
    }
    Statues.clear();
    for (auto* list : {&TileSprites, &ConnectionInSprites, &OutGateSprites}) {
        for (platform::SpriteNode* sprite : *list) leaveWithFade(sprite, false);
        list->clear();
    }
    for (tagMISSILEINFO* missile : Missiles) {
        // The node and the record are separate: the node has to leave the scene before the record
        // holding its pointer is deleted.
        if (missile->MissileNode && missile->MissileNode->parent()) missile->MissileNode->removeFromParentAndCleanup(true);
        delete missile;
    }
    Missiles.clear();
    // With the counts at 0, a preview end that is still waiting cannot delete big blocks or
    // statues built after this point.
    m_nPreviewBigBlocks = m_nPreviewStatues = 0;
    for (auto& slice : CellEffectNodes) {
        for (auto& row : slice) {
            for (platform::Node*& node : row) {
                if (node && node->parent()) node->removeFromParentAndCleanup(true);
                node = nullptr;
            }
        }
    }
    for (auto* list : {&StartActionNodesA, &StartActionNodesB, &StartActionNodesC}) {
        for (platform::SpriteNode* sprite : *list) {
            if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
        }
        list->clear();
    }
    // Has to come before the batch is emptied further down, because the record's destructor still
    // reads its sprite.
    deleteBigBlocks();
    IsEnddingAction = IsEnddingCrash = IsEnddingAquaSplash = IsMakeEnding = IsStatueAction = false;
    StartShuffleCount = 0;
    // The touch-disable flags are left as they are: the root layer's move home clears the board
    // first and must keep the back key and the HUD buttons held until its cover is gone. The
    // phases that end on the board (the start of play, the area change, the end of a swap) lower
    // them themselves.
    platform::textureStore().removeAll();
    if (m_pBatch) m_pBatch->removeAllChildren(true);
    releaseGuideLines();
    for (platform::SpriteNode* marker : StartPointSprites) {
        if (marker->parent()) marker->removeFromParentAndCleanup(true);
    }
    StartPointSprites.clear();
}

void PuzzlePlay::deleteBigBlocks() {
    for (BigBlockInfo* block : BigBlocks) delete block;
    BigBlocks.clear();
}

// ---- the next area ----------------------------------------------------------------------------

float PuzzlePlay::SubMap_ChangeAction() {
    // Starts the vanishing of the current area and tells how long it takes. Tiles and gate
    // pictures are hidden at once, while block sprites go one after another. Nothing is freed here
    // and the cells keep their contents until ClearMap() runs.
    for (auto* list : {&TileSprites, &ConnectionInSprites, &OutGateSprites}) {
        for (platform::SpriteNode* sprite : *list) sprite->setVisible(false);
    }
    float longest = 0.f;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            platform::SpriteNode* sprite = Blocks[r][c].Sprite;
            if (!sprite) continue;
            const float wait = board_actions::VanishDelay(c, r);
            longest = std::max(longest, wait);
            sprite->run(board_actions::AreaChangeVanish(wait));
        }
    }
    // The last sprite starts after the longest wait and then needs the fade time. If the longest
    // wait is 0.4 s, the result is 0.4 plus kVanishFade; a board without sprites gives kVanishFade
    // alone.
    return longest + board_actions::kVanishFade;
}

// Moves on to the next area of the same level. The index is raised before the builders run, so
// that currentArea() already gives the new area. It is not compared with the number of areas here,
// so the caller must know that another one exists.
void PuzzlePlay::Remake_Game() {
    platform::textureStore().removeUnused();
    ++MapSubIndex;
    ClearMap();
    drawMissionColour();
    FirstSetting_UseBlock();
    CreateMapObject_Stone_ActionPlay();
    CreateMapObject_Stone_Crash_ActionPlay();
    CreateMapObject_Stone_Butterfly_Action();
    CreateMapBlock_ActionPlay();
    CreateMapBlock_ForTop();
    Check_Start_Blocks();
    CreateMapObject_Ice_ActionPlay();
    CreateConnection_IN_Image();
    CreateObjectOutGate_Image();
    for (auto& row : MatchChecked) std::fill(std::begin(row), std::end(row), false);
    // ClearMap() leaves the touch flags as they are, so the area change has to lower them itself.
    setBothTouchDisable(false);
    run(act::sequence({act::wait(1.0f), act::call([this] { Play_Arrow_Effect(); })}));
    IsPlayGame = true;
    IdleTime = 0.f;
    MapDataLight* head = header();
    // Moves carry over between areas, so an area can begin with none left: with 20 allowed and 20
    // used, the failure popup opens at once. A missing header is treated the same way.
    if ((!head || UserMoveCount >= head->Move_Count) && !IsStatueAction) {
        platform::log("PlayPuzzle::is_EndGame_Check 7");
        if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(ePOPUPTYPE(kPopupFailure));
        // Counted even when there is no UIManager to open the popup.
        ++UserFailCount;
    }
}

// Switches play on and then starts at most one of three things: an item tutorial, the gauge
// tutorial or the stage's own focus step. The level 30 popup is independent of that choice and
// does not end the method.
void PuzzlePlay::PlayTutorial_at_MapIndex() {
    IsPlayGame = true;
    ButlerApply = false;
    if (MapIndex == kLevelWithPopup35) {
        if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(ePOPUPTYPE(kPopupOnLevel30));
    }
    // The first in-game item tutorial that is open and not yet done runs instead of the rest.
    DataInfo* open = openTopic();
    if (open) {
        for (DataInfo::eOpenInfo item : {DataInfo::OPEN_TUTO_INGAME_ITEM_1, DataInfo::OPEN_TUTO_INGAME_ITEM_2,
                                         DataInfo::OPEN_TUTO_INGAME_ITEM_3, DataInfo::OPEN_TUTO_INGAME_ITEM_4}) {
            // The items are tried in order from 1 to 4, and the first match returns. The return
            // skips the lowering of the touch flags and the stage tutorial below, so the flags
            // stay as they were when the item tutorial starts.
            if (open->CheckEventInfo(item) == 1) {
                startTutorial(item);
                return;
            }
        }
        if (open->GetEventOpenLevel(DataInfo::OPEN_TUTO_GAUGE) == MapIndex) {
            startTutorial(DataInfo::OPEN_TUTO_GAUGE);
            return;
        }
    } else {
        platform::log("[PuzzlePlay] PlayTutorial_at_MapIndex: no open-feature topic");
    }
    setBothTouchDisable(false);
    if (PuzzleTutorialManager* stage = PuzzleTutorialManager::GetInstance()) {
        stage->fnTutorialDataSetting();
        stage->setisTutorialFinish(false);
        // The manager is fetched again when the half second is over instead of being captured, so
        // the callback does not depend on a pointer taken earlier.
        run(act::sequence({act::wait(kFocusStepWait), act::call([] {
                               if (PuzzleTutorialManager* m = PuzzleTutorialManager::GetInstance()) {
                                   m->fnStageFocusTutorialSetting();
                               }
                           })}));
    }
}

// ---- the frame loop ---------------------------------------------------------------------------

void PuzzlePlay::update(float dt) {
    // Effects advance even while play is off, for example during the area preview.
    if (FxManager* f = fx()) f->fnSpecialBlockEffectTick(dt);
    if (!IsPlayGame) return;

    // A fall that stopped with a block hanging over an empty cell is started again.
    if (Moving && !WasMoving) WasMoving = true;
    if (!Moving && WasMoving && !actionByTag(kTagFall)) {
        WasMoving = false;
        bool found = false;
        for (int c = 0; c < kCols && !found; ++c) {
            // Row r + 1 lies above row r. The loop stops one row early because the top row has
            // nothing above it.
            for (int r = 0; r + 1 < kRows && !found; ++r) {
                if (!UseBlock[r][c] || Blocks[r][c].Sprite) continue;
                const BlockType& up = Blocks[r + 1][c];
                // A block with something on top of it is not treated as able to fall, so it does
                // not restart the fall.
                if (!up.Sprite || up.TopType != 0) continue;
                if (up.Special != SPECIAL_NONE || (up.Type >= BLOCK_COLOR_1 && up.Type <= BLOCK_BALLOON)) {
                    platform::Action* fall =
                        act::sequence({act::wait(kStalledFallWait), act::call([this] { BlockMove_EmptyPos(); })});
                    // The tag keeps a second fall from being queued during the wait, and it makes
                    // Is_Actions() report the board as busy.
                    fall->setTag(kTagFall);
                    run(fall);
                    // One hanging block is enough to end the search, since BlockMove_EmptyPos() is
                    // not given a cell.
                    found = true;
                }
            }
        }
    }

    // The idle hint.
    if (Moving) {
        // The timer is nonzero only on the first frame of a movement that interrupts idling, so
        // the hint is stopped once and not on each moving frame.
        if (IdleTime != 0.f) MatchAble_Action_AllStop(false);
        IdleTime = 0.f;
        return;
    }
    // While the timer is held it keeps its value and later goes on from there. A chosen item, a
    // shuffle or the guide lock sets it back to 0 instead, so the full wait begins again.
    if (!idleTimerHeld()) {
        if (UseItemNumber != 0 || SuffleAction || BlockPDGuideLock) {
            IdleTime = 0.f;
        } else {
            IdleTime += dt;
        }
    }
    if (IdleTime > kHintShowAfter && HintReady) {
        IdleTime = 0.f;
        fnSearchBlockConvex();
        HintReady = false;
    } else if (IdleTime > kHintHideAfter && !HintReady) {
        IdleTime = 0.f;
        MatchAble_Action_AllStop(true);
        HintReady = true;
    }
}

int PuzzlePlay::getMoveCount() const {
    MapDataLight* head = header();
    if (!head) return 0;
    // The moves left, never below 0: 25 allowed and 20 used gives 5, and going over the allowance
    // still gives 0.
    return std::max(0, head->Move_Count - UserMoveCount);
}

void PuzzlePlay::setting_tutorial_Off() {}

// ---- shared operations ------------------------------------------------------------------------

std::vector<int> PuzzlePlay::fnRandomNumber(int a, int b) {
    MathManager* math = MathManager::getShareGameMath();
    return math ? math->fnRandomNumber(a, b) : std::vector<int>();
}

// True while anything is still under way: effects, missiles, a locked cell, or a running fall or
// area change. The fall tag also covers the short wait before a stalled fall restarts, so the
// board does not look idle in that gap.
bool PuzzlePlay::Is_Actions() const {
    if (FxManager* f = fx()) {
        if (f->getCurrentEffectCount() != 0) return true;
    }
    if (!Missiles.empty()) return true;
    for (const auto& row : BlockMoveLock) {
        for (bool busy : row) {
            if (busy) return true;
        }
    }
    return actionByTag(kTagFall) != nullptr || actionByTag(kTagAreaChange) != nullptr;
}

// Returns an empty string, not null, for a number outside the table, so callers can test the first
// character directly. For cue 3 the result is the pattern "Combo_%d", which still needs its number
// filled in.
const char* PuzzlePlay::SoundNameAtIndex(int index) {
    if (index < 1 || index >= kSoundCueCount) return "";
    return kSoundCues[index];
}

void PuzzlePlay::fnSoundControllAtIndex(int index) {
    const char* name = SoundNameAtIndex(index);
    if (!name[0]) return;
    std::string sound = name;
    // The combo cue is the one that changes state: each call names the next step and then raises
    // the counter. From 0 it gives Combo_1, Combo_2 and so on, until ClearMap() sets the counter
    // back. The counter rises even if there is no sound player.
    if (index == 3) {
        char combo[32];
        std::snprintf(combo, sizeof(combo), name, ComboCount + 1);
        sound = combo;
        ComboCount = std::min(ComboCount + 1, kMaxComboCount);
    }
    if (SoundManager* player = SoundManager::GetInstance()) player->PlaySoundEffect(sound, kSoundIntervalMs, false);
}

// ---- counting ---------------------------------------------------------------------------------

int PuzzlePlay::getBreakBlockCount(int blockType) const {
    // Block types start at 1 and the array at 0, so type 1 reads entry 0. A type outside the range
    // gives 0 and reads nothing.
    if (blockType < 1 || blockType > kBreakBlockKinds) return 0;
    return BreakBlockCount[blockType - 1];
}

int PuzzlePlay::getBreakBlockCount_After(int blockType) const {
    if (blockType < 1 || blockType > kBreakBlockKinds) return 0;
    return BreakBlockCount_After[blockType - 1];
}

int PuzzlePlay::getBlockCount(ENUM_BLOCK_TYPE type, ENUM_SPECIAL_BLOCK_TYPE special) const {
    // Type 0 compares only the special kind, so empty cells count too.
    int count = 0;
    for (const auto& row : Blocks) {
        for (const BlockType& b : row) {
            if ((type == BLOCK_EMPTY || b.Type == type) && b.Special == special) ++count;
        }
    }
    return count;
}

int PuzzlePlay::getIceBlockCount(ENUM_OBJECT_ICE kind) const {
    int count = 0;
    for (const auto& row : IceObjects) {
        for (const Object_Ice_Type& ice : row) count += ice.Kind == kind ? 1 : 0;
    }
    return count;
}

int PuzzlePlay::getStatueCount(int kind) const {
    // Every listed statue of the kind, collected or still buried: a statue whose flight is under
    // way leaves the list only when it lands.
    return int(std::count_if(Statues.begin(), Statues.end(),
                             [kind](const Object_Statue& s) { return s.Kind == kind; }));
}

namespace {
// A big block stands while the hits it has taken stay below its hit points.
bool bigBlockStands(const BigBlockInfo* b, ENUM_BLOCK_TYPE type) {
    return b && b->BlockKind == type && b->HitPoint > b->ReservedHits;
}
}  // namespace

int PuzzlePlay::getBigBoxCount_at_BoxType(ENUM_BLOCK_TYPE type) const {
    return int(std::count_if(BigBlocks.begin(), BigBlocks.end(),
                             [type](const BigBlockInfo* b) { return bigBlockStands(b, type); }));
}

int PuzzlePlay::fnGetAllBigBoxHPAddUpAtBoxType(ENUM_BLOCK_TYPE type) const {
    int sum = 0;
    for (const BigBlockInfo* b : BigBlocks) {
        // Adds up the hits still needed: a block with 5 hit points and 2 reserved adds 3. Blocks
        // that no longer stand are left out, so no negative amount can lower the sum.
        if (bigBlockStands(b, type)) sum += b->HitPoint - b->ReservedHits;
    }
    return sum;
}

platform::Vec2 PuzzlePlay::getBlockPos(int col, int row) const {
    // A cell outside the grid gives a default position that looks like any other, so the log line
    // is the only sign of a wrong index.
    if (col < 0 || col >= kCols || row < 0 || row >= kRows) {
        platform::log("[PuzzlePlay] getBlockPos: no cell %d %d", col, row);
        return platform::Vec2();
    }
    return BlockPos[row][col];
}

std::string PuzzlePlay::DebugBoardText() const {
    // One line per row, top row first; per cell "type.special:top.bottom.level/hp.box", each cell
    // padded to the same width, or "--" for a cell that is not on the board. `hp` is the cell's
    // hit points (a stone's, a pinwheel's mask of filled wings; a big block's anchor shows its
    // record's hit points left, which hits do not write back to the cell), `box` the parts of a
    // box still on the block (0 without a box). Below the grid: one line per big block ("big 19
    // at 3,4 hp 3": kind, anchor column and row, hit points) and one per magic hat ("hat at 2,5
    // hp 2 open", "closed" once it wears its lid).
    auto anchoredBig = [this](int col, int row) -> const BigBlockInfo* {
        for (const BigBlockInfo* big : BigBlocks) {
            // The first entry of CellList is the anchor. The cell must also still hold the
            // record's kind, so a record whose anchor cell now holds something else does not lend
            // that cell its hit points.
            if (big && !big->CellList.empty() && int(big->CellList.front().x) == col &&
                int(big->CellList.front().y) == row && Blocks[row][col].Type == big->BlockKind) {
                return big;
            }
        }
        return nullptr;
    };
    std::string out;
    for (int r = kRows - 1; r >= 0; --r) {
        for (int c = 0; c < kCols; ++c) {
            if (!UseBlock[r][c]) {
                board_cell_text::AppendOffBoard(out);
                continue;
            }
            const BlockType& b = Blocks[r][c];
            int parts = 0;
            // Box parts are found by child name and looked for only when the top type is 2; for
            // other cells the count stays 0.
            if (b.TopType == 2 && b.Sprite) {
                for (const char* part : board_cell_text::kBoxParts) parts += b.Sprite->childByName(part) ? 1 : 0;
            }
            const BigBlockInfo* big = anchoredBig(c, r);
            board_cell_text::AppendCell(out, int(b.Type), int(b.Special), b.TopType, int(IceObjects[r][c].Kind),
                                        IceObjects[r][c].Level, big ? big->HitPoint : b.Hp, parts);
        }
        out += '\n';
    }
    char line[96];
    for (const BigBlockInfo* big : BigBlocks) {
        if (!big) continue;
        // A record without cells is still printed, at -1,-1, so that it shows up in the text.
        const platform::Vec2 at = big->CellList.empty() ? platform::Vec2(-1.f, -1.f) : big->CellList.front();
        std::snprintf(line, sizeof(line), "big %d at %d,%d hp %d\n", int(big->BlockKind), int(at.x), int(at.y),
                      big->HitPoint);
        out += line;
    }
    // Hats are listed from row 0 upwards, the reverse of the grid's row order above.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            if (b.Type != BLOCK_MAGIC_HAT) continue;
            const bool closed = b.Sprite && b.Sprite->childByName("Tag_Cover");
            std::snprintf(line, sizeof(line), "hat at %d,%d hp %d %s\n", c, r, b.Hp, closed ? "closed" : "open");
            out += line;
        }
    }
    return out;
}
