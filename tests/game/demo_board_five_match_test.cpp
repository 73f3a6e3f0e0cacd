// The demo board's five-match colour clear, its lasers, the five-match animation and the fish
// missile, on a bare booted demo board stepped at 1/60 s.
//
// The colour clear's own hits and fall belong to other files; here the tests look at which cells it
// strikes and when, the lasers' nodes and timelines, the struck blocks' light pictures and shakes,
// the skeleton nodes and their data, and the fish's choice of target, flight, landing and end.
#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "demo_board_fixture.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/assets.h"
#include "platform/random.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

using platform::SkeletonNode;
using platform::SpriteNode;
using platform::Vec2;

// Lasers are recognised by this frame name alone. The picture nested inside a laser uses another
// frame, so it does not count as a second laser.
constexpr const char* kBeamFrame = "eff_water_short_1.png";
// Skeleton data are looked up by this path without an extension; the same path with .json and
// .atlas names the pair of resources that is read.
constexpr const char* kFiveMatchKey = "Img/play/spine/effect/00";
constexpr const char* kMissileKey = "Img/play/spine/effect/13";
// The log line that shows the fall step has run. Tests count it from a mark taken beforehand, so
// lines from the board's set-up do not matter.
constexpr const char* kFallLog = "match bug log :: BlockMove_EmptyPos 1";

// Frames from a call made between frames to the frame in which a step due `seconds` after it runs:
// an action's first step comes in the next frame, with elapsed time 0.
int framesTo(float seconds) { return int(seconds * 60.f + 0.5f) + 1; }

// Gives each case a booted game with one fresh demo board, plus helpers that fill cells and
// inspect the board's direct children. Grid members are indexed [row][col], while the helpers and
// the coordinate pairs in the cases use (col, row), so the two are swapped at each access: the
// pair (6, 1) is m_Block[1][6].
class DemoBoardFiveMatchTest : public velmora::test::DemoBoardFixture {
protected:
    // A failed boot is fatal here, and googletest then skips the test body, so no case runs with a
    // null board. The single steps let the boot and the new board each pass one frame before a
    // case starts.
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        step(1);
        m_board = makeDemoBoard();
        step(1);
    }
    void TearDown() override {
        // The deny list outlives the board, and a fatal assertion can leave a case before its own
        // reset. Clearing it here keeps a blocked resource from leaking into the next case.
        platform::assets::setDenyList({});
        DemoBoardFixture::TearDown();
    }

    // Places a block and marks its cell as in use. The sprite check is non-fatal because a
    // function that returns a value cannot use the fatal form, so a caller may still receive null
    // after a reported failure.
    SpriteNode* put(int col, int row, int type, int special = 0, int top = 0) {
        SpriteNode* sprite = putDemoBlock(m_board, col, row, type, special, top);
        EXPECT_NE(sprite, nullptr);
        m_board->m_bUseBlock[row][col] = true;
        return sprite;
    }
    // Both halves of the record must be cleared. A cell that has lost its sprite but keeps its
    // type, or the reverse, counts as occupied.
    bool cellEmpty(int col, int row) const {
        const BlockTypeTuto& b = m_board->m_Block[row][col];
        return !b.m_pSprite && b.m_eBlockType == 0;
    }
    // Looks at direct children only and builds a new list on each call, so the result is a
    // snapshot. The pointers in it own nothing; a case that steps past a laser's end must hold its
    // own Ref.
    std::vector<SpriteNode*> beams() const {
        std::vector<SpriteNode*> out;
        for (platform::Node* child : m_board->children()) {
            auto* s = dynamic_cast<SpriteNode*>(child);
            if (s && s->frameName() == kBeamFrame) out.push_back(s);
        }
        return out;
    }
    // Selects by the key of the loaded data, which keeps five-match animations and fish missiles
    // apart although both are skeleton nodes on the same board.
    std::vector<SkeletonNode*> skeletons(const std::string& key) const {
        std::vector<SkeletonNode*> out;
        for (platform::Node* child : m_board->children()) {
            auto* s = dynamic_cast<SkeletonNode*>(child);
            if (s && s->data() && s->data()->key() == key) out.push_back(s);
        }
        return out;
    }
    // Counts the plays recorded at frame `since` or later, so sounds from booting or from an
    // earlier action are left out.
    int plays(const std::string& name, std::uint64_t since) const {
        int n = 0;
        for (const auto& s : soundPlays("sound/" + name + ".ogg")) n += s.frame >= since ? 1 : 0;
        return n;
    }
    std::uint64_t frame() const { return runtime().frameIndex(); }
    // Counts the cells currently aimed at over the whole grid. Together with a check of one
    // particular cell, a count of 1 proves that no other cell was flagged.
    int targetFlags() const {
        int n = 0;
        for (const auto& line : m_board->m_bTargetCell) {
            for (bool on : line) n += on ? 1 : 0;
        }
        return n;
    }
    // A fish record that lives outside the grid, its sprite on the board at `at`: the board's own
    // cells then hold only what a case puts there.
    BlockTypeTuto fishAt(const Vec2& at) {
        BlockTypeTuto fish;
        fish.m_eBlockType = BLOCK_COLOR_5;
        fish.m_eSpecialType = SPECIAL_FISH;
        fish.m_pSprite = SpriteNode::createWithFrameName("block_basic0005.png");
        fish.m_pSprite->setPosition(at);
        m_board->addChild(fish.m_pSprite, 10);
        return fish;
    }
    // The level header's missions, in order.
    static void setMissions(const std::vector<std::pair<int, int>>& missions) {
        // Type and count are parallel lists matched by index. Both are emptied first, so a shorter
        // list of missions leaves nothing behind from the previous one.
        MapDataLight& h = demoHeader();
        h.Target_Type.clear();
        h.Target_Count.clear();
        for (const auto& m : missions) {
            h.Target_Type.push_back(m.first);
            h.Target_Count.push_back(m.second);
        }
    }

    // A plain pointer that does not keep the board alive, since the scene holds it. A case that
    // removes the board must replace or null this before it is used again.
    PuzzlePlaytuto* m_board = nullptr;
};

// ---- the colour clear -------------------------------------------------------------------------------

TEST_F(DemoBoardFiveMatchTest, AColourClearStrikesEveryPlainBlockOfItsColourAndEndsAfter105Seconds) {
    installDemoArea();
    PuzzlePlaytuto* b = m_board;
    // Colour 3 plain at three cells, colour 3 with a row clearer and with a bomb, and other colours.
    const std::vector<std::pair<int, int>> struck = {{1, 0}, {4, 4}, {7, 8}};
    for (const auto& c : struck) put(c.first, c.second, BLOCK_COLOR_3);
    put(2, 2, BLOCK_COLOR_3, SPECIAL_ROW);
    put(6, 1, BLOCK_COLOR_3, SPECIAL_BOMB);
    put(3, 3, BLOCK_COLOR_2);
    put(5, 5, BLOCK_BALLOON);
    // The references keep the struck sprites alive after the board lets go of them, so their
    // parent can still be read at the end of the test.
    std::vector<platform::Ref<SpriteNode>> struckSprites;
    for (const auto& c : struck) struckSprites.emplace_back(b->m_Block[c.second][c.first].m_pSprite);
    SpriteNode* special = b->m_Block[2][2].m_pSprite;
    SpriteNode* bomb = b->m_Block[1][6].m_pSprite;
    const std::uint64_t since = frame();
    const std::size_t mark = logMark();

    // The lasers, the emptied cells and the light pictures are all checked before any frame is
    // stepped: the call sets them up at once, and only the timed parts wait for the clock.
    b->FiveMatchBlock_Action(BLOCK_COLOR_3, Vec2(300.f, 300.f));
    EXPECT_TRUE(b->m_bComboAction);
    EXPECT_EQ(beams().size(), struck.size()) << "one laser per plain block of the colour";
    // The grid record is cleared immediately while the sprite stays on the board for another
    // second, so an empty cell here does not mean the picture has gone.
    for (const auto& c : struck) EXPECT_TRUE(cellEmpty(c.first, c.second)) << "hit: " << c.first << "," << c.second;
    // Blocks of the colour that carry a special are neither struck nor hit.
    EXPECT_EQ(b->m_Block[2][2].m_pSprite, special);
    EXPECT_EQ(b->m_Block[2][2].m_eSpecialType, SPECIAL_ROW);
    EXPECT_EQ(b->m_Block[1][6].m_pSprite, bomb);
    EXPECT_EQ(special->childByName("effblock"), nullptr);
    EXPECT_EQ(bomb->childByName("effblock"), nullptr);
    EXPECT_FALSE(cellEmpty(3, 3));
    EXPECT_FALSE(cellEmpty(5, 5));
    for (const auto& s : struckSprites) EXPECT_NE(s->childByName("effblock"), nullptr);

    step(1);
    EXPECT_EQ(plays("EFF_spec_bl_rainbow", since), 1);
    // The struck blocks leave only once their hit comes, 1.0 s after the clear.
    step(framesTo(1.0f) - 2);
    for (const auto& s : struckSprites) {
        EXPECT_NE(s->parent(), nullptr);
        // The scale is still untouched, so the removal has not begun on any struck sprite.
        EXPECT_FLOAT_EQ(s->scaleX(), 0.5f);
    }
    // Moves from frame 60 to frame 63, one short of framesTo(1.05) = 64. The combo flag must still
    // be set and the fall not yet logged; the next single step reaches the end.
    step(framesTo(1.05f) - framesTo(1.0f));
    EXPECT_TRUE(b->m_bComboAction);
    EXPECT_EQ(countLog(kFallLog, mark), 0);
    step(1);
    EXPECT_FALSE(b->m_bComboAction) << "the clear's end at 1.05 s";
    EXPECT_EQ(countLog(kFallLog, mark), 1);
    // Half a second is enough for the struck sprites to be removed. The sprite carrying the row
    // clearer must survive the same wait.
    step(30);
    for (const auto& s : struckSprites) EXPECT_EQ(s->parent(), nullptr);
    EXPECT_NE(special->parent(), nullptr);
}

// The only block of colour 6 carries a special, so the clear finds nothing to strike. Its timed
// end must still run, because that is what releases m_bComboAction and starts the fall.
TEST_F(DemoBoardFiveMatchTest, AColourClearWithNothingToStrikeStillEndsAndLeavesThePendingFall) {
    installDemoArea();
    PuzzlePlaytuto* b = m_board;
    put(1, 1, BLOCK_COLOR_1);
    put(2, 1, BLOCK_COLOR_6, SPECIAL_COLUMN);
    // A pending fall of the caller's is not the clear's to stop.
    bool pendingRan = false;
    platform::Action* pending = platform::act::sequence(
        {platform::act::wait(0.2f), platform::act::call([&pendingRan] { pendingRan = true; })});
    // The caller's action carries the same tag as the clear's own end. If the clear stopped
    // actions by this tag before queuing its own, the pending one would vanish and its flag would
    // stay false.
    pending->setTag(PuzzlePlaytuto::kTagFallStart);
    b->run(pending);
    const std::size_t mark = logMark();

    b->FiveMatchBlock_Action(BLOCK_COLOR_6, Vec2(0.f, 0.f));
    EXPECT_TRUE(b->m_bComboAction);
    EXPECT_TRUE(beams().empty());
    EXPECT_FALSE(cellEmpty(1, 1));
    EXPECT_FALSE(cellEmpty(2, 1));
    // Two actions now share the tag: the caller's 0.2 s wait and the clear's 1.05 s end.
    EXPECT_EQ(b->runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), 2);
    step(framesTo(1.05f) - 1);
    EXPECT_TRUE(pendingRan);
    EXPECT_TRUE(b->m_bComboAction);
    step(1);
    EXPECT_FALSE(b->m_bComboAction);
    // The pending action logs nothing, so the one fall line comes from the clear's end.
    EXPECT_EQ(countLog(kFallLog, mark), 1);
}

// ---- the laser ----------------------------------------------------------------------------------------

TEST_F(DemoBoardFiveMatchTest, ALaserPointsAtItsBlockWidensReanchorsAtItAndLivesItsLife) {
    installDemoArea();
    // The expected life is the later of start + 0.6 s and the lifetime. With start 0.5 and
    // lifetime 0 it is 1.1 s; with start 0 and lifetime 2.3 it is 2.3 s; with both at 2.3 it is
    // 2.9 s. Turns are clockwise degrees from 0 up to 360, so a target straight above gives 270
    // and one straight below gives 90.
    const struct {
        Vec2 offset;  // of the target from the source
        float start;
        float lifetime;
        float turn;
        float lives;
    } cases[] = {
        {{76.f, 0.f}, 0.5f, 0.f, 0.f, 1.1f},
        {{0.f, 75.f}, 0.f, 2.3f, 270.f, 2.3f},
        {{-150.f, 0.f}, 2.3f, 2.3f, 180.f, 2.9f},
        {{0.f, -60.f}, 0.f, 0.f, 90.f, 0.6f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "start " << k.start << " lifetime " << k.lifetime);
        SpriteNode* block = put(4, 4, BLOCK_COLOR_2);
        const Vec2 target = block->position();
        // The source is worked back from the block, so the offset is exactly the vector the laser
        // has to cover, whatever position the cell has on the board.
        const Vec2 source = target - k.offset;
        m_board->CreateEffect_Equal_Lazer(m_board->m_Block[4][4], source, k.start, k.lifetime);
        ASSERT_EQ(beams().size(), 1u);
        // Holds the laser beyond its removal, so that its missing parent can be checked after the
        // board has dropped it.
        platform::Ref<SpriteNode> beam(beams().front());
        EXPECT_EQ(beam->localZOrder(), 999);
        EXPECT_NEAR(beam->rotation(), k.turn, 0.01f);
        EXPECT_FLOAT_EQ(beam->anchorPoint().x, 0.f);
        EXPECT_FLOAT_EQ(beam->anchorPoint().y, 0.5f);
        EXPECT_EQ(beam->position(), source);
        // Zero width at creation keeps the laser from showing during the start delay; only the
        // horizontal scale grows.
        EXPECT_FLOAT_EQ(beam->scaleX(), 0.f);
        EXPECT_FLOAT_EQ(beam->scaleY(), 1.f);
        ASSERT_EQ(beam->children().size(), 1u);
        EXPECT_EQ(static_cast<SpriteNode*>(beam->children().front())->frameName(), "eff_water_short_2.png");

        // Widened to the whole distance once it has grown.
        step(framesTo(k.start + 0.1f));
        // The picture is stretched along its own x axis, so the scale is the distance divided by
        // the picture's width.
        EXPECT_NEAR(beam->scaleX(), k.offset.length() / beam->contentSize().width, 1e-4f);
        EXPECT_FLOAT_EQ(beam->anchorPoint().x, 0.f);
        // Re-anchored at the block after holding: the same segment, now shrinking into it.
        step(framesTo(k.start + 0.2f) - framesTo(k.start + 0.1f));
        // Anchor and position change together: the left end at the source becomes the right end at
        // the block. The covered segment stays the same, but a falling x scale now pulls the beam
        // towards the block instead of back to the source.
        EXPECT_FLOAT_EQ(beam->anchorPoint().x, 1.f);
        EXPECT_EQ(beam->position(), target);

        // Stops one frame before the end. For the first case framesTo(1.1) is 67 and 43 frames
        // have passed by the re-anchoring, so 23 more reach frame 66.
        step(framesTo(k.lives) - framesTo(k.start + 0.2f) - 1);
        EXPECT_NE(beam->parent(), nullptr) << "still there just before " << k.lives << " s";
        step(1);
        EXPECT_EQ(beam->parent(), nullptr) << "gone at " << k.lives << " s";
        EXPECT_TRUE(beams().empty());
        step(10);
    }
}

// Follows the laser's second half, from re-anchoring to removal, where the shrink and the fade
// overlap. The checks fall one frame before each boundary, so that a phase starting early is
// noticed.
TEST_F(DemoBoardFiveMatchTest, ALaserIsAdditiveAndShrinksThenFadesAfterReanchoring) {
    installDemoArea();
    SpriteNode* block = put(6, 2, BLOCK_COLOR_3);
    const float start = 0.5f;
    m_board->CreateEffect_Equal_Lazer(m_board->m_Block[2][6], Vec2(-100.f, 40.f), start, 0.f);
    ASSERT_EQ(beams().size(), 1u);
    platform::Ref<SpriteNode> beam(beams().front());
    // One for both factors adds the laser's colour to what is already drawn. The beam and its
    // inner picture are checked separately because each node has its own blend setting.
    const platform::BlendFunc additive{platform::blend::kOne, platform::blend::kOne};
    EXPECT_EQ(beam->blend(), additive);
    ASSERT_EQ(beam->children().size(), 1u);
    auto* glow = static_cast<SpriteNode*>(beam->children().front());
    EXPECT_EQ(glow->blend(), additive);
    EXPECT_EQ(glow->position(), Vec2(beam->contentSize().width * 0.5f, beam->contentSize().height * 0.5f));
    const float full = (block->position() - Vec2(-100.f, 40.f)).length() / beam->contentSize().width;

    // Re-anchored at start + 0.2 s; the width holds for 0.3 s more and goes in 0.1 s, the beam
    // fades from 0.35 s after re-anchoring for 0.05 s. Steps to `before` frames ahead of a moment.
    const float anchored = start + 0.2f;
    int at = 0;
    // Turns absolute moments into relative steps by remembering the frames already stepped. For
    // 1.0, 1.05 and 1.1 s, each one frame early, it steps 60, 3 and 3 frames, and the last call
    // adds the remaining one. Moments must be given in rising order.
    auto until = [&](float seconds, int before) {
        const int frame = framesTo(seconds) - before;
        step(frame - at);
        at = frame;
    };
    until(anchored + 0.3f, 1);
    EXPECT_NEAR(beam->scaleX(), full, 1e-4f) << "still whole just before the shrink";
    EXPECT_EQ(beam->opacity(), 255);
    until(anchored + 0.35f, 1);
    // Nearly half of the 0.1 s shrink has passed here, while the fade is due to begin only in the
    // next frame.
    EXPECT_GT(beam->scaleX(), 0.f);
    EXPECT_LT(beam->scaleX(), full) << "shrinking";
    EXPECT_EQ(beam->opacity(), 255) << "not fading yet";
    until(anchored + 0.4f, 1);
    EXPECT_LT(beam->opacity(), 255) << "fading";
    EXPECT_NE(beam->parent(), nullptr);
    until(anchored + 0.4f, 0);
    EXPECT_NEAR(beam->scaleX(), 0.f, 1e-4f);
    EXPECT_EQ(beam->opacity(), 0);
    // Removal comes in the same frame in which width and opacity reach zero: 0.5 + 0.2 + 0.4 = 1.1
    // s after the call.
    EXPECT_EQ(beam->parent(), nullptr) << "and gone";
}

// The only block of colour 1 is the sole candidate for the mission, so the shot is certain to have
// a target and only the starting point is in question. Using the sprite's local position (10, 5)
// directly would fail.
TEST_F(DemoBoardFiveMatchTest, TheMissileStartsAtTheFishSpriteInTheBoardsSpace) {
    installDemoArea();
    setMissions({{1, 5}});
    put(2, 6, BLOCK_COLOR_1);
    // The fish sprite sits in a moved, scaled holder: its place must be carried into the board.
    platform::Node* holder = platform::Node::create();
    holder->setPosition(Vec2(30.f, -20.f));
    holder->setScale(2.f);
    m_board->addChild(holder);
    BlockTypeTuto fish;
    fish.m_eBlockType = BLOCK_COLOR_5;
    fish.m_eSpecialType = SPECIAL_FISH;
    fish.m_pSprite = SpriteNode::createWithFrameName("block_basic0005.png");
    fish.m_pSprite->setPosition(Vec2(10.f, 5.f));
    holder->addChild(fish.m_pSprite);

    m_board->Serch_CrashBlock_for_Fish(fish, 0, 0.f);
    ASSERT_TRUE(m_board->m_bTargetCell[6][2]);
    // Fatal, because the next line takes the first element and an empty list has none.
    ASSERT_EQ(skeletons(kMissileKey).size(), 1u);
    const Vec2 start = skeletons(kMissileKey).front()->position();
    EXPECT_NEAR(start.x, 50.f, 1e-3f);  // 30 + 2 x 10
    EXPECT_NEAR(start.y, -10.f, 1e-3f);  // -20 + 2 x 5
}

// Walks each block type across the moment of the hit, start + 0.2 s = 0.5 s, which is frame 31.
// The last frame before it must show no change; opacity and light switch in that frame, and the
// shake is found one frame later.
TEST_F(DemoBoardFiveMatchTest, AStruckBlockShowsItsLightPictureGoesDarkAndShakesAtTheHit) {
    installDemoArea();
    const struct {
        int type;
        const char* light;  // null: none
    } cases[] = {
        {BLOCK_COLOR_1, "eff_block_basic0001.png"}, {BLOCK_COLOR_4, "eff_block_basic0004.png"},
        {BLOCK_COLOR_6, "eff_block_basic0006.png"}, {BLOCK_BALLOON, "eff_block_special_balloon.png"},
        {BLOCK_AREA_INFECTION, nullptr},
    };
    const float start = 0.3f;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.type);
        SpriteNode* block = put(2, 6, k.type);
        const Vec2 home = block->position();
        m_board->CreateEffect_Equal_Lazer(m_board->m_Block[6][2], Vec2(0.f, 0.f), start, 0.f);
        auto* light = static_cast<SpriteNode*>(block->childByName("effblock"));
        if (!k.light) {
            EXPECT_EQ(light, nullptr);
            // The count of one also relies on earlier cases' lasers being gone: each lasts 0.9 s,
            // or 55 frames, and a case steps 116.
            EXPECT_EQ(beams().size(), 1u) << "the laser flies all the same";
        } else {
            ASSERT_NE(light, nullptr);
            EXPECT_EQ(light->frameName(), k.light);
            EXPECT_EQ(light->localZOrder(), -1);
            EXPECT_EQ(light->position(), Vec2(block->contentSize().width * 0.5f, block->contentSize().height * 0.5f));
            // The light picture is attached as soon as the laser is made but stays hidden until
            // the hit.
            EXPECT_FALSE(light->isVisible());
        }
        step(framesTo(start + 0.2f) - 1);
        EXPECT_EQ(block->opacity(), 255);
        EXPECT_EQ(block->actionByTag(PuzzlePlaytuto::kTagLaserShake), nullptr);
        if (light) {
            EXPECT_FALSE(light->isVisible());
        }
        step(1);
        EXPECT_EQ(block->opacity(), 0) << "the block's own picture goes";
        if (light) {
            EXPECT_TRUE(light->isVisible());
            // The block's opacity does not carry over to its child; otherwise the light would
            // disappear together with the picture it replaces.
            EXPECT_EQ(light->opacity(), 255) << "its light picture stays";
        }
        step(1);
        EXPECT_NE(block->actionByTag(PuzzlePlaytuto::kTagLaserShake), nullptr) << "the endless shake";
        // Eight moves of 0.05 s bring the block back where it stood.
        step(24);
        EXPECT_NEAR(block->position().x, home.x, 1e-3f);
        EXPECT_NEAR(block->position().y, home.y, 1e-3f);
        EXPECT_NE(block->actionByTag(PuzzlePlaytuto::kTagLaserShake), nullptr);
        step(60);
    }
}

// Covers three incomplete records: neither type nor sprite, a type without a sprite, and a sprite
// without a type. Each must be refused before anything is created or any action is put on the
// sprite.
TEST_F(DemoBoardFiveMatchTest, ALaserNeedsABlockWithASprite) {
    installDemoArea();
    BlockTypeTuto empty;
    m_board->CreateEffect_Equal_Lazer(empty, Vec2(0.f, 0.f), 0.f, 0.f);
    BlockTypeTuto noSprite;
    noSprite.m_eBlockType = BLOCK_COLOR_2;
    m_board->CreateEffect_Equal_Lazer(noSprite, Vec2(0.f, 0.f), 0.f, 0.f);
    BlockTypeTuto typeless;
    typeless.m_pSprite = SpriteNode::create();
    m_board->addChild(typeless.m_pSprite);
    m_board->CreateEffect_Equal_Lazer(typeless, Vec2(0.f, 0.f), 0.f, 0.f);
    EXPECT_TRUE(beams().empty());
    EXPECT_EQ(typeless.m_pSprite->runningActionCount(), 0);
    // The call-backs refuse a missing node.
    const std::size_t mark = logMark();
    m_board->CBEqualLazerFinish(nullptr, Vec2(1.f, 1.f));
    m_board->fnEqualBlackShakeAction(nullptr);
    // Exactly one log line for each refused call.
    EXPECT_EQ(logSince(mark).size(), 2u);
}

// ---- the five-match animation ---------------------------------------------------------------------

TEST_F(DemoBoardFiveMatchTest, TheFiveMatchAnimationReadsItsDataOnceAndPlaysOnceForFourSeconds) {
    PuzzlePlaytuto* b = m_board;
    EXPECT_EQ(b->m_FiveMatchSpine.data, nullptr) << "nothing is read before the first use";
    b->Make_SpineEffect_FiveMatch(Vec2(120.f, 80.f));
    platform::skel::SkeletonData* data = b->m_FiveMatchSpine.data;
    ASSERT_NE(data, nullptr);
    EXPECT_NE(b->m_FiveMatchSpine.atlas, nullptr);
    EXPECT_NE(b->m_FiveMatchSpine.loader, nullptr);
    EXPECT_NE(b->m_FiveMatchSpine.mix, nullptr);
    EXPECT_EQ(data->key(), kFiveMatchKey);
    EXPECT_EQ(data->format(), platform::skel::Format::Json);
    EXPECT_FLOAT_EQ(data->scale(), 1.f);

    ASSERT_EQ(skeletons(kFiveMatchKey).size(), 1u);
    // Keeps the first animation readable after the board removes it at its end.
    platform::Ref<SkeletonNode> first(skeletons(kFiveMatchKey).front());
    EXPECT_EQ(first->name(), "tag_fivematchSpine");
    EXPECT_EQ(first->localZOrder(), 10000);
    EXPECT_EQ(first->position(), Vec2(120.f, 80.f));
    EXPECT_FLOAT_EQ(first->scaleX(), 1.1f);
    EXPECT_FLOAT_EQ(first->anchorPoint().x, 0.5f);
    EXPECT_EQ(first->mixData(), b->m_FiveMatchSpine.mix);
    ASSERT_NE(first->current(0), nullptr);
    EXPECT_EQ(first->current(0)->name(), "animation");
    EXPECT_FALSE(first->current(0)->loop());

    step(60);
    b->Make_SpineEffect_FiveMatch(Vec2(10.f, 20.f));
    // An unchanged pointer shows that the second call reused the loaded data, although the first
    // animation was still playing from them.
    EXPECT_EQ(b->m_FiveMatchSpine.data, data) << "the data are kept, not read again";
    EXPECT_EQ(skeletons(kFiveMatchKey).size(), 2u);

    // framesTo(4) is 241 and 60 frames have passed, so this stops at frame 240, the last one in
    // which the first animation must still be on the board.
    step(framesTo(4.f) - 60 - 1);
    EXPECT_NE(first->parent(), nullptr);
    step(1);
    EXPECT_EQ(first->parent(), nullptr) << "gone after 4 s";
    EXPECT_EQ(skeletons(kFiveMatchKey).size(), 1u);
    // The second animation began at frame 60 and therefore ends at 60 + 241 = 301, the very frame
    // this step reaches.
    step(60);
    EXPECT_TRUE(skeletons(kFiveMatchKey).empty());
    EXPECT_EQ(b->m_FiveMatchSpine.data, data);
    // The data belong to the board rather than to the nodes, so they must outlive the last
    // animation that used them.
    EXPECT_FALSE(data->isDisposed());
}

// Disposal is a state separate from the object's memory. The two references keep the objects
// readable after the board has gone, so the test can see that the board disposed them explicitly.
TEST_F(DemoBoardFiveMatchTest, TheBoardDisposesTheFiveMatchDataWhenItGoes) {
    m_board->Make_SpineEffect_FiveMatch(Vec2(0.f, 0.f));
    platform::Ref<platform::skel::SkeletonData> data(m_board->m_FiveMatchSpine.data);
    platform::Ref<platform::skel::Atlas> atlas(m_board->m_FiveMatchSpine.atlas);
    ASSERT_TRUE(data);
    m_board->removeFromParentAndCleanup(true);  // the scene held the only reference
    m_board = nullptr;
    step(2);
    EXPECT_TRUE(data->isDisposed());
    EXPECT_TRUE(atlas->isDisposed());
}

// A failed read must leave the data and atlas pointers null, because a non-null pointer is what
// makes later calls skip loading. With the deny list lifted, the same call then loads and shows
// the animation.
TEST_F(DemoBoardFiveMatchTest, AFiveMatchSkeletonThatCannotBeReadShowsNothingAndIsTriedAgain) {
    platform::assets::setDenyList({"Img/play/spine/effect/00*"});
    const std::size_t mark = logMark();
    m_board->Make_SpineEffect_FiveMatch(Vec2(0.f, 0.f));
    EXPECT_EQ(m_board->m_FiveMatchSpine.data, nullptr);
    EXPECT_EQ(m_board->m_FiveMatchSpine.atlas, nullptr);
    EXPECT_EQ(m_board->childByName("tag_fivematchSpine"), nullptr);
    EXPECT_TRUE(hasLog("[PuzzlePlaytuto] Make_SpineEffect_FiveMatch: cannot read Img/play/spine/effect/00.json with "
                       "Img/play/spine/effect/00.atlas",
                       mark));
    platform::assets::setDenyList({});
    m_board->Make_SpineEffect_FiveMatch(Vec2(0.f, 0.f));
    EXPECT_NE(m_board->m_FiveMatchSpine.data, nullptr);
    EXPECT_NE(m_board->childByName("tag_fivematchSpine"), nullptr);
}

// ---- the fish -------------------------------------------------------------------------------------------

TEST_F(DemoBoardFiveMatchTest, TheFishAimsAtTheFirstMissionWorthAimingAtThatHasCells) {
    using Missions = std::vector<std::pair<int, int>>;
    // One row of the table: whether a level header exists, its missions, a function that sets the
    // removal counters, and the cell that must be flagged, as (col, row).
    struct Case {
        const char* what;
        bool header;
        Missions missions;
        std::function<void(PuzzlePlaytuto*)> counters;
        std::pair<int, int> target;
        bool withFiveMatch = false;  // a five-match is a plain block with a special: a score cell too
    };
    // One cell serves each kind: colour 3 at (1, 1), ice under (2, 2), the five-match at (3, 3) (in
    // its own cases), a block of type 8 at (4, 4), and a plain block with a row clearer (the score)
    // at (6, 6).
    const std::pair<int, int> colour3{1, 1}, ice{2, 2}, fiveMatch{3, 3}, score{6, 6};
    const std::vector<Case> cases = {
        {"ice met, then the score", true, {{20, 5}, {10, 0}}, [](PuzzlePlaytuto* b) { b->setBreakIceObject(5); }, score},
        {"ice unmet", true, {{20, 5}, {10, 0}}, [](PuzzlePlaytuto* b) { b->setBreakIceObject(4); }, ice},
        {"colour 3 unmet", true, {{3, 2}}, [](PuzzlePlaytuto* b) { b->m_nBreakBlock[2] = 1; }, colour3},
        {"colour 3 met: the fallback", true, {{3, 2}}, [](PuzzlePlaytuto* b) { b->m_nBreakBlock[2] = 2; }, score},
        {"made five-matches reached", true, {{53, 1}}, [](PuzzlePlaytuto* b) { b->setBreakSpecialFiveCrash(1); },
         fiveMatch, true},
        {"made five-matches not reached", true, {{53, 1}, {3, 9}}, [](PuzzlePlaytuto*) {}, colour3, true},
        // Kinds 8 and 9 have no removal counter: they never give candidates, even with cells.
        {"kind 8", true, {{8, 5}, {3, 9}}, [](PuzzlePlaytuto*) {}, colour3},
        {"kind 9", true, {{9, 5}}, [](PuzzlePlaytuto*) {}, score},
        // A kind whose test holds but that has no cells lets the next one be looked at.
        {"butterflies without cells", true, {{150, 3}, {20, 1}}, [](PuzzlePlaytuto*) {}, ice},
        {"an unknown kind", true, {{77, 1}}, [](PuzzlePlaytuto*) {}, score},
        {"no missions", true, {}, [](PuzzlePlaytuto*) {}, score},
        {"no header", false, {}, [](PuzzlePlaytuto*) {}, score},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new board for each row, so that counters, flags, blocks and missiles of the previous
        // row cannot influence the choice.
        m_board->removeFromParent();
        m_board = makeDemoBoard();
        installDemoArea();
        if (!k.header) CMapParser::_sm_SharedMapParser->m_pMapDataLightTuto.reset();
        if (k.header) setMissions(k.missions);
        PuzzlePlaytuto* b = m_board;
        put(colour3.first, colour3.second, BLOCK_COLOR_3);
        put(ice.first, ice.second, BLOCK_COLOR_4);
        b->m_Ice[ice.second][ice.first].m_eIceType = ICE_ICE;
        // Present only in the rows that need it. As a second score candidate it would leave the
        // rows that expect (6, 6) to the random mixing.
        if (k.withFiveMatch) put(fiveMatch.first, fiveMatch.second, BLOCK_COLOR_2, SPECIAL_FIVE_MATCH);
        put(4, 4, 8);
        put(score.first, score.second, BLOCK_COLOR_1, SPECIAL_ROW);
        k.counters(b);
        BlockTypeTuto fish = fishAt(Vec2(50.f, 50.f));

        b->Serch_CrashBlock_for_Fish(fish, 0, 0.f);
        EXPECT_EQ(targetFlags(), 1);
        EXPECT_TRUE(b->m_bTargetCell[k.target.second][k.target.first])
            << "expected the target (" << k.target.first << ", " << k.target.second << ")";
        EXPECT_EQ(skeletons(kMissileKey).size(), 1u);
    }
}

// Repeats the mixing outside the board with the same seed and compares the first entry. This fixes
// the number of draws, their range and their order, as well as the row-major order of the list
// before mixing.
TEST_F(DemoBoardFiveMatchTest, TheFishMixesItsCandidatesWithAHundredExchangesAndTakesTheFirst) {
    installDemoArea();
    setMissions({{2, 10}});
    PuzzlePlaytuto* b = m_board;
    // Colour 2 on the cells of row 2 and two cells of row 5: the candidates in row-major order.
    std::vector<std::pair<int, int>> cells;
    for (int c = 0; c < 9; ++c) cells.push_back({c, 2});
    cells.push_back({3, 5});
    cells.push_back({8, 5});
    for (const auto& c : cells) put(c.first, c.second, BLOCK_COLOR_2);
    for (std::uint32_t seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        // No frame is stepped, so the previous seed's shot never lands and its flag stays set.
        // Left in place, it would take that cell out of the candidates and shift the expected
        // result.
        for (auto& line : b->m_bTargetCell) {
            for (bool& on : line) on = false;
        }
        platform::random::seed(seed);
        std::vector<std::pair<int, int>> mixed = cells;
        // The bounds are inclusive: 11 candidates give draws from 0 to 10.
        const int last = int(mixed.size()) - 1;
        for (int i = 0; i < 100; ++i) {
            // x is drawn before y in its own statement. Two draws inside one call's arguments
            // would have no fixed order, and the sequence could differ between builds.
            const int x = platform::random::randInt(0, last);
            const int y = platform::random::randInt(0, last);
            std::swap(mixed[std::size_t(x)], mixed[std::size_t(y)]);
        }
        BlockTypeTuto fish = fishAt(Vec2(0.f, 0.f));
        // Seeded after the fish is built, so that nothing done while creating its sprite can use
        // up draws before the board starts mixing.
        platform::random::seed(seed);
        b->Serch_CrashBlock_for_Fish(fish, 0, 0.f);
        EXPECT_EQ(targetFlags(), 1);
        EXPECT_TRUE(b->m_bTargetCell[mixed.front().second][mixed.front().first]);
    }
}

// One block of colour 4 for a mission on colour 4 fixes the target. The flight is then sampled at
// 0.3 s, 0.6 s, one frame before landing and at landing.
TEST_F(DemoBoardFiveMatchTest, TheMissileCurvesToItsTargetSwellsAndLandsAfter12Seconds) {
    installDemoArea();
    setMissions({{4, 3}});
    PuzzlePlaytuto* b = m_board;
    SpriteNode* block = put(6, 7, BLOCK_COLOR_4);
    const platform::Ref<SpriteNode> held(block);
    const Vec2 s(40.f, 30.f);
    const Vec2 e = b->m_posCell[7][6];
    BlockTypeTuto fish = fishAt(s);
    b->m_bBubbleGunAction = true;
    const std::size_t mark = logMark();

    b->Serch_CrashBlock_for_Fish(fish, 0, 0.f);
    ASSERT_TRUE(b->m_bTargetCell[7][6]);
    ASSERT_EQ(skeletons(kMissileKey).size(), 1u);
    platform::Ref<SkeletonNode> missile(skeletons(kMissileKey).front());
    EXPECT_EQ(missile->position(), s);
    EXPECT_FLOAT_EQ(missile->globalZOrder(), 1.f);
    EXPECT_FLOAT_EQ(missile->anchorPoint().x, 0.5f);
    ASSERT_NE(missile->current(0), nullptr);
    EXPECT_EQ(missile->current(0)->name(), "animation");
    EXPECT_TRUE(missile->current(0)->loop());

    // Half way: the cubic curve's middle, (s + 3 c1 + 3 c2 + e) / 8.
    const Vec2 d = e - s;
    // The control points scale with the vector to the target. Half way, the missile has covered
    // 0.7 / 8 = 8.75 % of the way across but 6.1 / 8 = 76.25 % of the way up, so a straight flight
    // would fail the check.
    const Vec2 c1(s.x - 0.2f * d.x, s.y + 0.5f * d.y);
    const Vec2 c2(s.x + 0.1f * d.x, s.y + 1.2f * d.y);
    const Vec2 middle((s.x + 3.f * c1.x + 3.f * c2.x + e.x) / 8.f, (s.y + 3.f * c1.y + 3.f * c2.y + e.y) / 8.f);
    // Up to 1.5 over 0.36 s, back to 1 over the next 0.84 s.
    step(framesTo(0.3f));
    // At 0.3 s the scale is 1 + 0.5 x 0.3 / 0.36, about 1.417. At 0.6 s it has turned back to 1.5
    // - 0.5 x 0.24 / 0.84, about 1.357.
    EXPECT_NEAR(missile->scaleX(), 1.f + 0.5f * 0.3f / 0.36f, 1e-3f);
    step(framesTo(0.6f) - framesTo(0.3f));
    EXPECT_NEAR(missile->scaleX(), 1.5f - 0.5f * (0.6f - 0.36f) / 0.84f, 1e-3f);
    EXPECT_NEAR(missile->position().x, middle.x, 0.05f);
    EXPECT_NEAR(missile->position().y, middle.y, 0.05f);
    EXPECT_FALSE(cellEmpty(6, 7));

    step(framesTo(1.2f) - framesTo(0.6f) - 1);
    EXPECT_TRUE(b->m_bTargetCell[7][6]) << "in flight";
    EXPECT_FALSE(hasLog("stopAllActions Point :: 13", mark));
    step(1);
    EXPECT_FALSE(b->m_bTargetCell[7][6]) << "the landing clears the flag";
    EXPECT_TRUE(cellEmpty(6, 7)) << "and hits the cell";
    EXPECT_TRUE(hasLog("stopAllActions Point :: 13", mark));
    EXPECT_NEAR(missile->position().x, e.x, 1e-2f);
    EXPECT_NEAR(missile->position().y, e.y, 1e-2f);
    EXPECT_NEAR(missile->scaleX(), 1.f, 1e-4f);
    EXPECT_EQ(missile->parent(), nullptr) << "faded and gone";
    // Landing does not end the bubble-gun action; a separate timer clears this flag later.
    EXPECT_TRUE(b->m_bBubbleGunAction);
}

// The end is the delay plus 2.7 s when a target was found and plus 2.5 s when there was none, so
// 0.4 s without a candidate gives 2.9 s. It does not depend on a missile being shown, so a
// skeleton that cannot be read does not leave the flag set.
TEST_F(DemoBoardFiveMatchTest, TheBubbleGunEndComesAfterTheDelayPlusItsWait) {
    const struct {
        const char* what;
        bool candidates;
        bool missileSkeleton;
        float delay;
        float end;  // after the call
    } cases[] = {
        {"a target", true, true, 0.f, 2.7f},
        {"a target, delayed", true, true, 0.5f, 3.2f},
        {"no candidate", false, true, 0.4f, 2.9f},
        {"no missile skeleton", true, false, 0.f, 2.7f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        m_board->removeFromParent();
        m_board = makeDemoBoard();
        installDemoArea();
        PuzzlePlaytuto* b = m_board;
        if (k.candidates) put(3, 3, BLOCK_COLOR_1);
        platform::assets::setDenyList(k.missileSkeleton ? std::vector<std::string>{}
                                                        : std::vector<std::string>{"Img/play/spine/effect/13*"});
        BlockTypeTuto fish = fishAt(Vec2(0.f, 0.f));
        b->m_bBubbleGunAction = true;
        const std::size_t mark = logMark();

        b->Serch_CrashBlock_for_Fish(fish, 0, k.delay);
        // The cell is flagged when the target is chosen, before the missile is made, so the flag
        // appears even when the skeleton cannot be read.
        EXPECT_EQ(targetFlags(), k.candidates ? 1 : 0);
        EXPECT_EQ(skeletons(kMissileKey).size(), k.candidates && k.missileSkeleton ? 1u : 0u);
        if (!k.candidates) {
            EXPECT_TRUE(hasLog("[PuzzlePlaytuto] Serch_CrashBlock_for_Fish: no target", mark));
        }
        step(framesTo(k.end) - 1);
        EXPECT_TRUE(b->m_bBubbleGunAction);
        step(1);
        EXPECT_FALSE(b->m_bBubbleGunAction) << "the end at " << k.end << " s";
        if (k.candidates && !k.missileSkeleton) {
            // Nothing flew, so nothing landed: the block stays and its cell stays aimed at.
            EXPECT_TRUE(b->m_bTargetCell[3][3]);
            EXPECT_FALSE(cellEmpty(3, 3));
        }
        // Lifted before the next row, which builds its board and may need the missile.
        platform::assets::setDenyList({});
    }
}

// The three shots are fired with no frame between them, so none has landed when the next one
// chooses. A flagged cell drops out of the candidates, and with three cells for three fish all of
// them must end up flagged, whatever the seed.
TEST_F(DemoBoardFiveMatchTest, FishFiredTogetherAimAtDifferentCells) {
    installDemoArea();
    PuzzlePlaytuto* b = m_board;
    // Three plain blocks with a special: the score's candidates.
    put(1, 1, BLOCK_COLOR_1, SPECIAL_ROW);
    put(5, 2, BLOCK_COLOR_2, SPECIAL_COLUMN);
    put(7, 6, BLOCK_COLOR_3, SPECIAL_BOMB);
    setMissions({{10, 0}});
    for (std::uint32_t seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        platform::random::seed(seed);
        for (int i = 0; i < 3; ++i) {
            BlockTypeTuto fish = fishAt(Vec2(0.f, 0.f));
            b->Serch_CrashBlock_for_Fish(fish, 0, 0.f);
            // The count grows by one with each shot; a repeated target would leave it unchanged.
            EXPECT_EQ(targetFlags(), i + 1);
        }
        EXPECT_TRUE(b->m_bTargetCell[1][1]);
        EXPECT_TRUE(b->m_bTargetCell[2][5]);
        EXPECT_TRUE(b->m_bTargetCell[6][7]);
        EXPECT_EQ(skeletons(kMissileKey).size(), 3u);
        // The landings fire the specials and the cells refill over time; start over.
        b->removeFromParent();
        // Both pointers have to move to the new board: the helpers use m_board, while the loop
        // fires through b.
        m_board = b = makeDemoBoard();
        installDemoArea();
        put(1, 1, BLOCK_COLOR_1, SPECIAL_ROW);
        put(5, 2, BLOCK_COLOR_2, SPECIAL_COLUMN);
        put(7, 6, BLOCK_COLOR_3, SPECIAL_BOMB);
        setMissions({{10, 0}});
    }
}

// ---- the operations no flow calls ---------------------------------------------------------------------

TEST_F(DemoBoardFiveMatchTest, TheMissileBigBlockLookUpReservesAHitOnTheBlockCoveringTheCell) {
    PuzzlePlaytuto* b = m_board;
    auto* first = new BigBlockInfoTuto();
    first->m_vecCells = {Vec2(2.f, 2.f), Vec2(3.f, 2.f), Vec2(2.f, 3.f), Vec2(3.f, 3.f)};
    auto* second = new BigBlockInfoTuto();
    second->m_vecCells = {Vec2(3.f, 3.f), Vec2(6.f, 6.f)};  // shares (3, 3) with the first
    b->m_vecBigBlock.push_back(first);
    b->m_vecBigBlock.push_back(second);

    EXPECT_EQ(b->getBigBlockInfo_at_MapPos_for_Missile(3, 2), first);
    // (3, 3) belongs to both big blocks. Only the one returned gains a reserved hit, so the first
    // stands at 2 after two look-ups and the second at 1 after its own.
    EXPECT_EQ(b->getBigBlockInfo_at_MapPos_for_Missile(3, 3), first) << "the first in the list wins";
    EXPECT_EQ(first->m_nReservedHit, 2);
    EXPECT_EQ(b->getBigBlockInfo_at_MapPos_for_Missile(6, 6), second);
    EXPECT_EQ(second->m_nReservedHit, 1);
    EXPECT_EQ(b->getBigBlockInfo_at_MapPos_for_Missile(4, 4), nullptr);
    // A position outside the grid simply matches no listed cell and gives null.
    EXPECT_EQ(b->getBigBlockInfo_at_MapPos_for_Missile(-1, 20), nullptr);
    // Look-ups that find nothing must leave both counts as they were.
    EXPECT_EQ(first->m_nReservedHit, 2);
    EXPECT_EQ(second->m_nReservedHit, 1);
}

// The scale goes back to 1 within the call itself, and the node is removed in the frames that
// follow.
TEST_F(DemoBoardFiveMatchTest, TheLaserFrameAnimationPlaysNothingAndRemovesItsNode) {
    PuzzlePlaytuto* b = m_board;
    SpriteNode* node = SpriteNode::create();
    node->setScale(3.f);
    b->addChild(node);
    // Without this reference the removal could free the node, and reading its parent afterwards
    // would touch released memory.
    const platform::Ref<SpriteNode> held(node);
    b->CreateLazerEffectAni(node);
    EXPECT_FLOAT_EQ(node->scaleX(), 1.f);
    step(3);
    EXPECT_EQ(node->parent(), nullptr) << "m_vecFrameC is empty: the node goes at once";
    const std::size_t mark = logMark();
    b->CreateLazerEffectAni(nullptr);
    EXPECT_TRUE(hasLog("[PuzzlePlaytuto] CreateLazerEffectAni: no node", mark));
}

}  // namespace
