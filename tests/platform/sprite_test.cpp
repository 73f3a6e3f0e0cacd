// Frames, sheets, sprites, frame animations, batches and the texture store.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/shader.h"
#include "platform/sprite.h"

namespace gfxtest {
namespace {

// Some names match two lines, and the exact one has to win: walk_1.png is 10 x 20 although
// walk_*.png says 30 x 40, and eff_special_pig_05.png is missing although eff_*.png would give it
// a size.
const char* const kManifest =
    "frame   block_*.png            152 150\n"
    "missing eff_special_pig_05.png\n"
    "frame   eff_*.png              40 40\n"
    "frame   walk_1.png             10 20\n"
    "frame   walk_*.png             30 40\n"
    "picture Img/cover_a.png        640 360\n"
    "picture Img/cover_b.png        300 200\n";

// A sheet in the property-list form: one plain frame with an original size, one rotated frame
// in the alternative key names, one without a usable rectangle.
const char* const kGemsPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>gem_red.png</key>
    <dict>
      <key>frame</key><string>{{2,4},{60,50}}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{64,56}</string>
    </dict>
    <key>gem_blue.png</key>
    <dict>
      <key>textureRect</key><string>{{70,4},{50,60}}</string>
      <key>textureRotated</key><true/>
    </dict>
    <key>broken.png</key>
    <dict>
      <key>frame</key><string>{{1,2}}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>textureFileName</key><string>gems.png</string>
  </dict>
</dict>
</plist>
)";

// Has no metadata, so the test that loads this sheet passes the texture name itself.
const char* const kPlayblocksPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>pb_1.png</key>
    <dict><key>frame</key><string>{{0,0},{76,75}}</string></dict>
  </dict>
</dict>
</plist>
)";

// Adds the manifest and a deny list to the graphics fixture. Names starting with denied_ give the
// tests an asset that is refused in both modes.
class SpriteTest : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(assets::loadManifestText(kManifest));
        assets::setDenyList({"denied_*"});
    }

    // Looks for the serial number rather than the address, because a new object may be allocated
    // where a released one was.
    bool isAlive(std::uint64_t serial) const {
        const auto live = registry::live();
        return std::any_of(live.begin(), live.end(),
                           [serial](const registry::LiveObject& o) { return o.serial == serial; });
    }
};

// ---- frame look-ups ---------------------------------------------------------------------------

TEST_F(SpriteTest, FrameLookUpFollowsModeManifestAndDenyList) {
    struct Case {
        assets::Mode mode;
        const char* name;
        bool found;
        Size size;
    };
    const Case cases[] = {
        {assets::Mode::Synthesize, "block_3.png", true, {152, 150}},
        {assets::Mode::Strict, "block_3.png", true, {152, 150}},
        {assets::Mode::Synthesize, "unlisted.png", true, {100, 100}},
        {assets::Mode::Strict, "unlisted.png", false, {}},
        {assets::Mode::Synthesize, "eff_special_pig_05.png", false, {}},  // manifest `missing`
        {assets::Mode::Strict, "eff_special_pig_04.png", true, {40, 40}},
        {assets::Mode::Synthesize, "denied_hat.png", false, {}},
        {assets::Mode::Strict, "denied_hat.png", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.mode == assets::Mode::Strict ? " strict" : " synthesize"));
        // Frames made up in one case stay cached. Without this, unlisted.png from the Synthesize
        // row could still be found in the Strict row that expects null.
        frameCache().clear();
        assets::setMode(c.mode);
        Frame* f = frameCache().frame(c.name);
        // Fatal if a frame is found or missing against the table. Rows with no frame then skip the
        // size checks, so their empty size is not compared.
        ASSERT_EQ(f != nullptr, c.found);
        if (!f) continue;
        EXPECT_EQ(f->originalSize(), c.size);
        EXPECT_EQ(f->name(), c.name);
        // The made-up frame is kept: the same object on the next look-up.
        EXPECT_EQ(frameCache().frame(c.name), f);
        // Creating a sprite by name must go through the same look-up and take its content size
        // from the frame.
        SpriteNode* s = SpriteNode::createWithFrameName(c.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->contentSize(), c.size);
    }
}

TEST_F(SpriteTest, SynthesizedFramesAreJournaledAndDeniedKnownFramesStayNull) {
    // Emptied first, so the record found below must come from this test's look-up.
    assets::clearSyntheticJournal();
    ASSERT_NE(frameCache().frame("unlisted.png"), nullptr);
    const auto& journal = assets::syntheticJournal();
    EXPECT_TRUE(std::any_of(journal.begin(), journal.end(),
                            [](const assets::SyntheticRecord& r) { return r.name == "unlisted.png"; }));

    // A frame added by code under a denied name is still refused.
    ASSERT_TRUE(frameCache().addFrame(Frame::create("denied_x.png", "t.png", Rect(0, 0, 5, 5)),
                                      "denied_x.png"));
    // The cache accepted the frame, so this null shows that the deny list is checked on look-up,
    // ahead of what the cache holds.
    EXPECT_EQ(frameCache().frame("denied_x.png"), nullptr);
    EXPECT_EQ(SpriteNode::createWithFrameName("denied_x.png"), nullptr);
    EXPECT_TRUE(logged("denied_x.png"));
}

TEST_F(SpriteTest, SheetsKeepLoadOrderAndLoadOnce) {
    EXPECT_FALSE(frameCache().isSheetLoaded("Img/a.plist"));
    EXPECT_TRUE(frameCache().addSheet("Img/a.plist", "Img/a.png"));
    EXPECT_TRUE(frameCache().addSheet("Img/b.plist", "Img/b.png"));
    EXPECT_TRUE(frameCache().addSheet("Img/a.plist", "Img/a.png"));  // "unless loaded": no-op
    EXPECT_TRUE(frameCache().isSheetLoaded("Img/a.plist"));
    // The repeated load neither adds a second entry nor moves a.plist behind b.plist.
    EXPECT_EQ(frameCache().loadedSheets(), (std::vector<std::string>{"Img/a.plist", "Img/b.plist"}));

    // Missing sheets: strict refuses; a denied name is refused in every mode; names are
    // case-sensitive.
    assets::setMode(assets::Mode::Strict);
    // No such file exists and Strict makes nothing up. A refused sheet must not be listed as
    // loaded either.
    EXPECT_FALSE(frameCache().addSheet("Img/c.plist"));
    EXPECT_FALSE(frameCache().isSheetLoaded("Img/c.plist"));
    assets::setMode(assets::Mode::Synthesize);
    // Back in Synthesize an absent sheet would normally be made up, so the refusal comes from the
    // deny list.
    EXPECT_FALSE(frameCache().addSheet("denied_sheet.plist"));
    EXPECT_FALSE(frameCache().isSheetLoaded("img/a.plist"));
    EXPECT_EQ(frameCache().loadedSheets().size(), 2u);
}

TEST_F(SpriteTest, ExistingSheetIsParsed) {
    writeAsset("Img/gems/gems.plist", kGemsPlist);
    writeAsset("Img/bad.plist", "not a property list");
    assets::setMode(assets::Mode::Strict);  // parsed frames resolve without manifest entries

    // Loaded without a texture name, so the texture has to come from the sheet's metadata.
    ASSERT_TRUE(frameCache().addSheet("Img/gems/gems.plist"));
    Frame* red = frameCache().frame("gem_red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_FALSE(red->isSynthesized());
    EXPECT_EQ(red->rect().origin, Vec2(2, 4));
    EXPECT_EQ(red->rect().size, Size(60, 50));
    EXPECT_FALSE(red->isRotated());
    // The original size comes from sourceSize and may be larger than the 60 x 50 rectangle cut
    // from the texture.
    EXPECT_EQ(red->originalSize(), Size(64, 56));
    EXPECT_EQ(red->textureKey(), "Img/gems/gems.png");  // metadata name, next to the list
    EXPECT_EQ(red->sheet(), "Img/gems/gems.plist");

    Frame* blue = frameCache().frame("gem_blue.png");
    // This entry uses textureRect and textureRotated in place of frame and rotated, and both
    // spellings must be read.
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(blue->isRotated());
    EXPECT_EQ(blue->originalSize(), Size(50, 60));  // no original size: the rectangle's

    // Its rectangle lacks the size pair. The entry is dropped and logged, while the other two
    // frames of the same sheet load normally.
    EXPECT_EQ(frameCache().frame("broken.png"), nullptr);
    EXPECT_TRUE(logged("broken.png"));

    // A given texture wins over the metadata.
    frameCache().clear();
    // Works because of the clear() above: a sheet that still counts as loaded would be skipped and
    // keep its first texture.
    ASSERT_TRUE(frameCache().addSheet("Img/gems/gems.plist", "Img/other.png"));
    EXPECT_EQ(frameCache().frame("gem_red.png")->textureKey(), "Img/other.png");

    // A file that is not a sheet is not loaded, in either mode.
    assets::setMode(assets::Mode::Synthesize);
    // Unlike an absent sheet, which Synthesize makes up, a file that exists but can't be parsed is
    // refused.
    EXPECT_FALSE(frameCache().addSheet("Img/bad.plist"));
    EXPECT_FALSE(frameCache().isSheetLoaded("Img/bad.plist"));
}

// A manifest `missing` line wins over a sheet that provides the frame: the skip paths of the game
// are tested that way even where the sheets ship.
TEST_F(SpriteTest, MissingLineHidesFramesOfLoadedSheets) {
    writeAsset("Img/gems/gems.plist", kGemsPlist);
    ASSERT_TRUE(assets::loadManifestText("missing gem_red.png\n"));
    ASSERT_TRUE(frameCache().addSheet("Img/gems/gems.plist"));
    EXPECT_EQ(frameCache().frame("gem_red.png"), nullptr);
    // The line hides one name. Other frames of the same sheet still resolve.
    EXPECT_NE(frameCache().frame("gem_blue.png"), nullptr);

    // A sheet whose list is absent is made up, and that is journaled like other made-up assets.
    assets::clearSyntheticJournal();
    ASSERT_TRUE(frameCache().addSheet("Img/absent/absent.plist"));
    const auto& journal = assets::syntheticJournal();
    // Exactly one record: the sheet itself is journaled once, under its own name.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].name, "Img/absent/absent.plist");
}

// ---- sprites ----------------------------------------------------------------------------------

TEST_F(SpriteTest, SpriteDefaultsAndContentSizeFollowsWhatItShows) {
    SpriteNode* s = SpriteNode::createWithFile("Img/cover_a.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(s->isCascadeOpacityEnabled());
    EXPECT_FALSE(s->isCascadeColorEnabled());
    EXPECT_EQ(s->contentSize(), Size(640, 360));
    EXPECT_EQ(s->textureKey(), "Img/cover_a.png");

    // A sprite shows either a picture or a frame. Setting one replaces the other, so frame() is
    // null after this call and texture() is null after setFrame below. The content size follows
    // each change.
    ASSERT_TRUE(s->setTexture("Img/cover_b.png"));
    EXPECT_EQ(s->contentSize(), Size(300, 200));
    EXPECT_EQ(s->frame(), nullptr);

    ASSERT_TRUE(s->setFrame("block_2.png"));
    EXPECT_EQ(s->contentSize(), Size(152, 150));
    EXPECT_EQ(s->frameName(), "block_2.png");
    EXPECT_EQ(s->texture(), nullptr);

    // A picture or frame that does not resolve changes nothing.
    assets::setMode(assets::Mode::Strict);
    EXPECT_FALSE(s->setTexture("Img/none.png"));
    EXPECT_FALSE(s->setFrame("none.png"));
    // The cast selects the Frame* overload, since setFrame also takes a name.
    EXPECT_FALSE(s->setFrame(static_cast<Frame*>(nullptr)));
    EXPECT_EQ(s->frameName(), "block_2.png");
    EXPECT_EQ(s->contentSize(), Size(152, 150));
}

TEST_F(SpriteTest, SpritesOfAbsentAssetsAreNull) {
    // In Synthesize these names would get made-up assets, so the null results need Strict. The
    // deny list and the manifest's missing line don't, and they are checked after the switch back.
    assets::setMode(assets::Mode::Strict);
    EXPECT_EQ(SpriteNode::createWithFrameName("none.png"), nullptr);
    EXPECT_EQ(SpriteNode::createWithFile("Img/none.png"), nullptr);
    EXPECT_EQ(SpriteNode::createWithFile("img/cover_a.png"), nullptr);  // case-sensitive
    EXPECT_EQ(SpriteNode::createWithFrame(nullptr), nullptr);
    EXPECT_EQ(SpriteNode::createWithTexture(nullptr), nullptr);
    assets::setMode(assets::Mode::Synthesize);
    EXPECT_EQ(SpriteNode::createWithFile("denied_cover.png"), nullptr);
    EXPECT_EQ(SpriteNode::createWithFrameName("eff_special_pig_05.png"), nullptr);
}

// Sprite a changes its blend and keeps the default shader, and b does the reverse. Each quad
// therefore shows one changed value and one default.
TEST_F(SpriteTest, DrawRecordsTextureBlendAndShaderState) {
    SpriteNode* a = SpriteNode::createWithFrameName("block_1.png");
    SpriteNode* b = SpriteNode::createWithFile("Img/cover_a.png");
    ASSERT_TRUE(a && b);
    a->setBlend(blend::kOne, blend::kOne);
    a->setFlippedX(true);
    TexParams params;
    params.wrapS = params.wrapT = texparam::kRepeat;
    b->setTexParameters(params);
    ShaderProgramStub* prog = ShaderProgramStub::fromSource("vs", "fs");
    // The name given here is what the recorder reports as the quad's state further down.
    ASSERT_TRUE(programCache().add(prog, "blur"));
    b->setShaderState(ShaderState::getOrCreate(prog));
    scene->addChild(a);
    scene->addChild(b);

    EXPECT_TRUE(a->isFlippedX());
    EXPECT_FALSE(a->isFlippedY());
    // The parameters are stored on the texture object, not just on the sprite that set them.
    EXPECT_TRUE(b->texture()->texParameters() == params);
    EXPECT_TRUE(b->hasTexParameters());

    const RenderRecorder rec = captureRender(scene);
    // Holds pointers into the recorder's command list, so rec has to stay in scope and unchanged
    // while quads is used.
    std::vector<const RenderCommand*> quads;
    for (const auto& c : rec.commands()) {
        if (c.type == RenderCommand::Type::Quad) quads.push_back(&c);
    }
    ASSERT_EQ(quads.size(), 2u);
    // A made-up frame belongs to no sheet, so its own name stands in as the texture name.
    EXPECT_EQ(quads[0]->texture, "block_1.png");
    EXPECT_TRUE(quads[0]->blendFunc == (BlendFunc{blend::kOne, blend::kOne}));
    EXPECT_EQ(quads[0]->state, kProgramPositionTextureColourNoMvp);
    EXPECT_EQ(quads[1]->texture, "Img/cover_a.png");
    EXPECT_TRUE(quads[1]->blendFunc == (BlendFunc{blend::kOne, blend::kOneMinusSrcAlpha}));
    EXPECT_EQ(quads[1]->state, "blur");
}

// ---- frame animations -------------------------------------------------------------------------

TEST_F(SpriteTest, FrameAnimationLeavesOutMissingFrames) {
    // Two of the five names don't resolve, one denied and one missing. The length counts the three
    // that remain: 3 x 0.1 s x 2 loops = 0.6 s, not the 1.0 s that five frames would give.
    FrameAnimation* anim = FrameAnimation::create(
        {"walk_1.png", "denied_walk.png", "walk_2.png", "eff_special_pig_05.png", "walk_3.png"},
        0.1f, 2);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->frameNames(), (std::vector<std::string>{"walk_1.png", "walk_2.png", "walk_3.png"}));
    EXPECT_FLOAT_EQ(anim->duration(), 0.6f);
    // A negative delay and a loop count of 0 give no animation at all, even with a frame that
    // resolves.
    EXPECT_EQ(FrameAnimation::create({"walk_1.png"}, -0.1f), nullptr);
    EXPECT_EQ(FrameAnimation::create({"walk_1.png"}, 0.1f, 0), nullptr);
    EXPECT_EQ(act::frames(nullptr), nullptr);

    // The animation retains its frames: they survive the cache dropping them.
    Ref<FrameAnimation> held(anim);
    frameCache().clear();
    // The index counts the kept frames, so 2 is walk_3.png although it stood fifth in the list. An
    // index past the end gives null.
    EXPECT_EQ(held->frameAt(2)->name(), "walk_3.png");
    EXPECT_EQ(held->frameAt(3), nullptr);
}

TEST_F(SpriteTest, FramesActionStepsByDelayAndEndsOnTheLastFrame) {
    // 3 frames x 0.1 s x 2 loops: a frame changes every 6 steps; 0.6 s ends at the 37th step.
    FrameAnimation* anim = FrameAnimation::create({"walk_1.png", "walk_2.png", "walk_3.png"}, 0.1f, 2);
    SpriteNode* s = SpriteNode::createWithFrameName("block_1.png");
    ASSERT_TRUE(anim && s);
    scene->addChild(s);
    s->run(act::frames(anim));
    EXPECT_EQ(s->frameName(), "block_1.png");  // nothing runs at run()

    // The first step runs at elapsed 0, so step n stands at (n - 1) / 60 s. Step 7 is at 0.1 s,
    // the second frame. Step 19 is at 0.3 s, where the second loop starts again with walk_1. Step
    // 37 is at 0.6 s, the end.
    const std::vector<std::pair<int, const char*>> expected = {
        {1, "walk_1.png"}, {6, "walk_1.png"}, {7, "walk_2.png"}, {12, "walk_2.png"},
        {13, "walk_3.png"}, {19, "walk_1.png"}, {25, "walk_2.png"}, {31, "walk_3.png"},
        {36, "walk_3.png"}, {37, "walk_3.png"}};
    int stepped = 0;
    for (const auto& [stepNo, name] : expected) {
        // The table holds absolute step numbers, so only the difference to the previous row is
        // run.
        step(stepNo - stepped);
        stepped = stepNo;
        SCOPED_TRACE("step " + std::to_string(stepNo));
        EXPECT_EQ(s->frameName(), name);
        EXPECT_EQ(s->runningActionCount(), stepNo < 37 ? 1 : 0);
    }
    // The sprite took over walk_3's size. The two sizes differ, which shows that the content size
    // changes with each frame and isn't kept from the first.
    EXPECT_EQ(s->contentSize(), Size(30, 40));
    EXPECT_EQ(frameCache().frame("walk_1.png")->originalSize(), Size(10, 20));
}

TEST_F(SpriteTest, FramesFasterThanTheFrameStepStillEndOnTheLast) {
    FrameAnimation* anim =
        FrameAnimation::create({"walk_1.png", "walk_2.png", "walk_3.png", "walk_4.png"}, 0.01f);
    SpriteNode* s = SpriteNode::create();
    Node* plain = Node::create();
    ASSERT_TRUE(anim && s);
    scene->addChild(s);
    scene->addChild(plain);
    s->run(act::frames(anim));
    // Both nodes run actions made from the same animation, so the animation can't keep the
    // progress of a single run.
    plain->run(act::frames(anim));  // not a sprite: logged, does nothing
    step(1);
    EXPECT_EQ(s->frameName(), "walk_1.png");
    step(2);  // elapsed 2/60 s: 3 of the 4 frames are due
    EXPECT_EQ(s->frameName(), "walk_4.png");
    // At 2/60 = 0.033 s the last frame already shows, but the action lasts 4 x 0.01 = 0.04 s and
    // is still running. The next step, at 0.05 s, ends it.
    EXPECT_EQ(s->runningActionCount(), 1);
    step(1);
    EXPECT_EQ(s->frameName(), "walk_4.png");
    EXPECT_EQ(s->runningActionCount(), 0);
    // On a node that can't show frames the action still has to finish, or a sequence containing it
    // would hang.
    EXPECT_EQ(plain->runningActionCount(), 0);
    EXPECT_TRUE(logged("not a sprite"));
}

// ---- batches ----------------------------------------------------------------------------------

TEST_F(SpriteTest, BatchJournalsForeignChildrenWithoutRefusingThem) {
    writeAsset("Img/playblocks/playblocks.plist", kPlayblocksPlist);
    writeAsset("Img/gems/gems.plist", kGemsPlist);
    ASSERT_TRUE(frameCache().addSheet("Img/playblocks/playblocks.plist", "Img/playblocks/playblocks.png"));
    ASSERT_TRUE(frameCache().addSheet("Img/gems/gems.plist"));
    SheetBatch* batch = SheetBatch::create("Img/playblocks/playblocks.png", 50);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->capacity(), 50);
    scene->addChild(batch);

    // The sheet was loaded with the same texture the batch was created for, so this child is not
    // foreign.
    batch->addChild(SpriteNode::createWithFrameName("pb_1.png"));
    batch->addChild(SpriteNode::createWithFrameName("block_1.png"), 1);  // made up: no sheet known
    EXPECT_EQ(batch->foreignChildCount(), 0);
    // A frame from another sheet is counted as foreign, and so is the plain node added next. Both
    // still become children, and the tag given here finds the first of them.
    batch->addChild(SpriteNode::createWithFrameName("gem_red.png"), 2, 7);
    batch->addChild(Node::create(), 0, std::string("plain"));
    EXPECT_EQ(batch->foreignChildCount(), 2);
    EXPECT_EQ(batch->childCount(), 4u);
    EXPECT_NE(batch->childByTag(7), nullptr);
    EXPECT_TRUE(logged("draws from another texture 'Img/gems/gems.png'"));

    assets::setMode(assets::Mode::Strict);
    EXPECT_EQ(SheetBatch::create("Img/none.png", 10), nullptr);
}

// ---- texture store and cache clean-up ---------------------------------------------------------

TEST_F(SpriteTest, TextureStoreLoadsOnceAndDropsOnlyUnusedTextures) {
    Texture* a = textureStore().addImage("Img/cover_a.png");
    ASSERT_NE(a, nullptr);
    // A second request returns the cached object instead of loading the picture again.
    EXPECT_EQ(textureStore().addImage("Img/cover_a.png"), a);
    EXPECT_EQ(a->pixelSize(), Size(640, 360));
    ASSERT_NE(textureStore().addImage("Img/cover_b.png"), nullptr);
    assets::setMode(assets::Mode::Strict);
    EXPECT_EQ(textureStore().addImage("Img/none.png"), nullptr);
    EXPECT_EQ(textureStore().addImage("denied_x.png"), nullptr);
    assets::setMode(assets::Mode::Synthesize);

    // The sprite holds a reference to the texture, which is what makes it count as used. Nothing
    // but the store holds cover_b, so removeUnused drops exactly that one.
    SpriteNode* live = SpriteNode::createWithTexture(a);
    scene->addChild(live);
    EXPECT_EQ(textureStore().removeUnused(), 1u);
    EXPECT_EQ(textureStore().texture("Img/cover_a.png"), a);
    // texture() is a plain look-up. It returns null for a dropped picture and doesn't load it
    // again.
    EXPECT_EQ(textureStore().texture("Img/cover_b.png"), nullptr);

    // Taken while the texture is alive, since the last check runs after it is gone.
    const std::uint64_t serial = a->serial();
    textureStore().removeAll();
    EXPECT_EQ(textureStore().count(), 0u);
    // The sprite keeps its texture: still valid, held only by the sprite.
    ASSERT_EQ(live->texture(), a);
    EXPECT_EQ(a->key(), "Img/cover_a.png");
    EXPECT_EQ(a->referenceCount(), 1);
    // The store has forgotten the texture that the sprite still shows, so it creates a second
    // object under the same key. The differing serials prove it.
    Texture* reloaded = textureStore().addImage("Img/cover_a.png");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded->serial(), serial);

    live->removeFromParent();
    // The sprite was created in this frame, so the factory's reference keeps it alive until a step
    // has passed. When the sprite goes, the old texture goes with it.
    step();
    EXPECT_FALSE(isAlive(serial));
}

TEST_F(SpriteTest, FrameCacheDropsOnlyUnusedFramesAndLiveSpritesKeepTheirs) {
    SpriteNode* live = SpriteNode::createWithFrameName("block_1.png");
    // Looked up but shown by no sprite, so removeUnused has one frame to drop.
    ASSERT_NE(frameCache().frame("block_2.png"), nullptr);
    scene->addChild(live);
    step();  // the sprite's creation reference is gone: only the scene holds it
    EXPECT_EQ(frameCache().removeUnused(), 1u);
    // hasFrame looks without creating. Calling frame() here would make up block_2.png again and
    // hide that it had been dropped.
    EXPECT_TRUE(frameCache().hasFrame("block_1.png"));
    EXPECT_FALSE(frameCache().hasFrame("block_2.png"));

    frameCache().clear();
    ASSERT_NE(live->frame(), nullptr);
    EXPECT_EQ(live->frame()->name(), "block_1.png");
    // A new look-up makes a new frame; the sprite still shows its own.
    EXPECT_NE(frameCache().frame("block_1.png"), live->frame());
}

}  // namespace
}  // namespace gfxtest
