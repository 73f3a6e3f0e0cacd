// Drop objects leaving through the exits of an area, and the pinwheel filling its wings, on a
// booted board; plus the wing-mask rules.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board_still_fixture.h"
#include "fx/FxManager.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/sprite.h"

namespace {

// Each test starts from a quiet board whose area has no exits, so only the exits a test names
// itself can take effect. Exits are edited in the shared parser's own map data, while blocks go
// straight into the board's cell arrays, so no level has to be loaded per case.
class BoardExitTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function; without this check
        // the lines below would go on to use a board that may not be there.
        if (HasFatalFailure()) return;
        fillQuiet();
        area()->OutGatePoint.clear();
    }

    // Looked up anew on each call, so it follows the board's current sub index. It hands out the
    // parser's own object, not a copy, which is why a change to OutGatePoint is seen by the exit
    // check.
    static MapData* area() { return CMapParser::_sm_SharedMapParser->getMapData(board()->getMapSubIndex()); }
    static void exits(std::vector<platform::Vec2> points) { area()->OutGatePoint = std::move(points); }

    // A block of that level code in the cell, made at once (no entrance).
    static BlockType& put(int col, int row, int code) {
        PuzzlePlay* b = board();
        // Must come before the cell is overwritten: the assignment below drops the cell's Sprite
        // pointer.
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        // Clears a leftover falling state, so the new block counts as resting. The arrays are
        // indexed row first, while the board's methods take the column first.
        b->FallingBlocks[row][col] = FallingBlock();
        BlockType& cell = b->MakeBlockSprite(col, row, code, b->getBatchNode(), false);
        // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value. Callers that go on to use the sprite have to check it themselves.
        EXPECT_NE(cell.Sprite, nullptr) << code;
        return cell;
    }
    // Null when no fall is pending. Tests compare the pointer to tell a fall that was left alone
    // from one that was replaced.
    static platform::Action* pendingFall() { return board()->actionByTag(PuzzlePlay::kTagFall); }
};

// ---- drop objects ---------------------------------------------------------------------------------

TEST_F(BoardExitTest, RestingDropObjectsOnExitsLeaveWithOneRefill) {
    PuzzlePlay* b = board();
    exits({{2.f, 0.f}, {5.f, 0.f}, {7.f, 0.f}});
    // Level codes 30, 31 and 32 make drop objects 1, 2 and 3, each with its own counters.
    put(2, 0, 30);
    put(5, 0, 32);
    put(7, 0, 2);  // a plain block on an exit stays
    // The After counters rise at once when an object leaves; the plain counter follows only when
    // the icon has finished its flight.
    const int after1 = b->getBreakDropObject_1After();
    const int after3 = b->getBreakDropObject_3After();
    const int count1 = b->getBreakDropObject_1();

    EXPECT_TRUE(b->ObjectCheck_Stone_1Type());
    EXPECT_EQ(b->Blocks[0][2].Type, BLOCK_EMPTY);
    EXPECT_EQ(b->Blocks[0][5].Type, BLOCK_EMPTY);
    EXPECT_EQ(b->Blocks[0][7].Type, BLOCK_COLOR_2);
    EXPECT_EQ(b->getBreakDropObject_1After(), after1 + 1);
    EXPECT_EQ(b->getBreakDropObject_3After(), after3 + 1);
    // Two objects left in the same call, yet they share a single refill.
    EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 1);

    // The refill waits 0.2 s: its first step comes in the next frame.
    platform::Action* fall = pendingFall();
    // 0.2 s is 12 frames at 60 a second: after 11 the same action must still be waiting, and after
    // 3 more it must have given way.
    step(11);
    EXPECT_EQ(pendingFall(), fall);
    step(3);
    EXPECT_NE(pendingFall(), fall);
    EXPECT_GE(plays("Drop_Get"), 1);

    // 90 frames are 1.5 s, just over the longest flight.
    step(90);  // the icons' flights end: their pop and curve last at most 1.4 s
    EXPECT_EQ(b->getBreakDropObject_1(), count1 + 1);
}

TEST_F(BoardExitTest, NothingLeavesWithoutARestingDropObjectOnAnExit) {
    PuzzlePlay* b = board();
    put(3, 0, 31);
    EXPECT_FALSE(b->ObjectCheck_Stone_1Type()) << "no exits";

    exits({{3.f, 0.f}});
    // Only the flag changes; the block already sits in the exit's cell. This shows that the check
    // goes by IsFalling and not by position alone.
    b->FallingBlocks[0][3].IsFalling = true;
    EXPECT_FALSE(b->ObjectCheck_Stone_1Type()) << "still falling";
    EXPECT_EQ(b->Blocks[0][3].Type, BLOCK_DROP_OBJECT_2);
    EXPECT_EQ(pendingFall(), nullptr);

    put(3, 1, 30);  // a drop object resting beside the exit, not on it
    b->FallingBlocks[0][3].IsFalling = false;
    const int after2 = b->getBreakDropObject_2After();
    EXPECT_TRUE(b->ObjectCheck_Stone_1Type()) << "landed";
    EXPECT_EQ(b->Blocks[0][3].Type, BLOCK_EMPTY);
    EXPECT_EQ(b->Blocks[1][3].Type, BLOCK_DROP_OBJECT_1);
    EXPECT_EQ(b->getBreakDropObject_2After(), after2 + 1);

    // No frame has been stepped since the object left, so the one in row 1 has not dropped into
    // the exit yet.
    EXPECT_FALSE(b->ObjectCheck_Stone_1Type()) << "the exit is empty now";
}

TEST_F(BoardExitTest, ARefillAlreadyPendingKeepsItsTiming) {
    PuzzlePlay* b = board();
    exits({{4.f, 0.f}});
    put(4, 0, 30);
    // A fall of 5 s cannot run out during the test, so a changed pointer could only come from the
    // exit check.
    b->fnPuzzlePlayCheckAction(5.f, true);
    platform::Action* running = pendingFall();
    // Without this, two null pointers would satisfy the comparison below.
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(b->ObjectCheck_Stone_1Type());
    EXPECT_EQ(pendingFall(), running);
    EXPECT_EQ(b->runningActionCountByTag(PuzzlePlay::kTagFall), 1);
}

// The level reader drops exits off the board; one put into the parsed area all the same is
// skipped (and stops a debug build), the others still work.
TEST_F(BoardExitTest, AnExitOffTheBoardIsSkipped) {
    PuzzlePlay* b = board();
    // Rows and columns run from 0 to 8, so the point (4, 9) is just one row too far. The valid
    // exit comes last, to show that the bad ones before it don't end the scan.
    exits({{12.f, 3.f}, {-1.f, 0.f}, {1e9f, 0.f}, {4.f, 9.f}, {6.f, 0.f}});
    put(6, 0, 30);
    const std::size_t mark = logSince().size();
    bool collected = false;
    // In a debug build the statement runs in a child process, so neither `collected` nor the board
    // changes here. With NDEBUG it runs in place and no death is expected, hence the checks that
    // exist only in that build.
    EXPECT_DEBUG_DEATH(collected = b->ObjectCheck_Stone_1Type(), "outside the 9 x 9 board");
#ifdef NDEBUG
    EXPECT_TRUE(collected);
    EXPECT_EQ(b->Blocks[0][6].Type, BLOCK_EMPTY);
    int skipped = 0;
    for (const std::string& line : logSince(mark)) skipped += line.find("off the board; skipped") != std::string::npos;
    EXPECT_EQ(skipped, 4);
#else
    (void)collected;
    (void)mark;
#endif
}

// ---- the pinwheel ---------------------------------------------------------------------------------

class BoardExitPinwheelTest : public BoardExitTest {
protected:
    // A pinwheel at (4, 4) with `colours` in play.
    BlockType& pinwheel(int colours) {
        // Set before the block is made, because building the pinwheel creates one wing per colour
        // in play.
        board()->BlockKindCount = colours;
        return put(4, 4, 161);
    }
};

TEST_F(BoardExitPinwheelTest, WingsSpreadEvenlyBehindTheBody) {
    for (int colours : {1, 4, 6}) {
        SCOPED_TRACE(colours);
        BlockType& cell = pinwheel(colours);
        ASSERT_NE(cell.Sprite, nullptr);
        EXPECT_EQ(cell.Hp, 0);
        const platform::Size& size = cell.Sprite->contentSize();
        for (int w = 0; w < colours; ++w) {
            auto* wing = dynamic_cast<platform::SpriteNode*>(cell.Sprite->childByName("tag_wing_" + std::to_string(w + 1)));
            ASSERT_NE(wing, nullptr) << w;
            // With 4 colours the wings stand at 0, 90, 180 and 270 degrees.
            EXPECT_FLOAT_EQ(wing->rotation(), 360.f / float(colours) * float(w));
            // The order runs from -9 up to -4 for six wings. It stays negative, which keeps every
            // wing behind the body.
            EXPECT_EQ(wing->localZOrder(), w - 9);
            EXPECT_FLOAT_EQ(wing->anchorPoint().x, 0.37f);
            EXPECT_FLOAT_EQ(wing->anchorPoint().y, 0.05f);
            EXPECT_FLOAT_EQ(wing->position().x, size.width * 0.5f);
            EXPECT_FLOAT_EQ(wing->position().y, size.height * 0.5f);
        }
        EXPECT_EQ(cell.Sprite->childByName("tag_wing_" + std::to_string(colours + 1)), nullptr);
        // Building again adds only what is missing.
        const std::size_t children = cell.Sprite->children().size();
        board()->Make_PinWheel_Wing_setting(cell.Sprite, 0);
        EXPECT_EQ(cell.Sprite->children().size(), children);
    }
}

TEST_F(BoardExitPinwheelTest, MatchesFillTheirColoursWingsUntilComplete) {
    PuzzlePlay* b = board();
    BlockType& cell = pinwheel(4);
    const int after = b->getBreakPinWheelCount_After();
    const int arrived = b->getBreakPinWheelCount();
    // `mask` is the Hp expected after the call. Hp holds the filled wings as bits, colour n in bit
    // n - 1.
    struct Call {
        int colour;
        int mask;
        bool complete;
    };
    // Colour 2 sets bit 2 and its repeat changes nothing; 5 is not among the 4 colours in play; 1,
    // 3 and 4 then add 1, 4 and 8, giving 3, 7 and 15. Only the call that reaches 15 returns true.
    const std::vector<Call> calls = {{2, 2, false}, {2, 2, false}, {5, 2, false}, {1, 3, false},
                                     {3, 7, false}, {4, 15, true}};
    int matchSounds = 0;
    for (const Call& k : calls) {
        SCOPED_TRACE(k.colour);
        const int before = cell.Hp;
        EXPECT_EQ(b->Update_PinWheel_Wing_setting(cell, k.colour, false), k.complete);
        EXPECT_EQ(cell.Hp, k.mask);
        // The fill that completes the pinwheel plays Propeller_Get instead, so just colours 2, 1
        // and 3 count here.
        if (cell.Hp != before && !k.complete) ++matchSounds;
        if (cell.Hp != before) {
            auto* wing = dynamic_cast<platform::SpriteNode*>(cell.Sprite->childByName("tag_wing_" + std::to_string(k.colour)));
            ASSERT_NE(wing, nullptr);
            EXPECT_EQ(wing->frameName(), "block_special_pinwheel_color0" + std::to_string(k.colour) + ".png");
        }
        step(20);  // past the sound's replay interval
        EXPECT_EQ(b->getBreakPinWheelCount_After(), after + (k.complete ? 1 : 0));
    }
    EXPECT_EQ(plays("Propeller_Match"), matchSounds);
    EXPECT_EQ(plays("Propeller_Get"), 1);
    // The cast cuts off a part frame; the two extra frames make up for it and let the arrival be
    // counted.
    step(int(FxManager::kPinwheelFlightSeconds * 60) + 2);  // the flight to the HUD ends
    EXPECT_EQ(b->getBreakPinWheelCount(), arrived + 1);
}

TEST_F(BoardExitPinwheelTest, ABlastOnTheLastEmptyWingCompletesThePinwheel) {
    PuzzlePlay* b = board();
    for (int missing = 1; missing <= 4; ++missing) {
        SCOPED_TRACE(missing);
        BlockType& cell = pinwheel(4);
        // All four bits but one: for wing 3, 15 without 4 leaves 11.
        cell.Hp = 15 & ~(1 << (missing - 1));
        const int after = b->getBreakPinWheelCount_After();
        b->Delete_Block_Action(4, 4, 0.f);
        EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);
        EXPECT_EQ(b->getBreakPinWheelCount_After(), after + 1);
        // Spaces the rounds out, so that the sound's replay interval doesn't swallow one of the
        // four plays counted below.
        step(20);
    }
    EXPECT_EQ(plays("Propeller_Get"), 4);

    // With one colour in play the only wing is the blast's.
    BlockType& single = pinwheel(1);
    // The last argument marks a blast. The one wing makes a full mask of 1, so the first fill
    // already completes it.
    EXPECT_TRUE(b->Update_PinWheel_Wing_setting(single, 1, true));
    EXPECT_EQ(single.Hp, 1);
}

TEST_F(BoardExitPinwheelTest, ABlastOnAPinwheelMissingWingsFillsOneAtRandomAndLeavesItStanding) {
    PuzzlePlay* b = board();
    std::set<int> filled;
    for (int i = 0; i < 20; ++i) {
        BlockType& cell = pinwheel(4);
        platform::SpriteNode* body = cell.Sprite;
        cell.Hp = 0b0101;  // wings 2 and 4 empty
        b->Delete_Block_Action(4, 4, 0.f);
        ASSERT_EQ(b->Blocks[4][4].Type, BLOCK_PINWHEEL);
        // The same sprite as before: a blast that doesn't complete the pinwheel neither removes
        // nor rebuilds its body.
        ASSERT_EQ(b->Blocks[4][4].Sprite, body);
        // Removes the two bits set beforehand, leaving what the blast added: 2 for wing 2 or 8 for
        // wing 4, never both.
        const int added = b->Blocks[4][4].Hp & ~0b0101;
        ASSERT_TRUE(added == 0b0010 || added == 0b1000) << b->Blocks[4][4].Hp;
        filled.insert(added);
    }
    // If both wings are equally likely, 20 blasts all hit the same one about once in 500,000 runs.
    EXPECT_EQ(filled.size(), 2u) << "either empty wing can be drawn";

    // A fresh pinwheel fills one wing per blast and completes on the fourth.
    BlockType& cell = pinwheel(4);
    for (int blast = 1; blast <= 4; ++blast) {
        // The colour passed is 1 every time, yet four different wings fill: for a blast the wing
        // is drawn from the empty ones and the colour doesn't choose it.
        EXPECT_EQ(b->Update_PinWheel_Wing_setting(cell, 1, true), blast == 4);
        EXPECT_EQ(PuzzlePlay::calculator_success_count(cell.Hp), blast);
    }
    EXPECT_FALSE(b->Update_PinWheel_Wing_setting(cell, 1, true)) << "nothing left to fill";
}

TEST_F(BoardExitPinwheelTest, BadInputFillsNothing) {
    PuzzlePlay* b = board();
    BlockType& cell = pinwheel(4);
    // With 4 colours in play, 5 is the first one too many.
    for (int colour : {0, -1, 5, 7}) {
        EXPECT_FALSE(b->Update_PinWheel_Wing_setting(cell, colour, false)) << colour;
        EXPECT_EQ(cell.Hp, 0) << colour;
    }
    // With no colours the full mask is 0, which equals the Hp of an empty pinwheel, so a bare
    // comparison would report it complete.
    b->BlockKindCount = 0;
    EXPECT_FALSE(b->Update_PinWheel_Wing_setting(cell, 1, true));
    EXPECT_FALSE(b->Update_PinWheel_Wing_setting(cell, 1, false));
    EXPECT_EQ(cell.Hp, 0);
    BlockType plain;
    plain.Type = BLOCK_COLOR_1;
    // Back to a valid count, so that the block's type is the only reason left to refuse.
    b->BlockKindCount = 4;
    EXPECT_FALSE(b->Update_PinWheel_Wing_setting(plain, 1, false));
    EXPECT_EQ(plain.Hp, 0);
    b->Make_PinWheel_Wing_setting(nullptr, 0);  // logged, nothing built
    step(20);
    EXPECT_EQ(plays("Propeller_Match"), 0);
}

// ---- the wing mask --------------------------------------------------------------------------------

TEST(BoardExitWingMaskTest, MasksAndBitsOfOneToSixColours) {
    // Indexed by n. `full` is 2^n - 1, every wing of n colours; `bit` is 2^(n-1), the wing of
    // colour n alone. For n = 4 they are 15 and 8. Outside 1 to 6 both are 0.
    const int full[] = {0, 1, 3, 7, 15, 31, 63, 0};
    const int bit[] = {0, 1, 2, 4, 8, 16, 32, 0};
    for (int n = 0; n <= 7; ++n) {
        EXPECT_EQ(PuzzlePlay::calculator_Bin_to_Dex(n), full[n]) << n;
        EXPECT_EQ(PuzzlePlay::calculator_Temp_Bin_to_Dex(n), bit[n]) << n;
    }
    EXPECT_EQ(PuzzlePlay::calculator_Bin_to_Dex(-3), 0);
    EXPECT_EQ(PuzzlePlay::calculator_success_count(0), 0);
    EXPECT_EQ(PuzzlePlay::calculator_success_count(0b101101), 4);
    EXPECT_EQ(PuzzlePlay::calculator_success_count(0b1111111), 6) << "only the low six bits";
    EXPECT_EQ(PuzzlePlay::setHp_for_Add_HP(0b0001, 3), 0b0101);
    // Filling a wing twice keeps the mask. Plain addition would give 5 + 4 = 9, which is wings 1
    // and 4.
    EXPECT_EQ(PuzzlePlay::setHp_for_Add_HP(0b0101, 3), 0b0101);
    // Colour 9 has no bit, so the mask comes back unchanged.
    EXPECT_EQ(PuzzlePlay::setHp_for_Add_HP(0b0101, 9), 0b0101);
}

TEST_F(BoardExitTest, AColourCanBeFilledWhenInPlayAndItsWingEmpty) {
    PuzzlePlay* b = board();
    b->BlockKindCount = 4;
    struct Case {
        int colour;
        int mask;
        bool fill;
    };
    // Only the colour's own bit counts: 4 may be filled at mask 7 but not at 8. Colours below 1
    // are accepted even when all wings are full, so this check alone doesn't reject them;
    // Update_PinWheel_Wing_setting does.
    const std::vector<Case> cases = {
        {1, 0, true}, {1, 1, false}, {4, 7, true}, {4, 8, false}, {5, 0, false}, {0, 15, true}, {-2, 15, true},
    };
    for (const Case& k : cases) EXPECT_EQ(b->IsColor_Fill(k.colour, k.mask), k.fill) << k.colour << " " << k.mask;
}

}  // namespace
