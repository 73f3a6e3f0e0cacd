#pragma once
// The match-3 board: one node that holds the state of the level being played.
//
// Ownership: the root game layer allocates the board once with a plain `new (std::nothrow)`,
// calls initPuzzle() and adds it as its child at local z 1. The allocation's own reference is
// the root layer's to drop (it keeps the board for the whole run and releases that reference in
// its destructor); the child reference keeps the board in the tree. Every other code reaches the
// board through GameManager::getPuzzlePlay and never releases it.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/BlockKinds.h"
#include "board/BoardGeometry.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/value.h"

namespace platform {
class Frame;
class SheetBatch;
class SpriteNode;
}

struct MapData;
struct MapDataLight;

// A retained block sprite that reads as a plain pointer. The idle hint keeps the sprites it lists
// alive, so a block removed by any path never leaves the hint holding a freed sprite.
struct HintSpriteRef : platform::Ref<platform::SpriteNode> {
    using Ref::Ref;
    HintSpriteRef() = default;
    operator platform::SpriteNode*() const { return get(); }  // NOLINT: implicit on purpose
};

// The block layer of one cell.
struct BlockType {
    platform::SpriteNode* Sprite = nullptr;  // belongs to the node tree
    ENUM_BLOCK_TYPE Type = BLOCK_EMPTY;
    int TopType = 0;
    ENUM_SPECIAL_BLOCK_TYPE Special = SPECIAL_NONE;
    int Hp = 0;
    bool SkipCrash = false;
};

// A multi-cell obstacle, owned by the board's list BigBlocks.
class BigBlockInfo {
public:
    BigBlockInfo() = default;
    virtual ~BigBlockInfo();
    BigBlockInfo(const BigBlockInfo&) = delete;
    BigBlockInfo& operator=(const BigBlockInfo&) = delete;

    platform::SpriteNode* BigSprite = nullptr;  // removed from its parent by the destructor
    std::vector<platform::Vec2> CellList;       // covered cells: x = column, y = row
    platform::Vec2 CenterPos;
    int HitPoint = 0;
    int ReservedHits = 0;
    bool Flag = false;
    long long LastHitTime = 0;
    ENUM_BLOCK_TYPE BlockKind = BLOCK_EMPTY;
};

class PuzzlePlay;

// The cake with dynamite: a 2 x 2 big block carrying eight sticks, two for each of the colours
// 1 to 4. Each stick is a child of the cake's picture named by its bit ("1" to "128").
class DynamiteBlock : public BigBlockInfo {
public:
    DynamiteBlock() = default;
    ~DynamiteBlock() override;

    // Stores the board and adds the eight standing sticks to the picture.
    void Init(PuzzlePlay* board);
    // Lights one stick: colour 0 a random standing one, colours 1 to 4 the lower stick of that
    // colour, then the upper one. True when a stick started burning.
    bool Crash(ENUM_BLOCK_TYPE colour);
    // The burning of one stick (0.5 s), which ends in change_Texture.
    void action(int bit);
    void set_State(int bit);
    void set_ActionState(int bit);
    // Shows the burnt stick; after the last one the cake explodes.
    void change_Texture(platform::SpriteNode* stick, int bit);
    // Every stick's small spark becomes a big one.
    void change_Spark();
    // Takes the cake off the board (its cells cleared, its record removed) and deletes it.
    void delete_this();
    bool isAllDynamiteDown() const { return FuseState == 0 && FuseActionState == 0; }

    PuzzlePlay* Board = nullptr;  // not owned
    unsigned char FuseState = 0xff;
    unsigned char FuseActionState = 0;
};

// The bottom layer of one cell.
struct Object_Ice_Type {
    platform::SpriteNode* Sprite = nullptr;  // belongs to the node tree
    ENUM_OBJECT_ICE Kind = ICE_NONE;
    int Level = 0;
};

// A closed cell (a hole). No level code places one (CreateMapObject_Hole makes nothing), so every
// entry keeps IsHole 0; a cell with IsHole 1 would take no swap.
struct Object_Hole_Type {
    platform::SpriteNode* Sprite = nullptr;  // belongs to the node tree
    int IsHole = 0;
};

// The fall state of one cell.
struct FallingBlock {
    bool IsFalling = false;
    float Speed = 0.f;
    int Direction = 204;
    platform::Vec2 TargetPos;
};

// A statue under hidden tiles; covers (Col, Row) to (Col + Width - 1, Row + Height - 1).
struct Object_Statue {
    platform::SpriteNode* Sprite = nullptr;  // anchored at its bottom-left corner
    int Kind = 0;                            // 0, 1, 2: missions 140, 141, 142
    int Width = 0;
    int Height = 0;
    int Col = 0;
    int Row = 0;
    bool IsCollected = false;
};

// One fish missile: owned by its pending targeting call until it has a target, then by the
// board's list Missiles until its payload is delivered.
struct tagMISSILEINFO {
    platform::Node* MissileNode = nullptr;   // the missile's animation, a child of the board
    platform::Vec2 TargetPos{-1.f, -1.f};    // x = column, y = row; (-1, -1) until targeted
    int ReCheckCount = 0;                    // times it was sent on to a new target on landing
    int MissileType = 0;                     // 0 plain hit, 1 row clear, 2 column clear, 3 bomb
    bool IsArrived = false;
};

// Generated property: a member, a virtual getter and a virtual setter that only stores.
// The armed in-game item: 0 none, 1 to 3 the item modes of the same numbers, 4 the shuffle.
// A plain 32-bit number, so the item modes pass into it unchanged.
using eITEM_LIST = std::int32_t;

#define PUZZLE_PROPERTY(Type, Name, Init)                    \
public:                                                      \
    Type Name = Init;                                        \
    virtual Type get##Name() const { return Name; }          \
    virtual void set##Name(Type v) { Name = v; }

class PuzzlePlay : public platform::Node {
public:
    static constexpr int kRows = 9;
    static constexpr int kCols = 9;
    // Per-colour counters: block types 1 to 7 (colours 1 to 6; 7 the balloon).
    static constexpr int kBreakBlockKinds = 7;
    // Tags of the board's nodes and actions.
    static constexpr int kTagBatch = 100;
    static constexpr int kTagFall = 1;
    static constexpr int kTagFall2 = 2;
    static constexpr int kTagAreaChange = 777;
    static constexpr int kTagSpecialBlink = 123321;
    static constexpr int kTagHintWiggleA = 40392;
    static constexpr int kTagHintWiggleB = 40393;
    // The horizontal distance between two areas of the start animation.
    static constexpr float kPreviewAreaShift = 1400.f;
    static constexpr int kAnimationFrameLists = 11;

    PuzzlePlay();
    ~PuzzlePlay() override;
    const char* typeName() const override { return "PuzzlePlay"; }

    // ---- properties (the get/set pairs other subsystems use) ------------------------------
    PUZZLE_PROPERTY(int, BreakBalloonCount, 0)
    PUZZLE_PROPERTY(int, BreakPetSnackCount, 0)
    PUZZLE_PROPERTY(int, BreakPinWheelCount, 0)
    PUZZLE_PROPERTY(int, BreakMailBoxCount, 0)
    PUZZLE_PROPERTY(int, BreakBirdCount, 0)
    PUZZLE_PROPERTY(int, BreakSpecialPigCount, 0)
    PUZZLE_PROPERTY(int, BreakCabinetCount, 0)
    PUZZLE_PROPERTY(int, BreakDynamiteCount, 0)
    PUZZLE_PROPERTY(int, BreakCoinCount, 0)
    PUZZLE_PROPERTY(int, BreakVaseCount, 0)
    PUZZLE_PROPERTY(int, BreakPetSnackCount_After, 0)
    PUZZLE_PROPERTY(int, BreakPinWheelCount_After, 0)
    PUZZLE_PROPERTY(int, BreakMailBoxCount_After, 0)
    PUZZLE_PROPERTY(int, BreakBirdCount_After, 0)
    PUZZLE_PROPERTY(int, BreakCoinCount_After, 0)
    PUZZLE_PROPERTY(int, BreakVaseCount_After, 0)
    PUZZLE_PROPERTY(bool, IsCanBreakMagicHat, true)
    PUZZLE_PROPERTY(bool, IsExistBush, false)
    PUZZLE_PROPERTY(bool, IsCoinMission, false)
    PUZZLE_PROPERTY(bool, EqualCrashAnimation, false)
    PUZZLE_PROPERTY(int, MapIndex, 1)
    PUZZLE_PROPERTY(int, MapSubIndex, 0)
    PUZZLE_PROPERTY(int, Score, 0)
    PUZZLE_PROPERTY(int, BreakIceObject, 0)
    PUZZLE_PROPERTY(int, BreakIceInfectionObject, 0)
    PUZZLE_PROPERTY(int, BreakStoneInfectionObject, 0)
    PUZZLE_PROPERTY(int, BreakDropObject_1, 0)
    PUZZLE_PROPERTY(int, BreakDropObject_2, 0)
    PUZZLE_PROPERTY(int, BreakDropObject_3, 0)
    PUZZLE_PROPERTY(int, BreakBoxObject_1, 0)
    PUZZLE_PROPERTY(int, InfectionFillMap, 0)
    PUZZLE_PROPERTY(int, BreakSpecialLineHeight, 0)
    PUZZLE_PROPERTY(int, BreakSpecialLineWidth, 0)
    PUZZLE_PROPERTY(int, BreakSpecialBoom, 0)
    PUZZLE_PROPERTY(int, BreakSpecialFiveCrash, 0)
    PUZZLE_PROPERTY(int, BreakSpecialFish, 0)
    PUZZLE_PROPERTY(int, BreakButterFly, 0)
    PUZZLE_PROPERTY(int, BreakButterFly_After, 0)
    PUZZLE_PROPERTY(int, UseItemCount_1, 0)
    PUZZLE_PROPERTY(int, UseItemCount_2, 0)
    PUZZLE_PROPERTY(int, UseItemCount_3, 0)
    PUZZLE_PROPERTY(int, UseItemCount_4, 0)
    PUZZLE_PROPERTY(int, DeleteBlockCount, 0)
    PUZZLE_PROPERTY(int, BubbleShotPoint, 0)
    PUZZLE_PROPERTY(int, SelectMissionIndex, 0)
    PUZZLE_PROPERTY(int, BreakBoxObject_1After, 0)
    PUZZLE_PROPERTY(int, BreakDropObject_1After, 0)
    PUZZLE_PROPERTY(int, BreakDropObject_2After, 0)
    PUZZLE_PROPERTY(int, BreakDropObject_3After, 0)
    // Moves the player has used in the level; lowering it gives moves back.
    PUZZLE_PROPERTY(int, UserMoveCount, 0)
    PUZZLE_PROPERTY(bool, IsEnddingAction, false)
    PUZZLE_PROPERTY(bool, IsEnddingCrash, false)
    PUZZLE_PROPERTY(bool, IsEnddingAquaSplash, false)
    PUZZLE_PROPERTY(bool, UseItemTutorial, false)
    PUZZLE_PROPERTY(int, UseItemIndex, 0)
    PUZZLE_PROPERTY(eITEM_LIST, UseItemNumber, 0)
    PUZZLE_PROPERTY(int, TutoIndex, 0)
    PUZZLE_PROPERTY(bool, IsRetry, false)
    PUZZLE_PROPERTY(bool, Moving, false)
    PUZZLE_PROPERTY(bool, IsMakeEnding, false)
    PUZZLE_PROPERTY(bool, IsStatueAction, false)
    PUZZLE_PROPERTY(bool, IsPlayGame, false)
    PUZZLE_PROPERTY(int, UserFailCount, 0)
    PUZZLE_PROPERTY(bool, IsBalloonAction, false)
    PUZZLE_PROPERTY(bool, ButlerApply, false)
    PUZZLE_PROPERTY(int, DuckDeleteBlockCount, 0)
    PUZZLE_PROPERTY(bool, Match3ClearCheck, false)
    PUZZLE_PROPERTY(bool, SuffleAction, false)
    PUZZLE_PROPERTY(bool, BlockPDGuideLock, false)
    PUZZLE_PROPERTY(bool, SuccessGame, false)

public:
    // ---- set-up and level life cycle --------------------------------------------------------
    // One-time set-up after construction; the result is not used by the caller.
    bool initPuzzle();
    void CreateMapBack();
    void Create_Animations();
    void onKeyPressed(int keyCode, void* event);
    void onKeyReleased(int keyCode, void* event);
    // Starts level n (1 or more); a level whose files cannot be read is not started.
    void Start_SelectStage(int mapIndex);
    void run_Go_InGame();
    void run_Go_InGame_MustStart();
    void CreateAction_Start();
    void CreateAction_Step1();
    void CreateAction2_End();
    void CreateAction_End();
    // Empties the board and clears the playing flag.
    void ClearMap();
    // Lets the blocks of the area vanish; returns the length of the vanish in seconds.
    float SubMap_ChangeAction();
    void Remake_Game();
    void PlayTutorial_at_MapIndex();
    void update(float dt) override;
    // The two per-frame ticks the board starts at set-up: the fall of the blocks (filled in by
    // the gravity step) and the fish missiles' tick, which does nothing.
    void tick_for_moving(float dt);
    void tick_for_Fish_Missile(float dt);
    // Moves left, never negative; 0 without a level header.
    int getMoveCount() const;
    void setting_tutorial_Off();
    // ---- skipping the end bonus ----------------------------------------------------------------
    // A tap after the result show of a won level: the sprites go, the moves left become line
    // clearers at once, and the rest is resolved on the cell records within the call.
    void Skip_EndGame();
    // The moves left become column or row clearers on random plain cells (no move is counted).
    void Make_SpecialBlock_GameSuccess_Quick();
    // The resolution loop (refill, fire, match, second blasts) until nothing changes, then the
    // hand-over and the five ending flags cleared.
    void Skip_BlockCreate();
    // One matching pass on the records (the loop goes on after it).
    void Skip_BlockMove();
    // The runs through one cell: flags them as matched and places the special they make.
    void Skip_Check_Block(int row, int col);
    // Fires the special of `block`, the record of (col, row), on data, with its coins.
    void Skip_SpecialCrash(BlockType& block, int col, int row);
    // The second blast of every bomb fired during the skip (the loop goes on after it).
    void Skip_boomCrash2();
    // The loop's refill: every usable empty cell gets a colour, nothing falls; true when any did.
    bool skipRefillInPlace();
    // A firing reaches (col, row): fires its special, else removes its block; empty cells, drop
    // objects and cells off the board are not hit.
    void skipHit(int col, int row);
    // The hand-over of a won level, shared by its normal end and its skip: the two analytics
    // events, the board cleared and the result 1.0 s later.
    void handOverSuccess();
    // Restarts the current level's start animation with fresh counters, keeping the board.
    void Remake_Game_Reset();
    // Tutorial and loading hooks that do nothing.
    void setting_tutorial();
    void setting_Color();
    void setting_tuto_block_bright();
    void setting_tuto_block_bright_Off();
    void fnFirstStartSpineEffectLoading();
    // Always true.
    bool Skip_tutorial();
    // Debug: picks a random cell holding a plain colour block or balloon and a random special
    // kind 1 to 5 for it; nothing (logged) when no cell holds such a block.
    void Cheat_Make_Block();
    // Debug: the same for the given cell and kind; nothing (logged) for any other cell.
    void Cheat_Make_Block(int kind, int col, int row);
    // The cell holds a colour block or balloon without a special kind.
    bool isPlainBlockCell(int col, int row) const;

    // ---- shared operations ------------------------------------------------------------------
    // Every integer of [a, b] once, in random order.
    std::vector<int> fnRandomNumber(int a, int b);
    // True while work that must finish before the turn ends is running.
    bool Is_Actions() const;
    // Plays board sound cue 1 to 53.
    void fnSoundControllAtIndex(int index);
    // The sound name of a cue ("" for a silent cue); the combo cue 3 is "Combo_%d".
    static const char* SoundNameAtIndex(int index);

    // ---- level codes and block sprites ------------------------------------------------------
    BlockType& MakeBlockSprite(int col, int row, int code, platform::Node* parent, bool animated);
    void Make_Block_Action(BlockType& block);
    void fnSpecialBlockStopAllActionReleaseSprite(platform::SpriteNode* sprite);
    // A touch effect on a cell holding a colour block or a balloon; nothing for any other cell.
    void Make_Effect_Blocks(int col, int row);
    // Removes an effect node from its parent with clean-up.
    void Remove_Delete_Effect(platform::Node* effect);
    // The entrance delay of an object of an area reached during the level.
    static float EntranceDelay(int col, int row) { return board_geometry::EntranceDelay(col, row); }
    // Releases a cell's sprite (its touch production ended, removed from its parent).
    void releaseCellSpriteFor(int col, int row);

    // ---- building the board layers ----------------------------------------------------------
    void FirstSetting_UseBlock();
    void CreateMapBlock();
    void CreateMapBlock_ActionPlay();
    void Make_Map_OutLine(int col, int row);
    void Make_Map_OutLine_SideCheck(int col, int row);
    void Create_StartPoint();
    void CreateConnection_IN_Image();
    void CreateObjectOutGate_Image();
    // Map objects the level files never place: closed cells and top lines. They make nothing;
    // Check_Hole_Direction only reads the screen sizes. Nothing calls them.
    void CreateMapObject_Hole();
    void CreateMapObject_TopLine();
    void CreateMapObject_TopLine_ActionPlay();
    void Make_GoodInfection_Effect(platform::Node* node);
    void Check_Hole_Direction(int col, int row);
    // The map tool's twin of FirstSetting_UseBlock; nothing in the game calls it.
    void FirstSetting_UseBlock_For_Maptool();
    platform::Vec2 getWorldPos_at_MapXY(int col, int row) const;
    platform::Vec2 conver_for_BlockPos(const platform::Vec2& cell) const;
    platform::Vec2 getBlockOriPos_WorldPosition(const BlockType& block) const;
    // The outline frame of a cell by its open edges (top, bottom, left, right); "" for none.
    static const char* OutlineFrameFor(bool top, bool bottom, bool left, bool right) {
        return board_geometry::OutlineFrameFor(top, bottom, left, right);
    }

    // ---- layer objects of an area -----------------------------------------------------------
    void CreateMapBlock_ForTop();
    void CreateMapObject_Ice();
    void CreateMapObject_Ice_ActionPlay();
    void CreateMapObject_Statue();
    void CreateMapObject_Stone();
    void CreateMapObject_Stone_ActionPlay();
    void CreateMapObject_Stone_Crash();
    void CreateMapObject_Stone_Crash_ActionPlay();
    void CreateMapObject_Stone_Butterfly();
    void CreateMapObject_Stone_Butterfly_Action();

    // ---- obstacles --------------------------------------------------------------------------
    // Makes the big block of `kind` with its lowest-left cell at (col, row); `code` is the level
    // code (it picks the white chocolate's hit points). False when nothing was made.
    bool Make_Big_Block(ENUM_BLOCK_TYPE kind, int col, int row, platform::Node* parent, int code = 0);
    // Turns the width x height cells from (col, row) into covered cells of `info`; false when a
    // cell is not part of the board (cells already prepared stay as they are).
    bool init_Make_Big_Block(BigBlockInfo* info, int col, int row, int width, int height, platform::Node* parent);
    // One hit on the big block of `kind` covering (col, row); colour 0 for a hit without colour.
    void CrashBigBox_at_Point(ENUM_BLOCK_TYPE kind, int col, int row, int colour);
    // Applies one hit to a big block; true when it broke (the caller then destroys the record).
    bool setting_Bigbox_Sprite_Changer(BigBlockInfo* info, bool flag, int colour);
    void IncreaseBreakDynamiteCount();
    // Frees the covered cells of a big block that still hold it: sprite removed, record, fall
    // record and missile flag cleared (a break, and the cake's own leaving).
    void clearBigBlockCells(const BigBlockInfo& info);
    // ---- bush, bird house and cookie cabinet (row, column order) ----
    std::vector<platform::Vec2> Get_PossiblePos_Mission20_For_Bush(int row, int col);
    void HideOriginalBlock_For_Bush(int row, int col);
    void ChangeBlock20_For_Bush(int row, int col);
    void MakeBlock_Effect_Bush(const std::string& frame, std::function<void()> first, std::function<void()> second,
                               const platform::Vec2& start, const platform::Vec2& end, float delay, float scale);
    void Make_Bird_For_BirdHouse(int count, platform::SpriteNode* house);
    std::vector<platform::Vec2> Get_PossiblePos_Mission30_For_BirdHouse();
    void HideOriginalBlock_For_BirdHouse(int row, int col);
    void Make_Cookie_For_Cabinet(platform::SpriteNode* cabinet, int count);
    // ---- magic hat (row, column order) ----
    int Get_Block6_Count_For_MagicHat() const;
    std::vector<platform::Vec2> Get_PossibleIndexThrowBlock_For_MagicHat(int count);
    void CallFunc_Effect_For_MagicHat(int row, int col, const std::vector<platform::Vec2>& targets);
    void HideOriginalBlock_For_MagicHat(int row, int col);
    void Remove_Effect_For_MagicHat(int row, int col);
    void Create_Cover_For_MagicHat();
    // Action tags on a hat's sprite while it wobbles and while it throws.
    static constexpr int kTagMagicHatWobble = 336;
    static constexpr int kTagMagicHatThrow = 337;
    // ---- vase ----
    void Change_Sprite_For_Vase(int row, int col, const std::string& frame);
    void Make_PinWheel_Wing_setting(BlockType& block);
    // ---- the butler baskets (the win-streak show of a level's opening) ----
    // fnButlerApply (declared with the start items) starts the show for the stored basket stack;
    // with no plain cell on the board the level starts at once instead.
    // Builds the basket of `stack` (1 to 3; anything else the bare basket) as the only child of
    // `holder`; nothing when holder is null.
    void fnButlerBasketSetting(platform::Node* holder, int stack);
    // The release: the icons leave the basket for the board, fly, and the basket flies away.
    void fnButlerActionStep1();
    // Chooses the target cells and flies the icons onto them.
    void fnButlerActionStep2();
    // An icon landed: the cell's block becomes the special of maker kind `kind`.
    void fnButlerActionStep3(int col, int row, int kind);
    // The trail of particles behind the leaving basket.
    void fnBasketsEffect();
    // The basket holder: made once, a board child for the whole run, reused by every show.
    platform::Ref<platform::Node> ButlerBaskets;
    // The icons taken out of the basket: missile, bomb, five-match (each may be empty).
    platform::Ref<platform::Node> ButlerIcons[3];
    // The show's one end of the level's opening: logs "[PuzzlePlay] Butler show ends the opening"
    // and calls StartItem_Action_End; drops an end still timed by an earlier show.
    void endButlerShow();
    // Tag of the board's timed end of the show.
    static constexpr int kTagButlerEnd = 71130;

    // ---- hints, items and missions ----------------------------------------------------------
    // Ends every hint piece and arms the hint; `fade` lets the guide lines fade out.
    void MatchAble_Action_AllStop(bool fade);
    // Ends the hint pieces of one block sprite (its wiggle; the nudge of any other sprite).
    void MatchAble_Action_Stop(platform::SpriteNode* sprite);
    // The nudge (tag kTagHintWiggleB) of the block that should move: `direction` is a unit step
    // in board space (x = column, y = row, rows upward); `origin` is where it rests.
    void fnSearchBlockActionRun(platform::SpriteNode* sprite, const platform::Vec2& origin,
                                const platform::Vec2& direction);
    // The nudge part of MatchAble_Action_Stop; the int is ignored.
    void fnSearchBlockActionStop(platform::SpriteNode* sprite, int unused);
    // Forgets the nudged sprite and arms the hint without touching any sprite.
    void fnSearchBlockActionStop_NoCheck();
    // The idle hint: the special-block searches in order, then the plain move; true when shown.
    bool fnSearchBlockConvex();
    bool fnSearch59SpecialBlockSynthesis();
    bool fnSearch59BombCreateBlock(int colour);
    bool fnSearchSpecialBlockSynthesis();
    bool fnSearchAreaBombCreateBlock(int colour);
    bool fnSearchLineBombCreateBlock(int colour);
    bool fnSearchMissileCreateBlock(int colour);
    // A plain move that lines up three: nudges the block to move and wiggles the two others.
    // Colour 0 takes any colour; another limits the block to move to it and skips its swap test.
    bool fnSearchMatchBlock(int colour);
    // (row, column): the cell's block may be swapped.
    bool isDontMove_Block(int row, int col) const;
    // The sprite the hint nudges (not owned), null when none, and where it rests.
    HintSpriteRef HintSprite;
    platform::Vec2 HintPos;
    void Play_Arrow_Effect();
    // ---- special-block guide lines ------------------------------------------------------------
    // The four light edges of one cell (images 0 to 3: right, bottom, left, top), children of the
    // block layer node. The records retain their images, so a layer cleared under them never
    // leaves a freed sprite here; cells without images are skipped by show and hide.
    struct tagSPECIALBLOCKGUIDELINE {
        platform::Ref<platform::SpriteNode> images[4];
        bool shown = false;
        // Makes the four edges at `centre` under `parent` at local z, hidden (replacing any the
        // cell had).
        void fnImgCreate(platform::Node* parent, const platform::Vec2& centre, int z);
        // Each edge fades in from opacity 0 over 0.3 s.
        void fnImgShow();
        // Hides the edges at once, or fades them out over 0.3 s and then hides them.
        void fnImgHide(bool fade);
        // Takes the edges out of their parent and forgets them.
        void release();
    };
    // One suggestion already shown: the search that made it (1 to 6), the cell it starts from
    // (x = column, y = row) and its other cells.
    struct tagUSEDGUIDEBLOCKINFO {
        int kind = 0;
        platform::Vec2 origin;
        std::vector<platform::Vec2> cells;
    };
    // The guide-line records, (row, column); made for every cell on the board when an area's
    // first build lays it out.
    tagSPECIALBLOCKGUIDELINE GuideLines[kRows][kCols];
    // True while some cell's edges are lit by a suggestion.
    bool GuideLineOn = false;
    // The suggestions shown so far, oldest first. Emptied only when the searches run out of new
    // candidates, so a later turn or level goes on from the same memory.
    std::vector<std::unique_ptr<tagUSEDGUIDEBLOCKINFO>> GuideInfos;
    // Hides every cell's edges (fading them with `fade`); nothing while none are lit.
    void fnSpecialBlockGuideLineInit(bool fade);
    // Turns the lit cells into one outline: the edge between two lit neighbours is hidden.
    void fnOverlappingLineHide();
    // Destroys every record of the used list and empties it.
    void fnUsedGuideBlockInfoAllDestroy();
    // Forgets every cell's edges (their layer is being cleared).
    void releaseGuideLines();
    // ---- the level's opening: the start boosters -----------------------------------------------
    // The cells chosen for the start boosters in use (x = column, y = row): filled by
    // setting_StartItem_Action, sorted by column by Actor_For_StartItemUse, taken from the back
    // by StartItem_Action.
    std::vector<platform::Vec2> StartItems;
    // Picks one random plain cell per booster in use, queues the show, and at once hands the
    // opening to the butler baskets (stack above 0) or to the start of play.
    void setting_StartItem_Action();
    // Sorts the cells by column and queues the show as one home event held for the show's time.
    void Actor_For_StartItemUse(std::vector<platform::Vec2>& cells);
    // The show: "Booster_Set", the specials on the chosen cells, then the in-use counts go to 0.
    void StartItem_Action();
    void fnButlerApply();
    // The end of the opening: the start of play (PlayTutorial_at_MapIndex).
    void StartItem_Action_End();
    // Older start-item code that nothing calls, kept as it was built.
    void fnStartBoosterSetting();
    void StartItem_Action_1();
    void StartItem_Action_2();
    void StartItem_Action_3();
    float Action_BoatLookAt(const platform::Vec2& from, const platform::Vec2& to) const;
    void fnSpecialBombSetUp(bool a, bool b, bool c, bool d, bool e);
    // The start items' mix of candidate cells (100 exchanges of two drawn positions, drawn for
    // any non-empty list), and their placement: the cell's block becomes the special of maker
    // kind `kind` (0: none), with a burst at the block's sprite position (local z 1000, gone
    // when finished).
    void mixStartItemCells(std::vector<platform::Vec2>& cells);
    void placeStartItem(int col, int row, int kind);
    // The item mode the HUD modes set: 0 none, 1 to 3 the in-game items, 4 the shuffle item.
    // Records the mode (and the armed item for 0 to 3) and darkens the board for any mode but 0;
    // the mode already set changes nothing.
    void Use_Item_Mode_Change(int mode);
    // ---- shuffle item
    // The fourth in-game item, driven by GameManager::fnSuffleItemStep. Arming: both touch-disable
    // flags, TouchLock and UseItemNumber 4 keep every touch and the idle hint away.
    void fnSuffleInit();
    // The show: the shuffle skeleton (made once, then reused) sweeps across the board; 2.9 s in
    // the plain blocks move one step along a random cycle. Without a skeleton the exchange runs
    // at once, so the board is still released.
    void fnSuffleProduction();
    // The character has arrived: "animation2" once, then "animation" looping, and the sound.
    void CBSuffleSpineAnimationChange();
    // The block exchange; fnSuffleFinish follows 1.4 s later, also when nothing moved.
    void fnSuffleBlock();
    // The end of the show or the cancel: releases the board and starts a settle.
    void fnSuffleFinish();
    // The shuffle skeleton, a child of the board; null until the first show.
    platform::Ref<platform::Node> ShuffleSpine;
    void Tutorial_MoveBlock(int col1, int row1, int col2, int row2);
    void fnTutorialDelay_SpecialCrash_for_UseItem(int col, int row);
    // ---- tutorial item hooks
    // The in-game tutorials fire items through these instead of the item bar and the touches.
    // Items 1 to 3 fire on (col, row) without arming, without a cell check and without taking
    // stock (UseItemTutorial is set); the HUD mode is left alone. A cell off the board is refused.
    void use_tutorial_Item_1(int col, int row);
    void use_tutorial_Item_2(int col, int row);
    void use_tutorial_Item_3(int col, int row);
    // The shuffle item's show step; takes no item while UseItemTutorial is set, clears nothing.
    void use_tutorial_Item_4();
    // Charges the bubble-gun gauge to 77 of 80, so that three removals fill it.
    void use_tutorial_GageCharge();
    // Fires the armed item (UseItemIndex 1 to 3) on the cell (x column, y row), as a touch would,
    // then disarms and lightens the board.
    void fnItemTutorialSkip(platform::Vec2 cell);
    // Locks the touches (both flags and TouchLock), schedules item 1, 2 or 3's timed crash steps
    // on the selected cell and starts its flight show; shared by the touch handler and the hooks.
    void scheduleItemFiring(int item);
    // Fires item 1 to 3 on the cell for the tutorial hooks.
    void fireTutorialItem(int item, int col, int row);

    // ---- match detection ---------------------------------------------------------------------
    // The end of a plain swap: the four separately allocated cell integers (source column, source
    // row, target column, target row) go on to MatchCheck_Normal, which frees them.
    void EndAction_BlockChange(int* col1, int* row1, int* col2, int* row2);
    // Finds and removes every match after a swap; (col1, row1) is the source cell, (col2, row2)
    // the target cell. Frees the four integers; a null pointer is logged and nothing is checked.
    void MatchCheck_Normal(int* col1, int* row1, int* col2, int* row2);
    // The line test from the cell (runs grow rightwards, then upwards); true when it made a special.
    bool Check_Block(int row, int col);
    // The 2 x 2 square test with the cell as its lower-left corner; true when it made a fish.
    // The last two arguments are ignored.
    bool Check_Block_for_Square(int row, int col, int unused1 = 0, int unused2 = 0);
    void init_BlockMatchChecked();
    // The match check's shape kinds: 0 line of three, 1 horizontal four, 2 vertical four,
    // 3 crossing lines, 4 five or more, 5 square.
    static ENUM_SPECIAL_BLOCK_TYPE SpecialForMatchKind(int kind);

    // ---- gravity ----------------------------------------------------------------------------
    // Starts a fall phase (unless a plain swap still runs); always clears EqualCrashAnimation.
    void BlockMove_EmptyPos();
    // Runs BlockMove_EmptyPos after `delay` as board action tag 1 (firstTag) or 2, replacing it.
    void fnPuzzlePlayCheckAction(float delay, bool firstTag);
    // Moves the block of (col, row) one cell on; true when it did.
    bool setting_Moving_Block(MapData* area, int col, int row, bool continuing);
    // True when the cell will still be fed from upstream.
    bool Check_Before_Blocked(int col, int row);
    // Turns the fall phase on or off (no flow calls it).
    void setMovingPhase(bool on);
    void MoveTime_at_EmptyBlock();
    void Check_MoveBlock_for_Gravity(int col, int row);
    void Action_BlockBounce_201(platform::Node* node);
    void Action_BlockBounce_202(platform::Node* node);
    void Action_BlockBounce_203(platform::Node* node);
    void Action_BlockBounce_204(platform::Node* node);
    // The cell can never leave by gravity and bars diagonal slides.
    bool isFixedKindCell(int col, int row) const;
    // The cell may receive a block: on the board, empty, not locked, not falling.
    bool isFreeCell(int col, int row) const;
    void resetFallRecord(int col, int row);

    // ---- refill -----------------------------------------------------------------------------
    bool CreateBlock_CreatePoint_forMoving();
    bool CreateBlock_ConnectPoint_forMoving();
    bool ConnectPoint_Moving(int col, int row);
    void CreateBlock_CreatePoint();
    void CreateBlock_ConnectPoint(bool (*moved)[kCols]);
    void fnGravityConnectListSetting(MapData* area);
    // The first flow path holding the cell, or null.
    const std::vector<platform::Vec2>* fnGetGravityConnectList(const platform::Vec2& cell) const;
    // The colour of a new block at a create point (uniform, or weighted after 3 retries).
    int drawRefillColour();

    // ---- the end of a turn -------------------------------------------------------------------
    void CreateBlock_EmptyPos();

    // ---- making a special block --------------------------------------------------------------
    void Make_SpecialBlockInfo(BlockType& block, int kind, int col, int row, int explode, bool noCount,
                               float delay, bool last);
    void Make_SpecialBlock_Action(ENUM_BLOCK_TYPE colour, int col, int row, int targetCol, int targetRow);

    // ---- block removal and cell hits --------------------------------------------------------
    void Delete_Block_Action(int col, int row, float delay);
    void Delete_Block_None_Action(int col, int row, float delay);
    void Delete_Block_Action_Skip(int col, int row, float delay);
    void CrashBlock_at_Point(int col, int row, float delay);
    void Check_BlockAround_Crash(int col, int row, float delay, bool enabled);
    void Check_BlockAround_Crash_For_ThrowingMission(int col, int row, float delay, bool enabled);
    // Frees the two separately allocated integers.
    void Delay_RemoveBlock(platform::Node* node, int* col, int* row);
    void Delete_Block(platform::Node* node);
    void setBlockMoveAction_Lock(int col, int row, bool locked);
    // Locks the balloon's cell and starts its burst (pictures fly in from the world points of
    // `from`); the cell is freed and the balloon's rule runs when the show ends.
    void startBalloonBurst(int col, int row, const std::vector<std::pair<int, int>>& from = {});
    bool isPossible_CrashBlock(const BlockType& block) const;
    bool IsPossible_CheckHP(int col, int row) const;
    BigBlockInfo* getBigBlockInfo_at_MapPos(int col, int row) const;
    bool Check_SpecialLock_AllBlock() const;
    std::vector<platform::Vec2> fnRandomBlockMapPos(int count, bool awayFromEdges);
    void CBCrashObejctIce(int col, int row);
    void Create_Delete_Effect(platform::Node* node);
    void DelayAction_BitmapFont(platform::Node* node);
    void Remove_Score_Font(platform::Node* node);
    void Create_Score_Font(int col, int row);
    void Create_Score_Font(const platform::Vec2& pos, int score);
    // Clears a cell's block record and its fall record.
    void clearCell(int col, int row);
    // A thrown block (magic hat, bird house) has landed on (col, row): the cell's busy flag is
    // cleared and it leaves ThrowTargets, whatever became of the cell's sprite.
    void releaseThrowTarget(int col, int row);
    // The landings take (row, column), as every magic-hat and bird-house operation does.
    void ChangeBlock6_For_MagicHat(int row, int col);
    void ChangeBlockMissionA_For_BirdHouse(int row, int col);

    // ---- obstacles' own rules (hit entry points) -------------------------------------------
    // ---- top layer and balloons (more declarations below this line) --------------------------
    // One hit on the cell's top layer: a web tears away, a box loses its outermost part.
    void Crash_Top_Objects(int col, int row);
    // Tears the web of a web-locked cell (its "Spider" child fades out and goes, TopType 0);
    // `withSound` plays "EFF_map_bl_remove". False when the cell has no web to tear.
    bool breakWebLock(int col, int row, bool withSound);
    // The web of a web-locked record tears (its burst, "Spider" fades out in 0.1 s and goes,
    // TopType 0; with `withSound` "EFF_map_bl_remove"); false when there is no web to tear.
    bool tearWebIfAny(BlockType& block, bool withSound = false);
    // The fragment burst of one box part (0 bottom, 1 top, 2 line, 3 ribbon) at a point.
    void CreateEffect_BoxCrash(const platform::Vec2& point, int part);
    // A balloon's explosion on the board: the cell, then the square of `radius` around it.
    void Balloon_Crash(int col, int row, int radius, float delay);
    void CBDuck_Skill_Balloon_Crash(int col, int row);
    // ---- ice, weeds, hidden tiles and statues (more declarations below this line) -----------
    // Sends every uncovered statue of the area to the HUD; true when none is still covered.
    bool Check_Statues_GetAble();
    // ---- infections (more declarations below this line) -------------------------------------
    // The tag of an area infection's scheduled removal on its own sprite.
    static constexpr int kTagInfectRemoval = 61101;
    // The scheduled removal of the area infection of (col, row), run by `sprite` itself; nothing
    // when the cell no longer holds that area infection.
    void Delay_Remove_InfectBlock(platform::Node* sprite, int col, int row);
    // True while the cell's area infection has a removal scheduled (already counted).
    bool isInfectionRemovalPending(int col, int row) const;
    // Good infection on one cell of a row (100) or column (101) clear when that line holds some.
    void Check_Fill_Infection_Object(int col, int row, int mode);
    // ---- stones and butterflies (more declarations below this line) -------------------------
    // One immediate hit on a stone tile or special stone (any other record is left alone).
    void Crash_Stone_Object(BlockType& block);
    // The delayed hit scheduled by Crash_Stone_Object_Delay, run by the stone's own sprite.
    void Delay_Remove_StoneBlock(platform::Node* sprite, int col, int row);
    // Sets the cell's StoneCrashHistory and TurnHit; the flag is ignored.
    void setting_StoneCrashHistory(int col, int row, bool unused);
    // Frees one butterfly at a point of board space and counts it when its flight ends.
    void Create_Butterfly_Effect(const platform::Vec2& point);
    // ---- drop-object exits and the pinwheel (more declarations below this line) -------------
    // Builds the wings a pinwheel body lacks, one per colour in play (the integer is unused).
    void Make_PinWheel_Wing_setting(platform::Node* body, int unused);
    // The wing-mask rules: a colour can still be filled; the mask with a colour added; the
    // full mask of n wings; the bit of colour n; the filled wings of a mask.
    bool IsColor_Fill(int colour, int mask) const;
    static int setHp_for_Add_HP(int mask, int colour);
    static int calculator_Bin_to_Dex(int n);
    static int calculator_Temp_Bin_to_Dex(int n);
    static int calculator_success_count(int mask);
    // ---- obstacle break effects (more declarations below this line) -------------------------
    void CreateEffect_IceCrash(const platform::Vec2& point, int levelAfter, ENUM_OBJECT_ICE kind);
    void CreateEffect_IceCoverCrash(const platform::Vec2& point, int levelAfter);
    void CreateEffect_InfectIceCrash(const platform::Vec2& point);
    void CreateEffect_InfectStoneCrash(const platform::Vec2& point);
    void CreateEffect_StoneCrash(const platform::Vec2& point, int hpAfter);
    void CreateEffect_ButterFlyCrash(const platform::Vec2& point, int hpAfter);
    // ---- mission counters and flights (more declarations below this line) -------------------
    void Remove_StoneBlock(int col, int row);
    void Action_For_MagicHat(int row, int col);
    void Action_For_Vase(int row, int col, float delay);
    void CrashObject_Box(int col, int row);
    void CreateEffect_LockCrash(platform::SpriteNode* sprite);
    void Crash_Ice_Object(Object_Ice_Type& ice);
    void Crash_Ice_Infection_Object(Object_Ice_Type& ice);
    void Crash_Stone_Infection_Object(int col, int row, float delay);
    void Crash_Stone_Object_Delay(int col, int row, float delay);
    void Create_Fill_Infection_Object(int col, int row, int mode);
    // Fills one wing (`random`: a random empty one); true when the pinwheel is complete.
    bool Update_PinWheel_Wing_setting(BlockType& block, int colour, bool random);
    void CrashAction_Balloon(int col, int row);
    // The turn's stone hits; true when hits are still pending.
    bool Crash_Stone_Play();
    void Create_Stone_Infection_Object();
    void Create_Ice_Infection_Object();
    // Collects the drop objects resting on exits; true when one was collected.
    bool ObjectCheck_Stone_1Type();

    // ---- firing specials and combinations ----------------------------------------------------
    // The runner's trace: one line per firing and per combination (operation, cells, delay).
    using TraceSink = std::function<void(const std::string&)>;
    static void setTraceSink(TraceSink sink);
    void traceFiring(const char* operation, int col, int row, float delay) const;
    void traceCombination(const char* operation, int col1, int row1, int col2, int row2, float delay) const;
    // Fire in turn every special of the colour that a five-match combination has just made.
    void Relay_WH_Crash(ENUM_BLOCK_TYPE colour, ENUM_SPECIAL_BLOCK_TYPE kind);
    void Relay_Boom_Crash(ENUM_BLOCK_TYPE colour, ENUM_SPECIAL_BLOCK_TYPE kind);
    void Relay_Fish_Crash(ENUM_BLOCK_TYPE colour, ENUM_SPECIAL_BLOCK_TYPE kind);
    // The end-of-level form of the dispatcher (no flow calls it); true when the kind fires.
    bool SpecialBlock_Crash_EndingAction(BlockType& block, int col, int row, float delay);
    // ---- fish missiles -------------------------------------------------------------------------
    // Starts one missile of the given payload from the cell whose record `block` is.
    void Serch_CrashBlock_for_Fish(BlockType& block, int payload, float delay);
    // Makes the missile's node and record at `start` (board space) and schedules its targeting.
    void fnCreateMissile(const platform::Vec2& start, int missileType);
    // Earlier target searches that nothing calls. The first gathers the cells of every mission
    // the level lists (any plain block when none has one), mixes them with 100 exchanges, flags
    // the first in CellFlagA and returns it ((-1, -1) when there is none). The second reserves
    // one hit on the big block covering a cell and returns it (null when none covers it). The
    // third returns up to `count` plain colour blocks 1 to 6 with no special and nothing on top,
    // in random order.
    platform::Vec2 getTargetPos_Serch_CrashBlock_for_Fish();
    BigBlockInfo* getBigBlockInfo_at_MapPos_for_Missile(int col, int row);
    std::vector<platform::Vec2> fnGetCreateSpecialBlockRandomMapPos(int count);
    // Chooses the target and starts the flight.
    void CBMissileTargetSetting(tagMISSILEINFO* missile, const platform::Vec2& start);
    // The candidate target cells for the missile's payload (x = column, y = row).
    std::vector<platform::Vec2> fnMissileCalculPoint(tagMISSILEINFO* missile);
    // Rebuilds MissionScoreMap from the open missions and the board.
    void fnBlockMissionScoreUpdate();
    // The end of a flight: redirect or deliver.
    void CBMissileFinish(tagMISSILEINFO* missile);
    void fnMissileMissionReCheck(int col, int row);
    // The hits that a missile (or a bubble-gun shot) delivers to a cell.
    void Remove_Block_at_BubbleGun_Fish(int col, int row);
    void Remove_Block_at_BubbleGun_Width(int col, int row);
    void Remove_Block_at_BubbleGun_Height(int col, int row);
    void Remove_Block_at_BubbleGun_Boom(int col, int row);

    // ---- row and column clearers --------------------------------------------------------------
    void Width_Crash_OneLine(int col, int row, float delay);
    void Height_Crash_OneLine(int col, int row, float delay);
    // Start the two sweeps of a row or column from (col, row) after the delay; the result is the
    // time in seconds after which the clear counts as done.
    float Width_Crash(int col, int row, float delay);
    float Height_Crash(int col, int row, float delay, int unused);
    // One step of a sweep.
    void Left_Crash_Action(int col, int row);
    void Right_Crash_Action(int col, int row);
    void Up_Crash_Action(int col, int row);
    void Down_Crash_Action(int col, int row);
    // Sweeps that leave the starting cell alone.
    float Width_Crash_for_Fish(int col, int row, float delay);
    float Height_Crash_for_Fish(int col, int row, float delay, int unused);
    // Three neighbouring rows or columns at once.
    float Width_Crash_ThreeLine(int col, int row, float delay);
    float Height_Crash_ThreeLine(int col, int row, float delay);
    void Create_Eff_Stripe(int col, int row, int direction, float delay, bool unused);
    void Create_Eff_Stripe2(int col, int row, int unused, float delay);
    void Create_Eff_Stripe_WB(int col, int row, int direction, float delay);
    void Width_Crash_OneLine_EndingAction(int col, int row, float delay);
    void Height_Crash_OneLine_EndingAction(int col, int row, float delay);
    float Width_Crash_EndingAction(int col, int row, float delay);
    float Height_Crash_EndingAction(int col, int row, float delay);
    void Wave_Width(int a, int b);
    void Wave_Height(int a, int b);

    // ---- bomb ---------------------------------------------------------------------------------
    void Boom_Crash_Part1(int col, int row, int radius, float delay);
    void Boom_Crash_ShockWaveAction(BlockType& block, const platform::Vec2& centre, int direction);
    void Create_Eff_Boom(int col, int row, float scale, ENUM_BLOCK_TYPE unused);
    void Action_Quake();
    void Boom_Crash_Part2_Big();
    void CreateEffect_LineBoomCrash(const platform::Vec2& pos, float delay);

    // ---- five-match colour clearer ------------------------------------------------------------
    void EqualBlock_Crash(BlockType& block, int col, int row);
    void FiveMatchBlock_Action(ENUM_BLOCK_TYPE colour, const platform::Vec2& start);
    void CreateEffect_Equal_Lazer(BlockType& target, const platform::Vec2& start, float delay, float lifetime);
    void CBEqualLazerFinish(platform::Node* beam, const platform::Vec2& targetPos);
    void fnEqualBlackShakeAction(platform::SpriteNode* sprite);
    void CBDelayCrashBlockAtPointFromEqual(int col, int row);
    void fnCrashBlockAtPointFromEqual(int col, int row, float delay);
    void CBSpecialEqualPositionEffect(const platform::Vec2& pos);
    void Make_SpineEffect_BigFiveMatch(const platform::Vec2& pos);
    void CreateLazerEffectAni(platform::Node* node);
    void CreateEffect_Equal_NormalSprite(int col, int row);
    void EqualCrash_Crash(int col, int row, ENUM_BLOCK_TYPE colour);

    // ---- four-neighbour hit -------------------------------------------------------------------
    void Square_Crash(int col, int row, int unused);
    void Square_Crash_Effect(int col, int row, int direction);

    // ---- steps of the combinations ------------------------------------------------------------
    void CrashAction_Equal_Equal_CallBack(int col, int row);
    // The whole-board clear from the cell without its sound cue; the dynamite cake uses
    // CrashAction_Equal_Equal_CallBack instead, so nothing calls it. The integers stay the caller's.
    void CrashAction_Dynamite_CallBack(int* col, int* row);
    // Passes the cell on to CrashAction_Equal_Equal_CallBack; nothing calls it.
    void CrashAction_Equal_Equal_infectionAction(int col, int row);
    // A hit at one cell as a removal gives it (its neighbours, the throwing missions, the cell),
    // then its fall record is reset; frees both integers. Nothing calls it.
    void Delay_CrashBlock_at_Point(int* col, int* row);
    // Call-backs of the two-special pairs that do nothing; nothing calls them.
    void CrashAction_WH_Boom_CallBack() {}
    void CrashAction_WH_WH_CallBack() {}
    void CrashAction_Boom_Boom_CallBack() {}
    void CrashAction_Square_Boom_CallBack() {}
    void CrashAction_Square_Width_CallBack() {}
    void CrashAction_Square_Height_CallBack() {}
    void CrashAction_Square_Square_CallBack() {}
    void CrashAction_Equal_WH_DelayMakeBlock(int pCol, int pRow, int col, int row, ENUM_BLOCK_TYPE colour,
                                             ENUM_SPECIAL_BLOCK_TYPE kind);
    void CrashAction_Equal_Boom_DelayMakeBlock(int pCol, int pRow, int col, int row, ENUM_BLOCK_TYPE colour,
                                               ENUM_SPECIAL_BLOCK_TYPE kind);
    void CrashAction_Square_Equal_DelayMakeBlock(int pCol, int pRow, int col, int row, ENUM_BLOCK_TYPE colour,
                                                 ENUM_SPECIAL_BLOCK_TYPE kind);
    void CrashAction_Equal_WH_CallBack(int col1, int row1, int col2, int row2, ENUM_BLOCK_TYPE colour,
                                       ENUM_SPECIAL_BLOCK_TYPE kind);
    void CrashAction_Equal_Boom_CallBack(int col1, int row1, int col2, int row2, ENUM_BLOCK_TYPE colour,
                                         ENUM_SPECIAL_BLOCK_TYPE kind);
    void CrashAction_Square_Equal_CallBack(int col1, int row1, int col2, int row2, ENUM_BLOCK_TYPE colour,
                                           ENUM_SPECIAL_BLOCK_TYPE kind);
    void CrashAction_Equal_Normal_CallBack();
    // Fires the special of (col, row); 0 when nothing fired, else the kind's result code.
    int SpecialBlock_Crash(BlockType& block, int col, int row, float delay);
    // Frees the two separately allocated integers.
    int Delay_SpecialBlock_Crash(int* col, int* row);
    void Delay_SpecialCrash_for_UseItem(int* col, int* row);
    void BlockAction_Before_Explore(platform::SpriteNode* sprite);
    void EqualBlock_Crash_End();
    void Boom_Crash_Part2(int radius);
    void Make_SpineEffect_FiveMatch(const platform::Vec2& pos, float hold);
    // The combinations; each frees its four separately allocated integers.
    void CrashAction_Equal_Equal();
    void CrashAction_Equal_Normal(int* col1, int* row1, int* col2, int* row2);
    void CrashAction_Equal_WH(int* col1, int* row1, int* col2, int* row2, const platform::Vec2& p);
    void CrashAction_Equal_Boom(int* col1, int* row1, int* col2, int* row2, const platform::Vec2& p);
    void CrashAction_Square_Equal(int* col1, int* row1, int* col2, int* row2, const platform::Vec2& p);
    void CrashAction_WH_WH(int* col1, int* row1, int* col2, int* row2);
    void CrashAction_WH_Boom(int* col1, int* row1, int* col2, int* row2);
    void CrashAction_Boom_Boom(int* col1, int* row1, int* col2, int* row2);
    void CrashAction_Square_Width(int* col1, int* row1, int* col2, int* row2);
    void CrashAction_Square_Height(int* col1, int* row1, int* col2, int* row2);
    void CrashAction_Square_Boom(int* col1, int* row1, int* col2, int* row2);
    void CrashAction_Square_Square(int* col1, int* row1, int* col2, int* row2);

    // ---- hints, items, missions and the end of a level (board services) ---------------------
    bool is_EndGame_Check();
    void getBlock_forMission(int col, int row, float delay);
    // True when a move exists; with `show` the found group wiggles.
    bool Find_Match_Possible_Block(bool show);
    // The same search without wiggle (the hint is stopped first); true also for an area with no
    // cell on the board.
    bool Find_Match_Possible_Block_For_Serch();
    // The same without stopping the hint (the opening-board check).
    bool Find_Match_Possible_Block_forStart();
    // The fallback of the searches: a special with nothing on top stands on the board.
    bool Find_SpecialBlock_For_Serch();
    // The wiggle of a block that will match (tag kTagHintWiggleA); the sprite joins MatchAbleSprites.
    void MatchAble_Action(BlockType& block);
    // The shuffle of a board without a move: true when it ended with a move shown, false when the
    // budget ran out (the board settles and the next turn end shuffles again).
    bool Suffle_Normal_Block();
    // True when a move exists, after starting the shuffle show; false with nothing changed.
    bool Check_Shuffle();
    // One re-colour cycle of the shuffle and the cycles that follow it; false only without the
    // block layer node.
    bool Shuffle_ChangeNormalBlock();
    // Clears the root layer's touch-disable flag 1.
    void Suffle_CallBack();
    // The opening-board check of a freshly built area; true when its first check found no ready
    // match. Bounded: after three rebuilds the plain blocks are re-coloured, and a board that still
    // fails is kept (logged).
    bool Check_Start_Blocks();
    // A ready match (three in a row upward or rightward, or a 2 x 2 square) starts at the cell.
    bool Check_Block_FirstGame(int row, int col);
    // One opening reshuffle cycle and the cycles that follow it; true once the board passes.
    bool Suffle_Start_Blocks();
    void Serch_CrashBlock_for_BubbleGun();
    // ---- bubble gun
    // Shots fired on this board since the level started, and the cell of the last one (column
    // in x, row in y), both set when a shot is aimed.
    int BubbleGunShots = 0;
    platform::Vec2 BubbleGunTarget;
    // The cells a shot may aim at now, before they are mixed: those of the first mission whose
    // search finds any, else the plain blocks (also when none of the found cells has anything
    // to hit).
    void FindBubbleGunTargets(std::vector<platform::Vec2>& out) const;
    // The kind the target search passes to the finder for mission (kind, target); 0: not searched.
    int bubbleGunSearchKind(int kind, int target) const;
    // The orb's flight from the gauge to `target` (board space), landing on the cell.
    void fireBubbleGunOrb(int col, int row, const platform::Vec2& target);
    // The shot's landing on the cell: the hit, the "Cookie" cue, the stone hits and the fall.
    void Delay_Remove_Block_at_BubbleGun(int col, int row);
    // Lowers the root layer's bubble-gun flag.
    void End_Action_BubbleGun();
    void Shot_BubbleGun();
    void Cheat_Search_CrashBlock_For_BubbleGun(int col, int row);
    void Delay_Remove_Block_at_BubbleGun_Fish(int col, int row);
    void Delay_Remove_Block_at_BubbleGun_Width(int col, int row);
    void Delay_Remove_Block_at_BubbleGun_Height(int col, int row);
    void Delay_Remove_Block_at_BubbleGun_Boom(int col, int row);
    void Delay_Remove_Block_at_BubbleGun_Equal(int col, int row);
    // ---- end of bubble gun
    // ---- the success ending (PuzzlePlayEnding.cpp) -------------------------------------------
    // The coin counter, the coin reward, the result music and the result animation; the ending
    // may be skipped once the animation has ended (IsEnddingAquaSplash).
    void Action_AquaSplash();
    // One step of the final sequence; does nothing.
    void Action_AquaSplash2();
    // Makes the result skeleton (SorkaSpine) on the board.
    void initSorkaSpine();
    void Delay_EndFace_EndingAction();   // sets IsEnddingAction
    void Delay_EndFace2_EndingAction();  // empties the flight list
    // The end bonus: one line per move left flies from the move counter to a plain block.
    void Make_SpecialBlock_GameSuccess();
    // A bonus line has landed on the cell: it makes a column clearer, row clearer or bomb there.
    void Make_SpecialBlock_MakeSpecialBlock(platform::Node* line, int col, int row);
    // A bonus streak has landed: its flight-list entry is set to null.
    void Make_SpecialBlock_MotionStreak(platform::Node* streak);
    // The end of the bonus: every move counts as used, then a firing pass.
    void Make_SpecialBlock_GameSuccess_End();
    // One firing pass; true when it scheduled a firing, a missile target is pending or a special
    // it does not fire is left.
    bool Make_SpecialBlock_GameSuccess_CrashBlock();
    void GameEndAction_Exit();  // clears IsEnddingCrash
    // Hands the result over: overlay 4 while the piggy bank is open, else popup 2.
    void Delay_Result_UI_Action();
    // Called by nothing (PuzzlePlayEndingLegacy.cpp).
    void CBStageClearMoveCountAction();
    void Action_ResultBoom_1();
    void Action_ResultBoom_2();
    void Action_ResultBoom_3();
    void Play_CompleteAnimation();
    void Play_BackLight1_CompleteAnimation();
    void Play_BackLight2_CompleteAnimation();
    void Play_BackLight3_CompleteAnimation();
    void Play_Charicter_CompleteAnimation();
    void Action_Special_Block();
    static constexpr int kTagEndBonusSound = 55856737;
    // The result skeleton (removes itself after its animation), the bonus lines and streaks still
    // in flight (an entry is null once landed), the delay of the next firing of a pass, the
    // specials the bonus made, and the hand-overs of a result so far with the last one's name
    // ("popup 2" or "overlay 4").
    platform::Ref<platform::Node> SorkaSpine;
    std::vector<platform::Node*> EndBonusBlocks;
    float EndBonusDelay = 0.f;
    int EndBonusMade = 0;
    int EndHandOverCount = 0;
    std::string EndHandOver;
    int EndHandOverCoins = 0;  // the level's coins when the result was handed over
    // ---- in-game items
    // Fires the special of (col, row) on the next frame; the cell argument is not used.
    void Make_Use_Item_Effect(BlockType& block, int col, int row);
    // The flight show of each item's icon towards the selected cell; they count and take nothing.
    void Make_ItemUseAction_1();
    void Make_ItemUseAction_2();
    void Make_ItemUseAction_3();
    // The crash step of each item on the selected cell (item 1 one cell, item 2 its row and
    // column, item 3 its colour), then the common end of a firing.
    void Play_Item_Action_1();
    void Play_Item_Action_2();
    void Play_Item_Action_3();
    // Shows (dark) or hides the board's darkening cover "tag_back", fading over `fade` seconds
    // after `delay`, at local z `z`.
    void setting_Dark_BackGround(bool dark, float fade, float delay, int z);
    // Item 3's laser source point in board space (the icon flies there, the clear starts there).
    platform::Vec2 itemLaserPoint() const;
    // Item slot `slot` of the item bar in board space (the board's origin without a bar).
    platform::Vec2 itemSlotOnBoard(int slot) const;
    // The selected cell's block sprite, or null (logged for `who`).
    platform::SpriteNode* itemTargetCellSprite(const char* who) const;
    // The common end of a firing of item 1 to 3: one use counted, one taken from stock outside a
    // tutorial, the tutorial flag and the selection cleared, no infection spread by the settle.
    void finishItemUse(int item);
    void UpCount_BreakClock();
    void UpCount_BreakClock_2();
    void UpCount_BreakClock_3();
    void UpCount_PetSnack();
    void UpCount_MailBox();
    void UpCount_SpecialPig();
    void UpCount_BreakCoin();
    void UpCount_BreakBlock(int blockType);
    void UpCount_BreakBlock7();
    void UpCount_BreakBoxKey();
    void UpCount_BreakButterFly();
    void UpCount_PinWheel();
    void UpCount_BreakVase();
    // Appends the cells that serve a mission kind, plus 1000 (any plain block) and 168 (the magic
    // hat's throw targets), in scan order from row 0, column 0; the list is not cleared.
    void FindBlockPos_at_MissionType(int kind, std::vector<platform::Vec2>& out) const;
    void UpCount_Statue_Object();
    // Present for completeness; nothing in the game calls them.
    void UpCount_BreakBlock1();
    void UpCount_BreakBlock2();
    void UpCount_BreakBlock3();
    void UpCount_BreakBlock4();
    void UpCount_BreakBlock5();
    void UpCount_BreakBlock6();
    void UpCount_BreakIceBlock();
    void UpCount_BreakIceBlock2();
    // Draws the mission colour index into SelectMissionIndex (nothing calls it).
    void setting_Mission_Info();
    // What the last turn end decided: "play on", "next area", "bubble gun", "ending", "bonus",
    // "freeze", "shuffle" or "fail"; "" at a level's start and after a turn end that only waits
    // (the success popup already open, a statue still flying).
    std::string TurnEndOutcome;
    // The board settles once more: unless a fall tick runs, sets Moving, clears MatchChecked and
    // sets both touch-disable flags, so that the next still board ends the turn again.
    void keepFalling();

    // ---- touch and swapping ------------------------------------------------------------------
    // True when a cell took the touch.
    bool TouchBegin_CheckPuzzle(platform::Touch* touch);
    // False once a drag direction was taken.
    bool TouchMove_CheckPuzzle(platform::Touch* touch);
    void TouchEnd_CheckPuzzle(platform::Touch* touch);
    // The swap tests and the start of a swap for the selection and DragDirection.
    void Checking_BlockMove(const platform::Vec2& point);
    bool Check_Block_MoveAble_for_FiveMatch(BlockType& a, BlockType& b);
    bool Check_Block_MoveAble(int col1, int row1, int col2, int row2);
    bool Check_Block_MoveAble_Match3(int col, int row);
    // Animates and routes a swap whose records were already exchanged; `moved` is the record of
    // the target cell (tc, tr), which now holds the dragged block.
    void Action_BlockChange(BlockType& moved, BlockType& other, int tc, int tr);
    void BlockMoveAction_UserDrag_Moveimpossible(int col, int row, int direction);
    void BlockMoveAction_UserDrag_MoveAndOrigin(int col, int row, int direction);
    void BlockMoveAction_UserDrag_MoveEndCheck();
    void BlockMoveAction_UserDrag_MoveSpecialAdd(BlockType& a, BlockType& b, int count);
    void Remove_Arrow_Effect();
    // The colours claimed by five-match swaps in progress.
    bool Check_EnumType_for_FiveMatch(ENUM_BLOCK_TYPE type) const;
    void setEnumType_for_FiveMatch(ENUM_BLOCK_TYPE type);
    ENUM_BLOCK_TYPE getEnumType_for_FiveMatch();
    // Frees the separately allocated colour and drops the first claim of it.
    void ActionEnd_setEnumType_for_FiveMatch(ENUM_BLOCK_TYPE* type);
    bool isPossible_MoveBlock(const BlockType& block) const;
    bool isPossible_MatchPossibleBlock(const BlockType& block) const;
    bool isPossible_NormalBlock(const BlockType& block) const;
    bool isPossible_NormalBlockAndCoin(const BlockType& block) const;
    bool isPossible_PigAndSnackAndCoin(const BlockType& block) const;
    bool isBlockCountThree() const;
    // (column, row) of the touched cell, or (-1, -1).
    platform::Vec2 fnGetTouchMatPos(platform::Touch* touch) const;

    // ---- counting ---------------------------------------------------------------------------
    // Removed blocks of block type 1 to 7 and their twins; 0 for any other type.
    int getBreakBlockCount(int blockType) const;
    int getBreakBlockCount_After(int blockType) const;
    // Cells holding that block type and special kind (type 0: any type).
    int getBlockCount(ENUM_BLOCK_TYPE type, ENUM_SPECIAL_BLOCK_TYPE special) const;
    // Cells whose bottom layer is of that kind.
    int getIceBlockCount(ENUM_OBJECT_ICE kind) const;
    // Statues of that kind (0 to 2) not yet collected.
    int getStatueCount(int kind) const;
    // Cells of bottom-layer ice; usable cells of the 81; statues not collected; hit points of the
    // first big block covering the cell (never below 0, 0 for none). Nothing in the game calls them.
    int GetIceBlockCountType1() const;
    int getUseBlockCount() const;
    int getStatueCount_EndCheck() const;
    int fnGetBigBoxHp(int col, int row) const;
    // Big blocks of that type with hit points left.
    int getBigBoxCount_at_BoxType(ENUM_BLOCK_TYPE type) const;
    // Hit points left, summed over the big blocks of that type.
    int fnGetAllBigBoxHPAddUpAtBoxType(ENUM_BLOCK_TYPE type) const;

    // Centre of cell (col, row) in board space; (0, 0) (logged) for a cell outside the board.
    platform::Vec2 getBlockPos(int col, int row) const;
    // The big blocks of the area, in creation order (owned by the board).
    const std::vector<BigBlockInfo*>& getBigBlocks() const { return BigBlocks; }
    // The playblocks batch node (tag 100), null before initPuzzle.
    platform::Node* getBatchNode() const;
    // The 9 x 9 cells as text, top row first: per cell type, colour/special and layers.
    std::string DebugBoardText() const;

    // ---- calls recorded for the callers' tests ----------------------------------------------
    int getStartSelectStageCount() const { return m_nStartSelectStageCount; }
    int getClearMapCount() const { return m_nClearMapCount; }

    // ---- board data (the board's own operations use these directly) -------------------------
    std::vector<platform::SpriteNode*> StartPointSprites;
    float BoardShiftX = 0.f;
    std::vector<platform::SpriteNode*> TileSprites;
    std::vector<platform::SpriteNode*> ConnectionInSprites;
    std::vector<platform::SpriteNode*> OutGateSprites;
    std::vector<HintSpriteRef> MatchAbleSprites;
    // The idle hint's working list, apart from the wiggling blocks above; no step of the hint
    // fills it, so it stays empty.
    std::vector<HintSpriteRef> MatchAbleList;
    std::vector<Object_Statue> Statues;
    // Owned; deleted when the board is cleared.
    std::vector<BigBlockInfo*> BigBlocks;
    bool UseBlock[kRows][kCols] = {};
    bool CellFlagA[kRows][kCols] = {};
    bool StoneCrashHistory[kRows][kCols] = {};
    bool TurnHit[kRows][kCols] = {};
    // Block layer, [row][column]; row 0 is the bottom row.
    BlockType Blocks[kRows][kCols];
    Object_Ice_Type IceObjects[kRows][kCols];
    Object_Hole_Type HoleObjects[kRows][kCols];
    // Cell centres in board space, [row][column].
    platform::Vec2 BlockPos[kRows][kCols];
    FallingBlock FallingBlocks[kRows][kCols];
    bool MatchChecked[kRows][kCols] = {};
    bool BlockMoveLock[kRows][kCols] = {};
    // Owned; freed when the missile lands or the board is cleared.
    std::vector<tagMISSILEINFO*> Missiles;
    // The mission weight of each cell, [row][column], rebuilt before every target choice.
    int MissionScoreMap[kRows][kCols] = {};
    bool InfectionFilled[kRows][kCols] = {};
    // Copies of the sprites of areas 2 to 4 during the start animation: [3 x (area - 1) + layer].
    platform::Node* CellEffectNodes[9][kRows][kCols] = {};
    std::vector<platform::SpriteNode*> StartActionNodesA;
    std::vector<platform::SpriteNode*> StartActionNodesB;
    std::vector<platform::SpriteNode*> StartActionNodesC;
    int BreakBlockCount[kBreakBlockKinds] = {};
    int BreakBlockCount_After[kBreakBlockKinds] = {};
    int BlockKindCount = 0;
    int ScorePerBlock = 10;
    bool StoneInfectionRemoved = false;
    bool IceInfectionRemoved = false;
    bool HasGoodInfection = false;
    bool ForceLineInfection = false;
    // Frame lists built once by Create_Animations; each frame retained while listed.
    std::vector<platform::Frame*> AnimationFrames[kAnimationFrameLists];
    platform::Vec2 BoardPosOld;
    platform::Vec2 StartBoardPos;
    float StartBoardScale = 0.f;
    int StartAreaCount = 0;
    int StartShuffleCount = 0;
    platform::Vec2 BoardPos;
    float IdleTime = 0.f;
    bool IsTickMoving = false;
    // Source column, source row, target column, target row of the last swap started.
    int SwapCells[4] = {};
    // Set while the match check of a swap runs in which exactly one swapped cell held a special.
    bool SkipCrashNext = false;
    // Consumed by the next match check (a no-match swap then stands); nothing sets it now.
    bool IsShuffle = false;
    // Touch: the touched cell, its sprite while a drag may start, the item target, the drag.
    int SelectCol = 0;
    int SelectRow = 0;
    platform::SpriteNode* SelectBlockSprite = nullptr;
    platform::SpriteNode* ItemTargetSprite = nullptr;
    int DragDirection = 0;  // 0 none, 1 left, 2 up, 3 right, 4 down
    // Target column, target row, source column, source row of the swap being animated.
    int ChangeCells[4] = {};
    // Colours claimed by five-match swaps in progress.
    std::vector<ENUM_BLOCK_TYPE> FiveMatchTypes;
    // Set while an in-game item or an item tutorial plays out: touches are ignored.
    bool TouchLock = false;
    // The hint arrow's entries (each owned; its node belongs to the tree).
    struct tagARROWEFFECT {
        platform::Node* Node = nullptr;
    };
    std::vector<tagARROWEFFECT*> ArrowEffects;
    int ArrowIndex = 0;
    // The lowest row holding a block able to fall into an empty cell (no flow reads it).
    int TopEmptyRow = 0;
    // Flow paths from each create point (owned lists).
    std::vector<std::vector<platform::Vec2>*> GravityConnectList;
    // The end of a level: the darkening backdrop (made on first use), the shuffle's tries, the
    // end bonus' count and the flag raised while the end bonus makes its specials.
    platform::SpriteNode* EndBackdropSprite = nullptr;
    int ShuffleTryCount = 0;
    // Re-colourings of the shuffle in a row that found no move (kept across shuffles).
    int ShuffleChangeCount = 0;
    int EndBonusCount = 0;
    bool EndBonusMakeFlag = false;
    // Overlay nodes of a board tutorial (not owned); none is ever made, so they stay null.
    platform::Node* TutorialNodes[7] = {};
    int ComboCount = 0;
    bool WasMoving = false;
    std::set<std::pair<int, int>> ThrowTargets;
    int ThrowBlockCount = 0;
    bool HintReady = true;
    // Rocket particle definitions, read once at set-up and emptied by the destructor.
    platform::ValueMap RocketEffectParticle;
    platform::ValueMap RocketEffectParticle2;
    static constexpr const char* kRocketParticleFile = "Particles/roket_effect.plist";
    static constexpr const char* kRocketParticleFile2 = "img/particles/roket_effect_2.plist";
    // A particle definition: the shipped file's dictionary; for a file that is not shipped but
    // resolves, a dictionary of its timing ("duration", "particleLifespan"); else empty (logged).
    static platform::ValueMap LoadParticleMap(const std::string& file);

private:
    // The parsed header and the current area, or null.
    static MapDataLight* header();
    MapData* currentArea() const;
    // Draws the mission colour: a colour in play that no colour mission names.
    void drawMissionColour();
    // Resets every per-level counter and flag (the start of a level).
    void resetLevelState();
    // Sends the level-join analytics event for level `mapIndex`.
    void sendJoinStageEvent(int mapIndex);
    // Turns the cell's block into a special of the given maker kind.
    void makeCheatSpecial(int kind, int col, int row);
    // Clears a cell's records without any fade (the start animation's per-area reset).
    void resetCellsQuietly();
    void resetTouchLocks();
    // Removes the preview objects of the later areas that the start animation built.
    void removePreviewObjects();
    void recomputeBushFlag();
    // Sprites built by the layer builders.
    platform::SpriteNode* addBatchSprite(const std::string& frame, int col, int row, int z);
    void releaseCellSprite(int col, int row, bool stopWiggle);
    void clearTilesForAreaBuild();
    void leaveWithFade(platform::SpriteNode* sprite, bool stopWiggle);
    void deleteBigBlocks();
    void fitToScreen();
    // Match detection helpers.
    bool isMatchOrigin(int col, int row) const;
    // The cells beyond (col, row) of the run in direction (dc, dr).
    int countRun(int col, int row, int dc, int dr) const;
    // Same-type neighbour test of a square: on the board, same type, unlocked, plain, no box.
    bool isSquarePartner(int col, int row, ENUM_BLOCK_TYPE type) const;
    void takeMatchCell(int col, int row, std::vector<std::pair<int, int>>& list);
    void fillInfectionAlong(const std::vector<std::pair<int, int>>& cells);
    // The cell of a new special: a swapped cell of the list, else a random draw.
    // Turns the chosen cell (cc, cr) of a shape into the special of the maker kind, with the
    // bottom-layer hits under it and the merge and neighbour hits of every cell of the shape.
    void makeShapeSpecial(int kind, const std::vector<std::pair<int, int>>& list, int cc, int cr);
    std::size_t chooseSpecialCell(const std::vector<std::pair<int, int>>& list, bool skipTopType,
                                  bool consumeSwapCell);
    // The end of a turn once the board is still: missions met, or missions still open.
    void endTurnMissionsMet(MapDataLight* head, int movesLeft);
    void endTurnMissionsOpen(int movesLeft);
    // Some cell's CellFlagA is set: a missile or a shot is still on its way.
    bool missileTargetPending() const;
    // Sets the root layer's bubble-gun flag, empties the gauge and fires the gun.
    void fireBubbleGun();
    // The darkening backdrop of the level end (made on first use).
    void showEndBackdrop();
    // "Success_stage1" and "use_item1" of a cleared level.
    void sendSuccessAnalytics(MapDataLight* head);
    // The shuffle's steps: 100 random swaps of plain blocks (and coins), true once a move shows;
    // the conversion of one cookie, pig or coin; the re-colouring of plain blocks; one re-colour
    // cycle (1 a move shows, 0 no block layer, -1 no move yet).
    bool shuffleSwaps(bool withCoins);
    void convertOneCollectable();
    void recolourPlainBlocks();
    int changeNormalBlockCycle();
    // The opening check's cycles, from the check or from a reshuffle; the rebuild of the area.
    bool runStartCycles(bool fromCheck, bool* firstCheckPassed);
    void rebuildStartArea();
    // Firing a special: the kind's dispatch (`deferred` for the relays and the end bonus).
    int fireSpecialKind(BlockType& block, int col, int row, float delay, bool deferred);

    platform::SheetBatch* m_pBatch = nullptr;  // child with tag 100
    // Big blocks and statues of the later areas built for the start animation (the first
    // entries of BigBlocks and Statues), removed when the preview ends.
    std::size_t m_nPreviewBigBlocks = 0;
    std::size_t m_nPreviewStatues = 0;
    int m_nStartSelectStageCount = 0;
    int m_nClearMapCount = 0;
};

#undef PUZZLE_PROPERTY
