// The demo board's obstacles that react to a hit with more than a lost hit point: the magic hat's
// bounces, lights, emptying and lids; the vase's crack, wobble and break; the pinwheel's wings and
// its colour bits; the cookie oven's cookies; the bird house's doors and birds, the cells its
// objects fly to and their landing; the bush's spread square, its flying pieces and the ice they
// leave.
//
// The tests put records and sprites into the cells as the builders leave them and call the
// obstacle operations the way the removals and the big blocks do.
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demo_board_fixture.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

using platform::Node;
using platform::SpriteNode;

// Local z order for the hats and the vase. The vase test expects the cracked picture to take over
// this value from the picture it replaces.
constexpr int kZHigh = 20;
constexpr const char* kHatFrame = "block_special_magichat_01.png";
constexpr const char* kVaseFrame = "block_special_bowl.png";
constexpr const char* kPinwheelFrame = "block_special_pinwheel_00.png";

// Frames from a call made between frames to the frame in which a step due `seconds` after it runs.
int framesTo(float seconds) { return int(seconds * 60.f + 0.5f) + 1; }

// Compares within an absolute tolerance. The default 0.01 suits positions and scales that have
// settled; the vase's wobble is sampled on a moving sprite and passes a wider 0.5.
bool near(float a, float b, float eps = 0.01f) { return std::fabs(a - b) <= eps; }

// The children of `parent` showing `frame`, in child order.
std::vector<SpriteNode*> childrenShowing(const Node* parent, const std::string& frame) {
    // Only direct children are looked at, and the pointers are not retained, so a result must not
    // be used after a step that may remove the sprite.
    std::vector<SpriteNode*> found;
    for (Node* child : parent->children()) {
        // Plain nodes fail the cast and are skipped, so a parent may hold children of mixed kinds.
        auto* sprite = dynamic_cast<SpriteNode*>(child);
        if (sprite && sprite->frameName() == frame) found.push_back(sprite);
    }
    return found;
}

// Gives each test a booted game and a demo board stripped to nothing. A test then builds its scene
// with put and drives the board's own operations, reading results from the public records and the
// node tree.
class DemoBoardFixedObstaclesTest : public velmora::test::DemoBoardFixture {
protected:
    void SetUp() override {
        // A fatal assertion in SetUp keeps the test body from running, so no test goes on to use a
        // null board after a failed boot.
        ASSERT_TRUE(bootGame());
        step(1);
        m_board = makeDemoBoard();
        step(1);
        // A bare board: every cell off and empty, so only what a test puts there counts.
        for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
            for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) {
                // The helper takes column before row, while the board's arrays are indexed
                // [row][column]. Mixing the two up still compiles, so check the order whenever a
                // cell is added.
                putDemoBlock(m_board, c, r, 0, 0, 0, 0, nullptr);
                m_board->m_bUseBlock[r][c] = false;
                m_board->m_bMoveLock[r][c] = false;
                m_board->m_bTargetCell[r][c] = false;
            }
        }
    }

    // Places a record, and a sprite if a frame is given, and turns the cell on. Passing nullptr as
    // the frame is for tests that look only at the record. The arguments are column then row, the
    // reverse of the arrays.
    SpriteNode* put(int col, int row, int type, int hp = 0, const char* frame = kDemoBlockFrame, int z = kDemoBlockZ) {
        SpriteNode* sprite = putDemoBlock(m_board, col, row, type, 0, 0, hp, frame, z);
        // SetUp switched the cell off, and an unused cell is passed over when targets are chosen,
        // so it has to be switched on here.
        m_board->m_bUseBlock[row][col] = true;
        return sprite;
    }

    PuzzlePlaytuto* m_board = nullptr;
};

// ---- the magic hat ------------------------------------------------------------------------------

TEST_F(DemoBoardFixedObstaclesTest, ThreeHatHitsBounceWithLightsThenEmptyAndEveryHatGetsItsLid) {
    // Two hats are needed: this one takes the hits, while the one at (1, 1) is too far from (5, 4)
    // to be hit and shows that the lids reach hats that were left alone.
    SpriteNode* hat = put(4, 4, BLOCK_MAGIC_HAT, 3, kHatFrame, kZHigh);
    SpriteNode* other = put(1, 1, BLOCK_MAGIC_HAT, 3, kHatFrame, kZHigh);
    ASSERT_NE(hat, nullptr);
    ASSERT_NE(other, nullptr);
    // A plain block beside the hat, whose match hits it through the neighbour path.
    put(5, 4, BLOCK_COLOR_2);

    // What one hit should leave behind: the remaining hit points and the frames of the two lights,
    // which change with each stage.
    struct Stage {
        int hpAfter;
        const char* light1;
        const char* light2;
    };
    const Stage stages[] = {{2, "block_special_magichat_02.png", "block_special_magichat_02_b.png"},
                            {1, "block_special_magichat_03.png", "block_special_magichat_03_b.png"}};
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.hpAfter);
        // The call names the plain block's cell, not the hat's. The hat at (4, 4) loses its point
        // because it is the left neighbour of (5, 4).
        m_board->Check_BlockAround_Crash(5, 4, 0.f, true);
        EXPECT_EQ(m_board->m_Block[4][4].m_nHp, s.hpAfter);
        // Action tag 336 marks the bounce and 337 the emptying. Both are looked up by tag to tell
        // which reaction is running.
        ASSERT_NE(hat->actionByTag(336), nullptr) << "the bounce runs";
        auto* l1 = dynamic_cast<SpriteNode*>(hat->childByName("Tag_Light_1"));
        auto* l2 = dynamic_cast<SpriteNode*>(hat->childByName("Tag_Light_2"));
        ASSERT_NE(l1, nullptr);
        ASSERT_NE(l2, nullptr);
        EXPECT_EQ(l1->frameName(), s.light1);
        EXPECT_EQ(l2->frameName(), s.light2);
        // Right after the hit the second light is present but fully transparent.
        EXPECT_EQ(l2->opacity(), 0);
        EXPECT_EQ(childrenShowing(hat, s.light1).size(), 1u) << "the old lights are replaced";

        // A second hit while the bounce runs is lost.
        step(framesTo(0.2f));
        // Called directly this time, so that the hit is refused by the hat operation itself and
        // not by the neighbour search before it.
        m_board->Action_For_MagicHat(4, 4);
        EXPECT_EQ(m_board->m_Block[4][4].m_nHp, s.hpAfter);
        // framesTo(0.2) is int(12.5) + 1 = 13 frames and framesTo(0.3) is int(18.5) + 1 = 19, so
        // 32 frames have passed since the hit and the bounce must be over.
        step(framesTo(0.3f));
        EXPECT_EQ(hat->actionByTag(336), nullptr);
        // The bounce has to end exactly at the cell's position and at scale 0.5, or repeated hits
        // would make the hat drift or change size.
        EXPECT_TRUE(near(hat->position().x, m_board->m_posCell[4][4].x));
        EXPECT_TRUE(near(hat->position().y, m_board->m_posCell[4][4].y));
        EXPECT_TRUE(near(hat->scaleX(), 0.5f));
    }

    // Both values are taken before the third hit, so the later checks measure only what the
    // emptying changes.
    const int zBefore = hat->localZOrder();
    const std::size_t boardChildren = m_board->children().size();
    m_board->Check_BlockAround_Crash(5, 4, 0.f, true);
    EXPECT_EQ(m_board->m_Block[4][4].m_nHp, 3) << "an emptied hat is full again";
    // This flag belongs to the board, not to one hat, and it drops at the moment of the third hit,
    // well before the lids appear.
    EXPECT_FALSE(m_board->getIsCanBreakMagicHat());
    EXPECT_NE(hat->actionByTag(337), nullptr);
    EXPECT_NE(hat->childByName("Name_MagicHat_Front"), nullptr);
    // The hat is raised by one z step while it empties.
    EXPECT_EQ(hat->localZOrder(), zBefore + 1);
    m_board->Action_For_MagicHat(4, 4);
    EXPECT_EQ(m_board->m_Block[4][4].m_nHp, 3) << "a hit while the emptying runs is lost";

    // framesTo(2.5) gives 151 frames, enough for the emptying to finish, its front piece to go and
    // the lids to become fully opaque.
    step(framesTo(2.5f));
    for (SpriteNode* h : {hat, other}) {
        auto* lid = dynamic_cast<SpriteNode*>(h->childByName("Tag_Cover"));
        ASSERT_NE(lid, nullptr);
        EXPECT_EQ(lid->frameName(), "block_special_magichat_04.png");
        EXPECT_EQ(lid->localZOrder(), 10);
        EXPECT_EQ(lid->opacity(), 255);
        EXPECT_TRUE(near(lid->position().x, h->contentSize().width * 0.5f));
        // The lid's position lies half its own height below the hat's top, and the line above
        // centres it across the width.
        EXPECT_TRUE(near(lid->position().y, h->contentSize().height - lid->contentSize().height * 0.5f));
        EXPECT_EQ(h->childByName("Tag_Light_1"), nullptr);
        EXPECT_EQ(h->childByName("Tag_Light_2"), nullptr);
    }
    EXPECT_EQ(hat->childByName("Name_MagicHat_Front"), nullptr);
    EXPECT_EQ(m_board->children().size(), boardChildren) << "no block is thrown";
    EXPECT_TRUE(m_board->Get_PossibleIndexThrowBlock_For_MagicHat(3).empty());

    // The hats are no longer hittable: a fourth hit through the neighbour path changes nothing.
    m_board->Check_BlockAround_Crash(5, 4, 0.f, true);
    // The value 3 alone would not prove the refusal, since a refill also ends at 3. The two tag
    // checks below show that neither a bounce nor an emptying was started.
    EXPECT_EQ(m_board->m_Block[4][4].m_nHp, 3);
    EXPECT_EQ(hat->actionByTag(336), nullptr);
    EXPECT_EQ(hat->actionByTag(337), nullptr);
    // Lids are not added twice.
    m_board->Create_Cover_For_MagicHat();
    EXPECT_EQ(childrenShowing(hat, "block_special_magichat_04.png").size(), 1u);
}

// ---- the vase -----------------------------------------------------------------------------------

TEST_F(DemoBoardFixedObstaclesTest, AVaseCracksAndWobblesOnItsFirstHitAndEmptiesItsCellOnTheSecond) {
    SpriteNode* vase = put(4, 4, BLOCK_VASE, 2, kVaseFrame, kZHigh);
    ASSERT_NE(vase, nullptr);
    // The 0.2 s delay does not hold back the record or the picture: the checks below run before
    // any frame is stepped and already find one hit point and the cracked frame.
    m_board->Action_For_Vase(4, 4, 0.2f);
    // A reference into the board's array, so the same name shows the cleared record after the
    // second hit.
    const BlockTypeTuto& cell = m_board->m_Block[4][4];
    EXPECT_EQ(cell.m_nHp, 1);
    // The crack is a new sprite stored in the record, so the pointer named vase must not be used
    // from here on.
    SpriteNode* cracked = cell.m_pSprite;
    ASSERT_NE(cracked, nullptr);
    EXPECT_EQ(cracked->frameName(), "block_special_bowl_02.png");
    EXPECT_EQ(cracked->parent(), m_board);
    EXPECT_EQ(cracked->localZOrder(), kZHigh);
    EXPECT_TRUE(near(cracked->scaleX(), 0.5f));
    EXPECT_TRUE(near(cracked->position().x, m_board->m_posCell[4][4].x));
    EXPECT_TRUE(childrenShowing(m_board, kVaseFrame).empty()) << "the old picture leaves";

    step(framesTo(0.1f));
    // Seven frames after the hit the vase leans 20 degrees. The side is left open by taking the
    // absolute value, and the time is still short of the 0.2 s delay, so the wobble does not wait
    // for it.
    EXPECT_TRUE(near(std::fabs(cracked->rotation()), 20.f, 0.5f)) << cracked->rotation();
    step(framesTo(0.4f));
    EXPECT_TRUE(near(cracked->rotation(), 0.f));

    // The second hit: the cell is empty at once, the picture goes after the hit's delay + 0.3 s.
    m_board->m_MoveInfo[4][4].m_nGravity = 201;
    // The move record is filled as if the cell were in mid fall. Without this the idle values
    // checked below could simply be left over from before the hit.
    m_board->m_MoveInfo[4][4].m_bMoving = true;
    m_board->Action_For_Vase(4, 4, 0.2f);
    EXPECT_EQ(cell.m_eBlockType, 0);
    EXPECT_EQ(cell.m_nHp, 0);
    // The record lets go of the sprite at once while the board node still holds it as a child,
    // which is why the cracked pointer can be read a little longer.
    EXPECT_EQ(cell.m_pSprite, nullptr);
    EXPECT_EQ(m_board->m_MoveInfo[4][4].m_nGravity, MoveInfoTuto::kIdleGravity);
    EXPECT_FALSE(m_board->m_MoveInfo[4][4].m_bMoving);
    step(framesTo(0.4f));
    // 25 frames are about 0.42 s, still short of 0.2 + 0.3 = 0.5 s. The next 13 frames bring the
    // total to 38, about 0.63 s.
    EXPECT_EQ(cracked->parent(), m_board) << "still there before delay + 0.3 s";
    step(framesTo(0.2f));
    // Searched by frame name and not through the cracked pointer, because the sprite may be freed
    // once its parent drops it.
    EXPECT_EQ(childrenShowing(m_board, "block_special_bowl_02.png").size(), 0u);
}

// ---- the pinwheel -------------------------------------------------------------------------------

TEST_F(DemoBoardFixedObstaclesTest, APinwheelOfFourColoursGetsFourWingsAndIsCompleteAfterFourMatchColours) {
    // The number of block colours in play decides how many wings are made and which mask counts as
    // complete, so it must be set before the wings are built.
    m_board->m_nBlockKindCount = 4;
    SpriteNode* pinwheel = put(4, 4, BLOCK_PINWHEEL, 0, kPinwheelFrame);
    ASSERT_NE(pinwheel, nullptr);
    m_board->Make_PinWheel_Wing_setting(pinwheel);
    m_board->Make_PinWheel_Wing_setting(pinwheel);  // the wings there are kept, none added twice
    ASSERT_EQ(pinwheel->children().size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        auto* wing = dynamic_cast<SpriteNode*>(pinwheel->childByName("tag_wing_" + std::to_string(k)));
        ASSERT_NE(wing, nullptr) << k;
        EXPECT_EQ(wing->frameName(), "block_special_pinwheel_white0" + std::to_string(k) + ".png");
        // Gives -9 to -6 for wings 1 to 4: below zero for each wing and rising with its number.
        EXPECT_EQ(wing->localZOrder(), k - 10);
        // The wings share the full circle evenly: with four colours each is turned 360 / 4 = 90
        // degrees further than the one before.
        EXPECT_TRUE(near(wing->rotation(), 90.f * float(k - 1)));
    }

    BlockTypeTuto& cell = m_board->m_Block[4][4];
    // Colour 3 colours wing 3, sets bit 4 and spins the pinwheel once round in 1 s.
    EXPECT_FALSE(m_board->Update_PinWheel_Wing_setting(cell, 3, false));
    // For a pinwheel m_nHp is a bit mask of coloured wings, not a count of hits left. Colour k
    // sets the bit worth 2 to the power k - 1, so colour 3 sets 4.
    EXPECT_EQ(cell.m_nHp, 4);
    EXPECT_EQ(dynamic_cast<SpriteNode*>(pinwheel->childByName("tag_wing_3"))->frameName(),
              "block_special_pinwheel_color03.png");
    step(framesTo(1.0f));
    // The rotation rests at 360 and is not wound back to 0 after the turn.
    EXPECT_TRUE(near(pinwheel->rotation(), 360.f));

    struct Hit {
        int colour;
        bool complete;
        int bits;
    };
    // Starting from mask 4: colour 3 is already there, 5 lies outside the four colours, 1 adds 1
    // to make 5, 2 adds 2 to make 7, a second 1 changes nothing, and 4 adds 8 to make 15, the full
    // mask, which alone returns true.
    const Hit hits[] = {{3, false, 4}, {5, false, 4}, {1, false, 5}, {2, false, 7}, {1, false, 7}, {4, true, 15}};
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.colour);
        EXPECT_EQ(m_board->Update_PinWheel_Wing_setting(cell, h.colour, false), h.complete);
        EXPECT_EQ(cell.m_nHp, h.bits);
    }
}

TEST_F(DemoBoardFixedObstaclesTest, AMatchBesideAFivecolourPinwheelColoursItsWingAndTheLastOneRemovesIt) {
    m_board->m_nBlockKindCount = 5;
    SpriteNode* pinwheel = put(4, 4, BLOCK_PINWHEEL, 0, kPinwheelFrame);
    ASSERT_NE(pinwheel, nullptr);
    m_board->Make_PinWheel_Wing_setting(pinwheel);
    ASSERT_EQ(pinwheel->children().size(), 5u);
    // Five wings stand 360 / 5 = 72 degrees apart, so the fifth is at 4 * 72 = 288.
    EXPECT_TRUE(near(dynamic_cast<SpriteNode*>(pinwheel->childByName("tag_wing_5"))->rotation(), 288.f));

    // Only the mask is set here. The wing pictures are not touched, since the removal is decided
    // by the record.
    m_board->m_Block[4][4].m_nHp = 15;  // wings 1 to 4 coloured
    put(4, 3, BLOCK_COLOR_3);
    // Colour 3 stands for bit 4, which 15 already holds, so the mask stays incomplete and the
    // pinwheel survives.
    m_board->Check_BlockAround_Crash(4, 3, 0.f, true);
    EXPECT_EQ(m_board->m_Block[4][4].m_eBlockType, BLOCK_PINWHEEL) << "a repeated colour leaves it";
    put(4, 3, BLOCK_COLOR_5);
    // Colour 5 adds 16 to 15 and completes the mask of five wings.
    m_board->Check_BlockAround_Crash(4, 3, 0.f, true);
    EXPECT_EQ(m_board->m_Block[4][4].m_eBlockType, 0) << "at mask 31 the caller removes it";
}

TEST_F(DemoBoardFixedObstaclesTest, TheWingBitOperationsFollowTheirTables) {
    m_board->m_nBlockKindCount = 4;
    // The full mask for k wings is 2 to the power k, less 1, so 3 gives 7. Values outside 1 to 6
    // give 0.
    const std::pair<int, int> masks[] = {{0, 0}, {1, 1}, {3, 7}, {5, 31}, {6, 63}, {7, 0}, {-1, 0}};
    for (const auto& m : masks) EXPECT_EQ(PuzzlePlaytuto::calculator_Bin_to_Dex(m.first), m.second) << m.first;
    // The bit of a single wing: 3 gives 4 and 6 gives 32, while 0 and 7 have no bit and give 0.
    const std::pair<int, int> bits[] = {{0, 0}, {1, 1}, {3, 4}, {6, 32}, {7, 0}};
    for (const auto& b : bits) EXPECT_EQ(PuzzlePlaytuto::calculator_Temp_Bin_to_Dex(b.first), b.second) << b.first;
    // Adding a wing joins its bit to the mask without counting it twice: 5 is wings 1 and 3, so
    // wing 2 makes 7, wing 3 leaves 5, and 7, having no bit, also leaves 5.
    EXPECT_EQ(PuzzlePlaytuto::setHp_for_Add_HP(5, 2), 7);
    EXPECT_EQ(PuzzlePlaytuto::setHp_for_Add_HP(5, 3), 5);
    EXPECT_EQ(PuzzlePlaytuto::setHp_for_Add_HP(5, 7), 5);
    struct Fill {
        int k, bits;
        bool white;
    };
    // Despite the name, true means the wing is still white. For {4, 7} bit 8 is missing from 7, so
    // it is white; wing 5 is refused even with an empty mask, because only four colours are in
    // play.
    const Fill fills[] = {{3, 0, true}, {3, 4, false}, {5, 0, false}, {0, 63, true}, {4, 7, true}};
    for (const Fill& f : fills) EXPECT_EQ(m_board->IsColor_Fill(f.k, f.bits), f.white) << f.k << " " << f.bits;
}

// ---- the cookie oven ----------------------------------------------------------------------------

TEST_F(DemoBoardFixedObstaclesTest, CookiesFillTheLowerAndUpperShelfInTurnFromTheLeftSlot) {
    // The two numbers differ only when more is asked than fits: two shelves of five slots hold 10
    // cookies, so 12 is cut to 10.
    struct Case {
        int asked;
        std::size_t made;
    };
    for (const Case& k : {Case{3, 3}, Case{10, 10}, Case{12, 10}, Case{0, 0}}) {
        SCOPED_TRACE(k.asked);
        // A fresh oven for each case, so cookies from an earlier case cannot enter the count.
        SpriteNode* oven = SpriteNode::createWithFrameName("block_special_cookieoven_01.png");
        ASSERT_NE(oven, nullptr);
        m_board->addChild(oven);
        m_board->Make_Cookie_For_Cabinet(oven, k.asked);
        const auto cookies = childrenShowing(oven, "block_special_cookieoven_03.png");
        ASSERT_EQ(cookies.size(), k.made);
        const float mid = oven->contentSize().width * 0.5f;
        // Offsets from the oven's middle in filling order, outer slots before inner ones. Cookies
        // come in pairs: i / 2 picks the slot and i % 2 the shelf. Cookie 3 therefore goes to slot
        // 1, at +36 on the upper shelf at 112, with z order 2.
        const float slotX[] = {-36.f, 36.f, -18.f, 18.f, 0.f};
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            EXPECT_EQ(cookies[i]->name(), "Tag_Cookie");
            EXPECT_TRUE(near(cookies[i]->position().x, mid + slotX[i / 2])) << i;
            EXPECT_TRUE(near(cookies[i]->position().y, i % 2 == 0 ? 60.f : 112.f)) << i;
            EXPECT_EQ(cookies[i]->localZOrder(), int(i / 2) + 1) << i;
        }
    }
}

// ---- the bird house -----------------------------------------------------------------------------

TEST_F(DemoBoardFixedObstaclesTest, ThreeBirdsSitAtTheirDoorsTheThirdMirroredAndTheNewestArrives) {
    SpriteNode* oven = SpriteNode::createWithFrameName("block_special_doughnutoven_01.png");
    ASSERT_NE(oven, nullptr);
    m_board->addChild(oven);
    m_board->Make_Bird_For_BirdHouse(3, oven);
    const auto doors = childrenShowing(oven, "block_special_doughnutoven_04_2.png");
    const auto birds = childrenShowing(oven, "block_special_doughnutoven_04.png");
    ASSERT_EQ(doors.size(), 3u);
    ASSERT_EQ(birds.size(), 3u);
    // Child order matters here because both lists are read in that order, and door k is later
    // compared together with bird k.
    EXPECT_EQ(oven->children().front(), doors[0]) << "each door before its bird";
    EXPECT_EQ(doors[2]->scaleY(), 0.f) << "the newest door unfolds";
    // The start of the arrival is checked before any frame is stepped; half a second later the
    // same bird must rest at 70.
    EXPECT_TRUE(near(birds[2]->position().y, 125.f)) << "the newest bird drops in";
    step(framesTo(0.5f));

    const float w = oven->contentSize().width;
    // Resting places: the x values are fractions of the house's width, the y values are plain
    // units, and across is the bird's horizontal scale, with -1 for mirrored.
    struct Place {
        float doorX, doorY, birdX, birdY, across;
    };
    // The third place mirrors the first about the middle: 0.75 is 1 - 0.25 and 0.78 is 1 - 0.22.
    // The middle pair sits lower.
    const Place places[] = {{0.25f, 140.f, 0.22f, 70.f, 1.f}, {0.5f, 110.f, 0.47f, 55.f, 1.f},
                            {0.75f, 140.f, 0.78f, 70.f, -1.f}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // With the anchor at y 1 the door's top edge stays put while its vertical scale grows from
        // 0 to 1.
        EXPECT_TRUE(near(doors[k]->anchorPoint().y, 1.f));
        EXPECT_TRUE(near(doors[k]->position().x, places[k].doorX * w));
        EXPECT_TRUE(near(doors[k]->position().y, places[k].doorY));
        EXPECT_TRUE(near(doors[k]->scaleY(), 1.f));
        EXPECT_TRUE(near(birds[k]->position().x, places[k].birdX * w));
        EXPECT_TRUE(near(birds[k]->position().y, places[k].birdY));
        EXPECT_TRUE(near(birds[k]->scaleX(), places[k].across));
    }

    // Counts just outside the range 1 to 3 add neither a door nor a bird.
    for (int count : {0, 4}) {
        SpriteNode* bare = SpriteNode::createWithFrameName("block_special_doughnutoven_01.png");
        m_board->addChild(bare);
        m_board->Make_Bird_For_BirdHouse(count, bare);
        EXPECT_TRUE(bare->children().empty()) << count;
    }
}

TEST_F(DemoBoardFixedObstaclesTest, BirdHouseObjectsGoToTheLastThreeCandidatesFromTheBottomAndLockThem) {
    // Candidates in rows 1 and 2; the other used cells are not free, for one reason each.
    for (const auto& cell : {std::pair<int, int>{0, 1}, {2, 1}, {4, 1}, {3, 2}, {5, 2}}) {
        // The colours differ on purpose of coverage: the columns give offsets 0, 2, 0, 3 and 1, so
        // the choice cannot depend on one colour.
        put(cell.first, cell.second, BLOCK_COLOR_1 + cell.first % 4);
    }
    put(6, 2, BLOCK_EMPTY, 0, nullptr);  // empty, but already aimed at
    m_board->m_bTargetCell[2][6] = true;
    put(0, 3, BLOCK_COLOR_1);
    m_board->m_bMoveLock[3][0] = true;
    put(1, 3, 9);  // a stone tile
    put(2, 3, BLOCK_COLOR_2);
    m_board->m_Block[3][2].m_eSpecialType = SPECIAL_BOMB;
    put(3, 3, BLOCK_COLOR_3);
    m_board->m_Block[3][3].m_nTopType = 1;

    // Five cells qualify and three are wanted. Row 3 is searched to no effect, as its four cells
    // are refused; row 2 supplies two and row 1 the last one.
    const auto targets = m_board->Get_PossiblePos_Mission30_For_BirdHouse();
    ASSERT_EQ(targets.size(), 3u);
    // The two cells of the highest row come first, in either order; the third from row 1.
    std::set<std::pair<int, int>> firstTwo = {{int(targets[0].x), int(targets[0].y)},
                                              {int(targets[1].x), int(targets[1].y)}};
    // Compared as a set, because the order of two cells within one row is not fixed.
    EXPECT_EQ(firstTwo, (std::set<std::pair<int, int>>{{3, 2}, {5, 2}}));
    EXPECT_EQ(int(targets[2].y), 1);
    // Counts rows 0 to 2 only: the test itself locked a cell in row 3, which would otherwise spoil
    // the total.
    int locked = 0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) locked += m_board->m_bMoveLock[r][c] ? 1 : 0;
    }
    EXPECT_EQ(locked, 3);
    // A target carries the column in x and the row in y, so the indices are swapped when the
    // arrays are read.
    for (const auto& t : targets) EXPECT_TRUE(m_board->m_bMoveLock[int(t.y)][int(t.x)]);

    // With no free cell nothing is chosen.
    for (int r = 0; r < PuzzlePlaytuto::kRows; ++r) {
        for (int c = 0; c < PuzzlePlaytuto::kCols; ++c) m_board->m_bUseBlock[r][c] = false;
    }
    EXPECT_TRUE(m_board->Get_PossiblePos_Mission30_For_BirdHouse().empty());
}

TEST_F(DemoBoardFixedObstaclesTest, ABirdHouseObjectLandsAsADropObjectOnTheBoardNodeOrTheOldSpritesPlace) {
    // An empty cell: the object goes onto the board node, which is the demo board's block layer.
    put(2, 3, BLOCK_EMPTY, 0, nullptr);
    // A plain block on another parent: the object takes that parent and its place.
    SpriteNode* old = put(6, 5, BLOCK_COLOR_4);
    ASSERT_NE(old, nullptr);
    Node* layer = Node::create();
    m_board->addChild(layer);
    // The parent's reference goes away on removal, so this extra one keeps the sprite alive until
    // the new layer holds it.
    old->retain();
    old->removeFromParent();
    layer->addChild(old, 3);
    old->release();
    // A position unlike any cell's centre would betray an object placed by its cell instead of by
    // the old sprite.
    old->setPosition(platform::Vec2(7.f, 9.f));

    // One landing: the cell, the node that should own the new sprite and the spot where it should
    // stand.
    struct Landing {
        int col, row;
        Node* parent;
        platform::Vec2 at;
    };
    const Landing landings[] = {{2, 3, m_board, m_board->m_posCell[3][2]}, {6, 5, layer, platform::Vec2(7.f, 9.f)}};
    for (const Landing& l : landings) {
        SCOPED_TRACE(l.col);
        // The lock, the moving flag and one match mark are all set to the opposite of what the
        // landing must leave, so each check below proves a change.
        m_board->m_bMoveLock[l.row][l.col] = true;
        m_board->setMoving(false);
        m_board->m_bMatchChecked[0][0] = true;
        // Hiding comes before the change, as it does for a flying object. Both calls take row
        // before column, the reverse of put.
        m_board->HideOriginalBlock_For_BirdHouse(l.row, l.col);
        m_board->ChangeBlockMissionA_For_BirdHouse(l.row, l.col);
        const BlockTypeTuto& cell = m_board->m_Block[l.row][l.col];
        ASSERT_NE(cell.m_pSprite, nullptr);
        EXPECT_EQ(cell.m_pSprite->frameName(), "object_mission_a.png");
        EXPECT_EQ(cell.m_pSprite->parent(), l.parent);
        EXPECT_TRUE(near(cell.m_pSprite->position().x, l.at.x));
        EXPECT_TRUE(near(cell.m_pSprite->position().y, l.at.y));
        EXPECT_TRUE(near(cell.m_pSprite->scaleX(), 0.5f));
        // The new sprite takes the old one's parent and position but not its z order: the old
        // block was added at 3, the object stands at 10.
        EXPECT_EQ(cell.m_pSprite->localZOrder(), 10);
        EXPECT_EQ(cell.m_pSprite->opacity(), 255);
        EXPECT_EQ(cell.m_eBlockType, BLOCK_DROP_OBJECT_1);
        EXPECT_FALSE(m_board->m_bMoveLock[l.row][l.col]);
        EXPECT_TRUE(m_board->getMoving());
        EXPECT_FALSE(m_board->m_bMatchChecked[0][0]);
    }
    ASSERT_EQ(layer->children().size(), 1u) << "the old block leaves";
    EXPECT_EQ(layer->children().front(), m_board->m_Block[5][6].m_pSprite);

    // An old sprite outside the tree: the board only moves again.
    SpriteNode* loose = put(1, 1, BLOCK_COLOR_1);
    // Nothing in the tree holds the sprite after its removal, so this reference keeps the record's
    // pointer valid during the call.
    loose->retain();
    loose->removeFromParent();
    m_board->setMoving(false);
    m_board->ChangeBlockMissionA_For_BirdHouse(1, 1);
    EXPECT_TRUE(m_board->getMoving());
    EXPECT_EQ(m_board->m_Block[1][1].m_eBlockType, BLOCK_COLOR_1);
    EXPECT_EQ(m_board->m_Block[1][1].m_pSprite, loose);
    // The record is cleared before the release, otherwise the board would be left with a pointer
    // to a sprite that may be gone.
    m_board->m_Block[1][1].m_pSprite = nullptr;
    loose->release();
}

// ---- the bush -----------------------------------------------------------------------------------

TEST_F(DemoBoardFixedObstaclesTest, ABushInTheCornerSpreadsOverItsOwnCellsAndTheTakingNeighboursOnly) {
    // The pink box's own cells are off and typed as the box: they are taken all the same.
    put(0, 0, BLOCK_BUSH, 0, nullptr);
    // A bush fills two by two cells: the anchor at (0, 0) carries BLOCK_BUSH and the other three
    // are parts.
    put(1, 0, BLOCK_BUSH_PART, 0, nullptr);
    put(0, 1, BLOCK_BUSH_PART, 0, nullptr);
    put(1, 1, BLOCK_BUSH_PART, 0, nullptr);
    for (int c : {0, 1}) {
        for (int r : {0, 1}) m_board->m_bUseBlock[r][c] = false;
    }
    put(2, 1, BLOCK_COLOR_1, 0, nullptr);     // taken
    put(1, 2, BLOCK_EMPTY, 0, nullptr);       // taken
    put(0, 2, BLOCK_POST_BOX, 0, nullptr);    // refused
    put(2, 2, BLOCK_MAGIC_HAT, 3, nullptr);   // refused
    // (2, 0) stays off the board.

    const auto cells = m_board->Get_PossiblePos_Mission20_For_Bush(0, 0);
    std::vector<std::pair<int, int>> got;
    for (const auto& p : cells) got.push_back({int(p.x), int(p.y)});
    // The order is checked as well: row by row from the top, with the column rising inside each
    // row.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}));
}

TEST_F(DemoBoardFixedObstaclesTest, BushPiecesFlyOnTheBoardNodeAndLeaveIceOfLevelTwoOnEveryCell) {
    // An old ice piece of level 1 under one cell: the new ice takes its place.
    SpriteNode* oldIce = SpriteNode::createWithFrameName("tile_ice_a0001.png");
    ASSERT_NE(oldIce, nullptr);
    oldIce->setPosition(m_board->m_posCell[4][4]);
    m_board->addChild(oldIce, 2);
    // The record must point at the sprite just added, since the bush operations find the old ice
    // through the cell's record.
    m_board->m_Ice[4][4] = Object_Ice_TypeTuto{oldIce, ICE_ICE, 1};

    // A pink box with its anchor at (3, 3), spread as its break does: from its centre.
    for (int c = 2; c <= 5; ++c) {
        // Sixteen plain cells fill columns and rows 2 to 5, the whole reach of an anchor at (3,
        // 3). The bush cells below then overwrite the middle four.
        for (int r = 2; r <= 5; ++r) put(c, r, BLOCK_COLOR_2, 0, nullptr);
    }
    put(3, 3, BLOCK_BUSH, 5, nullptr);
    for (const auto& p : {std::pair<int, int>{4, 3}, {3, 4}, {4, 4}}) put(p.first, p.second, BLOCK_BUSH_PART, 0, nullptr);
    // The midpoint between the anchor and the diagonally opposite part is the centre of the two by
    // two box.
    const platform::Vec2 centre = (m_board->m_posCell[3][3] + m_board->m_posCell[4][4]) * 0.5f;
    const auto cells = m_board->Get_PossiblePos_Mission20_For_Bush(3, 3);
    ASSERT_EQ(cells.size(), 16u);
    for (const auto& p : cells) {
        const int c = int(p.x);
        const int r = int(p.y);
        // The two callbacks run in later frames: the first hides what the cell holds, the second
        // puts the ice there. They capture r and c by value because the loop's variables are gone
        // by then.
        m_board->MakeBlock_Effect_Bush(
            centre, m_board->m_posCell[r][c], "tile_weeds_02.png", 0.f, 1.f,
            [this, r, c] { m_board->HideOriginalBlock_For_Bush(r, c); },
            [this, r, c] { m_board->ChangeBlock20_For_Bush(r, c); });
    }
    const auto pieces = childrenShowing(m_board, "tile_weeds_02.png");
    ASSERT_EQ(pieces.size(), 16u) << "the pieces fly on the board node";
    EXPECT_EQ(pieces[0]->localZOrder(), 2);
    // A piece starts out transparent.
    EXPECT_EQ(pieces[0]->opacity(), 0);

    step(framesTo(0.18f));
    // The old sprite is hidden but not yet removed after these 12 frames, so its pointer can still
    // be read; after the next step it is looked for by frame name instead.
    EXPECT_EQ(oldIce->opacity(), 0) << "the old ice hides as its piece arrives";
    step(framesTo(0.3f));
    EXPECT_TRUE(childrenShowing(m_board, "tile_weeds_02.png").empty());
    EXPECT_TRUE(childrenShowing(m_board, "tile_ice_a0001.png").empty()) << "the old ice leaves";
    for (const auto& p : cells) {
        const int c = int(p.x);
        const int r = int(p.y);
        SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
        const Object_Ice_TypeTuto& ice = m_board->m_Ice[r][c];
        EXPECT_EQ(ice.m_eIceType, ICE_ICE);
        // Level 2 is set, not added: the cell that held level 1 and the cells that held no ice end
        // up alike.
        EXPECT_EQ(ice.m_nLevel, 2);
        ASSERT_NE(ice.m_pSprite, nullptr);
        EXPECT_EQ(ice.m_pSprite->frameName(), "tile_ice_a0002.png");
        EXPECT_EQ(ice.m_pSprite->parent(), m_board);
        EXPECT_EQ(ice.m_pSprite->localZOrder(), 2);
        // Ice stands at full scale, unlike the block pictures, which rest at 0.5.
        EXPECT_TRUE(near(ice.m_pSprite->scaleX(), 1.f));
        EXPECT_TRUE(near(ice.m_pSprite->position().x, m_board->m_posCell[r][c].x));
        EXPECT_TRUE(near(ice.m_pSprite->position().y, m_board->m_posCell[r][c].y));
    }
}

}  // namespace
