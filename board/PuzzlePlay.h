#pragma once
// The match-3 board: one node that holds the state of the level being played.
//
// Ownership: the root game layer allocates the board once with a plain `new (std::nothrow)`,
// calls initPuzzle() and adds it as its child at local z 1. The allocation's own reference is
// the root layer's to drop (it keeps the board for the whole run and releases that reference in
// its destructor); the child reference keeps the board in the tree. Every other code reaches the
// board through GameManager::getPuzzlePlay and never releases it.
#include <vector>

#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/node.h"

namespace platform {
class SpriteNode;
}

// What a cell holds.
enum ENUM_BLOCK_TYPE : int {
    BLOCK_EMPTY = 0,
    BLOCK_COLOR_1 = 1,
    BLOCK_COLOR_2 = 2,
    BLOCK_COLOR_3 = 3,
    BLOCK_COLOR_4 = 4,
    BLOCK_COLOR_5 = 5,
    BLOCK_COLOR_6 = 6,
    BLOCK_BALLOON = 7,
    BLOCK_DROP_OBJECT_1 = 8,
    BLOCK_STONE = 9,
    BLOCK_BUTTERFLY_STONE = 10,
    BLOCK_AREA_INFECTION = 11,
    BLOCK_BOX_OBJECT = 12,
    BLOCK_DROP_OBJECT_2 = 13,
    BLOCK_DROP_OBJECT_3 = 14,
    BLOCK_PET_SNACK = 15,
    BLOCK_PINWHEEL = 16,
    BLOCK_POST_BOX = 17,
    BLOCK_PIG = 18,
    BLOCK_STRONG_BOX = 19,
    BLOCK_STRONG_BOX_PART = 20,
    BLOCK_COOKIE_CABINET = 21,
    BLOCK_COOKIE_CABINET_PART = 22,
    BLOCK_MAGIC_HAT = 23,
    BLOCK_BIRD_HOUSE = 24,
    BLOCK_BIRD_HOUSE_PART = 25,
    BLOCK_BUSH = 26,
    BLOCK_BUSH_PART = 27,
    BLOCK_WHITE_CHOCOLATE = 28,
    BLOCK_COIN = 31,
    BLOCK_DYNAMITE_CAKE = 32,
    BLOCK_DYNAMITE_CAKE_PART = 33,
    BLOCK_VASE = 34,
};

// The special kind carried by a block.
enum ENUM_SPECIAL_BLOCK_TYPE : int {
    SPECIAL_NONE = 0,
    SPECIAL_ROW = 1,
    SPECIAL_COLUMN = 2,
    SPECIAL_BOMB = 5,
    SPECIAL_BOTTOM_HIT_1 = 6,
    SPECIAL_BOTTOM_HIT_2 = 7,
    SPECIAL_FIVE_MATCH = 8,
    SPECIAL_FISH = 9,
};

// The bottom-layer object of a cell.
enum ENUM_OBJECT_ICE : int {
    ICE_NONE = 0,
    ICE_ICE = 1,
    ICE_WEEDS = 2,
    ICE_BAD_INFECTION = 3,
    ICE_GOOD_INFECTION = 4,
    ICE_HIDDEN_TILE = 5,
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

class PuzzlePlay : public platform::Node {
public:
    static constexpr int kRows = 9;
    static constexpr int kCols = 9;
    // Entries per row of the cell-centre table (one more than the columns).
    static constexpr int kBlockPosPerRow = 10;
    // Per-colour counters: block types 1 to 7 (colours 1 to 6; 7 the balloon).
    static constexpr int kBreakBlockKinds = 7;

    PuzzlePlay();
    ~PuzzlePlay() override;
    const char* typeName() const override { return "PuzzlePlay"; }

    // One-time set-up after construction; the result is not used by the caller.
    bool initPuzzle();

    // ---- level life cycle -------------------------------------------------------------------
    void Start_SelectStage(int mapIndex);
    // Empties the board and clears the playing flag.
    void ClearMap();
    void Skip_EndGame();

    // ---- touch ------------------------------------------------------------------------------
    bool TouchBegin_CheckPuzzle(platform::Touch* touch);
    void TouchMove_CheckPuzzle(platform::Touch* touch);
    void TouchEnd_CheckPuzzle(platform::Touch* touch);

    // ---- tutorial hooks ---------------------------------------------------------------------
    void Tutorial_MoveBlock(int col1, int row1, int col2, int row2);
    void fnTutorialDelay_SpecialCrash_for_UseItem(int col, int row);

    // ---- start items ------------------------------------------------------------------------
    void setting_StartItem_Action();
    void fnButlerApply();
    void StartItem_Action_End();

    // ---- shuffle item -----------------------------------------------------------------------
    void fnSuffleInit();
    void fnSuffleProduction();
    void fnSuffleFinish();

    // ---- state ------------------------------------------------------------------------------
    virtual bool getIsPlayGame() const { return m_bIsPlayGame; }
    virtual void setIsPlayGame(bool v) { m_bIsPlayGame = v; }
    virtual bool getIsEnddingAquaSplash() const { return m_bIsEnddingAquaSplash; }
    virtual void setIsEnddingAquaSplash(bool v) { m_bIsEnddingAquaSplash = v; }
    virtual bool getIsEnddingAction() const { return m_bIsEnddingAction; }
    virtual void setIsEnddingAction(bool v) { m_bIsEnddingAction = v; }
    virtual int getMapIndex() const { return m_nMapIndex; }
    virtual void setMapIndex(int v) { m_nMapIndex = v; }
    virtual bool getMoving() const { return m_bMoving; }
    virtual void setMoving(bool v) { m_bMoving = v; }
    virtual bool getEqualCrashAnimation() const { return m_bEqualCrashAnimation; }
    virtual void setEqualCrashAnimation(bool v) { m_bEqualCrashAnimation = v; }
    virtual bool getIsBalloonAction() const { return m_bIsBalloonAction; }
    virtual void setIsBalloonAction(bool v) { m_bIsBalloonAction = v; }
    virtual bool getMatch3ClearCheck() const { return m_bMatch3ClearCheck; }
    virtual void setMatch3ClearCheck(bool v) { m_bMatch3ClearCheck = v; }
    virtual bool getUseItemTutorial() const { return m_bUseItemTutorial; }
    virtual void setUseItemTutorial(bool v) { m_bUseItemTutorial = v; }
    virtual int getScore() const { return m_nScore; }
    virtual void setScore(int v) { m_nScore = v; }
    // Moves the player has used in the level; lowering it gives moves back.
    virtual int getUserMoveCount() const { return m_nUserMoveCount; }
    virtual void setUserMoveCount(int v) { m_nUserMoveCount = v; }

    // ---- mission counters -------------------------------------------------------------------
    virtual int getBreakIceObject() const { return m_nBreakIceObject; }
    virtual void setBreakIceObject(int v) { m_nBreakIceObject = v; }
    virtual int getBreakDropObject_1() const { return m_nBreakDropObject_1; }
    virtual void setBreakDropObject_1(int v) { m_nBreakDropObject_1 = v; }
    virtual int getBreakDropObject_2() const { return m_nBreakDropObject_2; }
    virtual void setBreakDropObject_2(int v) { m_nBreakDropObject_2 = v; }
    virtual int getBreakDropObject_3() const { return m_nBreakDropObject_3; }
    virtual void setBreakDropObject_3(int v) { m_nBreakDropObject_3 = v; }
    virtual int getBreakSpecialLineHeight() const { return m_nBreakSpecialLineHeight; }
    virtual void setBreakSpecialLineHeight(int v) { m_nBreakSpecialLineHeight = v; }
    virtual int getBreakSpecialLineWidth() const { return m_nBreakSpecialLineWidth; }
    virtual void setBreakSpecialLineWidth(int v) { m_nBreakSpecialLineWidth = v; }
    virtual int getBreakSpecialBoom() const { return m_nBreakSpecialBoom; }
    virtual void setBreakSpecialBoom(int v) { m_nBreakSpecialBoom = v; }
    virtual int getBreakSpecialFiveCrash() const { return m_nBreakSpecialFiveCrash; }
    virtual void setBreakSpecialFiveCrash(int v) { m_nBreakSpecialFiveCrash = v; }
    virtual int getBreakSpecialFish() const { return m_nBreakSpecialFish; }
    virtual void setBreakSpecialFish(int v) { m_nBreakSpecialFish = v; }
    virtual int getBreakBoxObject_1() const { return m_nBreakBoxObject_1; }
    virtual void setBreakBoxObject_1(int v) { m_nBreakBoxObject_1 = v; }
    virtual int getBreakButterFly() const { return m_nBreakButterFly; }
    virtual void setBreakButterFly(int v) { m_nBreakButterFly = v; }
    virtual int getBreakPetSnackCount() const { return m_nBreakPetSnackCount; }
    virtual void setBreakPetSnackCount(int v) { m_nBreakPetSnackCount = v; }
    virtual int getBreakPinWheelCount() const { return m_nBreakPinWheelCount; }
    virtual void setBreakPinWheelCount(int v) { m_nBreakPinWheelCount = v; }
    virtual int getBreakMailBoxCount() const { return m_nBreakMailBoxCount; }
    virtual void setBreakMailBoxCount(int v) { m_nBreakMailBoxCount = v; }
    virtual int getBreakSpecialPigCount() const { return m_nBreakSpecialPigCount; }
    virtual void setBreakSpecialPigCount(int v) { m_nBreakSpecialPigCount = v; }
    virtual int getBreakCabinetCount() const { return m_nBreakCabinetCount; }
    virtual void setBreakCabinetCount(int v) { m_nBreakCabinetCount = v; }
    virtual int getBreakCoinCount() const { return m_nBreakCoinCount; }
    virtual void setBreakCoinCount(int v) { m_nBreakCoinCount = v; }
    virtual int getBreakVaseCount() const { return m_nBreakVaseCount; }
    virtual void setBreakVaseCount(int v) { m_nBreakVaseCount = v; }
    virtual int getBreakDropObject_1After() const { return m_nBreakDropObject_1After; }
    virtual void setBreakDropObject_1After(int v) { m_nBreakDropObject_1After = v; }
    virtual int getBreakDropObject_2After() const { return m_nBreakDropObject_2After; }
    virtual void setBreakDropObject_2After(int v) { m_nBreakDropObject_2After = v; }
    virtual int getBreakDropObject_3After() const { return m_nBreakDropObject_3After; }
    virtual void setBreakDropObject_3After(int v) { m_nBreakDropObject_3After = v; }
    virtual int getBreakBoxObject_1After() const { return m_nBreakBoxObject_1After; }
    virtual void setBreakBoxObject_1After(int v) { m_nBreakBoxObject_1After = v; }
    virtual int getBreakButterFly_After() const { return m_nBreakButterFly_After; }
    virtual void setBreakButterFly_After(int v) { m_nBreakButterFly_After = v; }
    virtual int getBreakPetSnackCount_After() const { return m_nBreakPetSnackCount_After; }
    virtual void setBreakPetSnackCount_After(int v) { m_nBreakPetSnackCount_After = v; }
    virtual int getBreakPinWheelCount_After() const { return m_nBreakPinWheelCount_After; }
    virtual void setBreakPinWheelCount_After(int v) { m_nBreakPinWheelCount_After = v; }
    virtual int getBreakMailBoxCount_After() const { return m_nBreakMailBoxCount_After; }
    virtual void setBreakMailBoxCount_After(int v) { m_nBreakMailBoxCount_After = v; }
    virtual int getBreakCoinCount_After() const { return m_nBreakCoinCount_After; }
    virtual void setBreakCoinCount_After(int v) { m_nBreakCoinCount_After = v; }

    // Removed blocks of block type 1 to 7 and their twins; 0 for any other type.
    int getBreakBlockCount(int blockType) const;
    int getBreakBlockCount_After(int blockType) const;

    // ---- counting ---------------------------------------------------------------------------
    // Cells holding that block type and special kind (type 0: any type).
    int getBlockCount(ENUM_BLOCK_TYPE type, ENUM_SPECIAL_BLOCK_TYPE special) const;
    // Cells whose bottom layer is of that kind.
    int getIceBlockCount(ENUM_OBJECT_ICE kind) const;
    // Statues of that kind (0 to 2).
    int getStatueCount(int kind) const;
    // Big blocks of that type with hit points left.
    int getBigBoxCount_at_BoxType(ENUM_BLOCK_TYPE type) const;
    // Hit points left, summed over the big blocks of that type.
    int fnGetAllBigBoxHPAddUpAtBoxType(ENUM_BLOCK_TYPE type) const;

    // Centre of cell (col, row) in board space from the cell-centre table; (0, 0) (logged) for
    // an index outside the table.
    platform::Vec2 getBlockPos(int col, int row) const;
    // The big blocks of the area, in creation order (owned by the board).
    const std::vector<BigBlockInfo*>& getBigBlocks() const { return BigBlocks; }

    // ---- board data -------------------------------------------------------------------------
    // Block layer, [row][column]; row 0 is the bottom row.
    BlockType Blocks[kRows][kCols];
    // Cell centres in board space, [row][entry], ten entries per row.
    platform::Vec2 BlockPos[kRows][kBlockPosPerRow];
    // Owned; deleted when the board is cleared.
    std::vector<BigBlockInfo*> BigBlocks;
    int BreakBlockCount[kBreakBlockKinds] = {};
    int BreakBlockCount_After[kBreakBlockKinds] = {};

    // ---- calls recorded for the callers' tests ----------------------------------------------
    int getStartSelectStageCount() const { return m_nStartSelectStageCount; }
    int getClearMapCount() const { return m_nClearMapCount; }

private:
    void deleteBigBlocks();

    bool m_bIsPlayGame = false;
    bool m_bIsEnddingAquaSplash = false;
    bool m_bIsEnddingAction = false;
    int m_nMapIndex = 1;
    bool m_bMoving = false;
    bool m_bEqualCrashAnimation = false;
    bool m_bIsBalloonAction = false;
    bool m_bMatch3ClearCheck = false;
    bool m_bUseItemTutorial = false;
    int m_nScore = 0;
    int m_nUserMoveCount = 0;

    int m_nBreakIceObject = 0;
    int m_nBreakDropObject_1 = 0;
    int m_nBreakDropObject_2 = 0;
    int m_nBreakDropObject_3 = 0;
    int m_nBreakSpecialLineHeight = 0;
    int m_nBreakSpecialLineWidth = 0;
    int m_nBreakSpecialBoom = 0;
    int m_nBreakSpecialFiveCrash = 0;
    int m_nBreakSpecialFish = 0;
    int m_nBreakBoxObject_1 = 0;
    int m_nBreakButterFly = 0;
    int m_nBreakPetSnackCount = 0;
    int m_nBreakPinWheelCount = 0;
    int m_nBreakMailBoxCount = 0;
    int m_nBreakSpecialPigCount = 0;
    int m_nBreakCabinetCount = 0;
    int m_nBreakCoinCount = 0;
    int m_nBreakVaseCount = 0;
    int m_nBreakDropObject_1After = 0;
    int m_nBreakDropObject_2After = 0;
    int m_nBreakDropObject_3After = 0;
    int m_nBreakBoxObject_1After = 0;
    int m_nBreakButterFly_After = 0;
    int m_nBreakPetSnackCount_After = 0;
    int m_nBreakPinWheelCount_After = 0;
    int m_nBreakMailBoxCount_After = 0;
    int m_nBreakCoinCount_After = 0;

    int m_nStartSelectStageCount = 0;
    int m_nClearMapCount = 0;
};
