// The five-match colour clear on a booted board: the colour draw, the beams' order and timing,
// the single hit on every struck cell, what a struck cell does with what it holds at the hit, the
// charge effect, and a cancelled clear that leaves nothing behind.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "fx/FxManager.h"
#include "platform/random.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"

namespace {

// Drives the board's five-match clear frame by frame and compares what the board shows with times
// and counts worked out beforehand. Tests enter at one of two points: EqualBlock_Crash, which
// draws the colour itself, or FiveMatchBlock_Action, which is handed one. In both cases cells are
// laid out first, because the targets are picked during the call, while the hit comes later from
// actions that run only as step advances frames. Results are read from the cell records, the move
// locks, the board's direct children, and the sound and log records. Cells are named (col, row) in
// calls but stored as [row][col].
constexpr const char* kFolder = "Img/play/spine/effect/";

// Shared start and probes for the clear's tests. The probes search the live node tree at each
// call, so a count taken after a step reflects effects that have since left.
class BoardFiveMatchTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        unmetMissions(30);
        fillQuiet();
        // Claims and flags start cleared, so a claim or a raised flag seen later in a test was put
        // there by that test.
        board()->FiveMatchTypes.clear();
        board()->setEqualCrashAnimation(false);
        board()->setBlockPDGuideLock(false);
    }

    // A block of that level code in the cell, made at once, the cell freed.
    BlockType& put(int col, int row, int code, ENUM_SPECIAL_BLOCK_TYPE special = SPECIAL_NONE) {
        PuzzlePlay* b = board();
        // The sprite is released while the record still names it; resetting the record first would
        // lose the pointer. Lock and ice are cleared too, so nothing left from the cell's former
        // block affects the new one.
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        b->BlockMoveLock[row][col] = false;
        b->IceObjects[row][col] = Object_Ice_Type();
        BlockType& cell = b->MakeBlockSprite(col, row, code, b->getBatchNode(), false);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_NE(cell.Sprite, nullptr) << code;
        // The special is written on the record after the sprite is made, so MakeBlockSprite works
        // from the colour code alone.
        cell.Special = special;
        return cell;
    }
    // The board's skeletal effects of one name ("00", "12", "14" ...).
    std::vector<platform::SkeletonNode*> skeletons(const std::string& name) const {
        // Only direct children of the board are searched, and the whole key must match: "12" finds
        // "Img/play/spine/effect/12" and nothing else.
        std::vector<platform::SkeletonNode*> out;
        for (platform::Node* child : board()->children()) {
            auto* s = dynamic_cast<platform::SkeletonNode*>(child);
            if (s && s->data() && s->data()->key() == kFolder + name) out.push_back(s);
        }
        return out;
    }
    // Beams are recognised by their frame name among the board's direct children, so one that has
    // been removed simply drops out of the result.
    std::vector<platform::SpriteNode*> beams() const {
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* child : board()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s->frameName() == "eff_water_short_1.png") out.push_back(s);
        }
        return out;
    }
    // The darkening overlay hangs on the block's own sprite, so it goes when that sprite goes. A
    // cell with no sprite reports no overlay.
    static platform::Node* overlayOf(const BlockType& cell) {
        return cell.Sprite ? cell.Sprite->childByName("effblock") : nullptr;
    }
    // Counts BlockMoveLock over the whole board. While a clear is pending this equals its number
    // of targets, and it is back to 0 on the frame of the hit.
    int lockedCells() const {
        int n = 0;
        for (const auto& line : board()->BlockMoveLock) {
            for (bool busy : line) n += busy ? 1 : 0;
        }
        return n;
    }
};

// Predicts the draw by running the same generator from the same seed, then checks that exactly the
// cells of the predicted colour are locked and overlaid.
TEST_F(BoardFiveMatchTest, AFiredFiveMatchDrawsOnePlainColourInFirstSeenOrder) {
    // Plain colours in scan order: 1, 2, 3 (row 0), then the balloon and colour 5 in the top row.
    // A row clearer of colour 6 and the five-match itself count for no colour.
    const std::vector<ENUM_BLOCK_TYPE> seen = {BLOCK_COLOR_1, BLOCK_COLOR_2, BLOCK_COLOR_3, BLOCK_BALLOON,
                                               BLOCK_COLOR_5};
    std::vector<bool> drawn(seen.size(), false);
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        PuzzlePlay* b = board();
        // The previous seed's pending actions are dropped before the cells are laid out again;
        // otherwise its hit could land on the new board.
        b->stopActions();
        fillQuiet();
        // The row clearer stands in the top row ahead of the balloon. If it were counted, colour 6
        // would take index 3 and push the balloon to 4, and the prediction would fail.
        put(0, 8, 6, SPECIAL_ROW);
        put(6, 8, 7);
        put(8, 8, 5);
        put(4, 4, 1, SPECIAL_FIVE_MATCH);
        platform::random::seed(seed);
        // The range must match the board's own draw: five colours give 0 to 4. The generator is
        // seeded again before the crash, so this trial draw does not use up the board's value.
        const int index = platform::random::randInt(0, int(seen.size()) - 1);
        drawn[std::size_t(index)] = true;
        int expectedTargets = 0;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                const BlockType& cell = b->Blocks[r][c];
                // Counted before the crash, while the five-match still stands in its cell. It has
                // colour 1 but is special, so it is left out even when colour 1 is drawn.
                expectedTargets += cell.Type == seen[std::size_t(index)] && cell.Special == SPECIAL_NONE ? 1 : 0;
            }
        }
        platform::random::seed(seed);
        b->EqualBlock_Crash(b->Blocks[4][4], 4, 4);

        EXPECT_EQ(b->Blocks[4][4].Sprite, nullptr) << "the five-match leaves its cell quietly";
        EXPECT_TRUE(b->getEqualCrashAnimation());
        EXPECT_EQ(skeletons("00").size(), 1u);
        EXPECT_EQ(lockedCells(), expectedTargets) << "seed " << seed;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                const BlockType& cell = b->Blocks[r][c];
                const bool struck = cell.Type == seen[std::size_t(index)] && cell.Special == SPECIAL_NONE;
                EXPECT_EQ(b->BlockMoveLock[r][c], struck) << "seed " << seed << " cell " << c << " " << r;
                EXPECT_EQ(overlayOf(cell) != nullptr, struck);
            }
        }
        b->stopActions();
        // Stopping the board's actions leaves the charge in the tree, so it is removed by hand;
        // the next seed expects exactly one.
        for (platform::SkeletonNode* s : skeletons("00")) s->removeFromParentAndCleanup(true);
    }
    // Across the seeds the draw reached the later colours too.
    EXPECT_TRUE(drawn[3] || drawn[4]);
}

// Every cell is turned into a special, which leaves the draw with no candidates. Action count,
// score and sprite are noted before the call, so any side effect shows as a difference.
TEST_F(BoardFiveMatchTest, WithoutAPlainColourTheFiveMatchStaysAndNothingIsScheduled) {
    PuzzlePlay* b = board();
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) b->Blocks[r][c].Special = SPECIAL_ROW;
    }
    BlockType& five = put(4, 4, 2, SPECIAL_FIVE_MATCH);
    platform::SpriteNode* sprite = five.Sprite;
    const int actions = b->runningActionCount();
    const int score = b->getScore();
    b->EqualBlock_Crash(five, 4, 4);
    EXPECT_EQ(b->Blocks[4][4].Sprite, sprite);
    EXPECT_EQ(b->Blocks[4][4].Special, SPECIAL_FIVE_MATCH);
    EXPECT_EQ(b->runningActionCount(), actions);
    EXPECT_EQ(b->getScore(), score);
    EXPECT_FALSE(b->getEqualCrashAnimation());
    EXPECT_FALSE(b->getBlockPDGuideLock());
    EXPECT_TRUE(skeletons("00").empty());
    EXPECT_EQ(lockedCells(), 0);
    step(2);
    EXPECT_EQ(plays("Special_Cast"), 0);
}

// With no targets there is no hit to wait for, but the fall is still delayed. Both fall tags stay
// empty, so the pending fall cannot be found or replaced through them.
TEST_F(BoardFiveMatchTest, NoBlockOfTheColourEndsAtOnceAndFallsAfterAnUntaggedWait) {
    PuzzlePlay* b = board();
    b->FiveMatchBlock_Action(BLOCK_COLOR_5, b->BlockPos[4][4]);
    EXPECT_FALSE(b->getEqualCrashAnimation());
    EXPECT_EQ(b->actionByTag(PuzzlePlay::kTagFall2), nullptr);
    EXPECT_EQ(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
    // The pending fall carries no tag: the end of a turn does not wait for it.
    EXPECT_FALSE(b->Is_Actions());
    EXPECT_TRUE(beams().empty());
    // The first step counts as 0 s, so after 69 steps 68/60 = 1.13 s have passed. The 70th reaches
    // 69/60 = 1.15 s and starts the fall.
    step(69);
    EXPECT_FALSE(b->getMoving());
    step(1);
    EXPECT_TRUE(b->getMoving()) << "the fall starts 1.15 s after the call";
    step(60);
    EXPECT_TRUE(skeletons("14").empty());
    EXPECT_EQ(plays("Merge_Cast"), 1);
}

// Records the first frame on which each event is seen and converts it to seconds afterwards, so
// one run checks the whole timetable.
TEST_F(BoardFiveMatchTest, BeamsSweepClockwiseAndEveryStruckCellIsHitAtOnce) {
    PuzzlePlay* b = board();
    // Targets right of, below, left of and above the source cell (4, 4).
    const int cells[4][2] = {{5, 4}, {4, 3}, {3, 4}, {4, 5}};
    // The four starts are 0.1875 s apart: 0.4, then 0.4 + 0.1875 = 0.5875, and so on.
    const float beamStart[4] = {0.4f, 0.5875f, 0.775f, 0.9625f};
    // A beam's rotation names its target: 0 right, 90 below, 180 left, 270 above.
    const float rotations[4] = {0.f, 90.f, 180.f, 270.f};
    platform::SpriteNode* sprites[4] = {};
    for (int i = 0; i < 4; ++i) sprites[i] = put(cells[i][0], cells[i][1], 5).Sprite;
    // The claim is pushed by hand because the action is called directly. Without it the list would
    // be empty from the start and the check on claimDropped would prove nothing.
    b->FiveMatchTypes.push_back(BLOCK_COLOR_5);
    const platform::Vec2 from = b->BlockPos[4][4];
    // A hold of 4 s outlasts the 110 frames watched, so when the charge disappears at 1.35 s it is
    // the clear that removed it, not its own timer.
    b->Make_SpineEffect_FiveMatch(from, 4.f);
    b->FiveMatchBlock_Action(BLOCK_COLOR_5, from);

    ASSERT_EQ(beams().size(), 4u);
    EXPECT_EQ(lockedCells(), 4);
    for (int i = 0; i < 4; ++i) {
        platform::Node* overlay = overlayOf(b->Blocks[cells[i][1]][cells[i][0]]);
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_EQ(static_cast<platform::SpriteNode*>(overlay)->frameName(), "eff_block_basic0005.png");
    }
    EXPECT_EQ(b->actionByTag(PuzzlePlay::kTagFall), nullptr) << "the clear falls through tag 2";
    ASSERT_NE(b->actionByTag(PuzzlePlay::kTagFall2), nullptr);

    // -1 means not seen yet. An event that never comes converts to -2/60 s, which is outside every
    // tolerance below, so the checks without an ASSERT still fail.
    int grown[4] = {-1, -1, -1, -1};
    int darkened[4] = {-1, -1, -1, -1};
    int flashAtSource = -1;
    int chargeGone = -1;
    int releaseShown = -1;
    int clearEnded = -1;
    int claimDropped = -1;
    int hit = -1;
    // 110 frames reach 109/60 = 1.82 s, a little past the hit, which falls on frame 100.
    for (int f = 1; f <= 110; ++f) {
        step(1);
        for (platform::SpriteNode* beam : beams()) {
            for (int i = 0; i < 4; ++i) {
                // Beams carry no index, so each is matched to its target by rotation, within half
                // a degree. It counts as started once its horizontal scale rises above zero.
                if (grown[i] < 0 && std::fabs(beam->rotation() - rotations[i]) < 0.5f && beam->scaleX() > 0.f) grown[i] = f;
            }
        }
        for (int i = 0; i < 4; ++i) {
            // The check on darkened comes first, so a sprite is no longer read once its darkening
            // is recorded. The last one darkens at about 1.16 s, well before the hit takes the
            // sprites out of their cells.
            if (darkened[i] < 0 && sprites[i]->opacity() == 0) darkened[i] = f;
        }
        for (platform::SkeletonNode* flash : skeletons("12")) {
            // The flash at the source sits exactly on the given position, whereas those on struck
            // cells are raised by 5. The exact comparison keeps the two kinds apart.
            if (flashAtSource < 0 && flash->position() == from) flashAtSource = f;
        }
        if (chargeGone < 0 && !b->childByName("tag_fivematchSpine")) chargeGone = f;
        for (platform::SkeletonNode* release : skeletons("14")) {
            // The release is timed from when it becomes visible, not from when it enters the tree.
            if (releaseShown < 0 && release->isVisible()) releaseShown = f;
        }
        if (clearEnded < 0 && !b->getEqualCrashAnimation()) clearEnded = f;
        if (claimDropped < 0 && b->FiveMatchTypes.empty()) claimDropped = f;
        // The first target stands in for all four; the loop below then requires the others to have
        // changed on the same frame.
        if (hit < 0 && b->Blocks[4][5].Sprite != sprites[0]) {
            hit = f;
            // All four at once, each with its flash at the cell's centre.
            for (int i = 0; i < 4; ++i) EXPECT_NE(b->Blocks[cells[i][1]][cells[i][0]].Sprite, sprites[i]) << i;
            int cellFlashes = 0;
            for (platform::SkeletonNode* flash : skeletons("12")) {
                for (const auto& cell : cells) {
                    cellFlashes += flash->position() == b->BlockPos[cell[1]][cell[0]] + platform::Vec2(0.f, 5.f) ? 1 : 0;
                }
            }
            EXPECT_EQ(cellFlashes, 4);
            EXPECT_EQ(lockedCells(), 0);
        }
    }
    // Seconds at a frame count: the first step after the call has elapsed 0.
    auto at = [](int frames) { return double(frames - 1) / 60.0; };
    for (int i = 0; i < 4; ++i) {
        ASSERT_GT(grown[i], 0) << i;
        // The tolerance is one and a half frames. For the first beam, 0.4 s is 24 frames, so frame
        // 25 is expected.
        EXPECT_NEAR(at(grown[i]), beamStart[i], 1.5 / 60.0) << "beam " << i;
        ASSERT_GT(darkened[i], 0) << i;
        EXPECT_NEAR(at(darkened[i]), beamStart[i] + 0.2, 1.5 / 60.0) << "block " << i;
        if (i > 0) {
            EXPECT_GT(grown[i], grown[i - 1]);
        }
    }
    EXPECT_NEAR(at(flashAtSource), 1.25, 1.5 / 60.0);
    EXPECT_NEAR(at(chargeGone), 1.35, 1.5 / 60.0);
    EXPECT_NEAR(at(releaseShown), 1.35, 1.5 / 60.0);
    // The flag and the claim drop 0.1 s before the hit, so a cleared flag does not mean the cells
    // have already been struck.
    EXPECT_NEAR(at(clearEnded), 1.55, 1.5 / 60.0);
    EXPECT_NEAR(at(claimDropped), 1.55, 1.5 / 60.0);
    EXPECT_NEAR(at(hit), 1.65, 1.5 / 60.0);
    EXPECT_TRUE(beams().empty()) << "every beam is gone by the end of its lifetime";
}

// Balloons can be the drawn colour too. Their overlay uses a picture of its own, and each hit also
// starts an effect in the FxManager.
TEST_F(BoardFiveMatchTest, ABalloonClearStrikesAndBurstsEveryBalloon) {
    PuzzlePlay* b = board();
    const int cells[3][2] = {{0, 0}, {8, 2}, {3, 7}};
    for (const auto& cell : cells) put(cell[0], cell[1], 7);
    FxManager* fx = FxManager::PeekInstance();
    ASSERT_NE(fx, nullptr);
    const int effects = fx->getCurrentEffectCount();
    b->FiveMatchBlock_Action(BLOCK_BALLOON, b->BlockPos[4][4]);
    for (const auto& cell : cells) {
        platform::Node* overlay = overlayOf(b->Blocks[cell[1]][cell[0]]);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(static_cast<platform::SpriteNode*>(overlay)->frameName(), "eff_block_special_balloon.png");
    }
    std::vector<platform::SpriteNode*> sprites;
    for (const auto& cell : cells) sprites.push_back(b->Blocks[cell[1]][cell[0]].Sprite);
    // Frame 100 is the hit's own frame, so the bursts are counted just as they start.
    step(100);
    EXPECT_EQ(fx->getCurrentEffectCount(), effects + 3) << "each balloon's burst runs";
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        EXPECT_NE(b->Blocks[cells[i][1]][cells[i][0]].Sprite, sprites[i]) << "the struck balloon is removed";
    }
}

// Targets are fixed when the clear is called, but the outcome is decided by what the record holds
// 1.65 s later. The test therefore changes several records in between.
TEST_F(BoardFiveMatchTest, AStruckCellFollowsWhatItHoldsAtTheHit) {
    PuzzlePlay* b = board();
    put(0, 0, 5);                                      // plain: removed
    BlockType& special = put(1, 0, 5, SPECIAL_BOMB);   // a special of the colour: not struck
    put(2, 2, 5);                                      // becomes a drop object: stays
    BlockType& webbed = put(4, 2, 5);                  // under a web: the web breaks, the block stays
    // Layer and picture are set separately: TopType on the record, and the web sprite as a named
    // child of the block's sprite.
    webbed.TopType = 1;
    platform::SpriteNode* web = platform::SpriteNode::createWithFrameName("map_top_web.png");
    ASSERT_NE(web, nullptr);
    web->setName("Spider");
    webbed.Sprite->addChild(web, 10);
    put(6, 6, 5);                                      // becomes a strong box's anchor cell
    put(8, 8, 5);                                      // becomes a row clearer: it fires
    platform::SpriteNode* specialSprite = special.Sprite;
    platform::SpriteNode* plainSprite = b->Blocks[0][0].Sprite;

    b->FiveMatchBlock_Action(BLOCK_COLOR_5, b->BlockPos[4][4]);
    EXPECT_FALSE(b->BlockMoveLock[0][1]);
    EXPECT_EQ(overlayOf(b->Blocks[0][1]), nullptr);

    // What the cells hold by the time of the hit.
    b->Blocks[2][2].Type = BLOCK_DROP_OBJECT_1;
    b->Blocks[6][6].Type = BLOCK_STRONG_BOX;
    auto* box = new BigBlockInfo();
    // The box covers the single cell (6, 6), given as (col, row). Its centre is set separately,
    // and that is where its flash is looked for.
    box->CellList = {platform::Vec2(6.f, 6.f)};
    box->CenterPos = platform::Vec2(114.f, 187.5f);
    box->HitPoint = 3;
    box->BlockKind = BLOCK_STRONG_BOX;
    // A big block without its picture takes no hit.
    box->BigSprite = platform::SpriteNode::createWithFrameName("block_special_strongbox_03.png");
    ASSERT_NE(box->BigSprite, nullptr);
    b->getBatchNode()->addChild(box->BigSprite, 10);
    b->BigBlocks.push_back(box);
    // Changed after the targets were picked. Row 8 holds none of the other cells checked here, so
    // the clearer's blast does not disturb their results.
    b->Blocks[8][8].Special = SPECIAL_ROW;
    const int rows = b->getBreakSpecialLineWidth();

    step(99);
    EXPECT_EQ(b->Blocks[0][0].Sprite, plainSprite) << "not hit before 1.65 s";
    step(1);
    EXPECT_NE(b->Blocks[0][0].Sprite, plainSprite);
    EXPECT_EQ(b->Blocks[0][1].Sprite, specialSprite);
    EXPECT_EQ(b->Blocks[0][1].Special, SPECIAL_BOMB);
    EXPECT_EQ(b->Blocks[2][2].Type, BLOCK_DROP_OBJECT_1);
    EXPECT_NE(b->Blocks[2][2].Sprite, nullptr);
    EXPECT_EQ(b->Blocks[2][4].Type, BLOCK_COLOR_5);
    EXPECT_EQ(b->Blocks[2][4].TopType, 0);
    // One hit takes one point: 3 becomes 2, and the box stays.
    EXPECT_EQ(box->HitPoint, 2);
    EXPECT_EQ(b->getBreakSpecialLineWidth(), rows + 1);
    int boxFlashes = 0;
    for (platform::SkeletonNode* flash : skeletons("12")) {
        boxFlashes += flash->position() == box->CenterPos + platform::Vec2(0.f, 5.f) ? 1 : 0;
    }
    EXPECT_EQ(boxFlashes, 1) << "the strong box flashes at its centre";
    // The blocks that stayed show their own image again.
    for (const auto& cell : {std::pair<int, int>{2, 2}, {4, 2}, {6, 6}}) {
        const BlockType& kept = b->Blocks[cell.second][cell.first];
        ASSERT_NE(kept.Sprite, nullptr);
        EXPECT_EQ(overlayOf(kept), nullptr);
        EXPECT_EQ(kept.Sprite->opacity(), 255);
        EXPECT_EQ(kept.Sprite->actionByTag(12123), nullptr);
    }
    // The test owns the box. Its pointer leaves the board's list before the delete, so the board
    // is not left holding a dangling one.
    b->BigBlocks.erase(std::remove(b->BigBlocks.begin(), b->BigBlocks.end(), box), b->BigBlocks.end());
    delete box;
}

// The five-match leaves its cell without a hit of its own, yet the ice below must still be struck,
// 0.3 s later.
TEST_F(BoardFiveMatchTest, AQuietlyRemovedFiveMatchStillHitsTheIceUnderIt) {
    PuzzlePlay* b = board();
    // The sprite is held by nothing but the tree, as on a real board.
    BlockType& five = put(4, 4, 2, SPECIAL_FIVE_MATCH);
    platform::Node* batch = b->getBatchNode();
    platform::SpriteNode* ice = platform::SpriteNode::createWithFrameName("tile_ice_a0001.png");
    ASSERT_NE(ice, nullptr);
    batch->addChild(ice, 2);
    b->IceObjects[4][4] = {ice, ICE_ICE, 1};
    const std::size_t children = batch->childCount();
    const int broken = b->getBreakIceObject();
    b->EqualBlock_Crash(five, 4, 4);
    // 18 steps reach 17/60 = 0.28 s, just short of the hit; the 19th reaches 0.3 s.
    step(18);
    EXPECT_EQ(b->IceObjects[4][4].Kind, ICE_ICE);
    step(1);
    // Two children leave, the sprite and the ice, and one arrives, the flash: n - 2 + 1 = n - 1.
    EXPECT_EQ(batch->childCount(), children - 1)
        << "the five-match's sprite and the ice have left; the ice's break flash stands in the batch";
    EXPECT_EQ(b->IceObjects[4][4].Kind, ICE_NONE) << "the bottom layer is hit 0.3 s later";
    EXPECT_EQ(b->getBreakIceObject(), broken) << "breaking ice raises no board counter";
}

// Interrupts the clear after 30 frames, between its start and its hit, first by taking one target
// away and then by stopping the board's actions.
TEST_F(BoardFiveMatchTest, ACancelledClearLeavesNothingBehind) {
    PuzzlePlay* b = board();
    put(0, 0, 5);
    put(8, 8, 5);
    b->FiveMatchTypes.push_back(BLOCK_COLOR_5);
    b->FiveMatchBlock_Action(BLOCK_COLOR_5, b->BlockPos[4][4]);
    step(30);
    // One struck sprite leaves (its overlay and shake with it), then the board drops the clear.
    b->releaseCellSpriteFor(0, 0);
    b->Blocks[0][0] = BlockType();
    b->stopActions();
    // 150 frames in all, well past frame 100, where the hit would have landed.
    step(120);
    EXPECT_NE(b->Blocks[8][8].Sprite, nullptr) << "the cancelled hit never came";
    // Stopping the actions also stops the step that gives the claim back, so the colour stays
    // claimed until something else clears the list.
    ASSERT_EQ(b->FiveMatchTypes.size(), 1u) << "the claim is released only by the clear's own step";
    EXPECT_EQ(b->FiveMatchTypes[0], BLOCK_COLOR_5);
}

// Tests two separate timers: the charge lasts as long as its argument says, while the guide lock
// lasts four seconds whatever that argument is.
TEST_F(BoardFiveMatchTest, TheChargeHoldsForItsTimeAndTheGuideLockForFourSeconds) {
    PuzzlePlay* b = board();
    const platform::Vec2 pos = b->BlockPos[2][6];
    b->Make_SpineEffect_FiveMatch(pos, 2.f);
    platform::Node* charge = b->childByName("tag_fivematchSpine");
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->localZOrder(), 10000);
    EXPECT_EQ(charge->position(), pos);
    EXPECT_FLOAT_EQ(charge->scale(), 1.1f);
    EXPECT_TRUE(b->getBlockPDGuideLock());
    step(115);  // beyond the end of its animation, within the hold
    EXPECT_EQ(b->childByName("tag_fivematchSpine"), charge);
    // 135 frames in all, or 2.23 s, which is past the 2 s hold.
    step(20);
    EXPECT_EQ(b->childByName("tag_fivematchSpine"), nullptr);
    EXPECT_EQ(plays("Special_Cast"), 1);
    // A second charge restarts the lock's four seconds.
    b->Make_SpineEffect_FiveMatch(pos, 0.5f);
    // The first lock would have ended near frame 241 of the test, and this is frame 335. The lock
    // can only still be on because the second charge restarted it.
    step(200);
    EXPECT_TRUE(b->getBlockPDGuideLock());
    // 245 frames after the second charge is 4.07 s, just past the lock's end.
    step(45);
    EXPECT_FALSE(b->getBlockPDGuideLock());
}

TEST_F(BoardFiveMatchTest, UncalledOperationsDoWhatTheySay) {
    PuzzlePlay* b = board();
    b->Make_SpineEffect_BigFiveMatch(platform::Vec2(10.f, 20.f));
    ASSERT_EQ(skeletons("01").size(), 1u);
    EXPECT_FLOAT_EQ(skeletons("01")[0]->globalZOrder(), 10.f);

    platform::SpriteNode* node = platform::SpriteNode::createWithFrameName("eff_water_short_1.png");
    ASSERT_NE(node, nullptr);
    // An odd starting scale, so that the value of 1 read after the call must have been set by it.
    node->setScale(0.3f);
    b->addChild(node, 5);
    // Held by the test because the animation takes the node off the board. Without this reference,
    // reading its parent afterwards could touch freed memory.
    node->retain();
    b->CreateLazerEffectAni(node);
    EXPECT_FLOAT_EQ(node->scale(), 1.f);
    step(120);
    EXPECT_EQ(node->parent(), nullptr);
    node->release();

    const std::string before = b->DebugBoardText();
    b->CreateEffect_Equal_NormalSprite(3, 3);
    // The text is the same before and after, so this effect changes nothing that the board's dump
    // shows.
    EXPECT_EQ(b->DebugBoardText(), before);

    b->EqualCrash_Crash(3, 3, BLOCK_COLOR_2);
    // Checked without a step: this call empties the cell at once instead of scheduling a hit.
    EXPECT_EQ(b->Blocks[3][3].Sprite, nullptr);
    EXPECT_EQ(b->Blocks[3][3].Type, BLOCK_EMPTY);
}

// Uses indices one step outside 0 to 8 on either side, along with a null node and a record without
// a sprite. Each bad cell must leave a log line giving column then row.
TEST_F(BoardFiveMatchTest, CellsOffTheBoardAreLoggedAndLeftAlone) {
    PuzzlePlay* b = board();
    // Only lines logged after this mark count, so earlier messages cannot satisfy the checks.
    const std::size_t mark = logMark();
    BlockType none;
    b->EqualBlock_Crash(none, 9, 0);
    b->CBDelayCrashBlockAtPointFromEqual(-1, 4);
    b->fnCrashBlockAtPointFromEqual(4, 9, 0.f);
    b->CreateLazerEffectAni(nullptr);
    b->CreateEffect_Equal_Lazer(none, platform::Vec2(), 0.f, 1.f);
    EXPECT_TRUE(hasLog("[PuzzlePlay] EqualBlock_Crash: no cell 9 0", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] CBDelayCrashBlockAtPointFromEqual: no cell -1 4", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] fnCrashBlockAtPointFromEqual: no cell 4 9", mark));
    EXPECT_TRUE(beams().empty());
    EXPECT_FALSE(b->getEqualCrashAnimation());
}

}  // namespace
