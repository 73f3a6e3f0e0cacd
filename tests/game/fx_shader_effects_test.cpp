// Shader effects: the effect sprite's effect list and default effect, effect programs and their
// rebuild after a recreated context, the blur's uniforms, the shader node and the board's blurred
// drag copies.
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "fx/EffectBlur.h"
#include "fx/EffectSprite.h"
#include "fx/ShaderNode.h"
#include "game_fixture.h"
#include "platform/frames.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/shader.h"

namespace {

// Boots a game for each test, then drives effect sprites, blur effects and shader nodes directly
// and reads the outcome from recorded render commands, program uniforms, reference counts and
// listener counts. Objects made through platform::create start with a reference that the release
// pool drops on a later step, so the counts a test expects depend on whether it has stepped yet.
// Draws go into a local recorder, which holds only what that test drew.
constexpr const char* kBlockFrame = "block_basic0001.png";

class ShaderEffectsTest : public velmora::test::GameFixture {
protected:
    // Returns void because the fatal ASSERT_ macros only compile in functions without a return
    // value. Options must be complete before this call, since assets and frame size are taken from
    // them at boot.
    void boot(const velmora::test::GameBootOptions& options = {}) {
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
    }
    // The program's name is what later appears as the state of a recorded command, so a unique
    // name per effect makes the draw order readable.
    static Effect* namedEffect(const char* name) {
        platform::ShaderProgramStub* program = platform::create<platform::ShaderProgramStub>(name, "v", "f", false);
        Effect* effect = platform::create<Effect>();
        if (program && effect) effect->setProgramState(platform::ShaderState::getOrCreate(program));
        return effect;
    }
    static std::vector<std::string> states(const platform::RenderRecorder& r) {
        std::vector<std::string> out;
        for (const platform::RenderCommand& c : r.commands()) out.push_back(c.state);
        return out;
    }
    // A uniform that was never set gives an empty vector, so a comparison fails instead of
    // dereferencing null. The effect itself must already have a program state.
    static std::vector<float> uniform(Effect* e, const char* name) {
        const std::vector<float>* v = e->getProgramState()->uniform(name);
        return v ? *v : std::vector<float>{};
    }
};

TEST_F(ShaderEffectsTest, EffectListOrderVisibleAreaAndReferences) {
    boot();
    EffectSprite* sprite = EffectSprite::create(kBlockFrame);
    ASSERT_NE(sprite, nullptr);
    Effect* two = namedEffect("two");
    Effect* minusThree = namedEffect("minus3");
    Effect* minusOne = namedEffect("minus1");
    Effect* bare = platform::create<Effect>();
    ASSERT_TRUE(two && minusThree && minusOne && bare);
    // Added as 2, -3, -1 so that insertion order differs from the expected order: negative orders
    // ascending, then the sprite's own pass, then positive ones.
    sprite->addEffect(two, 2);
    sprite->addEffect(minusThree, -3);
    sprite->addEffect(minusOne, -1);
    sprite->addEffect(bare, 1);  // no program state: its pass is skipped
    sprite->setPosition(platform::Vec2(400.f, 300.f));
    platform::RenderRecorder inside;
    sprite->draw(inside);
    // The sprite's own state name is not fixed here, so it is taken from index 2, after the two
    // negative passes. The size check turns a missing pass into a failed comparison rather than an
    // out-of-range read.
    const std::string own = inside.commands().size() > 2 ? inside.commands()[2].state : "";
    EXPECT_EQ(states(inside), (std::vector<std::string>{"minus3", "minus1", own, "two"}));

    // Far outside the visible area the whole draw is dropped, the extra effect passes included.
    sprite->setPosition(platform::Vec2(-5000.f, -5000.f));
    platform::RenderRecorder outside;
    sprite->draw(outside);
    EXPECT_TRUE(outside.commands().empty());

    // Keeps the parentless sprite alive while the steps drain the pool. Afterwards the only
    // reference left on the effect is the one held by the sprite's list.
    sprite->retain();
    step(2);
    EXPECT_EQ(two->referenceCount(), 1);
    // Raises the count to 2 so the effect can still be queried once the sprite is gone and the
    // count is back to 1.
    two->retain();
    sprite->release();  // the sprite's references go with it
    EXPECT_EQ(two->referenceCount(), 1);
    two->release();
}

TEST_F(ShaderEffectsTest, SetDefaultEffectKeepsOneReferenceAndRefusesAMissingProgram) {
    boot();
    EffectSprite* sprite = EffectSprite::create(kBlockFrame);
    Effect* first = namedEffect("first");
    Effect* second = namedEffect("second");
    Effect* bare = platform::create<Effect>();
    ASSERT_TRUE(sprite && first && second && bare);
    // Nothing has drained the release pool: each effect holds its own reference.
    EXPECT_TRUE(sprite->setDefaultEffect(first));
    // Setting the same effect again must not add a reference: the count stays 2, one from creation
    // and one from the sprite.
    EXPECT_TRUE(sprite->setDefaultEffect(first));
    EXPECT_EQ(first->referenceCount(), 2);
    EXPECT_TRUE(sprite->setDefaultEffect(second));
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_EQ(sprite->shaderState(), second->getProgramState());
    // A refused effect leaves the previous default and its shader state in place.
    EXPECT_FALSE(sprite->setDefaultEffect(bare));
    EXPECT_FALSE(sprite->setDefaultEffect(nullptr));
    EXPECT_EQ(sprite->getDefaultEffect(), second);
    EXPECT_EQ(sprite->shaderState(), second->getProgramState());
}

TEST_F(ShaderEffectsTest, BlurUniformsFollowTheTextureAndTheNextSetTarget) {
    boot();
    EffectSprite* sprite = EffectSprite::create(kBlockFrame);
    // Width and height differ so that swapped components in the resolution uniform would show.
    platform::Texture* texture = platform::create<platform::Texture>("t64x32.png", platform::Size(64.f, 32.f));
    ASSERT_TRUE(sprite && texture);
    ASSERT_TRUE(sprite->setTexture(texture));
    EffectBlur* blur = EffectBlur::create(5.f, 5.f);
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->fragmentSource().empty());
    ASSERT_TRUE(sprite->setDefaultEffect(blur));
    EXPECT_EQ(uniform(blur, "resolution"), (std::vector<float>{64.f, 32.f}));
    EXPECT_EQ(uniform(blur, "blurRadius"), (std::vector<float>{5.f}));
    EXPECT_EQ(uniform(blur, "sampleNum"), (std::vector<float>{5.f}));
    // The setter only stores the value; the uniform keeps 5 until setTarget writes the uniforms
    // again.
    blur->setBlurSampleNum(9.f);
    EXPECT_EQ(uniform(blur, "sampleNum"), (std::vector<float>{5.f}));
    blur->setTarget(sprite);
    EXPECT_EQ(uniform(blur, "sampleNum"), (std::vector<float>{9.f}));
}

TEST_F(ShaderEffectsTest, BlurWithoutItsShaderIsNotMade) {
    velmora::test::GameBootOptions options;
    options.omitAssets = {"Shaders/example_Blur.fsh"};
    boot(options);
    EXPECT_EQ(EffectBlur::create(5.f, 5.f), nullptr);
}

TEST_F(ShaderEffectsTest, RecreatedContextRebuildsTheProgramAndTheListenerGoesWithTheEffect) {
    boot();
    platform::InputRouter& input = platform::Runtime::instance().input();
    // Other listeners may exist after boot, so the checks are relative to this count.
    const std::size_t before = input.listenerCount();
    EffectBlur* blur = EffectBlur::create(5.f, 3.f);
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(input.listenerCount(), before + 1);
    blur->retain();
    platform::ShaderProgramStub* program = blur->getProgramState()->program();
    const std::string fragment = blur->fragmentSource();
    blur->getProgramState()->setUniformFloat("blurRadius", 5.f);
    // Overwrites both sources under the same name, so matching sources after the event can only
    // come from the listener's rebuild.
    ASSERT_TRUE(program->init(program->name(), "lost", "lost", false));  // the context went away
    input.dispatchCustom(platform::kEventContextRecreated);
    EXPECT_EQ(program->fragmentSource(), fragment);
    EXPECT_EQ(program->vertexSource(),
              platform::programCache().program(platform::kProgramPositionTextureColourNoMvp)->vertexSource());
    // The rebuild must keep uniform values that were set before it.
    EXPECT_EQ(uniform(blur, "blurRadius"), (std::vector<float>{5.f}));
    // Undoes the retain above; the creation reference goes when the steps drain the pool, and the
    // listener is removed with the effect.
    blur->release();
    step(2);
    EXPECT_EQ(input.listenerCount(), before);
    input.dispatchCustom(platform::kEventContextRecreated);  // nothing left to call
}

TEST_F(ShaderEffectsTest, ShaderNodeSizeCentreAndDraws) {
    velmora::test::GameBootOptions options;
    // The centre is expected in frame pixels while the position is in visible-size units. Were the
    // visible width 1560, x = 100 would become 100 * 3120 / 1560 = 200.
    options.frameSize = platform::Size(3120.f, 1440.f);
    options.assetOverrides["Shaders/test.fsh"] = "void main() { gl_FragColor = vec4(1.0); }\n";
    boot(options);
    // A missing fragment shader still yields a node, only without a program state.
    EXPECT_EQ(ShaderNode::shaderNodeWithVertex("", "Shaders/missing.fsh")->programState(), nullptr);
    ShaderNode* node = ShaderNode::shaderNodeWithVertex("", "Shaders/test.fsh");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->programState(), nullptr);
    const platform::Size visible = platform::Runtime::instance().visibleSize();
    EXPECT_EQ(node->contentSize(), visible);
    EXPECT_EQ(node->resolution(), visible);
    EXPECT_EQ(node->anchorPoint(), platform::Vec2(0.5f, 0.5f));
    node->setPosition(platform::Vec2(100.f, 50.f));
    EXPECT_FLOAT_EQ(node->center().x, 100.f * 3120.f / visible.width);
    EXPECT_FLOAT_EQ(node->center().y, 50.f * 1440.f / visible.height);
    platform::RenderRecorder recorder;
    node->draw(recorder);
    node->draw(recorder);
    EXPECT_EQ(recorder.drawCalls(), 2u);
    // Six vertices per draw, two draws.
    EXPECT_EQ(recorder.vertices(), 12u);
    EXPECT_EQ(*node->programState()->uniform("center"), (std::vector<float>{node->center().x, node->center().y}));
    ASSERT_NE(node->programState()->attribute("a_position"), nullptr);
    EXPECT_EQ(node->programState()->attribute("a_position")->size, 2);
}

TEST_F(ShaderEffectsTest, DragShowCopiesAreBlurredEffectSprites) {
    boot();
    step(60 * 8);
    PuzzlePlay* b = game()->getPuzzlePlay();
    BlockType* first = nullptr;
    BlockType* second = nullptr;
    // Scans row by row; the first usable block fills first, the next fills second, and both loop
    // conditions then stop the search. The two are therefore distinct blocks.
    for (int r = 0; r < 9 && !second; ++r) {
        for (int c = 0; c < 9 && !second; ++c) {
            if (!b->Blocks[r][c].Sprite || !b->Blocks[r][c].Sprite->frame()) continue;
            (first ? second : first) = &b->Blocks[r][c];
        }
    }
    ASSERT_TRUE(first && second);
    // Taken before the call, so that the loop below visits only children appended by it.
    const std::size_t children = b->childCount();
    b->BlockMoveAction_UserDrag_MoveSpecialAdd(*first, *second, 1);
    int blurred = 0;
    for (std::size_t i = children; i < b->childCount(); ++i) {
        auto* copy = dynamic_cast<EffectSprite*>(b->children()[i]);
        // Added children of other types are passed over.
        if (!copy) continue;
        auto* blur = dynamic_cast<EffectBlur*>(copy->getDefaultEffect());
        ASSERT_NE(blur, nullptr);
        EXPECT_EQ(blur->blurRadius(), 5.f);
        EXPECT_EQ(blur->blurSampleNum(), 5.f);
        EXPECT_EQ(copy->shaderState(), blur->getProgramState());
        ++blurred;
    }
    // Without this count the loop would also pass if no copy had been made.
    EXPECT_EQ(blurred, 2);
}

}  // namespace
