#pragma once
// The tutorial demo board: a second, self-contained 9 x 9 match-3 board that lives inside the
// tutorial popup and replays one short scripted demonstration of a special block or an obstacle.
//
// It has its own records, counters and fall loop and shares no state and no rule code with the
// game board (fall speeds, fixed kinds, swap timing, removal, combinations and the ending all
// differ); it shares only the pure helpers of board/ (cell geometry, outline pictures, the move
// pattern table) and the cell codes of board/BlockKinds.h. Its level comes from the level reader's
// demo set (CMapParser::Parser_map_tuto); it has no input path of its own.
//
// Cells are (column, row), column 0 to 8 from the left and row 0 to 8 from the bottom; every grid
// is indexed [row][column]. Most operations take (column, row); Check_Block_FirstGame and
// isDontMove_Block take (row, column), as do the cell operations of the magic hat, vase, bird house
// and bush.
//
// Ownership: the popup allocates the board with a plain `new` and keeps it as its child for the
// rest of the run. Every sprite the board makes is a child of the board (or of one of its nodes)
// and belongs to the node tree: the cell records hold plain pointers into it, and a record is
// cleared whenever its sprite leaves. The big-block records are the board's (m_vecBigBlock), as
// are the frame lists (each frame retained) and the particle maps.
//
// Call-backs that outlive the call that scheduled them capture their cell by value.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/BlockKinds.h"
#include "board/BoardGeometry.h"
#include "platform/frames.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/value.h"

namespace platform {
class TextItem;
namespace skel {
class Atlas;
class AttachmentLoader;
class SkeletonData;
class MixData;
}  // namespace skel
}  // namespace platform

struct MapData;
struct MapDataLight;
class PuzzlePlaytuto;

// One cell of the block layer; swapped whole when two blocks exchange cells.
struct BlockTypeTuto {
    platform::SpriteNode* m_pSprite = nullptr;  // the block's sprite (child of the board); null: empty
    int m_eBlockType = 0;                       // ENUM_BLOCK_TYPE
    int m_nTopType = 0;                         // 0 none, 1 web lock ("Spider"), 2 box
    int m_eSpecialType = 0;                     // ENUM_SPECIAL_BLOCK_TYPE
    int m_nHp = 0;                              // hit points or stage of an obstacle block
};

// One cell of the bottom layer.
struct Object_Ice_TypeTuto {
    platform::SpriteNode* m_pSprite = nullptr;
    int m_eIceType = 0;  // ENUM_OBJECT_ICE; 0 none
    int m_nLevel = 0;    // level or hit points
};

// A cell-closing object; kind 1 means the cell takes no block. Nothing on the demo board makes one.
struct TopObjectTuto {
    platform::Node* m_pSprite = nullptr;
    int m_nKind = 0;
};

// One hidden object (statue) of the area. The defaults are the cleared record.
struct Object_StatueTuto {
    platform::SpriteNode* m_pSprite = nullptr;  // "hidden_object_1x2.png", "..._2x2.png", "..._2x3.png"
    int m_nKind = 0;                            // 0 for 1 x 2, 1 for 2 x 2, 2 for 2 x 3
    int m_nWidth = 1;                           // cells across
    int m_nHeight = 2;                          // cells up
    int m_nCol = 0;                             // anchor cell
    int m_nRow = 0;
    bool m_bFound = false;                      // uncovered and collected
};

// The fall record of one cell.
struct MoveInfoTuto {
    static constexpr int kIdleGravity = 204;
    bool m_bMoving = false;
    float m_fSpeed = 0.f;
    int m_nGravity = kIdleGravity;  // flow code of the move, 201 to 204; 204 while idle
    platform::Vec2 m_posTarget;
};

// One big obstacle covering several cells, owned by the board's m_vecBigBlock.
class BigBlockInfoTuto {
public:
    BigBlockInfoTuto() = default;
    BigBlockInfoTuto(const BigBlockInfoTuto&) = delete;
    BigBlockInfoTuto& operator=(const BigBlockInfoTuto&) = delete;
    // Shrinks a remaining sprite away (back-in ease to 0.2 over 1 s, then removal) and frees the
    // cell list.
    virtual ~BigBlockInfoTuto();

    platform::SpriteNode* m_pSprite = nullptr;  // the block's one sprite
    std::vector<platform::Vec2> m_vecCells;     // covered cells as (column, row), anchor first
    platform::Vec2 m_posCenter;                 // centre in board coordinates
    int m_nHp = 0;                              // hit points left
    int m_nReservedHit = 0;                     // missile hits already aimed at it
    bool m_bUnusedFlag = false;                 // kept for the record's layout; nothing reads it
    std::int64_t m_lLastHitTime = 0;            // milliseconds of the last hit attempt
    int m_eType = 0;                            // ENUM_BLOCK_TYPE of the block
};

// The cake with dynamite: a big block with eight fuses (children of its sprite named "1" to "128"
// by their bits). A fuse goes from standing to animating to down and never stands up again.
class DynamiteBlockTuto : public BigBlockInfoTuto {
public:
    // Stops every fuse sequence still running (so none calls back into a deleted record), then the
    // base destructor shrinks the sprite away.
    ~DynamiteBlockTuto() override;

    // Remembers the board and adds the eight standing fuses to the sprite.
    void Init(PuzzlePlaytuto* board);
    // One hit: kind 0 a random standing fuse, 1 to 4 the front fuse of that column or else its back
    // fuse, any other kind none. True when a fuse started to fall.
    bool Crash(ENUM_BLOCK_TYPE hitKind);
    // The knock-down of the fuse named by `bit`.
    void action(int bit);
    // Puts the knocked-down picture of the fuse's column in its place with its spark; after the
    // last fuse, the sparks grow and the cake leaves a second later.
    void change_Texture(platform::SpriteNode* fuse, int bit);
    void change_Spark();
    // Each clears the given bits of its set.
    void set_State(int bits);
    void set_ActionState(int bits);
    // Leaves the board: out of the list, its cells freed, the record deleted.
    void delete_this();
    bool isAllDynamiteDown() const;
    // After the last fuse: on `on` (a fuse, or the cake when its fuses are missing) the sparks
    // grow, and a second later delete_this.
    void startLeaving(platform::Node* on);

    PuzzlePlaytuto* m_pBoard = nullptr;
    std::uint8_t m_nState = 0xFF;       // fuses still standing
    std::uint8_t m_nActionState = 0;    // fuses whose knock-down animation runs
};

// One gravity arrow (the list is never filled by a demonstration).
struct ArrowEffectTuto {
    platform::Node* m_pArrow = nullptr;
    int m_nCol = 0, m_nRow = 0;
    int m_nStartCol = 0, m_nStartRow = 0;
    bool m_bActive = false;
};

// A property: a member with a virtual getter and setter that only read and store it.
#define VELMORA_TUTO_PROPERTY(type, name, init)          \
protected:                                               \
    type m_##name = init;                                \
                                                         \
public:                                                  \
    virtual type get##name() const { return m_##name; }  \
    virtual void set##name(type value) { m_##name = value; }

class PuzzlePlaytuto : public platform::Node {
public:
    static constexpr int kRows = board_geometry::kRows;
    static constexpr int kCols = board_geometry::kCols;
    static constexpr int kColours = 7;  // colour counters, colours 1 to 7
    // Node action tags on the board and its block sprites.
    static constexpr int kTagFallStart = 1;        // the single pending start of a fall
    static constexpr int kTagAreaChange = 777;     // the pending change of area
    static constexpr int kTagGravityArrows = 1122; // the gravity arrows' next step
    static constexpr int kTagBombBlink = 123321;   // a bomb waiting for its second blast
    static constexpr int kTagLaserShake = 12123;   // a block struck by a laser
    static constexpr float kSoundInterval = 150.f; // ms between two plays of one sound

    PuzzlePlaytuto();
    ~PuzzlePlaytuto() override;
    const char* typeName() const override { return "PuzzlePlaytuto"; }

    // ---- properties (slot order) --------------------------------------------------------------
    VELMORA_TUTO_PROPERTY(bool, IsCanBreakMagicHat, true)
    VELMORA_TUTO_PROPERTY(int, MapIndex, 1)
    VELMORA_TUTO_PROPERTY(int, MapSubIndex, 0)
    VELMORA_TUTO_PROPERTY(int, Score, 0)
    VELMORA_TUTO_PROPERTY(int, BreakIceObject, 0)
    VELMORA_TUTO_PROPERTY(int, BreakIceInfectionObject, 0)
    VELMORA_TUTO_PROPERTY(int, BreakStoneInfectionObject, 0)
    VELMORA_TUTO_PROPERTY(int, BreakDropObject_1, 0)
    VELMORA_TUTO_PROPERTY(int, BreakDropObject_2, 0)
    VELMORA_TUTO_PROPERTY(int, BreakDropObject_3, 0)
    VELMORA_TUTO_PROPERTY(int, BreakBoxObject_1, 0)
    VELMORA_TUTO_PROPERTY(int, InfectionFillMap, 0)
    VELMORA_TUTO_PROPERTY(int, BreakSpecialLineHeight, 0)
    VELMORA_TUTO_PROPERTY(int, BreakSpecialLineWidth, 0)
    VELMORA_TUTO_PROPERTY(int, BreakSpecialBoom, 0)
    VELMORA_TUTO_PROPERTY(int, BreakSpecialFiveCrash, 0)
    VELMORA_TUTO_PROPERTY(int, BreakSpecialFish, 0)
    VELMORA_TUTO_PROPERTY(int, BreakButterFly, 0)
    VELMORA_TUTO_PROPERTY(int, UseItemCount_1, 0)
    VELMORA_TUTO_PROPERTY(int, UseItemCount_2, 0)
    VELMORA_TUTO_PROPERTY(int, UseItemCount_3, 0)
    VELMORA_TUTO_PROPERTY(int, UseItemCount_4, 0)
    VELMORA_TUTO_PROPERTY(int, DeleteBlockCount, 0)
    VELMORA_TUTO_PROPERTY(int, BubbleShotPoint, 0)
    VELMORA_TUTO_PROPERTY(int, SelectMissionIndex, 0)
    VELMORA_TUTO_PROPERTY(int, UserMoveCount, 0)
    VELMORA_TUTO_PROPERTY(bool, IsEnddingAction, false)
    VELMORA_TUTO_PROPERTY(bool, IsEnddingCrash, false)
    VELMORA_TUTO_PROPERTY(int, UseItemIndex, 0)
    VELMORA_TUTO_PROPERTY(int, TutoIndex, 0)
    VELMORA_TUTO_PROPERTY(bool, IsRetry, false)
    VELMORA_TUTO_PROPERTY(bool, Moving, false)
    VELMORA_TUTO_PROPERTY(bool, IsMakeEnding, false)
    VELMORA_TUTO_PROPERTY(bool, IsStatueAction, false)

public:
    // ---- state and life cycle (PuzzlePlaytutoState.cpp) -------------------------------------------
    // Fits the board to the screen, resets the cells, lays out the cell centres, loads the frame
    // lists, makes the start label, installs the key listener and the per-frame schedules, reads
    // the two rocket particle files. Run once, right after construction.
    void initPuzzle();
    void CreateMapBack();
    void Create_Animations();
    // Below 1 nothing; otherwise clears the board, zeroes the level counters and reads demo level
    // `stage` into the level reader's demo set (Remake_Game builds it).
    void Start_SelectStage(int stage);
    // Builds the current level's first area with the pop-in and sets the start-done flag.
    void Remake_Game();
    // Fades out and drops every piece of the board, then empties the texture cache.
    void ClearMap();
    // Hides the area's pictures and shrinks every block away; returns the time it takes.
    float SubMap_ChangeAction();
    void setting_MoveInfo_Speed_Init();
    // Moves left: the header's move limit minus UserMoveCount; 0 without a header.
    int getMoveCount() const;
    // The unreached start path.
    void Remake_Game_Reset();
    void CreateAction_Start();
    void run_Go_InGame();
    void run_Go_InGame_MustStart();
    void CreateAction_Step1();
    void CreateAction2_End();
    void CreateAction_End();
    void setting_tutorial_Off();
    void setting_tutorial();
    void BackLight_Action(const platform::Color3B& colour, float duration);
    void update(float dt) override;  // the per-frame hook: nothing
    void onKeyPressed(int code);
    void onKeyReleased(int code);
    void Use_Item_Mode_Change(int item);
    bool Skip_tutorial();

    // ---- building (PuzzlePlaytutoBuild.cpp, PuzzlePlaytutoBuildLayers.cpp) -----------------------
    void FirstSetting_UseBlock();
    void FirstSetting_UseBlock_For_Maptool();
    void CreateMapObject_Stone_ActionPlay();
    void CreateMapObject_Stone();
    void CreateMapObject_Stone_Crash_ActionPlay();
    void CreateMapObject_Stone_Crash();
    void CreateMapObject_Stone_Butterfly_Action();
    void CreateMapObject_Stone_Butterfly();
    void CreateMapBlock_ActionPlay();
    void CreateMapBlock();
    void Make_Map_OutLine(int col, int row);
    void Make_Map_OutLine_SideCheck(int col, int row);
    void CreateMapBlock_ForTop();
    void CreateMapObject_Ice_ActionPlay();
    void CreateMapObject_Ice();
    void CreateMapObject_Statue();
    void CreateConnection_IN_Image();
    void CreateObjectOutGate_Image();
    // The resting look of a block: scale 0.5 and, for a bomb waiting for its second blast, its blink.
    void Make_Block_Action(BlockTypeTuto& cell);
    // The world position of the cell holding the record's sprite; the zero point when none does.
    platform::Vec2 getBlockOriPos_WorldPosition(const BlockTypeTuto& cell) const;
    void setting_Color();
    void Make_GoodInfection_Effect(platform::Node* node);
    void CreateMapObject_Hole();
    void CreateMapObject_TopLine();
    void CreateMapObject_TopLine_ActionPlay();
    void Check_Hole_Direction(int col, int row);

    // ---- big blocks (PuzzlePlaytutoBigBlocks.cpp, PuzzlePlaytutoDynamite.cpp) -----------------------
    // A big block with its anchor (its lowest-left cell) at (col, row); false when it cannot stand
    // there. Any type that is no big block returns true and makes nothing.
    bool Make_Big_Block(ENUM_BLOCK_TYPE type, int col, int row, platform::Node* parent);
    // Claims the width x height cells from the anchor, row by row upwards: each gets the invisible
    // placeholder sprite and the record's type + 1. False at the first cell off the board (the cells
    // claimed so far keep their new contents).
    bool init_Make_Big_Block(BigBlockInfoTuto* record, int col, int row, int width, int height,
                             platform::Node* parent);
    // One hit on a record; true when it destroyed the block (whose cells are then free).
    bool setting_Bigbox_Sprite_Changer(BigBlockInfoTuto* record, ENUM_BLOCK_TYPE hitKind);
    // The first record covering the cell, or null.
    BigBlockInfoTuto* getBigBlockInfo_at_MapPos(int col, int row);
    // True when the record covering the cell has fewer reserved hits than hit points.
    bool IsPossible_CheckHP(int col, int row);
    // Empties every covered cell that still holds something: sprite removed, record, fall record
    // and target flag cleared.
    void freeBigBlockCells(const BigBlockInfoTuto& record);

    // ---- the fixed obstacles (PuzzlePlaytutoFixedObstacles.cpp: pinwheel, vase, cabinet;
    //      PuzzlePlaytutoMagicHat.cpp; PuzzlePlaytutoBirdHouseBush.cpp) ------------------------------
    // Cell operations of the hat, the vase, the bird house and the bush take (row, column); a cell off
    // the grid is logged and left alone.
    // Adds the wings a pinwheel sprite lacks, one per colour in play.
    void Make_PinWheel_Wing_setting(platform::Node* pinwheel);
    // The wing bits: the mask of the lowest n bits (n 1 to 6, else 0); bit k - 1 (k 1 to 6, else 0);
    // `bits` with bit k - 1 added; true when colour k is in play and its wing is still white (a k
    // outside 1 to 6 counts as white). No demonstration calls them.
    static int calculator_Bin_to_Dex(int n);
    static int calculator_Temp_Bin_to_Dex(int k);
    static int setHp_for_Add_HP(int bits, int k);
    bool IsColor_Fill(int k, int bits) const;
    // Replaces the cell's sprite by one of `frame`, keeping its parent, position, scale and local z;
    // nothing when the cell has no sprite or the picture cannot be made.
    void Change_Sprite_For_Vase(int row, int col, const std::string& frame);
    // `count` cookies (at most 10) on a freshly drawn cookie oven, lower and upper shelf in turn.
    void Make_Cookie_For_Cabinet(platform::SpriteNode* oven, int count);
    // `count` (1 to 3) doors and birds on a freshly drawn doughnut oven; the last pair arrives.
    void Make_Bird_For_BirdHouse(int count, platform::SpriteNode* oven);
    // Up to three cells (column, row) for the released objects, each marked busy (m_bMoveLock).
    std::vector<platform::Vec2> Get_PossiblePos_Mission30_For_BirdHouse();
    void HideOriginalBlock_For_BirdHouse(int row, int col);
    // The landing: the cell holds a drop object (type 8, "object_mission_a.png"), is no longer busy,
    // and the board moves again (Moving set, every matched flag cleared).
    void ChangeBlockMissionA_For_BirdHouse(int row, int col);
    // The cells (column, row) a broken pink box with its anchor at (col, row) spreads ice to.
    std::vector<platform::Vec2> Get_PossiblePos_Mission20_For_Bush(int row, int col) const;
    // One flying bush piece on the board node (the demo board's block layer), board points.
    void MakeBlock_Effect_Bush(const platform::Vec2& from, const platform::Vec2& to, const std::string& frame,
                               float delay, float scale, std::function<void()> hide, std::function<void()> change);
    void HideOriginalBlock_For_Bush(int row, int col);
    // The cell's bottom layer becomes ice of level 2 ("tile_ice_a0002.png").
    void ChangeBlock20_For_Bush(int row, int col);
    // The magic hat's parts: the brim's global z to 10, the brim's removal, the lights fading away,
    // the throw of blocks to the listed cells (none on the demo board), the landing of one, and the
    // lids once hats are no longer hittable.
    void ChangeZorder_Front_For_MagicHat(platform::SpriteNode* hat);
    void Remove_Front_For_MagicHat(platform::SpriteNode* hat);
    void Remove_Effect_For_MagicHat(int row, int col);
    void CallFunc_Effect_For_MagicHat(int row, int col, const std::vector<platform::Vec2>& cells);
    void HideOriginalBlock_For_MagicHat(int row, int col);
    void ChangeBlock6_For_MagicHat(int row, int col);
    void Create_Cover_For_MagicHat();
    // Always empty: the demo board's hats throw nothing.
    std::vector<platform::Vec2> Get_PossibleIndexThrowBlock_For_MagicHat(int count) const;
    // Cells holding block type 5 with no special kind.
    int Get_Block6_Count_For_MagicHat() const;

private:
    // The landing of a thrown object on (col, row): `frame` of `type` replaces the cell's block on the
    // old sprite's parent and place (the board node and the cell centre when the cell is empty); the
    // cell is no longer busy and the board moves again.
    void landThrownBlock(int row, int col, const char* frame, int type);

public:

    // ---- possible moves, hints and shuffles (PuzzlePlaytutoHints.cpp) ---------------------------------
    bool Find_Match_Possible_Block();
    bool Find_Match_Possible_Block_For_Serch();
    bool Find_Match_Possible_Block_forStart();
    bool Find_SpecialBlock_For_Serch();
    // The start-board check: shuffles away ready lines and boards without a move. True when the
    // board passed without a shuffle in this call.
    bool Check_Start_Blocks();
    bool Check_Block_FirstGame(int row, int col);
    void Suffle_Start_Blocks();
    void Suffle_Normal_Block();
    void Suffle_CallBack();
    void MatchAble_Action(BlockTypeTuto& cell);
    void MatchAble_Action_AllStop();
    void MatchAble_Action_Stop(platform::Node* sprite);
    void Play_Arrow_Effect();
    void Play_Arrow_Effect_NextTarget();
    void Remove_Arrow_Effect();
    void setting_Dark_BackGround(bool on, float duration, float delay);
    // The cell belongs to the board, is not closed and holds a block a swap may move.
    bool isDontMove_Block(int row, int col) const;

    // ---- the scripted moves (PuzzlePlaytutoScripts.cpp) ---------------------------------------------
    // Swaps cell (c1, r1) into (c2, r2) as a player's move: the swap starts on the old records, which
    // are exchanged right after it, before any of its call-backs runs.
    void Tutorial_MoveBlock(int c1, int r1, int c2, int r2);
    // Fires the special of cell (c, r) at once; nothing on a cell with a web or a box.
    void Tutorial_Touched(int c, int r);
    // The hand shows a swipe from (c1, r1) to (c2, r2) / a tap on (c, r). The hand is made on first
    // use (z 2200 by a swipe, 1500 by a tap) and kept for the rest of the run.
    void Tutorial_MoveHand(int c1, int r1, int c2, int r2);
    void Tutorial_TouchHand(int c, int r);

    // ---- the collect flights (PuzzlePlaytutoFlights.cpp) ---------------------------------------------
    // The collect flight of `count` pictures from a world point; returns the flight time of the last
    // picture (0 and nothing made for a count below 1).
    float Make_GetAction(const std::string& frame, const platform::Vec2& world, int mode, int count);
    // The tinted variant (no flow calls it): hidden until `delay`.
    float Make_GetAction(const std::string& frame, const platform::Color3B& colour, const platform::Vec2& world,
                         int mode, int count, float delay);
    // The collect animation of an uncovered statue; returns its time. With the HUD's skeleton
    // holder of its kind empty no skeleton is made: the burst (on the board at the statue's point),
    // the sparkles, the "Boing" and the time stay.
    float Make_GetStatue_Action(const std::string& frame, const platform::Vec2& world, int mode, int count,
                                float delay);
    // A freed butterfly flutters out and back (`unused` is not read); returns 1.6. With the HUD's
    // butterfly holder empty nothing is shown, but the "Boing" and the time stay.
    float Make_GetButterfly_Action(const platform::Vec2& point, int unused, float delay);
    // The end of a collect flight: scale 1.4, removed on the next frame. Nothing for a null node.
    void Effect_ActionImage(platform::Node* node);
    // Removes a node from its parent and stops its actions. Nothing for a null node.
    void Delete_ActionImage(platform::Node* node);
    // The light-circle ending of a flight (no flow calls it).
    void Effect_ActionImage2(platform::Node* first, platform::Node* second);

    // ---- firing specials: the dispatcher (PuzzlePlaytutoSpecials.cpp) -----------------------------------
    // Fires `cell` (the record of (col, row)); 1 when a special of kind 1, 2, 5, 8 or 9 fired, else 0.
    int SpecialBlock_Crash(BlockTypeTuto& cell, int col, int row, float delay);
    // The end-bonus dispatcher: the same results.
    int SpecialBlock_Crash_EndingAction(BlockTypeTuto& cell, int col, int row, float delay);
    // The hit of a waiting bomb's cell (kinds 6 and 7) and of a bomb's centre: the bottom layer of
    // (col, row) is hit, and a bad infection left there is taken off.
    void crashBottomLayerOfSpecial(int col, int row);
    // Ends a colour clear, a combination or a relay.
    void EqualBlock_Crash_End();
    void EqualBlock_Crash(BlockTypeTuto& cell, int col, int row);
    void EqualCrash_Crash(int col, int row, int type);
    void CreateEffect_Equal_NormalSprite(int col, int row);
    void Wave_Width(int col, int row);
    void Wave_Height(int col, int row);
    void CreateEffect_LineBoomCrash(const platform::Vec2& position, float delay);
    // Builds a shake and runs nothing on the demo board.
    void Action_Quake();

    // ---- firing specials: the row and column clears (PuzzlePlaytutoLineClear.cpp) ----------------------
    void Width_Crash_OneLine(int col, int row, float delay);
    void Height_Crash_OneLine(int col, int row, float delay);
    void Width_Crash_OneLine_EndingAction(int col, int row, float delay);
    void Height_Crash_OneLine_EndingAction(int col, int row, float delay);
    // Start a row / column clear at a cell; return when the clear ends.
    float Width_Crash(int col, int row, float delay);
    float Height_Crash(int col, int row, float delay, int unused = 0);
    float Width_Crash_EndingAction(int col, int row, float delay);
    float Height_Crash_EndingAction(int col, int row, float delay);
    // One step of a travelling clear; the cell is passed by value.
    void Left_Crash_Action(int col, int row);
    void Right_Crash_Action(int col, int row);
    void Up_Crash_Action(int col, int row);
    void Down_Crash_Action(int col, int row);
    void Width_Crash_ThreeLine(int col, int row, float delay);
    void Height_Crash_ThreeLine(int col, int row, float delay);

    // ---- firing specials: the rockets and comets (PuzzlePlaytutoStripes.cpp) ---------------------------
    void Create_Eff_Stripe(int col, int row, int vertical, float delay, bool unused = false);
    void Create_Eff_Stripe2(int col, int row, int unused, float delay);
    void Create_Eff_Stripe_WB(int col, int row, int vertical, float delay);

    // ---- firing specials: the bomb (PuzzlePlaytutoBomb.cpp) --------------------------------------------
    void Boom_Crash_Part1(int col, int row, int radius, float delay);
    void Boom_Crash_Part2();
    void Boom_Crash_Part2_Big();
    void Boom_Crash_ShockWaveAction(BlockTypeTuto& cell, const platform::Vec2& position, int direction);
    void Create_Eff_Boom(int col, int row, float size, ENUM_BLOCK_TYPE unused = BLOCK_EMPTY);

    // ---- mission counters, items and the bubble gun (PuzzlePlaytutoMissions.cpp,
    //      PuzzlePlaytutoItems.cpp, PuzzlePlaytutoBubbleGun.cpp) -------------------------------------------
    // Starts the chosen item (UseItemIndex 1 to 3) on m_SelectPos: touches locked, the effect and
    // the fall scheduled, the icon shown. False (logged, nothing locked) for another item, a cell
    // off the grid, or item 3 on a cell without a colour block or under a cover.
    bool startItemOnSelectedCell();
    // The end of every item effect: the selection and the touch lock are cleared.
    void finishItemUse();
    // Schedules the fall (BlockMove_EmptyPos) after `wait` as the pending fall (tag kTagFallStart),
    // ending the effect (EqualBlock_Crash_End) first when asked.
    void runTaggedFall(float wait, bool endEffectFirst);
    // The shot's test of one mission slot: true when the kind's cells are worth aiming at.
    bool bubbleGunSearchesKind(int kind, int target) const;
    // The cells a shot or a fish aims at: those of the first mission slot, in the level's order,
    // that bubbleGunSearchesKind keeps and that has cells; the score's cells when none has.
    std::vector<platform::Vec2> missionTargetCells();
    // The drop-object part of the search (kinds 30 to 32): per unaimed drop object the cell one
    // gravity step ahead, or every exit of the area when there is no step.
    void appendDropObjectWays(std::vector<platform::Vec2>& out);
    void UpCount_BreakIceBlock();
    void UpCount_BreakButterFly();
    void UpCount_BreakClock();
    void UpCount_BreakClock_2();
    void UpCount_BreakClock_3();
    void UpCount_BreakBoxKey();
    void UpCount_BreakBlock1();
    void UpCount_BreakBlock2();
    void UpCount_BreakBlock3();
    void UpCount_BreakBlock4();
    void UpCount_BreakBlock5();
    void UpCount_BreakBlock6();
    void UpCount_BreakBlock7();
    void UpCount_Statue_Object();
    int getIceBlockCount(ENUM_OBJECT_ICE kind) const;
    int GetIceBlockCountType1() const;
    int getUseBlockCount() const;
    int getBlockCount(ENUM_BLOCK_TYPE type, ENUM_SPECIAL_BLOCK_TYPE special) const;
    int getStatueCount(int kind) const;
    int getStatueCount_EndCheck() const;
    int getBigBoxCount_at_BoxType(ENUM_BLOCK_TYPE type) const;
    void setting_Mission_Info();
    void getBlock_forMission(int col, int row, float delay);
    // Appends the cells (x = column, y = row) that serve a mission kind.
    void FindBlockPos_at_MissionType(int missionKind, std::vector<platform::Vec2>& out);
    void Make_ItemUseAction_1();
    void Make_ItemUseAction_2();
    void Make_ItemUseAction_3();
    void Play_Item_Action_1();
    void Play_Item_Action_2();
    void Play_Item_Action_3();
    void Shot_BubbleGun();
    void Serch_CrashBlock_for_BubbleGun();
    // The landings of a shot or a fish missile; the cell is passed by value.
    void Delay_Remove_Block_at_BubbleGun(int col, int row);
    void Delay_Remove_Block_at_BubbleGun_Fish(int col, int row);
    void Delay_Remove_Block_at_BubbleGun_Width(int col, int row);
    void Delay_Remove_Block_at_BubbleGun_Height(int col, int row);
    void Delay_Remove_Block_at_BubbleGun_Boom(int col, int row);
    void Delay_Remove_Block_at_BubbleGun_Equal(int col, int row);
    // Clears the demo board's own bubble-gun flag (never the game's).
    void End_Action_BubbleGun();
    bool m_bBubbleGunAction = false;

    // ---- swaps and match detection (PuzzlePlaytutoMatch.cpp, PuzzlePlaytutoSpecialMake.cpp,
    //      PuzzlePlaytutoTouch.cpp) -------------------------------------------------------------------
    void Action_BlockChange(BlockTypeTuto& destination, BlockTypeTuto& moving, int col, int row);
    void EndAction_BlockChange();
    // Judges the board after a swap (and after a shuffle).
    void MatchCheck_Normal();
    void Check_Block(int row, int col);
    void Check_Block_for_Square(int row, int col);
    void init_BlockMatchChecked();
    void MatchCheck_AfterMove();
    void Make_SpecialBlockInfo(BlockTypeTuto& cell, int shapeCode, int unused1, int unused2, int noFlash, bool unused3);
    void Make_SpecialBlock_Action(int type, int col, int row, int targetCol, int targetRow);
    void Make_Effect_Blocks(int col, int row);
    void Checking_BlockMove(const platform::Vec2& ignored);
    bool isPossible_MoveBlock(const BlockTypeTuto& cell) const;
    bool isPossible_MatchPossibleBlock(const BlockTypeTuto& cell) const;
    bool isPossible_NormalBlock(const BlockTypeTuto& cell) const;
    bool TouchBegin_CheckPuzzle(const platform::Touch& touch);
    bool TouchMove_CheckPuzzle(const platform::Touch& touch);
    bool TouchEnd_CheckPuzzle(const platform::Touch& touch);
    // Turns a random plain block into a random special (a debug aid).
    void Cheat_Make_Block();

    // ---- swaps and match detection: helper of PuzzlePlaytutoMatch.cpp ----------------------------------
    // The fall start that ends a match check: after a fired special (bit 0 of `fireResult`) a pending
    // start (tag kTagFallStart) is kept and otherwise BlockMove_EmptyPos follows after 0.4 s; without
    // one the pending start is replaced by BlockMove_EmptyPos after 0.3 s.
    void scheduleFallAfterMatch(int fireResult);

    // ---- falling, connections and refill (PuzzlePlaytutoFall.cpp, PuzzlePlaytutoRefill.cpp) ---------
    // One frame of the motion; nothing while Moving is false.
    void tick_for_moving(float dt);
    void BlockMove_EmptyPos();
    void setMovingFlag(bool moving);
    bool setting_Moving_Block(MapData* area, int col, int row, bool continuing);
    bool Check_Before_Blocked(int col, int row);
    bool ConnectPoint_Moving(int col, int row);
    bool CreateBlock_ConnectPoint_forMoving();
    bool CreateBlock_CreatePoint_forMoving();
    void CreateBlock_EmptyPos();
    bool CreateBlock_CreatePoint();
    bool CreateBlock_ConnectPoint();
    void MoveTime_at_EmptyBlock();
    void Check_MoveBlock_for_Gravity(int col, int row);
    void Action_BlockBounce_201(platform::Node* block);
    void Action_BlockBounce_202(platform::Node* block);
    void Action_BlockBounce_203(platform::Node* block);
    void Action_BlockBounce_204(platform::Node* block);

    // ---- block removal and neighbour hits (PuzzlePlaytutoRemoval.cpp) --------------------------------
    void Delete_Block_Action(int col, int row, float delay);
    void Delete_Block_None_Action(int col, int row, float ignored);
    void Delete_Block_Action_Skip(int col, int row, float ignored);
    // End of a removal: one hit on the cell's bottom layer. The cell travels by value.
    void Delay_RemoveBlock(platform::Node* block, int col, int row);
    void Delete_Block(platform::Node* block);
    void Remove_Delete_Effect(platform::Node* node);
    void CrashBlock_at_Point(int col, int row, float delay);
    void Check_BlockAround_Crash(int col, int row, float delay, bool active);
    bool isPossible_CrashBlock(const BlockTypeTuto& cell) const;
    void setBlockMoveAction_Lock(int col, int row, bool lock);
    void Create_Delete_Effect(platform::Node* node);
    void DelayAction_BitmapFont(platform::Node* label);
    void Remove_Score_Font(platform::Node* node);
    void Create_Score_Font(platform::Node* node, float value, int kind);
    void Create_Score_Font(platform::Node* node, int value, float delay, int kind);

    // ---- block removal and neighbour hits: the pure rules (PuzzlePlaytutoRemoval.cpp) -------------
    // The anchor code of the big block that a hit on a cell of `type` strikes (19, 21, 24, 26, 28 or
    // 32), or 0 when it strikes none. `byMatch`: the hit of a match next to the cell, which leaves
    // the strong box (19, 20) and the white chocolate (28) alone.
    static int BigBlockAnchorFor(int type, bool byMatch);
    // The mission slot a removed cookie flies to: 5, 6 or 7 for the first of the game level's three
    // missions that is the cookie's (kind 160), else 5; 5 as well while no game level was read.
    static int CookieMissionSlot(const MapDataLight* header);

    // ---- calls of later steps (the least they must do today) -----------------------------------------
    // Specials: see "firing specials" above.
    // Combinations and relays (PuzzlePlaytutoCombos.cpp).
    void CrashAction_Equal_Equal();
    void CrashAction_Equal_Normal();
    void CrashAction_Equal_WH();
    void CrashAction_Equal_Boom();
    void CrashAction_WH_Boom();
    void CrashAction_WH_WH();
    void CrashAction_Boom_Boom();
    void CrashAction_Square_Square();
    // The lasers of the double five-match from the block at (col, row).
    void CrashAction_Equal_Equal_infectionAction(int col, int row);
    // The second halves of the three long combinations.
    void CrashAction_Equal_Equal_CallBack();
    void CrashAction_Equal_WH_CallBack();
    void CrashAction_Equal_Boom_CallBack();
    // Fire every special of the relay's colour and kind.
    void Relay_WH_Crash();
    void Relay_Boom_Crash();
    // No caller: the first clears m_bComboAction, the others do nothing.
    void CrashAction_Equal_Normal_CallBack();
    void CrashAction_WH_Boom_CallBack();
    void CrashAction_WH_WH_CallBack();
    void CrashAction_Boom_Boom_CallBack();
    void CrashAction_Square_Square_CallBack();
    // The five-match effect and the fish missile (PuzzlePlaytutoFiveMatch.cpp).
    void Make_SpineEffect_FiveMatch(const platform::Vec2& position);
    void Serch_CrashBlock_for_Fish(BlockTypeTuto& cell, int unused, float delay);
    void FiveMatchBlock_Action(ENUM_BLOCK_TYPE colour, const platform::Vec2& from);
    // One laser from `source` to the block of `cell`; it lives max(startDelay + 0.6, lifetime).
    void CreateEffect_Equal_Lazer(BlockTypeTuto& cell, const platform::Vec2& source, float startDelay, float lifetime);
    void CBEqualLazerFinish(platform::Node* laser, const platform::Vec2& target);
    void fnEqualBlackShakeAction(platform::SpriteNode* block);
    // No caller: plays m_vecFrameC on `node` once at 0.03 s a frame, then removes it.
    void CreateLazerEffectAni(platform::Node* node);
    // No caller: the first big block covering (col, row), its m_nReservedHit raised by 1; null
    // when none covers the cell.
    BigBlockInfoTuto* getBigBlockInfo_at_MapPos_for_Missile(int col, int row);

private:
    // The fish's missile from the fish sprite to cell (col, row), whose target flag is already set;
    // nothing flies without the fish sprite or the missile skeleton.
    void launchFishMissile(platform::SpriteNode* fish, int col, int row);

public:
    // Ice, hidden tiles, stones, statues and drop-object exits (PuzzlePlaytutoIceStones.cpp).
    // One hit on ice or a hidden tile; every other bottom kind is left alone.
    void Crash_Ice_Object(Object_Ice_TypeTuto& ice);
    // The pending hits of a matched cell: with `withNeighbours` the stone flag and the box flag
    // of the cell and its four neighbours, otherwise the box flag of the cell alone.
    void setting_StoneCrashHistory(int col, int row, bool withNeighbours);
    // Hits every pending stone, butterfly stone or area infection and every pending box, then
    // clears both flag grids; true when anything was hit.
    bool Crash_Stone_Play();
    // Collects every statue no longer covered; true when none stays covered.
    bool Check_Statues_GetAble();
    // Collects the drop objects at rest on the area's exits; true when any left.
    bool ObjectCheck_Stone_1Type();
    // Schedules a hit on every stone of the hit mode's cells that has none pending.
    void Crash_Stone_Object_Delay(int col, int row, int mode, float delay);
    // One hit on a stone or butterfly stone, at once; other types are left alone.
    void Crash_Stone_Object(BlockTypeTuto& cell);
    // The landing of a delayed stone hit on cell (col, row), passed by value: nothing when the cell
    // no longer holds a stone.
    void Delay_Remove_StoneBlock(platform::Node* stone, int col, int row);
    // A freed butterfly flies off from a board point and is counted 1.6 s later.
    void Create_Butterfly_Effect(const platform::Vec2& point);
    // The cells a stone or area-infection hit of `mode` reaches around (col, row), in hit order,
    // each with its delay; cells off the grid are left out.
    struct StoneHitCell {
        int col;
        int row;
        float delay;
    };
    static std::vector<StoneHitCell> StoneHitCells(int col, int row, int mode, float delay);
    // Infections, bad, area and good (PuzzlePlaytutoInfections.cpp).
    // Good infection fills by the mode: 0 the cell, 100 its row, 101 its column, 2 to 99 the square
    // of radius mode - 1; nothing while the board holds no good infection.
    void Create_Fill_Infection_Object(int col, int row, int mode);
    // Area infection spreads onto one drawn colour block or balloon next to it.
    void Create_Stone_Infection_Object();
    // Bad infection spreads under one drawn colour block or balloon next to it.
    void Create_Ice_Infection_Object();
    // Schedules the removal of every area infection that the hit of `mode` reaches (the cells of
    // StoneHitCells); each one scheduled is counted, even one already waiting.
    void Crash_Stone_Infection_Object(int col, int row, int mode, float delay);
    // The fill of a line clear's cell: good infection when its row (100) or column (101) holds some.
    void Check_Fill_Infection_Object(int col, int row, int mode);
    // Takes a bad infection off the bottom record, with its burst, and counts it.
    void Crash_Ice_Infection_Object(Object_Ice_TypeTuto& ice);
    // The end of a scheduled area-infection hit: removes the infection of (col, row) when the cell
    // still holds one. The cell travels by value.
    void Delay_Remove_InfectBlock(platform::Node* sprite, int col, int row);
    // Break bursts (PuzzlePlaytutoBreakBursts.cpp): fragments of the obstacle at a board point.
    // The int picks the pictures: the level or hit points left after the hit, or the box layer
    // (3 ribbon, 2 line, 1 top, 0 bottom).
    void CreateEffect_LockCrash(const platform::Vec2& position);
    void CreateEffect_IceCrash(const platform::Vec2& position, int levelLeft);
    void CreateEffect_IceCoverCrash(const platform::Vec2& position, int levelLeft);
    void CreateEffect_InfectIceCrash(const platform::Vec2& position);
    void CreateEffect_InfectStoneCrash(const platform::Vec2& position);
    void CreateEffect_StoneCrash(const platform::Vec2& position, int hpLeft);
    void CreateEffect_ButterFlyCrash(const platform::Vec2& position, int hpLeft);
    void CreateEffect_BoxCrash(const platform::Vec2& position, int layer);
    // The light circle of a break at a board point: additive, m_vecLightCircleFrame once at
    // 0.05 s a frame, then gone.
    void CreateEffect_BreakLightCircle(const platform::Vec2& position);
    // Balloons, boxes and webs (PuzzlePlaytutoBalloonsBoxes.cpp).
    // The end of a balloon's flight effect: the balloon (without a special) is removed, else only
    // the cell's busy flag is cleared; then the burst.
    void CrashAction_Balloon(int col, int row);
    // The burst at (col, row): its explosion, one hit on its bottom layer, the stones and
    // infections around it, the square of `radius` (below 0: 1) struck, the delete score + 5 and
    // the pending fall `delay` + 0.5 s later.
    void Balloon_Crash(int col, int row, int radius, float delay);
    // Takes the outermost box layer off cell (col, row); the last one ends the box and collects a
    // box object under it.
    void CrashObject_Box(int col, int row);
    // Takes the web lock off cell (col, row) (its "Spider" child); the block stays.
    void removeWebLock(int col, int row, bool withSound);

private:
    // A balloon struck by a burst: every fall stops, the cell turns busy and the flight effect
    // calls CrashAction_Balloon 0.8 s later.
    void startBalloonFlight(int col, int row);
    // One on-board neighbour (col, row) of a burst: its web or box is hit, then its block.
    void strikeByBalloon(int col, int row, float delay);

public:
    // Big blocks (PuzzlePlaytutoBigBlocks.cpp).
    void CrashBigBox_at_Point(ENUM_BLOCK_TYPE type, int col, int row, ENUM_BLOCK_TYPE hitKind);
    // Fixed obstacles (PuzzlePlaytutoFixedObstacles.cpp).
    void Action_For_MagicHat(int row, int col);
    void Action_For_Vase(int row, int col, float delay);
    bool Update_PinWheel_Wing_setting(BlockTypeTuto& cell, int colour, bool inRandomOrder);
    // Mission counters: see "mission counters, items and the bubble gun" above.
    // The end check and the last area's ending (PuzzlePlaytutoEndCheck.cpp): true when every
    // mission of the demo level is met (false while a statue flies, true without missions).
    bool is_EndGame_Check();
    // The settled turn on the last area with the missions met: the ending start, else the blast
    // step and, once no special is left, the result.
    void runLastAreaEnding();
    // The ending start, the celebration and the bonus (PuzzlePlaytutoEnding.cpp,
    // PuzzlePlaytutoEndingBonus.cpp).
    void startLastAreaEnding();
    void Action_AquaSplash();
    void Delay_EndFace_EndingAction();
    void Make_SpecialBlock_GameSuccess();
    // The landing of one bonus line on `cell` (a BlockTypeTuto record of the grid, or null).
    void Make_SpecialBlock_MakeSpecialBlock(platform::Node* line, void* cell);
    void Delay_EndFace2_EndingAction();
    void Make_SpecialBlock_GameSuccess_End();
    // The blast step: true while specials remain to be fired or waited for.
    bool Make_SpecialBlock_GameSuccess_CrashBlock();
    void GameEndAction_Exit();
    // The result and its splash (PuzzlePlaytutoResult.cpp). The demo board sends no analytics.
    void showEndingResult();
    void Action_AquaSplash2();
    void Action_ResultBoom_1();
    void Action_ResultBoom_2();
    void Action_ResultBoom_3();
    void Delay_Result_UI_Action();
    // Instant variants and celebration effects that no demonstration reaches
    // (PuzzlePlaytutoSkips.cpp).
    void Action_Special_Block();
    void Skip_EndGame();
    void Make_SpecialBlock_GameSuccess_Quick();
    void Skip_BlockCreate();
    void Skip_BlockMove();
    void Skip_Check_Block(int row, int col);
    void Skip_SpecialCrash(BlockTypeTuto& cell, int col, int row);
    void Skip_boomCrash2();
    void Play_CompleteAnimation();
    void Play_BackLight1_CompleteAnimation();
    void Play_BackLight2_CompleteAnimation();
    void Play_BackLight3_CompleteAnimation();
    void Play_Charicter_CompleteAnimation();

    // ---- reading the level -------------------------------------------------------------------------
    // The demo set's header, or null; the current area (MapSubIndex), or null.
    static MapDataLight* tutoHeader();
    MapData* currentArea() const;
    // The cells as the runner's --print-board prints them: one line per row, top row first.
    std::string DebugBoardText() const;

    // ---- cell grids [row][column] ------------------------------------------------------------------
    BlockTypeTuto m_Block[kRows][kCols];
    Object_Ice_TypeTuto m_Ice[kRows][kCols];
    TopObjectTuto m_TopObject[kRows][kCols];
    bool m_bUseBlock[kRows][kCols] = {};
    bool m_bTargetCell[kRows][kCols] = {};
    bool m_bMoveLock[kRows][kCols] = {};
    bool m_bStoneHit[kRows][kCols] = {};
    bool m_bStoneHit2[kRows][kCols] = {};
    bool m_bMatchChecked[kRows][kCols] = {};
    bool m_bIceAction[kRows][kCols] = {};
    MoveInfoTuto m_MoveInfo[kRows][kCols];
    platform::Vec2 m_posCell[kRows + 1][kCols + 1];  // ten per row; the tenth entries stay unused

    // ---- lists (the nodes are the node tree's) --------------------------------------------------
    std::vector<platform::SpriteNode*> m_vecMapTile;
    std::vector<platform::SpriteNode*> m_vecConnectImage;
    std::vector<platform::SpriteNode*> m_vecOutGateImage;
    std::vector<platform::Ref<platform::SpriteNode>> m_vecMatchAble;  // retained while listed
    std::vector<Object_StatueTuto> m_vecStatue;
    std::vector<BigBlockInfoTuto*> m_vecBigBlock;  // owning
    std::vector<ArrowEffectTuto*> m_vecArrowEffect;  // owning
    int m_nArrowStep = 0;

    // ---- single nodes and resources -----------------------------------------------------------------
    platform::TextItem* m_pStartLabel = nullptr;
    platform::SpriteNode* m_pHandSprite = nullptr;
    platform::SpriteNode* m_pLogoSprite[24] = {};
    platform::Node* m_pEndingNode = nullptr;
    struct FiveMatchSpine {
        platform::skel::Atlas* atlas = nullptr;
        platform::skel::AttachmentLoader* loader = nullptr;
        platform::skel::SkeletonData* data = nullptr;
        platform::skel::MixData* mix = nullptr;
    } m_FiveMatchSpine;
    platform::ValueMap m_mapRocketParticle1;  // "Particles/roket_effect.plist"
    platform::ValueMap m_mapRocketParticle2;  // "img/particles/roket_effect_2.plist"
    using FrameList = std::vector<platform::Ref<platform::Frame>>;
    FrameList m_vecLightCircleFrame;
    FrameList m_vecWaterShortFrame;
    FrameList m_vecBombFrame;
    FrameList m_vecMoveCircleFrame;
    FrameList m_vecInfectBadFrame;
    FrameList m_vecItemIconFrame;
    FrameList m_vecFrameC;  // the laser frames; nothing fills it

    // ---- counters and flags ---------------------------------------------------------------------------
    int m_nBreakBlock[kColours] = {};
    int m_nBreakBlockAfter[kColours] = {};
    int m_nBreakBoxObject_1After = 0;
    int m_nBreakDropObjectAfter[3] = {};
    int m_nBlockKindCount = 0;
    int m_SelectPos[2] = {};
    int m_MovePos[4] = {};
    int m_nMoveDirection = 0;
    int m_ChangePos[4] = {};
    int m_TapPos[2] = {100, 100};
    int m_eRelayBlockType = 0;
    int m_eRelaySpecialType = 0;
    platform::SpriteNode* m_pSelectSprite = nullptr;
    platform::SpriteNode* m_pSelectSprite2 = nullptr;
    bool m_bComboAction = false;
    bool m_bShuffleMatchCheck = false;
    bool m_bBadInfectionCleared = false;
    bool m_bEndingSpecialMake = false;
    bool m_bStoneCrashed = false;
    bool m_bGoodInfection = false;
    bool m_bThreeLineCrash = false;
    int m_nDeleteScore = kBaseDeleteScore;
    int m_nShuffleCount = 0;
    int m_nShuffleBudget = 0;
    bool m_bStartActionDone = false;
    bool m_bTouchLock = false;
    int m_nRemainMoveCount = 0;
    platform::Node* m_pTutorialNode1 = nullptr;
    platform::Node* m_pTutorialNode2 = nullptr;
    platform::Node* m_pTutorialNode3 = nullptr;
    platform::Node* m_pTutorialNode4 = nullptr;
    platform::Node* m_pTutorialNode5 = nullptr;
    platform::Node* m_pTutorialNode6 = nullptr;
    platform::Node* m_pTutorialNode7 = nullptr;
    // Written and read by one role each.
    platform::Color3B m_colorBlock[9];
    int m_nColorIndex = 0;
    std::vector<platform::Node*> m_vecBonusLine;
    bool m_bEndingBlast = false;
    float m_fEndingBlastDelay = 0.f;

    static constexpr int kBaseDeleteScore = 10;

    // ---- building helpers (PuzzlePlaytutoBuild.cpp, PuzzlePlaytutoBuildLayers.cpp) ---------------
    // The first build's colour balance: given the drawn colour (0-based) and the counts of this
    // pass, the first colour whose count is at least 2 below the drawn one's, else the drawn one;
    // adds 1 to the count of the colour taken. `kinds` colours are looked at (1 to 7).
    static int BalancedColour(int drawn, int counts[kColours], int kinds);
    // The bubble of the stage-7 demonstration on a plain block: a "Bubble" child that wobbles for
    // ever. The first build and the refill both add it.
    void Make_Block_Bubble(platform::Node* block);
    // A sprite of the builders (a missing frame is logged and gives null).
    static platform::SpriteNode* makeBuildSprite(const std::string& frame);
    // After `delay`: shown and scaled to `scale` over 0.5 s with a back-out ease; `hide` hides the
    // piece until then, a piece left visible only settles.
    static void popInPiece(platform::Node* piece, float delay, float scale, bool hide);
    // Logs the visible and window sizes, as the obstacle and top passes do first.
    static void logBuildScreenSizes();

private:
    // A cell the builders fill: it belongs to the board and is not closed.
    bool isBuildCell(int col, int row) const;
    // The block pass of both builds (tiles, outline, then the cell's block-layer code).
    void buildBlockLayer(bool rebuild);
    void buildBlockCell(int col, int row, int code, bool rebuild, int colourCounts[kColours]);
    // Passes of the obstacle layers shared by both builds.
    void buildDropObjects(bool rebuild);
    void buildStoneTiles(bool rebuild);
    void buildButterflies(bool rebuild);
    void buildBottomLayer(bool rebuild);
    // Drops the sprite a cell still references before a pass replaces it.
    void releaseCellSprite(int col, int row);

private:
    // The resets shared by Start_SelectStage, Remake_Game and Remake_Game_Reset.
    void resetLevelCounters();
    // One cell reset as initPuzzle does it (the sprites are not removed).
    void resetCellRecords(bool useBlock);

    // ---- state and life cycle: helpers and members of PuzzlePlaytutoState.cpp ------------------
    // Clears every cell's matched flag.
    void clearMatchChecked();
    // The random colour mission of the unreached start path: a colour in play that no colour
    // mission names, in SelectMissionIndex (0 without a header or without such a colour).
    void pickMissionColour();
    // Draws a colour from 1 to m_nBlockKindCount again while one of the level's first three colour
    // missions names it; 0 without a header, or with a log line when every colour in play is a
    // mission (drawing again would never end). Shared by pickMissionColour and setting_Mission_Info.
    int drawFreeMissionColour() const;
    int m_nStartAreaCount = 0;   // areas built by CreateAction_Start
    float m_fStartScale = 1.f;   // the board's scale when CreateAction_Start ran

protected:
    // ---- falling, connections, refill and the cascade step: helpers of PuzzlePlaytutoFall.cpp,
    //      PuzzlePlaytutoRefill.cpp and PuzzlePlaytutoCascade.cpp ---------------------------------
    // A block that never moves and never feeds a cell: empty, stone tile, butterfly stone, area
    // infection, pinwheel, post box, strong box and its covered cells, or any block under a web lock
    // or a box. Every other block (the types above 20 among them) falls.
    static bool isFixedFallBlock(const BlockTypeTuto& cell);
    // How a block that jumps through a connection arrives at the exit.
    enum class JumpArrival {
        AtRest,     // it came to rest on the entry: resting look, 0.1 s scale to 0.5, fall record
        Entering,   // the refill's jump from an entry: as AtRest, but growing from 0.1
        Sliding,    // the older jump: 0.1 s move to the centre and scale to 0.5, no fall record
    };
    // The jump of the entry's block to the empty exit of a same-area connection: the records are
    // exchanged whole and the sprite stands half its height against the exit's flow.
    void jumpThroughConnection(int entryCol, int entryRow, int exitCol, int exitRow, JumpArrival arrival);
    // Every same-area connection of the current area whose exit is empty and whose entry holds a
    // movable block jumps that block, arriving as asked; true when any jumped.
    bool jumpEntriesToEmptyExits(JumpArrival arrival);
    // A new block of a drawn colour in the empty cell (col, row), standing half its size against
    // `flow` at `scale`, on the board at z 10. `redraw` applies the stage-3 rule, `bubble` the draw of
    // the stage-7 bubble. Returns the sprite (null when its frame is missing; the record then holds
    // the type without a sprite).
    platform::SpriteNode* makeRefillBlock(int col, int row, int flow, bool redraw, bool bubble, float scale);
    // The refill of both versions: every empty create point, then every empty cross-area exit of
    // the previous area. With `withFallRecord` the blocks fall in under their cells' fall records,
    // otherwise they slide in at once. True when any block was made.
    bool refillCells(bool withFallRecord);
    // The comeback of a block at the end of its fall: a squash and a small push along the cell's
    // flow (nothing for a code other than 201 to 204).
    void runLandingBounce(platform::Node* sprite, int flow, const platform::Vec2& centre);
    // The end of a settled turn after the spreads, given the end check's verdict: the move search
    // and the reset of the delete score, the change to the next area, or the last area's ending.
    void finishSettledTurn(bool missionsMet);
    // The lowest row whose block could fall into an empty cell under flow up or down, as
    // MoveTime_at_EmptyBlock last found it (-1: none). Nothing reads it.
    int m_nLowestFeedRow = -1;
};

#undef VELMORA_TUTO_PROPERTY
