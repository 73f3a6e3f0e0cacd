// Balloons, boxes and web locks on the demo board: the balloon's call-back and burst (its own
// cell, the eight neighbours by what they hold, the chain 0.8 s later, the per-removal score, the
// pending fall), the box losing its layers outermost first and ending (the light circle, the box
// object's collection), and the web coming off while its block stays.
//
// The tests put sprites and records into the cells themselves, as the builders leave them; the box
// layers and the web are named children of the block sprite.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo_board_fixture.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

using platform::SpriteNode;

// Values the tests write to and read from a cell's m_nTopType. 0 there means nothing lies on the
// block any more.
constexpr int kTopWeb = 1;
constexpr int kTopBox = 2;
// The z-order by which pieceFrames and clearPieces pick fragments out of the board's children. It
// has to match the z-order the board gives them, or every fragment check sees an empty list.
constexpr int kPieceZ = 2100;
constexpr const char* kBlockFrame = "block_basic0001.png";

// Rounds to whole frames at 60 per second and adds one, so a timer of that length has run out by
// the last step: 0.8 s gives int(48.5) + 1 = 49 frames. Because of the extra frame, a wait that
// follows on from an earlier one is written as a difference of two calls.
int framesTo(float seconds) { return int(seconds * 60.f + 0.5f) + 1; }

// Fixture that gives each test a fresh demo board and helpers to fill its cells. The helpers take
// (col, row), while the board's own arrays are indexed [row][col].
class DemoBoardBalloonsBoxesTest : public velmora::test::DemoBoardFixture {
protected:
    void SetUp() override {
        // A failed boot ends SetUp with a fatal failure, and googletest then skips the test body,
        // so no test runs with a null m_board.
        ASSERT_TRUE(bootGame());
        step(1);
        m_board = makeDemoBoard();
        step(1);
    }

    // Fills one cell and marks it as in use. A null sprite is recorded as a failure but still
    // returned, so callers that add parts must test for it first.
    SpriteNode* put(int col, int row, int type, int special = 0, int top = 0) {
        SpriteNode* sprite = putDemoBlock(m_board, col, row, type, special, top, 0, kBlockFrame);
        EXPECT_NE(sprite, nullptr);
        m_board->m_bUseBlock[row][col] = true;
        return sprite;
    }
    // Returns void because ASSERT_NE needs a function it can leave with a plain return. A failure
    // ends this helper only; the calling helper goes on. The part's name matters here, not its
    // picture, as every part uses the block's frame.
    static void addPart(SpriteNode* sprite, const char* name) {
        SpriteNode* part = SpriteNode::createWithFrameName(kBlockFrame);
        ASSERT_NE(part, nullptr);
        part->setName(name);
        sprite->addChild(part, 1);
    }
    // A box of `layers` parts (1 to 4) on a block of `type`.
    SpriteNode* putBox(int col, int row, int layers, int type = BLOCK_COLOR_1) {
        // Parts go on from the innermost outward, so layers = 2 gives BoxBottom and BoxTop, and
        // only layers = 4 has a BoxRibbon. A hit takes the last one of this order that is still
        // there.
        SpriteNode* sprite = put(col, row, type, 0, kTopBox);
        if (!sprite) return nullptr;
        addPart(sprite, "BoxBottom");
        if (layers >= 2) addPart(sprite, "BoxTop");
        if (layers >= 3) addPart(sprite, "BoxLine");
        if (layers >= 4) addPart(sprite, "BoxRibbon");
        return sprite;
    }
    SpriteNode* putWeb(int col, int row, int type = BLOCK_COLOR_1) {
        SpriteNode* sprite = put(col, row, type, 0, kTopWeb);
        if (sprite) addPart(sprite, "Spider");
        return sprite;
    }

    // Swaps the order of the indices: cell(3, 4) reads m_Block[4][3]. Direct uses of m_bMoveLock
    // and m_bStoneHit2 in the tests have to make the same swap by hand.
    const BlockTypeTuto& cell(int col, int row) const { return m_board->m_Block[row][col]; }
    // Needs both the sprite and the type to be cleared. A cell that lost only one of them does not
    // count as removed, so a half-finished removal fails the test.
    bool removed(int col, int row) const { return !cell(col, row).m_pSprite && cell(col, row).m_eBlockType == 0; }

    // The fragment pieces on the board, in child order.
    std::vector<std::string> pieceFrames() const {
        std::vector<std::string> out;
        for (platform::Node* child : m_board->children()) {
            // Children that are not sprites give null from the cast and are skipped, since only a
            // sprite has a frame name to report.
            auto* s = dynamic_cast<SpriteNode*>(child);
            if (s && child->localZOrder() == kPieceZ) out.push_back(s->frameName());
        }
        return out;
    }
    void clearPieces() {
        // Collects first and removes afterwards, because removeFromParent changes the child list
        // that the first loop is walking.
        std::vector<platform::Node*> out;
        for (platform::Node* child : m_board->children()) {
            if (child->localZOrder() == kPieceZ) out.push_back(child);
        }
        for (platform::Node* n : out) n->removeFromParent();
    }

    PuzzlePlaytuto* m_board = nullptr;
};

// ---- the balloon --------------------------------------------------------------------------------

TEST_F(DemoBoardBalloonsBoxesTest, ABurstStrikesEachNeighbourByWhatItHolds) {
    PuzzlePlaytuto* b = m_board;
    put(4, 4, BLOCK_BALLOON);
    put(3, 3, BLOCK_COLOR_2);                          // removed
    put(3, 4, BLOCK_BALLOON);                          // turns busy, bursts later
    SpriteNode* emptyWeb = putWeb(3, 5, BLOCK_EMPTY);  // the web goes, nothing else
    put(4, 3, BLOCK_DROP_OBJECT_1);                    // passed over
    SpriteNode* busyBox = putBox(4, 5, 2);             // the box loses a layer; the block is busy
    // Row 5, column 4 is the cell of busyBox. The lock protects the block but not what lies on it:
    // BoxTop still goes, while the sprite and the top kind stay.
    b->m_bMoveLock[5][4] = true;
    putWeb(5, 4);                                      // web off, then the block
    putBox(5, 5, 1);                                   // the box ends, then the block goes
    SpriteNode* boxed = putBox(5, 3, 2);               // a layer goes; the block stays under the rest
    put(6, 4, BLOCK_COLOR_3);                          // out of reach
    const int scoreStep = b->m_nDeleteScore;
    const std::size_t mark = logMark();

    b->CrashAction_Balloon(4, 4);

    EXPECT_TRUE(removed(4, 4)) << "the balloon of the call-back goes";
    EXPECT_TRUE(removed(3, 3));
    EXPECT_TRUE(b->m_bStoneHit2[3][3]);
    EXPECT_EQ(cell(3, 4).m_eBlockType, BLOCK_BALLOON);
    EXPECT_TRUE(b->m_bMoveLock[4][3]);
    EXPECT_TRUE(b->m_bStoneHit2[4][3]);
    EXPECT_EQ(cell(3, 5).m_nTopType, 0);
    // removed() would not serve here, as the cell had no block to lose. The kept sprite and the
    // unset hit flag show that the burst stopped at the web.
    EXPECT_EQ(cell(3, 5).m_pSprite, emptyWeb);
    EXPECT_FALSE(b->m_bStoneHit2[5][3]);
    EXPECT_EQ(cell(4, 3).m_eBlockType, BLOCK_DROP_OBJECT_1);
    EXPECT_FALSE(b->m_bStoneHit2[3][4]);
    EXPECT_EQ(cell(4, 5).m_pSprite, busyBox);
    EXPECT_EQ(busyBox->childByName("BoxTop"), nullptr);
    EXPECT_NE(busyBox->childByName("BoxBottom"), nullptr);
    EXPECT_EQ(cell(4, 5).m_nTopType, kTopBox);
    EXPECT_TRUE(removed(5, 4)) << "a web next to a burst goes with its block";
    EXPECT_TRUE(removed(5, 5)) << "the hit that ends a box uncovers the block for the same burst";
    EXPECT_EQ(cell(5, 3).m_pSprite, boxed);
    EXPECT_EQ(cell(5, 3).m_nTopType, kTopBox);
    // The flag left set on (5, 3) is what carries the remaining layer over to a later pass. Within
    // this burst the box loses one layer only.
    EXPECT_TRUE(b->m_bStoneHit2[3][5]) << "a second layer goes at the next pending-hit pass";
    EXPECT_EQ(cell(6, 4).m_eBlockType, BLOCK_COLOR_3);

    // The step rises by 5 once per burst, however many neighbours were struck.
    EXPECT_EQ(b->m_nDeleteScore, scoreStep + 5);
    // The board writes this line once per burst, so counting it from the mark gives the number of
    // bursts. The chain test relies on the same count.
    EXPECT_EQ(countLog("stopAllActions Point :: 8", mark), 1);
    EXPECT_NE(b->actionByTag(PuzzlePlaytuto::kTagFallStart), nullptr);
}

TEST_F(DemoBoardBalloonsBoxesTest, StruckBalloonsBurstInTurnEachRestartingThePendingFall) {
    PuzzlePlaytuto* b = m_board;
    put(4, 4, BLOCK_BALLOON);
    put(5, 4, BLOCK_BALLOON);
    put(6, 4, BLOCK_BALLOON);
    put(7, 4, BLOCK_COLOR_1);
    const std::size_t mark = logMark();

    b->CrashAction_Balloon(4, 4);
    EXPECT_TRUE(b->m_bMoveLock[4][5]);
    EXPECT_EQ(cell(6, 4).m_eBlockType, BLOCK_BALLOON) << "only the neighbours are struck";
    // 28 frames, about 0.47 s, which is just short of the 0.5 s wait for the fall.
    step(framesTo(0.45f));
    EXPECT_NE(b->actionByTag(PuzzlePlaytuto::kTagFallStart), nullptr) << "the fall waits 0.5 s";
    // 46 - 28 = 18 more frames, so 46 in all, about 0.77 s. The first fall action has gone by then
    // and the second balloon, due at 0.8 s, has not burst yet, which leaves a gap where neither is
    // pending.
    step(framesTo(0.75f) - framesTo(0.45f));
    EXPECT_EQ(b->actionByTag(PuzzlePlaytuto::kTagFallStart), nullptr);
    EXPECT_EQ(cell(5, 4).m_eBlockType, BLOCK_BALLOON) << "the struck balloon waits for its flight";
    // 7 more frames make 53, past the 48 frames of the 0.8 s delay. A fall action found now can
    // only come from the second burst, as the first was seen to be gone.
    step(framesTo(0.1f));
    EXPECT_TRUE(removed(5, 4));
    EXPECT_NE(b->actionByTag(PuzzlePlaytuto::kTagFallStart), nullptr) << "each burst sets the fall again";
    EXPECT_TRUE(b->m_bMoveLock[4][6]) << "the second burst struck the third balloon";
    EXPECT_EQ(cell(7, 4).m_eBlockType, BLOCK_COLOR_1);
    EXPECT_EQ(countLog("stopAllActions Point :: 8", mark), 2);

    step(framesTo(0.8f));
    EXPECT_TRUE(removed(6, 4));
    EXPECT_TRUE(removed(7, 4));
    EXPECT_EQ(countLog("stopAllActions Point :: 8", mark), 3);
}

TEST_F(DemoBoardBalloonsBoxesTest, ABurstStrikesOnlyItsOnBoardNeighbours) {
    struct Case {
        int col, row;
        int struck;
    };
    // A corner has 3 neighbours on the board, an edge cell 5 and an inner cell 8. Both corners and
    // two different edges are used so that the low and the high limit of rows and columns are each
    // tested.
    for (const Case& c : {Case{0, 0, 3}, Case{8, 8, 3}, Case{0, 4, 5}, Case{4, 8, 5}, Case{4, 4, 8}}) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
            for (int col = 0; col < PuzzlePlaytuto::kCols; ++col) {
                put(col, r, BLOCK_COLOR_1);
                // The board is refilled for each case, but hit flags from the case before would
                // remain and could satisfy the flag check below without a new strike.
                m_board->m_bStoneHit2[r][col] = false;
            }
        }
        m_board->Balloon_Crash(c.col, c.row, -1, 0.f);
        int struck = 0;
        for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
            for (int col = 0; col < PuzzlePlaytuto::kCols; ++col) {
                if (!removed(col, r)) continue;
                ++struck;
                EXPECT_LE(std::abs(col - c.col), 1);
                EXPECT_LE(std::abs(r - c.row), 1);
                EXPECT_TRUE(m_board->m_bStoneHit2[r][col]);
            }
        }
        EXPECT_EQ(struck, c.struck) << "the centre is not struck by its own burst";
    }
    // Off the board: no cell is touched, the score still rises and the fall is still set.
    const int scoreStep = m_board->m_nDeleteScore;
    // Drops the fall action the earlier bursts left behind, so the one found at the end must come
    // from the off-board burst.
    m_board->stopActions();
    // Column 0 lies right beside column -1, yet its block stays: a centre off the board strikes
    // nothing, not even neighbours that are on it.
    m_board->Balloon_Crash(-1, 4, -1, 0.f);
    EXPECT_FALSE(removed(0, 4));
    EXPECT_EQ(m_board->m_nDeleteScore, scoreStep + 5);
    EXPECT_NE(m_board->actionByTag(PuzzlePlaytuto::kTagFallStart), nullptr);
}

TEST_F(DemoBoardBalloonsBoxesTest, AfterTwoBurstsFromTenEveryRemovalAddsTwenty) {
    PuzzlePlaytuto* b = m_board;
    // Each burst adds 5, so 10 becomes 15 and then 20. The balloons at (1, 1) and (7, 7) reach no
    // further than columns 0 to 2 and 6 to 8, well clear of the blocks removed in row 4.
    b->m_nDeleteScore = 10;
    put(1, 1, BLOCK_BALLOON);
    put(7, 7, BLOCK_BALLOON);
    b->CrashAction_Balloon(1, 1);
    b->CrashAction_Balloon(7, 7);
    // Two removals in a row show that the raised step stays in force and is not used up by the
    // first one.
    for (int col : {3, 4}) {
        put(col, 4, BLOCK_COLOR_2);
        const int score = b->getScore();
        b->Delete_Block_Action(col, 4, 0.f);
        EXPECT_EQ(b->getScore(), score + 20) << col;
    }
}

TEST_F(DemoBoardBalloonsBoxesTest, SpecialsFireAndABalloonCarryingOneStaysWhenItsCallBackRuns) {
    PuzzlePlaytuto* b = m_board;
    put(4, 4, BLOCK_BALLOON, SPECIAL_ROW);
    // Set beforehand so the call-back has a flag to clear; that is the one change expected on a
    // balloon that carries a special.
    b->m_bMoveLock[4][4] = true;
    put(4, 1, BLOCK_COLOR_2, SPECIAL_COLUMN);
    put(4, 2, BLOCK_BALLOON);
    const int widthBefore = b->getBreakSpecialLineWidth();
    const int heightBefore = b->getBreakSpecialLineHeight();

    b->CrashAction_Balloon(4, 4);
    EXPECT_FALSE(b->m_bMoveLock[4][4]) << "only the busy flag is cleared";
    EXPECT_EQ(cell(4, 4).m_eBlockType, BLOCK_BALLOON);
    EXPECT_EQ(cell(4, 4).m_eSpecialType, SPECIAL_ROW);
    EXPECT_EQ(b->getBreakSpecialLineWidth(), widthBefore);

    // This balloon has no special, so it does burst and strikes the column special at (4, 1) above
    // it. The row special at (4, 4) is two rows away and out of its reach.
    b->CrashAction_Balloon(4, 2);
    EXPECT_EQ(b->getBreakSpecialLineHeight(), heightBefore + 1) << "the struck special fires";
}

// ---- the box ------------------------------------------------------------------------------------

TEST_F(DemoBoardBalloonsBoxesTest, ABoxLosesItsLayersOutermostFirstAndOnlyTheLastEndsIt) {
    PuzzlePlaytuto* b = m_board;
    SpriteNode* sprite = putBox(2, 2, 4);
    struct Hit {
        const char* gone;
        const char* firstPiece;
        int top;
        int lightCircles;
    };
    const Hit hits[] = {{"BoxRibbon", "eff_map_top_box_c0001.png", kTopBox, 0},
                        {"BoxLine", "eff_map_top_box_d0001.png", kTopBox, 0},
                        {"BoxTop", "eff_map_top_box_b0001.png", kTopBox, 0},
                        {"BoxBottom", "eff_map_top_box_a0001.png", 0, 1}};
    // The rows depend on their order: each hit works on the box the one before it left, and the
    // top kind falls to 0 only with BoxBottom.
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.gone);
        step(12);
        const std::uint64_t from = runtime().frameIndex();
        // Set by hand to show that a hit on a box uses up the cell's pending flag.
        b->m_bStoneHit2[2][2] = true;
        b->CrashObject_Box(2, 2);
        EXPECT_EQ(sprite->childByName(h.gone), nullptr);
        const std::vector<std::string> frames = pieceFrames();
        ASSERT_EQ(frames.size(), 4u);
        EXPECT_EQ(frames[0], h.firstPiece);
        EXPECT_EQ(cell(2, 2).m_nTopType, h.top);
        EXPECT_EQ(lightCircles(b), h.lightCircles);
        EXPECT_FALSE(b->m_bStoneHit2[2][2]);
        EXPECT_EQ(cell(2, 2).m_pSprite, sprite) << "the block under the box stays";
        step(1);
        EXPECT_EQ(playsSince("EFF_map_bl_remove2", from), 1);
        // Takes the four fragments away so that the next hit is counted by its own pieces alone.
        clearPieces();
    }
    // A leaving layer is gone from the sprite once its exit ends.
    step(framesTo(0.6f));
    EXPECT_EQ(sprite->childCount(), 0u);
    EXPECT_EQ(lightCircles(b), 0);

    // A cell without a sprite: nothing happens, its pending flag stays.
    b->m_Block[6][6] = BlockTypeTuto();
    b->m_Block[6][6].m_nTopType = kTopBox;
    b->m_bStoneHit2[6][6] = true;
    b->CrashObject_Box(6, 6);
    EXPECT_TRUE(b->m_bStoneHit2[6][6]);
    EXPECT_EQ(cell(6, 6).m_nTopType, kTopBox);
    EXPECT_TRUE(pieceFrames().empty());
}

// Two counters share the work: m_nBreakBoxObject_1After rises as soon as the object leaves its
// cell, and getBreakBoxObject_1 follows when the flight lands, at which point the first goes back
// to 0.
TEST_F(DemoBoardBalloonsBoxesTest, TheLastLayerCollectsABoxObjectWhoseCountRisesWhenItsFlightLands) {
    PuzzlePlaytuto* b = m_board;
    putBox(3, 6, 2, BLOCK_BOX_OBJECT);
    b->CrashObject_Box(3, 6);
    EXPECT_EQ(cell(3, 6).m_eBlockType, BLOCK_BOX_OBJECT) << "not with the first layer";
    EXPECT_EQ(b->m_nBreakBoxObject_1After, 0);

    step(12);
    const std::uint64_t from = runtime().frameIndex();
    b->CrashObject_Box(3, 6);
    EXPECT_TRUE(removed(3, 6));
    EXPECT_EQ(cell(3, 6).m_nTopType, 0);
    EXPECT_EQ(b->m_nBreakBoxObject_1After, 1);
    EXPECT_EQ(b->getBreakBoxObject_1(), 0);
    step(1);
    EXPECT_EQ(playsSince("EFF_spec_bl_get", from), 1);
    // 181 frames, long enough for the flight to land and hand its count over.
    step(framesTo(3.0f));
    EXPECT_EQ(b->getBreakBoxObject_1(), 1);
    EXPECT_EQ(b->m_nBreakBoxObject_1After, 0);

    // Any other block stays after its box is gone.
    putBox(5, 6, 1, BLOCK_COLOR_4);
    b->CrashObject_Box(5, 6);
    EXPECT_EQ(cell(5, 6).m_eBlockType, BLOCK_COLOR_4);
    EXPECT_EQ(cell(5, 6).m_nTopType, 0);
    EXPECT_EQ(b->m_nBreakBoxObject_1After, 0);
}

// ---- the web ------------------------------------------------------------------------------------

TEST_F(DemoBoardBalloonsBoxesTest, AWebComesOffAndItsBlockStays) {
    PuzzlePlaytuto* b = m_board;
    SpriteNode* sprite = putWeb(2, 5);
    const std::uint64_t from = runtime().frameIndex();
    b->removeWebLock(2, 5, true);
    EXPECT_EQ(cell(2, 5).m_nTopType, 0);
    EXPECT_EQ(cell(2, 5).m_pSprite, sprite);
    EXPECT_EQ(cell(2, 5).m_eBlockType, BLOCK_COLOR_1);
    const std::vector<std::string> web = {"eff_map_top_web0001.png", "eff_map_top_web0002.png",
                                          "eff_map_top_web0003.png", "eff_map_top_web0004.png",
                                          "eff_map_top_web0005.png"};
    EXPECT_EQ(pieceFrames(), web);
    platform::Node* spider = sprite->childByName("Spider");
    ASSERT_NE(spider, nullptr);
    // 4 frames in, the web is part way through its fade; 7 more frames bring it to 11, when the
    // child has gone.
    step(framesTo(0.05f));
    EXPECT_LT(spider->opacity(), 255);
    step(framesTo(0.1f));
    EXPECT_EQ(sprite->childByName("Spider"), nullptr);
    EXPECT_GE(playsSince("EFF_map_bl_remove", from), 1);

    // Top kind 1 without a web child: nothing to take.
    clearPieces();
    // The top kind says web but the sprite has no Spider child. The call then leaves the record
    // alone, so the cell still counts as webbed and no fragments appear.
    put(3, 5, BLOCK_COLOR_1, 0, kTopWeb);
    b->removeWebLock(3, 5, true);
    EXPECT_EQ(cell(3, 5).m_nTopType, kTopWeb);
    EXPECT_TRUE(pieceFrames().empty());
}

}  // namespace
