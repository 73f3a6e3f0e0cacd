// The demo board's mission counters and what aims with them: the counter call-backs and their
// in-flight counts, the statue collection, the count queries, the target search by mission kind,
// the landings of a shot or a fish missile (and that they leave the game's bubble-gun flag alone),
// the bubble-gun shot, the three items started from the touch end, and the demonstration levels
// whose moves make and fire line clearers and bombs.
//
// The special firings, the stone hits and the colour clear belong to other files; the tests observe
// the records, the flags, the scheduled actions and the sounds around those calls.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "demo_board_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/action_runner.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

using platform::SpriteNode;
using platform::Vec2;
using Cells = std::vector<Vec2>;

// Frames from a call made between frames to the frame in which a step due `seconds` after it runs.
int framesTo(float seconds) { return int(seconds * 60.f + 0.5f) + 1; }

// Each pair is column then row, stored as x and y. The board's own arrays are indexed the other
// way round, so cells({{4, 3}}) names the cell that m_Block[3][4] holds.
Cells cells(std::initializer_list<std::pair<int, int>> list) {
    Cells out;
    for (const auto& p : list) out.emplace_back(float(p.first), float(p.second));
    return out;
}

// Every test here gets a freshly booted game and a demo board of its own, so a test may leave
// flags, lists and running actions behind. The tests that loop over a table share one board
// between their rows and have to undo each row themselves.
class DemoBoardMissionsTest : public velmora::test::DemoBoardFixture {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp before the board exists, and the framework then skips
        // the test body, so no test runs with a null m_board.
        ASSERT_TRUE(bootGame());
        step(1);
        m_board = makeDemoBoard();
        // One frame after creation lets whatever the new board starts at once happen before a test
        // takes its log mark or counts running actions.
        step(1);
    }

    PuzzlePlaytuto* board() const { return m_board; }

    // Arguments run column, row while the arrays are written [row][col]. A top of 0 is an
    // uncovered block; the tests below use 1 for a web and 2 for a box. The cell is also marked as
    // used, because the board keeps that flag apart from the block record.
    SpriteNode* put(int col, int row, int type, int special = 0, int top = 0) {
        SpriteNode* sprite = putDemoBlock(m_board, col, row, type, special, top);
        EXPECT_NE(sprite, nullptr);
        m_board->m_bUseBlock[row][col] = true;
        return sprite;
    }
    // A record without a sprite (a bare type, as an obstacle's builder may leave it).
    void putBare(int col, int row, int type) {
        putDemoBlock(m_board, col, row, type, 0, 0, 0, nullptr);
        m_board->m_bUseBlock[row][col] = true;
    }
    // Empties the record but does not itself reset m_bUseBlock, so the cell stays part of the
    // board and can be filled again by put.
    void clearCell(int col, int row) { putDemoBlock(m_board, col, row, 0, 0, 0, 0, nullptr); }

    std::uint64_t frame() const { return runtime().frameIndex(); }
    // Looks at the board's direct children alone and wants the exact frame name; children that are
    // no sprites fall out at the cast. The pointers are plain, so a caller that reads a sprite
    // after it may have left the board must hold a Ref to it.
    std::vector<SpriteNode*> spritesOf(const std::string& frameName) const {
        std::vector<SpriteNode*> out;
        for (platform::Node* child : m_board->children()) {
            auto* s = dynamic_cast<SpriteNode*>(child);
            if (s && s->frameName() == frameName) out.push_back(s);
        }
        return out;
    }

    // Starts of the fall (BlockMove_EmptyPos) since the mark.
    int fallStarts(std::size_t mark) const { return countLog("match bug log :: BlockMove_EmptyPos 1", mark); }

    // Set in SetUp and reached through board() in the test bodies; the helpers above use it
    // directly and need SetUp to have passed.
    PuzzlePlaytuto* m_board = nullptr;
};

// ---- counters -------------------------------------------------------------------------------------

TEST_F(DemoBoardMissionsTest, EachCallBackCountsOneAndLowersItsInFlightCountNeverBelowZero) {
    // Bundles a call-back with the two numbers it may change. inFlight returns a pointer rather
    // than a value so that the test can also set the count before the call.
    struct Case {
        const char* name;
        std::function<void(PuzzlePlaytuto*)> call;
        std::function<int(PuzzlePlaytuto*)> counter;
        std::function<int*(PuzzlePlaytuto*)> inFlight;  // null: none
    };
    const std::vector<Case> cases = {
        {"ice", [](PuzzlePlaytuto* b) { b->UpCount_BreakIceBlock(); },
         [](PuzzlePlaytuto* b) { return b->getBreakIceObject(); }, nullptr},
        {"butterfly", [](PuzzlePlaytuto* b) { b->UpCount_BreakButterFly(); },
         [](PuzzlePlaytuto* b) { return b->getBreakButterFly(); }, nullptr},
        {"drop 1", [](PuzzlePlaytuto* b) { b->UpCount_BreakClock(); },
         [](PuzzlePlaytuto* b) { return b->getBreakDropObject_1(); },
         [](PuzzlePlaytuto* b) { return &b->m_nBreakDropObjectAfter[0]; }},
        {"drop 2", [](PuzzlePlaytuto* b) { b->UpCount_BreakClock_2(); },
         [](PuzzlePlaytuto* b) { return b->getBreakDropObject_2(); },
         [](PuzzlePlaytuto* b) { return &b->m_nBreakDropObjectAfter[1]; }},
        {"drop 3", [](PuzzlePlaytuto* b) { b->UpCount_BreakClock_3(); },
         [](PuzzlePlaytuto* b) { return b->getBreakDropObject_3(); },
         [](PuzzlePlaytuto* b) { return &b->m_nBreakDropObjectAfter[2]; }},
        {"box", [](PuzzlePlaytuto* b) { b->UpCount_BreakBoxKey(); },
         [](PuzzlePlaytuto* b) { return b->getBreakBoxObject_1(); },
         [](PuzzlePlaytuto* b) { return &b->m_nBreakBoxObject_1After; }},
    };
    // The seven colours are appended to a copy in a loop, since their call-backs are separate
    // methods while their counters are slots of one array.
    std::vector<Case> all = cases;
    // Order matters: entry i must be the call-back whose counter is m_nBreakBlock[i], so
    // UpCount_BreakBlock1 is paired with slot 0 and UpCount_BreakBlock7 with slot 6.
    const std::function<void(PuzzlePlaytuto*)> colourCalls[] = {
        [](PuzzlePlaytuto* b) { b->UpCount_BreakBlock1(); }, [](PuzzlePlaytuto* b) { b->UpCount_BreakBlock2(); },
        [](PuzzlePlaytuto* b) { b->UpCount_BreakBlock3(); }, [](PuzzlePlaytuto* b) { b->UpCount_BreakBlock4(); },
        [](PuzzlePlaytuto* b) { b->UpCount_BreakBlock5(); }, [](PuzzlePlaytuto* b) { b->UpCount_BreakBlock6(); },
        [](PuzzlePlaytuto* b) { b->UpCount_BreakBlock7(); },
    };
    static const char* kColourNames[] = {"colour 1", "colour 2", "colour 3", "colour 4",
                                         "colour 5", "colour 6", "colour 7"};
    for (int i = 0; i < 7; ++i) {
        // i is captured by value because the lambdas run long after this loop has ended.
        all.push_back({kColourNames[i], colourCalls[i], [i](PuzzlePlaytuto* b) { return b->m_nBreakBlock[i]; },
                       [i](PuzzlePlaytuto* b) { return &b->m_nBreakBlockAfter[i]; }});
    }

    PuzzlePlaytuto* b = board();
    for (const Case& k : all) {
        SCOPED_TRACE(k.name);
        // Every other counter must stay as it is: take a snapshot of all of them.
        auto snapshot = [&] {
            // Two numbers per case, so case j has its counter at 2 * j and its in-flight count at
            // 2 * j + 1. A case without an in-flight count still adds a 0 to keep that spacing.
            std::vector<int> v;
            for (const Case& o : all) {
                v.push_back(o.counter(b));
                v.push_back(o.inFlight ? *o.inFlight(b) : 0);
            }
            return v;
        };
        // Starting from 1 makes the two calls below cover both paths: the first takes the count
        // from 1 to 0, the second finds 0 and must not take it to -1.
        if (k.inFlight) *k.inFlight(b) = 1;
        const int before = k.counter(b);
        // Taken after the in-flight count was set and before the calls, so a difference found
        // later can come from the two calls alone.
        std::vector<int> others = snapshot();
        k.call(b);
        k.call(b);
        EXPECT_EQ(k.counter(b), before + 2);
        if (k.inFlight) {
            EXPECT_EQ(*k.inFlight(b), 0) << "one landing lowers it, the next leaves it at 0";
        }
        std::vector<int> now = snapshot();
        for (std::size_t j = 0; j < all.size(); ++j) {
            // This compares pointers, not text. It works because k is itself an element of all, so
            // its name pointer equals the one at its own index, and the case under test is left
            // out of the comparison.
            if (all[j].name == k.name) continue;
            EXPECT_EQ(now[2 * j], others[2 * j]) << all[j].name;
            EXPECT_EQ(now[2 * j + 1], others[2 * j + 1]) << all[j].name;
        }
    }
}

// Follows one object of the second kind through both numbers: the deletion raises the in-flight
// slot at once, and the visible counter waits for the landing, which moves the one from the first
// to the second.
TEST_F(DemoBoardMissionsTest, ACollectedDropObjectCountsWhenItsFlightLands) {
    PuzzlePlaytuto* b = board();
    put(3, 3, BLOCK_DROP_OBJECT_2);
    b->Delete_Block_Action(3, 3, 0.f);
    EXPECT_EQ(b->m_nBreakDropObjectAfter[1], 1) << "in flight";
    EXPECT_EQ(b->getBreakDropObject_2(), 0);
    // Four seconds of frames, a generous wait: the test fixes the result of the landing and not
    // its exact time.
    step(60 * 4);
    EXPECT_EQ(b->getBreakDropObject_2(), 1);
    EXPECT_EQ(b->m_nBreakDropObjectAfter[1], 0);
    // The neighbouring kinds are read too, so a landing that used the wrong slot would show.
    EXPECT_EQ(b->getBreakDropObject_1(), 0);
    EXPECT_EQ(b->getBreakDropObject_3(), 0);
}

// ---- the statue collection -----------------------------------------------------------------------

TEST_F(DemoBoardMissionsTest, TheCollectionDropsEveryHiddenStatueAndStartsTheFallWhenTheBoardWasStill) {
    // A row describes the statue list and the board's state before the call, then what must be
    // left. left counts records and not sprites, so a record without a sprite is part of it.
    struct Case {
        const char* name;
        std::vector<bool> visible;  // one statue per entry, side by side from column 1
        bool withSpritelessRecord;
        bool movingBefore;
        std::size_t left;
        bool movingAfter;
        bool matchedCleared;
    };
    // The adjacent pair catches an erase loop that skips the record after a removed one. In the
    // second row four statues and one spriteless record make 5, and dropping the two hidden ones
    // leaves 3. In the last row the board was already moving, so the statue goes but no new fall
    // starts and the match flags stay.
    const Case cases[] = {
        {"two adjacent hidden statues", {false, false}, false, false, 0, true, true},
        {"hidden between shown", {true, false, true, false}, true, false, 3, true, true},
        {"nothing hidden", {true, true}, true, false, 3, false, false},
        {"hidden while the board moves", {false, true}, false, true, 1, true, false},
    };
    PuzzlePlaytuto* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        b->m_vecStatue.clear();
        // The Refs keep the sprites alive after the board lets go of them, so parent() can still
        // be asked once the hidden ones are removed.
        std::vector<platform::Ref<SpriteNode>> sprites;
        for (std::size_t i = 0; i < k.visible.size(); ++i) {
            SpriteNode* s = SpriteNode::createWithFrameName("hidden_object_1x2.png");
            ASSERT_NE(s, nullptr);
            s->setVisible(k.visible[i]);
            b->addChild(s, 5);
            sprites.emplace_back(s);
            Object_StatueTuto record;
            record.m_pSprite = s;
            record.m_nCol = int(i) + 1;
            record.m_nRow = 2;
            b->m_vecStatue.push_back(record);
        }
        // A record with no sprite cannot be hidden, so it must survive the collection, and the
        // visibility check must not follow its null pointer.
        if (k.withSpritelessRecord) b->m_vecStatue.push_back(Object_StatueTuto());
        b->setIsStatueAction(true);
        b->setMoving(k.movingBefore);
        // One match flag serves as a probe: starting the fall clears it, so its value afterwards
        // tells whether the call took that path.
        b->m_bMatchChecked[6][6] = true;

        b->UpCount_Statue_Object();
        EXPECT_FALSE(b->getIsStatueAction());
        EXPECT_EQ(b->m_vecStatue.size(), k.left);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const bool shown = k.visible[i];
            // Sprite and record must go together. A sprite removed while its record stays would
            // leave the list pointing at something no longer on the board, and the reverse would
            // leave a sprite that no record names.
            EXPECT_EQ(sprites[i]->parent() != nullptr, shown) << i;
            const bool listed = std::any_of(b->m_vecStatue.begin(), b->m_vecStatue.end(),
                                            [&](const Object_StatueTuto& s) { return s.m_pSprite == sprites[i].get(); });
            EXPECT_EQ(listed, shown) << i;
        }
        EXPECT_EQ(b->getMoving(), k.movingAfter);
        EXPECT_EQ(b->m_bMatchChecked[6][6], !k.matchedCleared);
        // Undoes the fall's flag and takes the shown statues off the board, so that the next row
        // starts with its own sprites and its own movingBefore.
        b->setMoving(false);
        for (auto& s : sprites) {
            if (s->parent()) s->removeFromParent();
        }
    }
    b->m_vecStatue.clear();
}

// ---- count queries ---------------------------------------------------------------------------------

TEST_F(DemoBoardMissionsTest, CountQueriesCountTheCellsAndTheLists) {
    PuzzlePlaytuto* b = board();
    // All used flags are cleared first so the expected total can be counted from this test alone:
    // the four blocks put below and the one bare cell make 5.
    for (auto& row : b->m_bUseBlock) std::fill(std::begin(row), std::end(row), false);
    put(1, 1, BLOCK_COLOR_1, SPECIAL_BOMB);
    put(2, 1, BLOCK_COLOR_2, SPECIAL_BOMB);
    put(3, 1, BLOCK_COLOR_2, SPECIAL_ROW);
    put(4, 1, BLOCK_COLOR_2);
    b->m_Ice[1][1].m_eIceType = ICE_ICE;
    b->m_Ice[5][5].m_eIceType = ICE_ICE;
    b->m_Ice[6][5].m_eIceType = ICE_BAD_INFECTION;
    b->m_bUseBlock[7][7] = true;  // a used cell without a block

    // Two bombs of different colours stand in row 1. Without a type both count; asking for colour
    // 2 leaves the one at column 2.
    EXPECT_EQ(b->getBlockCount(BLOCK_EMPTY, SPECIAL_BOMB), 2) << "type 0 counts any type";
    EXPECT_EQ(b->getBlockCount(BLOCK_COLOR_2, SPECIAL_BOMB), 1);
    // SPECIAL_NONE is matched like any other special and is no wildcard: of the three colour 2
    // blocks, only the plain one at column 4 counts.
    EXPECT_EQ(b->getBlockCount(BLOCK_COLOR_2, SPECIAL_NONE), 1);
    EXPECT_EQ(b->getBlockCount(BLOCK_COLOR_3, SPECIAL_ROW), 0);
    EXPECT_EQ(b->getIceBlockCount(ICE_ICE), 2);
    EXPECT_EQ(b->GetIceBlockCountType1(), 2);
    EXPECT_EQ(b->getIceBlockCount(ICE_BAD_INFECTION), 1);
    EXPECT_EQ(b->getIceBlockCount(ICE_GOOD_INFECTION), 0);
    EXPECT_EQ(b->getUseBlockCount(), 5);

    // Three default records, of which the second gets another kind and the third is marked as
    // found, so that the queries have something to tell apart.
    b->m_vecStatue.assign(3, Object_StatueTuto());
    b->m_vecStatue[1].m_nKind = 2;
    b->m_vecStatue[2].m_bFound = true;
    EXPECT_EQ(b->getStatueCount(0), 2);
    EXPECT_EQ(b->getStatueCount(2), 1);
    EXPECT_EQ(b->getStatueCount(1), 0);
    EXPECT_EQ(b->getStatueCount_EndCheck(), 2);
    b->m_vecStatue.clear();

    auto* standing = new BigBlockInfoTuto();
    standing->m_eType = BLOCK_BUSH;
    standing->m_nHp = 3;
    // Two of its three hits are already spoken for, which leaves 3 - 2 = 1, so it still counts as
    // a target. The next one has 2 - 2 = 0 left and must not be counted though it still stands.
    standing->m_nReservedHit = 2;
    auto* spoken = new BigBlockInfoTuto();  // every hit it has left is already aimed at
    spoken->m_eType = BLOCK_BUSH;
    spoken->m_nHp = 2;
    spoken->m_nReservedHit = 2;
    auto* other = new BigBlockInfoTuto();
    other->m_eType = BLOCK_STRONG_BOX;
    other->m_nHp = 5;
    b->m_vecBigBlock = {standing, spoken, other};
    EXPECT_EQ(b->getBigBoxCount_at_BoxType(BLOCK_BUSH), 1);
    EXPECT_EQ(b->getBigBoxCount_at_BoxType(BLOCK_STRONG_BOX), 1);
    EXPECT_EQ(b->getBigBoxCount_at_BoxType(BLOCK_BIRD_HOUSE), 0);
}

// Four colours are in play, numbered 1 to 4. The first three slots name colours 1 and 3 plus kind
// 52, which is no colour, so 2 and 4 remain. The 2 in the fourth slot would rule out colour 2 if
// that slot were read.
TEST_F(DemoBoardMissionsTest, TheMissionColourIsAColourInPlayThatNoColourMissionNames) {
    PuzzlePlaytuto* b = board();
    installDemoArea();
    MapDataLight& header = demoHeader();
    header.Target_Type = {1, 3, 52, 2};  // the fourth slot is not looked at
    header.Target_Count = {5, 5, 1, 5};
    b->m_nBlockKindCount = 4;
    std::set<int> drawn;
    // The choice is drawn anew on each call. Sixty draws give both allowed colours ample chance to
    // turn up, and a forbidden one the chance to show itself.
    for (int i = 0; i < 60; ++i) {
        b->setting_Mission_Info();
        drawn.insert(b->getSelectMissionIndex());
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 3})) << "colours 2 and 4, as indices from 0";

    // Every colour in play named: no endless draw.
    header.Target_Type = {1, 2, 0};
    b->m_nBlockKindCount = 2;
    // 7 is no valid result here, so reading 0 afterwards proves that the call wrote the fallback
    // and did not just return early.
    b->setSelectMissionIndex(7);
    b->setting_Mission_Info();
    EXPECT_EQ(b->getSelectMissionIndex(), 0);
    // With no colour in play there is nothing to draw from; the call has to return, and the index
    // stays at 0.
    b->m_nBlockKindCount = 0;
    b->setting_Mission_Info();
    EXPECT_EQ(b->getSelectMissionIndex(), 0);
}

// ---- the target search ------------------------------------------------------------------------------

TEST_F(DemoBoardMissionsTest, TheTargetSearchAppendsTheCellsOfEachMissionKindRowByRow) {
    PuzzlePlaytuto* b = board();
    MapData& area = installDemoArea();
    // Row 0: colour blocks with and without specials and covers.
    put(0, 0, BLOCK_COLOR_2);
    put(1, 0, BLOCK_COLOR_2, SPECIAL_BOMB);
    put(2, 0, BLOCK_COLOR_6, SPECIAL_BOMB);
    put(3, 0, BLOCK_BALLOON, SPECIAL_BOMB);      // a balloon is no plain colour block
    put(4, 0, BLOCK_COLOR_3, SPECIAL_BOMB, 1);   // under a web
    put(5, 0, BLOCK_COLOR_3, SPECIAL_BOMB);      // already aimed at
    // The aimed flag is indexed [row][col], so this is the block at column 5 just put, which must
    // be missing from every list below.
    b->m_bTargetCell[0][5] = true;
    put(6, 0, BLOCK_COLOR_4, SPECIAL_ROW);
    put(7, 0, BLOCK_COLOR_5, SPECIAL_COLUMN);
    put(8, 0, BLOCK_COLOR_1, SPECIAL_FIVE_MATCH);
    // Row 1: obstacles.
    put(0, 1, BLOCK_AREA_INFECTION);
    put(1, 1, BLOCK_BUTTERFLY_STONE);
    put(2, 1, BLOCK_COLOR_2, 0, 2);              // a box on top
    put(3, 1, BLOCK_COLOR_2, 0, 1);              // a web on top
    putBare(4, 1, BLOCK_STONE);                  // no sprite
    // Bottom layers.
    b->m_Ice[1][0].m_eIceType = ICE_GOOD_INFECTION;
    // Ice is matched by the bottom layer alone: the cell at column 2, row 2 has no block at all
    // and still belongs to the cells of kind 20.
    b->m_Ice[1][1].m_eIceType = ICE_ICE;
    b->m_Ice[2][2].m_eIceType = ICE_ICE;
    b->m_Ice[1][2].m_eIceType = ICE_BAD_INFECTION;
    b->m_Ice[3][3].m_eIceType = ICE_HIDDEN_TILE;
    b->m_Ice[3][4].m_eIceType = ICE_HIDDEN_TILE;
    b->m_bTargetCell[3][4] = true;
    area.OutGatePoint = {Vec2(6.f, 0.f), Vec2(7.f, 0.f)};

    struct Case {
        int kind;
        Cells expected;
    };
    // Expected cells stand in scan order, by row and then by column. Kind 10 shows the filters
    // together: of the eight specials in row 0, the balloon at column 3, the covered block at
    // column 4 and the aimed one at column 5 drop out, which leaves columns 1, 2, 6, 7 and 8.
    // Unknown kinds, 0 and negative ones add nothing.
    const std::vector<Case> cases = {
        {2, cells({{0, 0}})},  // plain colour 2 only: not the special, not the covered ones
        {6, {}},
        {7, {}},               // the balloon carries a special
        {10, cells({{1, 0}, {2, 0}, {6, 0}, {7, 0}, {8, 0}})},
        {20, cells({{1, 1}, {2, 2}})},
        {40, cells({{2, 1}})},
        {50, cells({{7, 0}})},
        {51, cells({{6, 0}})},
        {52, cells({{1, 0}, {2, 0}})},
        {53, cells({{8, 0}})},
        {54, {}},
        {90, cells({{0, 1}})},
        {100, cells({{2, 1}})},
        // Every cell with a sprite whose bottom is not good infection.
        {130, cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 0}, {8, 0}, {1, 1}, {2, 1}, {3, 1}})},
        {140, cells({{3, 3}})},
        {142, cells({{3, 3}})},
        {150, cells({{1, 1}})},
        {160, {}},
        {0, {}},
        {-1, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        // The list starts with a cell that lies off the board, so it cannot be mistaken for a
        // find. If the search cleared or reordered the list, this entry would be lost or moved.
        Cells out = {Vec2(9.f, 9.f)};  // the search appends
        b->FindBlockPos_at_MissionType(k.kind, out);
        Cells expected = {Vec2(9.f, 9.f)};
        expected.insert(expected.end(), k.expected.begin(), k.expected.end());
        EXPECT_EQ(out, expected);
    }
}

// Kind 10 prefers free specials, as the table above shows, and turns to plain colour blocks when
// it finds none. The other cells each fail for one reason: aimed at, a balloon, a web on top or a
// stone.
TEST_F(DemoBoardMissionsTest, TheScoreKindWithoutSpecialsTakesEveryUnaimedPlainBlock) {
    PuzzlePlaytuto* b = board();
    installDemoArea();
    put(2, 0, BLOCK_COLOR_1);
    put(0, 3, BLOCK_COLOR_6);
    put(1, 3, BLOCK_COLOR_4);
    b->m_bTargetCell[3][1] = true;
    put(4, 3, BLOCK_BALLOON);
    put(5, 3, BLOCK_COLOR_2, 0, 1);
    put(6, 3, BLOCK_STONE);
    // Being aimed at keeps this row clearer out of the pass for specials, and being a special
    // keeps it out of the one for plain blocks. Its presence must not stop the second pass from
    // running.
    put(7, 3, BLOCK_COLOR_1, SPECIAL_ROW);  // aimed at: it serves neither pass
    b->m_bTargetCell[3][7] = true;
    Cells out;
    b->FindBlockPos_at_MissionType(10, out);
    EXPECT_EQ(out, cells({{2, 0}, {0, 3}}));
}

// The search aims beside the object, at the cell it would move into, and turns to the exits when
// that cell is off the board or there is no known direction. Up means a higher row: from column 4,
// row 4 it is row 5, and from row 8 it would be row 9, which does not exist.
TEST_F(DemoBoardMissionsTest, ADropObjectYieldsTheCellAlongItsGravityOrElseEveryExit) {
    PuzzlePlaytuto* b = board();
    MapData& area = installDemoArea();
    area.OutGatePoint = {Vec2(2.f, 0.f), Vec2(5.f, 0.f)};
    const Cells exits = cells({{2, 0}, {5, 0}});
    struct Case {
        const char* name;
        int col, row, type, gravity;
        Cells expected;
    };
    const std::vector<Case> cases = {
        {"up", 4, 4, BLOCK_DROP_OBJECT_1, MAP_GRAVITY_UP, cells({{4, 5}})},
        {"down", 4, 4, BLOCK_DROP_OBJECT_2, MAP_GRAVITY_DOWN, cells({{4, 3}})},
        {"left", 4, 4, BLOCK_DROP_OBJECT_3, MAP_GRAVITY_LEFT, cells({{3, 4}})},
        {"right", 4, 4, BLOCK_DROP_OBJECT_1, MAP_GRAVITY_RIGHT, cells({{5, 4}})},
        {"up off the board at row 8", 4, 8, BLOCK_DROP_OBJECT_1, MAP_GRAVITY_UP, exits},
        {"down off the board at row 0", 3, 0, BLOCK_DROP_OBJECT_2, MAP_GRAVITY_DOWN, exits},
        {"left off the board", 0, 4, BLOCK_DROP_OBJECT_1, MAP_GRAVITY_LEFT, exits},
        {"no direction", 4, 4, BLOCK_DROP_OBJECT_1, MAP_GRAVITY_NONE, exits},
        {"an unknown code", 4, 4, BLOCK_DROP_OBJECT_3, 77, exits},
    };
    // All three kinds are run against every row, whatever drop object the row holds, because each
    // kind accepts any of the three objects.
    for (int kind : {30, 31, 32}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + " for kind " + std::to_string(kind));
            put(k.col, k.row, k.type);
            // MapCellIndex takes the row first, unlike put just above; swapping them would set the
            // gravity of another cell in most rows of the table.
            area.GravityLayer[MapCellIndex(k.row, k.col)] = std::uint8_t(k.gravity);
            Cells out;
            b->FindBlockPos_at_MissionType(kind, out);
            EXPECT_EQ(out, k.expected);
            // Once aimed at, the object yields nothing.
            b->m_bTargetCell[k.row][k.col] = true;
            out.clear();
            b->FindBlockPos_at_MissionType(kind, out);
            EXPECT_TRUE(out.empty());
            // The flag, the block and the gravity are all put back, since the next row may use the
            // same cell and a second object on the board would add its own cells.
            b->m_bTargetCell[k.row][k.col] = false;
            clearCell(k.col, k.row);
            area.GravityLayer[MapCellIndex(k.row, k.col)] = 0;
        }
    }

    // Two objects: row by row, each yields its own way; an exit off the grid is left out.
    area.OutGatePoint = {Vec2(1.f, 0.f), Vec2(9.f, 0.f)};
    // Placed in reverse scan order on purpose. The object at column 2, row 0 is met first; down
    // from there is off the board, so it yields the exits, of which column 9 is dropped and column
    // 1 stays. Then the one at row 1 yields the cell below it, column 6, row 0.
    put(6, 1, BLOCK_DROP_OBJECT_1);
    area.GravityLayer[MapCellIndex(1, 6)] = MAP_GRAVITY_DOWN;
    put(2, 0, BLOCK_DROP_OBJECT_1);
    area.GravityLayer[MapCellIndex(0, 2)] = MAP_GRAVITY_DOWN;
    Cells out;
    b->FindBlockPos_at_MissionType(30, out);
    EXPECT_EQ(out, cells({{1, 0}, {6, 0}}));

    // Without a current area nothing is aimed at, and nothing breaks.
    b->setMapSubIndex(3);
    // Both objects are still on the board, so the empty list comes from the missing area and not
    // from a lack of candidates.
    out.clear();
    b->FindBlockPos_at_MissionType(30, out);
    EXPECT_TRUE(out.empty());
}

// ---- landings and the end of a shot ----------------------------------------------------------------

TEST_F(DemoBoardMissionsTest, AShotLandingHitsTheCellThenStoneHitsAndTheFallFollow) {
    // Shot and fish share every expectation, so both landings run through the same checks on the
    // same cell.
    for (bool fish : {false, true}) {
        SCOPED_TRACE(fish ? "fish" : "shot");
        PuzzlePlaytuto* b = board();
        put(3, 6, BLOCK_COLOR_2);
        b->m_bTargetCell[6][3] = true;
        b->m_bTargetCell[6][4] = true;
        // A pending fall of someone else's: replaced by the landing's own.
        platform::Action* old = platform::act::sequence({platform::act::wait(10.f)});
        old->setTag(PuzzlePlaytuto::kTagFallStart);
        b->run(old);
        // Other actions may already be running on the board, so the test works with the
        // difference. The stone hits carry no fall tag and show up as one more untagged action.
        const int untagged = b->runningActionCount() - b->runningActionCountByTag(PuzzlePlaytuto::kTagFallStart);
        const std::size_t mark = logMark();

        if (fish) {
            b->Delay_Remove_Block_at_BubbleGun_Fish(3, 6);
        } else {
            b->Delay_Remove_Block_at_BubbleGun(3, 6);
        }
        EXPECT_FALSE(b->m_bTargetCell[6][3]);
        EXPECT_TRUE(b->m_bTargetCell[6][4]) << "only the landing cell";
        EXPECT_EQ(b->m_Block[6][3].m_pSprite, nullptr) << "the cell is hit";
        EXPECT_EQ(countLog("stopAllActions Point :: 13", mark), 1);
        ASSERT_EQ(b->runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), 1);
        // The count alone would also be 1 if the old action had stayed and no new one had come;
        // comparing the pointer rules that out.
        EXPECT_NE(b->actionByTag(PuzzlePlaytuto::kTagFallStart), old);
        EXPECT_FLOAT_EQ(b->actionByTag(PuzzlePlaytuto::kTagFallStart)->duration(), 0.15f);
        const int untaggedAfter = b->runningActionCount() - b->runningActionCountByTag(PuzzlePlaytuto::kTagFallStart);
        EXPECT_EQ(untaggedAfter, untagged + 1) << "the stone hits wait on the board";

        // framesTo(0.1f) is int(6.5) + 1 = 7. Six frames must leave the stone hits waiting, and
        // the seventh must run them.
        step(framesTo(0.1f) - 1);
        EXPECT_EQ(b->runningActionCount() - b->runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), untagged + 1);
        step(1);
        EXPECT_EQ(b->runningActionCount() - b->runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), untagged)
            << "the stone hits ran at 0.1 s";
        // framesTo(0.15f) is 10 and 7 frames have passed, so 10 - 7 - 1 = 2 more bring the board
        // to the last frame before the fall. The stone hits have to come first, so that the fall
        // sees the board they leave.
        step(framesTo(0.15f) - framesTo(0.1f) - 1);
        EXPECT_EQ(fallStarts(mark), 0);
        step(1);
        EXPECT_EQ(fallStarts(mark), 1) << "the fall starts at 0.15 s";
        // The fall leaves the board marked as moving; that is reset, and half a second passes,
        // before the second landing is tried on the same cell.
        b->setMoving(false);
        step(30);
    }
    // A cell off the grid changes nothing.
    const std::size_t mark = logMark();
    // Columns run from 0 to 8, so 9 and -1 lie just outside on either side. Both calls must return
    // before they stop or schedule anything.
    board()->Delay_Remove_Block_at_BubbleGun_Fish(9, 2);
    board()->Delay_Remove_Block_at_BubbleGun(-1, 0);
    EXPECT_EQ(countLog("stopAllActions Point :: 13", mark), 0);
    EXPECT_EQ(board()->runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), 0);
}

TEST_F(DemoBoardMissionsTest, TheLandingsWithALineOrABlastEndTheirEffectBeforeTheFall) {
    // fallAt is the delay of the landing's own fall. stopsPendingFall tells the two line landings,
    // which replace a fall already waiting, from the blast, which adds its own beside it.
    struct Case {
        const char* name;
        std::function<void(PuzzlePlaytuto*, int, int)> land;
        float fallAt;
        bool stopsPendingFall;
        const char* sound;
    };
    const std::vector<Case> cases = {
        {"width", [](PuzzlePlaytuto* b, int c, int r) { b->Delay_Remove_Block_at_BubbleGun_Width(c, r); }, 0.8f, true,
         nullptr},
        {"height", [](PuzzlePlaytuto* b, int c, int r) { b->Delay_Remove_Block_at_BubbleGun_Height(c, r); }, 0.8f,
         true, nullptr},
        {"blast", [](PuzzlePlaytuto* b, int c, int r) { b->Delay_Remove_Block_at_BubbleGun_Boom(c, r); }, 0.4f, false,
         "Explosion"},
    };
    PuzzlePlaytuto* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        step(12);
        put(5, 5, BLOCK_COLOR_3);
        b->m_bTargetCell[5][5] = true;
        // Clears falls left by the row before, so the counts of 1 and 2 below are made up of this
        // row's actions alone.
        b->stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
        platform::Action* old = platform::act::wait(10.f);
        old->setTag(PuzzlePlaytuto::kTagFallStart);
        b->run(old);
        const std::size_t mark = logMark();
        const std::uint64_t since = frame();
        k.land(b, 5, 5);
        EXPECT_FALSE(b->m_bTargetCell[5][5]);
        EXPECT_EQ(b->m_Block[5][5].m_pSprite, nullptr);
        EXPECT_EQ(countLog("stopAllActions Point :: 13", mark), k.stopsPendingFall ? 1 : 0);
        EXPECT_EQ(b->runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), k.stopsPendingFall ? 1 : 2);
        platform::Action* own = nullptr;
        // After the blast two actions carry the same tag, so a lookup by tag could return the old
        // one. Walking the board's actions and leaving out old finds the landing's own fall.
        for (platform::Action* a : runtime().actions().actionsOf(b)) {
            if (a->tag() == PuzzlePlaytuto::kTagFallStart && a != old) own = a;
        }
        ASSERT_NE(own, nullptr);
        EXPECT_FLOAT_EQ(own->duration(), k.fallAt);
        // For 0.8 s this is 49 - 1 = 48 frames without a fall, for 0.4 s it is 25 - 1 = 24; the
        // next frame must start it.
        step(framesTo(k.fallAt) - 1);
        EXPECT_EQ(fallStarts(mark), 0);
        step(1);
        // The line clears start a fall of their own at the same time.
        EXPECT_GE(fallStarts(mark), 1) << "the fall at " << k.fallAt << " s";
        if (k.sound) {
            EXPECT_EQ(playsSince(k.sound, since), 1);
        }
        b->setMoving(false);
        // The blast leaves the ten-second wait running, so it is stopped here together with the
        // flag's reset.
        b->stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
    }
}

TEST_F(DemoBoardMissionsTest, TheEndOfAShotClearsTheBoardsOwnFlagAndLeavesTheGamesAlone) {
    GameManager* game = GameManager::PeekInstance();
    ASSERT_NE(game, nullptr);
    PuzzlePlaytuto* b = board();
    // The game's flag is raised beforehand so that a landing or an ending which cleared it would
    // be seen; had it been false, the check could not fail.
    game->setIsBubbleGunAction(true);
    b->m_bBubbleGunAction = true;
    put(2, 2, BLOCK_COLOR_1);
    b->Delay_Remove_Block_at_BubbleGun_Fish(2, 2);
    // Twenty frames are enough for the landing's stone hits at 0.1 s and its fall at 0.15 s, so
    // the flag is checked after those have run as well.
    step(20);
    b->End_Action_BubbleGun();
    EXPECT_FALSE(b->m_bBubbleGunAction);
    EXPECT_TRUE(game->getIsBubbleGunAction()) << "the live game's shot is still running";

    // A whole shot on the demo board, from the aim to its end 2.7 s later.
    b->m_bBubbleGunAction = true;
    put(6, 2, BLOCK_COLOR_1);
    b->Serch_CrashBlock_for_BubbleGun();
    step(framesTo(2.7f));
    EXPECT_FALSE(b->m_bBubbleGunAction);
    EXPECT_TRUE(game->getIsBubbleGunAction());
}

// ---- the bubble-gun shot -----------------------------------------------------------------------------

TEST_F(DemoBoardMissionsTest, TheShotAimsAtTheFirstUnfinishedMissionAndLandsAfterItsFlight) {
    struct Block {
        int col, row, type, special, top;
    };
    // header set to false means that the board has no mission data at all. progress raises the
    // counters the missions are measured against, and null leaves them at 0.
    struct Case {
        const char* name;
        bool header;
        std::vector<std::int32_t> kinds;
        std::vector<std::int32_t> counts;
        std::function<void(PuzzlePlaytuto*)> progress;
        std::vector<Block> blocks;
        int col, row;  // the one cell the shot can aim at
    };
    const Block colour2{2, 2, BLOCK_COLOR_2, 0, 0};
    const Block colour3{3, 6, BLOCK_COLOR_3, 0, 0};
    // The covered variants stay on the board but cannot be aimed at as plain blocks. That leaves
    // colour 4 as the sole candidate when the shot falls back to any plain block, so the expected
    // cell is certain.
    const Block coveredColour2{2, 2, BLOCK_COLOR_2, 0, 1};
    const Block coveredColour3{3, 6, BLOCK_COLOR_3, 0, 1};
    const Block colour4{5, 1, BLOCK_COLOR_4, 0, 0};
    // A mission is done once its counter reaches its target: 5 of 5 for colour 2 moves the aim to
    // colour 3, and 6 of 5 counts as done too. With kinds {0, 3} a single kind is above 0, so one
    // slot is read, the empty first one, and the aim falls back to a plain block. In the last row
    // both missions are met, yet the aim goes to the row clearer and not to the plain blocks.
    const std::vector<Case> cases = {
        {"first mission unfinished", true, {2, 3}, {5, 5}, nullptr, {colour2, colour3, colour4}, 2, 2},
        {"first mission done: the second", true, {2, 3}, {5, 5}, [](PuzzlePlaytuto* b) { b->m_nBreakBlock[1] = 5; },
         {colour2, colour3, colour4}, 3, 6},
        {"no header: any plain block", false, {}, {}, nullptr, {coveredColour2, coveredColour3, colour4}, 5, 1},
        {"every mission done: any plain block", true, {2, 3}, {5, 5},
         [](PuzzlePlaytuto* b) {
             b->m_nBreakBlock[1] = 5;
             b->m_nBreakBlock[2] = 6;
         },
         {coveredColour2, coveredColour3, colour4}, 5, 1},
        // Only as many slots as there are kinds above 0 are looked at, from the first.
        {"an empty first slot hides the second", true, {0, 3}, {0, 5}, nullptr, {coveredColour2, colour3}, 3, 6},
        {"a row clearer mission met aims at a row clearer", true, {2, 51}, {5, 1},
         [](PuzzlePlaytuto* b) {
             b->m_nBreakBlock[1] = 5;
             b->setBreakSpecialLineWidth(1);
         },
         {colour2, colour4, {1, 4, BLOCK_COLOR_5, SPECIAL_ROW, 0}, {7, 4, BLOCK_COLOR_1, SPECIAL_COLUMN, 0}}, 1, 4},
    };
    PuzzlePlaytuto* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        step(12);
        // Installed anew for each row, before the header is filled, because the row without a
        // header throws the shared one away.
        installDemoArea();
        if (k.header) {
            demoHeader().Target_Type = k.kinds;
            demoHeader().Target_Count = k.counts;
        } else {
            CMapParser::_sm_SharedMapParser->m_pMapDataLightTuto.reset();
        }
        // Progress from the row before would make this row's missions look finished, so the
        // counters go back to 0 before progress sets them.
        std::fill(std::begin(b->m_nBreakBlock), std::end(b->m_nBreakBlock), 0);
        b->setBreakSpecialLineWidth(0);
        if (k.progress) k.progress(b);
        for (const Block& block : k.blocks) put(block.col, block.row, block.type, block.special, block.top);
        // Remembered before the shot, because the landing changes the record. Where the target is
        // a special, the test leaves out the check that the cell is empty after landing.
        const bool plainTarget = b->m_Block[k.row][k.col].m_eSpecialType == SPECIAL_NONE;
        const SpriteNode* target = b->m_Block[k.row][k.col].m_pSprite;
        ASSERT_NE(target, nullptr);

        const std::uint64_t since = frame();
        b->Serch_CrashBlock_for_BubbleGun();
        EXPECT_FALSE(b->m_bTargetCell[k.row][k.col]) << "the shot does not mark its target";
        std::vector<SpriteNode*> lines = spritesOf("eff_line4px.png");
        ASSERT_EQ(lines.size(), 1u);
        // Holding a Ref lets the test ask for the line's parent after it has left the board.
        platform::Ref<SpriteNode> line(lines.front());
        EXPECT_EQ(line->localZOrder(), 10001);
        EXPECT_FLOAT_EQ(line->globalZOrder(), 1000.f);
        EXPECT_FALSE(line->isVisible());
        EXPECT_EQ(line->position(), Vec2(0.f, 0.f));
        EXPECT_EQ(line->blend(), (platform::BlendFunc{platform::blend::kSrcColor, platform::blend::kOne}));
        step(1);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(playsSince("Bubble_Gun", since), 1);
        // framesTo(0.6f) is 37. One frame has already run, so 37 - 2 = 35 more reach frame 36 with
        // the block still in place, and the next frame is the landing.
        step(framesTo(0.6f) - 2);
        EXPECT_EQ(b->m_Block[k.row][k.col].m_pSprite, target) << "still flying";
        step(1);
        EXPECT_EQ(line->position(), b->m_posCell[k.row][k.col]) << "the flight ends on the target";
        if (plainTarget) {
            EXPECT_EQ(b->m_Block[k.row][k.col].m_pSprite, nullptr) << "landed at 0.6 s";
        }
        // Counted from the landing, this covers the line's last second and the end of the whole
        // shot, so no action of this row reaches into the next.
        step(framesTo(2.7f));
        EXPECT_EQ(line->parent(), nullptr) << "the line leaves a second after landing";
        b->setMoving(false);
        // All 81 cells are emptied, since blocks left over would be further candidates and the
        // next target would no longer be certain.
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) clearCell(c, r);
        }
    }
}

TEST_F(DemoBoardMissionsTest, AShotWithNothingToAimAtOnlyEndsAfterTwoAndAHalfSeconds) {
    PuzzlePlaytuto* b = board();
    installDemoArea();
    b->m_bBubbleGunAction = true;
    const std::uint64_t since = frame();
    b->Serch_CrashBlock_for_BubbleGun();
    EXPECT_TRUE(spritesOf("eff_line4px.png").empty());
    // framesTo(2.5f) is 151: after 150 frames the flag must still be up, and the next one lowers
    // it. The flag has to fall even without a target, or the board would stay in its shot state.
    step(framesTo(2.5f) - 1);
    EXPECT_TRUE(b->m_bBubbleGunAction);
    step(1);
    EXPECT_FALSE(b->m_bBubbleGunAction);
    EXPECT_EQ(playsSince("Bubble_Gun", since), 0);
}

TEST_F(DemoBoardMissionsTest, TheFlightBendsBetweenTheOriginAndTheTargetAboveOrBelowIt) {
    // The vertical control offsets are drawn between their bounds in either order: the flight's
    // height half-way varies from shot to shot and stays between the origin and the target.
    PuzzlePlaytuto* b = board();
    installDemoArea();
    // Without mission data the shot takes any plain block, and the one put below is the only one
    // there, so each flight goes to the same cell.
    CMapParser::_sm_SharedMapParser->m_pMapDataLightTuto.reset();
    // Row 8 and row 0 put the target on either side of the origin's height, so the lower and the
    // upper bound change places between the two passes.
    for (int row : {8, 0}) {
        SCOPED_TRACE(row);
        const float targetY = b->m_posCell[row][4].y;
        std::set<int> heights;
        for (int shot = 0; shot < 8; ++shot) {
            put(4, row, BLOCK_COLOR_1);
            b->Serch_CrashBlock_for_BubbleGun();
            std::vector<SpriteNode*> lines = spritesOf("eff_line4px.png");
            ASSERT_EQ(lines.size(), 1u);
            SpriteNode* line = lines.front();
            // One frame starts the flight and 18 more are 0.3 s, half of its 0.6 s, where the
            // drawn control offsets have a strong effect on the height.
            step(1 + 18);  // 0.3 s into the flight
            const float y = line->position().y;
            // min and max handle a target above as well as below the origin at height 0. The half
            // point of slack absorbs rounding.
            EXPECT_GE(y, std::min(0.f, targetY) - 0.5f);
            EXPECT_LE(y, std::max(0.f, targetY) + 0.5f);
            // Heights are cut to whole points so that tiny differences do not count as separate
            // values. More than two distinct ones in eight shots are asked for, which leaves room
            // for chance repeats.
            heights.insert(int(y));
            // Each shot is left to end completely before the next one starts, so there is a single
            // line on the board when its sprite is looked up.
            step(framesTo(2.7f));
            b->setMoving(false);
            clearCell(4, row);
        }
        EXPECT_GT(heights.size(), 2u) << "the offsets are drawn, not fixed";
    }
}

// ---- items --------------------------------------------------------------------------------------------

TEST_F(DemoBoardMissionsTest, AnItemStartedAtTheTouchEndLocksTouchesUntilItsEffectRan) {
    // effectAt and fallAt are both seconds from the touch end. uses reads the item's own counter,
    // which must rise when the effect runs and not when the touch ends.
    struct Case {
        int item;
        const char* icon;
        float effectAt;
        float fallAt;  // 0: the colour clear starts its own
        std::function<int(PuzzlePlaytuto*)> uses;
    };
    const std::vector<Case> cases = {
        {1, "eff_play_item_icon1.png", 2.6f, 2.9f, [](PuzzlePlaytuto* b) { return b->getUseItemCount_1(); }},
        {2, "eff_play_item_icon2.png", 2.0f, 2.3f, [](PuzzlePlaytuto* b) { return b->getUseItemCount_2(); }},
        {3, "eff_play_item_icon3_01.png", 1.9f, 0.f, [](PuzzlePlaytuto* b) { return b->getUseItemCount_3(); }},
    };
    PuzzlePlaytuto* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        step(12);
        SpriteNode* block = put(3, 5, BLOCK_COLOR_2);
        b->setUseItemIndex(k.item);
        // The selection is written by hand instead of through a touch. The direction gets a value
        // other than 0, so that its reset after the effect can be seen.
        b->m_pSelectSprite2 = block;
        b->m_SelectPos[0] = 3;
        b->m_SelectPos[1] = 5;
        b->m_nMoveDirection = 2;
        const std::uint64_t since = frame();
        const std::size_t mark = logMark();
        EXPECT_TRUE(b->TouchEnd_CheckPuzzle(platform::Touch()));
        EXPECT_TRUE(b->m_bTouchLock);
        EXPECT_EQ(spritesOf(k.icon).size(), 1u) << "the icon shows at once";
        // The item has been accepted, but the block must stay on the board until the effect.
        EXPECT_EQ(b->m_Block[5][3].m_pSprite, block);
        EXPECT_FALSE(b->TouchBegin_CheckPuzzle(platform::Touch())) << "touches are locked";
        step(1);
        EXPECT_EQ(playsSince("Growing Bubbles", since), 1);

        // For item 1 framesTo(2.6f) is 157; one frame has run, so 155 more reach frame 156 with
        // touches still locked. The next frame must run the effect, raise the counter and unlock,
        // all at once.
        step(framesTo(k.effectAt) - 2);
        EXPECT_TRUE(b->m_bTouchLock);
        EXPECT_EQ(k.uses(b), 0);
        step(1);
        EXPECT_EQ(k.uses(b), 1) << "the effect at " << k.effectAt << " s";
        EXPECT_FALSE(b->m_bTouchLock);
        // Selection, direction and sprite pointers are cleared together. A pointer left here would
        // name the sprite of a block that the effect has just hit.
        EXPECT_EQ(b->m_SelectPos[0], 0);
        EXPECT_EQ(b->m_SelectPos[1], 0);
        EXPECT_EQ(b->m_nMoveDirection, 0);
        EXPECT_EQ(b->m_pSelectSprite2, nullptr);
        EXPECT_EQ(b->m_pSelectSprite, nullptr);
        if (k.item == 1) {
            EXPECT_EQ(playsSince("BigBalloon", since), 1);
        }
        // Item 3 is left out because its colour clear goes on for another second after this frame.
        if (k.item != 3) {
            EXPECT_EQ(b->m_Block[5][3].m_pSprite, nullptr) << "the cell is hit";
        }
        if (k.fallAt > 0.f) {
            // Measured from the effect's frame: for item 1 that is 175 - 157 - 1 = 17 frames
            // without a fall, and then the one that starts it.
            step(framesTo(k.fallAt) - framesTo(k.effectAt) - 1);
            EXPECT_EQ(fallStarts(mark), 0);
            step(1);
            EXPECT_EQ(fallStarts(mark), 1) << "the fall at " << k.fallAt << " s";
        } else {
            // The colour clear ends with its own pending fall, 1.05 s after it started.
            EXPECT_EQ(b->runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), 1);
            EXPECT_TRUE(b->m_bComboAction);
            // framesTo(1.05f) is 64, so the fall may not start within 63 frames. The combo flag
            // must stay up until that same frame, when the clear is over.
            step(framesTo(1.05f) - 1);
            EXPECT_EQ(fallStarts(mark), 0);
            step(1);
            EXPECT_EQ(fallStarts(mark), 1) << "the colour clear's fall";
            EXPECT_FALSE(b->m_bComboAction);
        }
        // Two seconds pass so that leftover effects end, and the cell is emptied, because the next
        // item uses the same one.
        b->setMoving(false);
        step(120);
        clearCell(3, 5);
    }
}

// A refusal must be complete: the touch end returns false, the selection is dropped, and neither
// the lock nor an action nor the use counter changes. A lock set here would have no effect to
// release it later.
TEST_F(DemoBoardMissionsTest, ARefusedItemLocksNothingAndLeavesNothingSelected) {
    struct Case {
        const char* name;
        int item;
        int type;
        int top;
    };
    const Case cases[] = {
        {"colour clear on a stone", 3, BLOCK_STONE, 0},
        {"colour clear under a web", 3, BLOCK_COLOR_1, 1},
        {"colour clear on a drop object", 3, BLOCK_DROP_OBJECT_1, 0},
        {"an item the board has no show for", 4, BLOCK_COLOR_1, 0},
    };
    PuzzlePlaytuto* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SpriteNode* block = put(6, 6, k.type, 0, k.top);
        b->setUseItemIndex(k.item);
        b->m_pSelectSprite2 = block;
        b->m_SelectPos[0] = 6;
        b->m_SelectPos[1] = 6;
        // Taken just before the touch end and compared after it, so actions already running on the
        // board do not matter.
        const int actions = b->runningActionCount();
        EXPECT_FALSE(b->TouchEnd_CheckPuzzle(platform::Touch()));
        EXPECT_FALSE(b->m_bTouchLock);
        EXPECT_EQ(b->m_pSelectSprite2, nullptr);
        EXPECT_EQ(b->m_SelectPos[0], 0);
        EXPECT_EQ(b->runningActionCount(), actions) << "nothing scheduled";
        EXPECT_EQ(b->getUseItemCount_3(), 0);
        EXPECT_EQ(b->m_Block[6][6].m_pSprite, block);
    }
    // The colour clear accepts a balloon.
    SpriteNode* balloon = put(6, 6, BLOCK_BALLOON);
    b->setUseItemIndex(3);
    b->m_pSelectSprite2 = balloon;
    b->m_SelectPos[0] = 6;
    b->m_SelectPos[1] = 6;
    EXPECT_TRUE(b->TouchEnd_CheckPuzzle(platform::Touch()));
    EXPECT_TRUE(b->m_bTouchLock);
}

// ---- demonstration levels --------------------------------------------------------------------------

class DemoLevelMovesTest : public DemoBoardMissionsTest {
protected:
    // Builds demo level `level` as the popup does and lets its pop-in finish.
    PuzzlePlaytuto* buildDemo(int level) {
        PuzzlePlaytuto* b = board();
        // The level has to be chosen before the rebuild, which then builds the board for it. Two
        // seconds of frames follow, so a move made by a test meets blocks that have settled.
        b->Start_SelectStage(level);
        b->Remake_Game();
        step(120);
        return b;
    }
};

TEST_F(DemoLevelMovesTest, TheRocketDemosFirstSwapMakesAColumnClearerOnTheCellItTaps) {
    PuzzlePlaytuto* b = buildDemo(999999);
    ASSERT_NE(PuzzlePlaytuto::tutoHeader(), nullptr);
    EXPECT_EQ(b->m_Block[4][4].m_eSpecialType, SPECIAL_NONE);
    // The arguments are column and row of the one cell, then of the other: this swaps rows 5 and 4
    // in column 4, and the special appears at the second of the two.
    b->Tutorial_MoveBlock(4, 5, 4, 4);
    // One second is enough for the swap and its match. Together with the second 60 frames below,
    // the test covers the two seconds up to the demonstration's tap.
    step(60);
    EXPECT_EQ(b->m_Block[4][4].m_eSpecialType, SPECIAL_COLUMN) << "a match of four in row 4";
    EXPECT_EQ(b->m_Block[4][4].m_eBlockType, BLOCK_COLOR_5);
    // It stays there until the tap 2.0 s after the swap.
    step(60);
    EXPECT_EQ(b->m_Block[4][4].m_eSpecialType, SPECIAL_COLUMN);
    EXPECT_NE(b->m_Block[4][4].m_pSprite, nullptr);
}

TEST_F(DemoLevelMovesTest, TheBombDemosSecondSwapMovesTheBombItMade) {
    PuzzlePlaytuto* b = buildDemo(2);
    b->Tutorial_MoveBlock(3, 5, 4, 5);
    step(120);  // the second swap comes 2.0 s after the first
    // The second swap exchanges rows 4 and 3 of column 4, so the bomb may stand on either cell;
    // [4][4] and [3][4] are those two, row first.
    const bool onSecondSwap =
        b->m_Block[4][4].m_eSpecialType == SPECIAL_BOMB || b->m_Block[3][4].m_eSpecialType == SPECIAL_BOMB;
    // If no bomb stands there, the swap below would prove nothing, so the test stops here and
    // prints the board.
    ASSERT_TRUE(onSecondSwap) << b->DebugBoardText();
    // The second swap moves the bomb, so the match check fires it instead of swapping back.
    const std::size_t mark = logMark();
    b->Tutorial_MoveBlock(4, 4, 4, 3);
    step(30);
    // The log tells which way the match check went: the first line belongs to the branch that
    // accepts the move, the second to the swap back. Checking both shows that the one ran and the
    // other did not.
    EXPECT_TRUE(hasLog("match bug log :: MatchCheck_Normal 5", mark));
    EXPECT_FALSE(hasLog("stopAllActions Point :: 14", mark)) << "no swap back";
}

}  // namespace
