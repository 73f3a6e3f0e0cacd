// The demo board's layer obstacles that wear down hit by hit: ice and hidden tiles on the bottom
// layer, stones and butterfly stones in the block layer, the delayed and pending stone hits of a
// move, the statues under hidden tiles and the drop objects that leave at an exit.
//
// The board is made as the popup makes it, with one empty area and a header installed in the level
// reader's demo set; the tests put records and sprites into the cells as the builders leave them
// and call the hits directly between frames. A step due `s` seconds after a call runs in frame
// framesTo(s) after it. The break bursts belong to another file and are not looked at here.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/runner/runner_demo.h"
#include "demo_board_fixture.h"
#include "level/MapData.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace velmora::test {
namespace {

using platform::SpriteNode;
using platform::Vec2;

constexpr int kRows = PuzzlePlaytuto::kRows;
constexpr int kCols = PuzzlePlaytuto::kCols;
// Values for `top` in put(). A web or box lies over a block that keeps its own type, so a covered
// cell still has, say, colour 1 in m_eBlockType and the cover in m_nTopType.
constexpr int kTopWeb = 1;
constexpr int kTopBox = 2;

// The first step of an action comes in the frame after the call, with elapsed time 0. A float time
// such as 1.6f lies a hair above its frame count, hence the tolerance.
int framesTo(float seconds) { return int(std::ceil(double(seconds) * 60.0 - 1e-3)) + 1; }

// Every test starts on a freshly booted game with an empty area. Grids are indexed [row][col]
// while the helpers take (col, row), so putBottom(3, 4, ...) fills m_Ice[4][3].
class DemoBoardIceStonesTest : public DemoBoardFixture {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and the test body is then skipped, so no test runs with
        // m_board or m_area still null.
        ASSERT_TRUE(bootGame());
        step(1);
        m_area = &installDemoArea();
        m_board = makeDemoBoard();
        step(1);
    }

public:
    // These helpers are public because the case table of the pending-hit test calls them through a
    // DemoBoardIceStonesTest reference. TEST_F bodies belong to a derived class, which may not
    // reach protected members through a reference to the base.
    PuzzlePlaytuto* board() const { return m_board; }
    MapData& area() const { return *m_area; }

    // A bottom-layer record of `kind` and `level` with a sprite at the cell centre (z 2).
    SpriteNode* putBottom(int col, int row, int kind, int level, const char* frame = "tile_ice_a0003.png") {
        SpriteNode* sprite = SpriteNode::createWithFrameName(frame);
        // EXPECT and a plain return, because the ASSERT macros work only in functions returning
        // void. A caller that goes on to use the sprite has to check for null itself.
        EXPECT_NE(sprite, nullptr) << frame;
        if (!sprite) return nullptr;
        sprite->setPosition(m_board->m_posCell[row][col]);
        m_board->addChild(sprite, 2);
        // Overwrites the record without taking a former sprite off the board. Tests that use the
        // same cell again remove the old sprite by hand first.
        m_board->m_Ice[row][col] = Object_Ice_TypeTuto{sprite, kind, level};
        return sprite;
    }
    // A block record as the builders leave one; the cell belongs to the board.
    SpriteNode* put(int col, int row, int type, int hp = 0, int top = 0, const char* frame = kDemoBlockFrame) {
        m_board->m_bUseBlock[row][col] = true;
        // hp and top come in the opposite order to put()'s own parameters. Both are ints, so
        // swapping them would still compile and would turn hit points into a cover.
        return putDemoBlock(m_board, col, row, type, 0, top, hp, frame, 2000);
    }
    // The picture is the same whatever hp is. Tests that use this helper look at hit points, flags
    // and the sprite pointer, not at the frame name.
    SpriteNode* putStone(int col, int row, int hp) { return put(col, row, BLOCK_STONE, hp, 0, "tile_stone_a0001.png"); }
    // A 2 x 2 statue anchored on (col, row), its sprite's corner 38 points left of and below the
    // anchor's centre, as the statue pass leaves it.
    Object_StatueTuto& putStatue(int col, int row) {
        SpriteNode* sprite = SpriteNode::createWithFrameName("hidden_object_2x2.png");
        EXPECT_NE(sprite, nullptr);
        if (sprite) {
            // With the anchor at (0, 0) the position set next is the sprite's lower left corner
            // instead of its middle.
            sprite->setAnchorPoint(Vec2(0.f, 0.f));
            sprite->setPosition(m_board->m_posCell[row][col] - Vec2(38.f, 38.f));
            m_board->addChild(sprite, 1);
        }
        // m_bFound is left at its default, which the tests expect to be false until the statue is
        // uncovered.
        Object_StatueTuto statue;
        statue.m_pSprite = sprite;
        statue.m_nKind = 1;
        statue.m_nWidth = 2;
        statue.m_nHeight = 2;
        statue.m_nCol = col;
        statue.m_nRow = row;
        m_board->m_vecStatue.push_back(statue);
        // Refers to the entry inside m_vecStatue, not to the local copy. It must not be used once
        // that entry is gone, which happens when a collected statue has been counted, nor after
        // another statue is pushed.
        return m_board->m_vecStatue.back();
    }

    // Steps to the frame before `frames`, expects `done` false, steps one more and expects it true.
    void expectInFrame(int frames, const std::function<bool()>& done, const std::string& what) {
        // Frames count from the moment of this call, so nothing may be stepped between the hit and
        // the check. For 0.1 s framesTo gives 7: six frames pass with `done` still false, and the
        // seventh must make it true. Being early fails as surely as being late.
        SCOPED_TRACE(what);
        step(frames - 1);
        EXPECT_FALSE(done()) << "one frame early";
        step(1);
        EXPECT_TRUE(done()) << "in frame " << frames;
    }

    // Looks at both pending grids: m_bStoneHit, which serves stones and area infections, and
    // m_bStoneHit2, which serves boxes.
    bool anyFlag() const {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (m_board->m_bStoneHit[r][c] || m_board->m_bStoneHit2[r][c]) return true;
            }
        }
        return false;
    }
    // An emptied cell has lost its sprite pointer and has type, cover, special and hit points back
    // at 0. A leftover in one field is enough to fail.
    static bool cleared(const BlockTypeTuto& cell) {
        return !cell.m_pSprite && cell.m_eBlockType == 0 && cell.m_nTopType == 0 && cell.m_eSpecialType == 0 &&
               cell.m_nHp == 0;
    }

    PuzzlePlaytuto* m_board = nullptr;
    MapData* m_area = nullptr;
};

// ---- ice and hidden tiles ---------------------------------------------------------------------------

TEST_F(DemoBoardIceStonesTest, IceOfLevelThreeWearsDownPictureByPictureAndCountsOnceAfterItsLastHit) {
    PuzzlePlaytuto* b = board();
    SpriteNode* first = putBottom(3, 4, ICE_ICE, 3);
    ASSERT_NE(first, nullptr);
    // A reference to the board's own record, so the changes each hit makes in place can be read
    // here without fetching the cell again.
    Object_Ice_TypeTuto& ice = b->m_Ice[4][3];

    struct Stage {
        int level;
        const char* frame;
    };
    // Held, so a freed picture's memory cannot come back as the next one.
    platform::Ref<SpriteNode> previous(first);
    // Two hits take the level from 3 to 2 and from 2 to 1. Each swaps in a new sprite with the
    // lower picture at the same cell and depth, and the type stays ice.
    for (const Stage& stage : {Stage{2, "tile_ice_a0002.png"}, Stage{1, "tile_ice_a0001.png"}}) {
        SCOPED_TRACE(stage.frame);
        b->Crash_Ice_Object(ice);
        EXPECT_EQ(ice.m_eIceType, ICE_ICE);
        EXPECT_EQ(ice.m_nLevel, stage.level);
        ASSERT_NE(ice.m_pSprite, nullptr);
        EXPECT_NE(ice.m_pSprite, previous.get());
        EXPECT_EQ(ice.m_pSprite->frameName(), stage.frame);
        EXPECT_EQ(ice.m_pSprite->parent(), b);
        EXPECT_EQ(ice.m_pSprite->localZOrder(), 2);
        EXPECT_EQ(ice.m_pSprite->position(), b->m_posCell[4][3]);
        EXPECT_EQ(previous->parent(), nullptr) << "the old picture left";
        previous = ice.m_pSprite;
        // 31 frames, well beyond the 0.1 s after which a count would arrive, so a count wrongly
        // scheduled by this hit would show up in the next line.
        step(framesTo(0.5f));
        EXPECT_EQ(b->getBreakIceObject(), 0) << "standing ice counts nothing";
    }

    // The hit at level 1 empties the record at once, but the counter follows later through a
    // delayed step.
    b->Crash_Ice_Object(ice);
    EXPECT_EQ(ice.m_eIceType, ICE_NONE);
    EXPECT_EQ(ice.m_pSprite, nullptr);
    EXPECT_EQ(previous->parent(), nullptr);
    expectInFrame(framesTo(0.1f), [b] { return b->getBreakIceObject() == 1; }, "the count 0.1 s later");
    step(framesTo(1.f));
    EXPECT_EQ(b->getBreakIceObject(), 1) << "counted once";

    b->Crash_Ice_Object(ice);  // the cell is bare now
    step(framesTo(0.5f));
    EXPECT_EQ(b->getBreakIceObject(), 1);
}

TEST_F(DemoBoardIceStonesTest, BottomKindsOtherThanIceAndHiddenTilesIgnoreTheHit) {
    PuzzlePlaytuto* b = board();
    for (int kind : {ICE_WEEDS, ICE_BAD_INFECTION, ICE_GOOD_INFECTION}) {
        SCOPED_TRACE(kind);
        // Level 2 leaves room to go down, so a hit that wrongly wore these kinds down would change
        // the number or the picture.
        SpriteNode* sprite = putBottom(2, 2, kind, 2);
        b->Crash_Ice_Object(b->m_Ice[2][2]);
        EXPECT_EQ(b->m_Ice[2][2].m_eIceType, kind);
        EXPECT_EQ(b->m_Ice[2][2].m_nLevel, 2);
        EXPECT_EQ(b->m_Ice[2][2].m_pSprite, sprite);
        EXPECT_EQ(sprite->parent(), b);
        // The next kind goes into the same cell and putBottom replaces just the record, so this
        // sprite would otherwise stay on the board.
        sprite->removeFromParent();
    }
    // A record that belongs to no cell and has no sprite: the hit has to return before it touches
    // either.
    Object_Ice_TypeTuto none;
    b->Crash_Ice_Object(none);
    EXPECT_EQ(none.m_eIceType, ICE_NONE);
    EXPECT_EQ(none.m_nLevel, 0);
    step(framesTo(0.5f));
    EXPECT_EQ(b->getBreakIceObject(), 0);
}

TEST_F(DemoBoardIceStonesTest, AHiddenTileOfTwoLayersShowsItsLastLayerThenLeavesWithoutCounting) {
    PuzzlePlaytuto* b = board();
    // Held by a Ref so that parent() can still be read after the hit has taken the sprite off the
    // board. `second` below is held for the same reason.
    const platform::Ref<SpriteNode> first(putBottom(5, 5, ICE_HIDDEN_TILE, 2, "hidden_tiles_02.png"));
    Object_Ice_TypeTuto& tile = b->m_Ice[5][5];
    b->Crash_Ice_Object(tile);
    EXPECT_EQ(tile.m_eIceType, ICE_HIDDEN_TILE);
    EXPECT_EQ(tile.m_nLevel, 1);
    ASSERT_NE(tile.m_pSprite, nullptr);
    EXPECT_EQ(tile.m_pSprite->frameName(), "hidden_tiles_01.png");
    EXPECT_EQ(tile.m_pSprite->localZOrder(), 2);
    EXPECT_EQ(first->parent(), nullptr);
    const platform::Ref<SpriteNode> second(tile.m_pSprite);

    b->Crash_Ice_Object(tile);
    EXPECT_EQ(tile.m_eIceType, ICE_NONE);
    EXPECT_EQ(tile.m_pSprite, nullptr);
    EXPECT_EQ(second->parent(), nullptr);
    // 61 frames, far more than the 7 that ice needs for its count, to show that hidden tiles never
    // reach the ice counter.
    step(framesTo(1.f));
    EXPECT_EQ(b->getBreakIceObject(), 0);
}

// ---- statues --------------------------------------------------------------------------------------------

TEST_F(DemoBoardIceStonesTest, AStatueStaysCoveredWhileAnyOfItsCellsHoldsAnObstacle) {
    PuzzlePlaytuto* b = board();
    struct Cover {
        const char* what;
        std::function<void(int, int)> put;
    };
    // Covers come from three places: the bottom layer (hidden tile, ice), the block's type (drop
    // objects, stones, infection) and the block's top type (web, box). The web and box entries use
    // a plain colour 1 underneath, so it is the cover alone that counts.
    const std::vector<Cover> covers = {
        {"hidden tile", [this](int c, int r) { putBottom(c, r, ICE_HIDDEN_TILE, 1, "hidden_tiles_01.png"); }},
        {"ice", [this](int c, int r) { putBottom(c, r, ICE_ICE, 1); }},
        {"drop object 1", [this](int c, int r) { put(c, r, BLOCK_DROP_OBJECT_1); }},
        {"drop object 2", [this](int c, int r) { put(c, r, BLOCK_DROP_OBJECT_2); }},
        {"drop object 3", [this](int c, int r) { put(c, r, BLOCK_DROP_OBJECT_3); }},
        {"stone", [this](int c, int r) { put(c, r, BLOCK_STONE, 1); }},
        {"butterfly stone", [this](int c, int r) { put(c, r, BLOCK_BUTTERFLY_STONE, 1); }},
        {"area infection", [this](int c, int r) { put(c, r, BLOCK_AREA_INFECTION); }},
        {"web", [this](int c, int r) { put(c, r, 1, 0, kTopWeb); }},
        {"box", [this](int c, int r) { put(c, r, 1, 0, kTopBox); }},
    };
    // Two by two from (3, 3): the statue takes columns 3 and 4 and rows 3 and 4.
    Object_StatueTuto& statue = putStatue(3, 3);
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.what);
        // Puts plain blocks back in all four cells, which wipes a block-layer cover left by the
        // previous round.
        for (int r = 3; r <= 4; ++r) {
            for (int c = 3; c <= 4; ++c) put(c, r, 2);  // plain colours do not cover
        }
        // put() leaves the bottom layer as it is, so the ice or tile record of an earlier round
        // has to be cleared separately.
        b->m_Ice[4][4] = Object_Ice_TypeTuto();
        // A check that looked at the anchor cell alone would miss a cover here and report the
        // statue as free.
        cover.put(4, 4);  // the far corner of the statue
        EXPECT_FALSE(b->Check_Statues_GetAble());
        EXPECT_FALSE(statue.m_bFound);
        EXPECT_FALSE(b->getIsStatueAction());
        if (b->m_Ice[4][4].m_pSprite) b->m_Ice[4][4].m_pSprite->removeFromParent();
    }
    b->m_Ice[4][4] = Object_Ice_TypeTuto();
    put(4, 4, 3);
    // The result alone does not prove a collection. It is also true for a statue already found and
    // when there is no area data, hence the checks of m_bFound and the action flag.
    EXPECT_TRUE(b->Check_Statues_GetAble());
    EXPECT_TRUE(statue.m_bFound);
    EXPECT_TRUE(b->getIsStatueAction());
}

TEST_F(DemoBoardIceStonesTest, AnUncoveredStatueFliesFadesAndCountsAfterItsFlight) {
    PuzzlePlaytuto* b = board();
    Object_StatueTuto& statue = putStatue(2, 5);
    SpriteNode* sprite = statue.m_pSprite;
    ASSERT_NE(sprite, nullptr);

    // The flight time is drawn: draw it once with the same seed to know it.
    platform::random::seed(77);
    // The return value is the drawn flight time in seconds. Seeding again with 77 makes the
    // collection below draw the same one, which holds as long as both calls reach that draw with
    // the generator in the same state.
    const float t = b->Make_GetStatue_Action("hidden_object_2x2.png", Vec2(), 0, 1, 0.f);
    // The fade ends at 0.5 s and the step counts below subtract its frames. A longer flight keeps
    // those counts positive and puts the end of the flight clearly after the fade.
    ASSERT_GT(t, 0.6f);
    platform::random::seed(77);
    EXPECT_TRUE(b->Check_Statues_GetAble());
    EXPECT_TRUE(b->getIsStatueAction());
    EXPECT_TRUE(b->m_vecStatue.front().m_bFound);
    EXPECT_TRUE(b->Check_Statues_GetAble()) << "a found statue is not collected again";

    expectInFrame(framesTo(0.5f), [sprite] { return sprite->opacity() == 0; }, "faded out in 0.5 s");
    EXPECT_TRUE(sprite->isVisible());
    // 31 frames have passed since the collection, and this goes on to the frame before the flight
    // ends. With t = 1 s framesTo gives 61, so 29 more frames lead to frame 60 and the next step
    // is the landing.
    step(framesTo(t) - framesTo(0.5f) - 1);
    EXPECT_TRUE(sprite->isVisible()) << "shown until its flight ends";
    EXPECT_EQ(b->m_vecStatue.size(), 1u);
    step(1);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_TRUE(b->getIsStatueAction()) << "the turn is held until the count";
    // Same reckoning for the count: with t = 1 s it is due in frame 67, so 5 frames after frame 61
    // the statue is still listed, and one more removes it and releases the action flag.
    step(framesTo(t + 0.1f) - framesTo(t) - 1);
    EXPECT_EQ(b->m_vecStatue.size(), 1u);
    step(1);
    EXPECT_TRUE(b->m_vecStatue.empty()) << "counted 0.1 s after the flight";
    EXPECT_FALSE(b->getIsStatueAction());
}

TEST_F(DemoBoardIceStonesTest, WithoutAreaDataNoStatueIsCheckedAndNoExitCollects) {
    PuzzlePlaytuto* b = board();
    Object_StatueTuto& statue = putStatue(4, 4);
    // The drop object stands right on an exit, so with area data present it would be collected.
    // That makes its staying put below meaningful.
    area().OutGatePoint = {Vec2(4.f, 0.f)};
    put(4, 0, BLOCK_DROP_OBJECT_1);
    // The header goes first and the area list afterwards, so that each missing piece is tried by
    // itself: the first check still has an area, the second has neither.
    CMapParser::_sm_SharedMapParser->m_pMapDataLightTuto.reset();
    EXPECT_TRUE(b->Check_Statues_GetAble()) << "no header";
    EXPECT_FALSE(statue.m_bFound);
    CMapParser::_sm_SharedMapParser->m_vecMapDataTuto.clear();
    EXPECT_TRUE(b->Check_Statues_GetAble()) << "no area";
    EXPECT_FALSE(statue.m_bFound);
    EXPECT_FALSE(b->ObjectCheck_Stone_1Type());
    EXPECT_EQ(b->m_Block[0][4].m_eBlockType, BLOCK_DROP_OBJECT_1);
}

// ---- stones and butterfly stones ----------------------------------------------------------------------

TEST_F(DemoBoardIceStonesTest, AStoneHitShowsThePictureOfTheHitPointsLeft) {
    // hp is the value before the hit, while frame and decorations describe the stone after it.
    struct Case {
        int type;
        int hp;
        const char* frame;                    // null: the stone leaves
        std::vector<std::string> decorations;  // named children of a butterfly stone
    };
    // The picture follows the hit points that remain: a plain stone with 4 drops to 3 and shows
    // a0002, with 3 it drops to 2 and shows a0003. At 1 nothing remains and the record is emptied.
    // For butterfly stones the named children change as well as the frame.
    const std::vector<Case> cases = {
        {BLOCK_STONE, 4, "tile_stone_a0002.png", {}},
        {BLOCK_STONE, 3, "tile_stone_a0003.png", {}},
        {BLOCK_STONE, 2, "tile_stone_a0004.png", {}},
        {BLOCK_STONE, 1, nullptr, {}},
        {BLOCK_BUTTERFLY_STONE, 5, "tile_special_05.png", {}},
        {BLOCK_BUTTERFLY_STONE, 4, "tile_special_01.png", {"Sub_4"}},
        {BLOCK_BUTTERFLY_STONE, 3, "tile_special_01.png", {"Sub_2", "Sub_3"}},
        {BLOCK_BUTTERFLY_STONE, 2, "tile_special_05.png", {"Sub_1"}},
    };
    PuzzlePlaytuto* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.type) + " hp " + std::to_string(k.hp));
        // The stone starts with the default block picture instead of its own, so the expected
        // frame can come only from the hit.
        const platform::Ref<SpriteNode> old(put(6, 3, k.type, k.hp));
        ASSERT_TRUE(old);
        const int score = b->getScore();
        BlockTypeTuto& cell = b->m_Block[3][6];
        b->Crash_Stone_Object(cell);
        EXPECT_EQ(old->parent(), nullptr);
        EXPECT_EQ(b->getScore(), score) << "no score";
        // The stone is gone, so the cell has no sprite and the picture checks below would read
        // through a null pointer.
        if (!k.frame) {
            EXPECT_TRUE(cleared(cell));
            continue;
        }
        EXPECT_EQ(cell.m_eBlockType, k.type);
        EXPECT_EQ(cell.m_nHp, k.hp - 1);
        ASSERT_NE(cell.m_pSprite, nullptr);
        EXPECT_EQ(cell.m_pSprite->frameName(), k.frame);
        EXPECT_EQ(cell.m_pSprite->parent(), b);
        EXPECT_EQ(cell.m_pSprite->localZOrder(), 2000);
        EXPECT_EQ(cell.m_pSprite->position(), b->m_posCell[3][6]);
        // Comparing the whole list in order also catches a decoration too many, and for plain
        // stones it demands that there is none.
        std::vector<std::string> names;
        for (platform::Node* child : cell.m_pSprite->children()) names.push_back(child->name());
        EXPECT_EQ(names, k.decorations);
        // Children are placed in their parent's own space, where the middle is half the content
        // size and not the cell's position on the board.
        const Vec2 centre(cell.m_pSprite->contentSize().width * 0.5f, cell.m_pSprite->contentSize().height * 0.5f);
        for (platform::Node* child : cell.m_pSprite->children()) {
            EXPECT_EQ(child->position(), centre) << child->name();
            // Sub_2 stands still. The other decorations run exactly one action each.
            EXPECT_EQ(child->runningActionCount(), child->name() == "Sub_2" ? 0 : 1) << child->name();
        }
    }
}

TEST_F(DemoBoardIceStonesTest, TheShimmerCirclesTheDecorationAroundTheStoneCentre) {
    PuzzlePlaytuto* b = board();
    // Two hit points, so that the hit leaves 1 and the stone gets the Sub_1 decoration.
    put(6, 3, BLOCK_BUTTERFLY_STONE, 2);
    b->Crash_Stone_Object(b->m_Block[3][6]);
    ASSERT_NE(b->m_Block[3][6].m_pSprite, nullptr);
    platform::Node* sub = b->m_Block[3][6].m_pSprite->childByName("Sub_1");
    ASSERT_NE(sub, nullptr);
    const Vec2 centre = sub->position();
    // Three blinks and the pause take 1.9 s; then 0.5 s to the centre + (4, 4).
    step(framesTo(2.4f));
    EXPECT_EQ(sub->position(), centre + Vec2(4.f, 4.f));
    // Half a second in exact frames. The extra frame of framesTo belongs to the start of an
    // action, and this one is already running. The first leg goes to the opposite side, the next
    // one back to the centre.
    step(30);
    EXPECT_EQ(sub->position(), centre - Vec2(4.f, 4.f));
    step(30);
    EXPECT_EQ(sub->position(), centre);
}

TEST_F(DemoBoardIceStonesTest, TheLastHitOnAButterflyStoneFreesItsButterflyCountedAfterItsFlight) {
    PuzzlePlaytuto* b = board();
    const platform::Ref<SpriteNode> old(put(2, 6, BLOCK_BUTTERFLY_STONE, 1));
    b->Crash_Stone_Object(b->m_Block[6][2]);
    EXPECT_TRUE(cleared(b->m_Block[6][2]));
    EXPECT_EQ(old->parent(), nullptr);
    expectInFrame(framesTo(1.6f), [b] { return b->getBreakButterFly() == 1; }, "counted at 1.6 s");
    // Another second of frames, so that a second count for the same butterfly would be noticed.
    step(framesTo(1.f));
    EXPECT_EQ(b->getBreakButterFly(), 1);
}

TEST_F(DemoBoardIceStonesTest, OnlyStonesTakeAStoneHit) {
    PuzzlePlaytuto* b = board();
    for (int type : {1, 7, int(BLOCK_AREA_INFECTION), int(BLOCK_DROP_OBJECT_1)}) {
        SCOPED_TRACE(type);
        // The hit points are given even to kinds that do not wear down, so that a wrong decrement
        // would be visible.
        SpriteNode* sprite = put(1, 1, type, 2);
        b->Crash_Stone_Object(b->m_Block[1][1]);
        EXPECT_EQ(b->m_Block[1][1].m_pSprite, sprite);
        EXPECT_EQ(b->m_Block[1][1].m_nHp, 2);
        EXPECT_EQ(b->m_Block[1][1].m_eBlockType, type);
    }
}

// ---- delayed hits -----------------------------------------------------------------------------------------

TEST_F(DemoBoardIceStonesTest, TheHitModesReachTheirCellsInOrderWithTheirDelays) {
    using Cells = std::vector<std::vector<float>>;  // {column, row, delay}
    // Turns the returned cells into plain number lists, so that a whole result, its order
    // included, can be compared with a literal. Columns and rows are small integers and lose
    // nothing as floats.
    auto cells = [](int col, int row, int mode, float delay) {
        Cells out;
        for (const auto& c : PuzzlePlaytuto::StoneHitCells(col, row, mode, delay)) {
            out.push_back({float(c.col), float(c.row), c.delay});
        }
        return out;
    };
    // Mode 0 adds the cells below and above, mode 1 those to the left and right, and 100 hits the
    // cell alone. The cell itself comes first, and all share the given delay.
    EXPECT_EQ(cells(4, 4, 0, 0.3f), (Cells{{4, 4, 0.3f}, {4, 3, 0.3f}, {4, 5, 0.3f}}));
    EXPECT_EQ(cells(4, 4, 1, 0.3f), (Cells{{4, 4, 0.3f}, {3, 4, 0.3f}, {5, 4, 0.3f}}));
    EXPECT_EQ(cells(4, 4, 100, 0.3f), (Cells{{4, 4, 0.3f}}));
    EXPECT_EQ(cells(0, 8, 0, 0.f), (Cells{{0, 8, 0.f}, {0, 7, 0.f}})) << "the edge cuts the pair";
    EXPECT_EQ(cells(0, 0, 1, 0.f), (Cells{{0, 0, 0.f}, {1, 0, 0.f}}));

    // Mode 2 reaches two cells each way, 5 x 5 = 25. The centre keeps the given delay; the others
    // wait 0.05 s per column and row of distance, without the given delay added. So (2, 2) is 2 +
    // 2 = 4 away and waits 0.2 s, and (2, 3) is 3 away and waits 0.15 s.
    const Cells square = cells(4, 4, 2, 0.3f);
    ASSERT_EQ(square.size(), 25u);
    EXPECT_EQ(square[0], (std::vector<float>{4, 4, 0.3f}));
    EXPECT_EQ(square[1], (std::vector<float>{2, 2, 0.2f})) << "by columns from the left, rows from the bottom";
    EXPECT_EQ(square[2], (std::vector<float>{2, 3, 0.15f}));
    for (const auto& c : square) {
        if (c[0] == 6 && c[1] == 2) {
            EXPECT_FLOAT_EQ(c[2], 0.2f);
        }
        if (c[0] == 3 && c[1] == 4) {
            EXPECT_FLOAT_EQ(c[2], 0.05f);
        }
    }
    // Three cells each way make 7 x 7 = 49. From the corner (0, 0) columns 0 to 3 and rows 0 to 3
    // are left, 4 x 4 = 16.
    EXPECT_EQ(cells(4, 4, 3, 0.f).size(), 49u);
    EXPECT_EQ(cells(0, 0, 3, 0.f).size(), 16u) << "a corner keeps its quarter";
    EXPECT_EQ(cells(4, 4, 4, 0.f).size(), 1u) << "wider modes hit the cell alone";
}

TEST_F(DemoBoardIceStonesTest, DelayedHitsOfASquareLandOnEachStoneAtItsDistance) {
    PuzzlePlaytuto* b = board();
    struct Target {
        int col, row;
        float delay;
    };
    // The delays are columns plus rows from (4, 4), times 0.05 s: (6, 2) and (2, 6) are 4 away,
    // (3, 4) is 1 away. The 0.3 s of the centre is the delay passed to the call, so the centre is
    // hit last.
    const std::vector<Target> targets = {{4, 4, 0.3f}, {6, 2, 0.2f}, {3, 4, 0.05f}, {2, 6, 0.2f}};
    for (const Target& t : targets) putStone(t.col, t.row, 3);
    putStone(7, 4, 3);  // three columns away: outside the square
    put(5, 5, 1);       // a plain block takes nothing

    b->Crash_Stone_Object_Delay(4, 4, 2, 0.3f);
    // Flags go up during the call itself, long before the hits land. They mark a stone as already
    // having a hit on its way.
    for (const Target& t : targets) EXPECT_TRUE(b->m_bStoneHit[t.row][t.col]) << t.col << "," << t.row;
    EXPECT_FALSE(b->m_bStoneHit[4][7]);
    EXPECT_FALSE(b->m_bStoneHit[5][5]);

    // Checks every stone in every frame: (3, 4) must lose its point in frame 4, the two at 0.2 s
    // in frame 13 and the centre in frame 19. The flag has to fall in the same frame as the hit
    // point.
    for (int frame = 1; frame <= framesTo(0.3f); ++frame) {
        step(1);
        for (const Target& t : targets) {
            const bool landed = frame >= framesTo(t.delay);
            EXPECT_EQ(b->m_Block[t.row][t.col].m_nHp, landed ? 2 : 3) << t.col << "," << t.row << " frame " << frame;
            EXPECT_EQ(b->m_bStoneHit[t.row][t.col], !landed) << t.col << "," << t.row << " frame " << frame;
        }
    }
    EXPECT_EQ(b->m_Block[4][7].m_nHp, 3);
    step(framesTo(0.5f));
    for (const Target& t : targets) EXPECT_EQ(b->m_Block[t.row][t.col].m_nHp, 2) << "one hit each";
}

TEST_F(DemoBoardIceStonesTest, APendingStoneIsNotScheduledTwice) {
    PuzzlePlaytuto* b = board();
    putStone(4, 4, 3);
    b->Crash_Stone_Object_Delay(4, 4, 100, 0.2f);
    // Mode 0 includes the cell itself, so with no delay this would hit the stone almost at once if
    // the flag raised by the first call did not hold it back.
    b->Crash_Stone_Object_Delay(4, 4, 0, 0.f);  // reaches it again, sooner
    step(framesTo(0.1f));
    EXPECT_EQ(b->m_Block[4][4].m_nHp, 3) << "the second call scheduled nothing";
    // By now the first call's hit has landed. 2 points left means one hit in all, not two.
    step(framesTo(0.5f));
    EXPECT_EQ(b->m_Block[4][4].m_nHp, 2);

    // A cell flagged by a match is passed over as well.
    putStone(2, 2, 3);
    // Raised by hand, with no hit scheduled behind it, so the stone must stay whole however long
    // the test waits.
    b->m_bStoneHit[2][2] = true;
    b->Crash_Stone_Object_Delay(2, 2, 100, 0.f);
    step(framesTo(0.5f));
    EXPECT_EQ(b->m_Block[2][2].m_nHp, 3);
}

TEST_F(DemoBoardIceStonesTest, ADelayedHitOnACellThatChangedMeanwhileDoesNothing) {
    PuzzlePlaytuto* b = board();
    SpriteNode* sprite = putStone(3, 3, 2);
    b->Crash_Stone_Object_Delay(3, 3, 100, 0.1f);
    // The sprite is unchanged, so comparing sprites would not reveal the change. The hit has to
    // look at the block type again when it lands.
    b->m_Block[3][3].m_eBlockType = 1;  // the cell holds a colour now, on the same sprite
    step(framesTo(0.3f));
    EXPECT_EQ(b->m_Block[3][3].m_pSprite, sprite);
    EXPECT_EQ(b->m_Block[3][3].m_nHp, 2);
    EXPECT_EQ(sprite->parent(), b);
    EXPECT_TRUE(b->m_bStoneHit[3][3]) << "the flag waits for the pass";

    b->Delay_Remove_StoneBlock(nullptr, 9, 0);  // off the board: logged, nothing happens
    EXPECT_TRUE(hasLog("[PuzzlePlaytuto] Delay_Remove_StoneBlock: no cell 9 0"));
}

// ---- the pending hits of a move -------------------------------------------------------------------------

TEST_F(DemoBoardIceStonesTest, AMatchedCellFlagsItselfAndItsNeighboursForBothPasses) {
    PuzzlePlaytuto* b = board();
    // Takes the grid by reference to keep its size, and collects (column, row) pairs row by row
    // from the bottom. The expected lists must follow that order: the cell below comes first, the
    // cell above last.
    auto flagged = [b](bool (&grid)[kRows][kCols]) {
        std::vector<std::pair<int, int>> out;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (grid[r][c]) out.emplace_back(c, r);
            }
        }
        return out;
    };
    using Cells = std::vector<std::pair<int, int>>;
    b->setting_StoneCrashHistory(4, 4, true);
    const Cells cross = {{4, 3}, {3, 4}, {4, 4}, {5, 4}, {4, 5}};
    EXPECT_EQ(flagged(b->m_bStoneHit), cross);
    EXPECT_EQ(flagged(b->m_bStoneHit2), cross);
    // The pass clears the flags even though it hits nothing, and that also gives the next part of
    // the test a clean grid.
    EXPECT_FALSE(b->Crash_Stone_Play()) << "nothing stands there";
    EXPECT_FALSE(anyFlag());

    // In the corner the neighbours left and below are off the board and are dropped, which leaves
    // three cells.
    b->setting_StoneCrashHistory(0, 0, true);
    EXPECT_EQ(flagged(b->m_bStoneHit), (Cells{{0, 0}, {1, 0}, {0, 1}}));
    b->Crash_Stone_Play();

    // With false the matched cell marks just itself, and in the second grid alone: boxes there are
    // still hit, stones and neighbours are not.
    b->setting_StoneCrashHistory(6, 6, false);
    EXPECT_TRUE(flagged(b->m_bStoneHit).empty());
    EXPECT_EQ(flagged(b->m_bStoneHit2), (Cells{{6, 6}}));
    b->Crash_Stone_Play();

    b->setting_StoneCrashHistory(-1, 4, true);
    EXPECT_FALSE(anyFlag());
    EXPECT_TRUE(hasLog("[PuzzlePlaytuto] setting_StoneCrashHistory: no cell -1 4"));
}

TEST_F(DemoBoardIceStonesTest, ThePassHitsEachFlaggedStoneOnceAndClearsEveryFlag) {
    PuzzlePlaytuto* b = board();
    putStone(4, 4, 3);
    put(6, 6, BLOCK_BUTTERFLY_STONE, 3);
    putStone(1, 1, 3);  // not flagged
    // Two matched cells beside the stone: the flags merge into one hit.
    b->setting_StoneCrashHistory(3, 4, true);
    // (3, 4) and (5, 4) both have (4, 4) as a neighbour. A flag is a yes or no, so the stone loses
    // one point, 3 to 2. The next call reaches the butterfly stone at (6, 6) from below.
    b->setting_StoneCrashHistory(5, 4, true);
    b->setting_StoneCrashHistory(6, 5, true);
    EXPECT_TRUE(b->Crash_Stone_Play());
    EXPECT_EQ(b->m_Block[4][4].m_nHp, 2);
    EXPECT_EQ(b->m_Block[6][6].m_nHp, 2);
    EXPECT_EQ(b->m_Block[1][1].m_nHp, 3);
    EXPECT_FALSE(anyFlag());
    EXPECT_FALSE(b->Crash_Stone_Play()) << "a second pass finds nothing pending";
    EXPECT_EQ(b->m_Block[4][4].m_nHp, 2);
}

TEST_F(DemoBoardIceStonesTest, ThePassHitsPendingBoxesWithASpriteAndAreaInfections) {
    struct Case {
        const char* what;
        // Sets up cell (2, 2) through the fixture it is handed, which lets the captureless lambdas
        // in the table use put() and board().
        std::function<void(DemoBoardIceStonesTest&)> set;
        // `hit` is what the pass returns; `infectionHit` is m_bStoneCrashed afterwards, which a
        // box hit leaves false.
        bool hit;
        bool infectionHit;
    };
    const std::vector<Case> cases = {
        {"a boxed block flagged for boxes", [](DemoBoardIceStonesTest& t) {
             t.put(2, 2, 1, 0, kTopBox);
             t.board()->m_bStoneHit2[2][2] = true;
         }, true, false},
        {"a box without its sprite", [](DemoBoardIceStonesTest& t) {
             // A null frame gives a boxed record with no sprite, and the pass must skip it.
             t.put(2, 2, 1, 0, kTopBox, nullptr);
             t.board()->m_bStoneHit2[2][2] = true;
         }, false, false},
        {"a web flagged for boxes", [](DemoBoardIceStonesTest& t) {
             t.put(2, 2, 1, 0, kTopWeb);
             t.board()->m_bStoneHit2[2][2] = true;
         }, false, false},
        {"a box flagged for stones only", [](DemoBoardIceStonesTest& t) {
             // The first grid does not serve boxes, so the flag is cleared without a hit.
             t.put(2, 2, 1, 0, kTopBox);
             t.board()->m_bStoneHit[2][2] = true;
         }, false, false},
        {"an area infection", [](DemoBoardIceStonesTest& t) {
             t.put(2, 2, BLOCK_AREA_INFECTION);
             t.board()->m_bStoneHit[2][2] = true;
         }, true, true},
        {"a plain block", [](DemoBoardIceStonesTest& t) {
             t.put(2, 2, 3);
             t.board()->m_bStoneHit[2][2] = true;
             t.board()->m_bStoneHit2[2][2] = true;
         }, false, false},
    };
    PuzzlePlaytuto* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The infection case raises this flag, so it is lowered before each case to keep a result
        // from carrying over into the next one.
        b->m_bStoneCrashed = false;
        k.set(*this);
        EXPECT_EQ(b->Crash_Stone_Play(), k.hit);
        EXPECT_EQ(b->m_bStoneCrashed, k.infectionHit);
        EXPECT_FALSE(anyFlag());
    }
}

// ---- drop objects at the exits ----------------------------------------------------------------------------

TEST_F(DemoBoardIceStonesTest, DropObjectsAtRestOnAnExitLeaveAndTheFallFollows) {
    PuzzlePlaytuto* b = board();
    // Exits are stored as (column, row), here three cells of the bottom row.
    area().OutGatePoint = {Vec2(2.f, 0.f), Vec2(5.f, 0.f), Vec2(7.f, 0.f)};
    put(2, 0, BLOCK_DROP_OBJECT_1);
    put(5, 0, BLOCK_DROP_OBJECT_3);
    b->m_MoveInfo[0][5].m_bMoving = true;  // still falling onto its exit
    put(7, 0, 2);                          // a colour on an exit stays
    put(3, 0, BLOCK_DROP_OBJECT_2);        // not an exit

    // Log lines written before this point are ignored, so a fall that was logged earlier cannot
    // satisfy the wait below.
    const std::size_t mark = logMark();
    EXPECT_TRUE(b->ObjectCheck_Stone_1Type());
    EXPECT_EQ(b->m_Block[0][2].m_eBlockType, 0) << "collected";
    // One slot per drop object kind: object 1 uses index 0 and object 3, further down, index 2. It
    // goes up when the object leaves the cell, ahead of the final count.
    EXPECT_EQ(b->m_nBreakDropObjectAfter[0], 1);
    EXPECT_EQ(b->m_Block[0][5].m_eBlockType, BLOCK_DROP_OBJECT_3);
    EXPECT_EQ(b->m_Block[0][7].m_eBlockType, 2);
    EXPECT_EQ(b->m_Block[0][3].m_eBlockType, BLOCK_DROP_OBJECT_2);
    // The collection leaves one tagged action waiting, which starts the fall 0.2 s later.
    EXPECT_EQ(b->runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), 1);
    expectInFrame(framesTo(0.2f), [this, mark] { return hasLog("match bug log :: BlockMove_EmptyPos 1", mark); },
                  "the fall 0.2 s later");

    // Once the falling one comes to rest it leaves too.
    b->m_MoveInfo[0][5].m_bMoving = false;
    EXPECT_TRUE(b->ObjectCheck_Stone_1Type());
    EXPECT_EQ(b->m_Block[0][5].m_eBlockType, 0);
    EXPECT_EQ(b->m_nBreakDropObjectAfter[2], 1);

    // The second collection has scheduled a fall of its own. It is cancelled here so that the
    // count of 0 below speaks for the last call alone.
    b->stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
    EXPECT_FALSE(b->ObjectCheck_Stone_1Type()) << "the exits are empty now";
    EXPECT_EQ(b->runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), 0);
}

// ---- the demonstration levels ----------------------------------------------------------------------------

// The demonstration levels of these obstacles, built from their shipped files on a bare demo board
// and played with their scripted move: the move reaches the obstacle the level puts for it.
class DemoObstacleLevelsTest : public GameFixture {
protected:
    // The ASSERT makes this a void function and leaves only boot() when it fails, so the caller
    // wraps it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void boot() {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(2);
    }
};

TEST_F(DemoObstacleLevelsTest, EachScriptedMoveReachesTheObstacleItsLevelPuts) {
    using velmora::runner::DemoBoard;
    using velmora::runner::DemoMove;
    struct Case {
        int level;
        DemoMove move;
        // `before` proves that the level really puts the obstacle there; without it, a count of 0
        // afterwards could come from a level that never had one.
        std::function<void(PuzzlePlaytuto&)> before;  // the obstacle as built
        std::function<void(PuzzlePlaytuto&)> after;   // once the move has played out
    };
    auto countType = [](const PuzzlePlaytuto& b, int type) {
        int n = 0;
        for (const auto& row : b.m_Block) {
            for (const BlockTypeTuto& cell : row) n += cell.m_eBlockType == type ? 1 : 0;
        }
        return n;
    };
    auto countBottom = [](const PuzzlePlaytuto& b, int kind) {
        int n = 0;
        for (const auto& row : b.m_Ice) {
            for (const Object_Ice_TypeTuto& cell : row) n += cell.m_eIceType == kind ? 1 : 0;
        }
        return n;
    };
    const std::vector<Case> cases = {
        {141, {false, 4, 5, 4, 4},
         [&](PuzzlePlaytuto& b) { EXPECT_EQ(countType(b, BLOCK_BUTTERFLY_STONE), 3); },
         [&](PuzzlePlaytuto& b) {
             // The two one-hit stones beside the match are freed; every butterfly is either
             // counted or still standing.
             EXPECT_GE(b.getBreakButterFly(), 2);
             // Three stones were built. A stone that left without its butterfly being counted, or
             // one counted twice, would break this sum.
             EXPECT_EQ(b.getBreakButterFly() + countType(b, BLOCK_BUTTERFLY_STONE), 3);
         }},
        {201, {false, 4, 4, 5, 4},
         [&](PuzzlePlaytuto& b) { EXPECT_EQ(countType(b, BLOCK_DROP_OBJECT_1), 1); },
         [&](PuzzlePlaytuto& b) {
             EXPECT_EQ(countType(b, BLOCK_DROP_OBJECT_1), 0) << "it left through its exit";
             EXPECT_EQ(b.getBreakDropObject_1(), 1) << "counted once its flight landed";
             // The waiting count has been handed over: it rose when the object left its cell and
             // is back at 0 once the object is counted.
             EXPECT_EQ(b.m_nBreakDropObjectAfter[0], 0);
         }},
        {321, {true, 4, 4, 0, 0},
         [&](PuzzlePlaytuto& b) {
             EXPECT_EQ(b.m_vecStatue.size(), 1u);
             EXPECT_EQ(countBottom(b, ICE_HIDDEN_TILE), 4);
         },
         [&](PuzzlePlaytuto& b) {
             EXPECT_EQ(countBottom(b, ICE_HIDDEN_TILE), 0);
             EXPECT_TRUE(b.m_vecStatue.empty()) << "collected and counted";
             EXPECT_FALSE(b.getIsStatueAction());
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("demo level " + std::to_string(k.level));
        // Nothing has been booted yet in the first round, so there is nothing to take down.
        if (&k != &cases.front()) harness().teardown();  // each level on a fresh game
        ASSERT_NO_FATAL_FAILURE(boot());
        {
            // The inner braces end the demo's life before the next round tears down the game it
            // was built in.
            DemoBoard demo(k.level, k.move);
            // make() returns a text that serves as the failure message if the board was not built.
            const std::string built = demo.make(runtime().frameIndex());
            ASSERT_TRUE(demo.built()) << built;
            k.before(*demo.board());
            // 600 frames are ten seconds at 60 frames a second, time for the move, the falls and
            // the delayed counts to finish. The demo gets its turn after each step, with the index
            // of the frame just run.
            for (int f = 0; f < 60 * 10; ++f) {
                step(1);
                demo.afterFrame(runtime().frameIndex(), false);
            }
            EXPECT_TRUE(demo.moveMade());
            // The board must have come to rest at least once, otherwise `after` could be reading
            // it halfway through the move.
            EXPECT_GE(demo.settles(), 1);
            k.after(*demo.board());
        }
    }
}

}  // namespace
}  // namespace velmora::test
