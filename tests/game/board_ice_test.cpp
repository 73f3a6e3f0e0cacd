// Ice, weeds and hidden tiles worn down hit by hit, and statues collected once nothing covers
// them, on a booted board in play.
#include <cmath>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "fx/FxManager.h"
#include "hud/MainHud.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"

namespace {

using velmora::test::StillBoardTest;

constexpr int kFramesBetweenHits = 12;  // past the 150 ms replay interval of a cue

class BoardIceTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        fillQuiet();
    }

    // A bottom-layer object on (col, row), drawn as the level builder draws it.
    platform::SpriteNode* putIce(int col, int row, ENUM_OBJECT_ICE kind, int level, const char* frame) {
        PuzzlePlay* b = board();
        platform::SpriteNode* s = platform::SpriteNode::createWithFrameName(frame);
        EXPECT_NE(s, nullptr) << frame;
        if (!s) return nullptr;
        s->setPosition(b->BlockPos[row][col]);
        b->getBatchNode()->addChild(s, 2);
        b->IceObjects[row][col] = {s, kind, level};
        return s;
    }

    int cuePlays(int cue) const { return plays(PuzzlePlay::SoundNameAtIndex(cue)); }
    // The pulses cell 13 took since it was set to watch a kind (watchMissionKind).
    std::vector<int> pulses() const { return watched ? watched->getPulsedKinds() : std::vector<int>{}; }
    UIInGameMissionInfo* watched = nullptr;

    // Break flashes standing in the batch node at a point.
    int flashesAt(const platform::Vec2& at) const {
        int n = 0;
        for (platform::Node* child : board()->getBatchNode()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s->blend().src == platform::blend::kSrcColor && s->blend().dst == platform::blend::kOne &&
                s->position().x == at.x && s->position().y == at.y) {
                ++n;
            }
        }
        return n;
    }
};

struct WearCase {
    ENUM_OBJECT_ICE kind;
    int level;
    const char* startFrame;
    std::vector<std::string> stages;  // the picture after each hit but the last
    bool cue24;                       // played on every hit
    bool missionCue;                  // cue 5 and a pulse of this mission's icon on the last hit
    int mission;
};

TEST_F(BoardIceTest, EachHitShowsTheNextStageAndTheLastBreaksIt) {
    const WearCase cases[] = {
        {ICE_ICE, 3, "tile_ice_a0003.png", {"tile_ice_a0002.png", "tile_ice_a0001.png"}, true, true, 20},
        {ICE_ICE, 1, "tile_ice_a0001.png", {}, true, true, 20},
        {ICE_WEEDS, 3, "tile_weeds_03.png", {"tile_weeds_02.png", "tile_weeds_01.png"}, false, true, 181},
        {ICE_WEEDS, 1, "tile_weeds_01.png", {}, false, true, 181},
        {ICE_HIDDEN_TILE, 2, "hidden_tiles_02.png", {"hidden_tiles_01.png"}, true, false, 0},
    };
    PuzzlePlay* b = board();
    platform::Node* batch = b->getBatchNode();
    for (const WearCase& wc : cases) {
        SCOPED_TRACE(wc.startFrame);
        const int col = 2, row = 5;
        ASSERT_NE(putIce(col, row, wc.kind, wc.level, wc.startFrame), nullptr);
        const platform::Vec2 at = b->BlockPos[row][col];
        const int cue24 = cuePlays(24), cue5 = cuePlays(5), broken = b->getBreakIceObject(), score = b->getScore();
        // A tile without a mission of its own is watched with the ice mission.
        watched = watchMissionKind(wc.mission > 0 ? wc.mission : 20);
        ASSERT_NE(watched, nullptr);
        const std::size_t pulsed = pulses().size();
        for (std::size_t hit = 0; hit < wc.stages.size(); ++hit) {
            b->Crash_Ice_Object(b->IceObjects[row][col]);
            const Object_Ice_Type& ice = b->IceObjects[row][col];
            EXPECT_EQ(ice.Kind, wc.kind);
            EXPECT_EQ(ice.Level, wc.level - int(hit) - 1);
            ASSERT_NE(ice.Sprite, nullptr);
            EXPECT_EQ(ice.Sprite->frameName(), wc.stages[hit]);
            EXPECT_EQ(ice.Sprite->parent(), batch);
            EXPECT_EQ(ice.Sprite->localZOrder(), 2);
            EXPECT_EQ(ice.Sprite->position().x, at.x);
            EXPECT_EQ(ice.Sprite->position().y, at.y);
            EXPECT_EQ(flashesAt(at), 0);
            EXPECT_EQ(pulses().size(), pulsed);
            step(kFramesBetweenHits);
        }
        platform::SpriteNode* last = b->IceObjects[row][col].Sprite;
        last->retain();
        b->Crash_Ice_Object(b->IceObjects[row][col]);
        EXPECT_EQ(last->parent(), nullptr);
        last->release();
        EXPECT_EQ(b->IceObjects[row][col].Sprite, nullptr);
        EXPECT_EQ(b->IceObjects[row][col].Kind, ICE_NONE);
        EXPECT_EQ(b->IceObjects[row][col].Level, 0);
        EXPECT_EQ(flashesAt(at), 1);
        step(1);
        const int hits = wc.level;
        EXPECT_EQ(cuePlays(24) - cue24, wc.cue24 ? hits : 0);
        EXPECT_EQ(cuePlays(5) - cue5, wc.missionCue ? 1 : 0);
        const std::vector<int> now = pulses();
        EXPECT_EQ(now.size(), pulsed + (wc.missionCue ? 1 : 0));
        if (wc.missionCue && now.size() > pulsed) {
            EXPECT_EQ(now.back(), wc.mission);
        }
        EXPECT_EQ(b->getBreakIceObject(), broken) << "no board counter moves";
        EXPECT_EQ(b->getScore(), score);
        // The flash plays its twelve frames at 0.05 s each, then leaves.
        step(40);
        EXPECT_EQ(flashesAt(at), 0);
    }
}

TEST_F(BoardIceTest, OtherKindsAreLeftAlone) {
    PuzzlePlay* b = board();
    const int cue24 = cuePlays(24), cue5 = cuePlays(5);
    platform::SpriteNode* bad = putIce(1, 1, ICE_BAD_INFECTION, 1, "tile_ice_a0001.png");
    platform::SpriteNode* good = putIce(2, 1, ICE_GOOD_INFECTION, 1, "tile_ice_a0001.png");
    ASSERT_TRUE(bad && good);
    Object_Ice_Type none;
    b->Crash_Ice_Object(b->IceObjects[1][1]);
    b->Crash_Ice_Object(b->IceObjects[1][2]);
    b->Crash_Ice_Object(none);
    step(1);
    EXPECT_EQ(b->IceObjects[1][1].Sprite, bad);
    EXPECT_EQ(b->IceObjects[1][1].Level, 1);
    EXPECT_EQ(b->IceObjects[1][2].Sprite, good);
    EXPECT_EQ(b->IceObjects[1][2].Kind, ICE_GOOD_INFECTION);
    EXPECT_EQ(none.Kind, ICE_NONE);
    EXPECT_EQ(none.Level, 0);
    EXPECT_EQ(cuePlays(24), cue24);
    EXPECT_EQ(cuePlays(5), cue5);
}

TEST_F(BoardIceTest, BadRecordsEndWithoutACrash) {
    PuzzlePlay* b = board();
    // Ice whose level is already spent breaks on the hit; ice without a sprite still wears down.
    putIce(3, 3, ICE_ICE, 0, "tile_ice_a0001.png");
    b->Crash_Ice_Object(b->IceObjects[3][3]);
    EXPECT_EQ(b->IceObjects[3][3].Kind, ICE_NONE);
    EXPECT_EQ(b->IceObjects[3][3].Sprite, nullptr);
    Object_Ice_Type bare{nullptr, ICE_WEEDS, 2};
    b->Crash_Ice_Object(bare);
    EXPECT_EQ(bare.Level, 1);
    EXPECT_EQ(bare.Sprite, nullptr);
    b->Crash_Ice_Object(bare);
    EXPECT_EQ(bare.Kind, ICE_NONE);
    step(40);
}

// ---- statues -------------------------------------------------------------------------------

class BoardIceStatueTest : public BoardIceTest {
protected:
    static constexpr const char* kFrames[3] = {"hidden_object_1x2.png", "hidden_object_2x2.png",
                                               "hidden_object_2x3.png"};
    static constexpr int kSize[3][2] = {{1, 2}, {2, 2}, {2, 3}};

    // A statue of kind 0 to 2 with its bottom-left cell at (col, row), as the level builder makes it.
    platform::SpriteNode* putStatue(int kind, int col, int row) {
        PuzzlePlay* b = board();
        platform::SpriteNode* s = platform::SpriteNode::createWithFrameName(kFrames[kind]);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        s->setAnchorPoint(platform::Vec2(0.f, 0.f));
        s->setPosition(b->BlockPos[row][col] - platform::Vec2(38.f, 38.f));
        b->getBatchNode()->addChild(s, 1);
        Object_Statue statue;
        statue.Sprite = s;
        statue.Kind = kind;
        statue.Width = kSize[kind][0];
        statue.Height = kSize[kind][1];
        statue.Col = col;
        statue.Row = row;
        b->Statues.push_back(statue);
        return s;
    }
    static int rootActions() { return GameManager::GetInstance()->runningActionCount(); }
    // The length of the next statue flight, as the effect manager reports it: the flight's draw
    // is replayed from a seed, and the generator is seeded again so that the board's own flight
    // draws the same length.
    static float flightLength(int kind) {
        constexpr std::uint32_t kSeed = 140;
        platform::random::seed(kSeed);
        const float t = FxManager::GetInstance()->MakeGetMissionForStatue(140 + kind, platform::Vec2(), 1.0f, nullptr);
        platform::random::seed(kSeed);
        return t;
    }
    static int frames(float seconds) { return int(std::lround(seconds * 60.f)); }
};

TEST_F(BoardIceStatueTest, AnyCoverOnAnyCellKeepsTheStatue) {
    struct Cover {
        const char* what;
        ENUM_OBJECT_ICE bottom;
        ENUM_BLOCK_TYPE type;
        int top;
    };
    const Cover covers[] = {
        {"hidden tile", ICE_HIDDEN_TILE, BLOCK_EMPTY, 0}, {"ice", ICE_ICE, BLOCK_EMPTY, 0},
        {"weeds", ICE_WEEDS, BLOCK_EMPTY, 0},             {"bad infection", ICE_BAD_INFECTION, BLOCK_EMPTY, 0},
        {"good infection", ICE_GOOD_INFECTION, BLOCK_EMPTY, 0},
        {"drop object 1", ICE_NONE, BLOCK_DROP_OBJECT_1, 0}, {"drop object 2", ICE_NONE, BLOCK_DROP_OBJECT_2, 0},
        {"drop object 3", ICE_NONE, BLOCK_DROP_OBJECT_3, 0}, {"stone", ICE_NONE, BLOCK_STONE, 0},
        {"special stone", ICE_NONE, BLOCK_BUTTERFLY_STONE, 0}, {"area infection", ICE_NONE, BLOCK_AREA_INFECTION, 0},
        {"web", ICE_NONE, BLOCK_EMPTY, 1},                 {"box", ICE_NONE, BLOCK_EMPTY, 2},
    };
    PuzzlePlay* b = board();
    platform::SpriteNode* sprite = putStatue(2, 3, 2);  // columns 3 and 4, rows 2 to 4
    ASSERT_NE(sprite, nullptr);
    const int cells[6][2] = {{3, 2}, {4, 2}, {3, 3}, {4, 3}, {3, 4}, {4, 4}};
    const int root = rootActions();
    for (const Cover& cover : covers) {
        for (const auto& cell : cells) {
            SCOPED_TRACE(std::string(cover.what) + " on " + std::to_string(cell[0]) + "," + std::to_string(cell[1]));
            const int c = cell[0], r = cell[1];
            const BlockType saved = b->Blocks[r][c];
            b->IceObjects[r][c].Kind = cover.bottom;
            if (cover.type != BLOCK_EMPTY) b->Blocks[r][c].Type = cover.type;
            b->Blocks[r][c].TopType = cover.top;
            EXPECT_FALSE(b->Check_Statues_GetAble());
            EXPECT_FALSE(b->Statues[0].IsCollected);
            EXPECT_FALSE(b->getIsStatueAction());
            b->IceObjects[r][c].Kind = ICE_NONE;
            b->Blocks[r][c] = saved;
        }
    }
    EXPECT_EQ(rootActions(), root);
    EXPECT_EQ(sprite->runningActionCount(), 0);
    // Colour blocks on every cell do not cover it.
    EXPECT_TRUE(b->Check_Statues_GetAble());
    EXPECT_TRUE(b->Statues[0].IsCollected);
}

TEST_F(BoardIceStatueTest, AnUncoveredStatueFliesFadesHidesAndIsCounted) {
    PuzzlePlay* b = board();
    platform::SpriteNode* sprite = putStatue(1, 5, 5);
    ASSERT_NE(sprite, nullptr);
    // The last hidden tile over it breaks: the statue goes at the next settle, not before.
    putIce(6, 6, ICE_HIDDEN_TILE, 1, "hidden_tiles_01.png");
    EXPECT_FALSE(b->Check_Statues_GetAble());
    b->Crash_Ice_Object(b->IceObjects[6][6]);
    EXPECT_FALSE(b->Statues[0].IsCollected);

    const float t = flightLength(1);
    const int root = rootActions();
    EXPECT_TRUE(b->Check_Statues_GetAble());
    EXPECT_TRUE(b->Statues[0].IsCollected);
    EXPECT_TRUE(b->getIsStatueAction());
    EXPECT_EQ(rootActions(), root + 1) << "the count waits on the root layer";
    EXPECT_EQ(sprite->runningActionCount(), 1);

    // Fades over 0.5 s and hides when the flight ends (never before the fade is done).
    step(frames(0.25f) + 1);
    EXPECT_GT(sprite->opacity(), 0);
    EXPECT_LT(sprite->opacity(), 255);
    const float hideAt = t > 0.5f ? t : 0.5f;
    step(frames(hideAt) - frames(0.25f) - 2);
    EXPECT_TRUE(sprite->isVisible());
    step(3);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(sprite->opacity(), 0);

    // The count runs 0.1 s after the flight.
    const int rest = frames(t + 0.1f) - frames(hideAt) - 1;
    if (rest > 1) {
        step(rest - 1);
        EXPECT_EQ(rootActions(), root + 1);
    }
    step(4);
    EXPECT_LE(rootActions(), root);
}

TEST_F(BoardIceStatueTest, EveryUncoveredStatueFliesOnceInOneSettle) {
    PuzzlePlay* b = board();
    ASSERT_NE(putStatue(0, 0, 0), nullptr);
    ASSERT_NE(putStatue(1, 6, 6), nullptr);
    ASSERT_NE(putStatue(2, 3, 2), nullptr);
    putIce(4, 4, ICE_HIDDEN_TILE, 1, "hidden_tiles_01.png");  // keeps the third covered
    const int root = rootActions();
    EXPECT_FALSE(b->Check_Statues_GetAble());
    EXPECT_TRUE(b->Statues[0].IsCollected);
    EXPECT_TRUE(b->Statues[1].IsCollected);
    EXPECT_FALSE(b->Statues[2].IsCollected);
    EXPECT_EQ(rootActions(), root + 2) << "each with its own delayed count";
    EXPECT_EQ(b->Statues[0].Sprite->runningActionCount(), 1);
    EXPECT_EQ(b->Statues[1].Sprite->runningActionCount(), 1);

    // Again before the records leave: nothing is sent twice.
    step(2);
    EXPECT_FALSE(b->Check_Statues_GetAble());
    EXPECT_EQ(rootActions(), root + 2);
    EXPECT_EQ(b->Statues[0].Sprite->runningActionCount(), 1);
    EXPECT_EQ(b->Statues[1].Sprite->runningActionCount(), 1);

    // The third goes once its tile breaks; the first two are not sent again.
    b->Crash_Ice_Object(b->IceObjects[4][4]);
    EXPECT_TRUE(b->Check_Statues_GetAble());
    EXPECT_TRUE(b->Statues[2].IsCollected);
    EXPECT_EQ(rootActions(), root + 3);
}

TEST_F(BoardIceStatueTest, NoAreaOrNoStatueSendsNothing) {
    PuzzlePlay* b = board();
    EXPECT_TRUE(b->Check_Statues_GetAble()) << "no statue";
    ASSERT_NE(putStatue(0, 2, 2), nullptr);
    const int root = rootActions();
    b->setMapSubIndex(7);  // an area the level does not have
    EXPECT_TRUE(b->Check_Statues_GetAble());
    EXPECT_FALSE(b->Statues[0].IsCollected);
    EXPECT_FALSE(b->getIsStatueAction());
    EXPECT_EQ(rootActions(), root);
    b->setMapSubIndex(0);
    // A record that lies off the board is refused, not read.
    b->Statues[0].Col = 8;
    b->Statues[0].Row = 12;
    EXPECT_TRUE(b->Check_Statues_GetAble());
    EXPECT_FALSE(b->Statues[0].IsCollected);
    EXPECT_EQ(rootActions(), root);
}

}  // namespace
