// Magic hats on a booted board in play: the looks of the hits, the wobble that swallows a second
// hit, the throw of colour-6 blocks as the level's mission still needs them, the lids, the doors
// through which matches and removals reach a hat, and the landing of a thrown block.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "fx/FxManager.h"
#include "platform/object.h"
#include "platform/sprite.h"

namespace {

using velmora::test::StillBoardTest;

// The throw's timeline: the blocks leave at 0.6 s and the hats are lidded at its end, 1.0 s.
constexpr float kThrowLeaves = 0.6f;
// The longest flight (1.0 s) and its 0.2 s squash after the blocks leave.
constexpr float kThrowSettled = kThrowLeaves + 1.0f + 0.2f;
// The lid's own show after the throw's end.
constexpr float kLidShown = 0.5f;

class BoardMagicHatTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        fillQuiet();
        PuzzlePlay* b = board();
        b->IsCanBreakMagicHat = true;
        b->ThrowBlockCount = 0;
        b->ThrowTargets.clear();
        std::fill(std::begin(b->BreakBlockCount), std::end(b->BreakBlockCount), 0);
        std::fill(std::begin(b->BreakBlockCount_After), std::end(b->BreakBlockCount_After), 0);
        // No fall starts at a landing, so that the board keeps the blocks the test put there.
        b->IsTickMoving = true;
        setLevel({6}, {30}, 30);
    }

    BlockType& putHat(int col, int row) {
        PuzzlePlay* b = board();
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        BlockType& cell = b->MakeBlockSprite(col, row, 168, b->getBatchNode(), false);
        EXPECT_EQ(cell.Type, BLOCK_MAGIC_HAT);
        EXPECT_EQ(cell.Hp, 3);
        EXPECT_NE(cell.Sprite, nullptr);
        return cell;
    }
    static void hit(int col, int row) { board()->Action_For_MagicHat(row, col); }
    // A hit followed by the whole wobble.
    void hitAndWobble(int col, int row) {
        hit(col, row);
        step(framesFor(0.45f) + 1);
    }
    // Two hits, so that the next one throws.
    void readyToThrow(int col, int row) {
        hitAndWobble(col, row);
        hitAndWobble(col, row);
        ASSERT_EQ(board()->Blocks[row][col].Hp, 1);
    }
    // Only the listed cells can take a thrown block: every other one is busy.
    void onlyFree(const std::vector<std::pair<int, int>>& cells) {
        PuzzlePlay* b = board();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) b->BlockMoveLock[r][c] = true;
        }
        for (const auto& cell : cells) b->BlockMoveLock[cell.second][cell.first] = false;
    }
    void releaseAll() {
        for (auto& row : board()->BlockMoveLock) {
            for (bool& f : row) f = false;
        }
    }

    static platform::SpriteNode* child(const BlockType& cell, const char* name) {
        return cell.Sprite ? dynamic_cast<platform::SpriteNode*>(cell.Sprite->childByName(name)) : nullptr;
    }
    static int childrenNamed(const BlockType& cell, const char* name) {
        int n = 0;
        for (platform::Node* c : cell.Sprite->children()) n += c->name() == name ? 1 : 0;
        return n;
    }
    static std::string frameOf(const platform::Node* node) {
        auto* s = dynamic_cast<const platform::SpriteNode*>(node);
        return s ? s->frameName() : std::string();
    }
    // Sprites of that frame on the effect layer at that local z.
    static int fxSprites(const std::string& frame, int z) {
        int n = 0;
        for (platform::Node* c : FxManager::PeekInstance()->children()) {
            n += c->localZOrder() == z && frameOf(c) == frame ? 1 : 0;
        }
        return n;
    }
    static bool near(const platform::Vec2& a, const platform::Vec2& b) {
        return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
    }
    // The reserved cells, as (column, row) pairs.
    static std::vector<std::pair<int, int>> targets() {
        return {board()->ThrowTargets.begin(), board()->ThrowTargets.end()};
    }
};

TEST_F(BoardMagicHatTest, EachHitShowsTheNextLookAndAHitDuringTheWobbleIsIgnored) {
    PuzzlePlay* b = board();
    BlockType& hat = putHat(4, 4);
    const platform::Size size = hat.Sprite->contentSize();
    struct Look {
        int hp;
        const char* light1;
        const char* light2;
    };
    const Look looks[] = {{2, "block_special_magichat_02.png", "block_special_magichat_02_b.png"},
                          {1, "block_special_magichat_03.png", "block_special_magichat_03_b.png"}};
    int pops = plays("Magic_Pop");
    for (const Look& look : looks) {
        SCOPED_TRACE(look.hp);
        hit(4, 4);
        EXPECT_EQ(hat.Hp, look.hp);
        EXPECT_EQ(plays("Magic_Pop"), ++pops);
        EXPECT_NE(hat.Sprite->actionByTag(PuzzlePlay::kTagMagicHatWobble), nullptr);
        // Within the 0.45 s of the wobble every further hit is lost, and plays nothing.
        hit(4, 4);
        step(framesFor(0.4f));
        hit(4, 4);
        EXPECT_EQ(hat.Hp, look.hp);
        EXPECT_EQ(plays("Magic_Pop"), pops);

        // One glow pair of the look, the old look's pair gone, both standing on the hat's foot.
        EXPECT_EQ(childrenNamed(hat, "Tag_Light_1"), 1);
        EXPECT_EQ(childrenNamed(hat, "Tag_Light_2"), 1);
        platform::SpriteNode* l1 = child(hat, "Tag_Light_1");
        platform::SpriteNode* l2 = child(hat, "Tag_Light_2");
        ASSERT_NE(l1, nullptr);
        ASSERT_NE(l2, nullptr);
        EXPECT_EQ(l1->frameName(), look.light1);
        EXPECT_EQ(l2->frameName(), look.light2);
        for (platform::SpriteNode* l : {l1, l2}) {
            EXPECT_TRUE(near(l->anchorPoint(), platform::Vec2(0.5f, 0.f)));
            EXPECT_TRUE(near(l->position(), platform::Vec2(size.width * 0.5f, 0.f)));
        }
        step(framesFor(0.45f) + 1);
        EXPECT_EQ(hat.Sprite->actionByTag(PuzzlePlay::kTagMagicHatWobble), nullptr);
        EXPECT_TRUE(near(hat.Sprite->position(), b->BlockPos[4][4]));
        EXPECT_FLOAT_EQ(hat.Sprite->scaleX(), 0.5f);
        EXPECT_FLOAT_EQ(hat.Sprite->scaleY(), 0.5f);
    }
    // The two glows cross-fade for ever (0.8 s each way): together always fully lit, each one
    // going all the way out and back in, cycle after cycle.
    platform::SpriteNode* l1 = child(hat, "Tag_Light_1");
    platform::SpriteNode* l2 = child(hat, "Tag_Light_2");
    int low1 = 255, high1 = 0, low2 = 255, high2 = 0;
    for (int i = 0; i < framesFor(3.2f); ++i) {
        step(1);
        const int o1 = l1->opacity(), o2 = l2->opacity();
        EXPECT_NEAR(o1 + o2, 255, 2) << "frame " << i;
        low1 = std::min(low1, o1), high1 = std::max(high1, o1);
        low2 = std::min(low2, o2), high2 = std::max(high2, o2);
    }
    EXPECT_LT(low1, 10);
    EXPECT_GT(high1, 245);
    EXPECT_LT(low2, 10);
    EXPECT_GT(high2, 245);
}

struct ThrowCase {
    const char* name;
    std::vector<int> kinds;
    std::vector<int> counts;
    int broken;        // colour-6 blocks counted for the mission
    int flying;        // colour-6 blocks on their way to the mission panel
    int thrownBefore;  // colour-6 blocks of an earlier throw still in the air
    int onBoard;       // colour-6 blocks standing on the board
    int freeCells;     // cells a block can be thrown to (-1: every plain cell)
    int thrown;
    bool closes;
};

TEST_F(BoardMagicHatTest, TheThirdHitThrowsWhatTheColourSixMissionStillNeeds) {
    const ThrowCase cases[] = {
        {"15 broken, 3 standing, 20 wanted", {6}, {20}, 15, 0, 0, 3, -1, 2, true},
        {"10 wanted, 2 free cells", {6}, {10}, 0, 0, 0, 0, 2, 2, false},
        {"at most three at a time", {6}, {30}, 0, 0, 0, 0, -1, 3, false},
        {"the last colour-6 mission of the first three counts", {6, 1, 6}, {1, 50, 30}, 0, 0, 0, 0, -1, 3, false},
        {"a fourth mission is never read", {1, 2, 3, 6}, {50, 50, 50, 30}, 0, 0, 0, 0, -1, 0, true},
        {"blocks in flight and in the air count", {6}, {10}, 2, 3, 4, 0, -1, 1, true},
        {"a mission already covered", {6}, {5}, 4, 0, 0, 3, -1, 0, true},
        {"no colour-6 mission", {2}, {50}, 0, 0, 0, 0, -1, 0, true},
        {"no free cell", {6}, {30}, 0, 0, 0, 0, 0, 0, false},
    };
    PuzzlePlay* b = board();
    for (const ThrowCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        fillQuiet();
        releaseAll();
        b->IsCanBreakMagicHat = true;
        b->ThrowTargets.clear();
        setLevel(tc.kinds, tc.counts, 30);
        BlockType& hat = putHat(4, 4);
        BlockType& other = putHat(1, 7);
        const std::pair<int, int> standing[] = {{0, 0}, {8, 0}, {0, 8}};
        for (int i = 0; i < tc.onBoard; ++i) putBlock(standing[i].first, standing[i].second, 6);
        if (tc.freeCells == 2) onlyFree({{2, 1}, {6, 5}});
        if (tc.freeCells == 0) onlyFree({});
        readyToThrow(4, 4);
        b->BreakBlockCount[5] = tc.broken;
        b->BreakBlockCount_After[5] = tc.flying;
        b->ThrowBlockCount = tc.thrownBefore;
        const int pops = plays("Magic_Pop");

        hit(4, 4);
        EXPECT_EQ(hat.Hp, 3);
        EXPECT_EQ(plays("Magic_Pop"), pops + 1);
        EXPECT_NE(hat.Sprite->actionByTag(PuzzlePlay::kTagMagicHatThrow), nullptr);
        EXPECT_EQ(b->ThrowBlockCount, tc.thrownBefore + tc.thrown);
        EXPECT_EQ(b->IsCanBreakMagicHat, !tc.closes);
        const auto aimed = targets();
        ASSERT_EQ(int(aimed.size()), tc.thrown);
        std::vector<ENUM_BLOCK_TYPE> before;
        for (const auto& t : aimed) {
            EXPECT_TRUE(b->BlockMoveLock[t.second][t.first]);
            before.push_back(b->Blocks[t.second][t.first].Type);
            EXPECT_NE(before.back(), BLOCK_COLOR_6);
            if (tc.freeCells == 2) {
                EXPECT_TRUE(t == std::make_pair(2, 1) || t == std::make_pair(6, 5));
            }
        }
        // A hit while the hat throws is lost.
        hit(4, 4);
        EXPECT_EQ(hat.Hp, 3);
        EXPECT_EQ(plays("Magic_Pop"), pops + 1);

        step(framesFor(kThrowSettled + kLidShown) + 1);
        EXPECT_EQ(b->ThrowBlockCount, tc.thrownBefore);
        EXPECT_TRUE(b->ThrowTargets.empty());
        for (const auto& t : aimed) {
            const BlockType& cell = b->Blocks[t.second][t.first];
            EXPECT_EQ(cell.Type, BLOCK_COLOR_6);
            ASSERT_NE(cell.Sprite, nullptr);
            EXPECT_EQ(cell.Sprite->frameName(), "block_basic0006.png");
            EXPECT_EQ(cell.Sprite->parent(), b->getBatchNode());
            EXPECT_TRUE(near(cell.Sprite->position(), b->BlockPos[t.second][t.first]));
            EXPECT_EQ(cell.Sprite->opacity(), 255);
            EXPECT_FALSE(b->BlockMoveLock[t.second][t.first]);
        }
        EXPECT_EQ(hat.Sprite->actionByTag(PuzzlePlay::kTagMagicHatThrow), nullptr);
        EXPECT_TRUE(near(hat.Sprite->position(), b->BlockPos[4][4]));
        EXPECT_FLOAT_EQ(hat.Sprite->rotation(), 0.f);
        // The throw takes the hat's glows; a closing throw lids every hat on the board.
        EXPECT_EQ(child(hat, "Tag_Light_1"), nullptr);
        EXPECT_EQ(child(hat, "Tag_Light_2"), nullptr);
        for (const BlockType* h : {&hat, &other}) {
            platform::SpriteNode* lid = child(*h, "Tag_Cover");
            EXPECT_EQ(lid != nullptr, tc.closes);
            if (!lid) continue;
            EXPECT_EQ(lid->frameName(), "block_special_magichat_04.png");
            EXPECT_EQ(lid->opacity(), 255);
            const platform::Size size = h->Sprite->contentSize();
            EXPECT_TRUE(near(lid->position(),
                             platform::Vec2(size.width * 0.5f, size.height - lid->contentSize().height * 0.5f)));
        }
        b->releaseCellSpriteFor(1, 7);
        b->releaseCellSpriteFor(4, 4);
    }
}

TEST_F(BoardMagicHatTest, TheThrownBlocksFlyFromTheHatAndHideTheirTargetsJustBeforeLanding) {
    PuzzlePlay* b = board();
    FxManager* fx = FxManager::PeekInstance();
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(fx->isRunning());
    BlockType& hat = putHat(4, 4);
    // The nearest target makes the shortest flight: 0.6 s.
    onlyFree({{4, 5}});
    readyToThrow(4, 4);
    hit(4, 4);
    ASSERT_EQ(targets().size(), 1u);
    platform::SpriteNode* old = b->Blocks[5][4].Sprite;
    ASSERT_NE(old, nullptr);
    // The glow copy runs on the effect layer for the throw's whole timeline and then goes.
    step(1);
    EXPECT_EQ(fxSprites("block_special_magichat_01_b.png", 2101), 1);
    step(framesFor(kThrowLeaves) + 1);
    ASSERT_EQ(fxSprites("block_basic0006.png", FxManager::kThrownBlockZ), 1);
    platform::Ref<platform::Node> thrown;
    for (platform::Node* c : fx->children()) {
        if (frameOf(c) == "block_basic0006.png") thrown = c;
    }
    ASSERT_TRUE(thrown);
    // The block leaves the hat small and grows to the board's half scale, which it has on landing.
    const float layer = hat.Sprite->parent()->scale() * hat.Sprite->parent()->parent()->scale();
    EXPECT_LT(thrown->scale(), layer * 0.5f);
    EXPECT_EQ(old->opacity(), 255);
    step(framesFor(0.6f - FxManager::kThrownBlockFirstCallbackLead));
    EXPECT_EQ(old->opacity(), 0);
    EXPECT_TRUE(b->BlockMoveLock[5][4]);
    step(framesFor(0.2f + FxManager::kThrownBlockFirstCallbackLead) + 1);
    EXPECT_EQ(b->Blocks[5][4].Type, BLOCK_COLOR_6);
    EXPECT_FALSE(b->BlockMoveLock[5][4]);
    EXPECT_EQ(fxSprites("block_basic0006.png", FxManager::kThrownBlockZ), 0);
    EXPECT_EQ(thrown->parent(), nullptr);
    EXPECT_FLOAT_EQ(thrown->scale(), layer * 0.5f);
    EXPECT_TRUE(near(thrown->position(), fx->toLocal(b->getWorldPos_at_MapXY(4, 5))));
    EXPECT_EQ(fxSprites("block_special_magichat_01_b.png", 2101), 0);
}

TEST_F(BoardMagicHatTest, WithoutAColourSixMissionTheThirdHitLidsEveryHatAndClosedHatsIgnoreHits) {
    PuzzlePlay* b = board();
    setLevel({1}, {50}, 30);
    BlockType& hat = putHat(4, 4);
    BlockType& other = putHat(1, 7);
    hitAndWobble(1, 7);
    ASSERT_NE(child(other, "Tag_Light_1"), nullptr);
    readyToThrow(4, 4);
    hit(4, 4);
    EXPECT_EQ(b->ThrowBlockCount, 0);
    EXPECT_TRUE(b->ThrowTargets.empty());
    EXPECT_FALSE(b->IsCanBreakMagicHat);
    step(framesFor(1.0f) + 1);
    for (const BlockType* h : {&hat, &other}) {
        EXPECT_NE(child(*h, "Tag_Cover"), nullptr);
        EXPECT_EQ(child(*h, "Tag_Light_1"), nullptr);
        EXPECT_EQ(child(*h, "Tag_Light_2"), nullptr);
    }
    step(framesFor(1.0f));
    // A second closing finds nothing left to lid.
    b->Create_Cover_For_MagicHat();
    EXPECT_EQ(childrenNamed(hat, "Tag_Cover"), 1);
    EXPECT_EQ(childrenNamed(other, "Tag_Cover"), 1);

    // Closed: neither a match beside it nor a removal on its cell reaches a hat, and it stays.
    const int pops = plays("Magic_Pop");
    b->Check_BlockAround_Crash_For_ThrowingMission(2, 7, 0.f, true);
    b->Delete_Block_Action(1, 7, 0.f);
    step(framesFor(0.5f));
    EXPECT_EQ(other.Type, BLOCK_MAGIC_HAT);
    EXPECT_EQ(other.Hp, 2);
    EXPECT_NE(other.Sprite, nullptr);
    EXPECT_EQ(other.Sprite->actionByTag(PuzzlePlay::kTagMagicHatWobble), nullptr);
    EXPECT_EQ(plays("Magic_Pop"), pops);
}

TEST_F(BoardMagicHatTest, AnOpenHatIsHitByRemovalsAndByMatchesUnlessItCarriesATopLayerObject) {
    PuzzlePlay* b = board();
    BlockType& hat = putHat(4, 4);
    b->Delete_Block_Action(4, 4, 0.f);
    EXPECT_EQ(hat.Hp, 2);
    step(framesFor(0.45f) + 1);
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_MAGIC_HAT);
    EXPECT_EQ(b->Blocks[4][4].Sprite, hat.Sprite);
    EXPECT_EQ(hat.Sprite->parent(), b->getBatchNode());

    b->Check_BlockAround_Crash_For_ThrowingMission(4, 3, 0.f, true);
    EXPECT_EQ(hat.Hp, 1);
    step(framesFor(0.45f) + 1);

    hat.TopType = 1;
    b->Check_BlockAround_Crash_For_ThrowingMission(5, 4, 0.f, true);
    EXPECT_EQ(hat.Hp, 1);
    EXPECT_EQ(hat.Sprite->actionByTag(PuzzlePlay::kTagMagicHatWobble), nullptr);
}

TEST_F(BoardMagicHatTest, ATargetEmptiedDuringTheFlightGetsAColourSixBlockAtItsCentre) {
    PuzzlePlay* b = board();
    putHat(4, 4);
    onlyFree({{7, 1}});
    readyToThrow(4, 4);
    hit(4, 4);
    ASSERT_EQ(targets(), (std::vector<std::pair<int, int>>{{7, 1}}));
    step(framesFor(kThrowLeaves) + 1);
    // The removal takes the cell out of the reservations and leaves it busy for the landing.
    b->Delete_Block_Action(7, 1, 0.f);
    EXPECT_EQ(b->Blocks[1][7].Sprite, nullptr);
    EXPECT_TRUE(b->BlockMoveLock[1][7]);
    EXPECT_TRUE(b->ThrowTargets.empty());
    EXPECT_EQ(b->ThrowBlockCount, 1);

    step(framesFor(1.2f) + 1);
    const BlockType& cell = b->Blocks[1][7];
    EXPECT_EQ(cell.Type, BLOCK_COLOR_6);
    ASSERT_NE(cell.Sprite, nullptr);
    EXPECT_EQ(cell.Sprite->frameName(), "block_basic0006.png");
    EXPECT_EQ(cell.Sprite->parent(), b->getBatchNode());
    EXPECT_TRUE(near(cell.Sprite->position(), b->BlockPos[1][7]));
    EXPECT_FLOAT_EQ(cell.Sprite->scale(), 0.5f);
    EXPECT_FALSE(b->BlockMoveLock[1][7]);
    EXPECT_EQ(b->ThrowBlockCount, 0);
}

struct LandingCase {
    const char* name;
    bool hat;  // the magic hat's landing, else the bird house's
    ENUM_BLOCK_TYPE type;
    const char* frame;
};

TEST_F(BoardMagicHatTest, ALandingOnACellWhoseSpriteHasNoParentStillMakesTheBlockAndReleasesTheCell) {
    const LandingCase cases[] = {
        {"magic hat", true, BLOCK_COLOR_6, "block_basic0006.png"},
        {"bird house", false, BLOCK_DROP_OBJECT_1, "object_mission_a.png"},
    };
    PuzzlePlay* b = board();
    // A colour-2 mission: a block on the board would be counted for it.
    setLevel({2}, {50}, 30);
    for (const LandingCase& lc : cases) {
        SCOPED_TRACE(lc.name);
        putBlock(3, 6, 2);
        BlockType& cell = b->Blocks[6][3];
        platform::Ref<platform::SpriteNode> orphan(cell.Sprite);
        orphan->removeFromParentAndCleanup(false);
        ASSERT_EQ(orphan->parent(), nullptr);
        orphan->setOpacity(0);
        b->BlockMoveLock[6][3] = true;
        b->ThrowTargets.insert({3, 6});
        b->ThrowBlockCount = 1;

        if (lc.hat) {
            b->ChangeBlock6_For_MagicHat(6, 3);
        } else {
            b->ChangeBlockMissionA_For_BirdHouse(6, 3);
        }
        EXPECT_FALSE(b->BlockMoveLock[6][3]);
        EXPECT_EQ(b->ThrowTargets.count({3, 6}), 0u);
        EXPECT_EQ(b->ThrowBlockCount, lc.hat ? 0 : 1);
        EXPECT_EQ(cell.Type, lc.type);
        ASSERT_NE(cell.Sprite, nullptr);
        EXPECT_NE(cell.Sprite, orphan.get());
        EXPECT_EQ(cell.Sprite->frameName(), lc.frame);
        EXPECT_EQ(cell.Sprite->parent(), b->getBatchNode());
        EXPECT_TRUE(near(cell.Sprite->position(), b->BlockPos[6][3]));
        EXPECT_EQ(cell.Sprite->opacity(), 255);
        // The detached block was no longer on the board: it is not counted.
        EXPECT_EQ(b->BreakBlockCount_After[1], 0);
        EXPECT_EQ(b->BreakBlockCount[1], 0);
    }
}

TEST_F(BoardMagicHatTest, ALandingOnAStandingBlockCountsItReplacesItAndStartsAFall) {
    PuzzlePlay* b = board();
    setLevel({2}, {50}, 30);
    putBlock(3, 6, 2);
    BlockType& cell = b->Blocks[6][3];
    platform::Ref<platform::SpriteNode> old(cell.Sprite);
    const platform::Vec2 at = b->BlockPos[6][3] + platform::Vec2(0.f, 12.f);
    old->setPosition(at);
    old->setOpacity(0);
    b->BlockMoveLock[6][3] = true;
    b->ThrowTargets.insert({3, 6});
    b->ThrowBlockCount = 2;
    b->IsTickMoving = false;
    b->MatchChecked[2][2] = true;

    b->ChangeBlock6_For_MagicHat(6, 3);
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(b->BreakBlockCount_After[1], 1);
    EXPECT_EQ(cell.Type, BLOCK_COLOR_6);
    ASSERT_NE(cell.Sprite, nullptr);
    EXPECT_EQ(cell.Sprite->parent(), b->getBatchNode());
    EXPECT_TRUE(near(cell.Sprite->position(), at));
    EXPECT_EQ(b->ThrowBlockCount, 1);
    EXPECT_FALSE(b->BlockMoveLock[6][3]);
    EXPECT_TRUE(b->ThrowTargets.empty());
    EXPECT_TRUE(b->getMoving());
    EXPECT_FALSE(b->MatchChecked[2][2]);

    // While the board's own tick moves blocks, a landing starts no fall of its own.
    b->setMoving(false);
    b->IsTickMoving = true;
    b->ThrowTargets.insert({5, 6});
    b->BlockMoveLock[6][5] = true;
    b->ChangeBlock6_For_MagicHat(6, 5);
    EXPECT_FALSE(b->getMoving());
    EXPECT_FALSE(b->BlockMoveLock[6][5]);
    // A landing with none in the air leaves the count at 0.
    EXPECT_EQ(b->ThrowBlockCount, 0);
    b->ChangeBlock6_For_MagicHat(6, 5);
    EXPECT_EQ(b->ThrowBlockCount, 0);
}

TEST_F(BoardMagicHatTest, ThrowTargetsArePlainFreeCellsOtherThanColourSixAndGetReserved) {
    PuzzlePlay* b = board();
    emptyBoard();
    // Candidates, and cells that are not, row by row.
    putBlock(2, 0, 1);
    putBlock(5, 0, 7);  // a balloon takes a block too
    putBlock(0, 1, 5);
    putBlock(1, 1, 6);
    putBlock(2, 1, 3, SPECIAL_ROW);
    putBlock(3, 1, 2).TopType = 1;
    putBlock(4, 1, 2);
    b->BlockMoveLock[1][4] = true;
    putBlock(5, 1, 2);
    b->CellFlagA[1][5] = true;
    putBlock(6, 1, 4);
    putHat(7, 1);
    putBlock(1, 8, 2);
    const std::vector<std::pair<int, int>> expected = {{2, 0}, {5, 0}, {0, 1}, {6, 1}, {1, 8}};
    std::vector<platform::Vec2> found;
    b->FindBlockPos_at_MissionType(168, found);
    std::vector<std::pair<int, int>> cells;
    for (const auto& p : found) cells.emplace_back(int(p.x), int(p.y));
    EXPECT_EQ(cells, expected);

    // An unlisted kind, or closed hats: nothing.
    const std::size_t mark = logMark();
    found.clear();
    b->FindBlockPos_at_MissionType(77, found);
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(logStartingWith("[PuzzlePlay] FindBlockPos_at_MissionType", mark).empty());
    b->IsCanBreakMagicHat = false;
    b->FindBlockPos_at_MissionType(168, found);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(b->Get_PossibleIndexThrowBlock_For_MagicHat(3).empty());
    b->IsCanBreakMagicHat = true;

    // Asking for none reserves nothing; asking for more than there are reserves them all.
    EXPECT_TRUE(b->Get_PossibleIndexThrowBlock_For_MagicHat(0).empty());
    EXPECT_TRUE(b->ThrowTargets.empty());
    const auto three = b->Get_PossibleIndexThrowBlock_For_MagicHat(3);
    ASSERT_EQ(three.size(), 3u);
    std::set<std::pair<int, int>> picked;
    for (const auto& p : three) {
        const std::pair<int, int> cell(int(p.x), int(p.y));
        picked.insert(cell);
        EXPECT_NE(std::find(expected.begin(), expected.end(), cell), expected.end());
        EXPECT_TRUE(b->BlockMoveLock[cell.second][cell.first]);
    }
    EXPECT_EQ(picked, b->ThrowTargets);
    const auto rest = b->Get_PossibleIndexThrowBlock_For_MagicHat(10);
    EXPECT_EQ(rest.size(), 2u);
    EXPECT_EQ(b->ThrowTargets.size(), 5u);

    // Colour-6 blocks on the board: specials are not counted, whatever covers the cell.
    EXPECT_EQ(b->Get_Block6_Count_For_MagicHat(), 1);
    putBlock(8, 8, 6, SPECIAL_COLUMN);
    putBlock(7, 8, 6).TopType = 2;
    EXPECT_EQ(b->Get_Block6_Count_For_MagicHat(), 2);
}

}  // namespace
