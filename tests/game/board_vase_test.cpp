// The vase on a booted board: the crack and wobble of the first hit, the break of the second
// (the cell empty at once, the sprite lingering for the hit's delay), the mission count that
// waits for the break's fragments, a match beside a vase, and the new-look operation.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "fx/FxManager.h"
#include "platform/assets.h"
#include "platform/sprite.h"

namespace {

using velmora::test::StillBoardTest;

constexpr int kCol = 4;
constexpr int kRow = 4;
// The wobble's six steps: 0.1 + 0.075 + 0.1 + 0.05 + 0.075 + 0.05 s.
constexpr float kWobbleSeconds = 0.45f;

class BoardVaseTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        if (HasFatalFailure()) return;
        fillQuiet();
        FxManager* fx = FxManager::PeekInstance();
        ASSERT_NE(fx, nullptr);
        fx->stopActions();
        board()->setBreakVaseCount(0);
        board()->setBreakVaseCount_After(0);
        step(2);
    }

    // A vase (level code 180) in the cell, made at once.
    BlockType& vase(int col, int row) {
        PuzzlePlay* b = board();
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        b->BlockMoveLock[row][col] = false;
        BlockType& cell = b->MakeBlockSprite(col, row, 180, b->getBatchNode(), false);
        EXPECT_EQ(cell.Type, BLOCK_VASE);
        EXPECT_EQ(cell.Hp, 2);
        EXPECT_NE(cell.Sprite, nullptr);
        return cell;
    }
    static bool inBatch(const platform::Node* n) {
        const auto& kids = board()->getBatchNode()->children();
        return std::find(kids.begin(), kids.end(), n) != kids.end();
    }
    // Fragment pieces on the effect layer whose frame starts with `prefix`, and their scales.
    static std::vector<float> pieceScales(const std::string& prefix) {
        std::vector<float> out;
        for (platform::Node* child : FxManager::PeekInstance()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && child->localZOrder() == FxManager::kBreakPieceZ && s->frameName().rfind(prefix, 0) == 0) {
                out.push_back(s->scale());
            }
        }
        return out;
    }
    static std::set<std::string> pieceFrames(const std::string& prefix) {
        std::set<std::string> out;
        for (platform::Node* child : FxManager::PeekInstance()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && child->localZOrder() == FxManager::kBreakPieceZ && s->frameName().rfind(prefix, 0) == 0) {
                out.insert(s->frameName());
            }
        }
        return out;
    }
    // The lowest and highest rotation the sprite takes over the next `frames` frames.
    std::pair<float, float> rotationRange(const platform::Node* sprite, int frames) {
        float lo = sprite->rotation();
        float hi = lo;
        for (int i = 0; i < frames; ++i) {
            step(1);
            lo = std::min(lo, sprite->rotation());
            hi = std::max(hi, sprite->rotation());
        }
        return {lo, hi};
    }
};

TEST_F(BoardVaseTest, TheFirstHitCracksTheVaseInPlaceAndWobblesIt) {
    PuzzlePlay* b = board();
    BlockType& cell = vase(kCol, kRow);
    platform::SpriteNode* old = cell.Sprite;
    const int z = old->localZOrder();
    // A sprite caught mid-move: the hit puts it back at the cell centre at its board scale.
    old->setPosition(b->getBlockPos(kCol, kRow) + platform::Vec2(7.f, -5.f));
    old->setScale(0.8f);

    b->Action_For_Vase(kRow, kCol, 0.f);

    ASSERT_EQ(cell.Type, BLOCK_VASE);
    EXPECT_EQ(cell.Hp, 1);
    platform::SpriteNode* cracked = cell.Sprite;
    ASSERT_NE(cracked, nullptr);
    EXPECT_NE(cracked, old);
    EXPECT_FALSE(inBatch(old));
    EXPECT_TRUE(inBatch(cracked));
    EXPECT_EQ(cracked->frameName(), "block_special_bowl_02.png");
    EXPECT_EQ(cracked->localZOrder(), z);
    EXPECT_EQ(cracked->position(), b->getBlockPos(kCol, kRow));
    EXPECT_FLOAT_EQ(cracked->scale(), 0.5f);
    EXPECT_EQ(b->getBreakVaseCount_After(), 0);

    // The hit's show: the glow and two throws of the five "a" fragments at 0.8 of the board's scale.
    std::vector<float> flashes;
    for (platform::Node* child : FxManager::PeekInstance()->children()) {
        auto* s = dynamic_cast<platform::SpriteNode*>(child);
        if (s && s->frameName() == "eff_block_special_cookieoven.png") {
            EXPECT_EQ(child->localZOrder(), 0);
            flashes.push_back(s->scale());
        }
    }
    EXPECT_EQ(flashes, (std::vector<float>{0.5f, 0.5f}));
    const std::vector<float> a = pieceScales("eff_block_special_bowl_a");
    EXPECT_EQ(a.size(), 10u);
    for (float s : a) EXPECT_FLOAT_EQ(s, b->scale() * 0.8f);
    EXPECT_EQ(pieceFrames("eff_block_special_bowl_a"),
              (std::set<std::string>{"eff_block_special_bowl_a01.png", "eff_block_special_bowl_a02.png",
                                     "eff_block_special_bowl_a03.png", "eff_block_special_bowl_a04.png",
                                     "eff_block_special_bowl_a05.png"}));
    EXPECT_TRUE(pieceScales("eff_block_special_bowl_b").empty());

    // The wobble: +20, then -30, then +12.5 degrees times one sign, then upright.
    const auto [lo, hi] = rotationRange(cracked, framesFor(kWobbleSeconds) + 1);
    const bool right = hi > 15.f;
    EXPECT_NEAR(right ? hi : -lo, 20.f, 0.01f);
    EXPECT_NEAR(right ? lo : -hi, -10.f, 0.01f);
    EXPECT_FLOAT_EQ(cracked->rotation(), 0.f);
    EXPECT_EQ(cell.Sprite, cracked);
}

TEST_F(BoardVaseTest, TheWobbleSwingsEitherWay) {
    // Each hit draws its side from the shared generator: over a row of vases both sides turn up.
    PuzzlePlay* b = board();
    std::vector<platform::SpriteNode*> sprites;
    for (int c = 0; c < 9; ++c) {
        vase(c, 2);
        b->Action_For_Vase(2, c, 0.f);
        sprites.push_back(b->Blocks[2][c].Sprite);
        ASSERT_NE(sprites.back(), nullptr);
    }
    step(framesFor(0.1f) + 1);
    int right = 0;
    int left = 0;
    for (platform::SpriteNode* s : sprites) {
        right += s->rotation() > 15.f ? 1 : 0;
        left += s->rotation() < -15.f ? 1 : 0;
    }
    EXPECT_EQ(right + left, 9);
    EXPECT_GT(right, 0);
    EXPECT_GT(left, 0);
}

TEST_F(BoardVaseTest, TheSecondHitEmptiesTheCellAtOnceWhileTheSpriteLingersForTheDelay) {
    PuzzlePlay* b = board();
    BlockType& cell = vase(kCol, kRow);
    b->Action_For_Vase(kRow, kCol, 0.f);
    step(framesFor(2.f));
    platform::SpriteNode* sprite = cell.Sprite;
    ASSERT_NE(sprite, nullptr);
    cell.SkipCrash = true;
    FallingBlock& fall = b->FallingBlocks[kRow][kCol];
    fall.IsFalling = true;
    fall.Speed = 3.f;
    fall.Direction = 1;
    fall.TargetPos = platform::Vec2(1.f, 1.f);

    constexpr float kDelay = 0.5f;
    b->Action_For_Vase(kRow, kCol, kDelay);

    // The cell is free for the next fall at once.
    EXPECT_EQ(cell.Sprite, nullptr);
    EXPECT_EQ(cell.Type, BLOCK_EMPTY);
    EXPECT_EQ(cell.TopType, 0);
    EXPECT_EQ(cell.Special, SPECIAL_NONE);
    EXPECT_EQ(cell.Hp, 0);
    EXPECT_FALSE(cell.SkipCrash);
    EXPECT_FALSE(fall.IsFalling);
    EXPECT_FLOAT_EQ(fall.Speed, 0.f);
    EXPECT_EQ(fall.Direction, 204);
    EXPECT_EQ(fall.TargetPos, platform::Vec2());
    EXPECT_EQ(b->getBreakVaseCount_After(), 1);

    // The break throws the four "b" fragments at half the board's scale, besides the hit's show.
    const std::vector<float> pieces = pieceScales("eff_block_special_bowl_b");
    EXPECT_EQ(pieces.size(), 4u);
    for (float s : pieces) EXPECT_FLOAT_EQ(s, b->scale() * 0.5f);
    EXPECT_EQ(pieceScales("eff_block_special_bowl_a").size(), 10u);

    // The old sprite stands, unwobbled, for the delay, vanishes, and leaves 0.3 s later.
    step(framesFor(kDelay) - 1);
    ASSERT_TRUE(inBatch(sprite));
    EXPECT_FLOAT_EQ(sprite->scale(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->rotation(), 0.f);
    step(1);
    ASSERT_TRUE(inBatch(sprite));
    EXPECT_FLOAT_EQ(sprite->scale(), 0.f);
    step(framesFor(0.3f) + 1);
    EXPECT_FALSE(inBatch(sprite));
    EXPECT_EQ(cell.Type, BLOCK_EMPTY);
}

TEST_F(BoardVaseTest, TheVaseCountsForItsMissionOnlyWhenTheBreakFragmentsEnd) {
    PuzzlePlay* b = board();
    vase(kCol, kRow);
    b->setBreakVaseCount(3);
    b->Action_For_Vase(kRow, kCol, 0.f);
    step(framesFor(2.f));
    UIInGameMissionInfo* watched = watchMissionKind(180);
    ASSERT_NE(watched, nullptr);
    const std::size_t pulsedBefore = watched->getPulsedKinds().size();
    auto pulses = [&] { return watched->getPulsedKinds().size() - pulsedBefore; };

    b->Action_For_Vase(kRow, kCol, 0.f);
    EXPECT_EQ(b->getBreakVaseCount(), 3);
    EXPECT_EQ(b->getBreakVaseCount_After(), 1);
    EXPECT_EQ(pulses(), 0u);

    int frames = 0;
    while (b->getBreakVaseCount() == 3 && frames < 180) {
        step(1);
        ++frames;
        if (b->getBreakVaseCount() == 3) {
            EXPECT_EQ(b->getBreakVaseCount_After(), 1);
        }
    }
    // The count moves from the twin to the shown count, and the vase mission's icon pulses once.
    EXPECT_EQ(b->getBreakVaseCount(), 4);
    EXPECT_EQ(b->getBreakVaseCount_After(), 0);
    EXPECT_EQ(pulses(), 1u);
    step(framesFor(2.f));
    EXPECT_EQ(b->getBreakVaseCount(), 4);
    EXPECT_EQ(pulses(), 1u);
}

TEST_F(BoardVaseTest, AMatchBesideAVaseHitsItAndOneDiagonalToItDoesNot) {
    PuzzlePlay* b = board();
    // A line of three colour-6 blocks in row 4, columns 2 to 4; a vase above its middle and one
    // off its corner.
    for (int c = 2; c <= 4; ++c) putBlock(c, 4, 6);
    BlockType& beside = vase(3, 5);
    BlockType& diagonal = vase(5, 5);
    platform::SpriteNode* diagonalSprite = diagonal.Sprite;

    b->MatchCheck_Normal(new int(8), new int(8), new int(8), new int(8));

    EXPECT_EQ(beside.Type, BLOCK_VASE);
    EXPECT_EQ(beside.Hp, 1);
    ASSERT_NE(beside.Sprite, nullptr);
    EXPECT_EQ(beside.Sprite->frameName(), "block_special_bowl_02.png");
    EXPECT_EQ(diagonal.Hp, 2);
    EXPECT_EQ(diagonal.Sprite, diagonalSprite);
    EXPECT_EQ(diagonalSprite->frameName(), "block_special_bowl.png");
}

TEST_F(BoardVaseTest, ANewLookKeepsTheSpritesParentPlaceScaleAndDrawingOrder) {
    PuzzlePlay* b = board();
    BlockType& cell = vase(kCol, kRow);
    platform::SpriteNode* old = cell.Sprite;
    old->setPosition(platform::Vec2(10.f, 20.f));
    old->setScale(0.3f);
    old->setLocalZOrder(17);

    b->Change_Sprite_For_Vase(kRow, kCol, "block_special_bowl_02.png");

    platform::SpriteNode* now = cell.Sprite;
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old);
    EXPECT_FALSE(inBatch(old));
    EXPECT_EQ(now->parent(), b->getBatchNode());
    EXPECT_EQ(now->frameName(), "block_special_bowl_02.png");
    EXPECT_EQ(now->position(), platform::Vec2(10.f, 20.f));
    EXPECT_FLOAT_EQ(now->scale(), 0.3f);
    EXPECT_EQ(now->localZOrder(), 17);
    EXPECT_EQ(cell.Hp, 2);
}

TEST_F(BoardVaseTest, BadCellsAndFramesChangeNothing) {
    PuzzlePlay* b = board();
    BlockType& cell = vase(kCol, kRow);
    platform::SpriteNode* sprite = cell.Sprite;

    // A frame that does not resolve keeps the old look rather than leave the cell without a sprite.
    platform::assets::setDenyList({"no_such_frame.png"});
    b->Change_Sprite_For_Vase(kRow, kCol, "no_such_frame.png");
    platform::assets::setDenyList({});
    EXPECT_EQ(cell.Sprite, sprite);
    EXPECT_TRUE(inBatch(sprite));

    // Cells off the board and cells that hold no vase are refused with a log line.
    const BlockType before = b->Blocks[1][1];
    std::size_t mark = logMark();
    b->Action_For_Vase(1, 1, 0.f);
    EXPECT_EQ(b->Blocks[1][1].Type, before.Type);
    EXPECT_EQ(b->Blocks[1][1].Sprite, before.Sprite);
    EXPECT_TRUE(hasLog("[PuzzlePlay] Action_For_Vase: no vase at 1 1", mark));
    mark = logMark();
    b->Action_For_Vase(9, 0, 0.f);
    b->Action_For_Vase(0, -1, 0.f);
    b->Change_Sprite_For_Vase(-1, 3, "block_special_bowl_02.png");
    EXPECT_TRUE(hasLog("[PuzzlePlay] Action_For_Vase: no cell 0 9", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] Action_For_Vase: no cell -1 0", mark));
    EXPECT_TRUE(hasLog("[PuzzlePlay] Change_Sprite_For_Vase: no cell 3 -1", mark));
    EXPECT_EQ(cell.Hp, 2);
    EXPECT_EQ(b->getBreakVaseCount_After(), 0);

    // An empty cell has no sprite to change.
    b->releaseCellSpriteFor(2, 2);
    b->Blocks[2][2] = BlockType();
    b->Change_Sprite_For_Vase(2, 2, "block_special_bowl_02.png");
    EXPECT_EQ(b->Blocks[2][2].Sprite, nullptr);
}

}  // namespace
