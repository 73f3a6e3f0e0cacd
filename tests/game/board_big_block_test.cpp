// Big blocks on a booted board in play: how they are made from their level codes, how each hit
// wears them down stage by stage, the hit throttle, and the break that frees their cells.
#include <algorithm>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "hud/MainHud.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/clock.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::StillBoardTest;

// Frames between two hits that both count: 0.2 s, past the 100 ms throttle and the 150 ms replay
// interval of a sound cue.
constexpr int kFramesBetweenHits = 12;
// Frames after a hit until the new picture's wobble (0.4 s) has ended.
constexpr int kWobbleFrames = 26;

class BoardBigBlockTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        reset();
    }

    // No big block, every cell on the board and empty.
    void reset() {
        PuzzlePlay* b = board();
        for (BigBlockInfo* big : b->BigBlocks) delete big;
        b->BigBlocks.clear();
        emptyBoard();
    }

    // The big block made from a level code with its anchor at (col, row), as the level builder
    // makes it; null when none was made.
    BigBlockInfo* make(int code, int col, int row) {
        PuzzlePlay* b = board();
        const std::size_t before = b->BigBlocks.size();
        b->MakeBlockSprite(col, row, code, b->getBatchNode(), false);
        return b->BigBlocks.size() > before ? b->BigBlocks.back() : nullptr;
    }

    // The record that covers the cell, or null.
    static BigBlockInfo* recordAt(int col, int row) { return board()->getBigBlockInfo_at_MapPos(col, row); }
    static bool hasRecord(const BigBlockInfo* big) {
        const auto& all = board()->BigBlocks;
        return std::find(all.begin(), all.end(), big) != all.end();
    }

    // Direct children of `parent` drawn with a frame starting with `prefix`.
    static int spritesWith(const platform::Node* parent, const std::string& prefix) {
        int n = 0;
        for (const platform::Node* child : parent->children()) {
            const auto* s = dynamic_cast<const platform::SpriteNode*>(child);
            n += s && s->frameName().rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    static int childrenNamed(const platform::Node* parent, const std::string& name) {
        int n = 0;
        for (const platform::Node* child : parent->children()) n += child->name() == name ? 1 : 0;
        return n;
    }

    int cuePlays(int cue) const { return plays(PuzzlePlay::SoundNameAtIndex(cue)); }
    // The pulses cell 13 took since it was set to watch a kind (watchMissionKind).
    std::vector<int> pulses() const { return watched ? watched->getPulsedKinds() : std::vector<int>{}; }
    UIInGameMissionInfo* watched = nullptr;
    // A blast on the cell, through the board's removal of a block.
    static void blast(int col, int row) { board()->Delete_Block_Action(col, row, 0.f); }
};

// ---- making --------------------------------------------------------------------------------

TEST_F(BoardBigBlockTest, EachLevelCodeMakesItsBlockOverItsCells) {
    struct MakeCase {
        int code;
        ENUM_BLOCK_TYPE kind;
        int size;
        int hitPoints;
        const char* picture;
        int z;
        bool onBoardNode;
        float scale;
    };
    const MakeCase cases[] = {
        {164, BLOCK_STRONG_BOX, 2, 5, "block_special_strongbox_01.png", 10, false, 1.f},
        {166, BLOCK_COOKIE_CABINET, 2, 11, "block_special_cookieoven_01.png", 10, false, 1.f},
        {173, BLOCK_BIRD_HOUSE, 2, 5, "block_special_doughnutoven_01.png", 20, false, 1.f},
        {171, BLOCK_BUSH, 2, 5, "block_special_pinkbox_01.png", 10, false, 1.f},
        {178, BLOCK_DYNAMITE_CAKE, 2, 8, "block_special_cake.png", 10, true, 1.f},
        {169, BLOCK_WHITE_CHOCOLATE, 1, 3, "block_special_whitechoco_01.png", 10, false, 0.5f},
        {175, BLOCK_WHITE_CHOCOLATE, 1, 2, "block_special_whitechoco_02.png", 10, false, 0.5f},
        {176, BLOCK_WHITE_CHOCOLATE, 1, 1, "block_special_whitechoco_03.png", 10, false, 0.5f},
    };
    PuzzlePlay* b = board();
    for (const MakeCase& mc : cases) {
        SCOPED_TRACE(mc.code);
        reset();
        const int col = 3, row = 4;
        // The neighbours hold plain blocks that the block takes over.
        for (int r = row; r < row + mc.size; ++r) {
            for (int c = col; c < col + mc.size; ++c) {
                if (r != row || c != col) putBlock(c, r, 2);
            }
        }
        BigBlockInfo* big = make(mc.code, col, row);
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(big->BlockKind, mc.kind);
        EXPECT_EQ(big->HitPoint, mc.hitPoints);
        EXPECT_EQ(big->ReservedHits, 0);
        EXPECT_EQ(big->LastHitTime, 0);
        EXPECT_EQ(mc.kind == BLOCK_DYNAMITE_CAKE, dynamic_cast<DynamiteBlock*>(big) != nullptr);

        platform::Node* parent = mc.onBoardNode ? static_cast<platform::Node*>(b) : b->getBatchNode();
        std::vector<platform::Vec2> expected;
        for (int r = row; r < row + mc.size; ++r) {
            for (int c = col; c < col + mc.size; ++c) expected.push_back(platform::Vec2(float(c), float(r)));
        }
        EXPECT_EQ(big->CellList, expected);
        for (const platform::Vec2& p : expected) {
            const int c = int(p.x), r = int(p.y);
            const BlockType& cell = b->Blocks[r][c];
            const bool anchor = c == col && r == row;
            SCOPED_TRACE(c * 10 + r);
            EXPECT_EQ(cell.Type, anchor ? mc.kind : ENUM_BLOCK_TYPE(mc.kind + 1));
            EXPECT_EQ(cell.Hp, anchor ? mc.hitPoints : 0);
            EXPECT_EQ(cell.TopType, 0);
            ASSERT_NE(cell.Sprite, nullptr);
            EXPECT_EQ(cell.Sprite->frameName(), "block_dummy.png");
            EXPECT_FALSE(cell.Sprite->isVisible());
            EXPECT_EQ(cell.Sprite->parent(), parent);
            EXPECT_EQ(cell.Sprite->localZOrder(), 10);
            EXPECT_EQ(cell.Sprite->position(), b->BlockPos[r][c]);
        }
        // The plain blocks that stood there are gone from the batch.
        EXPECT_EQ(spritesWith(b->getBatchNode(), "block_dummy.png"), mc.onBoardNode ? 0 : mc.size * mc.size);

        ASSERT_NE(big->BigSprite, nullptr);
        const int last = mc.size - 1;
        const platform::Vec2 centre = (b->BlockPos[row][col] + b->BlockPos[row + last][col + last]) * 0.5f;
        EXPECT_EQ(big->CenterPos, centre);
        EXPECT_EQ(big->BigSprite->frameName(), mc.picture);
        EXPECT_EQ(big->BigSprite->position(), centre);
        EXPECT_EQ(big->BigSprite->parent(), parent);
        EXPECT_EQ(big->BigSprite->localZOrder(), mc.z);
        EXPECT_FLOAT_EQ(big->BigSprite->scale(), mc.scale);
    }
}

TEST_F(BoardBigBlockTest, CabinetAndBirdHouseCarryTheirChildren) {
    BigBlockInfo* cabinet = make(166, 0, 0);
    ASSERT_NE(cabinet, nullptr);
    const platform::Size size = cabinet->BigSprite->contentSize();
    ASSERT_EQ(cabinet->BigSprite->childCount(), 1u);
    const auto* inner = dynamic_cast<const platform::SpriteNode*>(cabinet->BigSprite->children().front());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->frameName(), "block_special_cookieoven_02.png");
    EXPECT_EQ(inner->position(), platform::Vec2(size.width * 0.5f, size.height * 0.5f));
    EXPECT_EQ(inner->localZOrder(), 0);

    BigBlockInfo* house = make(173, 4, 4);
    ASSERT_NE(house, nullptr);
    platform::SpriteNode* picture = house->BigSprite;
    const platform::Size hs = picture->contentSize();
    auto* wrap = dynamic_cast<platform::SpriteNode*>(picture->childByName("Name_OvenWarpping"));
    auto* glass = dynamic_cast<platform::SpriteNode*>(picture->childByName("Name_OvenGlass"));
    ASSERT_NE(wrap, nullptr);
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(wrap->frameName(), "block_special_doughnutoven_06.png");
    EXPECT_EQ(wrap->anchorPoint(), platform::Vec2(0.5f, 1.f));
    EXPECT_EQ(wrap->position(), platform::Vec2(hs.width * 0.5f, hs.height - 25.f));
    EXPECT_EQ(wrap->localZOrder(), 10);
    EXPECT_EQ(glass->frameName(), "block_special_doughnutoven_03.png");
    EXPECT_EQ(glass->position(), platform::Vec2(hs.width * 0.5f, hs.height - 40.f));
    EXPECT_EQ(glass->localZOrder(), 10);
}

TEST_F(BoardBigBlockTest, BlocksThatDoNotFitAreNotMade) {
    struct RefuseCase {
        ENUM_BLOCK_TYPE kind;
        int code;
        int col;
        int row;
        bool unusable;  // the anchor is not part of the board
    };
    const RefuseCase cases[] = {
        {BLOCK_STRONG_BOX, 164, 8, 2, false},     {BLOCK_STRONG_BOX, 164, 2, 8, false},
        {BLOCK_BUSH, 171, 8, 8, false},           {BLOCK_DYNAMITE_CAKE, 178, 8, 0, false},
        {BLOCK_COOKIE_CABINET, 166, 3, 3, true},  {BLOCK_WHITE_CHOCOLATE, 169, 3, 3, true},
    };
    PuzzlePlay* b = board();
    for (const RefuseCase& rc : cases) {
        SCOPED_TRACE(rc.code * 100 + rc.col * 10 + rc.row);
        reset();
        if (rc.unusable) b->UseBlock[rc.row][rc.col] = false;
        EXPECT_FALSE(b->Make_Big_Block(rc.kind, rc.col, rc.row, b->getBatchNode(), rc.code));
        EXPECT_TRUE(b->BigBlocks.empty());
        EXPECT_EQ(b->Blocks[rc.row][rc.col].Type, BLOCK_EMPTY);
        EXPECT_EQ(b->Blocks[rc.row][rc.col].Sprite, nullptr);
        EXPECT_EQ(spritesWith(b->getBatchNode(), "block_dummy.png"), 0);
    }
    // A white chocolate is one cell: the last column and row are fine for it.
    BigBlockInfo* corner = make(169, 8, 8);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->CellList, std::vector<platform::Vec2>{platform::Vec2(8.f, 8.f)});
    EXPECT_EQ(b->Blocks[8][8].Type, BLOCK_WHITE_CHOCOLATE);
}

// ---- wearing down and breaking ----------------------------------------------------------------

TEST_F(BoardBigBlockTest, StrongBoxShowsStagesTwoToFiveAndBreaksOnTheFifthHit) {
    PuzzlePlay* b = board();
    platform::Node* batch = b->getBatchNode();
    const int col = 2, row = 3;
    BigBlockInfo* box = make(164, col, row);
    ASSERT_NE(box, nullptr);
    const int cue47 = cuePlays(47);
    watched = watchMissionKind(164);
    ASSERT_NE(watched, nullptr);
    const std::size_t pulsed = pulses().size();
    // Each hit lands on another of its cells, the part cells counting as the box.
    const int hitCells[4][2] = {{2, 3}, {3, 3}, {2, 4}, {3, 4}};
    for (int hit = 1; hit <= 4; ++hit) {
        SCOPED_TRACE(hit);
        blast(hitCells[hit - 1][0], hitCells[hit - 1][1]);
        EXPECT_EQ(box->HitPoint, 5 - hit);
        ASSERT_NE(box->BigSprite, nullptr);
        EXPECT_EQ(box->BigSprite->frameName(), "block_special_strongbox_0" + std::to_string(hit + 1) + ".png");
        EXPECT_EQ(box->BigSprite->parent(), batch);
        EXPECT_EQ(box->BigSprite->localZOrder(), 30 - row);
        // The old picture left; one picture stands.
        EXPECT_EQ(spritesWith(batch, "block_special_strongbox_"), 1);
        EXPECT_EQ(b->Blocks[row][col].Type, BLOCK_STRONG_BOX);
        EXPECT_TRUE(b->DebugBoardText().find("big 19 at 2,3 hp " + std::to_string(5 - hit)) != std::string::npos);
        step(kWobbleFrames);
        // The wobble ends where it started.
        EXPECT_EQ(box->BigSprite->position(), box->CenterPos);
        EXPECT_FLOAT_EQ(box->BigSprite->rotation(), 0.f);
    }
    EXPECT_EQ(spritesWith(batch, "block_special_strongbox_06"), 0);
    for (const platform::Vec2& p : box->CellList) {
        b->FallingBlocks[int(p.y)][int(p.x)].IsFalling = true;
        b->CellFlagA[int(p.y)][int(p.x)] = true;
    }
    blast(col + 1, row + 1);
    EXPECT_FALSE(hasRecord(box));
    EXPECT_TRUE(b->BigBlocks.empty());
    for (int r = row; r < row + 2; ++r) {
        for (int c = col; c < col + 2; ++c) {
            SCOPED_TRACE(c * 10 + r);
            EXPECT_EQ(b->Blocks[r][c].Type, BLOCK_EMPTY);
            EXPECT_EQ(b->Blocks[r][c].Sprite, nullptr);
            EXPECT_EQ(b->Blocks[r][c].Hp, 0);
            EXPECT_FALSE(b->FallingBlocks[r][c].IsFalling);
            EXPECT_EQ(b->FallingBlocks[r][c].Direction, 204);
            EXPECT_FALSE(b->CellFlagA[r][c]);
        }
    }
    EXPECT_EQ(spritesWith(batch, "block_dummy.png"), 0);
    EXPECT_EQ(spritesWith(batch, "block_special_strongbox_"), 0);
    EXPECT_EQ(b->DebugBoardText().find("big "), std::string::npos);
    // The break's last stage throw has no delay: its call-back pulses the mission icon on the
    // effect layer's next step, once.
    EXPECT_EQ(pulses().size(), pulsed);
    step(1);
    EXPECT_EQ(cuePlays(47) - cue47, 5);
    ASSERT_EQ(pulses().size(), pulsed + 1);
    EXPECT_EQ(pulses().back(), 164);
    step(40);
    EXPECT_EQ(pulses().size(), pulsed + 1);
}

TEST_F(BoardBigBlockTest, BushAndWhiteChocolateWearDownByStage) {
    struct WearCase {
        int code;
        std::vector<std::string> stages;  // the picture after each hit but the last
        int cue;
        float scale;
    };
    const WearCase cases[] = {
        {171,
         {"block_special_pinkbox_02.png", "block_special_pinkbox_03.png", "block_special_pinkbox_04.png",
          "block_special_pinkbox_05.png"},
         24,
         1.f},
        {169, {"block_special_whitechoco_02.png", "block_special_whitechoco_03.png"}, 47, 0.5f},
        {175, {"block_special_whitechoco_03.png"}, 47, 0.5f},
        {176, {}, 47, 0.5f},
    };
    PuzzlePlay* b = board();
    for (const WearCase& wc : cases) {
        SCOPED_TRACE(wc.code);
        reset();
        step(kFramesBetweenHits);  // past the replay interval of the last case's cues
        const int col = 4, row = 6;
        BigBlockInfo* big = make(wc.code, col, row);
        ASSERT_NE(big, nullptr);
        const int cue = cuePlays(wc.cue);
        const int cue47 = cuePlays(47);
        for (std::size_t hit = 0; hit < wc.stages.size(); ++hit) {
            blast(col, row);
            ASSERT_NE(big->BigSprite, nullptr);
            EXPECT_EQ(big->BigSprite->frameName(), wc.stages[hit]);
            EXPECT_EQ(big->BigSprite->localZOrder(), 30 - row);
            EXPECT_FLOAT_EQ(big->BigSprite->scale(), wc.scale);
            step(kFramesBetweenHits);
        }
        blast(col, row);
        EXPECT_FALSE(hasRecord(big));
        EXPECT_EQ(b->Blocks[row][col].Type, BLOCK_EMPTY);
        EXPECT_EQ(b->Blocks[row][col].Sprite, nullptr);
        step(1);
        EXPECT_EQ(cuePlays(wc.cue) - cue, int(wc.stages.size()) + 1);
        // The bush's break has a cue of its own.
        if (wc.cue == 24) {
            EXPECT_EQ(cuePlays(47) - cue47, 1);
        }
    }
}

TEST_F(BoardBigBlockTest, BrokenBushSpreadsWeedsOverItsCells) {
    // Needs the bush's weeds (their flight and landing) in place.
    PuzzlePlay* b = board();
    const int col = 3, row = 3;
    BigBlockInfo* bush = make(171, col, row);
    ASSERT_NE(bush, nullptr);
    b->setIsExistBush(true);
    for (int hit = 0; hit < 5; ++hit) {
        blast(col, row);
        step(kFramesBetweenHits);
    }
    EXPECT_FALSE(hasRecord(bush));
    step(30);
    for (int r = row; r < row + 2; ++r) {
        for (int c = col; c < col + 2; ++c) {
            SCOPED_TRACE(c * 10 + r);
            EXPECT_EQ(b->IceObjects[r][c].Kind, ICE_WEEDS);
            EXPECT_EQ(b->IceObjects[r][c].Level, 2);
        }
    }
    EXPECT_FALSE(b->getIsExistBush());
}

TEST_F(BoardBigBlockTest, BirdHouseFoldsItsWrappingOnTheFirstHit) {
    BigBlockInfo* house = make(173, 2, 2);
    ASSERT_NE(house, nullptr);
    const int cue35 = cuePlays(35);
    blast(3, 3);
    EXPECT_EQ(house->HitPoint, 4);
    platform::SpriteNode* picture = house->BigSprite;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frameName(), "block_special_doughnutoven_01.png");
    EXPECT_EQ(picture->localZOrder(), 30 - 2);
    auto* wrap = dynamic_cast<platform::SpriteNode*>(picture->childByName("Name_OvenWarpping"));
    ASSERT_NE(wrap, nullptr);
    EXPECT_EQ(wrap->localZOrder(), 0);
    EXPECT_EQ(wrap->anchorPoint(), platform::Vec2(0.5f, 1.f));
    ASSERT_NE(picture->childByName("Name_OvenGlass"), nullptr);
    EXPECT_EQ(picture->childByName("Name_OvenGlass")->localZOrder(), 0);
    step(framesFor(0.75f) - 2);
    ASSERT_NE(picture->childByName("Name_OvenWarpping"), nullptr);
    EXPECT_GT(picture->childByName("Name_OvenWarpping")->scaleY(), 0.f);
    step(3);
    EXPECT_EQ(picture->childByName("Name_OvenWarpping"), nullptr);
    EXPECT_NE(picture->childByName("Name_OvenGlass"), nullptr);
    // The next hit brings no wrapping back.
    blast(2, 2);
    EXPECT_EQ(house->HitPoint, 3);
    EXPECT_EQ(house->BigSprite->childByName("Name_OvenWarpping"), nullptr);
    EXPECT_EQ(childrenNamed(house->BigSprite, "Name_OvenGlass"), 1);
    step(1);
    EXPECT_EQ(cuePlays(35) - cue35, 2);
}

TEST_F(BoardBigBlockTest, BrokenBirdHouseThrowsThreeObjectsToTheTopRow) {
    // Needs the bird house's targets and landings in place.
    fillQuiet();
    PuzzlePlay* b = board();
    b->IsTickMoving = true;  // the landings start no fall
    BigBlockInfo* house = make(173, 3, 2);
    ASSERT_NE(house, nullptr);
    b->ThrowTargets.clear();
    b->ThrowBlockCount = 0;
    for (int hit = 0; hit < 4; ++hit) {
        blast(3 + hit % 2, 2 + hit / 2);
        step(kFramesBetweenHits);
    }
    EXPECT_TRUE(b->ThrowTargets.empty());
    blast(4, 3);
    EXPECT_FALSE(hasRecord(house));
    const std::set<std::pair<int, int>> targets = b->ThrowTargets;
    ASSERT_EQ(targets.size(), 3u);
    for (const auto& [col, row] : targets) {
        EXPECT_EQ(row, 8);
        EXPECT_TRUE(b->BlockMoveLock[row][col]);
    }
    // Each flies after its own delay below 0.2 s, 1.0 s at most, then squashes for 0.2 s.
    step(framesFor(0.2f + 1.0f + 0.2f) + 2);
    EXPECT_TRUE(b->ThrowTargets.empty());
    for (const auto& [col, row] : targets) {
        SCOPED_TRACE(col);
        EXPECT_EQ(b->Blocks[row][col].Type, BLOCK_DROP_OBJECT_1);
        EXPECT_FALSE(b->BlockMoveLock[row][col]);
        ASSERT_NE(b->Blocks[row][col].Sprite, nullptr);
        EXPECT_EQ(b->Blocks[row][col].Sprite->frameName(), "object_mission_a.png");
    }
    EXPECT_EQ(b->ThrowBlockCount, 0);
    b->IsTickMoving = false;
}

TEST_F(BoardBigBlockTest, CabinetShowsTenCookiesAndCountsTheTenItLoses) {
    // Needs the cabinet's cookies in place.
    PuzzlePlay* b = board();
    const int col = 5, row = 1;
    BigBlockInfo* cabinet = make(166, col, row);
    ASSERT_NE(cabinet, nullptr);
    b->setBreakCabinetCount(0);
    const int cue51 = cuePlays(51);
    blast(col, row);
    EXPECT_EQ(cabinet->HitPoint, 10);
    ASSERT_NE(cabinet->BigSprite, nullptr);
    EXPECT_EQ(childrenNamed(cabinet->BigSprite, "Tag_Cookie"), 10);
    EXPECT_EQ(b->getBreakCabinetCount(), 0);
    for (int hit = 2; hit <= 10; ++hit) {
        SCOPED_TRACE(hit);
        step(kFramesBetweenHits);
        blast(col + 1, row + 1);
        EXPECT_EQ(cabinet->HitPoint, 11 - hit);
        ASSERT_NE(cabinet->BigSprite, nullptr);
        EXPECT_EQ(childrenNamed(cabinet->BigSprite, "Tag_Cookie"), 11 - hit);
        EXPECT_EQ(b->getBreakCabinetCount(), hit - 1);
    }
    step(kFramesBetweenHits);
    blast(col, row + 1);
    EXPECT_FALSE(hasRecord(cabinet));
    EXPECT_EQ(b->getBreakCabinetCount(), 10);
    EXPECT_EQ(b->Blocks[row][col].Type, BLOCK_EMPTY);
    step(1);
    EXPECT_EQ(cuePlays(51) - cue51, 11);
}

TEST_F(BoardBigBlockTest, CakeWearsDownOnlyWhenAStickLights) {
    // A colour 5 match lights no stick; a blast lights one (needs the cake's sticks in place).
    PuzzlePlay* b = board();
    BigBlockInfo* cake = make(178, 1, 1);
    ASSERT_NE(cake, nullptr);
    b->CrashBigBox_at_Point(BLOCK_DYNAMITE_CAKE, 1, 1, BLOCK_COLOR_5);
    EXPECT_EQ(cake->HitPoint, 8);
    step(kFramesBetweenHits);
    b->CrashBigBox_at_Point(BLOCK_DYNAMITE_CAKE, 2, 2, 0);
    EXPECT_EQ(cake->HitPoint, 7);
    EXPECT_TRUE(hasRecord(cake));
    EXPECT_EQ(cake->BigSprite->frameName(), "block_special_cake.png");
}

// ---- the throttle -----------------------------------------------------------------------------

TEST_F(BoardBigBlockTest, ThrottledKindsCountHitsAtLeastAHundredMillisecondsApart) {
    struct ThrottleCase {
        int code;
        std::vector<int> framesBefore;  // frames stepped before each hit after the first
        int counted;
    };
    const ThrottleCase cases[] = {
        {164, {9}, 2},         // 150 ms apart: both count
        {164, {3}, 1},         // 50 ms: the second is ignored
        {164, {4, 4, 4}, 1},   // a burst of attempts 67 ms apart counts once: each refreshes the time
        {164, {4, 4, 9}, 2},   // ... until one comes 150 ms after the last attempt
        {173, {3}, 1},
        {171, {3}, 1},
        {166, {0}, 1},         // the cabinet with all its points
        {169, {0}, 2},         // white chocolate: never throttled
    };
    for (const ThrottleCase& tc : cases) {
        SCOPED_TRACE(tc.code * 100 + int(tc.framesBefore.size()) * 10 + tc.framesBefore.back());
        reset();
        BigBlockInfo* big = make(tc.code, 4, 4);
        ASSERT_NE(big, nullptr);
        const int start = big->HitPoint;
        board()->CrashBigBox_at_Point(big->BlockKind, 4, 4, 0);
        for (int frames : tc.framesBefore) {
            step(frames);
            board()->CrashBigBox_at_Point(big->BlockKind, 4, 4, 0);
        }
        ASSERT_TRUE(hasRecord(big));
        EXPECT_EQ(start - big->HitPoint, tc.counted);
    }
}

TEST_F(BoardBigBlockTest, ThrottleReadsTheMonotonicClockAndZeroMeansNeverHit) {
    PuzzlePlay* b = board();
    BigBlockInfo* box = make(164, 0, 0);
    ASSERT_NE(box, nullptr);
    // The wall clock in the first 100 ms of its range, then set back: neither touches the throttle.
    platform::clock::setWallMicros(50000);
    b->CrashBigBox_at_Point(BLOCK_STRONG_BOX, 0, 0, 0);
    EXPECT_EQ(box->HitPoint, 4) << "a first hit always counts";
    EXPECT_EQ(box->LastHitTime, platform::clock::monotonicMillis());
    step(9);
    platform::clock::setWallMicros(0);
    b->CrashBigBox_at_Point(BLOCK_STRONG_BOX, 1, 1, 0);
    EXPECT_EQ(box->HitPoint, 3) << "a wall clock set back changes nothing";
    // A record never hit (LastHitTime 0) counts its first hit whatever the clock reads.
    BigBlockInfo* other = make(164, 4, 4);
    ASSERT_NE(other, nullptr);
    b->CrashBigBox_at_Point(BLOCK_STRONG_BOX, 4, 4, 0);
    EXPECT_EQ(other->HitPoint, 4);
}

TEST_F(BoardBigBlockTest, BlastOverAWholeCabinetCountsOnceAtFullPointsAndPerCellBelowTen) {
    PuzzlePlay* b = board();
    BigBlockInfo* cabinet = make(166, 2, 2);
    ASSERT_NE(cabinet, nullptr);
    auto blastAll = [&] {
        for (int r = 2; r < 4; ++r) {
            for (int c = 2; c < 4; ++c) b->CrashBigBox_at_Point(BLOCK_COOKIE_CABINET, c, r, 0);
        }
    };
    blastAll();
    EXPECT_EQ(cabinet->HitPoint, 10);
    step(kFramesBetweenHits);
    // At 10 the first cell counts; below 10 every further cell is a hit of its own.
    blastAll();
    EXPECT_EQ(cabinet->HitPoint, 6);
}

// ---- hits that reach nothing ---------------------------------------------------------------------

TEST_F(BoardBigBlockTest, HitsOfAnotherKindOrOnEmptyCellsDoNothing) {
    PuzzlePlay* b = board();
    BigBlockInfo* box = make(164, 2, 2);
    BigBlockInfo* bush = make(171, 5, 2);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(bush, nullptr);
    platform::SpriteNode* picture = box->BigSprite;
    b->CrashBigBox_at_Point(BLOCK_BUSH, 2, 2, 0);
    b->CrashBigBox_at_Point(BLOCK_COOKIE_CABINET, 3, 3, 0);
    b->CrashBigBox_at_Point(BLOCK_STRONG_BOX, 4, 2, 0);  // an empty cell beside both
    b->CrashBigBox_at_Point(BLOCK_STRONG_BOX, -1, 9, 0);
    EXPECT_EQ(box->HitPoint, 5);
    EXPECT_EQ(bush->HitPoint, 5);
    EXPECT_EQ(box->BigSprite, picture);
    EXPECT_EQ(box->LastHitTime, 0);
    EXPECT_EQ(bush->LastHitTime, 0);
    // A covered cell whose type was cleared is no longer part of a hit.
    b->Blocks[3][5].Type = BLOCK_EMPTY;
    b->CrashBigBox_at_Point(BLOCK_BUSH, 5, 3, 0);
    EXPECT_EQ(bush->HitPoint, 5);
    b->CrashBigBox_at_Point(BLOCK_BUSH, 6, 3, 0);
    EXPECT_EQ(bush->HitPoint, 4);
}

// ---- the print-out -------------------------------------------------------------------------------

TEST_F(BoardBigBlockTest, DebugTextShowsBigBlocksHitPointsAndHats) {
    PuzzlePlay* b = board();
    BigBlockInfo* box = make(164, 3, 4);
    ASSERT_NE(box, nullptr);
    b->CrashBigBox_at_Point(BLOCK_STRONG_BOX, 3, 4, 0);
    b->CrashBigBox_at_Point(BLOCK_STRONG_BOX, 3, 4, 0);  // throttled
    ASSERT_NE(make(175, 0, 8), nullptr);
    b->MakeBlockSprite(2, 5, 168, b->getBatchNode(), false);
    b->MakeBlockSprite(6, 1, 168, b->getBatchNode(), false);
    ASSERT_EQ(b->Blocks[5][2].Type, BLOCK_MAGIC_HAT);
    b->Blocks[5][2].Hp = 2;
    platform::SpriteNode* lid = platform::SpriteNode::create();
    b->Blocks[1][6].Sprite->addChild(lid, 10, std::string("Tag_Cover"));

    const std::string text = b->DebugBoardText();
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    ASSERT_EQ(lines.size(), 9u + 2u + 2u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(lines[std::size_t(i)].size(), 9u * 16u);
    // Row 4 is the fifth line from the top; the anchor in column 3 shows the points left.
    const std::string anchor = lines[8 - 4].substr(3 * 16, 16);
    EXPECT_EQ(anchor.substr(0, 13), "19.0:0.0.0/4.");
    EXPECT_EQ(lines[8 - 4].substr(4 * 16, 13), "20.0:0.0.0/0.");
    EXPECT_EQ(lines[9], "big 19 at 3,4 hp 4");
    EXPECT_EQ(lines[10], "big 28 at 0,8 hp 2");
    EXPECT_EQ(lines[11], "hat at 6,1 hp 3 closed");
    EXPECT_EQ(lines[12], "hat at 2,5 hp 2 open");
}

// ---- areas ----------------------------------------------------------------------------------------

TEST_F(BoardBigBlockTest, AHitOnTheFirstAreaReachesItsOwnRecordOnly) {
    PuzzlePlay* b = board();
    CMapParser* parser = CMapParser::_sm_SharedMapParser;
    ASSERT_TRUE(parser->Parser_map(20));
    ASSERT_EQ(parser->getMapDataLight()->Area_Total, 3);
    // A strong box on the same cells of every area.
    const int col = 3, row = 3;
    for (int area = 0; area < 3; ++area) {
        MapData* data = parser->getMapData(area);
        ASSERT_NE(data, nullptr);
        for (int r = row; r < row + 2; ++r) {
            for (int c = col; c < col + 2; ++c) {
                data->MaskLayer[MapCellIndex(r, c)] = 1;
                data->BlockLayer[MapCellIndex(r, c)] = 165;
                data->TopLayer[MapCellIndex(r, c)] = 0;
            }
        }
        data->BlockLayer[MapCellIndex(row, col)] = 164;
    }
    b->ClearMap();
    b->CreateAction_Start();
    step(int((1.0f + 3.5f + 0.5f) * 60) + 10);
    UIManager::GetInstance()->CloseAllPopup();
    inPlay();
    ASSERT_EQ(b->BigBlocks.size(), 1u);
    BigBlockInfo* own = b->BigBlocks.front();
    ASSERT_EQ(own->BlockKind, BLOCK_STRONG_BOX);
    EXPECT_EQ(own->CellList.front(), platform::Vec2(float(col), float(row)));
    ASSERT_NE(own->BigSprite, nullptr);
    EXPECT_EQ(own->BigSprite->position(), own->CenterPos);
    EXPECT_EQ(own->BigSprite->parent(), b->getBatchNode());
    EXPECT_EQ(spritesWith(b->getBatchNode(), "block_special_strongbox_"), 1);
    b->CrashBigBox_at_Point(BLOCK_STRONG_BOX, col, row, 0);
    ASSERT_EQ(b->BigBlocks.size(), 1u);
    EXPECT_EQ(b->BigBlocks.front(), own);
    EXPECT_EQ(own->HitPoint, 4);
}

}  // namespace
