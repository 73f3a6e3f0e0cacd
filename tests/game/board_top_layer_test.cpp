// Webs, boxes and balloons on a booted board: a box part per hit, the box object under the last
// part, the web's tear, and a balloon's blast on its neighbours with the chain of balloons.
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "platform/render.h"
#include "platform/sprite.h"

namespace {

using velmora::test::StillBoardTest;

class BoardTopLayerTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        fillQuiet();
        for (auto& row : board()->TurnHit) {
            for (bool& f : row) f = false;
        }
    }

    // A block of that level code in the cell, made at once.
    BlockType& put(int col, int row, int code) {
        PuzzlePlay* b = board();
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        b->BlockMoveLock[row][col] = false;
        BlockType& cell = b->MakeBlockSprite(col, row, code, b->getBatchNode(), false);
        EXPECT_NE(cell.Sprite, nullptr) << code;
        return cell;
    }
    static void addPart(BlockType& cell, const char* name) {
        platform::SpriteNode* p = platform::SpriteNode::createWithFrameName("map_top_web.png");
        ASSERT_NE(p, nullptr);
        p->setName(name);
        cell.Sprite->addChild(p, 10);
    }
    // A box of all four parts over the cell's block.
    BlockType& boxed(int col, int row, int code) {
        BlockType& cell = put(col, row, code);
        cell.TopType = 2;
        for (const char* part : {"BoxBottom", "BoxTop", "BoxLine", "BoxRibbon"}) addPart(cell, part);
        return cell;
    }
    BlockType& webbed(int col, int row) {
        BlockType& cell = put(col, row, 2);
        cell.TopType = 1;
        addPart(cell, "Spider");
        return cell;
    }
    // Fragment pieces in the block batch node whose frame starts with `prefix`.
    int pieces(const std::string& prefix) const {
        int n = 0;
        for (platform::Node* child : board()->getBatchNode()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && child->localZOrder() == 2100 && s->frameName().rfind(prefix, 0) == 0) ++n;
        }
        return n;
    }
    // Light circles of the boxes' last parts, in the order they were added.
    std::vector<platform::Vec2> lightCircles() const {
        std::vector<platform::Vec2> out;
        for (platform::Node* child : board()->getBatchNode()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s->blend().src == platform::blend::kSrcColor && s->frameName() == "eff_light_circle0001.png") {
                out.push_back(child->position());
            }
        }
        return out;
    }
};

TEST_F(BoardTopLayerTest, ABoxLosesOnePartPerHitAndOnlyTheLastCollectsTheBoxObject) {
    PuzzlePlay* b = board();
    BlockType& cell = boxed(4, 4, 100);
    ASSERT_EQ(cell.Type, BLOCK_BOX_OBJECT);
    platform::SpriteNode* sprite = cell.Sprite;
    sprite->retain();
    struct Hit {
        const char* part;
        const char* burst;  // frames of the burst
        const char* sound;
    };
    const Hit hits[] = {{"BoxRibbon", "eff_map_top_box_c", "Chain_Remove"},
                        {"BoxLine", "eff_map_top_box_d", "Object_Remove"},
                        {"BoxTop", "eff_map_top_box_b", "Object_Remove"},
                        {"BoxBottom", "eff_map_top_box_a", "Object_Remove"}};
    const int after = b->getBreakBoxObject_1After();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(hits[i].part);
        const int sounds = plays(hits[i].sound);
        const int bursts = pieces(hits[i].burst);
        b->TurnHit[4][4] = true;
        ASSERT_NE(sprite->childByName(hits[i].part), nullptr);
        b->CrashObject_Box(4, 4);
        EXPECT_EQ(sprite->childByName(hits[i].part), nullptr);
        EXPECT_FALSE(b->TurnHit[4][4]);
        EXPECT_EQ(pieces(hits[i].burst), bursts + 4);
        EXPECT_EQ(lightCircles().size(), i == 3 ? 1u : 0u);
        step(10);  // past the sounds' replay interval
        EXPECT_EQ(plays(hits[i].sound), sounds + 1);
        if (i < 3) {
            EXPECT_EQ(b->Blocks[4][4].TopType, 2);
            EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_BOX_OBJECT);
            EXPECT_EQ(b->getBreakBoxObject_1After(), after);
        }
    }
    // The fourth hit collected the box object.
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);
    EXPECT_EQ(b->Blocks[4][4].TopType, 0);
    EXPECT_EQ(b->Blocks[4][4].Sprite, nullptr);
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(b->getBreakBoxObject_1After(), after + 1);
    EXPECT_EQ(plays("Bug_Remove"), 1);
    sprite->release();

    // Parts that are still leaving do not take a second hit: two hits in one frame take two parts.
    BlockType& again = boxed(2, 2, 1);
    b->CrashObject_Box(2, 2);
    b->CrashObject_Box(2, 2);
    EXPECT_EQ(again.Sprite->childByName("BoxTop") != nullptr, true);
    EXPECT_EQ(again.Sprite->childByName("BoxLine"), nullptr);
    step(40);
    EXPECT_EQ(again.Sprite->childByName("BoxTop") != nullptr, true);
    EXPECT_EQ(b->Blocks[2][2].Type, BLOCK_COLOR_1);
}

TEST_F(BoardTopLayerTest, ABoxWithoutPartsStillEndsAndCollects) {
    PuzzlePlay* b = board();
    BlockType& cell = put(4, 4, 100);
    cell.TopType = 2;
    b->TurnHit[4][4] = true;
    const int after = b->getBreakBoxObject_1After();
    const std::size_t batchChildren = b->getBatchNode()->children().size();
    const int parts = plays("Object_Remove") + plays("Chain_Remove");
    b->CrashObject_Box(4, 4);
    EXPECT_EQ(b->Blocks[4][4].TopType, 0);
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);
    EXPECT_FALSE(b->TurnHit[4][4]);
    EXPECT_EQ(b->getBreakBoxObject_1After(), after + 1);
    // No burst: only the box object's sprite left the batch.
    EXPECT_EQ(b->getBatchNode()->children().size(), batchChildren - 1);
    step(1);
    EXPECT_EQ(plays("Object_Remove") + plays("Chain_Remove"), parts);
    EXPECT_EQ(plays("Bug_Remove"), 1);

    // A plain block under a lost box stays; a cell without a box is left alone.
    BlockType& plain = put(5, 5, 3);
    plain.TopType = 2;
    b->CrashObject_Box(5, 5);
    EXPECT_EQ(b->Blocks[5][5].TopType, 0);
    EXPECT_EQ(b->Blocks[5][5].Type, BLOCK_COLOR_3);
    BlockType& web = webbed(6, 6);
    b->TurnHit[6][6] = true;
    b->CrashObject_Box(6, 6);
    EXPECT_EQ(web.TopType, 1);
    EXPECT_TRUE(b->TurnHit[6][6]);
    b->CrashObject_Box(-1, 3);  // off the board: logged, nothing else
}

TEST_F(BoardTopLayerTest, TheTopLayerHitTearsAWebOrTakesABoxPart) {
    PuzzlePlay* b = board();
    BlockType& web = webbed(3, 3);
    platform::Node* spider = web.Sprite->childByName("Spider");
    spider->retain();
    const int torn = plays("EFF_map_bl_remove");
    b->Crash_Top_Objects(3, 3);
    EXPECT_EQ(web.TopType, 0);
    EXPECT_EQ(pieces("eff_map_top_web"), 5);
    // The web fades out over 0.1 s, then leaves; the block stays. This hit is silent.
    step(6);
    EXPECT_NE(spider->parent(), nullptr);
    step(2);
    EXPECT_EQ(spider->parent(), nullptr);
    EXPECT_EQ(b->Blocks[3][3].Type, BLOCK_COLOR_2);
    EXPECT_EQ(plays("EFF_map_bl_remove"), torn);
    spider->release();
    // A second hit finds no top layer.
    b->Crash_Top_Objects(3, 3);
    EXPECT_EQ(b->Blocks[3][3].Type, BLOCK_COLOR_2);

    BlockType& box = boxed(5, 3, 1);
    b->TurnHit[3][5] = true;
    b->Crash_Top_Objects(5, 3);
    EXPECT_EQ(box.Sprite->childByName("BoxRibbon"), nullptr);
    EXPECT_FALSE(b->TurnHit[3][5]);

    // The shared tear with its sound; a web flag without its web tears nothing.
    webbed(1, 1);
    EXPECT_TRUE(b->breakWebLock(1, 1, true));
    step(1);
    EXPECT_EQ(plays("EFF_map_bl_remove"), torn + 1);
    BlockType& flagged = put(2, 1, 3);
    flagged.TopType = 1;
    EXPECT_FALSE(b->breakWebLock(2, 1, true));
    EXPECT_EQ(flagged.TopType, 1);
}

TEST_F(BoardTopLayerTest, ABalloonBlastsItsEightNeighboursLeftColumnFirstBottomUp) {
    PuzzlePlay* b = board();
    put(4, 4, 7);
    for (int c = 3; c <= 5; ++c) {
        for (int r = 3; r <= 5; ++r) {
            if (c != 4 || r != 4) boxed(c, r, 1);
        }
    }
    b->BlockMoveLock[4][4] = true;
    const int score = b->ScorePerBlock;
    b->CrashAction_Balloon(4, 4);
    EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);
    EXPECT_EQ(b->ScorePerBlock, score + 5);
    // Every neighbour lost its ribbon only.
    for (int c = 3; c <= 5; ++c) {
        for (int r = 3; r <= 5; ++r) {
            if (c == 4 && r == 4) continue;
            EXPECT_EQ(b->Blocks[r][c].Sprite->childByName("BoxRibbon"), nullptr) << c << " " << r;
            EXPECT_NE(b->Blocks[r][c].Sprite->childByName("BoxLine"), nullptr) << c << " " << r;
        }
    }
    // Three more blasts bring the boxes to their last parts; the light circles show the order.
    for (int i = 0; i < 3; ++i) b->Balloon_Crash(4, 4, 1, 0.f);
    const std::vector<platform::Vec2> order = lightCircles();
    std::vector<platform::Vec2> expected;
    for (int c = 3; c <= 5; ++c) {
        for (int r = 3; r <= 5; ++r) {
            if (c != 4 || r != 4) expected.push_back(b->BlockPos[r][c]);
        }
    }
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i].x, expected[i].x) << i;
        EXPECT_EQ(order[i].y, expected[i].y) << i;
    }
}

TEST_F(BoardTopLayerTest, ABalloonTearsWebsLeavesDropObjectsAndRestartsTheFall) {
    PuzzlePlay* b = board();
    put(4, 4, 7);
    webbed(3, 4);
    put(5, 4, 30);  // a drop object
    put(4, 5, 4);
    b->BlockMoveLock[3][3] = true;  // a busy neighbour keeps its block
    const ENUM_BLOCK_TYPE busy = b->Blocks[3][3].Type;
    const int torn = plays("EFF_map_bl_remove");
    const std::size_t mark = logMark();
    b->CrashAction_Balloon(4, 4);
    EXPECT_EQ(b->Blocks[4][3].TopType, 0);
    EXPECT_EQ(b->Blocks[4][3].Type, BLOCK_COLOR_2);
    EXPECT_EQ(b->Blocks[4][5].Type, BLOCK_DROP_OBJECT_1);
    EXPECT_EQ(b->Blocks[5][4].Type, BLOCK_EMPTY);
    EXPECT_EQ(b->Blocks[3][3].Type, busy);
    EXPECT_EQ(countLog("stopAllActions Point :: 8", mark), 1);
    ASSERT_NE(b->actionByTag(1), nullptr);
    step(1);
    EXPECT_EQ(plays("EFF_map_bl_remove"), torn + 1);
    // The fall starts 0.5 s after the burst.
    step(29);
    EXPECT_NE(b->actionByTag(1), nullptr);
    step(2);
    EXPECT_EQ(b->actionByTag(1), nullptr);
}

TEST_F(BoardTopLayerTest, ThreeBalloonsInARowSetEachOtherOff) {
    PuzzlePlay* b = board();
    put(2, 4, 7);
    put(3, 4, 7);
    put(4, 4, 7);
    const std::size_t mark = logMark();
    b->CrashBlock_at_Point(2, 4, 0.f);
    int blasts = 0;
    int frames = 0;
    for (; frames < 600 && blasts < 3; ++frames) {
        step(1);
        blasts = countLog("stopAllActions Point :: 8", mark);
        if (blasts == 1) {
            EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_BALLOON);
        }
    }
    EXPECT_EQ(blasts, 3);
    EXPECT_EQ(plays("Balloon"), 3);
    // Each show waits for the one before it: three shows one after another.
    EXPECT_GE(frames, 3 * 42);
    EXPECT_NE(b->Blocks[4][4].Type, BLOCK_BALLOON);
}

}  // namespace
