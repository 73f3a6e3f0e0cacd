// Infections on the demo board: the removal of a bad infection, the two spreads (their candidates,
// their draw, what the chosen cell gets, and the turn's gate on them), the scheduled area-infection
// hits, and the good-infection fills with the line clears' fill check.
//
// The board is full of plain colours that hold no line or square, every cell in use; the tests put
// the infections and obstacles into the records as the builders leave them and call the board's
// operations, stepping the running scene at the fixed 1/60 s.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demo_board_fixture.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

using platform::SpriteNode;
using platform::Vec2;
using Cell = std::pair<int, int>;  // column, row

constexpr const char* kBadFrame = "map_bottom_infect_bad_10.png";
constexpr const char* kGoodFrame = "map_bottom_infect_good.png";
constexpr const char* kAreaFrame = "map_area_infect_a.png";
constexpr const char* kIceFrame = "tile_ice_a0001.png";

// Frames from a call made between frames to the frame in which a step due `seconds` after it runs.
int framesTo(float seconds) { return int(seconds * 60.f + 0.5f) + 1; }

class DemoBoardInfectionsTest : public velmora::test::DemoBoardFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        step(1);
        m_board = makeDemoBoard();
        MapData& area = installDemoArea(4);
        for (int i = 0; i < kMapCells; ++i) area.MaskLayer[i] = 1;
        demoHeader().Move_Count = 10;
        step(1);
        fillQuiet();
    }

    PuzzlePlaytuto* board() const { return m_board; }
    BlockTypeTuto& at(int col, int row) const { return m_board->m_Block[row][col]; }
    Object_Ice_TypeTuto& bottom(int col, int row) const { return m_board->m_Ice[row][col]; }

    // Every cell in use, a plain colour (column + 2 row) mod 4 + 1 (no line, no square), no bottom
    // object, no flags.
    void fillQuiet() {
        PuzzlePlaytuto* b = m_board;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                clearBottom(c, r);
                b->m_bUseBlock[r][c] = true;
                b->m_bIceAction[r][c] = false;
                b->m_bMatchChecked[r][c] = false;
                put(c, r, 1 + (c + 2 * r) % 4);
            }
        }
        b->m_bGoodInfection = b->m_bThreeLineCrash = false;
        b->m_bStoneCrashed = b->m_bBadInfectionCleared = false;
        b->setBreakIceInfectionObject(0);
        b->setBreakStoneInfectionObject(0);
    }
    SpriteNode* put(int col, int row, int type, int special = 0, int top = 0, const char* frame = kDemoBlockFrame) {
        return putDemoBlock(m_board, col, row, type, special, top, 0, frame);
    }
    SpriteNode* putArea(int col, int row) { return put(col, row, BLOCK_AREA_INFECTION, 0, 0, kAreaFrame); }
    void clearBottom(int col, int row) {
        Object_Ice_TypeTuto& ice = bottom(col, row);
        if (ice.m_pSprite && ice.m_pSprite->parent()) ice.m_pSprite->removeFromParent();
        ice = Object_Ice_TypeTuto();
    }
    // A bottom object with its own sprite at the cell centre on the board, as the builder leaves one.
    SpriteNode* putBottom(int col, int row, int kind, const char* frame, int level = 1) {
        clearBottom(col, row);
        SpriteNode* s = SpriteNode::createWithFrameName(frame);
        EXPECT_NE(s, nullptr) << frame;
        if (!s) return nullptr;
        s->setPosition(m_board->m_posCell[row][col]);
        m_board->addChild(s, 2);
        bottom(col, row) = Object_Ice_TypeTuto{s, kind, level};
        return s;
    }
    SpriteNode* putBad(int col, int row) { return putBottom(col, row, ICE_BAD_INFECTION, kBadFrame); }
    SpriteNode* putGood(int col, int row) {
        m_board->m_bIceAction[row][col] = true;
        m_board->m_bGoodInfection = true;
        return putBottom(col, row, ICE_GOOD_INFECTION, kGoodFrame);
    }

    std::set<Cell> cellsWithBottom(int kind) const {
        std::set<Cell> out;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (bottom(c, r).m_eIceType == kind) out.emplace(c, r);
            }
        }
        return out;
    }
    std::set<Cell> cellsOfType(int type) const {
        std::set<Cell> out;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (at(c, r).m_eBlockType == type) out.emplace(c, r);
            }
        }
        return out;
    }
    static std::set<Cell> added(const std::set<Cell>& before, const std::set<Cell>& after) {
        std::set<Cell> out;
        for (const Cell& c : after) {
            if (!before.count(c)) out.insert(c);
        }
        return out;
    }
    // The entry the spread's draw picks from a list of this length under that seed; the engine is
    // seeded again for the spread itself.
    static int drawnIndex(std::uint32_t seed, int length) {
        platform::random::seed(seed);
        const int i = platform::random::randInt(0, length - 1);
        platform::random::seed(seed);
        return i;
    }
    // The board's children that show `frame` at local z `z`.
    std::vector<SpriteNode*> spritesOf(const std::string& frame, int z) const {
        std::vector<SpriteNode*> out;
        for (platform::Node* child : m_board->children()) {
            auto* s = dynamic_cast<SpriteNode*>(child);
            if (s && s->frameName() == frame && child->localZOrder() == z) out.push_back(s);
        }
        return out;
    }

    PuzzlePlaytuto* m_board = nullptr;
};

// ---- removal of a bad infection ---------------------------------------------------------------------

TEST_F(DemoBoardInfectionsTest, RemovingABadInfectionClearsTheRecordCountsItAndSetsTheMovesFlag) {
    SpriteNode* sprite = putBad(3, 5);
    ASSERT_NE(sprite, nullptr);
    board()->Crash_Ice_Infection_Object(bottom(3, 5));
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(bottom(3, 5).m_pSprite, nullptr);
    EXPECT_EQ(bottom(3, 5).m_eIceType, ICE_NONE);
    EXPECT_EQ(bottom(3, 5).m_nLevel, 0);
    EXPECT_EQ(board()->getBreakIceInfectionObject(), 1);
    EXPECT_TRUE(board()->m_bBadInfectionCleared);
    // A second call finds nothing left.
    board()->Crash_Ice_Infection_Object(bottom(3, 5));
    EXPECT_EQ(board()->getBreakIceInfectionObject(), 1);

    // Every other bottom object is left as it is, and nothing counts.
    struct Case {
        int kind;
        const char* frame;
    };
    const Case others[] = {{ICE_ICE, kIceFrame},
                           {ICE_WEEDS, kIceFrame},
                           {ICE_GOOD_INFECTION, kGoodFrame},
                           {ICE_HIDDEN_TILE, "hidden_tiles_01.png"}};
    for (const Case& k : others) {
        SCOPED_TRACE(k.kind);
        board()->m_bBadInfectionCleared = false;
        SpriteNode* other = putBottom(2, 2, k.kind, k.frame, 2);
        board()->Crash_Ice_Infection_Object(bottom(2, 2));
        EXPECT_EQ(other->parent(), board());
        EXPECT_EQ(bottom(2, 2).m_pSprite, other);
        EXPECT_EQ(bottom(2, 2).m_eIceType, k.kind);
        EXPECT_EQ(bottom(2, 2).m_nLevel, 2);
        EXPECT_FALSE(board()->m_bBadInfectionCleared);
    }
    EXPECT_EQ(board()->getBreakIceInfectionObject(), 1);
}

TEST_F(DemoBoardInfectionsTest, TheEndOfARemovalTakesTheBadInfectionUnderItOff) {
    SpriteNode* sprite = putBad(6, 1);
    board()->Delay_RemoveBlock(nullptr, 6, 1);
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(bottom(6, 1).m_eIceType, ICE_NONE);
    EXPECT_EQ(board()->getBreakIceInfectionObject(), 1);
    EXPECT_TRUE(board()->m_bBadInfectionCleared);
}

// ---- bad-infection spread ---------------------------------------------------------------------------

TEST_F(DemoBoardInfectionsTest, BadInfectionSpreadsToOneDrawnNeighbourListedPerSourceInRowOrder) {
    // Sources at (4, 2) and (4, 4): (4, 3) lies between them and is listed for both.
    //   source (4, 2): below (4, 1), left (3, 2), above (4, 3), right (5, 2)
    //   source (4, 4): below (4, 3), left (3, 4), above (4, 5), right (5, 4)
    const std::vector<Cell> expected = {{4, 1}, {3, 2}, {4, 3}, {5, 2}, {4, 3}, {3, 4}, {4, 5}, {5, 4}};
    std::set<Cell> seen;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        fillQuiet();
        putBad(4, 2);
        putBad(4, 4);
        const std::set<Cell> before = cellsWithBottom(ICE_BAD_INFECTION);
        const Cell want = expected[std::size_t(drawnIndex(seed, int(expected.size())))];
        board()->Create_Ice_Infection_Object();
        const std::set<Cell> grown = added(before, cellsWithBottom(ICE_BAD_INFECTION));
        ASSERT_EQ(grown.size(), 1u);
        EXPECT_EQ(*grown.begin(), want);
        seen.insert(want);
        // The block stays; only the bottom record changes.
        EXPECT_NE(at(want.first, want.second).m_pSprite, nullptr);
        EXPECT_EQ(at(want.first, want.second).m_eBlockType, 1 + (want.first + 2 * want.second) % 4);
    }
    EXPECT_GE(seen.size(), 3u) << "the draw reaches several candidates";
}

TEST_F(DemoBoardInfectionsTest, ANewBadInfectionIsAnchoredMiddleTopRaisedByHalfItsHeightAndPlaysItsFrames) {
    // One source in the corner whose only candidate is (0, 1).
    putBad(0, 0);
    put(1, 0, BLOCK_STONE);
    board()->Create_Ice_Infection_Object();
    const Object_Ice_TypeTuto& grown = bottom(0, 1);
    ASSERT_EQ(grown.m_eIceType, ICE_BAD_INFECTION);
    SpriteNode* s = grown.m_pSprite;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent(), board());
    EXPECT_EQ(s->localZOrder(), 2);
    EXPECT_EQ(s->anchorPoint(), Vec2(0.5f, 1.f));
    const Vec2 centre = board()->m_posCell[1][0];
    EXPECT_EQ(s->position(), Vec2(centre.x, centre.y + s->contentSize().height * 0.5f));
    EXPECT_FLOAT_EQ(s->scale(), 1.f);
    // The ten frames of the list, one every 0.05 s (three frames of the scene), played once.
    ASSERT_EQ(board()->m_vecInfectBadFrame.size(), 10u);
    step(1);
    EXPECT_EQ(s->frameName(), "map_bottom_infect_bad_01.png");
    step(3);
    EXPECT_EQ(s->frameName(), "map_bottom_infect_bad_02.png");
    step(3 * 4);
    EXPECT_EQ(s->frameName(), "map_bottom_infect_bad_06.png");
    step(60);
    EXPECT_EQ(s->frameName(), kBadFrame);
    EXPECT_EQ(s->runningActionCount(), 0);
}

TEST_F(DemoBoardInfectionsTest, BadInfectionSpreadsOnlyUnderAColourBlockOrBalloonWithoutTopLayerOrBottomObject) {
    // The source at (0, 0); its right neighbour is a stone, so (0, 1) is the only cell in question.
    struct Case {
        const char* name;
        int type, special, top;
        int bottomKind;  // another bottom object already in (0, 1), or 0
        bool spreads;
    };
    const Case cases[] = {
        {"colour block", 3, 0, 0, 0, true},
        {"balloon", BLOCK_BALLOON, 0, 0, 0, true},
        {"special on a colour", 2, 1, 0, 0, true},
        {"empty cell", BLOCK_EMPTY, 0, 0, 0, false},
        {"drop object 1", BLOCK_DROP_OBJECT_1, 0, 0, 0, false},
        {"stone", BLOCK_STONE, 0, 0, 0, false},
        {"butterfly stone", BLOCK_BUTTERFLY_STONE, 0, 0, 0, false},
        {"area infection", BLOCK_AREA_INFECTION, 0, 0, 0, false},
        {"box object", BLOCK_BOX_OBJECT, 0, 0, 0, false},
        {"drop object 2", BLOCK_DROP_OBJECT_2, 0, 0, 0, false},
        {"drop object 3", BLOCK_DROP_OBJECT_3, 0, 0, 0, false},
        {"big block", BLOCK_STRONG_BOX, 0, 0, 0, false},
        {"web lock", 3, 0, 1, 0, false},
        {"box", 3, 0, 2, 0, false},
        {"over ice", 3, 0, 0, ICE_ICE, false},
        {"over weeds", 3, 0, 0, ICE_WEEDS, false},
        {"over a hidden tile", 3, 0, 0, ICE_HIDDEN_TILE, false},
        {"over good infection", 3, 0, 0, ICE_GOOD_INFECTION, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fillQuiet();
        putBad(0, 0);
        put(1, 0, BLOCK_STONE);
        put(0, 1, k.type, k.special, k.top);
        SpriteNode* other = k.bottomKind ? putBottom(0, 1, k.bottomKind, kIceFrame, 2) : nullptr;
        board()->Create_Ice_Infection_Object();
        EXPECT_EQ(cellsWithBottom(ICE_BAD_INFECTION).size(), k.spreads ? 2u : 1u);
        if (k.spreads) {
            EXPECT_EQ(bottom(0, 1).m_eIceType, ICE_BAD_INFECTION);
        } else if (other) {
            // The obstacle already there keeps its record and its sprite.
            EXPECT_EQ(bottom(0, 1).m_eIceType, k.bottomKind);
            EXPECT_EQ(bottom(0, 1).m_pSprite, other);
            EXPECT_EQ(other->parent(), board());
        }
    }
}

TEST_F(DemoBoardInfectionsTest, WithoutAnyCandidateNothingSpreadsAndNothingIsDrawn) {
    putBad(0, 0);
    put(1, 0, BLOCK_STONE);
    put(0, 1, BLOCK_STONE);
    platform::random::seed(3);
    const int next = platform::random::randInt(0, 1000);
    platform::random::seed(3);
    board()->Create_Ice_Infection_Object();
    board()->Create_Stone_Infection_Object();  // no area infection on the board
    EXPECT_EQ(cellsWithBottom(ICE_BAD_INFECTION).size(), 1u);
    EXPECT_TRUE(cellsOfType(BLOCK_AREA_INFECTION).empty());
    EXPECT_EQ(platform::random::randInt(0, 1000), next);
}

// ---- the turn's gate on the spreads ----------------------------------------------------------------------

TEST_F(DemoBoardInfectionsTest, ASettledTurnSpreadsEachInfectionUnlessTheMoveRemovedOrHitOne) {
    struct Case {
        bool badCleared, stoneCrashed;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.badCleared << " " << k.stoneCrashed);
        fillQuiet();
        putBad(1, 1);
        putArea(7, 7);
        board()->m_bBadInfectionCleared = k.badCleared;
        board()->m_bStoneCrashed = k.stoneCrashed;
        board()->CreateBlock_EmptyPos();
        EXPECT_EQ(cellsWithBottom(ICE_BAD_INFECTION).size(), k.badCleared ? 1u : 2u);
        EXPECT_EQ(cellsOfType(BLOCK_AREA_INFECTION).size(), k.stoneCrashed ? 1u : 2u);
        // Each flag holds for one turn only.
        EXPECT_FALSE(board()->m_bBadInfectionCleared);
        EXPECT_FALSE(board()->m_bStoneCrashed);
    }
}

// ---- area infection: spread ------------------------------------------------------------------------------

TEST_F(DemoBoardInfectionsTest, AreaInfectionSpreadsOntoOneDrawnNeighbourWhichGrowsInAtItsOldPlace) {
    // Sources at (2, 6) and (4, 6): (3, 6) is listed for both.
    const std::vector<Cell> expected = {{2, 5}, {1, 6}, {2, 7}, {3, 6}, {4, 5}, {3, 6}, {4, 7}, {5, 6}};
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        fillQuiet();
        putArea(2, 6);
        putArea(4, 6);
        const Cell want = expected[std::size_t(drawnIndex(seed, int(expected.size())))];
        SpriteNode* old = at(want.first, want.second).m_pSprite;
        ASSERT_NE(old, nullptr);
        const Vec2 oldPosition = old->position() + Vec2(3.f, -2.f);
        old->setPosition(oldPosition);  // a block a little off its centre keeps its place
        board()->m_vecMatchAble.emplace_back(old);
        const std::set<Cell> before = cellsOfType(BLOCK_AREA_INFECTION);
        board()->Create_Stone_Infection_Object();
        const std::set<Cell> grown = added(before, cellsOfType(BLOCK_AREA_INFECTION));
        ASSERT_EQ(grown.size(), 1u);
        EXPECT_EQ(*grown.begin(), want);

        const BlockTypeTuto& cell = at(want.first, want.second);
        SpriteNode* s = cell.m_pSprite;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(old->parent(), nullptr);
        EXPECT_TRUE(board()->m_vecMatchAble.empty()) << "the hint list let go of the old block";
        EXPECT_EQ(s->frameName(), kAreaFrame);
        EXPECT_EQ(s->parent(), board());
        EXPECT_EQ(s->localZOrder(), 20);
        EXPECT_EQ(s->position(), oldPosition);
        EXPECT_EQ(cell.m_eSpecialType, SPECIAL_NONE);
        EXPECT_EQ(cell.m_nTopType, 0);
        if (seed == 1) {
            // 0.3, then a bouncing ease-out to 1 over 0.5 s.
            EXPECT_FLOAT_EQ(s->scale(), 0.3f);
            step(framesTo(0.25f));
            EXPECT_GT(s->scale(), 0.3f);
            EXPECT_LT(s->scale(), 1.f);
            step(framesTo(0.25f));
            EXPECT_FLOAT_EQ(s->scale(), 1.f);
            EXPECT_EQ(s->runningActionCount(), 0);
        }
    }
}

TEST_F(DemoBoardInfectionsTest, AreaInfectionSpreadsOnlyOntoAPlainColourBlockOrBalloon) {
    struct Case {
        const char* name;
        int type, special, top;
        bool spreads;
    };
    const Case cases[] = {
        {"colour block", 4, 0, 0, true},
        {"balloon", BLOCK_BALLOON, 0, 0, true},
        {"colour block over ice", 4, 0, 0, true},
        {"special", 4, 2, 0, false},
        {"web lock", 4, 0, 1, false},
        {"box", 4, 0, 2, false},
        {"stone", BLOCK_STONE, 0, 0, false},
        {"drop object", BLOCK_DROP_OBJECT_1, 0, 0, false},
        {"empty", BLOCK_EMPTY, 0, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fillQuiet();
        putArea(8, 8);
        put(7, 8, BLOCK_STONE);
        put(8, 7, k.type, k.special, k.top);
        if (std::string(k.name).find("ice") != std::string::npos) putBottom(8, 7, ICE_ICE, kIceFrame);
        board()->Create_Stone_Infection_Object();
        EXPECT_EQ(at(8, 7).m_eBlockType, k.spreads ? BLOCK_AREA_INFECTION : k.type);
        EXPECT_EQ(cellsOfType(BLOCK_AREA_INFECTION).size(), k.spreads ? 2u : 1u);
    }
}

// ---- area infection: hits --------------------------------------------------------------------------------

TEST_F(DemoBoardInfectionsTest, AreaInfectionHitsFollowTheHitModeAndRemoveEachInfectionAtItsDelay) {
    struct Case {
        const char* name;
        int mode;
        float delay;
        std::vector<Cell> infected;
        std::vector<std::pair<Cell, float>> removed;  // cell, seconds after the call
        std::vector<Cell> kept;
    };
    const Case cases[] = {
        {"the cell alone", 100, 0.3f, {{4, 4}, {4, 5}}, {{{4, 4}, 0.3f}}, {{4, 5}}},
        {"below and above", 0, 0.1f, {{4, 3}, {4, 5}, {3, 4}}, {{{4, 3}, 0.1f}, {{4, 5}, 0.1f}}, {{3, 4}}},
        {"left and right", 1, 0.f, {{3, 4}, {5, 4}, {4, 5}}, {{{3, 4}, 0.f}, {{5, 4}, 0.f}}, {{4, 5}}},
        // The square by distance; (4, 4) at the given delay, (6, 2) at 0.2 s, (3, 4) at 0.05 s.
        {"square of radius 2",
         2,
         0.4f,
         {{4, 4}, {6, 2}, {3, 4}, {7, 4}},
         {{{4, 4}, 0.4f}, {{6, 2}, 0.2f}, {{3, 4}, 0.05f}},
         {{7, 4}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fillQuiet();
        std::vector<SpriteNode*> sprites;
        for (const Cell& c : k.infected) putArea(c.first, c.second);
        put(4, 6, BLOCK_STONE);  // a stone in reach is not this hit's
        board()->Crash_Stone_Infection_Object(4, 4, k.mode, k.delay);
        EXPECT_EQ(board()->getBreakStoneInfectionObject(), int(k.removed.size()));
        EXPECT_TRUE(board()->m_bStoneCrashed);
        // Nothing leaves before its time; each leaves in the frame its delay comes due.
        for (const auto& r : k.removed) {
            EXPECT_EQ(at(r.first.first, r.first.second).m_eBlockType, BLOCK_AREA_INFECTION);
        }
        int done = 0;
        for (int f = 1; f <= framesTo(0.5f); ++f) {
            step(1);
            for (const auto& r : k.removed) {
                const bool gone = at(r.first.first, r.first.second).m_eBlockType == BLOCK_EMPTY;
                if (f < framesTo(r.second)) {
                    EXPECT_FALSE(gone) << r.first.first << "," << r.first.second << " f" << f;
                }
                if (f == framesTo(r.second)) {
                    EXPECT_TRUE(gone) << r.first.first << "," << r.first.second;
                    EXPECT_EQ(at(r.first.first, r.first.second).m_pSprite, nullptr);
                    ++done;
                }
            }
        }
        EXPECT_EQ(done, int(k.removed.size()));
        for (const Cell& c : k.kept) EXPECT_EQ(at(c.first, c.second).m_eBlockType, BLOCK_AREA_INFECTION);
        EXPECT_EQ(at(4, 6).m_eBlockType, BLOCK_STONE);
    }
}

TEST_F(DemoBoardInfectionsTest, AnAreaInfectionHitTwiceBeforeItGoesCountsTwiceAndIsRemovedOnce) {
    // Held, so that it can be looked at after the board lets it go.
    const platform::Ref<SpriteNode> sprite(putArea(2, 3));
    board()->Crash_Stone_Infection_Object(2, 3, 100, 0.2f);
    board()->Crash_Stone_Infection_Object(2, 3, 100, 0.1f);
    EXPECT_EQ(board()->getBreakStoneInfectionObject(), 2);
    step(framesTo(0.1f));
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(at(2, 3).m_eBlockType, BLOCK_EMPTY);
    // A block that falls in before the first hit's time is left alone.
    put(2, 3, 2);
    step(framesTo(0.2f));
    EXPECT_EQ(at(2, 3).m_eBlockType, 2);
    EXPECT_NE(at(2, 3).m_pSprite, nullptr);
    EXPECT_EQ(board()->getBreakStoneInfectionObject(), 2);
}

TEST_F(DemoBoardInfectionsTest, AnAreaInfectionHitLeavesOtherCellsAndCellsOffTheGridAlone) {
    board()->Crash_Stone_Infection_Object(4, 4, 2, 0.f);  // no infection anywhere
    board()->Crash_Stone_Infection_Object(-1, 4, 100, 0.f);
    board()->Crash_Stone_Infection_Object(4, 9, 2, 0.f);
    EXPECT_EQ(board()->getBreakStoneInfectionObject(), 0);
    EXPECT_FALSE(board()->m_bStoneCrashed);
    // An infection in a corner is reached by a square hit from next to it.
    putArea(0, 0);
    board()->Crash_Stone_Infection_Object(1, 1, 3, 0.f);
    EXPECT_EQ(board()->getBreakStoneInfectionObject(), 1);
    step(framesTo(0.1f));
    EXPECT_EQ(at(0, 0).m_eBlockType, BLOCK_EMPTY);
    board()->Delay_Remove_InfectBlock(nullptr, 9, 9);
    board()->Delay_Remove_InfectBlock(nullptr, 0, 0);  // nothing left there
    EXPECT_EQ(at(0, 0).m_eBlockType, BLOCK_EMPTY);
}

// ---- good infection --------------------------------------------------------------------------------------

TEST_F(DemoBoardInfectionsTest, GoodInfectionFillsByModeOnlyWhereTheAreaAlreadyHoldsSome) {
    struct Case {
        const char* name;
        std::vector<Cell> good;  // good infection already there
        bool threeLine;
        int col, row, mode;
        std::vector<Cell> filled;
    };
    auto rowCells = [](int row, std::vector<int> skip) {
        std::vector<Cell> out;
        for (int c = 0; c < 9; ++c) {
            bool s = false;
            for (int k : skip) s = s || k == c;
            if (!s) out.emplace_back(c, row);
        }
        return out;
    };
    auto columnCells = [](int col, std::vector<int> skip) {
        std::vector<Cell> out;
        for (int r = 0; r < 9; ++r) {
            bool s = false;
            for (int k : skip) s = s || k == r;
            if (!s) out.emplace_back(col, r);
        }
        return out;
    };
    auto square = [](int col, int row, int radius, std::vector<Cell> skip) {
        std::vector<Cell> out;
        for (int c = col - radius; c <= col + radius; ++c) {
            for (int r = row - radius; r <= row + radius; ++r) {
                bool s = c < 0 || c > 8 || r < 0 || r > 8;
                for (const Cell& k : skip) s = s || k == Cell(c, r);
                if (!s) out.emplace_back(c, r);
            }
        }
        return out;
    };
    // Row 4 holds a stone at (1, 4), a web at (6, 4) and area infection at (8, 4) in every case.
    const Case cases[] = {
        {"mode 0: the cell", {{0, 0}}, false, 3, 5, 0, {{3, 5}}},
        {"mode 0 where good infection is", {{3, 5}}, false, 3, 5, 0, {}},
        {"mode 100 on a row without any", {{0, 0}}, false, 4, 4, 100, {}},
        {"mode 100 on a row with some", {{2, 4}}, false, 4, 4, 100, rowCells(4, {1, 2, 6, 8})},
        {"mode 100 of a three-line clear", {{0, 0}}, true, 4, 4, 100, rowCells(4, {1, 6, 8})},
        {"mode 101 on a column with some", {{4, 8}}, false, 4, 2, 101, columnCells(4, {8})},
        {"mode 101 passes over the stone", {{1, 0}}, false, 1, 7, 101, columnCells(1, {0, 4})},
        {"mode 1", {{4, 4}}, false, 4, 4, 1, {}},
        {"mode 102", {{4, 4}}, false, 4, 4, 102, {}},
        {"mode 3 with some in the square", {{6, 6}}, false, 4, 4, 3, square(4, 4, 2, {{6, 6}})},
        {"mode 3 without any in the square", {{7, 7}}, false, 4, 4, 3, {}},
        {"mode 2 at the edge", {{1, 0}}, false, 0, 0, 2, square(0, 0, 1, {{1, 0}})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fillQuiet();
        put(1, 4, BLOCK_STONE);
        put(6, 4, 2, 0, 1);
        putArea(8, 4);
        for (const Cell& c : k.good) putGood(c.first, c.second);
        board()->m_bThreeLineCrash = k.threeLine;
        const std::set<Cell> before = cellsWithBottom(ICE_GOOD_INFECTION);
        board()->Create_Fill_Infection_Object(k.col, k.row, k.mode);
        const std::set<Cell> grown = added(before, cellsWithBottom(ICE_GOOD_INFECTION));
        EXPECT_EQ(grown, std::set<Cell>(k.filled.begin(), k.filled.end()));
        for (const Cell& c : grown) EXPECT_TRUE(board()->m_bIceAction[c.second][c.first]);
    }
}

TEST_F(DemoBoardInfectionsTest, AFilledCellGrowsItsGoodInfectionInAndTheBlockStays) {
    putGood(0, 0);
    SpriteNode* block = at(5, 2).m_pSprite;
    board()->Create_Fill_Infection_Object(5, 2, 0);
    const Object_Ice_TypeTuto& ice = bottom(5, 2);
    ASSERT_EQ(ice.m_eIceType, ICE_GOOD_INFECTION);
    SpriteNode* s = ice.m_pSprite;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frameName(), kGoodFrame);
    EXPECT_EQ(s->parent(), board());
    EXPECT_EQ(s->localZOrder(), 5);
    EXPECT_EQ(s->position(), board()->m_posCell[2][5]);
    EXPECT_FLOAT_EQ(s->scale(), 0.3f);
    step(framesTo(0.25f));
    EXPECT_GT(s->scale(), 0.3f);
    step(framesTo(0.25f));
    EXPECT_FLOAT_EQ(s->scale(), 1.f);
    EXPECT_EQ(s->runningActionCount(), 0);
    EXPECT_EQ(at(5, 2).m_pSprite, block);
    // Filling it again makes no second sprite.
    board()->Create_Fill_Infection_Object(5, 2, 0);
    EXPECT_EQ(bottom(5, 2).m_pSprite, s);
    EXPECT_EQ(spritesOf(kGoodFrame, 5), std::vector<SpriteNode*>({s}));  // (0, 0) is the builder's, at z 2
}

TEST_F(DemoBoardInfectionsTest, GoodInfectionFillsNothingWithoutAnyOnTheBoardNorOffItsCells) {
    // No good infection on the board: the flag is false and no mode fills.
    for (int mode : {0, 2, 3, 100, 101}) board()->Create_Fill_Infection_Object(4, 4, mode);
    board()->m_bThreeLineCrash = true;
    board()->Create_Fill_Infection_Object(4, 4, 100);
    EXPECT_TRUE(cellsWithBottom(ICE_GOOD_INFECTION).empty());
    // With some: a cell out of use, off the grid, or holding another bottom object is passed over.
    board()->m_bThreeLineCrash = false;
    putGood(0, 8);
    board()->m_bUseBlock[2][2] = false;
    board()->Create_Fill_Infection_Object(2, 2, 0);
    board()->Create_Fill_Infection_Object(9, 0, 0);
    board()->Create_Fill_Infection_Object(0, -1, 0);
    SpriteNode* ice = putBottom(3, 3, ICE_ICE, kIceFrame, 2);
    SpriteNode* bad = putBad(3, 4);
    board()->Create_Fill_Infection_Object(3, 3, 0);
    board()->Create_Fill_Infection_Object(3, 4, 0);
    EXPECT_EQ(cellsWithBottom(ICE_GOOD_INFECTION), std::set<Cell>({{0, 8}}));
    EXPECT_EQ(bottom(3, 3).m_pSprite, ice);
    EXPECT_EQ(bottom(3, 3).m_nLevel, 2);
    EXPECT_EQ(bottom(3, 4).m_pSprite, bad);
    EXPECT_FALSE(board()->m_bIceAction[3][3]);
    // A square fill passes over them too and fills the rest.
    board()->Create_Fill_Infection_Object(2, 3, 2);
    EXPECT_EQ(bottom(3, 3).m_eIceType, ICE_ICE);
    EXPECT_EQ(bottom(3, 4).m_eIceType, ICE_BAD_INFECTION);
    EXPECT_EQ(bottom(2, 2).m_eIceType, ICE_NONE);  // out of use
    EXPECT_EQ(bottom(1, 4).m_eIceType, ICE_NONE);  // the square holds no good infection
}

TEST_F(DemoBoardInfectionsTest, TheLineClearsFillCheckFillsTheCellWhenItsRowOrColumnHoldsGoodInfection) {
    struct Case {
        const char* name;
        int col, row, mode;
        bool fills;
    };
    // Good infection at (2, 5); the board's flag is cleared: the check does not ask for it.
    const Case cases[] = {
        {"row with some", 7, 5, 100, true},
        {"row without any", 7, 4, 100, false},
        {"column with some", 2, 0, 101, true},
        {"column without any", 3, 0, 101, false},
        {"mode 0", 3, 5, 0, false},
        {"mode 2", 3, 5, 2, false},
        {"the infected cell itself", 2, 5, 100, false},
        {"off the grid", -1, 5, 100, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fillQuiet();
        SpriteNode* source = putGood(2, 5);
        board()->m_bGoodInfection = false;
        board()->Check_Fill_Infection_Object(k.col, k.row, k.mode);
        std::set<Cell> want = {{2, 5}};
        if (k.fills) want.emplace(k.col, k.row);
        EXPECT_EQ(cellsWithBottom(ICE_GOOD_INFECTION), want);
        EXPECT_EQ(bottom(2, 5).m_pSprite, source);
        if (k.fills) {
            EXPECT_TRUE(board()->m_bIceAction[k.row][k.col]);
            EXPECT_FLOAT_EQ(bottom(k.col, k.row).m_pSprite->scale(), 0.3f);
        }
    }
}

}  // namespace

// ---- the infection demonstrations ---------------------------------------------------------------------

namespace {

class DemoBoardInfectionLevelsTest : public velmora::test::DemoBoardFixture {
protected:
    // Builds demo level `level` on a bare board, plays its scripted swap (4, 5) into (4, 4) once the
    // pop-in is over and lets the move settle.
    PuzzlePlaytuto* playDemoMove(int level) {
        PuzzlePlaytuto* b = makeDemoBoard();
        step(1);
        b->Start_SelectStage(level);
        b->Remake_Game();
        step(60 * 2);
        b->Tutorial_MoveBlock(4, 5, 4, 4);
        step(60 * 3);
        return b;
    }
};

TEST_F(DemoBoardInfectionLevelsTest, TheBadInfectionDemoClearsTheThreeUnderItsMatchAndSpreadsNone) {
    ASSERT_TRUE(bootGame());
    PuzzlePlaytuto* b = playDemoMove(181);
    EXPECT_EQ(b->getBreakIceInfectionObject(), 3);
    for (int c = 1; c <= 7; ++c) {
        const bool matched = c >= 3 && c <= 5;
        EXPECT_EQ(b->m_Ice[4][c].m_eIceType, matched ? ICE_NONE : ICE_BAD_INFECTION) << c;
    }
    int bad = 0;
    for (const auto& row : b->m_Ice) {
        for (const Object_Ice_TypeTuto& ice : row) bad += ice.m_eIceType == ICE_BAD_INFECTION ? 1 : 0;
    }
    EXPECT_EQ(bad, 4) << "no spread in a move that cleared one";
}

TEST_F(DemoBoardInfectionLevelsTest, TheGoodInfectionDemoFillsTheMatchedLine) {
    ASSERT_TRUE(bootGame());
    PuzzlePlaytuto* b = playDemoMove(281);
    EXPECT_TRUE(b->m_bGoodInfection);
    int good = 0;
    for (const auto& row : b->m_Ice) {
        for (const Object_Ice_TypeTuto& ice : row) good += ice.m_eIceType == ICE_GOOD_INFECTION ? 1 : 0;
    }
    EXPECT_EQ(good, 3);
    for (int c = 3; c <= 5; ++c) {
        EXPECT_EQ(b->m_Ice[4][c].m_eIceType, ICE_GOOD_INFECTION) << c;
        EXPECT_TRUE(b->m_bIceAction[4][c]) << c;
    }
}

TEST_F(DemoBoardInfectionLevelsTest, TheAreaInfectionDemoPutsItsInfectionsNextToTheMatch) {
    ASSERT_TRUE(bootGame());
    PuzzlePlaytuto* b = makeDemoBoard();
    step(1);
    b->Start_SelectStage(241);
    b->Remake_Game();
    step(60 * 2);
    // The swap lines up (3, 4), (4, 4) and (5, 4); the infections stand right below them.
    for (int c = 3; c <= 5; ++c) EXPECT_EQ(b->m_Block[3][c].m_eBlockType, BLOCK_AREA_INFECTION) << c;
    EXPECT_EQ(b->m_Block[5][4].m_eBlockType, 5);
    EXPECT_EQ(b->m_Block[4][3].m_eBlockType, 5);
    EXPECT_EQ(b->m_Block[4][5].m_eBlockType, 5);
}

}  // namespace
