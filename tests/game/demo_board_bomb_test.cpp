// The demo board's rockets, comets and bomb: the rocket pairs with their emitters, the six pairs of
// a cross, the comets built in code, the blast's square (its order, its corners, what each kind of
// cell does), the shock wave, the blast's own fall, the fifteen explosion layers and the two
// second blasts.
//
// The firings a blast meets go through the dispatcher of another file; the tests meet only waiting
// bombs (kind 6), which the dispatcher leaves standing. The removal's flash copies (z 100, screen
// blend, one per removed block, in removal order) show which cells a blast removed and in what
// order.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "demo_board_fixture.h"
#include "platform/action.h"
#include "platform/particle.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

using platform::ParticleNode;
using platform::SpriteNode;
using platform::Vec2;

constexpr int kZBlock = 10;
// The flights scale with the board: 1400 times 0.9 gives a reach of 1260. A scale other than 1
// shows whether the factor is applied at all.
constexpr float kBoardScale = 0.9f;

// Frames from a call made between frames to the frame in which a step due `seconds` after it runs:
// the first step of an action comes in the next frame, with elapsed time 0.
int framesTo(float seconds) { return int(std::ceil(double(seconds) * 60.0 - 1e-3)) + 1; }

// Compares the channels exactly, which works because the expected colours are plain constants that
// go through no arithmetic.
bool sameColour(const platform::Color4F& a, const platform::Color4F& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

struct Cell {
    int col, row;
    // Needed by the comparisons of whole vectors of cells and by `std::find`; order inside a
    // vector matters, the equality of single cells does not depend on it.
    bool operator==(const Cell& o) const { return col == o.col && row == o.row; }
};

// The board starts without blocks laid by the test; each test calls `put` or `fill` for what it
// needs. `m_held` keeps sprites alive after the board has let them go, so that a test can still
// ask for their scale or parent.
class DemoBoardBombTest : public velmora::test::DemoBoardFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        step(1);
        m_board = makeDemoBoard();
        m_board->setScale(kBoardScale);
        step(1);
    }

    PuzzlePlaytuto* board() const { return m_board; }

    // Besides laying the block, this marks the cell as part of the board, since a blast passes
    // over cells off it. Calling it on a filled cell puts the new block in place of the old one in
    // the cell's record.
    SpriteNode* put(int col, int row, int type, int special = 0, int top = 0) {
        SpriteNode* sprite = putDemoBlock(m_board, col, row, type, special, top, 0, kDemoBlockFrame, kZBlock);
        EXPECT_NE(sprite, nullptr);
        m_board->m_bUseBlock[row][col] = true;
        return sprite;
    }
    // Every cell a plain block of colours 1 to 3; the sprites are held for the test's life.
    void fill() {
        for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
            // The pattern gives (0, 0) colour 1, (1, 0) colour 2 and (0, 1) colour 3, so no two
            // neighbours in a row or column share a colour. Rows are the outer loop: after a clean
            // start the sprite of (c, r) is `m_held[r * 9 + c]`, which the test of the delayed
            // removals relies on.
            for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) hold(put(c, r, 1 + (c + 2 * r) % 3));
        }
    }
    void hold(SpriteNode* sprite) {
        if (sprite) m_held.emplace_back(sprite);
    }
    // Null means that the cell has no block sprite, which the tests read as "removed".
    SpriteNode* sprite(int col, int row) const { return m_board->m_Block[row][col].m_pSprite; }

    // Board children of a kind, in child order.
    template <typename T>
    std::vector<T*> childrenAt(int z) const {
        // The list is a snapshot. Children added or removed afterwards do not show in it, so tests
        // ask again after each step that matters.
        std::vector<T*> out;
        for (platform::Node* child : m_board->children()) {
            auto* n = dynamic_cast<T*>(child);
            if (n && child->localZOrder() == z) out.push_back(n);
        }
        return out;
    }
    std::vector<SpriteNode*> rockets() const {
        std::vector<SpriteNode*> out;
        for (SpriteNode* s : childrenAt<SpriteNode>(10000)) {
            // Other effects share depth 10000, so the picture's name decides as well.
            if (s->frameName().rfind("block_vec_rocket", 0) == 0) out.push_back(s);
        }
        return out;
    }
    std::vector<SpriteNode*> layers() const {
        std::vector<SpriteNode*> out;
        for (platform::Node* child : m_board->children()) {
            auto* s = dynamic_cast<SpriteNode*>(child);
            if (!s || child->localZOrder() == 30000) continue;  // a removal's sparks
            // One layer of the explosion is made from a picture file and has no frame name; it is
            // found by its texture key, the others by the common start of their names.
            if (s->frameName().rfind("eff_bomb_", 0) == 0 || s->textureKey().find("eff_bomb_f_3") != std::string::npos) {
                out.push_back(s);
            }
        }
        return out;
    }
    // The cells the removals since the start of the test flashed on, in removal order.
    std::vector<Cell> removed() const {
        std::vector<Cell> out;
        for (SpriteNode* s : childrenAt<SpriteNode>(100)) {
            // The depth alone is not enough to tell a flash copy; the blend factor picks it out
            // from other sprites at 100. The copies sit on the cell's centre, which is how
            // `cellAt` gets back to column and row.
            if (s->blend().src != platform::blend::kOneMinusDstColor) continue;
            out.push_back(cellAt(s->position()));
        }
        return out;
    }
    // Turns a position back into a cell by comparing it with the table of centres. A position that
    // is no centre gives (-1, -1), which equals no cell on the board, so a wrong offset fails the
    // comparison.
    Cell cellAt(const Vec2& p) const {
        for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
            for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) {
                if (m_board->m_posCell[r][c] == p) return {c, r};
            }
        }
        return {-1, -1};
    }
    int plays(const std::string& name) const { return int(soundPlays("sound/" + name + ".ogg").size()); }
    // Null when no fall is waiting under this tag.
    platform::Action* pendingFall() const { return m_board->actionByTag(PuzzlePlaytuto::kTagFallStart); }

    PuzzlePlaytuto* m_board = nullptr;
    std::vector<platform::Ref<SpriteNode>> m_held;
};

// ---- rockets ------------------------------------------------------------------------------------

TEST_F(DemoBoardBombTest, RocketPairsFlyBothWaysCarryingBothEmittersBehindThem) {
    // The two maps are told apart by their duration.
    board()->m_mapRocketParticle1 = {{"duration", platform::Value(1.25f)}};
    // The tables hold nothing but a duration. That is enough to see which of the two maps an
    // emitter was made from, 1.25 or 2.5.
    board()->m_mapRocketParticle2 = {{"duration", platform::Value(2.5f)}};
    struct Case {
        int vertical;
        const char* first;
        const char* second;
        Vec2 axis;
        float delay;
    };
    // The first picture is that of the rocket flying right or up, the second of the one flying
    // left or down. The values 1 and 2 both fly along the column; only 0 flies along the row.
    const Case cases[] = {
        {0, "block_vec_rocket0005.png", "block_vec_rocket0004.png", Vec2(1.f, 0.f), 0.f},
        {1, "block_vec_rocket0001.png", "block_vec_rocket0002.png", Vec2(0.f, 1.f), 0.25f},
        {2, "block_vec_rocket0001.png", "block_vec_rocket0002.png", Vec2(0.f, 1.f), 0.f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vertical);
        // The array takes row 3 first and then column 5, while the call below takes the column
        // first. Both name the same cell.
        const Vec2 c = board()->m_posCell[3][5];
        const float reach = 1400.f * kBoardScale;
        board()->Create_Eff_Stripe(5, 3, k.vertical, k.delay);
        const auto made = rockets();
        ASSERT_EQ(made.size(), 2u);
        struct Expect {
            const char* frame;
            Vec2 start, target, behind;
            float firstDuration, secondDuration;
        };
        // The second rocket mirrors the first: its signs are reversed and its emitters are made in
        // the opposite order. `behind` points against the flight, -20 along the axis for the first
        // rocket and +20 for the second.
        const Expect expect[2] = {
            {k.first, c + k.axis * 10.f, c + k.axis * reach, k.axis * -20.f, 1.25f, 2.5f},
            {k.second, c - k.axis * 10.f, c - k.axis * reach, k.axis * 20.f, 2.5f, 1.25f},
        };
        // Both rockets leave the board at the end of the flight. These references keep them alive
        // for the checks on their parent that come after that.
        std::vector<platform::Ref<SpriteNode>> keep(made.begin(), made.end());
        for (int i = 0; i < 2; ++i) {
            SpriteNode* r = made[i];
            EXPECT_EQ(r->frameName(), expect[i].frame);
            EXPECT_EQ(r->position(), expect[i].start);
            EXPECT_FLOAT_EQ(r->scale(), 0.5f);
            std::vector<ParticleNode*> emitters;
            for (platform::Node* child : r->children()) {
                auto* p = dynamic_cast<ParticleNode*>(child);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(child->localZOrder(), 1);
                emitters.push_back(p);
            }
            ASSERT_EQ(emitters.size(), 2u);
            const platform::Size size = r->contentSize();
            // Children are placed from the lower left corner of the rocket's picture, so the
            // middle is half its size, and the offset of 20 goes from there.
            const Vec2 at = Vec2(size.width / 2.f, size.height / 2.f) + expect[i].behind;
            EXPECT_EQ(emitters[0]->position(), at);
            EXPECT_EQ(emitters[1]->position(), at);
            EXPECT_FLOAT_EQ(emitters[0]->duration(), expect[i].firstDuration) << "first map first on the first rocket";
            EXPECT_FLOAT_EQ(emitters[1]->duration(), expect[i].secondDuration);
        }
        int stepped = 0;
        // Takes frames counted from the launch and steps only the difference, so that rounding
        // does not add up over several checks.
        auto stepTo = [&](int frames) {
            step(frames - stepped);
            stepped = frames;
        };
        if (k.delay > 0.f) {
            // For 0.25 s, `framesTo` gives 15 + 1 = 16. In that frame the flight has just begun
            // with no time elapsed, so the rocket is still at its start.
            stepTo(framesTo(k.delay));
            EXPECT_EQ(made[0]->position(), expect[0].start) << "the flight waits for the delay";
        }
        stepTo(framesTo(k.delay + 0.9f));
        for (int i = 0; i < 2; ++i) EXPECT_EQ(made[i]->position(), expect[i].target);
        // Stops one frame short: with no delay the rockets are due to leave in frame 85, so frame
        // 84 must still show them on the board.
        stepTo(framesTo(k.delay + 1.4f) - 1);
        EXPECT_EQ(made[0]->parent(), board());
        stepTo(framesTo(k.delay + 1.4f));
        EXPECT_EQ(made[0]->parent(), nullptr);
        EXPECT_EQ(made[1]->parent(), nullptr);
    }
}

TEST_F(DemoBoardBombTest, RocketsFlyWithoutEmittersWhenTheParticleFilesDidNotRead) {
    // The missing particle data is the condition of this test, so it is checked first; otherwise
    // rockets without emitters would prove nothing.
    ASSERT_TRUE(board()->m_mapRocketParticle1.empty());
    board()->Create_Eff_Stripe(4, 4, 0, 0.f);
    const auto made = rockets();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made[0]->children().empty());
    EXPECT_TRUE(made[1]->children().empty());
}

TEST_F(DemoBoardBombTest, ACrossMakesTheRocketPairsWhoseCellsAreOnTheBoard) {
    struct Case {
        int col, row;
        // A pair is named by the cell it starts from, not by the cells it flies over.
        std::vector<Cell> rowPairs, columnPairs;  // the pairs' cells in the order they are made
    };
    // A cross makes its own row first, then the one above and the one below, and likewise its own
    // column, the one to the right and the one to the left. At (0, 0) the row and column numbered
    // -1 drop out, which leaves four pairs, or eight rockets, instead of twelve.
    const Case cases[] = {
        {4, 4, {{4, 4}, {4, 5}, {4, 3}}, {{4, 4}, {5, 4}, {3, 4}}},
        {0, 0, {{0, 0}, {0, 1}}, {{0, 0}, {1, 0}}},
        {8, 5, {{8, 5}, {8, 6}, {8, 4}}, {{8, 5}, {7, 5}}},
        {3, 8, {{3, 8}, {3, 7}}, {{3, 8}, {4, 8}, {2, 8}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.col << "," << k.row);
        board()->Create_Eff_Stripe2(k.col, k.row, 7, 0.f);
        std::vector<Cell> rows, columns;
        for (SpriteNode* r : rockets()) {
            // The first rocket of each pair starts 10 right of (or above) its cell centre.
            if (r->frameName() == "block_vec_rocket0005.png") rows.push_back(cellAt(r->position() - Vec2(10.f, 0.f)));
            if (r->frameName() == "block_vec_rocket0001.png") columns.push_back(cellAt(r->position() - Vec2(0.f, 10.f)));
        }
        EXPECT_EQ(rows, k.rowPairs);
        EXPECT_EQ(columns, k.columnPairs);
        EXPECT_EQ(rockets().size(), 2 * (k.rowPairs.size() + k.columnPairs.size()));
        // `rockets()` returns a vector of its own, so taking the sprites off the board does not
        // disturb the loop. Without this the next case would count them too.
        for (SpriteNode* r : rockets()) r->removeFromParent();
    }
}

TEST_F(DemoBoardBombTest, EffectsOfACellOffTheBoardMakeNothing) {
    const std::size_t before = board()->children().size();
    board()->Create_Eff_Stripe(-1, 4, 0, 0.f);
    board()->Create_Eff_Stripe(4, 9, 1, 0.f);
    board()->Create_Eff_Stripe_WB(9, 0, 0, 0.f);
    // With the extreme values of `int`, a neighbour worked out as the row or column plus or minus
    // 1 could overflow, so the range check has to come before any arithmetic on them.
    board()->Create_Eff_Stripe_WB(0, INT_MIN, 1, 0.f);
    board()->Create_Eff_Boom(4, -1, 1.5f);
    board()->Create_Eff_Boom(INT_MAX, 4, 1.5f);
    // Both coordinates are far enough out that the neighbours, -6 and -4, are off the board as
    // well; a cross that checked only its neighbours would make nothing here either.
    board()->Create_Eff_Stripe2(-5, -5, 0, 0.f);
    EXPECT_EQ(board()->children().size(), before);
    EXPECT_EQ(plays("Explosion"), 0);
}

// ---- comets -------------------------------------------------------------------------------------

TEST_F(DemoBoardBombTest, CometsAreBuiltInCodeAndFlyAfterTheirLead) {
    struct Case {
        int vertical;
        float delay;
        Vec2 axis;
        float lead;  // the wait before they show
    };
    // The lead is the delay less 0.2 s, but not below 0: 0.5 gives 0.3, while 0.1 and 0 both give
    // 0. The value 3 flies along the column just as 1 does.
    const Case cases[] = {{0, 0.5f, Vec2(1.f, 0.f), 0.3f}, {1, 0.1f, Vec2(0.f, 1.f), 0.f}, {3, 0.f, Vec2(0.f, 1.f), 0.f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vertical);
        const Vec2 c = board()->m_posCell[6][2];
        const float reach = 1400.f * kBoardScale;
        board()->Create_Eff_Stripe_WB(2, 6, k.vertical, k.delay);
        // The two comets are the only particle nodes at this depth, because those of the previous
        // case have left the board by the end of its round.
        const auto made = childrenAt<ParticleNode>(10000);
        ASSERT_EQ(made.size(), 2u);
        std::vector<platform::Ref<ParticleNode>> keep(made.begin(), made.end());
        for (ParticleNode* p : made) {
            EXPECT_EQ(p->totalParticles(), 50);
            EXPECT_EQ(p->blend(), (platform::BlendFunc{platform::blend::kSrcAlpha, platform::blend::kOne}));
            // A negative duration makes the emitter endless, so it does not finish by itself. The
            // comet's leaving, checked at the end of the round, must therefore come from its
            // flight.
            EXPECT_LT(p->duration(), 0.f) << "endless";
            EXPECT_EQ(p->emitterMode(), ParticleNode::EmitterMode::Gravity);
            EXPECT_EQ(p->gravity(), Vec2(0.f, 0.f));
            EXPECT_EQ(p->posVar(), Vec2(20.f, 22.f));
            EXPECT_FLOAT_EQ(p->life(), 1.0f);
            EXPECT_FLOAT_EQ(p->lifeVar(), 0.2f);
            EXPECT_FLOAT_EQ(p->angle(), 90.f);
            // A variance of 180 around 90 degrees spreads the particles in all directions, so the
            // trail comes from the motion of the emitter and not from aimed particles.
            EXPECT_FLOAT_EQ(p->angleVar(), 180.f);
            EXPECT_FLOAT_EQ(p->speed(), 106.f);
            EXPECT_FLOAT_EQ(p->speedVar(), 61.f);
            EXPECT_EQ(p->radialAccel(), 0.f);
            EXPECT_EQ(p->radialAccelVar(), 0.f);
            EXPECT_EQ(p->tangentialAccel(), 0.f);
            EXPECT_EQ(p->tangentialAccelVar(), 0.f);
            EXPECT_FLOAT_EQ(p->startSize(), 23.f);
            EXPECT_FLOAT_EQ(p->startSizeVar(), 10.f);
            EXPECT_FLOAT_EQ(p->endSize(), 12.f);
            EXPECT_EQ(p->endSizeVar(), 0.f);
            EXPECT_TRUE(sameColour(p->startColor(), platform::Color4F(1.f, 1.f, 1.f, 1.f)));
            EXPECT_TRUE(sameColour(p->startColorVar(), platform::Color4F(0.f, 0.f, 0.f, 0.3f)));
            EXPECT_TRUE(sameColour(p->endColor(), platform::Color4F(1.f, 1.f, 1.f, 0.f)));
            EXPECT_TRUE(sameColour(p->endColorVar(), platform::Color4F(0.f, 0.f, 0.f, 0.f)));
            EXPECT_EQ(p->startSpin(), 0.f);
            EXPECT_EQ(p->startSpinVar(), 0.f);
            EXPECT_EQ(p->textureKey(), "Particles/Mission_Starbubble.png");
            // The rate is the number of particles divided by their life, 50 / 1.0, which keeps the
            // emitter full without running out.
            EXPECT_FLOAT_EQ(p->emissionRate(), 50.f);
            EXPECT_TRUE(p->isAutoRemoveOnFinish());
            EXPECT_EQ(p->position(), c);
            EXPECT_FALSE(p->isVisible());
        }
        int stepped = 0;
        auto stepTo = [&](int frames) {
            step(frames - stepped);
            stepped = frames;
        };
        if (k.lead > 0.f) {
            // For a lead of 0.3 s the comet shows in frame 19, so it must still be hidden in frame
            // 18. With no lead this check is left out, as the comet shows in the very first frame.
            stepTo(framesTo(k.lead) - 1);
            EXPECT_FALSE(made[0]->isVisible()) << "hidden until the lead has passed";
        }
        stepTo(framesTo(k.lead));
        EXPECT_TRUE(made[0]->isVisible());
        EXPECT_TRUE(made[1]->isVisible());
        // The flight takes 1.1 s from the moment the comet shows, not from the call. It then stays
        // at its target for half a second before it is taken away, which leaves the last particles
        // time to fade.
        stepTo(framesTo(k.lead + 1.1f));
        EXPECT_EQ(made[0]->position(), c + k.axis * reach);
        EXPECT_EQ(made[1]->position(), c - k.axis * reach);
        stepTo(framesTo(k.lead + 1.6f) - 1);
        EXPECT_EQ(made[0]->parent(), board());
        stepTo(framesTo(k.lead + 1.6f));
        EXPECT_EQ(made[0]->parent(), nullptr);
        EXPECT_EQ(made[1]->parent(), nullptr);
    }
}

// ---- the blast's square -------------------------------------------------------------------------

TEST_F(DemoBoardBombTest, ABlastRemovesItsSquareColumnByColumnFromTheBottomLeftOnlyOnTheBoard) {
    // The square's cells as the blast visits them (the centre itself first when it is removed).
    auto square = [](int col, int row, int radius) {
        std::vector<Cell> out;
        // Columns are the outer loop and rows the inner one, going upwards. For (0, 0) with radius
        // 2 this gives (0, 1), (0, 2), (1, 0) and so on to (2, 2), with the centre put in front by
        // the caller.
        for (int c = col - radius; c <= col + radius; ++c) {
            for (int r = row - radius; r <= row + radius; ++r) {
                if ((c != col || r != row) && c >= 0 && c <= 8 && r >= 0 && r <= 8) out.push_back({c, r});
            }
        }
        return out;
    };
    struct Case {
        int col, row, radius;
        bool centreRemoved;
        // Differs from `radius` where the blast treats its argument in a special way. It also
        // keeps the helper's own sums small: `col + INT_MAX` would overflow.
        int visitRadius;  // the square actually visited
    };
    // Radius 0 removes nothing, not even the centre. Radius -1 strikes the eight neighbours but
    // leaves the centre standing. From (4, 4) a radius of 8 already covers the board, so the huge
    // one must behave the same.
    const Case cases[] = {
        {4, 4, 2, true, 2},  {0, 0, 2, true, 2},  {8, 8, 2, true, 2}, {7, 1, 2, true, 2},
        {4, 4, 1, true, 1},  {4, 4, 0, false, 0}, {3, 5, -1, false, 1},
        {-1, 4, 2, false, 2},  // the centre off the board: only the square's cells on it
        {4, 4, INT_MAX, true, 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.col << "," << k.row << " r " << k.radius);
        // Lays all 81 cells anew, since the blast of the round before has emptied some and its
        // fall may have moved others.
        fill();
        const std::size_t mark = logMark();
        board()->Boom_Crash_Part1(k.col, k.row, k.radius, 0.f);
        std::vector<Cell> expect;
        if (k.centreRemoved) expect.push_back({k.col, k.row});
        for (const Cell& c : square(k.col, k.row, k.visitRadius)) expect.push_back(c);
        EXPECT_EQ(removed(), expect);
        for (const Cell& c : expect) {
            EXPECT_EQ(board()->m_Block[c.row][c.col].m_pSprite, nullptr);
            // The hit flag is asked for the cells around the centre only; the centre goes by a
            // step of its own.
            if (!(c == Cell{k.col, k.row})) {
                EXPECT_TRUE(board()->m_bStoneHit2[c.row][c.col]);
            }
        }
        int standing = 0;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) standing += sprite(c, r) ? 1 : 0;
        }
        // With (4, 4) and radius 2, 25 cells go and 56 stay. With the centre at (-1, 4) only
        // columns 0 and 1 in rows 2 to 6 are on the board, so 10 go and 71 stay.
        EXPECT_EQ(standing, 81 - int(expect.size()));
        EXPECT_EQ(countLog("stopAllActions Point :: 8", mark), 1);
        // `removed()` reads the flash copies still on the board, so those of this round must be
        // gone before the next blast is looked at.
        step(70);  // the removals and their flashes end
        // The blast leaves its hit flags set. They are cleared by hand here, or the next round
        // would find flags it did not set.
        for (auto& row : board()->m_bStoneHit2) std::fill(std::begin(row), std::end(row), false);
        board()->stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
    }
}

TEST_F(DemoBoardBombTest, EachKindOfCellInTheSquare) {
    fill();
    PuzzlePlaytuto* b = board();
    // Around the bomb at (4, 4): inner cells of the 5 x 5 square.
    hold(put(3, 3, BLOCK_DROP_OBJECT_1));
    hold(put(3, 4, BLOCK_DROP_OBJECT_2));
    hold(put(3, 5, BLOCK_DROP_OBJECT_3));
    // The type alone says that the cell is empty; it gets no sprite, so passing a null frame is
    // part of the case.
    putDemoBlock(b, 4, 5, BLOCK_EMPTY, 0, 0, 0, nullptr);
    b->m_bMoveLock[5][5] = true;                               // busy
    hold(put(5, 4, BLOCK_COLOR_2, SPECIAL_BOTTOM_HIT_1));      // a waiting bomb: the dispatcher's
    hold(put(5, 3, BLOCK_BALLOON));
    hold(put(4, 3, BLOCK_COLOR_4, 0, 2));                      // under a box of two layers
    // A box of two layers is drawn by two named children of the block. They are added here because
    // `putDemoBlock` is given only the number of layers.
    for (const char* layer : {"BoxBottom", "BoxTop"}) {
        SpriteNode* part = SpriteNode::create();
        part->setName(layer);
        sprite(4, 3)->addChild(part);
    }
    b->m_bStoneHit2[3][4] = false;
    // (0, 0) lies outside the square, which spans columns and rows 2 to 6. Its speed dropping from
    // 300 to 0 shows that the zeroing is not limited to the cells struck.
    b->m_MoveInfo[0][0] = MoveInfoTuto{true, 300.f, 201, Vec2()};
    // A drop object on the top-left corner pushes nothing.
    hold(put(2, 6, BLOCK_DROP_OBJECT_1));
    const int balloons = plays("Balloon");

    b->Boom_Crash_Part1(4, 4, 2, 0.f);
    for (const Cell& c : std::vector<Cell>{{3, 3}, {3, 4}, {3, 5}}) {
        EXPECT_NE(sprite(c.col, c.row), nullptr) << "drop objects are passed over";
        // The hit flag tells "passed over" from "struck but kept": a drop object has its sprite
        // and no flag, while the balloon and the boxed block have both.
        EXPECT_FALSE(b->m_bStoneHit2[c.row][c.col]);
    }
    EXPECT_EQ(b->m_Block[5][4].m_eBlockType, BLOCK_EMPTY);
    EXPECT_FALSE(b->m_bStoneHit2[5][4]) << "an empty cell is passed over";
    EXPECT_NE(sprite(5, 5), nullptr) << "a busy cell is passed over";
    EXPECT_FALSE(b->m_bStoneHit2[5][5]);
    EXPECT_NE(sprite(5, 4), nullptr) << "a special is fired instead of removed";
    // A waiting bomb is handed on before the marking, so it gets no hit flag although it lies
    // inside the square.
    EXPECT_FALSE(b->m_bStoneHit2[4][5]);
    // The balloon stays, busy, with its effect; every fall speed is zeroed.
    EXPECT_NE(sprite(5, 3), nullptr);
    EXPECT_TRUE(b->m_bMoveLock[3][5]);
    EXPECT_TRUE(b->m_bStoneHit2[3][5]);
    EXPECT_EQ(plays("Balloon"), balloons + 1);
    EXPECT_EQ(b->m_MoveInfo[0][0].m_fSpeed, 0.f);
    // The boxed block keeps its block (the removal leaves boxes to their own paths), and is marked.
    EXPECT_NE(sprite(4, 3), nullptr);
    EXPECT_TRUE(b->m_bStoneHit2[3][4]);
    // A plain neighbour is removed.
    EXPECT_EQ(sprite(6, 4), nullptr);
    // The drop object on the corner pushed neither (2, 7) nor (1, 6); the plain (2, 5) pushed (1, 5).
    EXPECT_EQ(sprite(2, 7)->runningActionCount(), 0);
    EXPECT_EQ(sprite(1, 6)->runningActionCount(), 0);
    // The push comes from the cells on the edge of the square as they are visited. A drop object
    // is skipped before that point, so its share of the ring stays still, while the cell just
    // below it still does its part.
    EXPECT_GT(sprite(1, 5)->runningActionCount(), 0);

    // The balloon effect's call-back frees the cell.
    step(framesTo(0.8f) + 1);
    EXPECT_FALSE(b->m_bMoveLock[3][5]);
}

TEST_F(DemoBoardBombTest, TheShockWavePushesTheRingOutsideTheSquareOutAndBack) {
    struct Push {
        Cell cell;
        // The distance from the cell's own centre at the turning point of the push, in board
        // units.
        Vec2 offset;
    };
    struct Case {
        int col, row;
        std::vector<Push> pushes;  // every block pushed
    };
    // A ring around a 5 x 5 square has 24 cells, but its four corners are not pushed, which leaves
    // 20. Straight pushes are 15 long; the two beside each corner of the square lean outwards by
    // (10, 5) or (5, 10). In a corner of the board only 6 cells remain.
    const Case cases[] = {
        {4, 4, {{{1, 6}, Vec2(-10, 5)}, {{2, 7}, Vec2(-5, 10)}, {{1, 5}, Vec2(-15, 0)}, {{1, 4}, Vec2(-15, 0)},
                {{1, 3}, Vec2(-15, 0)}, {{1, 2}, Vec2(-10, -5)}, {{2, 1}, Vec2(-5, -10)}, {{3, 1}, Vec2(0, -15)},
                {{4, 1}, Vec2(0, -15)}, {{5, 1}, Vec2(0, -15)}, {{6, 1}, Vec2(5, -10)}, {{7, 2}, Vec2(10, -5)},
                {{7, 3}, Vec2(15, 0)}, {{7, 4}, Vec2(15, 0)}, {{7, 5}, Vec2(15, 0)}, {{7, 6}, Vec2(10, 5)},
                {{6, 7}, Vec2(5, 10)}, {{3, 7}, Vec2(0, 15)}, {{4, 7}, Vec2(0, 15)}, {{5, 7}, Vec2(0, 15)}}},
        // At a corner only the on-board side pushes, and never off the board.
        {0, 0, {{{0, 3}, Vec2(0, 15)}, {{1, 3}, Vec2(0, 15)}, {{2, 3}, Vec2(5, 10)}, {{3, 2}, Vec2(10, 5)},
                {{3, 1}, Vec2(15, 0)}, {{3, 0}, Vec2(15, 0)}}},
        {8, 8, {{{5, 8}, Vec2(-15, 0)}, {{5, 7}, Vec2(-15, 0)}, {{5, 6}, Vec2(-10, -5)}, {{6, 5}, Vec2(-5, -10)},
                {{7, 5}, Vec2(0, -15)}, {{8, 5}, Vec2(0, -15)}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.col << "," << k.row);
        fill();
        // A stray move on a pushed block is stopped by the push.
        SpriteNode* first = sprite(k.pushes[0].cell.col, k.pushes[0].cell.row);
        // Left running, this move would carry the block away from the expected place. The exact
        // positions checked below hold only if the push stops it first.
        first->run(platform::act::moveBy(5.f, Vec2(300.f, 0.f)));
        board()->Boom_Crash_Part1(k.col, k.row, 2, 0.f);
        int pushed = 0;
        for (int r = 0; r < 9; ++r) {
            // Removed cells have no sprite any more and do not count, so any block with a running
            // action is one that was pushed. Together with the list this shows that nobody else
            // was.
            for (int c = 0; c < 9; ++c) pushed += sprite(c, r) && sprite(c, r)->runningActionCount() > 0 ? 1 : 0;
        }
        EXPECT_EQ(pushed, int(k.pushes.size())) << "only the ring outside the square moves";
        // Out and back take 0.15 s each. Frame 10 is the turning point and frame 19 the end, so
        // nine more frames are stepped for the second check.
        step(framesTo(0.15f));
        for (const Push& p : k.pushes) {
            SCOPED_TRACE(testing::Message() << "pushed " << p.cell.col << "," << p.cell.row);
            ASSERT_NE(sprite(p.cell.col, p.cell.row), nullptr);
            EXPECT_EQ(sprite(p.cell.col, p.cell.row)->position(), board()->m_posCell[p.cell.row][p.cell.col] + p.offset);
        }
        step(framesTo(0.3f) - framesTo(0.15f));
        for (const Push& p : k.pushes) {
            EXPECT_EQ(sprite(p.cell.col, p.cell.row)->position(), board()->m_posCell[p.cell.row][p.cell.col]);
            // No action may be left on the block: it must be back at rest before a fall takes hold
            // of it.
            EXPECT_EQ(sprite(p.cell.col, p.cell.row)->runningActionCount(), 0);
        }
        step(40);
        board()->stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
    }
}

TEST_F(DemoBoardBombTest, AShockWaveMovesOnlyBlocksOfTheFirstSevenTypesAndRestartsTheBlink) {
    // `moves` also stands for the reset of the scale to 0.5, and `blinks` for the waiting bombs,
    // whose blink is stopped with their other actions and has to be started again.
    struct Case {
        int type, special;
        bool withSprite, moves, blinks;
    };
    // The last two cases differ in what is missing. The empty type has a sprite that must be left
    // alone, and the last has a fitting type but no sprite to move.
    const Case cases[] = {
        {BLOCK_COLOR_1, 0, true, true, false},          {BLOCK_BALLOON, 0, true, true, false},
        {BLOCK_COLOR_3, SPECIAL_BOTTOM_HIT_1, true, true, true}, {BLOCK_COLOR_6, SPECIAL_BOTTOM_HIT_2, true, true, true},
        {BLOCK_DROP_OBJECT_1, 0, true, false, false},   {BLOCK_BOX_OBJECT, 0, true, false, false},
        {BLOCK_EMPTY, 0, true, false, false},            {BLOCK_COLOR_2, 0, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.type << "/" << k.special);
        SpriteNode* s = putDemoBlock(board(), 2, 2, k.type, k.special, 0, 0, k.withSprite ? kDemoBlockFrame : nullptr);
        BlockTypeTuto& cell = board()->m_Block[2][2];
        // Three units away from the cell's centre, so that it shows which position is used: the
        // push starts from and returns to the one passed in, not the one in the board's table.
        const Vec2 at = board()->m_posCell[2][2] + Vec2(3.f, 3.f);
        if (s) {
            s->setScale(0.8f);
            s->run(platform::act::moveBy(5.f, Vec2(300.f, 0.f)));
        }
        board()->Boom_Crash_ShockWaveAction(cell, at, 9);
        // Without a sprite the call only has to return; there is nothing to look at afterwards.
        if (!s) continue;
        EXPECT_FLOAT_EQ(s->scale(), k.moves ? 0.5f : 0.8f);
        EXPECT_EQ(s->actionByTag(PuzzlePlaytuto::kTagBombBlink) != nullptr, k.blinks);
        step(framesTo(0.15f));
        if (k.moves) {
            // Code 9 stands for the offset (5, 10), the same push that the block to the right of
            // the square's upper corner column gets.
            EXPECT_EQ(s->position(), at + Vec2(5.f, 10.f));
            step(framesTo(0.3f) - framesTo(0.15f));
            EXPECT_EQ(s->position(), at);
        } else {
            EXPECT_NE(s->position(), at) << "left alone: its own move goes on";
        }
    }
    // A code outside the table pushes by nothing.
    SpriteNode* s = putDemoBlock(board(), 3, 3, BLOCK_COLOR_1);
    board()->Boom_Crash_ShockWaveAction(board()->m_Block[3][3], board()->m_posCell[3][3], 12);
    step(framesTo(0.15f));
    EXPECT_EQ(s->position(), board()->m_posCell[3][3]);
}

TEST_F(DemoBoardBombTest, TheBlastReplacesThePendingFallByItsOwnAfterDelayAndHalfASecond) {
    for (float delay : {0.f, 0.4f}) {
        SCOPED_TRACE(delay);
        fill();
        // The reference matters for the pointer comparison below: as long as the old action is
        // alive, the new one cannot be given the same address.
        platform::Ref<platform::Action> old(platform::act::wait(5.f));
        old->setTag(PuzzlePlaytuto::kTagFallStart);
        board()->run(old.get());
        const std::size_t mark = logMark();
        board()->Boom_Crash_Part1(4, 4, 2, delay);
        // Exactly one, or two falls would run over the same columns.
        EXPECT_EQ(board()->runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), 1);
        platform::Action* fall = pendingFall();
        ASSERT_NE(fall, nullptr);
        EXPECT_NE(fall, old.get()) << "the old fall is stopped";
        EXPECT_FLOAT_EQ(fall->duration(), delay + 0.5f);
        // The removals of the square wait for the delay, the centre's does not.
        if (delay > 0.f) {
            // For 0.4 s the removals are due in frame 25, so 24 frames are stepped. Index 4 * 9 +
            // 5 is the block at (5, 4), still at full size; index 4 * 9 + 4 is the centre, already
            // shrinking.
            step(framesTo(delay) - 1);
            EXPECT_FLOAT_EQ(m_held[4 * 9 + 5]->scale(), 0.5f) << "(5, 4) still waits";
            EXPECT_LT(m_held[4 * 9 + 4]->scale(), 0.5f) << "the centre shrinks at once";
            // Goes on to the frame before the fall. For 0.4 s that is frame 54 in all, 24 of them
            // already stepped, so 30 more; with no delay the other branch steps the same 30 from
            // the start.
            step(framesTo(delay + 0.5f) - 1 - (framesTo(delay) - 1));
        } else {
            step(framesTo(0.5f) - 1);
        }
        EXPECT_FALSE(hasLog("match bug log :: BlockMove_EmptyPos 1", mark));
        step(1);
        EXPECT_EQ(countLog("match bug log :: BlockMove_EmptyPos 1", mark), 1);
        EXPECT_TRUE(board()->getMoving());
        // The fall sets the moving state, and it is put back by hand so that the next round starts
        // from a board at rest.
        board()->setMoving(false);
        // The indexes into `m_held` count from the last clear. Without it, index 41 in the second
        // round would still name a sprite of the first.
        m_held.clear();
        step(40);
    }
}

// ---- the explosion ------------------------------------------------------------------------------

TEST_F(DemoBoardBombTest, TheExplosionHasItsFifteenLayersAndLastsAboutOnePointSixSeconds) {
    struct Layer {
        const char* picture;
        // Multiplied by the explosion's size factor; the first layer, for example, starts at 0.36
        // * 1.8 = 0.648 in the larger explosion and at 0.468 in the smaller one.
        float scale;  // times k
        int opacity;
        int z;
        bool screen;
    };
    const Layer table[] = {
        {"eff_bomb_a_1.png", 0.36f, 255, 10000, false}, {"eff_bomb_a_2.png", 0.36f, 255, 10000, true},
        {"eff_bomb_b_1.png", 0.56f, 255, 10000, false}, {"eff_bomb_b_2.png", 0.56f, 255, 10000, true},
        {"eff_bomb_c_1.png", 0.63f, 0, 10000, false},   {"eff_bomb_c_2.png", 0.76f, 130, 10000, true},
        {"eff_bomb_c_3.png", 1.22f, 191, 10000, true},  {"eff_bomb_d_1.png", 1.f, 255, 10000, false},
        {"eff_bomb_d_2.png", 1.f, 255, 10000, true},    {"eff_bomb_d_3.png", 1.f, 255, 10000, true},
        {"eff_bomb_e_1.png", 0.65f, 25, 10000, false},  {"eff_bomb_e_2.png", 0.4f, 145, 10000, true},
        {"eff_bomb_f_1.png", 1.f, 255, 10000, false},   {"Img/effect/eff_bomb_f_3.png", 0.66f, 255, 7999, true},
        {"eff_bomb_g_4.png", 0.8f, 255, 10000, true},
    };
    struct Case {
        int radius;  // of the blast; -1: Create_Eff_Boom of size 1.5 itself
        float k;
    };
    // A blast of radius 1 uses the factor 1.3 and those of radius 2 and 3 both use 1.8, so the
    // factor does not grow with the radius. A size of 1.5 passed straight to the effect also gives
    // 1.8.
    for (const Case& c : {Case{-1, 1.8f}, Case{2, 1.8f}, Case{1, 1.3f}, Case{3, 1.8f}}) {
        SCOPED_TRACE(c.radius);
        step(12);  // past the sound guard
        const int explosions = plays("Explosion");
        if (c.radius < 0) {
            board()->Create_Eff_Boom(3, 6, 1.5f);
        } else {
            // No blocks are laid in this test, so the blast finds nothing to remove and the
            // sprites found are those of the explosion.
            board()->Boom_Crash_Part1(3, 6, c.radius, 0.f);
        }
        EXPECT_EQ(plays("Explosion"), explosions + 1);
        const auto found = layers();
        ASSERT_EQ(found.size(), 15u);
        std::vector<platform::Ref<SpriteNode>> keep(found.begin(), found.end());
        // The layers in the table's order, by their pictures.
        std::vector<SpriteNode*> made(15, nullptr);
        for (SpriteNode* s : found) {
            for (int i = 0; i < 15; ++i) {
                // Only the layer at index 13 comes from a picture file. Its frame name is empty
                // and its texture key is searched instead; the remaining layers match by their
                // exact frame name.
                const bool own = s->frameName().empty();  // made from a picture file
                if ((own && i == 13 && s->textureKey().find(table[i].picture) != std::string::npos) ||
                    (!own && s->frameName() == table[i].picture)) {
                    made[i] = s;
                }
            }
        }
        for (int i = 0; i < 15; ++i) {
            SCOPED_TRACE(table[i].picture);
            SpriteNode* s = made[i];
            ASSERT_NE(s, nullptr);
            EXPECT_FLOAT_EQ(s->scale(), table[i].scale * c.k);
            EXPECT_EQ(s->opacity(), table[i].opacity);
            EXPECT_EQ(s->localZOrder(), table[i].z);
            EXPECT_EQ(s->blend().src == platform::blend::kOneMinusDstColor, table[i].screen);
            // The first two layers show at once. The others are made at the same time but stay
            // hidden until their turn, so they can all be counted straight after the call.
            EXPECT_EQ(s->isVisible(), i < 2);
            EXPECT_EQ(s->position(), board()->m_posCell[6][3]);
        }
        // The first layers go first; the underlay grows, holds, then fades out last.
        step(framesTo(0.1867f));
        EXPECT_EQ(made[0]->parent(), nullptr);
        step(framesTo(0.7f) - framesTo(0.1867f));
        EXPECT_TRUE(made[13]->isVisible());
        // The underlay has grown from 0.66 times the factor to the whole of it, from 1.188 to 1.8
        // in the larger explosion.
        EXPECT_FLOAT_EQ(made[13]->scale(), c.k);
        EXPECT_EQ(made[13]->opacity(), 255) << "it holds before fading";
        // 1.575 s is 94.5 frames, so the end is due in frame 96. Frame 43 has been reached, and 52
        // more lead to frame 95, the last with the underlay on the board.
        step(framesTo(1.575f) - 1 - framesTo(0.7f));
        EXPECT_EQ(made[13]->parent(), board());
        EXPECT_FLOAT_EQ(made[13]->rotation(), 40.f);
        for (int i = 0; i < 15; ++i) {
            if (i != 13) {
                EXPECT_EQ(made[i]->parent(), nullptr) << table[i].picture;
            }
        }
        step(1);
        EXPECT_EQ(made[13]->parent(), nullptr);
        EXPECT_TRUE(layers().empty());
        board()->stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
    }
}

// ---- the second blasts --------------------------------------------------------------------------

TEST_F(DemoBoardBombTest, SecondBlastsStrikeTheRingOfEveryWaitingBombOfTheirKind) {
    struct Case {
        bool big;
        // The two calls differ in which waiting bombs they take. Laying one bomb of the other kind
        // shows that it is neither set off nor changed.
        int special, other;  // the kind that blasts, the kind left waiting
        int radius;
        const char* sound;
        const char* log;
        float k;
    };
    // The small blast reaches one cell and the big one two, with the same size factors as first
    // blasts of those radii, but each has its own sound and log line.
    const Case cases[] = {
        {false, SPECIAL_BOTTOM_HIT_1, SPECIAL_BOTTOM_HIT_2, 1, "Explosion", "stopAllActions Point :: 9", 1.3f},
        {true, SPECIAL_BOTTOM_HIT_2, SPECIAL_BOTTOM_HIT_1, 2, "EFF_spec_bl_bomb", "stopAllActions Point :: 22", 1.8f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.big);
        step(12);
        fill();
        PuzzlePlaytuto* b = board();
        hold(put(4, 4, BLOCK_COLOR_1, k.special));
        // The second bomb of the same kind sits in a corner, so that one call has to deal with two
        // bombs and with a square cut off by the edge.
        hold(put(0, 0, BLOCK_COLOR_2, k.special));
        hold(put(8, 8, BLOCK_COLOR_3, k.other));
        // In the centre's ring: a stone, a butterfly stone, an area infection, a box, a drop object.
        hold(put(3, 5, BLOCK_STONE));
        hold(put(5, 5, BLOCK_BUTTERFLY_STONE));
        hold(put(5, 3, BLOCK_AREA_INFECTION));
        hold(put(3, 3, BLOCK_COLOR_4, 0, 2));
        hold(put(4, 3, BLOCK_DROP_OBJECT_1));
        // Set beforehand on the boxed cell, so that its being false afterwards shows a flag that
        // was cleared and not one that was simply untouched.
        b->m_bStoneHit2[3][3] = true;
        // The centre's stone hits reach the ring and the pass after the blast applies them at once:
        // stones of three hit points still stand after it.
        b->m_Block[5][3].m_nHp = 3;
        b->m_Block[5][5].m_nHp = 3;
        const int sounds = plays(k.sound);
        const std::size_t mark = logMark();

        if (k.big) {
            b->Boom_Crash_Part2_Big();
        } else {
            b->Boom_Crash_Part2();
        }
        // Two bombs go off within the same call and the sound has a guard against quick repeats,
        // so the count is only required to rise.
        EXPECT_GE(plays(k.sound), sounds + 1);
        // The bomb of the other kind waits on.
        EXPECT_NE(sprite(8, 8), nullptr);
        EXPECT_EQ(b->m_Block[8][8].m_eSpecialType, k.other);
        // Both waiting bombs of the kind went, rows from the bottom: (0, 0) first.
        const std::vector<Cell> gone = removed();
        // Fatal when empty, because `front()` on an empty vector is undefined.
        ASSERT_FALSE(gone.empty());
        EXPECT_EQ(gone.front(), (Cell{0, 0}));
        EXPECT_NE(std::find(gone.begin(), gone.end(), Cell{4, 4}), gone.end());
        EXPECT_EQ(sprite(4, 4), nullptr);
        // Stones and infections are only marked; the box keeps its block and is unmarked; the drop
        // object is passed over.
        for (const Cell& c : std::vector<Cell>{{3, 5}, {5, 5}, {5, 3}}) {
            EXPECT_NE(sprite(c.col, c.row), nullptr);
            EXPECT_FALSE(b->m_bStoneHit2[c.row][c.col]) << "the pass after the blast cleared the flags";
        }
        // The index is [row][col], so this is the stone at column 3, row 5. It goes from 3 points
        // to 2: had the hit been applied twice, 1 would be left.
        EXPECT_EQ(b->m_Block[5][3].m_nHp, 2) << "one hit from the centre's stone hits";
        EXPECT_EQ(b->m_Block[5][5].m_nHp, 2);
        EXPECT_NE(sprite(3, 3), nullptr);
        EXPECT_FALSE(b->m_bStoneHit2[3][3]);
        EXPECT_NE(sprite(4, 3), nullptr);
        EXPECT_FALSE(b->m_bStoneHit2[3][4]);
        // The rest of the square is removed and marked; the ring outside it is pushed.
        for (int c = 4 - k.radius; c <= 4 + k.radius; ++c) {
            for (int r = 4 - k.radius; r <= 4 + k.radius; ++r) {
                // The five cells prepared above, which are checked on their own. With radius 1
                // only (3, 4), (4, 5) and (5, 4) are left for this loop; with radius 2 there are
                // 19.
                const bool kept = (c == 3 && r == 5) || (c == 5 && r == 5) || (c == 5 && r == 3) ||
                                  (c == 3 && r == 3) || (c == 4 && r == 3);
                if (kept || (c == 4 && r == 4)) continue;
                EXPECT_EQ(sprite(c, r), nullptr) << c << "," << r;
                EXPECT_FALSE(b->m_bStoneHit2[r][c]) << c << "," << r << ": cleared by the pass";
            }
        }
        // The first column outside the square: 6 for the small blast, 7 for the big one. The cell
        // after it is 7 or 8, still on the board in both cases.
        const int out = 4 + k.radius + 1;
        EXPECT_GT(sprite(out, 4)->runningActionCount(), 0) << "right of the square";
        EXPECT_EQ(sprite(out + 1, 4)->runningActionCount(), 0) << "the ring's own neighbour stays";
        // The corner's ring has only its three on-board neighbours.
        EXPECT_EQ(sprite(1, 0), nullptr);
        EXPECT_EQ(sprite(0, 1), nullptr);
        EXPECT_EQ(sprite(1, 1), nullptr);
        // Its explosion is of its own size.
        bool found = false;
        for (SpriteNode* s : layers()) {
            // Both bombs have an explosion of their own, so the position picks out the one at the
            // centre.
            if (s->frameName() == "eff_bomb_a_1.png" && s->position() == b->m_posCell[4][4]) {
                EXPECT_FLOAT_EQ(s->scale(), 0.36f * k.k);
                found = true;
            }
        }
        EXPECT_TRUE(found);
        // The fall follows after half a second.
        EXPECT_EQ(countLog(k.log, mark), 1);
        platform::Action* fall = pendingFall();
        ASSERT_NE(fall, nullptr);
        EXPECT_FLOAT_EQ(fall->duration(), 0.5f);
        step(framesTo(0.5f));
        EXPECT_EQ(countLog("match bug log :: BlockMove_EmptyPos 1", mark), 1);
        board()->setMoving(false);
        m_held.clear();
        // The explosion's last layer needs 96 frames to leave. After these steps the next round
        // finds no old layers and no flash copies that would be taken for its own.
        step(100);
        for (auto& row : b->m_bStoneHit2) std::fill(std::begin(row), std::end(row), false);
    }
}

}  // namespace
