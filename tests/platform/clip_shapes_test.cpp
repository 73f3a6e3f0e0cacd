// Clipping nodes and their stencils, nine-slice pictures, shader stand-ins, shapes and trails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "platform/action.h"
#include "platform/clip.h"
#include "platform/nineslice.h"
#include "platform/render.h"
#include "platform/shader.h"
#include "platform/shapes.h"

namespace gfxtest {
namespace {

// Checks clipping nodes, nine-slice pictures, shader programs with their state, and drawn shapes
// and trails on top of the shared graphics fixture. The clipping tests get a fresh stencil and
// clip node, built outside the scene so that a test decides when they enter it. Tests of drawing
// add nodes to the scene, capture a render and compare the recorded commands rather than pixels.
// Strict asset mode is switched on late in a test, because from then on a missing picture makes
// creation return null.
class ClipTest : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        stencil = Node::create();
        stencil->setContentSize(Size(60, 60));
        clip = ClipNode::create(stencil);
        ASSERT_NE(clip, nullptr);
        held = clip;  // kept across frames while outside the scene
    }
    void TearDown() override {
        // Must come before the base teardown: left to the member's destructor, the last release
        // would happen after the fixture is already down.
        held.reset();
        GraphicsFixture::TearDown();
    }
    Node* stencil = nullptr;
    ClipNode* clip = nullptr;
    Ref<ClipNode> held;
};

class GraphicsNodesTest : public GraphicsFixture {};

TEST_F(ClipTest, StencilEntersWithItsClipNodeAndItsActionsRun) {
    stencil->run(act::scaleTo(0.1f, 3.f));
    // Ten steps are more than the seven this action needs once it runs, so an unchanged scale can
    // only mean that it was paused.
    step(10);  // outside the scene: paused
    EXPECT_EQ(stencil->scale(), 1.f);
    EXPECT_FALSE(stencil->isRunning());

    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    // The stencil runs with the clip node yet has no parent, so the clip node itself has to pass
    // enter, exit and cleanup on to it.
    EXPECT_EQ(stencil->parent(), nullptr);
    EXPECT_TRUE(clip->children().empty());  // not a child
    step(7);  // 0.1 s = 6 steps after the first
    EXPECT_EQ(stencil->scale(), 3.f);
    EXPECT_EQ(stencil->runningActionCount(), 0);

    // Removed without cleanup: the stencil exits, its actions wait paused.
    stencil->run(act::forever(act::rotateBy(1.f, 90.f)));
    clip->removeFromParentAndCleanup(false);
    EXPECT_FALSE(stencil->isRunning());
    step(30);
    // Half a second at 90 degrees a second would have turned it by 45; the count of 1 below shows
    // the action was kept, not dropped.
    EXPECT_EQ(stencil->rotation(), 0.f);
    EXPECT_EQ(stencil->runningActionCount(), 1);
    scene->addChild(clip);
    // Two steps, since an action's first step only starts it and the second is the one that turns
    // the node.
    step(2);
    EXPECT_GT(stencil->rotation(), 0.f);

    // Removed with cleanup: the stencil's actions stop too.
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_EQ(stencil->runningActionCount(), 0);
}

TEST_F(ClipTest, ReplacingTheStencilRetiresTheOldOne) {
    scene->addChild(clip);
    stencil->run(act::forever(act::rotateBy(1.f, 90.f)));
    // Holds the old stencil so that it can still be examined after the clip node lets go of it.
    Ref<Node> old(stencil);
    Node* next = Node::create();
    ASSERT_TRUE(clip->setStencil(next));
    EXPECT_EQ(clip->stencil(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(old->isRunning());
    // A forever action never ends by itself, so a count of zero proves that the swap cleaned up
    // the old stencil.
    EXPECT_EQ(old->runningActionCount(), 0);

    Node* child = Node::create();
    scene->addChild(child);
    EXPECT_FALSE(clip->setStencil(child));  // already in a tree
    EXPECT_FALSE(clip->setStencil(clip));
    // Both refusals must leave the stencil set before them in place.
    EXPECT_EQ(clip->stencil(), next);
    // Null is a valid argument, unlike the two above: it takes the stencil away, and the old one
    // exits.
    ASSERT_TRUE(clip->setStencil(nullptr));
    EXPECT_FALSE(next->isRunning());
}

TEST_F(ClipTest, ClipBoxAndStencilCoordinates) {
    clip->setPosition(100, 100);
    clip->setContentSize(Size(50, 50));
    clip->setAlphaThreshold(0.05f);
    clip->setInverted(true);
    scene->addChild(clip);
    EXPECT_TRUE(clip->isClipping());
    EXPECT_FLOAT_EQ(clip->alphaThreshold(), 0.05f);
    EXPECT_TRUE(clip->isInverted());

    // The box runs from 100 to 150 on both axes with its edges included. The clip node is inverted
    // here, yet boxContains still answers for the plain box.
    const std::vector<std::pair<Vec2, bool>> points = {
        {{100, 100}, true}, {{150, 150}, true}, {{125, 120}, true},
        {{151, 100}, false}, {{99.5f, 120}, false}};
    for (const auto& [p, inside] : points) {
        EXPECT_EQ(clip->boxContains(p), inside) << p.x << "," << p.y;
    }
    clip->setScale(0.f);
    // At scale zero the box has no area and the transform no inverse, so even the node's own
    // position counts as outside.
    EXPECT_FALSE(clip->boxContains(Vec2(100, 100)));
    // Restored because the conversion below passes through the clip node's scale.
    clip->setScale(1.f);

    stencil->setPosition(10, 10);
    stencil->setScale(2.f);
    // The point goes through the stencil first, 5 * 2 + 10 = 20, then through the clip node, 20 +
    // 100 = 120, on each axis.
    EXPECT_EQ(clip->stencilToWorld(Vec2(5, 5)), Vec2(120, 120));
}

// ---- nine-slice -------------------------------------------------------------------------------

TEST_F(GraphicsNodesTest, NineSliceKeepsFrameSizeAndChecksInsets) {
    // The sizes checked below come from these two entries, 180 by 180 for the frame and 90 by 60
    // for the picture.
    ASSERT_TRUE(assets::loadManifestText("frame panel.png 180 180\npicture Img/box.png 90 60\n"));
    NineSliceNode* n = NineSliceNode::createWithFrameName("panel.png", Rect(60, 60, 60, 60));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->contentSize(), Size(180, 180));
    EXPECT_EQ(n->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(n->isScale9Enabled());
    n->setContentSize(Size(400, 300));
    EXPECT_EQ(n->contentSize(), Size(400, 300));
    // Stretching changes the content size only; the picture's own size stays, and the insets are
    // checked against that one.
    EXPECT_EQ(n->originalSize(), Size(180, 180));

    // 100 + 100 = 200 is more than 180. A refused call keeps the earlier insets, as the origin
    // check below shows.
    EXPECT_FALSE(n->setCapInsets(Rect(100, 100, 100, 100)));  // past the picture
    EXPECT_FALSE(n->setCapInsets(Rect(10, 10, -1, 5)));
    EXPECT_EQ(n->capInsets().origin, Vec2(60, 60));
    // One unit wider than the picture is enough for creation itself to fail.
    EXPECT_EQ(NineSliceNode::createWithFrameName("panel.png", Rect(0, 0, 181, 10)), nullptr);

    NineSliceNode* file = NineSliceNode::createWithFile("Img/box.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->contentSize(), Size(90, 60));
    file->setScale9Enabled(false);
    scene->addChild(n);
    scene->addChild(file);
    std::vector<std::string> states;
    const RenderRecorder rec = captureRender(scene);
    for (const auto& c : rec.commands()) {
        if (c.type == RenderCommand::Type::Quad) states.push_back(c.state + " " + c.texture);
    }
    // With slicing switched off the second node is recorded as a simple quad, and the quads come
    // in the order the nodes were added.
    EXPECT_EQ(states, (std::vector<std::string>{"nine-slice panel.png", "simple Img/box.png"}));

    assets::setMode(assets::Mode::Strict);
    EXPECT_EQ(NineSliceNode::createWithFile("Img/none.png"), nullptr);
    EXPECT_EQ(NineSliceNode::createWithFrameName("none.png"), nullptr);
}

// ---- shader stand-ins -------------------------------------------------------------------------

TEST_F(GraphicsNodesTest, ProgramsByNameAndRecordedShaderState) {
    for (const char* name : {kProgramPositionTextureColour, kProgramPositionTextureColourNoMvp}) {
        ShaderProgramStub* p = programCache().program(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(p->isBuiltIn());
        EXPECT_EQ(p->name(), name);
    }
    EXPECT_EQ(ShaderProgramStub::fromSource("", "void main(){}"), nullptr);
    EXPECT_EQ(ShaderProgramStub::fromSource("void main(){}", ""), nullptr);
    EXPECT_EQ(programCache().program("blur"), nullptr);

    ShaderProgramStub* blur = ShaderProgramStub::fromSource("vs", "fs");
    ASSERT_NE(blur, nullptr);
    // A built-in name can't be taken over, but the refused program stays usable and is then added
    // under a name of its own.
    EXPECT_FALSE(programCache().add(blur, kProgramPositionTextureColour));  // built-ins stay
    ASSERT_TRUE(programCache().add(blur, "blur"));
    EXPECT_EQ(programCache().program("blur"), blur);
    EXPECT_EQ(blur->fragmentSource(), "fs");

    ShaderState* state = ShaderState::getOrCreate(blur);
    ASSERT_NE(state, nullptr);
    // One state per program: asking again returns the same object, so values set through either
    // pointer are shared.
    EXPECT_EQ(ShaderState::getOrCreate(blur), state);
    EXPECT_EQ(ShaderState::getOrCreate(nullptr), nullptr);
    state->setUniformVec2("resolution", Vec2(1560, 720));
    state->setUniformFloat("blurRadius", 8.f);
    state->setUniformFloat("sampleNum", 4.f);
    state->setUniformVec2("center", Vec2(0.5f, 0.5f));
    state->setUniformFloat("blurRadius", 6.f);  // the last value wins
    state->setVertexAttribPointer("a_position", 2, 0x1406, false, 0);
    EXPECT_EQ(*state->uniform("resolution"), (std::vector<float>{1560.f, 720.f}));
    EXPECT_EQ(*state->uniform("blurRadius"), (std::vector<float>{6.f}));
    // Five uniform calls but four entries, because the second blurRadius replaced the first.
    EXPECT_EQ(state->uniforms().size(), 4u);
    EXPECT_EQ(state->uniform("missing"), nullptr);
    ASSERT_NE(state->attribute("a_position"), nullptr);
    EXPECT_EQ(state->attribute("a_position")->size, 2);

    // Clearing drops the added programs and states; the built-ins remain.
    programCache().clear();
    EXPECT_FALSE(programCache().has("blur"));
    EXPECT_TRUE(programCache().has(kProgramPositionTextureColourNoMvp));
}

// ---- shapes and trails ------------------------------------------------------------------------

TEST_F(GraphicsNodesTest, ShapesAndTrailsDrawAsRecordedPrimitives) {
    ShapeNode* shape = ShapeNode::create();
    const Color4F red(1, 0, 0, 1);
    shape->drawDot(Vec2(1, 2), 3, red);
    shape->drawSegment(Vec2(0, 0), Vec2(10, 0), 1, red);
    shape->drawSolidRect(Vec2(0, 0), Vec2(5, 5), red);
    // Two points don't make a polygon; the call returns false and records nothing.
    EXPECT_FALSE(shape->drawPolygon({Vec2(0, 0), Vec2(1, 1)}, red, 1, red));
    EXPECT_TRUE(shape->drawPolygon({Vec2(0, 0), Vec2(4, 0), Vec2(0, 4)}, red, 1, red));
    EXPECT_FALSE(shape->drawCircle(Vec2(0, 0), 5, 0, red));
    // Six draw calls less the two refused ones leave four, which puts the triangle at index 3.
    ASSERT_EQ(shape->shapes().size(), 4u);
    EXPECT_EQ(shape->shapes()[3].points.size(), 3u);

    TrailNode* trail = TrailNode::create(0.4f, 2.f, 12.f, Color3B(255, 200, 0), "Img/streak.png");
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->fade(), 0.4f);
    EXPECT_EQ(trail->trailColor(), Color3B(255, 200, 0));
    scene->addChild(shape);
    scene->addChild(trail);

    std::vector<std::string> details;
    const RenderRecorder rec = captureRender(scene);
    for (const auto& c : rec.commands()) {
        if (c.type == RenderCommand::Type::Primitive) details.push_back(c.detail);
    }
    // Four shapes plus one primitive for the trail, which is recorded even though it never moved.
    ASSERT_EQ(details.size(), 5u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the text is free to differ.
    EXPECT_EQ(details[0].rfind("dot (1.00,2.00) r=3.00", 0), 0u) << details[0];
    EXPECT_EQ(details[1].rfind("segment", 0), 0u);
    EXPECT_EQ(details[2].rfind("solidRect", 0), 0u);
    EXPECT_EQ(details[3].rfind("polygon (0.00,0.00)(4.00,0.00)(0.00,4.00)", 0), 0u);
    EXPECT_NE(details[4].find("texture=Img/streak.png"), std::string::npos);

    shape->clear();
    EXPECT_TRUE(shape->shapes().empty());
    assets::setMode(assets::Mode::Strict);
    EXPECT_EQ(TrailNode::create(0.4f, 2.f, 12.f, Color3B(), "Img/none.png"), nullptr);
    // An empty texture name is accepted even in strict mode, while a name that can't be found is
    // not.
    EXPECT_NE(TrailNode::create(0.4f, 2.f, 12.f, Color3B(), ""), nullptr);
}

}  // namespace
}  // namespace gfxtest
