// The effect layer's special-block combination productions: their length and end, how they look
// (scale, z, anchor, position), early ends by block and by flag, following the block every frame,
// the inputs that make nothing, and a pending end that must never end a later production.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "platform/assets.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"

namespace {

using Record = FxManager::tagSPECIALBLOCKEFFECTINFO;

// A production skeleton of the test's own, and the length of its "animation".
constexpr const char* kSkeleton = "Img/play/spine/effect/test_production";
constexpr float kLength = 0.75f;
constexpr float kFrame = 1.f / 60.f;
// The scales of the stand-in board layer that holds the block layer.
constexpr float kBoardScaleX = 0.8f;
constexpr float kBoardScaleY = 0.6f;

std::string skel(const char* base = kSkeleton) { return std::string(base) + ".skel"; }
std::string atlas(const char* base = kSkeleton) { return std::string(base) + ".atlas"; }

class FxProductionsTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        // The first level in play: its start (which clears the board) is over.
        ASSERT_TRUE(bootToFirstLevel());
        fx = FxManager::PeekInstance();
        ASSERT_NE(fx, nullptr);
        // The shipped manifest plus the test skeleton.
        std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/assets.manifest");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text += "\nskeleton Img/play/spine/effect/test_production anims animation=0.75\n";
        ASSERT_TRUE(platform::assets::loadManifestText(text));
        // A stand-in board: a scaled layer on the root layer holding a block layer.
        boardLayer = platform::create<platform::Node>();
        blockLayer = platform::create<platform::Node>();
        ASSERT_NE(boardLayer, nullptr);
        ASSERT_NE(blockLayer, nullptr);
        boardLayer->setScale(kBoardScaleX, kBoardScaleY);
        boardLayer->setPosition(100.f, 50.f);
        boardLayer->addChild(blockLayer);
        game()->addChild(boardLayer, 1000);
        baseline = fx->getSpecialBlockEffect().size();
    }
    void TearDown() override {
        platform::assets::setDenyList({});
        GameFixture::TearDown();
    }

    // A hidden block sprite on the block layer, as the board hides the block a production stands for.
    platform::SpriteNode* block(const platform::Vec2& at = platform::Vec2(200.f, 300.f)) {
        platform::SpriteNode* s = platform::SpriteNode::createWithFrameName("block_01.png");
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        s->setPosition(at);
        blockLayer->addChild(s);
        s->setOpacity(0);
        return s;
    }
    float make(platform::Node* sprite, bool onTop = false, const platform::Vec2& at = platform::Vec2(400.f, 200.f)) {
        return fx->fnSpecialEqualCreateProduction(skel(), atlas(), at, sprite, onTop);
    }
    const std::vector<Record*>& list() const { return fx->getSpecialBlockEffect(); }
    std::size_t made() const { return list().size() - baseline; }
    const Record* last() const { return list().empty() ? nullptr : list().back(); }
    int productionsOnLayer() const {
        int n = 0;
        for (const platform::Node* c : fx->children()) {
            n += dynamic_cast<const platform::SkeletonNode*>(c) && c->localZOrder() == FxManager::kProductionZ;
        }
        return n;
    }
    // Steps whole frames covering `seconds`, rounded down.
    void stepFor(float seconds) { step(int(seconds / kFrame + 1e-3f)); }

    FxManager* fx = nullptr;
    platform::Node* boardLayer = nullptr;
    platform::Node* blockLayer = nullptr;
    std::size_t baseline = 0;
};

// ---- making one, and its own end ----------------------------------------------------------------

TEST_F(FxProductionsTest, MadeAtTheBoardsScaleAndZAndGoneExactlyAfterTheAnimation) {
    struct Row {
        bool onTop;
        float globalZ;
    };
    for (const Row& row : {Row{false, 0.f}, Row{true, FxManager::kProductionOnTopGlobalZ}}) {
        SCOPED_TRACE(row.onTop);
        platform::SpriteNode* sprite = block();
        const platform::Vec2 at(420.f, 260.f);
        EXPECT_FLOAT_EQ(make(sprite, row.onTop, at), kLength);
        ASSERT_EQ(made(), 1u);
        const Record* r = last();
        EXPECT_EQ(r->m_pBlock.get(), sprite);
        EXPECT_EQ(r->m_bOnTop, row.onTop);
        platform::SkeletonNode* spine = r->m_pProductionSpine.get();
        ASSERT_NE(spine, nullptr);
        EXPECT_EQ(spine->parent(), fx);
        EXPECT_EQ(spine->localZOrder(), FxManager::kProductionZ);
        EXPECT_FLOAT_EQ(spine->globalZOrder(), row.globalZ);
        EXPECT_FLOAT_EQ(spine->scaleX(), kBoardScaleX);
        EXPECT_FLOAT_EQ(spine->scaleY(), kBoardScaleY);
        EXPECT_EQ(spine->anchorPoint(), platform::Vec2(0.5f, 0.5f));
        EXPECT_EQ(spine->position(), at);
        ASSERT_NE(spine->current(0), nullptr);
        EXPECT_EQ(spine->current(0)->name(), "animation");
        EXPECT_FALSE(spine->current(0)->loop());

        // Still playing one frame before its length, gone in the frame its length is reached.
        stepFor(kLength - kFrame);
        EXPECT_EQ(made(), 1u);
        EXPECT_EQ(sprite->opacity(), 0);
        step(2);
        EXPECT_EQ(made(), 0u);
        EXPECT_EQ(productionsOnLayer(), 0);
        EXPECT_EQ(sprite->opacity(), 255);
    }
}

// ---- ending early -------------------------------------------------------------------------------

TEST_F(FxProductionsTest, TouchingTheBlockEndsOnlyItsFirstProductionAndShowsTheBlock) {
    platform::SpriteNode* sprite = block();
    platform::SpriteNode* other = block();
    make(sprite);
    const platform::SkeletonNode* first = last()->m_pProductionSpine.get();
    make(other);
    make(sprite);
    const platform::SkeletonNode* third = last()->m_pProductionSpine.get();
    ASSERT_EQ(made(), 3u);
    step(3);

    fx->fnBlockTouchEffectFinish(sprite);
    ASSERT_EQ(made(), 2u);
    EXPECT_EQ(sprite->opacity(), 255);
    EXPECT_EQ(other->opacity(), 0);
    EXPECT_EQ(productionsOnLayer(), 2);
    for (const Record* r : list()) EXPECT_NE(r->m_pProductionSpine.get(), first);
    EXPECT_EQ(list()[baseline]->m_pBlock.get(), other) << "the others keep their order";
    EXPECT_EQ(list()[baseline + 1]->m_pProductionSpine.get(), third);

    // A block or a null with no production: nothing.
    fx->fnBlockTouchEffectFinish(blockLayer);
    fx->fnBlockTouchEffectFinish(nullptr);
    EXPECT_EQ(made(), 2u);
}

TEST_F(FxProductionsTest, EndingAllOfOneFlagKeepsTheOthersInOrder) {
    std::vector<platform::SpriteNode*> sprites;
    for (int i = 0; i < 4; ++i) {
        sprites.push_back(block());
        make(sprites.back(), i % 2 == 1);  // false, true, false, true
    }
    fx->fnSpecialBlockAllDestroy(false);
    ASSERT_EQ(made(), 2u);
    EXPECT_EQ(list()[baseline]->m_pBlock.get(), sprites[1]);
    EXPECT_EQ(list()[baseline + 1]->m_pBlock.get(), sprites[3]);
    EXPECT_EQ(productionsOnLayer(), 2);
    EXPECT_EQ(sprites[0]->opacity(), 255);
    EXPECT_EQ(sprites[2]->opacity(), 255);
    EXPECT_EQ(sprites[1]->opacity(), 0);
    EXPECT_EQ(sprites[3]->opacity(), 0);

    fx->fnSpecialBlockAllDestroy(true);
    EXPECT_EQ(made(), 0u);
    EXPECT_EQ(productionsOnLayer(), 0);
    EXPECT_EQ(sprites[3]->opacity(), 255);
}

// The board clearing itself between levels ends the productions made with the flag false, and
// its frame keeps the others on their blocks.
TEST_F(FxProductionsTest, TheBoardsClearEndsTheFlagFalseOnesAndItsFrameMovesTheRest) {
    platform::SpriteNode* low = block();
    platform::SpriteNode* high = block();
    make(low, false);
    make(high, true);
    game()->getPuzzlePlay()->ClearMap();
    ASSERT_EQ(made(), 1u);
    EXPECT_EQ(last()->m_pBlock.get(), high);
    EXPECT_EQ(low->opacity(), 255);
    high->setPosition(30.f, 40.f);
    step(1);
    EXPECT_EQ(last()->m_pProductionSpine->position(), blockLayer->toWorld(high->position()));
}

// A production ended early leaves its pending end behind; a later production (which may get the
// freed production's memory) must live its own full length.
TEST_F(FxProductionsTest, APendingEndOfAnEarlyEndedProductionNeverEndsALaterOne) {
    platform::SpriteNode* sprite = block();
    make(sprite);
    stepFor(0.3f);
    fx->fnBlockTouchEffectFinish(sprite);
    ASSERT_EQ(made(), 0u);
    // Several rounds give a freed node every chance to be handed out again.
    for (int i = 0; i < 3; ++i) {
        step(1);  // the release pool drains
        sprite->setOpacity(0);
        make(sprite);
        const platform::SkeletonNode* later = last()->m_pProductionSpine.get();
        stepFor(kLength - 0.3f);  // past the first production's own end
        ASSERT_EQ(made(), 1u) << "round " << i;
        EXPECT_EQ(last()->m_pProductionSpine.get(), later);
        EXPECT_EQ(sprite->opacity(), 0);
        fx->fnBlockTouchEffectFinish(sprite);
    }
    stepFor(kLength + 0.1f);
    EXPECT_EQ(made(), 0u);
    EXPECT_EQ(productionsOnLayer(), 0);
}

// ---- following the block ------------------------------------------------------------------------

TEST_F(FxProductionsTest, TheProductionFollowsItsBlockWhileTheBlockHasAParent) {
    platform::SpriteNode* sprite = block(platform::Vec2(200.f, 300.f));
    make(sprite, false, platform::Vec2(0.f, 0.f));
    platform::SkeletonNode* spine = last()->m_pProductionSpine.get();

    fx->fnSpecialBlockEffectTick(0.f);
    EXPECT_EQ(spine->position(), blockLayer->toWorld(sprite->position()));
    EXPECT_EQ(spine->position(), platform::Vec2(100.f + 200.f * kBoardScaleX, 50.f + 300.f * kBoardScaleY));

    // The board's frame moves it too.
    sprite->setPosition(250.f, 100.f);
    step(1);
    EXPECT_EQ(spine->position(), platform::Vec2(100.f + 250.f * kBoardScaleX, 50.f + 100.f * kBoardScaleY));

    // A block out of its parent: the production stays where it last was, and still ends.
    const platform::Vec2 kept = spine->position();
    sprite->retain();
    sprite->removeFromParentAndCleanup(true);
    sprite->setPosition(10.f, 10.f);
    fx->fnSpecialBlockEffectTick(0.f);
    step(1);
    EXPECT_EQ(spine->position(), kept);
    fx->fnBlockTouchEffectFinish(sprite);
    EXPECT_EQ(made(), 0u);
    EXPECT_EQ(sprite->opacity(), 255);
    sprite->release();
}

// ---- inputs that make nothing -------------------------------------------------------------------

TEST_F(FxProductionsTest, NoSpriteAnUnreadableSkeletonOrALayerOutOfTheSceneMakeNothing) {
    platform::SpriteNode* sprite = block();
    make(sprite);  // one running production the failures must leave alone
    const Record* running = last();
    struct Row {
        const char* what;
        bool withSprite;
        std::vector<std::string> deny;
        bool offScene;
        const char* log;
    };
    const std::vector<Row> rows = {
        {"no sprite", false, {}, false,
         "[FxManager] fnSpecialEqualCreateProduction: no block sprite for Img/play/spine/effect/test_production.skel"},
        {"no skeleton", true, {"Img/play/spine/effect/test_production.skel"}, false,
         "[FxManager] fnSpecialEqualCreateProduction: cannot read Img/play/spine/effect/test_production.skel / "
         "Img/play/spine/effect/test_production.atlas"},
        {"no atlas", true, {"Img/play/spine/effect/test_production.atlas"}, false,
         "[FxManager] fnSpecialEqualCreateProduction: cannot read Img/play/spine/effect/test_production.skel / "
         "Img/play/spine/effect/test_production.atlas"},
        {"off the scene", true, {}, true,
         "[FxManager] fnSpecialEqualCreateProduction: the layer is not in the running scene; "
         "Img/play/spine/effect/test_production.skel is not played"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        platform::SpriteNode* target = row.withSprite ? block() : nullptr;
        platform::assets::setDenyList(row.deny);
        platform::Node* parent = fx->parent();
        const int z = fx->localZOrder();
        if (row.offScene) {
            fx->retain();
            fx->removeFromParentAndCleanup(false);
        }
        const std::size_t mark = logMark();
        EXPECT_EQ(make(target), 0.f);
        if (row.offScene) {
            parent->addChild(fx, z);
            fx->release();
        }
        platform::assets::setDenyList({});
        EXPECT_TRUE(hasLog(row.log, mark));
        ASSERT_EQ(made(), 1u);
        EXPECT_EQ(last(), running);
        EXPECT_EQ(productionsOnLayer(), 1);
        if (target) {
            EXPECT_EQ(target->opacity(), 0);
        }
    }
}

TEST_F(FxProductionsTest, ASkeletonWithoutTheAnimationMakesNothingInStrictMode) {
    platform::assets::setMode(platform::assets::Mode::Strict);
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/assets.manifest");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text += "\nskeleton Img/play/spine/effect/test_other anims other=0.5\n";
    ASSERT_TRUE(platform::assets::loadManifestText(text));
    const std::size_t mark = logMark();
    EXPECT_EQ(fx->fnSpecialEqualCreateProduction(skel("Img/play/spine/effect/test_other"),
                                                 atlas("Img/play/spine/effect/test_other"), platform::Vec2(), block(),
                                                 false),
              0.f);
    platform::assets::setMode(platform::assets::Mode::Synthesize);
    EXPECT_EQ(made(), 0u);
    EXPECT_EQ(productionsOnLayer(), 0);
    EXPECT_TRUE(hasLog("[FxManager] fnSpecialEqualCreateProduction: Img/play/spine/effect/test_other.skel has no "
                       "\"animation\"",
                       mark));
}

}  // namespace
