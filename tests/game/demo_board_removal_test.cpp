// Block removal and neighbour hits on the demo board: the record emptied at once, the flash copy
// with its sound, the shrink, the star emitter and the bottom-layer hit at its end; the top layer
// and the obstacles that stay; the per-type steps of the removal; the bubble-gun charge; the hits
// of a match on its four neighbours; a blast's hit on one cell; the removals without show; the
// helpers no demonstration reaches.
//
// The obstacles' own operations (webs, boxes, big blocks, the hat, the vase, the specials, the ice)
// belong to other files; the tests put sprites and records into the cells themselves, as the
// builders would, and observe what this board does around those calls.
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "demo_board_fixture.h"
#include "fx/FxManager.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/particle.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

using platform::ParticleNode;
using platform::SpriteNode;

// One ordinary picture serves for blocks, named parts and infections alike, because the tests
// decide what a cell holds through its record and through child names, not through the image.
constexpr const char* kBlockFrame = "block_basic0001.png";
// Blocks sit above the bottom layer that putBadInfection adds at z 2 and below the flash copies,
// which flashes() looks for at z 100.
constexpr int kZBlock = 10;

// Frames from a call made between frames to the frame in which a step due `seconds` after it runs:
// the first step of an action comes in the next frame, with elapsed time 0.
int framesTo(float seconds) { return int(seconds * 60.f + 0.5f) + 1; }

// The fixture builds a new board for each test and finds the effects of a removal by searching the
// board's children, since the calls under test hand back no nodes. The board's arrays are indexed
// [row][col], whereas put() and the board's operations take (col, row): the cell hit by
// Delete_Block_Action(1, 7, ...) is m_Block[7][1].
class DemoBoardRemovalTest : public velmora::test::DemoBoardFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a failed boot does not
        // lead to tests running with a null board.
        ASSERT_TRUE(bootGame());
        step(1);
        m_board = makeDemoBoard();
        // The new board lives through one frame before a test touches it, so the frame counts in
        // the tests start from a board that is already running.
        step(1);
    }

    PuzzlePlaytuto* board() const { return m_board; }

    // A block of `type` in the cell as a builder leaves it: on the board at its cell centre, z 10,
    // scale 0.5.
    SpriteNode* put(int col, int row, int type, int top = 0, const char* frame = kBlockFrame) {
        SpriteNode* sprite = putDemoBlock(m_board, col, row, type, 0, top, 0, frame, kZBlock);
        // This has to be EXPECT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one. Callers therefore assert on the returned pointer
        // themselves before using it.
        EXPECT_NE(sprite, nullptr) << frame;
        // The cell is marked as part of the playing field here, so a test may use whichever cell
        // it likes without depending on the layout the board was made with.
        m_board->m_bUseBlock[row][col] = true;
        return sprite;
    }
    // A named child on a block sprite ("Spider" of a web, "Bubble" of the stage-7 block).
    static void addPart(SpriteNode* sprite, const char* name) {
        SpriteNode* part = SpriteNode::createWithFrameName(kBlockFrame);
        // ASSERT leaves only this helper. The calling test goes on without the part, although it
        // is already marked as failed.
        ASSERT_NE(part, nullptr);
        // The name is what distinguishes the parts: the web cases with and without a "Spider"
        // child differ in nothing else and end differently.
        part->setName(name);
        sprite->addChild(part, 1);
    }
    // A bad infection under the cell, as the bottom-layer builder leaves one.
    SpriteNode* putBadInfection(int col, int row) {
        SpriteNode* sprite = SpriteNode::createWithFrameName(kBlockFrame);
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return nullptr;
        sprite->setPosition(m_board->m_posCell[row][col]);
        m_board->addChild(sprite, 2);
        // The level of 1 means that a single hit clears the infection, which lets the tests read
        // "hit once" from an empty record and a counter of 1. The old record is overwritten
        // without removing its sprite, so a loop that reuses a cell must clear the layer first if
        // no hit has done so.
        m_board->m_Ice[row][col] = Object_Ice_TypeTuto{sprite, ICE_BAD_INFECTION, 1};
        return sprite;
    }

    // Tests take this value just before the call under test and pass it to playsSince, so that
    // sounds from earlier rounds of a loop are not counted.
    std::uint64_t frame() const { return runtime().frameIndex(); }
    // The removal flashes on the board, in child order.
    std::vector<SpriteNode*> flashes() const {
        std::vector<SpriteNode*> out;
        for (platform::Node* child : m_board->children()) {
            auto* s = dynamic_cast<SpriteNode*>(child);
            // The z order alone could match another sprite, so the blend source is checked as
            // well. A flash that has finished and left the board no longer appears in the result,
            // which is how the tests see that it is gone.
            if (s && child->localZOrder() == 100 && s->blend().src == platform::blend::kOneMinusDstColor) {
                out.push_back(s);
            }
        }
        return out;
    }
    std::vector<ParticleNode*> starEmitters() const {
        std::vector<ParticleNode*> out;
        for (platform::Node* child : m_board->children()) {
            auto* p = dynamic_cast<ParticleNode*>(child);
            // The emitter is recognised by its type and its z order. Since it removes itself at
            // its end, an empty result may mean either that none was made yet or that it has
            // finished, and the tests choose the moment of the query accordingly.
            if (p && child->localZOrder() == 10000) out.push_back(p);
        }
        return out;
    }
    std::vector<SpriteNode*> sparks() const {
        std::vector<SpriteNode*> out;
        for (platform::Node* child : m_board->children()) {
            auto* s = dynamic_cast<SpriteNode*>(child);
            // The frame name is part of the test because the two sparks of a blast share it, and
            // other sprites at this height must not be counted with them.
            if (s && child->localZOrder() == 30000 && s->frameName() == "eff_bomb_f_3.png") out.push_back(s);
        }
        return out;
    }
    static bool cellEmpty(const BlockTypeTuto& cell) {
        // A cell counts as empty only when sprite, type, top layer, special and hit points are all
        // cleared. A leftover hit count or top flag would otherwise pass to the next block that
        // lands in the cell.
        return !cell.m_pSprite && cell.m_eBlockType == 0 && cell.m_nTopType == 0 && cell.m_eSpecialType == 0 &&
               cell.m_nHp == 0;
    }

    PuzzlePlaytuto* m_board = nullptr;
};

// ---- the removal and its end ----------------------------------------------------------------------

TEST_F(DemoBoardRemovalTest, ARemovalEmptiesTheCellAtOnceThenFlashesShrinksAndHitsTheBottomAtItsEnd) {
    // The same timeline is run twice, with each step in the second round moved by half a second,
    // so that a step which ignores the delay shows up.
    for (float delay : {0.f, 0.5f}) {
        SCOPED_TRACE(delay);
        step(12);  // past the sound guard of the previous round
        PuzzlePlaytuto* b = board();
        SpriteNode* sprite = put(4, 4, BLOCK_COLOR_3);
        ASSERT_NE(sprite, nullptr);
        // The test reads the sprite after the board has dropped it. The reference keeps it alive
        // until the end of the round, as the next one does for the infection sprite.
        platform::Ref<SpriteNode> hold(sprite);
        SpriteNode* bottom = putBadInfection(4, 4);
        platform::Ref<SpriteNode> holdBottom(bottom);
        // Two hit points show that an ordinary block goes in one removal whatever its count, and
        // that the count is cleared along with the rest of the record.
        b->m_Block[4][4].m_nHp = 2;
        b->m_Block[4][4].m_eSpecialType = 0;
        b->m_bTargetCell[4][4] = true;
        b->m_bMoveLock[4][4] = true;
        // Each field is given a value that differs from its reset state, so a field the removal
        // forgets to reset would be noticed below.
        b->m_MoveInfo[4][4] = MoveInfoTuto{true, 300.f, 201, platform::Vec2(1.f, 2.f)};
        // The sprite is listed twice to show that the removal erases one entry and not every
        // match.
        b->m_vecMatchAble = {sprite, sprite};
        b->m_nDeleteScore = 15;
        // With 15 points for a removal and 40 on the board, the score must read 40 + 15 = 55
        // directly after the call, before any frame has run.
        b->setScore(40);
        b->setBreakIceInfectionObject(0);
        b->m_bBadInfectionCleared = false;
        const std::uint64_t mark = frame();

        b->Delete_Block_Action(4, 4, delay);
        EXPECT_TRUE(cellEmpty(b->m_Block[4][4]));
        EXPECT_FALSE(b->m_bTargetCell[4][4]);
        EXPECT_FALSE(b->m_bMoveLock[4][4]);
        const MoveInfoTuto& fall = b->m_MoveInfo[4][4];
        EXPECT_FALSE(fall.m_bMoving);
        EXPECT_EQ(fall.m_fSpeed, 0.f);
        // The reset value of the gravity is 204 and not 0, so a cell that has been emptied does
        // not hold a zeroed record.
        EXPECT_EQ(fall.m_nGravity, 204);
        EXPECT_EQ(fall.m_posTarget, platform::Vec2());
        EXPECT_EQ(b->m_vecMatchAble.size(), 1u) << "only the first entry leaves the hint list";
        EXPECT_EQ(b->getScore(), 55);

        // The flash copy over the block.
        const auto made = flashes();
        // The flash is made within the call itself, as no frame has passed yet, even in the round
        // with a delay.
        ASSERT_EQ(made.size(), 1u);
        SpriteNode* flash = made.front();
        EXPECT_EQ(flash->frame(), sprite->frame());
        EXPECT_EQ(flash->blend(), (platform::BlendFunc{platform::blend::kOneMinusDstColor, platform::blend::kOne}));
        EXPECT_EQ(flash->opacity(), 100);
        EXPECT_FLOAT_EQ(flash->scale(), 0.5f);
        EXPECT_EQ(flash->position(), sprite->position());

        int stepped = 0;
        // Takes a frame count measured from the removal and runs only the difference to what has
        // already been run. Targets must not decrease. With no delay the targets are 6, 7, 18 and
        // 19; with 0.5 s they are 30, 36, 37, 48 and 49.
        auto stepTo = [&](int frames) {
            step(frames - stepped);
            stepped = frames;
        };
        // Without a delay the target would be frame 0 and there is no waiting time to look at, so
        // the check is made only in the second round.
        if (delay > 0.f) {
            stepTo(framesTo(delay) - 1);
            EXPECT_FLOAT_EQ(sprite->scale(), 0.5f) << "the shrink waits for the delay";
        }
        // "Crunch_Remove" at delay + 0.1 s.
        stepTo(framesTo(delay + 0.1f) - 1);
        // One frame early there is no sound and on the due frame there is one. Checking both sides
        // pins the time to a single frame, and the end of the shrink is pinned the same way.
        EXPECT_EQ(playsSince("Crunch_Remove", mark), 0);
        stepTo(framesTo(delay + 0.1f));
        EXPECT_EQ(playsSince("Crunch_Remove", mark), 1);

        // The shrink ends at delay + 0.3 s: the sprite leaves, stars stay, the bottom is hit.
        stepTo(framesTo(delay + 0.3f) - 1);
        EXPECT_EQ(sprite->parent(), b);
        EXPECT_LT(sprite->scale(), 0.5f);
        // The infection is still whole while the block shrinks. The bottom layer is hit only once
        // the block has left, not when the cell's record is emptied.
        EXPECT_EQ(b->m_Ice[4][4].m_eIceType, ICE_BAD_INFECTION);
        EXPECT_TRUE(starEmitters().empty());
        stepTo(framesTo(delay + 0.3f));
        EXPECT_EQ(sprite->parent(), nullptr);
        const auto stars = starEmitters();
        ASSERT_EQ(stars.size(), 1u);
        // The emitter stands at the cell centre because the block shrank in place there, and
        // Delete_Block puts the stars where the sprite is.
        EXPECT_EQ(stars.front()->position(), b->m_posCell[4][4]);
        const Object_Ice_TypeTuto& ice = b->m_Ice[4][4];
        EXPECT_EQ(ice.m_eIceType, ICE_NONE);
        EXPECT_EQ(ice.m_nLevel, 0);
        EXPECT_EQ(ice.m_pSprite, nullptr);
        EXPECT_EQ(bottom->parent(), nullptr);
        EXPECT_EQ(b->getBreakIceInfectionObject(), 1);
        EXPECT_TRUE(b->m_bBadInfectionCleared);
        EXPECT_EQ(playsSince("Crunch_Remove", mark), 1);

        // One second outlasts the stars: they are emitted for 0.23 s and live at most 0.3 + 0.1 s,
        // which makes 0.63 s, or about 38 frames.
        step(60);
        EXPECT_TRUE(flashes().empty());
        EXPECT_TRUE(starEmitters().empty()) << "the emitter removes itself when finished";
        // The second entry still points at the sprite, and the reference that keeps it alive ends
        // with this round. The list must not carry the pointer further.
        b->m_vecMatchAble.clear();
    }
}

// Calls the end step of a removal directly, without the flash and the shrink, so the emitter can
// be read in the frame it was made, before it has moved or aged.
TEST_F(DemoBoardRemovalTest, TheStarEmitterIsSetUpInFullAndTheBlockLeaves) {
    PuzzlePlaytuto* b = board();
    b->Delete_Block(nullptr);  // nothing for no block
    EXPECT_TRUE(starEmitters().empty());

    SpriteNode* sprite = put(2, 6, BLOCK_COLOR_1);
    ASSERT_NE(sprite, nullptr);
    platform::Ref<SpriteNode> hold(sprite);
    // A position away from the cell centre shows that the stars follow the sprite and are not
    // placed from the cell table.
    sprite->setPosition(platform::Vec2(13.f, 17.f));
    b->Delete_Block(sprite);
    EXPECT_EQ(sprite->parent(), nullptr);
    const auto stars = starEmitters();
    ASSERT_EQ(stars.size(), 1u);
    const ParticleNode* p = stars.front();
    EXPECT_EQ(p->position(), platform::Vec2(13.f, 17.f));
    EXPECT_EQ(p->blend(), (platform::BlendFunc{platform::blend::kSrcAlpha, platform::blend::kOne}));
    EXPECT_FLOAT_EQ(p->duration(), 0.23f);
    EXPECT_EQ(p->posVar(), platform::Vec2(20.f, 20.f));
    EXPECT_FLOAT_EQ(p->life(), 0.3f);
    EXPECT_FLOAT_EQ(p->lifeVar(), 0.1f);
    EXPECT_FLOAT_EQ(p->angle(), 96.f);
    // A spread of 180 either side of 96 covers the full circle, so the stars fly in every
    // direction and the base angle has no visible effect.
    EXPECT_FLOAT_EQ(p->angleVar(), 180.f);
    EXPECT_EQ(p->emitterMode(), ParticleNode::EmitterMode::Gravity);
    EXPECT_EQ(p->gravity(), platform::Vec2(0.f, 40.f));
    EXPECT_FLOAT_EQ(p->speed(), 10.f);
    EXPECT_FLOAT_EQ(p->speedVar(), 0.f);
    EXPECT_FLOAT_EQ(p->radialAccel(), 0.f);
    EXPECT_FLOAT_EQ(p->radialAccelVar(), 0.f);
    EXPECT_FLOAT_EQ(p->tangentialAccel(), 0.f);
    EXPECT_FLOAT_EQ(p->tangentialAccelVar(), 0.f);
    EXPECT_FLOAT_EQ(p->startSize(), 10.f);
    // The variance equals the size, so a star starts at anything from 0 to 20 and ends at 10.
    EXPECT_FLOAT_EQ(p->startSizeVar(), 10.f);
    EXPECT_FLOAT_EQ(p->endSize(), 10.f);
    const platform::Color4F white{1.f, 1.f, 1.f, 0.5f};
    EXPECT_FLOAT_EQ(p->startColor().a, white.a);
    EXPECT_FLOAT_EQ(p->startColor().r, 1.f);
    // Start alpha is 0.5 with a variance of 0.5, so it ranges from 0 to 1, while the colour itself
    // stays pure white because its variance is 0.
    EXPECT_FLOAT_EQ(p->startColorVar().a, 0.5f);
    EXPECT_FLOAT_EQ(p->startColorVar().r, 0.f);
    EXPECT_FLOAT_EQ(p->endColor().a, 0.5f);
    EXPECT_FLOAT_EQ(p->endColor().g, 1.f);
    EXPECT_FLOAT_EQ(p->endColorVar().a, 0.f);
    EXPECT_FLOAT_EQ(p->startSpin(), 0.f);
    EXPECT_FLOAT_EQ(p->startSpinVar(), 0.f);
    EXPECT_EQ(p->totalParticles(), 8);
    // Only the file name is looked for, since the key may carry a directory in front of it.
    EXPECT_EQ(p->textureKey().find("Mission_Starbubble.png") != std::string::npos, true) << p->textureKey();
    EXPECT_TRUE(p->isAutoRemoveOnFinish());
}

// Covers a cell that is removed several times within one frame, as when two matches share it. The
// first call empties the record at once, and that is what makes the later calls harmless: score,
// flash, sound and bottom hit each happen one time.
TEST_F(DemoBoardRemovalTest, ASecondAndThirdRemovalOfTheSameCellFindNoBlock) {
    PuzzlePlaytuto* b = board();
    ASSERT_NE(put(3, 3, BLOCK_COLOR_2), nullptr);
    putBadInfection(3, 3);
    b->setBreakIceInfectionObject(0);
    b->setScore(0);
    const std::uint64_t mark = frame();
    // No frame runs between the three calls, so the block's sprite is still on the board and only
    // the emptied record can stop the second and third.
    for (int i = 0; i < 3; ++i) b->Delete_Block_Action(3, 3, 0.f);
    EXPECT_EQ(b->getScore(), b->m_nDeleteScore);
    EXPECT_EQ(flashes().size(), 1u);
    step(framesTo(0.3f) + 60);
    EXPECT_EQ(playsSince("Crunch_Remove", mark), 1);
    EXPECT_EQ(b->getBreakIceInfectionObject(), 1);
    EXPECT_EQ(starEmitters().size(), 0u) << "finished and gone";
}

// ---- the top layer and the obstacles that stay -----------------------------------------------------

TEST_F(DemoBoardRemovalTest, ABoxOrAWebTakesTheHitAndTheBlockStays) {
    struct Case {
        const char* name;
        int top;
        bool spider;
        int op;  // 0 Delete_Block_Action, 1 Delete_Block_None_Action, 2 CrashBlock_at_Point
        bool blockGoes;
    };
    const std::vector<Case> cases = {
        {"box, removal", 2, false, 0, false},
        {"box, removal without show", 2, false, 1, false},
        {"box, blast", 2, false, 2, false},
        {"web, removal", 1, true, 0, false},
        {"web, removal without show", 1, true, 1, false},
        {"web, blast", 1, true, 2, false},
        {"web flag without its web, removal", 1, false, 0, true},
        {"web flag without its web, removal without show", 1, false, 1, true},
        {"web flag without its web, blast", 1, false, 2, false},
    };
    PuzzlePlaytuto* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SpriteNode* sprite = put(5, 2, BLOCK_COLOR_4, k.top);
        ASSERT_NE(sprite, nullptr);
        platform::Ref<SpriteNode> hold(sprite);
        if (k.spider) addPart(sprite, "Spider");
        if (k.top == 2) {
            // Two layers, so that one hit leaves the box standing.
            addPart(sprite, "BoxBottom");
            addPart(sprite, "BoxTop");
        }
        // The lock is set beforehand because each of the three calls must release it, including
        // those that leave the block in place.
        b->m_bMoveLock[2][5] = true;
        b->m_bStoneHit2[2][5] = true;
        b->setScore(0);
        if (k.op == 0) b->Delete_Block_Action(5, 2, 0.f);
        if (k.op == 1) b->Delete_Block_None_Action(5, 2, 0.f);
        if (k.op == 2) b->CrashBlock_at_Point(5, 2, 0.f);
        EXPECT_FALSE(b->m_bMoveLock[2][5]);
        const BlockTypeTuto& cell = b->m_Block[2][5];
        if (k.blockGoes) {
            EXPECT_TRUE(cellEmpty(cell));
            EXPECT_EQ(b->getScore(), b->m_nDeleteScore);
        } else {
            EXPECT_EQ(cell.m_pSprite, sprite);
            EXPECT_EQ(cell.m_eBlockType, BLOCK_COLOR_4);
            // The top type is checked for the box only. What a hit does to the web's own flag is
            // left to the web's code and is not asserted here.
            if (k.top == 2) {
                EXPECT_EQ(cell.m_nTopType, 2);
            }
            EXPECT_EQ(b->getScore(), 0);
            EXPECT_TRUE(flashes().empty());
        }
        // A blast on a box also ends the cell's pending second stone hit.
        EXPECT_EQ(b->m_bStoneHit2[2][5], !(k.op == 2 && k.top == 2));
        // The wait passes the end of the shrink at 0.3 s, so a block wrongly sent away would have
        // lost its parent by now.
        step(framesTo(0.3f) + 5);
        EXPECT_EQ(sprite->parent() != nullptr, !k.blockGoes);
        if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
        // The cell is used again by the next case, so the record and both flags are put back by
        // hand. A stone hit or lock left over would change what the next case starts from.
        b->m_Block[2][5] = BlockTypeTuto();
        b->m_bStoneHit2[2][5] = false;
        b->m_bMoveLock[2][5] = false;
    }
}

TEST_F(DemoBoardRemovalTest, ObstaclesThatStayTakeTheirHitWithoutFlashScoreOrShrink) {
    struct Case {
        int type;
        bool boneSound;
    };
    const std::vector<Case> cases = {
        {BLOCK_STRONG_BOX, true},  {BLOCK_STRONG_BOX_PART, true},     {BLOCK_COOKIE_CABINET, true},
        {BLOCK_COOKIE_CABINET_PART, true}, {BLOCK_MAGIC_HAT, false}, {BLOCK_BIRD_HOUSE, true},
        {BLOCK_BIRD_HOUSE_PART, true}, {BLOCK_BUSH, true},             {BLOCK_BUSH_PART, true},
        {BLOCK_WHITE_CHOCOLATE, true}, {BLOCK_DYNAMITE_CAKE, true},    {BLOCK_DYNAMITE_CAKE_PART, true},
        {BLOCK_VASE, true},
    };
    PuzzlePlaytuto* b = board();
    // The whole list runs with the hat breakable and then not. Only the hat's row depends on the
    // switch; the other types must behave the same in both passes.
    for (bool hatBreaks : {true, false}) {
        b->setIsCanBreakMagicHat(hatBreaks);
        for (const Case& k : cases) {
            SCOPED_TRACE(k.type);
            step(12);
            SpriteNode* sprite = put(6, 6, k.type);
            ASSERT_NE(sprite, nullptr);
            // With 3 hit points the vase and the hat go to 2 and survive, so that all the types
            // can be checked by the same lines.
            b->m_Block[6][6].m_nHp = 3;
            putBadInfection(6, 6);
            b->setScore(0);
            const std::uint64_t mark = frame();
            // For these types the removal stops after the obstacle's own step. The record, the
            // score and the bottom layer are left alone, in contrast to the blocks that go.
            b->Delete_Block_Action(6, 6, 0.f);
            const BlockTypeTuto& cell = b->m_Block[6][6];
            EXPECT_EQ(cell.m_pSprite, sprite);
            EXPECT_EQ(cell.m_eBlockType, k.type);
            // The vase and a hittable hat lose a hit point in their own step; the others keep theirs.
            const bool ownHit = k.type == BLOCK_VASE || (k.type == BLOCK_MAGIC_HAT && hatBreaks);
            EXPECT_EQ(cell.m_nHp, ownHit ? 2 : 3);
            EXPECT_EQ(b->getScore(), 0);
            EXPECT_TRUE(flashes().empty());
            // Past the hat's bounce and the vase's wobble, which end at their resting scale.
            step(framesTo(0.5f) + 2);
            EXPECT_EQ(playsSince("Bone_Remove", mark), k.boneSound ? 1 : 0);
            // The removal sound belongs to the common ending that these types do not reach, so
            // hearing it would mean the obstacle was treated as an ordinary block.
            EXPECT_EQ(playsSince("Crunch_Remove", mark), 0);
            EXPECT_EQ(sprite->parent(), b);
            EXPECT_FLOAT_EQ(sprite->scale(), 0.5f);
            EXPECT_EQ(b->m_Ice[6][6].m_eIceType, ICE_BAD_INFECTION) << "no bottom hit";
            sprite->removeFromParentAndCleanup(true);
            // The infection is never hit here, so its sprite must be taken off before the record
            // is cleared. Otherwise each round would leave one more sprite on the board.
            b->m_Ice[6][6].m_pSprite->removeFromParentAndCleanup(true);
            b->m_Ice[6][6] = Object_Ice_TypeTuto();
            b->m_Block[6][6] = BlockTypeTuto();
        }
    }
}

// Checks the lookup that turns a struck cell's type into the type of the big block to hit, with 0
// for no big block. A whole and its parts give the same answer, so it does not matter which of its
// cells is struck: a cabinet and a cabinet part both give 21. On a match the strong box and the
// white chocolate give 0 and are spared.
TEST_F(DemoBoardRemovalTest, ABigBlockIsStruckThroughItsAnchorTypeAndAMatchSparesTheBoxAndTheChocolate) {
    struct Case {
        int type;
        int byRemoval;
        int byMatch;
    };
    const std::vector<Case> cases = {
        {BLOCK_STRONG_BOX, 19, 0},        {BLOCK_STRONG_BOX_PART, 19, 0},    {BLOCK_COOKIE_CABINET, 21, 21},
        {BLOCK_COOKIE_CABINET_PART, 21, 21}, {BLOCK_BIRD_HOUSE, 24, 24},     {BLOCK_BIRD_HOUSE_PART, 24, 24},
        {BLOCK_BUSH, 26, 26},             {BLOCK_BUSH_PART, 26, 26},         {BLOCK_WHITE_CHOCOLATE, 28, 0},
        {BLOCK_DYNAMITE_CAKE, 32, 32},    {BLOCK_DYNAMITE_CAKE_PART, 32, 32}, {BLOCK_MAGIC_HAT, 0, 0},
        {BLOCK_VASE, 0, 0},               {BLOCK_COLOR_1, 0, 0},             {BLOCK_PIG, 0, 0},
        {BLOCK_POST_BOX, 0, 0},           {29, 0, 0},                        {BLOCK_COIN, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        // The second argument tells a match beside the cell (true) from a direct removal (false).
        // The function is static, so the table is checked without the board's state.
        EXPECT_EQ(PuzzlePlaytuto::BigBlockAnchorFor(k.type, false), k.byRemoval);
        EXPECT_EQ(PuzzlePlaytuto::BigBlockAnchorFor(k.type, true), k.byMatch);
    }
}

// A post box reacts alike when it is removed directly and when a match lies beside it, and it
// stays in both cases. The bounce is sampled at its turning points.
TEST_F(DemoBoardRemovalTest, APostBoxBouncesSendsMailAndStaysOnBothPaths) {
    PuzzlePlaytuto* b = board();
    SpriteNode* box = put(4, 4, BLOCK_POST_BOX);
    ASSERT_NE(box, nullptr);
    // The match is set off from this cell at column 3, which makes the box at column 4 its
    // right-hand neighbour.
    ASSERT_NE(put(3, 4, BLOCK_COLOR_2), nullptr);
    FxManager* fx = FxManager::GetInstance();
    ASSERT_NE(fx, nullptr);
    const platform::Vec2 centre = b->m_posCell[4][4];
    for (int path = 0; path < 2; ++path) {
        SCOPED_TRACE(path == 0 ? "removal" : "match beside it");
        step(12);
        box->setPosition(centre + platform::Vec2(3.f, 3.f));  // the bounce starts from the cell centre
        // The scale, like the position, is disturbed first to show that the bounce sets both back
        // before it starts. Without that, repeated hits during a bounce would let the box drift.
        box->setScale(0.7f);
        // Counts are taken anew in each round and compared as differences, because a letter from
        // the first round could still be flying in the second.
        const int flights = fx->getCurrentEffectCount();
        const int score = b->getScore();
        const std::uint64_t mark = frame();
        if (path == 0) b->Delete_Block_Action(4, 4, 0.f);
        if (path == 1) b->Check_BlockAround_Crash(3, 4, 0.f, true);
        EXPECT_EQ(box->position(), centre);
        EXPECT_FLOAT_EQ(box->scale(), 0.5f);
        EXPECT_EQ(fx->getCurrentEffectCount(), flights + 1) << "one letter flies";
        EXPECT_EQ(b->getScore(), score);
        EXPECT_TRUE(flashes().empty());
        // The samples fall on frame 4 (0.05 s, 5 down), frame 13 (0.2 s, 10 up) and frame 23, one
        // past the end of the settling at 0.35 s.
        step(framesTo(0.05f));
        EXPECT_EQ(box->position(), centre + platform::Vec2(0.f, -5.f));
        step(framesTo(0.2f) - framesTo(0.05f));
        EXPECT_EQ(box->position(), centre + platform::Vec2(0.f, 10.f));
        step(framesTo(0.35f) - framesTo(0.2f) + 1);  // the hop ends at 0.3 s, the settles at 0.35 s
        EXPECT_EQ(box->position(), centre);
        EXPECT_FLOAT_EQ(box->scale(), 0.5f);
        EXPECT_EQ(playsSince("Bone_Remove", mark), 1);
        EXPECT_EQ(b->m_Block[4][4].m_pSprite, box);
        EXPECT_EQ(b->m_Block[4][4].m_eBlockType, BLOCK_POST_BOX);
        EXPECT_EQ(box->parent(), b);
    }
}

// ---- the per-type steps of blocks that go --------------------------------------------------------

TEST_F(DemoBoardRemovalTest, BlocksThatGoRunTheirOwnStepThenTheCommonTail) {
    struct Case {
        int type;
        const char* sound;  // besides "Crunch_Remove"; null for none
        int dropCounter;    // index of m_nBreakDropObjectAfter raised, or -1
    };
    const std::vector<Case> cases = {
        {BLOCK_COLOR_1, nullptr, -1},           {BLOCK_COLOR_6, nullptr, -1},
        {BLOCK_BALLOON, nullptr, -1},           {BLOCK_DROP_OBJECT_1, "EFF_spec_bl_get", 0},
        {BLOCK_STONE, nullptr, -1},             {BLOCK_BUTTERFLY_STONE, nullptr, -1},
        {BLOCK_AREA_INFECTION, nullptr, -1},    {BLOCK_BOX_OBJECT, nullptr, -1},
        {BLOCK_DROP_OBJECT_2, "EFF_spec_bl_get", 1}, {BLOCK_DROP_OBJECT_3, "EFF_spec_bl_get", 2},
        {BLOCK_PET_SNACK, "EFF_spec_bl_get", -1}, {BLOCK_PINWHEEL, nullptr, -1},
        {BLOCK_PIG, "Bone_Remove", -1},         {29, nullptr, -1},
        {30, nullptr, -1},                      {BLOCK_COIN, nullptr, -1},
    };
    PuzzlePlaytuto* b = board();
    GameManager* root = GameManager::PeekInstance();
    ASSERT_NE(root, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        step(12);
        SpriteNode* sprite = put(1, 7, k.type);
        ASSERT_NE(sprite, nullptr);
        platform::Ref<SpriteNode> hold(sprite);
        putBadInfection(1, 7);
        b->setBreakIceInfectionObject(0);
        b->setScore(0);
        // The counters keep growing from one case to the next, so they are compared with a copy
        // taken before the call and not with fixed numbers.
        const int drops[3] = {b->m_nBreakDropObjectAfter[0], b->m_nBreakDropObjectAfter[1],
                              b->m_nBreakDropObjectAfter[2]};
        const int rootActions = root->runningActionCount();
        const std::uint64_t mark = frame();
        b->Delete_Block_Action(1, 7, 0.f);
        // The record is already empty when the type's own step has run, so that step cannot be
        // checked through the cell and is seen by its sounds and counters.
        EXPECT_TRUE(cellEmpty(b->m_Block[7][1]));
        EXPECT_EQ(b->getScore(), b->m_nDeleteScore);
        EXPECT_EQ(flashes().size(), 1u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(b->m_nBreakDropObjectAfter[i], drops[i] + (i == k.dropCounter ? 1 : 0));
        // A drop object's collect count waits on the root layer for the flight's time.
        EXPECT_EQ(root->runningActionCount(), rootActions + (k.dropCounter >= 0 ? 1 : 0));
        step(framesTo(0.3f) + 2);
        // Both sounds are checked for every type, so a sound played by the wrong type fails just
        // as a missing one does.
        for (const char* name : {"EFF_spec_bl_get", "Bone_Remove"}) {
            // The null test comes first because most types have no extra sound and a std::string
            // cannot be built from a null pointer. The comparison is by text, not by pointer.
            const bool expected = k.sound && std::string(k.sound) == name;
            EXPECT_EQ(playsSince(name, mark), expected ? 1 : 0) << name;
        }
        EXPECT_EQ(playsSince("Crunch_Remove", mark), 1);
        EXPECT_EQ(sprite->parent(), nullptr);
        EXPECT_EQ(b->getBreakIceInfectionObject(), 1) << "the bottom layer is hit";
        // Lets the flash finish before the next case, which expects to find exactly one.
        step(30);
    }
}

// The slot is 5 plus the index of the first mission of kind 160, so {1, 160, 2} gives 5 + 1 = 6
// and {3, 160, 160} also gives 6. With no header or no such mission the answer falls back to 5,
// the first slot.
TEST_F(DemoBoardRemovalTest, TheCookieFliesToTheSlotOfItsMissionAndAMissingGameHeaderCountsAsTheFirst) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> kinds;  // empty and null: no header
        bool header;
        int slot;
    };
    const std::vector<Case> cases = {
        {"no game level read", {}, false, 5},  {"first mission", {160, 1, 2}, true, 5},
        {"second mission", {1, 160, 2}, true, 6}, {"third mission", {1, 2, 160}, true, 7},
        {"no cookie mission", {1, 2, 3}, true, 5}, {"two cookie missions", {3, 160, 160}, true, 6},
        {"fewer slots", {1}, true, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MapDataLight header;
        header.Target_Type = k.kinds;
        // Counts are kept as long as the kinds, so that the header is consistent even for the
        // short and the empty lists.
        header.Target_Count.assign(k.kinds.size(), 1);
        EXPECT_EQ(PuzzlePlaytuto::CookieMissionSlot(k.header ? &header : nullptr), k.slot);
    }

    // With no game level read the removal still runs: the cookie goes through the common tail.
    CMapParser::_sm_SharedMapParser->Delete_Data();
    // This is the precondition of the rest: if a level were still loaded, the removal below would
    // not exercise the case without a header.
    ASSERT_EQ(CMapParser::_sm_SharedMapParser->getMapDataLight(), nullptr);
    PuzzlePlaytuto* b = board();
    ASSERT_NE(put(2, 2, BLOCK_PET_SNACK), nullptr);
    b->setScore(0);
    b->Delete_Block_Action(2, 2, 0.f);
    EXPECT_TRUE(cellEmpty(b->m_Block[2][2]));
    EXPECT_EQ(b->getScore(), b->m_nDeleteScore);
    EXPECT_EQ(flashes().size(), 1u);
}

// A match beside a cookie takes another path than removing the cookie itself. It plays the
// collecting sound and shows the flash, but gives no score, no stars, no removal sound and no
// bottom hit, whereas the direct removal runs the whole common ending.
TEST_F(DemoBoardRemovalTest, ACookieBesideAMatchShrinksAwaySilentlyWithoutScoreOrBottomHit) {
    PuzzlePlaytuto* b = board();
    ASSERT_NE(put(4, 4, BLOCK_COLOR_1), nullptr);
    SpriteNode* cookie = put(5, 4, BLOCK_PET_SNACK);
    ASSERT_NE(cookie, nullptr);
    platform::Ref<SpriteNode> hold(cookie);
    putBadInfection(5, 4);
    b->m_Block[4][5].m_nHp = 1;
    b->setScore(0);
    const std::uint64_t mark = frame();
    // The coordinates are those of the matched cell, not of the cookie. The cookie at column 5 is
    // reached as its right-hand neighbour.
    b->Check_BlockAround_Crash(4, 4, 0.f, true);
    EXPECT_TRUE(cellEmpty(b->m_Block[4][5]));
    EXPECT_EQ(b->getScore(), 0);
    ASSERT_EQ(flashes().size(), 1u);
    EXPECT_EQ(flashes().front()->position(), cookie->position());
    step(framesTo(0.3f) + 10);
    EXPECT_EQ(playsSince("EFF_spec_bl_get", mark), 1);
    EXPECT_EQ(playsSince("Crunch_Remove", mark), 0);
    EXPECT_EQ(cookie->parent(), nullptr);
    EXPECT_TRUE(starEmitters().empty());
    // The infection under the cookie is untouched well after the shrink, so its end here is not
    // the one that Delete_Block_Action uses.
    EXPECT_EQ(b->m_Ice[4][5].m_eIceType, ICE_BAD_INFECTION);
    EXPECT_TRUE(flashes().empty());

    // An invisible cookie leaves the same way, without a flash.
    SpriteNode* hidden = put(3, 4, BLOCK_PET_SNACK);
    ASSERT_NE(hidden, nullptr);
    hidden->setVisible(false);
    // The right-hand cell was emptied by the first call, so this second hit on the same spot
    // reaches only the hidden cookie on the left.
    b->Check_BlockAround_Crash(4, 4, 0.f, true);
    EXPECT_TRUE(cellEmpty(b->m_Block[4][3]));
    EXPECT_TRUE(flashes().empty());
}

// The gun is set to 15 only if map 7, demo 1, a bubble on the block and a count of 0 all hold. A
// count of 3 stays 3: it is neither topped up nor added to.
TEST_F(DemoBoardRemovalTest, ABubbleBlockFillsTheGunOnlyOnStageSevenOfTheFirstDemoFromEmpty) {
    struct Case {
        const char* name;
        int map;
        int tuto;
        int count;
        bool bubble;
        int after;
    };
    const std::vector<Case> cases = {
        {"stage 7, demo 1, empty gun", 7, 1, 0, true, 15},
        {"gun already charged", 7, 1, 3, true, 3},
        {"full gun", 7, 1, 15, true, 15},
        {"another stage", 6, 1, 0, true, 0},
        {"another demo", 7, 2, 0, true, 0},
        {"no bubble", 7, 1, 0, false, 0},
    };
    PuzzlePlaytuto* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SpriteNode* sprite = put(0, 8, BLOCK_COLOR_2);
        ASSERT_NE(sprite, nullptr);
        if (k.bubble) addPart(sprite, "Bubble");
        // Stage, demo and charge are kept on the board between cases, so all three are written
        // anew each time.
        b->setMapIndex(k.map);
        b->setTutoIndex(k.tuto);
        b->setDeleteBlockCount(k.count);
        b->Delete_Block_Action(0, 8, 0.f);
        // The charge is read without running a frame, which shows that it is set within the call
        // and not when the block has finished shrinking.
        EXPECT_EQ(b->getDeleteBlockCount(), k.after);
        EXPECT_TRUE(cellEmpty(b->m_Block[8][0]));
    }
}

// ---- the hits of a match on its neighbours ----------------------------------------------------------

TEST_F(DemoBoardRemovalTest, AMatchHitsItsNeighboursLeftRightUpDownSkippingCoveredAndOffBoardCells) {
    PuzzlePlaytuto* b = board();
    // Cookies show the order: each one hit leaves a flash, in the order of the visits.
    ASSERT_NE(put(4, 4, BLOCK_COLOR_3), nullptr);
    ASSERT_NE(put(3, 4, BLOCK_PET_SNACK), nullptr);     // left
    // The cover flag is enough to skip the cell. This block has no "Spider" child, and yet it
    // keeps both its type and its flag.
    ASSERT_NE(put(5, 4, BLOCK_PET_SNACK, 1), nullptr);  // right, under a web: skipped
    ASSERT_NE(put(4, 5, BLOCK_PET_SNACK), nullptr);     // up
    ASSERT_NE(put(4, 3, BLOCK_PET_SNACK), nullptr);     // down
    ASSERT_NE(put(4, 6, BLOCK_PET_SNACK), nullptr);     // two cells up: not a neighbour
    // The last argument switches the whole hit on or off. With false nothing is visited, so the
    // same cells can be used again for the real call.
    b->Check_BlockAround_Crash(4, 4, 0.f, false);
    EXPECT_TRUE(flashes().empty()) << "an inactive hit does nothing";
    EXPECT_EQ(b->m_Block[4][3].m_eBlockType, BLOCK_PET_SNACK);

    b->Check_BlockAround_Crash(4, 4, 0.f, true);
    const auto made = flashes();
    // Three of the four neighbours react. Flashes come back in child order and have equal z, so
    // their order is the order of the visits: left (row 4, column 3), up (row 5) and down (row 3).
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->position(), b->m_posCell[4][3]);
    EXPECT_EQ(made[1]->position(), b->m_posCell[5][4]);
    EXPECT_EQ(made[2]->position(), b->m_posCell[3][4]);
    EXPECT_TRUE(cellEmpty(b->m_Block[4][3]));
    EXPECT_TRUE(cellEmpty(b->m_Block[5][4]));
    EXPECT_TRUE(cellEmpty(b->m_Block[3][4]));
    EXPECT_EQ(b->m_Block[4][5].m_eBlockType, BLOCK_PET_SNACK);
    EXPECT_EQ(b->m_Block[4][5].m_nTopType, 1);
    EXPECT_EQ(b->m_Block[6][4].m_eBlockType, BLOCK_PET_SNACK);
    EXPECT_EQ(b->m_Block[4][4].m_eBlockType, BLOCK_COLOR_3) << "the matched cell itself is left to the match";
    // The three flashes must have left the board before the corner is tried, as the next query
    // counts whatever is there.
    step(30);

    // In a corner the off-board neighbours are skipped.
    ASSERT_NE(put(0, 0, BLOCK_COLOR_1), nullptr);
    ASSERT_NE(put(1, 0, BLOCK_PET_SNACK), nullptr);
    ASSERT_NE(put(0, 1, BLOCK_PET_SNACK), nullptr);
    b->Check_BlockAround_Crash(0, 0, 0.f, true);
    const auto corner = flashes();
    // Cell (0, 0) has no left or lower neighbour. The order of the remaining two is unchanged,
    // right before up, and the arrays are not read at index -1.
    ASSERT_EQ(corner.size(), 2u);
    EXPECT_EQ(corner[0]->position(), b->m_posCell[0][1]);
    EXPECT_EQ(corner[1]->position(), b->m_posCell[1][0]);
}

// Places each obstacle above the matched cell. The pig, the strong box and the white chocolate are
// silent here although a direct removal of them sounds "Bone_Remove"; for the last two this agrees
// with the anchor of 0 that BigBlockAnchorFor gives for a match.
TEST_F(DemoBoardRemovalTest, AMatchBesideObstaclesSoundsOnlyForThoseItHits) {
    struct Case {
        int type;
        bool boneSound;
    };
    const std::vector<Case> cases = {
        {BLOCK_PIG, false},          {BLOCK_STRONG_BOX, false},  {BLOCK_STRONG_BOX_PART, false},
        {BLOCK_WHITE_CHOCOLATE, false}, {29, false},             {BLOCK_COOKIE_CABINET, true},
        {BLOCK_BIRD_HOUSE_PART, true}, {BLOCK_BUSH, true},        {BLOCK_DYNAMITE_CAKE_PART, true},
        {BLOCK_VASE, true},          {BLOCK_MAGIC_HAT, false},   {BLOCK_PINWHEEL, false},
    };
    PuzzlePlaytuto* b = board();
    ASSERT_NE(put(4, 4, BLOCK_COLOR_2), nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        // The same sound is expected in several consecutive cases, and without a pause the guard
        // against repeated plays could swallow the later ones.
        step(12);
        SpriteNode* sprite = put(4, 5, k.type);
        ASSERT_NE(sprite, nullptr);
        // A hat and a vase with hits to spare, so that their own step keeps their picture.
        if (k.type == BLOCK_MAGIC_HAT || k.type == BLOCK_VASE) b->m_Block[5][4].m_nHp = 3;
        const std::uint64_t mark = frame();
        b->Check_BlockAround_Crash(4, 4, 0.f, true);
        // Two frames are enough for a sound started by the hit itself to be counted, while the
        // obstacle's own animation is still under way.
        step(2);
        EXPECT_EQ(playsSince("Bone_Remove", mark), k.boneSound ? 1 : 0);
        EXPECT_EQ(b->m_Block[5][4].m_pSprite, sprite) << "the obstacle's own step decides whether it goes";
        EXPECT_EQ(b->m_Block[5][4].m_eBlockType, k.type);
        EXPECT_TRUE(flashes().empty());
        sprite->removeFromParentAndCleanup(true);
        b->m_Block[5][4] = BlockTypeTuto();
    }
}

// ---- a blast's hit on one cell --------------------------------------------------------------------

TEST_F(DemoBoardRemovalTest, ABlastRemovesAPlainBlockWithTwoSparksAndSparesPendingStonesAndSpecials) {
    struct Case {
        const char* name;
        bool stoneHitPending;
        int special;
        bool blockGoes;
    };
    const std::vector<Case> cases = {
        {"plain block", false, 0, true},
        {"a stone hit pending", true, 0, false},
        {"a column clearer fires instead", false, SPECIAL_COLUMN, false},
        {"a bomb fires instead", false, SPECIAL_BOMB, false},
    };
    PuzzlePlaytuto* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SpriteNode* sprite = put(7, 1, BLOCK_COLOR_5);
        ASSERT_NE(sprite, nullptr);
        platform::Ref<SpriteNode> hold(sprite);
        b->m_Block[1][7].m_eSpecialType = k.special;
        b->m_bStoneHit[1][7] = k.stoneHitPending;
        b->m_bMoveLock[1][7] = true;
        b->setScore(0);
        // Both counters start at 0, so their sum of 1 below proves that exactly one special fired,
        // whichever kind it was.
        b->setBreakSpecialLineHeight(0);
        b->setBreakSpecialBoom(0);
        b->CrashBlock_at_Point(7, 1, 0.f);
        // The lock is released in every case, even where the blast leaves the block alone.
        EXPECT_FALSE(b->m_bMoveLock[1][7]);
        // A special fires through its dispatcher, which decides what becomes of its cell.
        const bool fires = k.special != SPECIAL_NONE;
        if (fires) {
            EXPECT_EQ(b->getBreakSpecialLineHeight() + b->getBreakSpecialBoom(), 1);
        } else {
            EXPECT_EQ(cellEmpty(b->m_Block[1][7]), k.blockGoes);
            EXPECT_EQ(b->getScore(), k.blockGoes ? b->m_nDeleteScore : 0);
        }
        const auto made = sparks();
        // The sparks belong to the plain removal. A spared block or a special must not show them.
        if (!k.blockGoes) {
            EXPECT_TRUE(made.empty());
            if (!fires) {
                EXPECT_EQ(b->m_Block[1][7].m_eSpecialType, k.special);
            }
        } else {
            ASSERT_EQ(made.size(), 2u);
            for (SpriteNode* spark : made) {
                // The sparks are placed 5 above the cell centre and both start at the same point;
                // they can be told apart only by their direction of turn.
                EXPECT_EQ(spark->position(), b->m_posCell[1][7] + platform::Vec2(0.f, 5.f));
                EXPECT_FLOAT_EQ(spark->scale(), 0.25f);
                EXPECT_EQ(spark->blend(),
                          (platform::BlendFunc{platform::blend::kOneMinusDstColor, platform::blend::kOne}));
            }
            // Half way: half the turn each way and half the growth, the fade not begun.
            step(framesTo(0.25f));
            // At 0.25 s of 0.5 s the sparks have turned 60 degrees each way, so the full turn is
            // 120. The scale has gone from 0.25 to 0.5 and is heading for 0.75.
            EXPECT_FLOAT_EQ(made[0]->rotation(), 60.f);
            EXPECT_FLOAT_EQ(made[1]->rotation(), -60.f);
            EXPECT_FLOAT_EQ(made[0]->scale(), 0.5f);
            EXPECT_EQ(made[0]->opacity(), 255);
            step(framesTo(0.4f) - framesTo(0.25f));
            // Half of 255 is 127.5, so a small tolerance covers the rounding of the fade.
            EXPECT_NEAR(made[1]->opacity(), 127, 2) << "half faded";
        }
        step(framesTo(0.5f) + 2);
        EXPECT_TRUE(sparks().empty());
        // What happens to a fired special's sprite is decided by the special's own code, so no
        // claim is made about it here.
        if (!fires) {
            EXPECT_EQ(sprite->parent() == nullptr, k.blockGoes);
        }
        // Blocks that were spared are still on the board, and a special may or may not be. The
        // check for a parent lets one line clean up after all the cases.
        if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
        b->m_Block[1][7] = BlockTypeTuto();
        b->m_bStoneHit[1][7] = false;
    }
}

// ---- removals without show -----------------------------------------------------------------------

TEST_F(DemoBoardRemovalTest, TheRemovalWithoutShowSkipsTheTypeRulesTheFlashAndTheSound) {
    PuzzlePlaytuto* b = board();
    // Even a post box goes: no per-type step here.
    SpriteNode* sprite = put(8, 0, BLOCK_POST_BOX);
    ASSERT_NE(sprite, nullptr);
    platform::Ref<SpriteNode> hold(sprite);
    putBadInfection(8, 0);
    b->m_bTargetCell[0][8] = true;
    // The fall record is filled with recognisable values because this path must leave them alone,
    // whereas Delete_Block_Action resets the same record.
    b->m_MoveInfo[0][8] = MoveInfoTuto{true, 300.f, 202, platform::Vec2(5.f, 6.f)};
    b->m_vecMatchAble = {sprite};
    b->setScore(0);
    const std::uint64_t mark = frame();
    b->Delete_Block_None_Action(8, 0, 2.f);  // the delay is ignored
    EXPECT_TRUE(cellEmpty(b->m_Block[0][8]));
    EXPECT_FALSE(b->m_bTargetCell[0][8]);
    EXPECT_TRUE(b->m_MoveInfo[0][8].m_bMoving) << "the fall record is left as it is";
    EXPECT_EQ(b->m_MoveInfo[0][8].m_nGravity, 202);
    EXPECT_TRUE(b->m_vecMatchAble.empty());
    EXPECT_EQ(b->getScore(), b->m_nDeleteScore);
    EXPECT_TRUE(flashes().empty());
    // The block leaves on frame 19, that is 0.3 s after the call. If the delay of 2 s counted, it
    // would not leave until frame 139.
    step(framesTo(0.3f) - 1);
    EXPECT_EQ(sprite->parent(), b);
    step(1);
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(starEmitters().size(), 1u);
    // The counter was not reset in this test, so the check also relies on a new board starting it
    // at 0.
    EXPECT_EQ(b->getBreakIceInfectionObject(), 1);
    step(20);
    for (const char* name : {"Crunch_Remove", "Bone_Remove", "EFF_spec_bl_get"}) {
        EXPECT_EQ(playsSince(name, mark), 0) << name;
    }
    // The fall was made up by this test and no block is left in the cell to carry it out, so the
    // record is cleared.
    b->m_MoveInfo[0][8] = MoveInfoTuto();
}

// Here the sprite goes within the call, with no shrink. As the bottom hit and the stars hang on
// the end of the shrink in the other removals, neither takes place.
TEST_F(DemoBoardRemovalTest, TheImmediateRemovalTakesTheSpriteAtOnceWithoutBottomHit) {
    PuzzlePlaytuto* b = board();
    SpriteNode* sprite = put(6, 3, BLOCK_COLOR_1);
    ASSERT_NE(sprite, nullptr);
    platform::Ref<SpriteNode> hold(sprite);
    putBadInfection(6, 3);
    b->m_bTargetCell[3][6] = true;
    b->setScore(0);
    b->Delete_Block_Action_Skip(6, 3, 0.f);
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_TRUE(cellEmpty(b->m_Block[3][6]));
    EXPECT_FALSE(b->m_bTargetCell[3][6]);
    EXPECT_EQ(b->getScore(), b->m_nDeleteScore);
    // An empty cell still scores.
    b->Delete_Block_Action_Skip(6, 3, 0.f);
    // This removal adds the score without looking at the cell, so two calls give twice the amount.
    // Delete_Block_Action differs: it scores a cell only while a block is in it.
    EXPECT_EQ(b->getScore(), 2 * b->m_nDeleteScore);
    step(60);
    // After a full second the infection is still there, which rules out a bottom hit that merely
    // comes late.
    EXPECT_EQ(b->m_Ice[3][6].m_eIceType, ICE_BAD_INFECTION);
    EXPECT_TRUE(starEmitters().empty());
}

// ---- operations no demonstration reaches ----------------------------------------------------------

TEST_F(DemoBoardRemovalTest, TheUnreachedHelpersDoWhatTheyAreAskedAndAcceptNoNode) {
    PuzzlePlaytuto* b = board();
    for (int type : {0, 8, 13, 14}) {
        BlockTypeTuto cell;
        cell.m_eBlockType = type;
        EXPECT_FALSE(b->isPossible_CrashBlock(cell)) << type;
    }
    // The value 99 is answered with true, so the check works by excluding certain types: a type it
    // does not know counts as one that can be hit.
    for (int type : {1, 7, 9, 15, 17, 34, 99}) {
        BlockTypeTuto cell;
        cell.m_eBlockType = type;
        EXPECT_TRUE(b->isPossible_CrashBlock(cell)) << type;
    }

    // The falling cell is a different one from the cell being locked, to show that locking reaches
    // beyond its own cell.
    b->m_MoveInfo[2][2].m_fSpeed = 500.f;
    b->setBlockMoveAction_Lock(1, 1, false);
    EXPECT_FALSE(b->m_bMoveLock[1][1]);
    // Releasing a lock touches only the flag, and falls elsewhere go on at their speed.
    EXPECT_FLOAT_EQ(b->m_MoveInfo[2][2].m_fSpeed, 500.f);
    b->setBlockMoveAction_Lock(1, 1, true);
    EXPECT_TRUE(b->m_bMoveLock[1][1]);
    EXPECT_FLOAT_EQ(b->m_MoveInfo[2][2].m_fSpeed, 0.f) << "locking first stops every fall";
    b->m_bMoveLock[1][1] = false;

    // Each of these accepts a null node and does nothing. The test passes simply by getting past
    // the calls.
    b->Remove_Delete_Effect(nullptr);
    b->Remove_Score_Font(nullptr);
    b->Create_Delete_Effect(nullptr);
    b->DelayAction_BitmapFont(nullptr);

    // The light circle plays the board's light frames once and leaves.
    SpriteNode* anchor = put(2, 2, BLOCK_COLOR_1);
    ASSERT_NE(anchor, nullptr);
    // The count includes the anchor and is used again at the very end, when circle and label must
    // both have gone.
    const std::size_t before = b->children().size();
    b->Create_Delete_Effect(anchor);
    ASSERT_EQ(b->children().size(), before + 1);
    platform::Node* circle = b->children().back();
    // The circle is found by its z order, as the list need not keep the newest child last. The
    // assignment above only gives the pointer a value in case nothing matches.
    for (platform::Node* child : b->children()) {
        if (child->localZOrder() == 2000) circle = child;
    }
    EXPECT_EQ(circle->localZOrder(), 2000);
    EXPECT_FLOAT_EQ(circle->globalZOrder(), 2100.f);
    EXPECT_EQ(circle->position(), anchor->position());
    platform::Ref<platform::Node> holdCircle(circle);
    // The wait follows the length of the loaded animation at 0.03 s a frame. Ten frames, for
    // instance, would take 0.3 s, giving 19 + 2 = 21 steps.
    step(framesTo(0.03f * float(b->m_vecLightCircleFrame.size())) + 2);
    EXPECT_EQ(circle->parent(), nullptr);

    // A score label grows, rises 42 while it fades, and leaves.
    SpriteNode* label = SpriteNode::createWithFrameName(kBlockFrame);
    ASSERT_NE(label, nullptr);
    platform::Ref<SpriteNode> holdLabel(label);
    label->setScale(0.2f);
    // Starting from the origin lets the rise be read directly as the final position.
    label->setPosition(platform::Vec2(0.f, 0.f));
    b->addChild(label, 50);
    b->DelayAction_BitmapFont(label);
    step(framesTo(0.3f));
    EXPECT_FLOAT_EQ(label->scale(), 1.f);
    // The growth takes the first 0.3 s (19 frames), and the rise and fade share the next 0.5 s (30
    // more frames, 49 in all).
    step(framesTo(0.8f) - framesTo(0.3f));
    EXPECT_EQ(label->position(), platform::Vec2(0.f, 42.f));
    EXPECT_EQ(label->opacity(), 0);
    EXPECT_EQ(label->parent(), nullptr);

    b->Create_Score_Font(anchor, 1.f, 0);
    b->Create_Score_Font(anchor, 10, 0.f, 0);
    // Neither form of the call adds a node to the board: the count is back to the value taken
    // before the circle was made.
    EXPECT_EQ(b->children().size(), before);
}

}  // namespace
