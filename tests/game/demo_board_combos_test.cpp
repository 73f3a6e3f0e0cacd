// The demo board's combinations of two swapped specials and the relays that follow them: which
// combination a swap starts and when, the double five-match's laser delays and diagonal sweep, the
// five-match with a bomb or a clearer (the conversion of one colour and its relay), the bomb with
// a clearer, two clearers, two bombs, two fish, and the five-match combinations' own box hit.
//
// The lasers, the colour clear and the fish missile belong to another file; the tests observe what
// the combinations do themselves: the cells' records, the block sprites' tints and shrinks, the
// counters, flags, log and sounds, stepped at 1/60 s.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "demo_board_fixture.h"
#include "platform/action.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

using platform::SpriteNode;
using platform::Vec2;

// Frames from a call made between frames to the frame in which a step due `seconds` after it runs:
// an action's first step comes in the next frame, with elapsed time 0.
int framesTo(float seconds) { return int(std::ceil(double(seconds) * 60.0 - 1e-3)) + 1; }

float laserDelay(int k) { return float(k) * 2.3f / 81.f; }
constexpr const char* kSwapPairLog = "[PuzzlePlaytuto] swap pair: ";

struct Cell {
    int col, row;
};

class DemoBoardCombosTest : public velmora::test::DemoBoardFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        step(1);
        installDemoArea(5);
        m_board = makeDemoBoard();
        step(1);
    }

    PuzzlePlaytuto& board() const { return *m_board; }
    BlockTypeTuto& at(int col, int row) const { return m_board->m_Block[row][col]; }

    SpriteNode* put(int col, int row, int type, int special = 0, int top = 0) {
        SpriteNode* sprite = putDemoBlock(m_board, col, row, type, special, top);
        EXPECT_NE(sprite, nullptr);
        m_board->m_bUseBlock[row][col] = true;
        if (sprite) m_held.emplace_back(sprite);
        return sprite;
    }
    // Every cell a plain block of colours 1 to 3.
    void fill() {
        for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
            for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) put(c, r, 1 + (c + 2 * r) % 3);
        }
    }
    static SpriteNode* addPart(SpriteNode* block, const char* name) {
        SpriteNode* part = SpriteNode::create();
        part->setName(name);
        part->setPosition(Vec2(30.f, 40.f));
        block->addChild(part, 1);
        return part;
    }
    // The swap as the swap leaves it: the destination first, then the start.
    void swapped(Cell destination, Cell start) {
        m_board->m_ChangePos[0] = destination.col;
        m_board->m_ChangePos[1] = destination.row;
        m_board->m_ChangePos[2] = start.col;
        m_board->m_ChangePos[3] = start.row;
    }
    bool cellEmpty(int col, int row) const {
        const BlockTypeTuto& b = at(col, row);
        return !b.m_pSprite && b.m_eBlockType == 0 && b.m_eSpecialType == 0;
    }
    int plays(const std::string& name) const { return int(soundPlays("sound/" + name + ".ogg").size()); }
    // The end of a combination: m_bComboAction is still set one frame before `seconds` after the
    // call and cleared in that frame. Steps `seconds` from a call made between frames.
    void expectEndAfter(float seconds) {
        step(framesTo(seconds) - 1);
        EXPECT_TRUE(m_board->m_bComboAction) << "still running just before " << seconds << " s";
        step(1);
        EXPECT_FALSE(m_board->m_bComboAction) << "ended after " << seconds << " s";
    }

    PuzzlePlaytuto* m_board = nullptr;
    std::vector<platform::Ref<SpriteNode>> m_held;
};

// ---- which combination a swap starts -------------------------------------------------------------

TEST_F(DemoBoardCombosTest, ASwapOfTwoSpecialsStartsItsCombinationAfterItsDelay) {
    struct Case {
        const char* name;
        int moverSpecial, moverType;  // the block moved from (3, 4) into (4, 4)
        int otherSpecial, otherType;  // the block it displaces
        const char* combination;      // null: a plain swap, judged by the match check
        float delay;
        const char* firstLog;         // the combination's own first line, or null
        int moves;                    // moves counted by the swap
    };
    const Case cases[] = {
        {"five and five", 8, 1, 8, 2, "CrashAction_Equal_Equal", 0.25f, "stopAllActions Point :: 16", 0},
        {"five and row clearer", 8, 1, 1, 2, "CrashAction_Equal_WH", 1.25f, "stopAllActions Point :: 18", 0},
        {"column clearer and five", 2, 2, 8, 1, "CrashAction_Equal_WH", 1.25f, "stopAllActions Point :: 18", 0},
        {"bomb and five", 5, 3, 8, 1, "CrashAction_Equal_Boom", 1.25f, "stopAllActions Point :: 20", 0},
        {"five and plain colour", 8, 1, 0, 6, "CrashAction_Equal_Normal", 0.3f, "stopAllActions Point :: 17", 0},
        {"bomb and clearer", 5, 1, 2, 2, "CrashAction_WH_Boom", 0.25f, nullptr, 0},
        {"clearer and bomb", 1, 1, 5, 2, "CrashAction_WH_Boom", 0.25f, nullptr, 0},
        {"bomb and bomb", 5, 1, 5, 2, "CrashAction_Boom_Boom", 0.25f, nullptr, 0},
        {"row and column clearer", 1, 1, 2, 2, "CrashAction_WH_WH", 0.25f, nullptr, 0},
        {"row and row clearer", 1, 1, 1, 2, "CrashAction_WH_WH", 0.25f, nullptr, 0},
        {"fish and fish", 9, 1, 9, 2, "CrashAction_Square_Square", 0.25f, nullptr, 1},
        {"fish and clearer", 9, 1, 1, 2, nullptr, 0.25f, nullptr, 0},
        {"fish and bomb", 9, 1, 5, 2, nullptr, 0.25f, nullptr, 0},
        {"five and fish", 8, 1, 9, 2, nullptr, 0.25f, nullptr, 0},
        {"five and balloon", 8, 1, 0, BLOCK_BALLOON, nullptr, 0.25f, nullptr, 0},
        {"five and drop object", 8, 1, 0, BLOCK_DROP_OBJECT_1, nullptr, 0.25f, nullptr, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        put(3, 4, k.moverType, k.moverSpecial);
        put(4, 4, k.otherType, k.otherSpecial);
        board().m_bComboAction = false;
        board().setUserMoveCount(0);
        const std::size_t mark = logMark();
        board().Tutorial_MoveBlock(3, 4, 4, 4);
        EXPECT_EQ(board().m_bComboAction, k.combination != nullptr);
        EXPECT_EQ(board().getUserMoveCount(), k.moves);
        const std::string started = k.combination ? std::string(kSwapPairLog) + k.combination
                                                  : std::string("match bug log :: MatchCheck_Normal 1");
        step(framesTo(k.delay) - 1);
        EXPECT_FALSE(hasLog(started, mark));
        step(1);
        EXPECT_EQ(countLog(started, mark), 1);
        EXPECT_TRUE(logStartingWith(kSwapPairLog, mark).size() == (k.combination ? 1u : 0u));
        if (k.firstLog) {
            EXPECT_EQ(countLog(k.firstLog, mark), 1);
        }
        if (k.combination && !k.firstLog) {
            // The short combinations end with a pending fall of their own.
            EXPECT_NE(board().actionByTag(PuzzlePlaytuto::kTagFallStart), nullptr);
        }
        board().stopActions();
        step(1);
    }
}

TEST_F(DemoBoardCombosTest, ABombSwappedWithAClearerFadesBothBlocksUnderItsEffect) {
    SpriteNode* bomb = put(3, 4, 2, SPECIAL_BOMB);
    SpriteNode* clearer = put(4, 4, 1, SPECIAL_COLUMN);
    std::vector<platform::Ref<SpriteNode>> keep{bomb, clearer};
    const std::size_t mark = logMark();
    board().Tutorial_MoveBlock(3, 4, 4, 4);
    EXPECT_TRUE(board().m_bComboAction);
    // The skeleton effect "03" waits hidden on the board and shows at 0.15 s.
    platform::SkeletonNode* effect = nullptr;
    for (platform::Node* child : board().children()) {
        auto* skeleton = dynamic_cast<platform::SkeletonNode*>(child);
        if (skeleton && skeleton->data() && skeleton->data()->path().find("spine/effect/03") != std::string::npos) {
            effect = skeleton;
        }
    }
    ASSERT_NE(effect, nullptr);
    platform::Ref<platform::SkeletonNode> holdEffect(effect);
    EXPECT_EQ(effect->position(), board().m_posCell[4][4]) << "at the destination cell";
    step(framesTo(0.15f) - 1);
    EXPECT_FALSE(effect->isVisible());
    step(1);
    EXPECT_TRUE(effect->isVisible());
    step(framesTo(0.2f) - framesTo(0.15f) - 1);
    EXPECT_EQ(bomb->opacity(), 255);
    EXPECT_EQ(clearer->opacity(), 255);
    step(1);
    EXPECT_EQ(bomb->opacity(), 0) << "both fade 0.2 s after the swap";
    EXPECT_EQ(clearer->opacity(), 0);
    EXPECT_FALSE(hasLog(std::string(kSwapPairLog) + "CrashAction_WH_Boom", mark));
    step(framesTo(0.25f) - framesTo(0.2f));
    EXPECT_EQ(countLog(std::string(kSwapPairLog) + "CrashAction_WH_Boom", mark), 1);
}

TEST_F(DemoBoardCombosTest, AFiveMatchWithAPlainBlockClearsThatColourFromTheFiveMatch) {
    put(3, 4, 1, SPECIAL_FIVE_MATCH);
    put(4, 4, 4);
    swapped({4, 4}, {3, 4});
    board().setBreakSpecialFiveCrash(2);
    board().CrashAction_Equal_Normal();
    EXPECT_TRUE(board().m_bComboAction);
    EXPECT_TRUE(cellEmpty(3, 4)) << "the five-match leaves";
    EXPECT_EQ(plays("EFF_spec_bl_rainbow"), 1) << "the colour clear of the plain block's colour starts";
    EXPECT_TRUE(cellEmpty(4, 4)) << "the swapped plain block is of the cleared colour and is struck";
    EXPECT_EQ(board().getBreakSpecialFiveCrash(), 3);
    // The colour clear ends it; the call-back no flow reaches only clears the flag.
    board().CrashAction_Equal_Normal_CallBack();
    EXPECT_FALSE(board().m_bComboAction);
}

// ---- two five-matches -----------------------------------------------------------------------------

TEST_F(DemoBoardCombosTest, TwoFiveMatchesAloneKeepTheirDelaysAndCallBackAfterTheLastOne) {
    // The swap put the moved five-match into (4, 2); the other one went to (5, 2).
    SpriteNode* first = put(4, 2, 1, SPECIAL_FIVE_MATCH);
    SpriteNode* second = put(5, 2, 2, SPECIAL_FIVE_MATCH);
    // Covered blocks take no laser and do not count: their cover goes in the sweep.
    SpriteNode* webbed = put(0, 7, 3, 0, 1);
    addPart(webbed, "Spider");
    SpriteNode* boxed = put(8, 8, 3, 0, 2);
    SpriteNode* ribbon = addPart(boxed, "BoxRibbon");
    board().m_bStoneHit2[8][8] = true;
    const platform::Color3B dark(10, 20, 30);
    first->setColor(dark);
    second->setColor(dark);
    swapped({4, 2}, {5, 2});
    const std::size_t mark = logMark();
    board().CrashAction_Equal_Equal();
    EXPECT_TRUE(board().m_bComboAction);
    EXPECT_EQ(plays("EFF_spec_bl_rainbow"), 1);

    // The first cell in visiting order gets the back of the list (2 x 0.0284 s), the second 0.0284 s.
    int firstTint = 0, secondTint = 0;
    const int callBackFrame = framesTo(laserDelay(2) + 0.2f);
    for (int f = 1; f < callBackFrame; ++f) {
        step(1);
        if (!firstTint && !(first->color() == dark)) firstTint = f;
        if (!secondTint && !(second->color() == dark)) secondTint = f;
        ASSERT_FALSE(cellEmpty(4, 2)) << "frame " << f;
    }
    EXPECT_EQ(firstTint, framesTo(laserDelay(2)));
    EXPECT_EQ(secondTint, framesTo(laserDelay(1)));
    EXPECT_FALSE(hasLog("match bug log :: BlockMove_EmptyPos 1", mark));
    step(1);  // the call-back: 0.2568 s after the start
    EXPECT_TRUE(cellEmpty(4, 2));
    EXPECT_TRUE(cellEmpty(5, 2));
    EXPECT_EQ(at(0, 7).m_nTopType, 0) << "the web goes";
    EXPECT_EQ(at(0, 7).m_eBlockType, 3);
    EXPECT_EQ(at(8, 8).m_nTopType, 2) << "the box loses one layer";
    EXPECT_EQ(ribbon->name(), "");
    EXPECT_FALSE(board().m_bStoneHit2[8][8]);
    expectEndAfter(1.1f);
}

TEST_F(DemoBoardCombosTest, TwoFiveMatchesOnAFullBoardSpreadEveryDelayOnceAndSweepDiagonally) {
    fill();
    put(4, 4, 1, SPECIAL_FIVE_MATCH);
    put(5, 4, 2, SPECIAL_FIVE_MATCH);
    const platform::Color3B black(0, 0, 0);
    std::vector<SpriteNode*> sprites;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            at(c, r).m_pSprite->setColor(black);
            sprites.push_back(at(c, r).m_pSprite);
        }
    }
    swapped({4, 4}, {5, 4});
    board().CrashAction_Equal_Equal();
    const int callBackFrame = framesTo(2.5f);
    // Each sprite's delay, read back from the first frame its tint shows and how far the 0.2 s tint
    // to white had come by then (frame f runs (f - 1) / 60 s after the call).
    std::vector<double> delays(sprites.size(), -1.0);
    for (int f = 1; f < callBackFrame; ++f) {
        step(1);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            if (delays[i] >= 0.0 || sprites[i]->color() == black) continue;
            delays[i] = (f - 1) / 60.0 - sprites[i]->color().r / 255.0 * 0.2;
        }
        ASSERT_FALSE(cellEmpty(8, 8)) << "frame " << f;
    }
    // Each of the 81 delays k x 2.3 / 81 went to exactly one cell.
    std::vector<int> slots;
    for (double d : delays) {
        const int k = int(std::lround(d / laserDelay(1)));
        EXPECT_NEAR(d, laserDelay(k), 0.002);
        slots.push_back(k);
    }
    std::vector<int> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> everySlot(81);
    for (int k = 1; k <= 81; ++k) everySlot[std::size_t(k - 1)] = k;
    EXPECT_EQ(sorted, everySlot);
    EXPECT_FALSE(std::is_sorted(slots.begin(), slots.end())) << "the delays were mixed";

    step(1);  // the call-back at 2.5 s: every record goes at once, the sprites shrink later
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) ASSERT_TRUE(cellEmpty(c, r)) << c << "," << r;
    }
    struct Sweep {
        Cell cell;
        float delay;
    };
    const Sweep sweeps[] = {{{0, 0}, 0.f}, {{5, 2}, 0.35f}, {{8, 8}, 0.8f}, {{3, 6}, 0.45f}};
    std::vector<int> shrinkFrames(std::size(sweeps), 0);
    for (int f = 1; f <= framesTo(1.0f); ++f) {
        step(1);
        for (std::size_t i = 0; i < std::size(sweeps); ++i) {
            const Cell c = sweeps[i].cell;
            if (!shrinkFrames[i] && sprites[c.row * 9 + c.col]->scale() != 0.5f) shrinkFrames[i] = f;
        }
    }
    for (std::size_t i = 0; i < std::size(sweeps); ++i) {
        SCOPED_TRACE(sweeps[i].delay);
        EXPECT_EQ(shrinkFrames[i], framesTo(sweeps[i].delay) + 1);
    }
}

// ---- a five-match with a bomb or a clearer --------------------------------------------------------

TEST_F(DemoBoardCombosTest, AFiveMatchWithABombTurnsTheBombsColourIntoBombsAndFiresThemAll) {
    // The five-match came from (4, 4); the bomb of colour 2 stands in (5, 4). Every special stands at
    // least three cells from every other, so no blast sets off another.
    put(4, 4, 1, SPECIAL_FIVE_MATCH);
    put(5, 4, 2, SPECIAL_BOMB);
    const Cell plain[] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    for (const Cell& c : plain) put(c.col, c.row, 2);
    put(1, 4, 1);                               // another colour stays
    put(3, 1, 2, SPECIAL_ROW);                  // a special of that colour is not converted
    SpriteNode* webbed = put(4, 0, 2, 0, 1);    // covered blocks lose their cover instead
    addPart(webbed, "Spider");
    SpriteNode* boxed = put(4, 8, 2, 0, 2);
    SpriteNode* line = addPart(boxed, "BoxLine");
    swapped({5, 4}, {4, 4});
    board().CrashAction_Equal_Boom();
    EXPECT_TRUE(board().m_bComboAction);
    for (const Cell& c : plain) {
        EXPECT_EQ(at(c.col, c.row).m_eSpecialType, SPECIAL_BOMB) << c.col << "," << c.row;
        ASSERT_NE(at(c.col, c.row).m_pSprite, nullptr);
        EXPECT_EQ(at(c.col, c.row).m_pSprite->frameName(), "block_bomb0000.png");
    }
    EXPECT_EQ(at(1, 4).m_eSpecialType, SPECIAL_NONE);
    EXPECT_EQ(at(3, 1).m_eSpecialType, SPECIAL_ROW);
    EXPECT_EQ(at(4, 0).m_nTopType, 0);
    EXPECT_EQ(at(4, 0).m_eSpecialType, SPECIAL_NONE);
    EXPECT_EQ(at(4, 8).m_nTopType, 2);
    EXPECT_EQ(line->name(), "");
    EXPECT_EQ(at(4, 8).m_eSpecialType, SPECIAL_NONE);

    const std::size_t mark = logMark();
    step(framesTo(2.3f) - 1);
    EXPECT_FALSE(hasLog("stopAllActions Point :: 21", mark));
    EXPECT_EQ(board().getBreakSpecialBoom(), 0);
    EXPECT_FALSE(cellEmpty(4, 4));
    step(1);
    EXPECT_TRUE(hasLog("stopAllActions Point :: 21", mark));
    EXPECT_TRUE(hasLog("stopAllActions Point :: 12", mark));
    EXPECT_EQ(board().m_eRelayBlockType, 2);
    EXPECT_EQ(board().m_eRelaySpecialType, SPECIAL_BOMB);
    EXPECT_TRUE(cellEmpty(4, 4)) << "the five-match goes";
    EXPECT_EQ(board().getBreakSpecialBoom(), 5) << "the four made and the swapped one";
    EXPECT_EQ(board().getBreakSpecialLineWidth(), 0) << "the relay fires bombs only";
    expectEndAfter(0.4f);
}

TEST_F(DemoBoardCombosTest, AFiveMatchWithAClearerConvertsTheClearersColourAndTheRelayFiresEveryClearer) {
    // The five-match moved into (4, 4); the row clearer of colour 3 it met stands in (5, 4). The
    // plain blocks of colour 3 share no row or column with each other or with the clearer.
    put(4, 4, 1, SPECIAL_FIVE_MATCH);
    put(5, 4, 3, SPECIAL_ROW);
    const Cell plain[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {6, 6}, {7, 7}, {8, 8}};
    for (const Cell& c : plain) put(c.col, c.row, 3);
    const Cell others[] = {{0, 8}, {8, 0}, {2, 6}};
    for (const Cell& c : others) put(c.col, c.row, 2);
    swapped({4, 4}, {5, 4});
    board().CrashAction_Equal_WH();
    for (const Cell& c : plain) {
        const int s = at(c.col, c.row).m_eSpecialType;
        EXPECT_TRUE(s == SPECIAL_ROW || s == SPECIAL_COLUMN) << c.col << "," << c.row << ": " << s;
    }
    for (const Cell& c : others) EXPECT_EQ(at(c.col, c.row).m_eSpecialType, SPECIAL_NONE);

    const std::size_t mark = logMark();
    step(framesTo(2.3f));
    EXPECT_TRUE(hasLog("stopAllActions Point :: 19", mark));
    EXPECT_TRUE(hasLog("stopAllActions Point :: 11", mark));
    EXPECT_EQ(board().m_eRelayBlockType, 3);
    EXPECT_EQ(board().m_eRelaySpecialType, SPECIAL_ROW);
    EXPECT_TRUE(cellEmpty(4, 4));
    EXPECT_EQ(board().getBreakSpecialLineWidth() + board().getBreakSpecialLineHeight(), 8)
        << "every converted clearer and the swapped one fire";
    expectEndAfter(0.4f);
}

TEST_F(DemoBoardCombosTest, RelaysFireOnlyTheirColourAndKindAndAlwaysEnd) {
    struct Case {
        const char* name;
        void (PuzzlePlaytuto::*relay)();
        int colour, kind;
        int fired;  // bombs + clearers fired
    };
    const Case cases[] = {
        {"bombs of colour 2", &PuzzlePlaytuto::Relay_Boom_Crash, 2, SPECIAL_BOMB, 1},
        {"clearers of colour 2", &PuzzlePlaytuto::Relay_WH_Crash, 2, SPECIAL_COLUMN, 2},
        {"no colour", &PuzzlePlaytuto::Relay_Boom_Crash, 0, SPECIAL_BOMB, 0},
        {"no kind", &PuzzlePlaytuto::Relay_WH_Crash, 2, 0, 0},
        {"clearer relay asked for bombs", &PuzzlePlaytuto::Relay_WH_Crash, 2, SPECIAL_BOMB, 0},
        {"bomb relay asked for clearers", &PuzzlePlaytuto::Relay_Boom_Crash, 2, SPECIAL_ROW, 0},
        {"a colour nobody has", &PuzzlePlaytuto::Relay_Boom_Crash, 5, SPECIAL_BOMB, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        put(1, 1, 2, SPECIAL_BOMB);
        put(4, 7, 2, SPECIAL_ROW);
        put(7, 4, 2, SPECIAL_COLUMN);
        put(0, 6, 1, SPECIAL_BOMB);  // on no line and in no blast of the others
        board().setBreakSpecialBoom(0);
        board().setBreakSpecialLineWidth(0);
        board().setBreakSpecialLineHeight(0);
        board().m_bComboAction = true;
        board().m_eRelayBlockType = k.colour;
        board().m_eRelaySpecialType = k.kind;
        (board().*k.relay)();
        EXPECT_EQ(board().getBreakSpecialBoom() + board().getBreakSpecialLineWidth() +
                      board().getBreakSpecialLineHeight(),
                  k.fired);
        EXPECT_EQ(at(0, 6).m_eSpecialType, SPECIAL_BOMB) << "another colour never fires";
        expectEndAfter(0.4f);
        board().stopActions();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (at(c, r).m_pSprite) at(c, r).m_pSprite->removeFromParent();
                at(c, r) = BlockTypeTuto();
            }
        }
        step(framesTo(2.f));
    }
}

// ---- the other pairs ------------------------------------------------------------------------------

TEST_F(DemoBoardCombosTest, ABombWithAClearerClearsThreeLinesBothWaysAfterItsRockets) {
    fill();
    put(4, 4, 1, SPECIAL_ROW);   // the start
    put(5, 4, 2, SPECIAL_BOMB);  // the destination
    swapped({5, 4}, {4, 4});
    auto rockets = [this] {
        int n = 0;
        for (platform::Node* child : board().children()) {
            auto* s = dynamic_cast<SpriteNode*>(child);
            if (s && s->frameName().rfind("block_vec_rocket", 0) == 0) ++n;
        }
        return n;
    };
    board().CrashAction_WH_Boom();
    int stepped = 0;
    auto stepTo = [&](int frames) {
        step(frames - stepped);
        stepped = frames;
    };
    EXPECT_TRUE(board().m_bComboAction);
    EXPECT_TRUE(cellEmpty(4, 4)) << "both blocks go at once";
    EXPECT_TRUE(cellEmpty(5, 4));
    EXPECT_EQ(rockets(), 0);
    stepTo(framesTo(0.2f) - 1);
    EXPECT_EQ(rockets(), 0);
    stepTo(framesTo(0.2f));
    EXPECT_EQ(rockets(), 12) << "six pairs around (5, 4)";
    stepTo(framesTo(0.5f) - 1);
    EXPECT_FALSE(cellEmpty(5, 5)) << "the lines start at 0.5 s";
    EXPECT_FALSE(cellEmpty(6, 4));
    stepTo(framesTo(2.0f));
    // Columns 4 to 6 and rows 3 to 5 go; the rest stays.
    for (const Cell& c : std::vector<Cell>{{5, 0}, {4, 8}, {6, 2}, {0, 4}, {8, 3}, {2, 5}}) {
        EXPECT_TRUE(cellEmpty(c.col, c.row)) << c.col << "," << c.row;
    }
    for (const Cell& c : std::vector<Cell>{{3, 0}, {7, 8}, {0, 6}, {8, 2}, {2, 7}}) {
        EXPECT_FALSE(cellEmpty(c.col, c.row)) << c.col << "," << c.row;
    }
    stepTo(framesTo(2.3f) - 1);
    EXPECT_TRUE(board().m_bComboAction);
    stepTo(framesTo(2.3f));
    EXPECT_FALSE(board().m_bComboAction) << "the end comes 2.3 s after the start";
}

TEST_F(DemoBoardCombosTest, TwoClearersClearTheRowAndTheColumnAFifthOfASecondLater) {
    fill();
    put(4, 4, 1, SPECIAL_COLUMN);  // the start
    put(5, 4, 2, SPECIAL_COLUMN);  // the destination: a column clearer makes the same cross
    swapped({5, 4}, {4, 4});
    board().m_bComboAction = true;
    board().CrashAction_WH_WH();
    EXPECT_TRUE(cellEmpty(4, 4)) << "the start's clearer goes at once";
    int rowAt = 0, columnAt = 0;
    for (int f = 1; f <= framesTo(0.7f); ++f) {
        step(1);
        if (!rowAt && cellEmpty(6, 4)) rowAt = f;
        if (!columnAt && cellEmpty(5, 5)) columnAt = f;
    }
    ASSERT_NE(rowAt, 0);
    ASSERT_NE(columnAt, 0);
    EXPECT_EQ(columnAt - rowAt, framesTo(0.2f) - 1);
    EXPECT_TRUE(cellEmpty(8, 4));
    EXPECT_TRUE(cellEmpty(5, 0));
    EXPECT_FALSE(cellEmpty(6, 5)) << "only the cross goes";
    step(framesTo(0.8f) - framesTo(0.7f) - 1);
    EXPECT_TRUE(board().m_bComboAction);
    step(1);
    EXPECT_FALSE(board().m_bComboAction);
}

TEST_F(DemoBoardCombosTest, TwoBombsMakeOneBlastOfRadiusTwoOnTheDestination) {
    fill();
    put(3, 3, 1, SPECIAL_BOMB);  // the start
    put(4, 3, 2, SPECIAL_BOMB);  // the destination
    swapped({4, 3}, {3, 3});
    board().m_bComboAction = true;
    board().CrashAction_Boom_Boom();
    EXPECT_EQ(plays("EFF_spec_bl_bomb"), 1);
    // The bomb's cue comes before the blast's own "Explosion".
    std::size_t bombIndex = 0, explosionIndex = 0, i = 0;
    for (const auto& s : harness().sounds()) {
        ++i;
        if (s.op != "play") continue;
        if (!bombIndex && s.path == "sound/EFF_spec_bl_bomb.ogg") bombIndex = i;
        if (!explosionIndex && s.path == "sound/Explosion.ogg") explosionIndex = i;
    }
    ASSERT_NE(bombIndex, 0u);
    ASSERT_NE(explosionIndex, 0u);
    EXPECT_LT(bombIndex, explosionIndex);
    expectEndAfter(0.4f);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const bool inBlast = std::abs(c - 4) <= 2 && std::abs(r - 3) <= 2;
            EXPECT_EQ(cellEmpty(c, r), inBlast) << c << "," << r;
        }
    }
    EXPECT_EQ(board().getBreakSpecialBoom(), 0) << "the swapped bombs are not fired as bombs";
}

TEST_F(DemoBoardCombosTest, TwoFishSendThreeMissilesCountedAndLeave) {
    put(2, 6, 1, SPECIAL_FISH);
    put(3, 6, 2, SPECIAL_FISH);
    swapped({3, 6}, {2, 6});
    board().setBreakSpecialFish(1);
    board().CrashAction_Square_Square();
    EXPECT_TRUE(board().m_bComboAction);
    EXPECT_EQ(board().getBreakSpecialFish(), 4);
    EXPECT_TRUE(cellEmpty(2, 6));
    EXPECT_TRUE(cellEmpty(3, 6));
    expectEndAfter(0.5f);
}

TEST_F(DemoBoardCombosTest, TwoFishFlagBothCellsSoThatNoMissileAimsThere) {
    // Webs keep the records in place (they take the removal), so the flags stay to be seen.
    addPart(put(2, 6, 1, SPECIAL_FISH, 1), "Spider");
    addPart(put(2, 7, 2, SPECIAL_FISH, 1), "Spider");
    swapped({2, 7}, {2, 6});
    board().CrashAction_Square_Square();
    EXPECT_TRUE(board().m_bTargetCell[6][2]);
    EXPECT_TRUE(board().m_bTargetCell[7][2]);
    EXPECT_FALSE(board().m_bTargetCell[5][2]);
}

TEST_F(DemoBoardCombosTest, SwapCellsOffTheBoardAreRefusedAndTheCombinationStillEnds) {
    using Op = void (PuzzlePlaytuto::*)();
    const Op ops[] = {&PuzzlePlaytuto::CrashAction_WH_Boom, &PuzzlePlaytuto::CrashAction_WH_WH,
                      &PuzzlePlaytuto::CrashAction_Boom_Boom, &PuzzlePlaytuto::CrashAction_Square_Square,
                      &PuzzlePlaytuto::CrashAction_Equal_Normal};
    for (Op op : ops) {
        swapped({9, 0}, {-1, 4});
        board().m_bComboAction = true;
        const std::size_t mark = logMark();
        (board().*op)();
        EXPECT_FALSE(logStartingWith("[PuzzlePlaytuto] CrashAction_", mark).empty());
        step(framesTo(2.4f));
        EXPECT_FALSE(board().m_bComboAction);
    }
}

// ---- the box hit of the five-match combinations ---------------------------------------------------

TEST_F(DemoBoardCombosTest, TheFiveMatchBoxHitTakesTheOuterLayerWithItsOwnExit) {
    SpriteNode* box = put(6, 2, BLOCK_BOX_OBJECT, 0, 2);
    SpriteNode* bottom = addPart(box, "BoxBottom");
    SpriteNode* top = addPart(box, "BoxTop");
    SpriteNode* line = addPart(box, "BoxLine");
    SpriteNode* ribbon = addPart(box, "BoxRibbon");
    std::vector<platform::Ref<SpriteNode>> keep{bottom, top, line, ribbon};
    struct Case {
        const char* name;
        SpriteNode* part;
        float leave;  // the exit's time
    };
    const Case cases[] = {{"ribbon", ribbon, 0.2f}, {"line", line, 0.4f}, {"top", top, 0.5f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        board().m_bStoneHit2[2][6] = true;
        board().CrashAction_Equal_Equal_CallBack();
        EXPECT_FALSE(board().m_bStoneHit2[2][6]);
        EXPECT_EQ(at(6, 2).m_nTopType, 2);
        EXPECT_EQ(k.part->name(), "") << "a second hit takes the next part";
        step(framesTo(k.leave) - 1);
        EXPECT_EQ(k.part->parent(), box);
        step(2);
        EXPECT_EQ(k.part->parent(), nullptr);
        if (k.part == ribbon) {
            EXPECT_EQ(ribbon->opacity(), 0);
        }
        if (k.part == line) {
            EXPECT_EQ(line->position(), Vec2(30.f, 0.f));
            EXPECT_FLOAT_EQ(line->scaleX(), 2.0f);
            EXPECT_FLOAT_EQ(line->scaleY(), 0.1f);
        }
        if (k.part == top) {
            EXPECT_EQ(top->position(), Vec2(90.f, 60.f));
            EXPECT_FLOAT_EQ(top->rotation(), 90.f);
        }
        board().stopActions();
    }
    // The bottom goes at once and the box object under it is collected.
    const int collectsBefore = plays("EFF_spec_bl_get");
    board().m_bStoneHit2[2][6] = true;
    board().CrashAction_Equal_Equal_CallBack();
    EXPECT_EQ(bottom->parent(), nullptr);
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_TRUE(cellEmpty(6, 2));
    EXPECT_EQ(at(6, 2).m_nTopType, 0);
    EXPECT_FALSE(board().m_bStoneHit2[2][6]);
    EXPECT_EQ(board().m_nBreakBoxObject_1After, 1);
    EXPECT_EQ(plays("EFF_spec_bl_get"), collectsBefore + 1);
    EXPECT_EQ(board().getBreakBoxObject_1(), 0);
    step(framesTo(3.f));
    EXPECT_EQ(board().getBreakBoxObject_1(), 1) << "counted when the flight lands";
    EXPECT_EQ(board().m_nBreakBoxObject_1After, 0);
}

TEST_F(DemoBoardCombosTest, TheBoxBottomOverAPlainBlockUncoversIt) {
    SpriteNode* box = put(1, 1, 3, 0, 2);
    SpriteNode* bottom = addPart(box, "BoxBottom");
    platform::Ref<SpriteNode> keep(bottom);
    // The five-match with a bomb hits boxes of the bomb's colour instead of converting them.
    put(4, 4, 1, SPECIAL_FIVE_MATCH);
    put(5, 4, 3, SPECIAL_BOMB);
    swapped({5, 4}, {4, 4});
    board().CrashAction_Equal_Boom();
    EXPECT_EQ(bottom->parent(), nullptr);
    EXPECT_EQ(at(1, 1).m_pSprite, box);
    EXPECT_EQ(at(1, 1).m_nTopType, 0);
    EXPECT_EQ(at(1, 1).m_eSpecialType, SPECIAL_NONE) << "a covered block is not converted";
    EXPECT_EQ(board().m_nBreakBoxObject_1After, 0);
}

}  // namespace
