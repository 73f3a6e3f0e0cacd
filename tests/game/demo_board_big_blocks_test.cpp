// The demo board's big blocks on a bare board: how each kind claims its cells, the stage pictures,
// shake and fragments of its hits, the 100 ms hit throttle, the break that frees the cells, and the
// cake whose eight fuses fall one per hit before it leaves on its own. The reactions that belong to
// the fixed obstacles (cookies, birds, released objects, spread ice) are not looked at here.
#include <algorithm>
#include <string>
#include <vector>

#include "demo_board_fixture.h"
#include "fx/FxManager.h"
#include "platform/clock.h"
#include "platform/particle.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

using platform::Node;
using platform::SpriteNode;
using platform::Vec2;

// Frames between two hits that both count (0.2 s, past the 100 ms throttle).
constexpr int kFramesBetweenHits = 12;
// A fuse's knock-down: 0.2 s + 0.2 s + 0.1 s, then its picture changes.
constexpr int kFuseFallFrames = 32;

// GoogleTest builds a fresh fixture object for each test, so the board, its list of records and
// its cells start anew each time. The helpers take column before row, while the board's arrays are
// indexed [row][col]; mixing the two hits the mirrored cell.
class DemoBoardBigBlocksTest : public velmora::test::DemoBoardFixture {
protected:
    // The game has to be running before a board is made, and one frame is stepped after each of
    // the two. A failed boot is a fatal failure here, so GoogleTest skips the test body and
    // nothing reads the null `m_board`.
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        step(1);
        m_board = makeDemoBoard();
        step(1);
        // Every cell on the board and empty.
        for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
            // A claim that meets a cell whose flag is false fails, so without this loop the tests
            // would depend on whatever layout the new board came with.
            for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) m_board->m_bUseBlock[r][c] = true;
        }
    }

    PuzzlePlaytuto* board() const { return m_board; }

    // The record last made, or null when `Make_Big_Block` made none.
    BigBlockInfoTuto* make(int type, int col, int row, Node* parent = nullptr) {
        // The return value alone does not prove that a record was made: a type that is no big
        // block, such as 1, returns true and adds nothing. The size of the list before and after
        // tells the two apart, so `back()` is read only when it is the new record.
        const std::size_t before = m_board->m_vecBigBlock.size();
        const bool made = m_board->Make_Big_Block(ENUM_BLOCK_TYPE(type), col, row, parent ? parent : m_board);
        if (!made || m_board->m_vecBigBlock.size() == before) return nullptr;
        return m_board->m_vecBigBlock.back();
    }
    // Looks for the address only and does not read through `record`, so it can be asked about a
    // block that the board has already dropped from its list.
    bool listed(const BigBlockInfoTuto* record) const {
        const auto& list = m_board->m_vecBigBlock;
        return std::find(list.begin(), list.end(), record) != list.end();
    }
    // The first type is the one the cell is expected to hold, the last the kind of block that
    // struck. Only the cake tests pass a kind other than 0, since it selects the fuse.
    void hit(int type, int col, int row, int kind = 0) {
        m_board->CrashBigBox_at_Point(ENUM_BLOCK_TYPE(type), col, row, ENUM_BLOCK_TYPE(kind));
    }

    // A null node and a node that is not a sprite both give an empty string, because
    // `dynamic_cast` yields null for each. Callers can compare names without checking first.
    static std::string frameOf(const Node* node) {
        const auto* sprite = dynamic_cast<const SpriteNode*>(node);
        return sprite ? sprite->frameName() : std::string();
    }
    // Fragment pieces of `prefix` on the effect layer.
    static int piecesOf(const std::string& prefix) {
        // With no effect manager the result is -1, which no expected count equals, so a missing
        // layer cannot pass as "no pieces".
        const FxManager* fx = FxManager::GetInstance();
        if (!fx) return -1;
        int n = 0;
        // `rfind(prefix, 0) == 0` tests whether the name starts with the prefix. Children that are
        // not sprites have an empty name and add nothing.
        for (const Node* child : fx->children()) n += frameOf(child).rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // The fuses are children of the cake's picture, named by the decimal value of their bit: "1",
    // "2", "4" up to "128". Null comes back both when the picture is gone and when no child has
    // that name.
    static Node* fuse(const BigBlockInfoTuto* cake, int bit) {
        return cake->m_pSprite ? cake->m_pSprite->childByName(std::to_string(bit)) : nullptr;
    }

    PuzzlePlaytuto* m_board = nullptr;
};

// ---- making --------------------------------------------------------------------------------

TEST_F(DemoBoardBigBlocksTest, EachKindClaimsItsCellsFromTheLowestLeftOne) {
    // `asked` and `recorded` differ only for the codes 28, 29 and 30, which are three ways to ask
    // for white chocolate with different hit points. `size` is the side of the square in cells.
    struct MakeCase {
        int asked;
        int recorded;
        int size;
        int hitPoints;
        const char* picture;
        int z;
        float scale;
    };
    // For the white chocolates, hit points and picture number add up to 4: code 28 starts with 3
    // points on picture 01, code 30 with 1 point on picture 03. A piece asked for in a later state
    // thus looks like a worn one.
    const MakeCase cases[] = {
        {BLOCK_STRONG_BOX, BLOCK_STRONG_BOX, 2, 5, "block_special_strongbox_01.png", 10, 1.f},
        {BLOCK_COOKIE_CABINET, BLOCK_COOKIE_CABINET, 2, 11, "block_special_cookieoven_02.png", 10, 1.f},
        {BLOCK_BIRD_HOUSE, BLOCK_BIRD_HOUSE, 2, 5, "block_special_doughnutoven_01.png", 20, 1.f},
        {BLOCK_BUSH, BLOCK_BUSH, 2, 5, "block_special_pinkbox_01.png", 10, 1.f},
        {28, BLOCK_WHITE_CHOCOLATE, 1, 3, "block_special_whitechoco_01.png", 10, 0.5f},
        {29, BLOCK_WHITE_CHOCOLATE, 1, 2, "block_special_whitechoco_02.png", 10, 0.5f},
        {30, BLOCK_WHITE_CHOCOLATE, 1, 1, "block_special_whitechoco_03.png", 10, 0.5f},
        {BLOCK_DYNAMITE_CAKE, BLOCK_DYNAMITE_CAKE, 2, 8, "block_special_cake.png", 10, 1.f},
    };
    // A layer of its own, so that the cake's going to the board shows.
    Node* layer = Node::create();
    board()->addChild(layer, 5);
    const int col = 3, row = 2;
    for (const MakeCase& mc : cases) {
        SCOPED_TRACE(mc.asked);
        board()->ClearMap();
        for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
            // The flags are set again after each clear, so that a case does not rest on what
            // `ClearMap` leaves in them.
            for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) board()->m_bUseBlock[r][c] = true;
        }
        // A block already in a covered cell leaves for the big block.
        SpriteNode* before = putDemoBlock(board(), col + mc.size - 1, row + mc.size - 1, 1);
        BigBlockInfoTuto* record = make(mc.asked, col, row, layer);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_eType, mc.recorded);
        EXPECT_EQ(record->m_nHp, mc.hitPoints);
        EXPECT_EQ(record->m_nReservedHit, 0);
        EXPECT_EQ(record->m_lLastHitTime, 0);
        EXPECT_EQ(before->parent(), nullptr);

        // Row by row upwards from the anchor, each row from the anchor's column.
        std::vector<Vec2> expected;
        // `x` holds the column and `y` the row. For side 2 at column 3, row 2 the list is (3, 2),
        // (4, 2), (3, 3), (4, 3); the vectors are compared element by element, so the order counts
        // too.
        for (int r = row; r < row + mc.size; ++r) {
            for (int c = col; c < col + mc.size; ++c) expected.push_back(Vec2(float(c), float(r)));
        }
        EXPECT_EQ(record->m_vecCells, expected);
        // The cake ignores the parent it was given and goes on the board; the other kinds go on
        // the layer passed in. Both the cell sprites and the picture follow this rule.
        Node* parent = mc.recorded == BLOCK_DYNAMITE_CAKE ? static_cast<Node*>(board()) : layer;
        for (const Vec2& p : expected) {
            const BlockTypeTuto& cell = board()->m_Block[int(p.y)][int(p.x)];
            const bool anchor = int(p.x) == col && int(p.y) == row;
            // Only the anchor carries the block's own type and hit points. The other covered cells
            // hold the type plus 1 and no points, which is how a cell is known to be part of a
            // block anchored elsewhere.
            EXPECT_EQ(cell.m_eBlockType, anchor ? mc.recorded : mc.recorded + 1) << p.x << "," << p.y;
            EXPECT_EQ(cell.m_nHp, anchor ? mc.hitPoints : 0);
            EXPECT_EQ(cell.m_nTopType, 0);
            ASSERT_NE(cell.m_pSprite, nullptr);
            EXPECT_EQ(cell.m_pSprite->frameName(), "icon_block_special_strongbox.png");
            EXPECT_FALSE(cell.m_pSprite->isVisible());
            EXPECT_EQ(cell.m_pSprite->parent(), parent);
            EXPECT_EQ(cell.m_pSprite->position(), board()->m_posCell[int(p.y)][int(p.x)]);
        }
        const int last = mc.size - 1;
        // The centre is halfway between the anchor and the opposite corner. For side 1, `last` is
        // 0, both ends are the same cell and the centre is that cell's own position.
        EXPECT_EQ(record->m_posCenter, (board()->m_posCell[row][col] + board()->m_posCell[row + last][col + last]) * 0.5f);
        ASSERT_NE(record->m_pSprite, nullptr);
        EXPECT_EQ(record->m_pSprite->frameName(), mc.picture);
        EXPECT_EQ(record->m_pSprite->parent(), parent);
        EXPECT_EQ(record->m_pSprite->localZOrder(), mc.z);
        EXPECT_EQ(record->m_pSprite->position(), record->m_posCenter);
        EXPECT_FLOAT_EQ(record->m_pSprite->scale(), mc.scale);
        if (mc.recorded == BLOCK_BIRD_HOUSE) {
            EXPECT_NE(record->m_pSprite->childByName("Name_OvenWarpping"), nullptr);
            EXPECT_NE(record->m_pSprite->childByName("Name_OvenGlass"), nullptr);
        }
        if (mc.recorded == BLOCK_DYNAMITE_CAKE) {
            // The eight fuses are looked up by the bits 1, 2, 4 up to 128, all of them present on
            // a new cake.
            for (int i = 0; i < 8; ++i) EXPECT_NE(fuse(record, 1 << i), nullptr) << i;
        }
    }
}

TEST_F(DemoBoardBigBlocksTest, APlaceTheBlockCannotTakeIsRefused) {
    struct PlaceCase {
        int type;
        int col, row;
        bool offBoardAnchor;
        bool made;
    };
    // The cases share one board. The white chocolate at (8, 8) lands on a cell that the cake made
    // at (7, 7) already covers and is still made, so an occupied cell is no ground for refusal;
    // the board's edge and the `m_bUseBlock` flag are.
    const PlaceCase cases[] = {
        {BLOCK_STRONG_BOX, 8, 3, false, false},  // a 2 x 2 block needs column 7 at most
        {BLOCK_BUSH, 3, 8, false, false},        // and row 7 at most
        {BLOCK_DYNAMITE_CAKE, 7, 7, false, true},
        {28, 8, 8, false, true},                 // white chocolate fits in the last column and row
        {29, 8, 3, false, true},
        {BLOCK_COOKIE_CABINET, 2, 2, true, false},
        {30, 2, 2, true, false},
    };
    for (const PlaceCase& pc : cases) {
        SCOPED_TRACE(std::to_string(pc.type) + " at " + std::to_string(pc.col) + "," + std::to_string(pc.row));
        // Only the cases anchored at (2, 2) feel this flag. It is restored at the end of each
        // round.
        board()->m_bUseBlock[2][2] = !pc.offBoardAnchor;
        const std::size_t count = board()->m_vecBigBlock.size();
        EXPECT_EQ(board()->Make_Big_Block(ENUM_BLOCK_TYPE(pc.type), pc.col, pc.row, board()), pc.made);
        EXPECT_EQ(board()->m_vecBigBlock.size(), count + (pc.made ? 1 : 0));
        if (!pc.made) {
            // A refusal at the anchor must come before anything is written, so the cell still has
            // type 0.
            EXPECT_EQ(board()->m_Block[pc.row][pc.col].m_eBlockType, 0);
        }
        board()->m_bUseBlock[2][2] = true;
    }
    // A type that is no big block makes nothing and is not refused.
    EXPECT_TRUE(board()->Make_Big_Block(ENUM_BLOCK_TYPE(1), 4, 4, board()));
    // A claim that meets a cell off the board deletes the record; the cells claimed so far keep it.
    board()->m_bUseBlock[5][5] = false;
    // The box at (4, 4) claims (4, 4), (5, 4), (4, 5) and then (5, 5), the cell just taken off the
    // board, so the claim fails at its last step. The anchor is left with the type plus 1: cells
    // are first marked as covered, and the anchor gets its own type only once the claim has
    // succeeded.
    const std::size_t count = board()->m_vecBigBlock.size();
    EXPECT_FALSE(board()->Make_Big_Block(BLOCK_STRONG_BOX, 4, 4, board()));
    EXPECT_EQ(board()->m_vecBigBlock.size(), count);
    EXPECT_EQ(board()->m_Block[4][4].m_eBlockType, BLOCK_STRONG_BOX + 1);
}

// ---- hits ----------------------------------------------------------------------------------

TEST_F(DemoBoardBigBlocksTest, AStrongBoxWearsDownByStageAndItsFifthHitFreesItsCells) {
    BigBlockInfoTuto* box = make(BLOCK_STRONG_BOX, 4, 3);
    ASSERT_NE(box, nullptr);
    const Vec2 centre = box->m_posCenter;
    // The expressions for the struck cell give (4, 4), (5, 4), (4, 3) and (5, 3) for stages 2 to
    // 5, so each of the four cells takes one hit. The 25 frames stepped in each round also carry
    // the next hit past the throttle.
    for (int stage = 2; stage <= 5; ++stage) {
        SCOPED_TRACE(stage);
        // Any covered cell takes the hit for the whole block.
        hit(BLOCK_STRONG_BOX, 4 + stage % 2, 3 + (stage / 2) % 2);
        ASSERT_NE(box->m_pSprite, nullptr);
        EXPECT_EQ(box->m_pSprite->frameName(), "block_special_strongbox_0" + std::to_string(stage) + ".png");
        // From the first hit on, the depth is 30 less the row, here 27 instead of the 10 given at
        // making, so blocks in lower rows are drawn in front.
        EXPECT_EQ(box->m_pSprite->localZOrder(), 30 - 3);
        EXPECT_EQ(box->m_nHp, 6 - stage);
        step(1);
        // The fragments belong to the stage just left, hence `stage - 1`: the hit that shows
        // picture 02 throws pieces of 01.
        EXPECT_EQ(piecesOf("eff_special_strongbox_0" + std::to_string(stage - 1) + "_"), 8);  // 4 pieces, 2 waves
        // The shake: up 10 while turning to 5 degrees, then to -5, down 5 at 0, back.
        step(6);
        EXPECT_EQ(box->m_pSprite->position(), centre + Vec2(0.f, 10.f));
        EXPECT_FLOAT_EQ(box->m_pSprite->rotation(), 5.f);
        step(6);
        EXPECT_FLOAT_EQ(box->m_pSprite->rotation(), -5.f);
        step(6);
        EXPECT_EQ(box->m_pSprite->position(), centre - Vec2(0.f, 5.f));
        EXPECT_FLOAT_EQ(box->m_pSprite->rotation(), 0.f);
        step(6);
        EXPECT_EQ(box->m_pSprite->position(), centre);
    }
    EXPECT_EQ(board()->m_Block[3][4].m_eBlockType, BLOCK_STRONG_BOX);
    // Held, so that it can be looked at after the board lets it go.
    const platform::Ref<SpriteNode> last(box->m_pSprite);
    hit(BLOCK_STRONG_BOX, 5, 4);
    EXPECT_FALSE(listed(box));
    for (int r = 3; r <= 4; ++r) {
        for (int c = 4; c <= 5; ++c) {
            const BlockTypeTuto& cell = board()->m_Block[r][c];
            EXPECT_EQ(cell.m_eBlockType, 0) << c << "," << r;
            EXPECT_EQ(cell.m_pSprite, nullptr);
            EXPECT_FALSE(board()->m_MoveInfo[r][c].m_bMoving);
            // Freed cells must also lose their movement state; a cell left moving or with another
            // gravity value would carry it over to the next block that falls in.
            EXPECT_EQ(board()->m_MoveInfo[r][c].m_nGravity, MoveInfoTuto::kIdleGravity);
        }
    }
    // The last picture shrinks away; the break's light and burst show.
    step(1);
    EXPECT_EQ(piecesOf("eff_special_strongbox_06_"), 3 * 4 * 3);
    bool light = false;
    for (Node* child : board()->children()) light = light || frameOf(child) == "eff_strongbox_light.png";
    EXPECT_TRUE(light);
    step(70);
    EXPECT_EQ(last->parent(), nullptr);
}

TEST_F(DemoBoardBigBlocksTest, ThrottledKindsRefuseAHitWithin100MsOfTheLastAttempt) {
    // Each round makes two hits 80 ms apart and then waits. A kind with 5 points and 4 refused
    // second hits ends at 1 and still stands.
    struct ThrottleCase {
        int type;
        int hits;           // hits that leave the block standing, each followed by a second one
        int hitsThrottled;  // the first hits that refuse the second one 80 ms later
    };
    // The oven goes from 11 to 10 and refuses the second hit. In the next round it goes to 9, the
    // second hit finds it at 9 and counts, leaving 8; the last two rounds take two points each,
    // down to 4.
    const ThrottleCase cases[] = {
        {BLOCK_STRONG_BOX, 4, 4},
        {BLOCK_BUSH, 4, 4},
        {BLOCK_BIRD_HOUSE, 4, 4},
        {BLOCK_COOKIE_CABINET, 4, 1},  // only hits that find it at 11 or 10
    };
    for (const ThrottleCase& tc : cases) {
        SCOPED_TRACE(tc.type);
        board()->ClearMap();
        for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
            for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) board()->m_bUseBlock[r][c] = true;
        }
        BigBlockInfoTuto* block = make(tc.type, 2, 2);
        ASSERT_NE(block, nullptr);
        for (int n = 0; n < tc.hits; ++n) {
            const int hp = block->m_nHp;
            hit(tc.type, 2, 2);
            ASSERT_EQ(block->m_nHp, hp - 1) << "hit " << n;
            SpriteNode* shown = block->m_pSprite;
            const std::string frame = shown->frameName();
            // The clock is moved directly and no frame is stepped between the two hits, so the
            // picture can be compared with the one seen right after the first.
            platform::clock::advanceMicros(80000);
            hit(tc.type, 3, 3);
            EXPECT_EQ(block->m_nHp, n < tc.hitsThrottled ? hp - 1 : hp - 2) << "hit " << n;
            if (n < tc.hitsThrottled) {
                // Nothing changed: the picture and its shake stay.
                EXPECT_EQ(block->m_pSprite, shown);
                EXPECT_EQ(shown->frameName(), frame);
            }
            step(kFramesBetweenHits);
        }
    }
}

TEST_F(DemoBoardBigBlocksTest, APinkBoxThrowsItsFragmentsByStage) {
    struct StageCase {
        const char* picture;
        const char* fragments;
        int pieces;
    };
    // The products are spelled out as different pieces times copies of each. The second and fourth
    // stage throw the same fragments, so pieces left over from the second would spoil the fourth
    // count of 48; the 60 frames before each hit prevent that.
    const StageCase stages[] = {
        {"block_special_pinkbox_02.png", "eff_special_pinkbox_01_", 2 * 8},
        {"block_special_pinkbox_03.png", "eff_special_pinkbox_02_", 6 * 8},
        {"block_special_pinkbox_04.png", "eff_special_pinkbox_03_", 5 * 1},
        {"block_special_pinkbox_05.png", "eff_special_pinkbox_02_", 6 * 8},
    };
    BigBlockInfoTuto* box = make(BLOCK_BUSH, 1, 1);
    ASSERT_NE(box, nullptr);
    for (const StageCase& sc : stages) {
        SCOPED_TRACE(sc.picture);
        step(60);  // the previous throw has fallen away
        hit(BLOCK_BUSH, 2, 2);
        ASSERT_NE(box->m_pSprite, nullptr);
        EXPECT_EQ(box->m_pSprite->frameName(), sc.picture);
        step(1);
        EXPECT_EQ(piecesOf(sc.fragments), sc.pieces);
    }
    step(60);
    hit(BLOCK_BUSH, 1, 1);
    EXPECT_FALSE(listed(box));
    EXPECT_EQ(board()->m_Block[1][1].m_eBlockType, 0);
    step(1);
    EXPECT_EQ(piecesOf("eff_special_pinkbox_05_"), 8 * 2);
}

TEST_F(DemoBoardBigBlocksTest, WhiteChocolateWearsDownUnthrottledAndKeepsItsScale) {
    struct ChocolateCase {
        int asked;
        // The list is one shorter than the hit points, since the last hit removes the block
        // instead of changing its picture. For code 30 it is empty and the first hit already
        // breaks it.
        std::vector<std::string> stages;  // the picture after each hit but the last
    };
    const ChocolateCase cases[] = {
        {28, {"block_special_whitechoco_02.png", "block_special_whitechoco_03.png"}},
        {29, {"block_special_whitechoco_03.png"}},
        {30, {}},
    };
    for (const ChocolateCase& cc : cases) {
        SCOPED_TRACE(cc.asked);
        // The same cell serves all three cases without a clear, because the last hit of each case
        // has emptied it.
        BigBlockInfoTuto* chocolate = make(cc.asked, 6, 6);
        ASSERT_NE(chocolate, nullptr);
        EXPECT_EQ(chocolate->m_eType, BLOCK_WHITE_CHOCOLATE);
        // Every hit in the same instant counts.
        for (const std::string& stage : cc.stages) {
            // Hits name the recorded type, not the code 28, 29 or 30 that was asked for. No time
            // passes between them, so any throttle on this kind would make the next check fail.
            hit(BLOCK_WHITE_CHOCOLATE, 6, 6);
            ASSERT_NE(chocolate->m_pSprite, nullptr);
            EXPECT_EQ(chocolate->m_pSprite->frameName(), stage);
            EXPECT_FLOAT_EQ(chocolate->m_pSprite->scale(), 0.5f);
            EXPECT_EQ(board()->m_Block[6][6].m_eBlockType, BLOCK_WHITE_CHOCOLATE);
        }
        hit(BLOCK_WHITE_CHOCOLATE, 6, 6);
        EXPECT_FALSE(listed(chocolate));
        EXPECT_EQ(board()->m_Block[6][6].m_eBlockType, 0);
    }
}

TEST_F(DemoBoardBigBlocksTest, AHitOnTheWrongTypeOrAnEmptyCellDoesNothing) {
    BigBlockInfoTuto* box = make(BLOCK_STRONG_BOX, 2, 2);
    ASSERT_NE(box, nullptr);
    // The three calls miss in different ways: a bush hit on a strong box, a hit on an empty cell,
    // and one with the column below and the row above the board.
    hit(BLOCK_BUSH, 2, 2);
    hit(BLOCK_STRONG_BOX, 6, 6);
    hit(BLOCK_STRONG_BOX, -1, 9);
    EXPECT_EQ(box->m_nHp, 5);
    // A hit that misses must not set the time either, or it would make the throttle refuse a real
    // hit that follows within 100 ms.
    EXPECT_EQ(box->m_lLastHitTime, 0);
    EXPECT_EQ(box->m_pSprite->frameName(), "block_special_strongbox_01.png");
}

TEST_F(DemoBoardBigBlocksTest, ACookieOvenShowsItsOpenPictureAfterEveryHit) {
    BigBlockInfoTuto* oven = make(BLOCK_COOKIE_CABINET, 3, 3);
    ASSERT_NE(oven, nullptr);
    // The oven starts with 11 points and picture 02. Ten hits leave 10 down to 1 point and show
    // picture 01 each time; the eleventh breaks it.
    for (int left = 10; left >= 1; --left) {
        hit(BLOCK_COOKIE_CABINET, 3, 3);
        ASSERT_EQ(oven->m_nHp, left);
        ASSERT_NE(oven->m_pSprite, nullptr);
        EXPECT_EQ(oven->m_pSprite->frameName(), "block_special_cookieoven_01.png");
        step(kFramesBetweenHits);
    }
    hit(BLOCK_COOKIE_CABINET, 4, 4);
    EXPECT_FALSE(listed(oven));
}

// ---- the cake ------------------------------------------------------------------------------

TEST_F(DemoBoardBigBlocksTest, ACakeHitKnocksDownTheFuseOfItsKind) {
    struct FuseCase {
        int kind;
        std::vector<int> bits;  // the fuse each hit in turn takes; 0 none
    };
    // Each of the kinds 1 to 4 owns two fuses whose bits lie four places apart, such as 8 and 128
    // for kind 1. The lower bit goes first, and with both down a further hit of that kind takes
    // nothing. Kinds 5 and 6 own none.
    const FuseCase cases[] = {
        {1, {8, 128, 0}},
        {2, {2, 32, 0}},
        {3, {1, 16, 0}},
        {4, {4, 64, 0}},
        {5, {0}},
        {6, {0}},
    };
    for (const FuseCase& fc : cases) {
        SCOPED_TRACE(fc.kind);
        board()->ClearMap();
        for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
            for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) board()->m_bUseBlock[r][c] = true;
        }
        auto* cake = dynamic_cast<DynamiteBlockTuto*>(make(BLOCK_DYNAMITE_CAKE, 4, 1));
        ASSERT_NE(cake, nullptr);
        int standing = 0xFF;
        for (int bit : fc.bits) {
            hit(BLOCK_DYNAMITE_CAKE, 5, 2, fc.kind);
            // `m_nActionState` holds the fuses now falling and is set by the hit itself.
            // `m_nState` holds the standing ones and loses the bit only when the fall has ended.
            EXPECT_EQ(cake->m_nActionState, bit);
            step(kFuseFallFrames);
            standing &= ~bit;
            EXPECT_EQ(cake->m_nState, standing);
            EXPECT_EQ(cake->m_nActionState, 0);
            // The points lost equal the fuses down. For kind 1, 255 becomes 247 and then 119, two
            // bits are missing and 6 points remain; the third hit leaves both numbers alone.
            EXPECT_EQ(cake->m_nHp, 8 - __builtin_popcount(0xFF & ~standing));
        }
        EXPECT_TRUE(listed(cake));
        EXPECT_EQ(cake->m_pSprite->frameName(), "block_special_cake.png");
    }
}

TEST_F(DemoBoardBigBlocksTest, AFallenFuseShowsItsKnockedDownPictureWithASpark) {
    auto* cake = dynamic_cast<DynamiteBlockTuto*>(make(BLOCK_DYNAMITE_CAKE, 2, 2));
    ASSERT_NE(cake, nullptr);
    const Node* standing = fuse(cake, 8);
    ASSERT_NE(standing, nullptr);
    // Position and depth are copied now, because the fall ends by putting another node in this
    // one's place.
    const Vec2 at = standing->position();
    const int z = standing->localZOrder();
    EXPECT_EQ(frameOf(standing), "block_special_cake_01.png");
    hit(BLOCK_DYNAMITE_CAKE, 2, 2, 1);
    // The first of these 13 frames starts the action with no time elapsed; the other 12 make up
    // 0.2 s, the end of the first squeeze.
    step(1 + 12);
    EXPECT_FLOAT_EQ(standing->scaleX(), 0.9f);
    EXPECT_FLOAT_EQ(standing->scaleY(), 1.2f);
    step(kFuseFallFrames - 13);
    const Node* fallen = fuse(cake, 8);
    ASSERT_NE(fallen, nullptr);
    EXPECT_NE(fallen, standing);
    EXPECT_EQ(frameOf(fallen), "block_special_cake_02.png");
    EXPECT_EQ(fallen->position(), at);
    EXPECT_EQ(fallen->localZOrder(), z);
    EXPECT_NE(fallen->childByName("Light"), nullptr);
}

TEST_F(DemoBoardBigBlocksTest, AKindZeroHitTakesAStandingFuseAtRandom) {
    auto* cake = dynamic_cast<DynamiteBlockTuto*>(make(BLOCK_DYNAMITE_CAKE, 2, 2));
    ASSERT_NE(cake, nullptr);
    for (int n = 0; n < 8; ++n) {
        const int before = cake->m_nState;
        const int falling = cake->m_nActionState;
        hit(BLOCK_DYNAMITE_CAKE, 3, 3, 0);
        // Hits come 12 frames apart while a fall takes about 30, so several fuses fall at once.
        // Masking out the bits that were falling before leaves just the one this hit took.
        const int taken = cake->m_nActionState & ~falling;
        EXPECT_EQ(__builtin_popcount(taken), 1) << n;
        EXPECT_NE(before & taken, 0) << "a standing fuse";
        EXPECT_EQ(falling & taken, 0) << "not one already falling";
        step(kFramesBetweenHits);
    }
    // Down and falling fuses together make up all eight. The last ones are still falling here, so
    // neither value alone would be complete.
    EXPECT_EQ(cake->m_nActionState | (0xFF & ~cake->m_nState), 0xFF);
    // Every fuse is down or falling: a further hit is refused.
    const int hp = cake->m_nHp;
    hit(BLOCK_DYNAMITE_CAKE, 3, 3, 0);
    EXPECT_EQ(cake->m_nHp, hp);
}

TEST_F(DemoBoardBigBlocksTest, AfterItsEighthFuseTheCakeSparksAndLeavesASecondLater) {
    auto* cake = dynamic_cast<DynamiteBlockTuto*>(make(BLOCK_DYNAMITE_CAKE, 4, 4));
    ASSERT_NE(cake, nullptr);
    for (int n = 0; n < 8; ++n) {
        hit(BLOCK_DYNAMITE_CAKE, 4, 4, 0);
        step(kFramesBetweenHits);
    }
    // Lets the last fuse finish its fall. The cake is still listed and its cells still taken after
    // this, since the last second only begins when that fuse is down.
    step(kFuseFallFrames);
    ASSERT_TRUE(listed(cake));
    int sparks = 0;
    for (Node* f : cake->m_pSprite->children()) {
        // Each fuse has swapped its "Light" child for one particle node by now, which makes eight
        // sparks in all.
        EXPECT_EQ(f->childByName("Light"), nullptr) << f->name();
        for (Node* child : f->children()) sparks += dynamic_cast<platform::ParticleNode*>(child) ? 1 : 0;
    }
    EXPECT_EQ(sparks, 8);
    EXPECT_EQ(board()->m_Block[4][4].m_eBlockType, BLOCK_DYNAMITE_CAKE);
    // One second is 60 frames; the two more leave room for the frame in which the wait starts.
    step(62);
    EXPECT_FALSE(listed(cake));
    for (int r = 4; r <= 5; ++r) {
        for (int c = 4; c <= 5; ++c) {
            EXPECT_EQ(board()->m_Block[r][c].m_eBlockType, 0) << c << "," << r;
            EXPECT_EQ(board()->m_Block[r][c].m_pSprite, nullptr);
        }
    }
}

TEST_F(DemoBoardBigBlocksTest, ACakeClearedWhileItsLastSecondRunsIsNotCalledBack) {
    auto* cake = dynamic_cast<DynamiteBlockTuto*>(make(BLOCK_DYNAMITE_CAKE, 4, 4));
    ASSERT_NE(cake, nullptr);
    for (int n = 0; n < 8; ++n) {
        hit(BLOCK_DYNAMITE_CAKE, 4, 4, 0);
        step(kFramesBetweenHits);
    }
    step(kFuseFallFrames + 10);  // within the last second
    ASSERT_TRUE(listed(cake));
    board()->ClearMap();
    EXPECT_TRUE(board()->m_vecBigBlock.empty());
    // Blocks laid in the cake's old cells after the clear: a late leaving would empty them.
    for (int r = 4; r <= 5; ++r) {
        for (int c = 4; c <= 5; ++c) {
            board()->m_bUseBlock[r][c] = true;
            putDemoBlock(board(), c, r, 2);
        }
    }
    // The strong box needs the flags of its four cells set, or its claim would be refused after
    // the clear.
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 2; ++c) board()->m_bUseBlock[r][c] = true;
    }
    BigBlockInfoTuto* other = make(BLOCK_STRONG_BOX, 1, 1);
    ASSERT_NE(other, nullptr);
    // 90 frames are 1.5 s, longer than what was left of the cake's last second. By then a callback
    // that had outlived the clear would have run and emptied the cells or changed the list.
    step(90);
    for (int r = 4; r <= 5; ++r) {
        for (int c = 4; c <= 5; ++c) {
            EXPECT_EQ(board()->m_Block[r][c].m_eBlockType, 2) << c << "," << r;
            EXPECT_NE(board()->m_Block[r][c].m_pSprite, nullptr);
        }
    }
    ASSERT_EQ(board()->m_vecBigBlock.size(), 1u);
    EXPECT_EQ(board()->m_vecBigBlock.front(), other);
}

}  // namespace
