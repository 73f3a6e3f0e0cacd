// The bubble gun on a still board: the choice of the target by the level's missions and its
// fallback to plain blocks, the aim (big blocks, the missile-target flag, the shot record), the
// shot's timeline from the turn end to the lowered flag, the shot cleared before it lands, and the
// four landing hits of a fish missile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "hud/UIInGameMissionHud.h"
#include "platform/action.h"
#include "platform/sprite.h"

namespace {

using velmora::test::StillBoardTest;
namespace act = platform::act;

// The helpers used by the case tables are public: the tables' lambdas receive a BoardBubbleGunTest
// reference, and a test class derived from the fixture may not reach protected members through a
// reference to its base.
class BoardBubbleGunTest : public StillBoardTest {
protected:
    // gtest calls this after a failed ASSERT too, so a test that stops halfway still has its orbs
    // taken off the board and the flag lowered before the base fixture tears down.
    void TearDown() override {
        removeOrbs();
        game()->setIsBubbleGunAction(false);
        StillBoardTest::TearDown();
    }

    // The orbs in flight: board children drawn at the orb's global z.
    std::vector<platform::Node*> orbs() const {
        std::vector<platform::Node*> out;
        for (platform::Node* child : board()->children()) {
            if (child->globalZOrder() == 1000.f) out.push_back(child);
        }
        return out;
    }
    void removeOrbs() {
        // orbs() returns a fresh vector, so taking a node off its parent does not change the list
        // being walked.
        for (platform::Node* orb : orbs()) orb->removeFromParent();
    }
    static std::vector<platform::Vec2> targets() {
        std::vector<platform::Vec2> cells;
        board()->FindBubbleGunTargets(cells);
        return cells;
    }
    static platform::SpriteNode* gaugeIcon() {
        auto* hud = dynamic_cast<UIInGameMissionHud*>(
            UIManager::GetInstance()->getMainHud()->FindUIBtn(UI_TYPE_INGAME_MISSION_HUD));
        return hud ? hud->getGaugeIcon() : nullptr;
    }

public:
    // The case tables set the board up through these.
    BlockType& put(int col, int row, int colour, ENUM_SPECIAL_BLOCK_TYPE special) {
        return putBlock(col, row, colour, special);
    }
    // A 2 x 2 big block of that type anchored at (col, row), owned by the board.
    BigBlockInfo* bigBlock(ENUM_BLOCK_TYPE type, int col, int row, int hp) {
        PuzzlePlay* b = board();
        auto* big = new BigBlockInfo();
        big->BlockKind = type;
        big->HitPoint = hp;
        // Nothing checks the range here: the block reaches one cell to the right and one up, so
        // col and row may be at most 7 on the 9 x 9 board.
        for (int dr = 0; dr < 2; ++dr) {
            for (int dc = 0; dc < 2; ++dc) {
                // The sprite goes first, while the cell still refers to it; the reset on the next
                // line would lose that reference.
                b->releaseCellSpriteFor(col + dc, row + dr);
                b->Blocks[row + dr][col + dc] = BlockType();
                // The anchor cell carries the type itself and the other three the enum value after
                // it. Anchored at (6, 6), the type stands on (6, 6) and type + 1 on (7, 6), (6, 7)
                // and (7, 7).
                b->Blocks[row + dr][col + dc].Type = dc == 0 && dr == 0 ? type : ENUM_BLOCK_TYPE(type + 1);
                big->CellList.emplace_back(float(col + dc), float(row + dr));
            }
        }
        big->CenterPos = (b->getBlockPos(col, row) + b->getBlockPos(col + 1, row + 1)) * 0.5f;
        b->BigBlocks.push_back(big);
        return big;
    }
    void dropBigBlocks() {
        // The list holds raw pointers, so delete and clear go together. The cells keep their
        // big-block types until the board is filled again.
        for (BigBlockInfo* big : board()->BigBlocks) delete big;
        board()->BigBlocks.clear();
    }
};

// ---- the target -------------------------------------------------------------------------------------

TEST_F(BoardBubbleGunTest, TargetFollowsTheFirstMissionWhoseSearchFindsACell) {
    struct Case {
        const char* name;
        // Entry i of targets belongs to entry i of kinds, and the order of kinds is the order in
        // which the missions are tried.
        std::vector<int> kinds, targets;
        std::function<void(BoardBubbleGunTest&, PuzzlePlay&)> setup;
        // Every candidate passes this; `count` candidates (-1: any number above 0).
        std::function<bool(PuzzlePlay&, int col, int row)> wanted;
        int count;
    } cases[] = {
        {"colour mission open", {2}, {9999}, nullptr,
         [](PuzzlePlay& b, int c, int r) { return b.Blocks[r][c].Type == BLOCK_COLOR_2; }, -1},
        {"colour mission at its target is skipped", {2, 3}, {5, 9999},
         [](BoardBubbleGunTest&, PuzzlePlay& b) { b.BreakBlockCount[1] = 5; },
         [](PuzzlePlay& b, int c, int r) { return b.Blocks[r][c].Type == BLOCK_COLOR_3; }, -1},
        {"specials below their target are not searched", {50, 1}, {2, 9999},
         [](BoardBubbleGunTest& t, PuzzlePlay& b) {
             // One counted against a target of 2: the special on (4, 4) is passed over and mission
             // 1 supplies the cells.
             t.put(4, 4, 2, SPECIAL_COLUMN);
             b.setBreakSpecialLineHeight(1);
         },
         [](PuzzlePlay& b, int c, int r) { return b.Blocks[r][c].Type == BLOCK_COLOR_1; }, -1},
        {"specials at their target aim at that special", {50, 1}, {2, 9999},
         [](BoardBubbleGunTest& t, PuzzlePlay& b) {
             t.put(4, 4, 2, SPECIAL_COLUMN);
             // The same board with the count at 2, equal to the target, and now the special's cell
             // is the one candidate.
             b.setBreakSpecialLineHeight(2);
         },
         [](PuzzlePlay&, int c, int r) { return c == 4 && r == 4; }, 1},
        {"score always searches plain blocks", {10}, {0}, nullptr,
         [](PuzzlePlay& b, int c, int r) { return b.Blocks[r][c].Type <= BLOCK_COLOR_3; }, 81},
        {"drop object with a standing oven aims at the oven", {30}, {5},
         [](BoardBubbleGunTest& t, PuzzlePlay&) { t.bigBlock(BLOCK_BIRD_HOUSE, 6, 6, 3); },
         [](PuzzlePlay&, int c, int r) { return c == 6 && r == 6; }, 1},
        {"statue kind listed: its hidden tiles", {141, 2}, {1, 9999},
         [](BoardBubbleGunTest&, PuzzlePlay& b) {
             // With a statue of kind 1 on the board, mission 141 takes the hidden tiles. Ice is
             // indexed row first, so [2][5] is the cell (5, 2).
             Object_Statue s;
             s.Kind = 1;
             b.Statues.push_back(s);
             b.IceObjects[2][5].Kind = ICE_HIDDEN_TILE;
         },
         [](PuzzlePlay&, int c, int r) { return c == 5 && r == 2; }, 1},
        {"statue kind not listed: the next mission", {141, 2}, {1, 9999},
         [](BoardBubbleGunTest&, PuzzlePlay& b) {
             // The tile is the same as in the case above; the statue's kind 0 alone makes the
             // search go on to mission 2.
             Object_Statue s;
             s.Kind = 0;
             b.Statues.push_back(s);
             b.IceObjects[2][5].Kind = ICE_HIDDEN_TILE;
         },
         [](PuzzlePlay& b, int c, int r) { return b.Blocks[r][c].Type == BLOCK_COLOR_2; }, -1},
        {"a mission with no cell on the board: the next one", {11, 3}, {5, 9999}, nullptr,
         [](PuzzlePlay& b, int c, int r) { return b.Blocks[r][c].Type == BLOCK_COLOR_3; }, -1},
        {"no mission: plain blocks", {}, {}, nullptr,
         [](PuzzlePlay& b, int c, int r) { return b.Blocks[r][c].Type <= BLOCK_COLOR_3; }, 81},
        {"no mission cell at all: plain blocks", {11, 20}, {5, 5}, nullptr,
         [](PuzzlePlay& b, int c, int r) { return b.Blocks[r][c].Type <= BLOCK_COLOR_3; }, 81},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        fillQuiet();
        dropBigBlocks();
        setLevel(k.kinds, k.targets, 20);
        PuzzlePlay* b = board();
        if (k.setup) k.setup(*this, *b);
        const std::vector<platform::Vec2> cells = targets();
        // Without this an empty result would pass, since the loop below would check nothing.
        ASSERT_FALSE(cells.empty());
        // How many cells a colour has depends on how the board was filled, so the colour cases
        // give -1; 81 is the full 9 x 9 board.
        if (k.count >= 0) {
            EXPECT_EQ(int(cells.size()), k.count);
        }
        for (const platform::Vec2& cell : cells) {
            EXPECT_TRUE(k.wanted(*b, int(cell.x), int(cell.y))) << cell.x << "," << cell.y;
        }
        b->Statues.clear();
        dropBigBlocks();
    }
}

// bubbleGunSearchKind takes a mission kind and its target and gives the kind to search for, or 0
// when that mission is not to be searched.
TEST_F(BoardBubbleGunTest, SearchRulesByMissionKind) {
    PuzzlePlay* b = board();
    fillQuiet();
    dropBigBlocks();
    EXPECT_EQ(b->bubbleGunSearchKind(10, 0), 10);
    EXPECT_EQ(b->bubbleGunSearchKind(177, 0), 177);
    EXPECT_EQ(b->bubbleGunSearchKind(999, 5), 0);
    EXPECT_EQ(b->bubbleGunSearchKind(30, 5), 30);
    BigBlockInfo* oven = bigBlock(BLOCK_BIRD_HOUSE, 0, 0, 2);
    // A bird house with free hits turns the search for 30 into 173. With 2 hit points and 2
    // reserved, 2 - 2 = 0 are free and the answer is 30 again.
    EXPECT_EQ(b->bubbleGunSearchKind(30, 5), 173);
    oven->ReservedHits = 2;  // every hit already aimed at it
    EXPECT_EQ(b->bubbleGunSearchKind(30, 5), 30);
    b->setBreakDropObject_1(5);
    EXPECT_EQ(b->bubbleGunSearchKind(30, 5), 0);
    b->setBreakSpecialFish(2);
    // Kind 54 runs the other way round: with a count of 2 it is not searched for a target of 3,
    // but it is for a target of 2.
    EXPECT_EQ(b->bubbleGunSearchKind(54, 3), 0);
    EXPECT_EQ(b->bubbleGunSearchKind(54, 2), 54);
    dropBigBlocks();
}

TEST_F(BoardBubbleGunTest, CandidatesWithNothingToHitBecomeThePlainBlocks) {
    PuzzlePlay* b = board();
    // Ice under an empty cell: nothing there to hit.
    fillQuiet();
    dropBigBlocks();
    setLevel({20}, {5}, 20);
    b->releaseCellSpriteFor(4, 4);
    b->Blocks[4][4] = BlockType();
    b->IceObjects[4][4].Kind = ICE_ICE;
    std::vector<platform::Vec2> cells = targets();
    EXPECT_EQ(cells.size(), 80u);
    for (const platform::Vec2& cell : cells) EXPECT_FALSE(cell.x == 4.f && cell.y == 4.f);

    // Ice under a block is worth the shot.
    putBlock(4, 4, 1);
    // The same ice now has a block over it, so the mission yields its one cell and the fallback
    // stays out.
    cells = targets();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], platform::Vec2(4.f, 4.f));
}

// ---- the aim and the shot ------------------------------------------------------------------------

TEST_F(BoardBubbleGunTest, AimAtABigBlockRaisesItsDamageAndFliesToItsCentre) {
    PuzzlePlay* b = board();
    fillQuiet();
    dropBigBlocks();
    BigBlockInfo* box = bigBlock(BLOCK_STRONG_BOX, 2, 2, 3);
    setLevel({164}, {1}, 20);
    const int shots = b->BubbleGunShots;
    game()->setIsBubbleGunAction(true);
    b->Serch_CrashBlock_for_BubbleGun();
    EXPECT_EQ(b->BubbleGunShots, shots + 1);
    EXPECT_EQ(b->BubbleGunTarget, platform::Vec2(2.f, 2.f));
    EXPECT_TRUE(b->CellFlagA[2][2]);
    // The hit is booked as soon as the shot is fired: 1 of the 3 hit points is spoken for while
    // the orb is still on its way.
    EXPECT_EQ(box->ReservedHits, 1);
    ASSERT_EQ(orbs().size(), 1u);
    platform::Node* orb = orbs()[0];
    // The orb is a child of the board, so the inverse scale cancels the board's: at a board scale
    // of 0.5 the orb has 2 and its size on screen is unchanged.
    EXPECT_FLOAT_EQ(orb->scale(), 1.f / b->scale());
    EXPECT_EQ(orb->localZOrder(), 10001);
    // Just past the landing the orb rests on the big block's centre, not on the cell's.
    step(framesFor(1.0f) + 1);
    ASSERT_EQ(orbs().size(), 1u);
    EXPECT_NEAR(orb->position().x, box->CenterPos.x, 1e-3);
    EXPECT_NEAR(orb->position().y, box->CenterPos.y, 1e-3);
    EXPECT_FALSE(b->CellFlagA[2][2]);
    removeOrbs();
    // The board's actions stop before the big block is deleted, so none of them can meet it
    // afterwards.
    b->stopActions();
    dropBigBlocks();
}

TEST_F(BoardBubbleGunTest, TurnEndEmptiesTheGaugeAndTheShotRunsItsTimeline) {
    fillQuiet();
    metMissions(20);
    PuzzlePlay* b = board();
    b->setMapIndex(20);
    b->setDeleteBlockCount(85);
    platform::SpriteNode* icon = gaugeIcon();
    ASSERT_NE(icon, nullptr);
    icon->setVisible(true);
    const int skill = plays("Pet_Skill");
    const int cookie = plays("Cookie");
    // The turn end empties the gauge and creates the orb at once, still hidden; the sound and the
    // visible changes come with the next frame.
    b->CreateBlock_EmptyPos();
    EXPECT_EQ(b->getDeleteBlockCount(), 0);
    EXPECT_TRUE(game()->getIsBubbleGunAction());
    ASSERT_EQ(orbs().size(), 1u);
    platform::Node* orb = orbs()[0];
    EXPECT_FALSE(orb->isVisible());
    const int col = int(b->BubbleGunTarget.x);
    const int row = int(b->BubbleGunTarget.y);
    EXPECT_TRUE(b->CellFlagA[row][col]);
    EXPECT_EQ(plays("Pet_Skill"), skill);

    step(1);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_TRUE(orb->isVisible());
    EXPECT_EQ(plays("Pet_Skill"), skill + 1);

    int frame = 1;
    // The cell's mark falls when the orb lands. The limit of 120 frames ends the loop if that
    // never happens, and the check below then fails.
    while (b->CellFlagA[row][col] && frame < 120) {
        step(1);
        ++frame;
    }
    EXPECT_NEAR(frame, framesFor(1.0f), 2);
    EXPECT_EQ(plays("Cookie"), cookie + 1);
    // The shot's removals fill the gauge anew.
    EXPECT_GT(b->getDeleteBlockCount(), 0);
    EXPECT_FALSE(icon->isVisible());
    step(framesFor(2.0f) - frame);
    EXPECT_TRUE(icon->isVisible());
    // Stops two frames short of 2.7 seconds; the three steps that follow end one frame past it, so
    // the flag must fall within that window.
    step(framesFor(2.7f) - framesFor(2.0f) - 2);
    EXPECT_TRUE(game()->getIsBubbleGunAction());
    step(3);
    EXPECT_FALSE(game()->getIsBubbleGunAction());
}

TEST_F(BoardBubbleGunTest, NoTargetFiresNoOrbAndLowersTheFlagSooner) {
    emptyBoard();
    setLevel({1}, {9999}, 20);
    PuzzlePlay* b = board();
    const int shots = b->BubbleGunShots;
    game()->setIsBubbleGunAction(true);
    // An empty board has no plain blocks either, so the fallback cannot supply a target.
    b->Serch_CrashBlock_for_BubbleGun();
    EXPECT_TRUE(orbs().empty());
    EXPECT_EQ(b->BubbleGunShots, shots);
    // With no orb the flag falls at 2.5 seconds and not at 2.7, checked from two frames before to
    // one frame after.
    step(framesFor(2.5f) - 2);
    EXPECT_TRUE(game()->getIsBubbleGunAction());
    step(3);
    EXPECT_FALSE(game()->getIsBubbleGunAction());
}

TEST_F(BoardBubbleGunTest, FullGaugeBelowTheOpenLevelNeverFires) {
    fillQuiet();
    metMissions(20);
    PuzzlePlay* b = board();
    b->setMapIndex(3);
    b->setDeleteBlockCount(85);
    const int shots = b->BubbleGunShots;
    b->CreateBlock_EmptyPos();
    EXPECT_EQ(b->BubbleGunShots, shots);
    EXPECT_TRUE(orbs().empty());
    // The gauge is kept and not spent; at map index 20 the same 85 fires and goes to 0.
    EXPECT_EQ(b->getDeleteBlockCount(), 85);
}

TEST_F(BoardBubbleGunTest, ShotClearedBeforeItLandsLeavesNothingBehind) {
    fillQuiet();
    setLevel({1}, {9999}, 20);
    PuzzlePlay* b = board();
    game()->setIsBubbleGunAction(true);
    b->Serch_CrashBlock_for_BubbleGun();
    ASSERT_EQ(orbs().size(), 1u);
    step(20);
    // The board goes away under the flying orb: its landing never runs. The sanitizer build's
    // leak check catches anything the shot had allocated for it.
    removeOrbs();
    b->stopActions();
    // Runs past the time of the landing, which would have played Cookie.
    step(90);
    EXPECT_EQ(plays("Cookie"), 0);
}

// ---- the fish missile's landing hits -------------------------------------------------------------

TEST_F(BoardBubbleGunTest, LandingHitsOfAFishMissile) {
    struct Case {
        const char* name;
        void (PuzzlePlay::*hit)(int, int);
        const char* sound;
        float fallWait;
        bool pendingFallKept;
    } cases[] = {
        {"single hit", &PuzzlePlay::Remove_Block_at_BubbleGun_Fish, "Cookie", 0.35f, false},
        {"row", &PuzzlePlay::Remove_Block_at_BubbleGun_Width, nullptr, 0.8f, false},
        {"column", &PuzzlePlay::Remove_Block_at_BubbleGun_Height, nullptr, 0.8f, false},
        {"bomb", &PuzzlePlay::Remove_Block_at_BubbleGun_Boom, "Explosion", 0.4f, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        setLevel({5}, {9999}, 20);
        fillQuiet();
        PuzzlePlay* b = board();
        b->CellFlagA[4][4] = true;
        // A fall already pending from an earlier hit.
        platform::Action* pending = act::sequence({act::wait(5.f)});
        // The fall tag puts it among the board's falls, and its 5 seconds cannot be mistaken for a
        // wait in the table.
        pending->setTag(PuzzlePlay::kTagFall);
        b->run(pending);
        const int sounds = k.sound ? plays(k.sound) : 0;
        (b->*k.hit)(4, 4);
        EXPECT_FALSE(b->CellFlagA[4][4]);
        EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);
        if (k.sound) {
            EXPECT_GE(plays(k.sound), sounds + 1);
        }
        const platform::Action* first = b->actionByTag(PuzzlePlay::kTagFall);
        ASSERT_NE(first, nullptr);
        if (k.pendingFallKept) {
            // The blast's own fall (which takes the place of the earlier one) keeps running
            // beside the hit's follow-up.
            EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 2);
        } else {
            // One action with the table's wait shows that the pending 5 second fall was replaced
            // and not joined.
            EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 1);
            EXPECT_NEAR(first->duration(), k.fallWait, 1e-4);
        }
        b->stopActions();
        step(60);
    }
}

}  // namespace
