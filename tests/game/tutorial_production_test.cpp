// The focus production on a booted game, driven directly: the shared manager under the root game
// layer, the shaped hole and its screen factor, the kind-3 balloon's timeline and sound, the reuse
// of one production by two requests, the release on the next frame, a missing or refused shape
// frame, the other balloon kinds, the plain focus, the title box and the balloon's leaving.
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "platform/assets.h"
#include "platform/clip.h"
#include "platform/frames.h"
#include "platform/nineslice.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/GameProductionFocusingBallon.h"
#include "tutorial/ProductionManager.h"
#include "tutorial/PuzzleTutorialManager.h"

namespace {

using platform::Size;
using platform::Vec2;
using velmora::test::GameBootOptions;
using velmora::test::GameFixture;

// The shape most tests cut. The reuse test changes to a second shape, and the refusal test first
// cuts this one so that a hole is standing when the bad name arrives.
constexpr const char* kShape = "tutorial_shape_01.png";
// Matched against the path recorded for a play, so it has to be the same string the game plays the
// sound by.
constexpr const char* kBowwowPath = "sound/Bowwow.ogg";
// Language rows the shipped table has.
constexpr int kTextA = 3;
// Has to hold a different text from kTextA. The reuse test tells a renewed label from a stale one
// by comparing with this row.
constexpr int kTextB = 8;
// Frames from a request to the end of the balloon's 0.3 s wait (its rise starts in the next).
constexpr int kWaitFrames = 18;
// Frames from a request to the end of the rise (0.3 s + 0.5 s).
constexpr int kShowFrames = 49;

// Reads the expected text from the same table the game uses, so the tests follow a change in the
// wording. Without a language table it answers an empty string, which an empty label would equal.
// The timeline test therefore also checks that its label is not empty.
std::string languageText(int index) {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    return language ? language->FindLanguageByIndex(index) : std::string();
}

// The shipped manifest with a few lines in front (first match wins).
std::string manifestWith(const std::string& lines) {
    // Read in binary so the shipped bytes come through unchanged. The added lines need their own
    // closing newline, or the last of them would run into the first shipped line. If the file does
    // not open, only the added lines come back.
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/assets.manifest", std::ios::binary);
    return lines + std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A null node answers false instead of crashing. A null parent matches a node that hangs nowhere,
// so a parent that may be null needs its own check first.
bool isChildOf(const platform::Node* node, const platform::Node* parent) {
    return node && node->parent() == parent;
}

// Boots the game and wraps the calls the tests share. The helpers look the manager and the
// production up each time and keep no pointer, so they stay right after a release or a destroy.
class ProductionTest : public GameFixture {
protected:
    // Reports failure as a bool because the fatal gtest assertions cannot be used in a function
    // that returns a value. Callers wrap it in ASSERT_TRUE, which stops the test before it touches
    // a game that did not boot.
    bool start(const GameBootOptions& options = GameBootOptions()) {
        if (!bootGame(options)) return false;
        runToTitleEnd();
        return true;
    }

    static ProductionManager* manager() { return ProductionManager::getShareGameProductionMgr(); }
    // Answers null both without a manager and without a production, so it also serves for the
    // state after a release.
    static GameProductionFocusingBallon* production() {
        ProductionManager* m = ProductionManager::PeekInstance();
        return m ? m->getProduction() : nullptr;
    }

    // A board request as the stage tutorial makes it.
    static void shaped(const std::string& shape, const Vec2& centre, const Vec2& size, float rotation, int text,
                       float balloonY, int step, bool onBoard = true, int kind = 3) {
        // balloonY counts from the bottom of the visible area and gets the origin added here: 300
        // on a screen with origin y 60 is passed as 360. The hole's centre goes through unshifted,
        // as a world position. The x of 260 does not decide where the balloon rests: the tests
        // expect 0.4 of the visible width, 624 on a 1560 wide screen.
        const Vec2 origin = platform::Runtime::instance().visibleOrigin();
        manager()->fnGameProductionShapeFocusingBallon(shape, centre, size, rotation, kind, text,
                                                       origin + Vec2(260.f, balloonY), step, onBoard);
    }

    // Counts the plays recorded so far, not those of one request. Tests take the number before a
    // request and compare the difference.
    std::size_t bowwows() const { return soundPlays(kBowwowPath).size(); }
};

// A plain TEST without the fixture, so no game is booted. The first assertion makes sure of that:
// with a root layer alive the other two would say nothing about the missing-layer case.
TEST(ProductionManagerAlone, NoRootLayerGivesNoManager) {
    ASSERT_EQ(GameManager::PeekInstance(), nullptr);
    EXPECT_EQ(ProductionManager::getShareGameProductionMgr(), nullptr);
    EXPECT_EQ(ProductionManager::PeekInstance(), nullptr);
}

TEST_F(ProductionTest, ManagerStandsUnderTheRootLayerAndLoadsItsSheets) {
    ASSERT_TRUE(start());
    ProductionManager* m = manager();
    ASSERT_NE(m, nullptr);
    // Asking again has to give the same manager, not a second one under the root layer.
    EXPECT_EQ(m, manager());
    EXPECT_TRUE(isChildOf(m, game()));
    EXPECT_EQ(m->localZOrder(), ProductionManager::kRootLayerZ);
    EXPECT_TRUE(platform::frameCache().isSheetLoaded(ProductionManager::kTutorialSheet));
    EXPECT_TRUE(platform::frameCache().isSheetLoaded(ProductionManager::kPopupTutoSheet));
    EXPECT_FALSE(m->fnProductionPlaying());
    // With no production there is nothing to animate, so the waiting time is 0 and a caller that
    // waits for it goes on at once.
    EXPECT_EQ(m->fnGameProductionFocusingBallonGetOutAction(3), 0.f);
    // A release without a production does nothing.
    m->fnGameProductionFocusingBallon(false, Vec2(), Size(), 3, 0, Vec2(), false);
    // A release takes effect one frame later, so a frame has to pass before the check can show
    // that nothing came of it.
    step();
    EXPECT_EQ(m->getProduction(), nullptr);
}

// The screen factor against the design size, for board and mission-panel holes.
TEST(ProductionShapeScale, FactorByVisibleSize) {
    // The shortfalls are taken against this size. A height more than 50 short scales 0.97 by the
    // height ratio: 0.97 x 600 / 720 = 0.8083. A narrow screen does not follow its ratio but gets
    // a fixed 0.97 x 0.8 = 0.776, and only under 0.7 of the width: 1000 / 1560 = 0.64 is under,
    // 1200 / 1560 = 0.77 is not. When both sides are short, the larger shortfall picks the rule.
    const Size design(1560.f, 720.f);
    const struct {
        Size visible;
        float board;
    } cases[] = {
        {{1560.f, 720.f}, 0.97f},
        {{1560.f, 600.f}, 0.97f * 600.f / 720.f},  // short: dh 120 > 50, dw 0
        {{1500.f, 600.f}, 0.97f * 600.f / 720.f},  // both short, height more so
        {{1560.f, 680.f}, 0.97f},                  // dh 40 is not over 50
        {{1000.f, 720.f}, 0.776f},                 // narrow: under 0.7 of the width
        {{1000.f, 300.f}, 0.776f},                 // dw 560 beats dh 420
        {{1200.f, 720.f}, 0.97f},                  // narrower, not under 0.7
        {{1540.f, 720.f}, 0.97f},                  // dw 20 is not over 30
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.visible.width) + " x " + std::to_string(c.visible.height));
        EXPECT_FLOAT_EQ(GameProductionFocusingBallon::shapeScale(design, c.visible, true), c.board);
        // The same sizes with the board flag off: the factor stays 0.97 even where the board one
        // drops, so a mission-panel hole ignores the screen.
        EXPECT_FLOAT_EQ(GameProductionFocusingBallon::shapeScale(design, c.visible, false), 0.97f);
    }
}

// The shaped focus's tree on three screens: the normal one, a short one (factor 0.97 x 600 / 720,
// visible origin y 60) and a narrow one (factor 0.776 with its log line, visible origin x 280).
struct Screen {
    // Becomes the suffix of the test's name, so it has to be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    // The window size given to the boot. A side shorter than the design is cut equally at both
    // ends, which gives the visible origin: (720 - 600) / 2 = 60 or (1560 - 1000) / 2 = 280.
    Size frame;
    // The expected board factor, written out here and not taken from shapeScale, so the tree is
    // checked independently of that function.
    float factor;
    const char* log;  // the factor's log line, or null
};

// Names the screen in test names and messages (the struct's padding never reaches them).
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

// Joins the booted fixture with the screen parameter. Each screen is a test of its own, with its
// own boot, because the frame size is a boot option.
class ProductionScreenTest : public ProductionTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(ProductionScreenTest, ShapedFocusHoleDimAndSkip) {
    const Screen& s = GetParam();
    GameBootOptions options;
    options.frameSize = s.frame;
    ASSERT_TRUE(start(options));
    const Size vs = runtime().visibleSize();
    const Vec2 origin = runtime().visibleOrigin();
    const Vec2 centre(500.f, 400.f);
    // Taken before the request, so the log checks at the end see only lines written from here on.
    const std::size_t mark = logMark();

    // The two scales differ so that swapped axes would show: on the design screen 1.5 x 0.97 =
    // 1.455 and 2 x 0.97 = 1.94. Step 2 keeps the sound out of this test.
    shaped(kShape, centre, Vec2(1.5f, 2.f), 90.f, kTextA, 300.f, 2);
    GameProductionFocusingBallon* p = production();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(isChildOf(p, manager()));
    EXPECT_TRUE(p->getProductionRelease());
    EXPECT_EQ(p->contentSize(), vs);
    EXPECT_TRUE(manager()->fnProductionPlaying());

    platform::ClipNode* clipper = p->getShapeClipper();
    ASSERT_NE(clipper, nullptr);
    EXPECT_TRUE(isChildOf(clipper, p));
    // Inverted clipping draws the dim everywhere except under the stencil, and that is what makes
    // the shape a hole. Without it only the shape itself would be dark.
    EXPECT_TRUE(clipper->isInverted());
    // Stencil pixels at or below this alpha do not count as shape, so the clear margin of the
    // picture does not widen the hole.
    EXPECT_FLOAT_EQ(clipper->alphaThreshold(), 0.05f);
    EXPECT_EQ(clipper->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(clipper->position(), origin + Vec2(vs.width * 0.5f, vs.height * 0.5f));
    EXPECT_EQ(clipper->contentSize(), vs);

    platform::SpriteNode* stencil = p->getShapeStencil();
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(clipper->stencil(), stencil);
    EXPECT_EQ(stencil->frameName(), kShape);
    EXPECT_FLOAT_EQ(stencil->scaleX(), 1.5f * s.factor);
    EXPECT_FLOAT_EQ(stencil->scaleY(), 2.f * s.factor);
    EXPECT_FLOAT_EQ(stencil->rotation(), 90.f);
    // The stencil's position is in the clipper's own space. Comparing in world space brings the
    // clipper's offset in, so an origin left out or added twice fails on the short and narrow
    // screens.
    const Vec2 world = clipper->toWorld(stencil->position());
    EXPECT_NEAR(world.x, centre.x, 0.01f);
    EXPECT_NEAR(world.y, centre.y, 0.01f);

    platform::SpriteNode* dim = p->getShapeDim();
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(isChildOf(dim, clipper));
    EXPECT_EQ(dim->textureKey(), "Img/base/1px.png");
    EXPECT_EQ(dim->opacity(), 216);
    EXPECT_EQ(dim->color(), platform::Color3B(0, 0, 0));
    EXPECT_EQ(dim->position(), Vec2(vs.width * 0.5f, vs.height * 0.5f));
    // The dim is a small picture stretched over the screen. Checking scale times content size
    // keeps the test independent of the picture's own size.
    EXPECT_FLOAT_EQ(dim->scaleX() * dim->contentSize().width, vs.width);
    EXPECT_FLOAT_EQ(dim->scaleY() * dim->contentSize().height, vs.height);

    platform::ui::PushButton* skip = p->getSkipButton();
    ASSERT_NE(skip, nullptr);
    EXPECT_TRUE(isChildOf(skip, p));
    EXPECT_EQ(skip->localZOrder(), 2);
    EXPECT_FLOAT_EQ(skip->globalZOrder(), 3.f);
    // The skip sits at 0.87 of the visible area on both axes, counted from its origin. On the
    // narrow screen x is 280 + 870 = 1150, on the short one y is 60 + 522 = 582.
    const Vec2 skipWorld = p->toWorld(skip->position());
    EXPECT_NEAR(skipWorld.x, origin.x + vs.width * 0.87f, 0.01f);
    EXPECT_NEAR(skipWorld.y, origin.y + vs.height * 0.87f, 0.01f);

    // The balloon: x from the visible area, y the caller's (origin already in it), counted once.
    platform::SpriteNode* balloon = p->getBallon();
    ASSERT_NE(balloon, nullptr);
    step(kShowFrames);
    // On the narrow screen 280 + 0.4 x 1000 = 680.
    EXPECT_FLOAT_EQ(balloon->position().x, origin.x + 0.4f * vs.width);
    EXPECT_FLOAT_EQ(balloon->position().y, origin.y + 300.f);
    // Only the width shrinks the balloon, and it never grows past 1: 1000 / 1560 = 0.641 on the
    // narrow screen, but 1 on the short one.
    EXPECT_FLOAT_EQ(balloon->scale(), std::min(vs.width / 1560.f, 1.f));

    // A mission-panel hole keeps 0.97 on every screen.
    shaped(kShape, centre, Vec2(1.f, 1.f), 0.f, kTextA, 300.f, 0, false);
    // The second request builds a new stencil, so it is fetched again. The pointer taken above
    // belongs to the hole that was replaced.
    ASSERT_NE(production()->getShapeStencil(), nullptr);
    EXPECT_FLOAT_EQ(production()->getShapeStencil()->scaleX(), 0.97f);
    EXPECT_FLOAT_EQ(production()->getShapeStencil()->scaleY(), 0.97f);

    // The search covers both requests above. On the design screen neither the board hole nor the
    // panel hole may have written a factor line.
    if (s.log) {
        EXPECT_FALSE(logStartingWith(s.log, mark).empty()) << s.log;
    } else {
        EXPECT_TRUE(logStartingWith(" ChageView", mark).empty());
    }
}

// The two log lines do not show the same stage of the sum. The short screen logs the finished
// factor, 0.808333, while the narrow one logs 0.8, the value before the 0.97 that makes it 0.776.
INSTANTIATE_TEST_SUITE_P(
    Screens, ProductionScreenTest,
    ::testing::Values(Screen{"design", {1560.f, 720.f}, 0.97f, nullptr},
                      Screen{"short", {1560.f, 600.f}, 0.97f * 600.f / 720.f,
                             " ChageView  Scale = 0.808333, height VisibleSize y = 600.000000, OrderSize y = 720.000000"},
                      Screen{"narrow", {1000.f, 720.f}, 0.776f,
                             " ChageView  Scale = 0.800000, width VisibleSize x = 1000.000000, OrderSize x = 1560.000000"}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

// Walks one request through its 49 frames: 18 of waiting, 1 that starts the rise, 15 to about half
// way and 15 to the end. Step 1 is used because it is the step that plays the sound.
TEST_F(ProductionTest, BalloonTimelineSkipFadeAndBowwow) {
    ASSERT_TRUE(start());
    const Vec2 origin = runtime().visibleOrigin();
    const Size vs = runtime().visibleSize();
    const float x = origin.x + 0.4f * vs.width;
    const float y0 = origin.y + 320.f;
    const std::size_t sounds = bowwows();

    shaped(kShape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, kTextA, 320.f, 1);
    GameProductionFocusingBallon* p = production();
    ASSERT_NE(p, nullptr);
    platform::SpriteNode* balloon = p->getBallon();
    CustomLabel* label = p->getBallonLabel();
    platform::SpriteNode* character = p->getBallonCharacter();
    platform::ui::PushButton* skip = p->getSkipButton();
    ASSERT_TRUE(balloon && label && character && skip);
    EXPECT_TRUE(isChildOf(label, balloon));
    EXPECT_TRUE(isChildOf(character, balloon));
    EXPECT_EQ(balloon->localZOrder(), 100);
    EXPECT_FLOAT_EQ(balloon->anchorPoint().x, 0.f);
    // The anchor lies 85 units above the picture's lower edge whatever its height, so the position
    // names that point and not the balloon's middle.
    EXPECT_FLOAT_EQ(balloon->anchorPoint().y, 85.f / balloon->contentSize().height);
    EXPECT_EQ(label->string(), languageText(kTextA));
    EXPECT_FALSE(label->string().empty());
    EXPECT_EQ(label->color(), platform::Color3B(0, 0, 0));
    // Kinds 3 and 4 share these parts but not this offset: 15 here, 10 for kind 4.
    EXPECT_FLOAT_EQ(label->position().x, balloon->contentSize().width * 0.5f + 15.f);
    EXPECT_FLOAT_EQ(label->position().y, balloon->contentSize().height * 0.5f);
    EXPECT_EQ(character->anchorPoint(), Vec2(1.f, 0.5f));
    // With its anchor at the middle of its right edge, the character ends a tenth of the way into
    // the balloon and reaches out to the left from there.
    EXPECT_FLOAT_EQ(character->position().x, balloon->contentSize().width * 0.1f);

    // Still during the wait: below its rest, clear, no sound; the skip clear too.
    EXPECT_TRUE(balloon->isVisible());
    // The last frame of the wait, so everything still has to be in its starting state: 50 below
    // the rest and fully clear.
    step(kWaitFrames);
    EXPECT_FLOAT_EQ(balloon->position().x, x);
    EXPECT_FLOAT_EQ(balloon->position().y, y0 - 50.f);
    EXPECT_EQ(balloon->opacity(), 0);
    EXPECT_EQ(label->opacity(), 0);
    EXPECT_EQ(character->opacity(), 0);
    EXPECT_EQ(skip->opacity(), 0);
    EXPECT_EQ(bowwows(), sounds);

    // The rise starts with the sound; half way it is on its way up and half faded in.
    step();
    // Fatal on purpose: the next line reads the last recorded play, which must exist.
    ASSERT_EQ(bowwows(), sounds + 1);
    EXPECT_EQ(soundPlays(kBowwowPath).back().frame, runtime().frameIndex());
    step(15);
    // Only a lower bound is checked. A back-out curve passes above its target before it settles,
    // so half way the balloon may already be higher than its rest.
    EXPECT_GT(balloon->position().y, y0 - 50.f);
    // Half of 255 is about 128. The wide band from 60 to 200 proves that the fade is under way
    // without fixing its exact value on this frame.
    EXPECT_GT(balloon->opacity(), 60);
    EXPECT_LT(balloon->opacity(), 200);
    EXPECT_GT(skip->opacity(), 60);
    EXPECT_LT(skip->opacity(), 200);

    // At rest after 0.8 s (the back-out ends exactly on the target).
    step(kShowFrames - kWaitFrames - 16);
    EXPECT_FLOAT_EQ(balloon->position().y, y0);
    EXPECT_EQ(balloon->opacity(), 255);
    EXPECT_EQ(label->opacity(), 255);
    EXPECT_EQ(character->opacity(), 255);
    EXPECT_EQ(skip->opacity(), 255);
    EXPECT_EQ(bowwows(), sounds + 1);
}

// One production is reused through the cases. Step 3 comes after step 1 so that a sound left over
// from the earlier request would be counted there and fail.
TEST_F(ProductionTest, BowwowOnlyForStepOne) {
    ASSERT_TRUE(start());
    const struct {
        int step;
        std::size_t plays;
    } cases[] = {{0, 0}, {2, 0}, {1, 1}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const std::size_t before = bowwows();
        shaped(kShape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, kTextA, 320.f, c.step);
        // Ten frames past the end of the rise, so a late sound is still counted to the request
        // that caused it.
        step(kShowFrames + 10);
        EXPECT_EQ(bowwows() - before, c.plays);
    }
}

// Step 1 is passed although no sound is expected: with a text index below 1 the balloon stays
// hidden and the step's sound is dropped with it.
TEST_F(ProductionTest, TextIndexBelowOneHidesBalloonAndLeavesSkipClear) {
    ASSERT_TRUE(start());
    for (int text : {0, -4}) {
        SCOPED_TRACE(text);
        const std::size_t sounds = bowwows();
        shaped(kShape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, text, 320.f, 1);
        GameProductionFocusingBallon* p = production();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->getBallon(), nullptr);
        step(kShowFrames + 5);
        EXPECT_FALSE(p->getBallon()->isVisible());
        EXPECT_FALSE(p->getBallonLabel()->isVisible());
        EXPECT_EQ(p->getSkipButton()->opacity(), 0);
        EXPECT_EQ(bowwows(), sounds);
        // The hole stands all the same.
        EXPECT_NE(p->getShapeClipper(), nullptr);
        // Removes the production at once, with no frame between, so the second index starts from a
        // new one and not from balloon parts already hidden.
        manager()->fnDestroy();
        EXPECT_EQ(manager()->getProduction(), nullptr);
    }
}

// Shape, centre, scales, angle and text all change in the second request, so a value kept from the
// first would show.
TEST_F(ProductionTest, SecondRequestReusesTheProductionWithNewHoleAndText) {
    ASSERT_TRUE(start());
    shaped(kShape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, kTextA, 320.f, 1);
    GameProductionFocusingBallon* p = production();
    ASSERT_NE(p, nullptr);
    step(kShowFrames + 5);
    platform::ClipNode* oldClipper = p->getShapeClipper();
    ASSERT_NE(oldClipper, nullptr);
    // Held so that its parent can still be read after the production lets go of it. The new
    // clipper is also made while this one is alive, so the two cannot share an address and the
    // pointer comparison means something.
    oldClipper->retain();
    platform::SpriteNode* balloon = p->getBallon();
    CustomLabel* label = p->getBallonLabel();
    // The balloon has to be fully shown here, or the opacity of 0 after the second request would
    // not prove that the animation began again.
    ASSERT_EQ(balloon->opacity(), 255);

    shaped("tutorial_shape_02.png", Vec2(300.f, 200.f), Vec2(2.f, 1.f), 45.f, kTextB, 320.f, 2);
    EXPECT_EQ(production(), p);
    EXPECT_EQ(manager()->children().size(), 1u);
    EXPECT_EQ(oldClipper->parent(), nullptr);
    oldClipper->release();
    ASSERT_NE(p->getShapeClipper(), nullptr);
    EXPECT_NE(p->getShapeClipper(), oldClipper);
    EXPECT_TRUE(isChildOf(p->getShapeClipper(), p));
    EXPECT_FLOAT_EQ(p->getShapeStencil()->rotation(), 45.f);
    EXPECT_FLOAT_EQ(p->getShapeStencil()->scaleX(), 2.f * 0.97f);
    // Exactly one hole stands.
    int clippers = 0;
    // Counts the actual children, because the getter names only the current clipper and would not
    // reveal an old one still attached.
    for (platform::Node* child : p->children()) clippers += std::string(child->typeName()) == "Clip" ? 1 : 0;
    EXPECT_EQ(clippers, 1);

    // The same balloon and label, animated in again with the new text.
    EXPECT_EQ(p->getBallon(), balloon);
    EXPECT_EQ(p->getBallonLabel(), label);
    EXPECT_EQ(label->string(), languageText(kTextB));
    // No frame has passed since the request: it puts the balloon back to its starting state itself
    // and does not leave that to the first animation step.
    EXPECT_EQ(balloon->opacity(), 0);
    EXPECT_FLOAT_EQ(balloon->position().y, runtime().visibleOrigin().y + 320.f - 50.f);
    step(kShowFrames);
    EXPECT_EQ(balloon->opacity(), 255);
    EXPECT_FLOAT_EQ(balloon->position().y, runtime().visibleOrigin().y + 320.f);
}

// The release is deferred: in the calling frame the production still counts as playing, and the
// next frame removes it. Code that asks right after the release must expect the old answer.
TEST_F(ProductionTest, ReleaseRemovesTheProductionOnTheNextFrame) {
    ASSERT_TRUE(start());
    shaped(kShape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, kTextA, 320.f, 1);
    step(5);
    ASSERT_TRUE(manager()->fnProductionPlaying());
    manager()->fnGameProductionFocusingBallon(false, Vec2(), Size(), 3, 0, Vec2(), false);
    EXPECT_TRUE(manager()->fnProductionPlaying());
    step();
    EXPECT_FALSE(manager()->fnProductionPlaying());
    EXPECT_EQ(manager()->getProduction(), nullptr);
    EXPECT_TRUE(manager()->children().empty());

    // The next request makes a new one.
    shaped(kShape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, kTextA, 320.f, 2);
    EXPECT_NE(manager()->getProduction(), nullptr);
    EXPECT_TRUE(manager()->fnProductionPlaying());
}

// The manager acts only on its own production: another node or null changes nothing. The release
// flag decides what happens then. With it the production is removed, without it the same object is
// hidden and kept.
TEST_F(ProductionTest, ReleaseWithoutTheFlagHidesAndOtherNodesAreIgnored) {
    ASSERT_TRUE(start());
    shaped(kShape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, kTextA, 320.f, 0);
    GameProductionFocusingBallon* p = production();
    ASSERT_NE(p, nullptr);

    manager()->fnProductionRelease(manager());
    manager()->fnProductionRelease(nullptr);
    EXPECT_EQ(production(), p);
    EXPECT_TRUE(p->isVisible());

    p->setProductionRelease(false);
    // Set by hand, so that finding it false afterwards proves the release cleared it.
    p->setProductionAction(true);
    manager()->fnProductionRelease(p);
    EXPECT_EQ(production(), p);
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->getProductionAction());
    // A production can exist without playing: the hidden one is still returned by the manager, yet
    // the answer here is false.
    EXPECT_FALSE(manager()->fnProductionPlaying());
}

TEST_F(ProductionTest, MissingOrRefusedShapeGivesNoHoleButBalloonAndSkip) {
    ASSERT_TRUE(start());
    const std::string denied = "tuto_%s%n_missing.png";
    // Makes the asset layer refuse this frame name. The list outlives the requests, so the end of
    // the test empties it again for the tests that follow.
    platform::assets::setDenyList({denied});
    // The second case is one byte over the limit, 128 + 1 = 129, the length its log line has to
    // name.
    const struct {
        const char* name;
        std::string shape;
        const char* log;
    } cases[] = {
        // The name is only a name: its % signs reach the log as they are.
        {"missing frame", denied, "[GameProductionFocusingBallon] no shape frame \"tuto_%s%n_missing.png\": no hole"},
        {"over-long name", std::string(PuzzleTutorialManager::kMaxShapeName + 1, 'a'),
         "[GameProductionFocusingBallon] a shape name of 129 bytes is refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t mark = logMark();
        // A good shape first, so that there is a hole to lose. Otherwise the null checks below
        // would pass without showing that a refused request clears the earlier one.
        shaped(kShape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, kTextA, 320.f, 2);
        ASSERT_NE(production()->getShapeClipper(), nullptr);
        shaped(c.shape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, kTextA, 320.f, 2);
        GameProductionFocusingBallon* p = production();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(hasLog(c.log, mark));
        // The earlier hole went; no new one came.
        EXPECT_EQ(p->getShapeClipper(), nullptr);
        EXPECT_EQ(p->getShapeStencil(), nullptr);
        EXPECT_EQ(p->getShapeDim(), nullptr);
        for (platform::Node* child : p->children()) EXPECT_STRNE(child->typeName(), "Clip");
        // Still set although no hole was made. Without it the release below would only hide the
        // production.
        EXPECT_TRUE(p->getProductionRelease());
        // The refused request starts the balloon again, so the full time has to pass before it is
        // at rest.
        step(kShowFrames);
        ASSERT_NE(p->getBallon(), nullptr);
        EXPECT_TRUE(p->getBallon()->isVisible());
        EXPECT_EQ(p->getBallon()->opacity(), 255);
        EXPECT_EQ(p->getSkipButton()->opacity(), 255);
        // The release still removes it.
        manager()->fnGameProductionFocusingBallon(false, Vec2(), Size(), 3, 0, Vec2(), false);
        step();
        EXPECT_EQ(production(), nullptr);
    }
    platform::assets::setDenyList({});
}

TEST_F(ProductionTest, SkipEndsTheStageTutorialOnAnEndedTap) {
    ASSERT_TRUE(start());
    shaped(kShape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, kTextA, 320.f, 2);
    step(kShowFrames);
    GameProductionFocusingBallon* p = production();
    ASSERT_NE(p, nullptr);
    PuzzleTutorialManager* tutorial = PuzzleTutorialManager::GetInstance();
    ASSERT_NE(tutorial, nullptr);
    // The tutorial manager is shared, so its flag is cleared first. Only the tap may set it.
    tutorial->setisTutorialFinish(false);

    // The began and moved events go straight to the call-back and must leave the flag alone. The
    // tap further down goes through the input path and brings the ended event.
    p->CBBtnEvent(p->getSkipButton(), platform::ui::kTouchBegan);
    p->CBBtnEvent(p->getSkipButton(), platform::ui::kTouchMoved);
    EXPECT_FALSE(tutorial->getisTutorialFinish());
    EXPECT_TRUE(harness().tapNode(p->getSkipButton()));
    EXPECT_TRUE(tutorial->getisTutorialFinish());
}

// Kinds 1, 2 and 4 (no flow shows them): their parts, anchors and label places.
TEST_F(ProductionTest, OtherBalloonKindsUseTheirOwnParts) {
    ASSERT_TRUE(start());
    const Vec2 origin = runtime().visibleOrigin();
    const Size vs = runtime().visibleSize();
    const struct {
        int kind;
    } cases[] = {{1}, {2}, {4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        shaped(kShape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, kTextA, 320.f, 0, true, c.kind);
        GameProductionFocusingBallon* p = production();
        ASSERT_NE(p, nullptr);
        // Kinds 1 and 2 each have a slot of their own, while kind 4 uses the parts kind 3 uses.
        // That is why it reads the plain getter.
        platform::SpriteNode* balloon = c.kind == 1 ? p->getBallon1() : c.kind == 2 ? p->getBallon2() : p->getBallon();
        CustomLabel* label = c.kind == 1 ? p->getBallonLabel1() : c.kind == 2 ? p->getBallonLabel2() : p->getBallonLabel();
        ASSERT_NE(balloon, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(isChildOf(label, balloon));
        const Size bs = balloon->contentSize();
        EXPECT_FLOAT_EQ(label->position().x, bs.width * 0.5f + 10.f);
        EXPECT_EQ(label->string(), languageText(kTextA));
        if (c.kind == 2) {
            // Kind 2 hangs from its middle and the others from the point 85 units up, yet the
            // resting position checked below is the same for all three.
            EXPECT_EQ(balloon->anchorPoint(), Vec2(0.5f, 0.5f));
        } else {
            EXPECT_FLOAT_EQ(balloon->anchorPoint().y, 85.f / bs.height);
        }
        // Only the kind-3/4 parts carry the character; kinds 1 and 2 leave the others unmade.
        if (c.kind == 4) {
            ASSERT_NE(p->getBallonCharacter(), nullptr);
            EXPECT_TRUE(isChildOf(p->getBallonCharacter(), balloon));
        } else {
            EXPECT_EQ(p->getBallonCharacter(), nullptr);
            EXPECT_EQ(p->getBallon(), nullptr);
            // Looks for a character under the balloon itself, since the getter being null would
            // not rule out a sprite attached without being stored.
            for (platform::Node* child : balloon->children()) EXPECT_STRNE(child->typeName(), "Sprite");
        }
        step(kShowFrames);
        EXPECT_FLOAT_EQ(balloon->position().x, origin.x + 0.4f * vs.width);
        EXPECT_FLOAT_EQ(balloon->position().y, origin.y + 320.f);
        EXPECT_EQ(balloon->opacity(), 255);
        // Each kind has to start without parts, or the null checks for the unused slots would
        // depend on the kinds shown before.
        manager()->fnDestroy();
    }
}

// Boots in SetUp with a replaced stencil picture. A fatal failure there keeps the test body from
// running, so the tests need no boot check of their own.
class PlainFocusTest : public ProductionTest {
protected:
    void SetUp() override {
        // A stencil picture big enough for the 60 x 60 centre at (60, 60).
        GameBootOptions options;
        // In front of the shipped lines this one wins. 180 is three times 60: the 60 x 60 centre
        // at (60, 60) leaves a border of 60 on every side, which the nine-slice needs to stretch.
        options.assetOverrides["assets.manifest"] = manifestWith("frame    ui_tutorial_01.png 180 180\n");
        ASSERT_TRUE(start(options));
    }
};

TEST_F(PlainFocusTest, GrowsItsNineSliceHoleOverAnInvisibleTouchButton) {
    const Size vs = runtime().visibleSize();
    // Unlike the shaped form, this one takes the hole's size directly and adds a touch button. The
    // last argument says whether that button may be touched.
    manager()->fnGameProductionFocusingBallon(true, Vec2(600.f, 300.f), Size(200.f, 120.f), 3, kTextA,
                                              runtime().visibleOrigin() + Vec2(260.f, 320.f), true);
    GameProductionFocusingBallon* p = production();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->getProductionRelease());
    EXPECT_EQ(p->getShapeClipper(), nullptr);

    platform::ui::PushButton* button = p->getFocusTouchButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(isChildOf(button, p));
    EXPECT_EQ(button->anchorPoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(button->position(), Vec2(0.f, 0.f));
    // Fully clear but still enabled: the button takes touches over the whole visible area without
    // being seen.
    EXPECT_EQ(button->opacity(), 0);
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_FLOAT_EQ(button->scaleX() * button->contentSize().width, vs.width);
    EXPECT_FLOAT_EQ(button->scaleY() * button->contentSize().height, vs.height);

    platform::ClipNode* clipper = p->getFocusClipper();
    platform::NineSliceNode* stencil = p->getFocusStencil();
    ASSERT_NE(clipper, nullptr);
    ASSERT_NE(stencil, nullptr);
    EXPECT_TRUE(clipper->isInverted());
    EXPECT_FLOAT_EQ(clipper->alphaThreshold(), 0.05f);
    EXPECT_EQ(clipper->stencil(), stencil);
    ASSERT_NE(p->getFocusDim(), nullptr);
    EXPECT_EQ(p->getFocusDim()->opacity(), 216);
    EXPECT_EQ(stencil->capInsets().origin, Vec2(60.f, 60.f));
    EXPECT_EQ(stencil->capInsets().size, Size(60.f, 60.f));
    // The hole's size is set as content size and not by scaling, which would stretch the border
    // too. The scale is left free for the growing animation.
    EXPECT_EQ(stencil->contentSize(), Size(200.f, 120.f));
    const Vec2 world = clipper->toWorld(stencil->position());
    EXPECT_NEAR(world.x, 600.f, 0.01f);
    EXPECT_NEAR(world.y, 300.f, 0.01f);

    // From 0, overshooting on the way (back-out), to exactly 1 after 0.5 s.
    EXPECT_EQ(stencil->scale(), 0.f);
    float peak = 0.f;
    // The 30 frames cover the 0.5 s and collect the highest scale on the way. The one more frame
    // after the loop lands on exactly 1, the same extra frame that makes kShowFrames 49 and not
    // 48.
    for (int i = 0; i < 30; ++i) {
        step();
        peak = std::max(peak, stencil->scale());
    }
    EXPECT_GT(peak, 1.f);
    step();
    EXPECT_FLOAT_EQ(stencil->scale(), 1.f);

    // A tap on the touch button of a kind-3 focus ends the stage tutorial.
    PuzzleTutorialManager::GetInstance()->setisTutorialFinish(false);
    p->CBBtnEvent(button, platform::ui::kTouchEnded);
    EXPECT_TRUE(PuzzleTutorialManager::GetInstance()->getisTutorialFinish());

    // The show form again replaces the hole and the button; a touch flag false turns it off.
    button->retain();
    clipper->retain();
    manager()->fnGameProductionFocusingBallon(true, Vec2(600.f, 300.f), Size(80.f, 80.f), 3, kTextA,
                                              Vec2(260.f, 320.f), false);
    EXPECT_EQ(production(), p);
    EXPECT_EQ(button->parent(), nullptr);
    EXPECT_EQ(clipper->parent(), nullptr);
    button->release();
    clipper->release();
    ASSERT_NE(p->getFocusTouchButton(), nullptr);
    EXPECT_FALSE(p->getFocusTouchButton()->isTouchEnabled());
    ASSERT_NE(p->getFocusStencil(), nullptr);
    EXPECT_EQ(p->getFocusStencil()->contentSize(), Size(80.f, 80.f));
}

// The touch flag is passed as true, so the disabled button comes from the kind and not from the
// argument. The balloon parts are still made and only hidden, which is why they can be asserted
// first.
TEST_F(PlainFocusTest, KindFiveHidesTheBalloonAndDisablesTheTouchButton) {
    manager()->fnGameProductionFocusingBallon(true, Vec2(600.f, 300.f), Size(200.f, 120.f), 5, kTextA,
                                              Vec2(260.f, 320.f), true);
    GameProductionFocusingBallon* p = production();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->getBallon() && p->getBallonLabel() && p->getBallonCharacter() && p->getFocusTouchButton());
    step(kShowFrames);
    EXPECT_FALSE(p->getBallon()->isVisible());
    EXPECT_FALSE(p->getBallonLabel()->isVisible());
    EXPECT_FALSE(p->getBallonCharacter()->isVisible());
    EXPECT_FALSE(p->getFocusTouchButton()->isTouchEnabled());
    EXPECT_EQ(p->getSkipButton()->opacity(), 0);

    // Kinds 4 and 5 give the button no call-back: a tap leaves the stage tutorial alone.
    p->getFocusTouchButton()->setTouchEnabled(true);
    PuzzleTutorialManager::GetInstance()->setisTutorialFinish(false);
    harness().tapNode(p->getFocusTouchButton());
    EXPECT_FALSE(PuzzleTutorialManager::GetInstance()->getisTutorialFinish());
}

TEST_F(ProductionTest, TitleBoxIsBuiltOnceAndPlaysOpenThenNormal) {
    ASSERT_TRUE(start());
    shaped(kShape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, kTextA, 320.f, 0);
    GameProductionFocusingBallon* p = production();
    ASSERT_NE(p, nullptr);
    // Neither a request nor the production's making builds the title; only fnPopupTitleSpine does.
    // The play call therefore has to cope with a missing title.
    EXPECT_EQ(p->getProductionTitle(), nullptr);
    p->CBPopupTitleAction();  // nothing to play yet

    p->fnPopupTitleSpine(p, Vec2(780.f, 500.f), kTextA, 0.8f);
    GameProductionBase::tagPOPUPTITLE* title = p->getProductionTitle();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->pBox && title->pSpine && title->pLabel);
    EXPECT_TRUE(isChildOf(title->pBox, p));
    EXPECT_EQ(title->pBox->contentSize(), Size(607.f, 187.f));
    EXPECT_EQ(title->pBox->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(title->pBox->position(), Vec2(780.f, 500.f));
    EXPECT_FLOAT_EQ(title->pBox->scale(), 0.8f);
    EXPECT_TRUE(isChildOf(title->pSpine, title->pBox));
    // The middle of the 607 wide box: 607 / 2 = 303.5. The box carries the scale of 0.8, so the
    // skeleton and label inside are placed in unscaled units.
    EXPECT_EQ(title->pSpine->position(), Vec2(303.5f, 104.f));
    EXPECT_EQ(title->pSpine->skin(), "normal");
    EXPECT_TRUE(isChildOf(title->pLabel, title->pBox));
    EXPECT_EQ(title->pLabel->string(), languageText(kTextA));
    EXPECT_FLOAT_EQ(title->pLabel->fontSize(), 50.f);
    EXPECT_EQ(title->pLabel->color(), platform::Color3B(193, 31, 97));
    EXPECT_FLOAT_EQ(title->pLabel->position().x, 303.5f);
    EXPECT_FLOAT_EQ(title->pLabel->position().y, 187.f * 0.525f);
    // The drawn width, scale times content width, may not pass 300 in box units. The hundredth
    // allows for rounding when a long text is shrunk to fit.
    EXPECT_LE(title->pLabel->scale() * title->pLabel->contentSize().width, 300.f + 0.01f);

    // Once per production.
    p->fnPopupTitleSpine(p, Vec2(100.f, 100.f), kTextB, 1.f);
    EXPECT_EQ(p->getProductionTitle(), title);
    EXPECT_EQ(title->pBox->position(), Vec2(780.f, 500.f));

    p->CBPopupTitleAction();
    platform::SkeletonNode* spine = title->pSpine;
    // The opening runs once and the endless normal animation waits behind it on the same track,
    // blended in over 0.3 s. Were the opening to loop, the queue would not be the plain
    // open-then-rest sequence.
    ASSERT_NE(spine->current(0), nullptr);
    EXPECT_EQ(spine->current(0)->name(), "open");
    EXPECT_FALSE(spine->current(0)->loop());
    const auto queued = spine->queued(0);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->name(), "normal");
    EXPECT_TRUE(queued[0]->loop());
    EXPECT_FLOAT_EQ(queued[0]->mix(), 0.3f);
}

TEST_F(ProductionTest, LeavingAnimationMovesDownAndFadesInPointThreeSeconds) {
    ASSERT_TRUE(start());
    shaped(kShape, Vec2(700.f, 400.f), Vec2(1.f, 1.f), 0.f, kTextA, 320.f, 0);
    GameProductionFocusingBallon* p = production();
    ASSERT_NE(p, nullptr);
    // Lets the rise finish first, so the height read next is the rest and no running action is
    // left to disturb the count below.
    step(kShowFrames);
    platform::SpriteNode* balloon = p->getBallon();
    const float y0 = balloon->position().y;

    // Kinds without a leaving animation answer 0 and leave the balloon alone.
    for (int kind : {1, 2, 5}) {
        EXPECT_EQ(manager()->fnGameProductionFocusingBallonGetOutAction(kind), 0.f) << kind;
    }
    // A count of 0 shows two things: the rise has ended, and the three calls above started nothing
    // on the balloon.
    EXPECT_EQ(balloon->runningActionCount(), 0);

    // The answer is the length of the animation in seconds, which a caller can wait out before it
    // releases the production.
    EXPECT_FLOAT_EQ(manager()->fnGameProductionFocusingBallonGetOutAction(3), 0.3f);
    step(10);
    EXPECT_LT(balloon->position().y, y0);
    EXPECT_GT(balloon->position().y, y0 - 50.f);
    EXPECT_GT(balloon->opacity(), 0);
    EXPECT_LT(balloon->opacity(), 255);
    // 10 + 9 = 19 frames: 18 for the 0.3 s and the one extra that the other timelines need as
    // well.
    step(9);
    EXPECT_FLOAT_EQ(balloon->position().y, y0 - 50.f);
    EXPECT_EQ(balloon->opacity(), 0);
    EXPECT_EQ(p->getBallonLabel()->opacity(), 0);
    EXPECT_EQ(p->getBallonCharacter()->opacity(), 0);

    // Kind 4 runs the same on the shared parts, from full opacity.
    EXPECT_FLOAT_EQ(p->fnBallonGetOutAction(4), 0.3f);
    // Put back to full at once, before a frame has passed, although the run before it ended at 0.
    EXPECT_EQ(balloon->opacity(), 255);
    step(19);
    // The move is relative to where the balloon is. The second run starts at y0 - 50 and ends at
    // y0 - 100, since nothing returned the balloon to its rest in between.
    EXPECT_FLOAT_EQ(balloon->position().y, y0 - 100.f);
    EXPECT_EQ(balloon->opacity(), 0);
}

}  // namespace
