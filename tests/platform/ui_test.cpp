// Widget touch handling, hit tests, swallowing, push buttons and panels.
#include <functional>
#include <string>
#include <vector>

#include "platform/action.h"
#include "platform/clip.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "ui_fixture.h"

namespace {

using namespace platform;
using namespace platform::ui;
using uitest::Calls;
using uitest::UiFixture;

// Sends touches through the input dispatcher to widgets, push buttons and panels, then checks
// which callbacks ran, how the widget looked and who else saw the touch. The fixtures share a
// scene, and Calls records the callback types (0 began, 1 moved, 2 ended, 3 cancelled) together
// with the highlight at that moment. Tests that loop over cases build a new widget per round and
// detach it afterwards, because the widgets sit at the same spot and a leftover could take the
// next touch. Button and panel tests mostly inspect size, position and visibility of the inner
// picture nodes.
class UiWidgetTest : public UiFixture {
protected:
    // A touchable 100x50 widget centred on (200,100): it covers x 150..250, y 75..125.
    WidgetNode* makeWidget(Node* parent) {
        // Two calls with the same parent give two equal boxes on top of each other, the later one
        // in front; the swallow tests depend on that.
        WidgetNode* w = WidgetNode::create();
        w->setContentSize(Size(100, 50));
        w->setPosition(200, 100);
        w->setTouchEnabled(true);
        parent->addChild(w);
        return w;
    }
};

// A widget that records which look it was asked for.
class LookWidget : public WidgetNode {
public:
    static LookWidget* create() { return platform::create<LookWidget>(); }
    // The overrides record and nothing more, so a test sees which look was asked for and in what
    // order, and a repeated request would show up as a second entry.
    void onStateNormal() override { looks.push_back("normal"); }
    void onStatePressed() override { looks.push_back("pressed"); }
    void onStateDisabled() override { looks.push_back("disabled"); }
    std::vector<std::string> looks;
};

// ---- hit test -------------------------------------------------------------------------------

TEST_F(UiWidgetTest, HitTestTable) {
    struct Case {
        const char* name;
        Vec2 point;
        // Changes the tree scene > outer panel (400x400 at the origin) > plain node > widget.
        std::function<void(PanelWidget* outer, Node* mid, WidgetNode* w)> setup;
        bool hit;
    };
    const auto none = [](PanelWidget*, Node*, WidgetNode*) {};
    // The box is 150..250 by 75..125 with its edges included, so the corners hit and 149.9 misses.
    // In the clipping cases the parent is 220 wide: x 240 lies in the widget but beyond the
    // parent, so it hits only with clipping off. Scaling by 2 about the centre gives x 100..300,
    // which takes in 260. A disabled ancestor blocks the widget; an ancestor with touch merely off
    // does not.
    const std::vector<Case> cases = {
        {"centre", {200, 100}, none, true},
        {"bottom-left corner", {150, 75}, none, true},
        {"top-right corner", {250, 125}, none, true},
        {"just left of the box", {149.9f, 100}, none, false},
        {"just above the box", {200, 125.1f}, none, false},
        {"widget hidden", {200, 100}, [](PanelWidget*, Node*, WidgetNode* w) { w->setVisible(false); }, false},
        {"plain ancestor hidden", {200, 100}, [](PanelWidget*, Node* m, WidgetNode*) { m->setVisible(false); }, false},
        {"ancestor widget disabled", {200, 100}, [](PanelWidget* o, Node*, WidgetNode*) { o->setEnabled(false); }, false},
        {"ancestor widget with touch off still lets through", {200, 100},
         [](PanelWidget* o, Node*, WidgetNode*) { o->setTouchEnabled(false); }, true},
        {"widget disabled", {200, 100}, [](PanelWidget*, Node*, WidgetNode* w) { w->setEnabled(false); }, false},
        {"widget touch off", {200, 100}, [](PanelWidget*, Node*, WidgetNode* w) { w->setTouchEnabled(false); }, false},
        {"clipping parent, point inside it", {200, 100},
         [](PanelWidget* o, Node*, WidgetNode*) { o->setClippingEnabled(true); o->setContentSize(Size(220, 400)); }, true},
        {"clipping parent, point outside it", {240, 100},
         [](PanelWidget* o, Node*, WidgetNode*) { o->setClippingEnabled(true); o->setContentSize(Size(220, 400)); }, false},
        {"non-clipping parent, point outside it", {240, 100},
         [](PanelWidget* o, Node*, WidgetNode*) { o->setContentSize(Size(220, 400)); }, true},
        {"zero scale covers nothing", {200, 100}, [](PanelWidget*, Node*, WidgetNode* w) { w->setScale(0.f); }, false},
        {"scaled widget grows its box", {260, 100}, [](PanelWidget*, Node*, WidgetNode* w) { w->setScale(2.f); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelWidget* outer = PanelWidget::create(Size(400, 400));
        scene->addChild(outer);
        Node* mid = Node::create();
        outer->addChild(mid);
        WidgetNode* w = makeWidget(mid);
        Calls calls;
        calls.attach(w);
        // Runs after the widget has entered the scene, so the case changes a live tree and the
        // state must be read at touch time, not at registration.
        c.setup(outer, mid, w);
        EXPECT_EQ(w->acceptsTouchAt(c.point), c.hit);
        down(c.point);
        EXPECT_EQ(!calls.types.empty(), c.hit);
        // A touch that no listener claims isn't kept as active, so a miss leaves nothing for the
        // later up to reach.
        EXPECT_EQ(input().hasActiveTouch(1), c.hit);
        up(c.point);
        outer->removeFromParent();
    }
}

TEST_F(UiWidgetTest, ClipNodeClipsOnlyWhileClipping) {
    ClipNode* clip = ClipNode::create();
    clip->setContentSize(Size(220, 400));
    scene->addChild(clip);
    WidgetNode* w = makeWidget(clip);
    EXPECT_TRUE(w->acceptsTouchAt(Vec2(200, 100)));
    EXPECT_FALSE(w->acceptsTouchAt(Vec2(240, 100)));
    clip->setClipping(false);
    EXPECT_TRUE(w->acceptsTouchAt(Vec2(240, 100)));
}

// ---- callback sequences ---------------------------------------------------------------------

TEST_F(UiWidgetTest, CallbackSequences) {
    const Vec2 in(200, 100), out(400, 400);
    struct Case {
        const char* name;
        std::vector<Vec2> moves;  // after the began at `in`
        bool cancelled;           // end by cancel instead of ended
        Vec2 end;
        std::vector<int> types;
        std::vector<bool> highlighted;  // at each callback
        std::vector<std::string> looks;
    };
    // A release outside reports cancelled (3) rather than ended (2), and by then the highlight is
    // already gone: it follows the finger at moves, before the callback runs. The looks record
    // changes of state and not touches, so the move that stays inside adds a callback but no
    // second pressed.
    const std::vector<Case> cases = {
        {"tap", {}, false, in, {0, 2}, {true, false}, {"pressed", "normal"}},
        {"drag out", {out}, false, out, {0, 1, 3}, {true, false, false}, {"pressed", "normal"}},
        {"drag out and back in", {out, in}, false, in, {0, 1, 1, 2}, {true, false, true, false},
         {"pressed", "normal", "pressed", "normal"}},
        {"cancel while pressed", {}, true, in, {0, 3}, {true, false}, {"pressed", "normal"}},
        {"move inside stays pressed", {Vec2(210, 110)}, false, in, {0, 1, 2}, {true, true, false},
         {"pressed", "normal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LookWidget* w = LookWidget::create();
        w->setContentSize(Size(100, 50));
        w->setPosition(200, 100);
        w->setTouchEnabled(true);
        scene->addChild(w);
        // Drops any looks asked for during setup, so the list holds just those caused by the
        // touch.
        w->looks.clear();
        Calls calls;
        calls.attach(w);
        down(in);
        for (const Vec2& p : c.moves) move(p);
        if (c.cancelled) {
            cancel(c.end);
        } else {
            up(c.end);
        }
        EXPECT_EQ(calls.types, c.types);
        EXPECT_EQ(calls.highlighted, c.highlighted);
        EXPECT_EQ(w->looks, c.looks);
        EXPECT_FALSE(w->isHighlighted());
        w->removeFromParent();
    }
}

TEST_F(UiWidgetTest, EnabledAndBrightDriveTheLook) {
    LookWidget* w = LookWidget::create();
    scene->addChild(w);
    w->setEnabled(false);
    EXPECT_FALSE(w->isBright());
    w->setBright(true);   // looks normal again, still refuses touches
    w->setEnabled(true);
    w->setBright(false);
    w->setHighlighted(true);  // no pressed look while not bright
    w->setBright(true);
    // Step by step: disabling gives disabled; setBright(true) gives normal; enabling adds nothing
    // because the widget is already bright; setBright(false) gives disabled. The highlight is
    // stored without a look, and the last setBright(true) therefore gives pressed and not normal.
    EXPECT_EQ(w->looks, (std::vector<std::string>{"disabled", "normal", "disabled", "pressed"}));
}

TEST_F(UiWidgetTest, CallbackMayRemoveTheWidgetAtAnyPhase) {
    for (int removeAt : {kTouchBegan, kTouchMoved, kTouchEnded}) {
        SCOPED_TRACE(removeAt);
        WidgetNode* w = makeWidget(scene);
        const auto serial = w->serial();
        std::vector<int> seen;
        w->addTouchEventListener([&seen, removeAt](WidgetNode* sender, int type) {
            seen.push_back(type);
            // Detaches the widget while the dispatcher is still delivering to it. The object must
            // survive the running callback yet get no further one: seen ends with the type that
            // removed it.
            if (type == removeAt) sender->removeFromParent();
        });
        down(Vec2(200, 100));
        move(Vec2(205, 100));
        up(Vec2(205, 100));
        EXPECT_EQ(seen.back(), removeAt);
        // Destruction waits for the frame. The serial, read while the widget lived, identifies it
        // without touching the old pointer.
        frames(1);
        bool alive = false;
        for (const auto& o : registry::live()) alive = alive || o.serial == serial;
        EXPECT_FALSE(alive);
    }
}

// ---- listener registration and swallowing ----------------------------------------------------

TEST_F(UiWidgetTest, SwallowsByDefaultAndNotWhenTurnedOff) {
    WidgetNode* below = makeWidget(scene);
    WidgetNode* above = makeWidget(scene);  // later in draw order: asked first
    Calls b, a;
    b.attach(below);
    a.attach(above);
    EXPECT_TRUE(above->isSwallowTouches());
    EXPECT_TRUE(above->touchListener()->isSwallowTouches());
    tap(Vec2(200, 100));
    EXPECT_EQ(a.types, (std::vector<int>{0, 2}));
    EXPECT_TRUE(b.types.empty());

    // Reaches the registered listener at once, without registering again, so the next tap goes on
    // to the widget below.
    above->setSwallowTouches(false);
    EXPECT_FALSE(above->touchListener()->isSwallowTouches());
    tap(Vec2(200, 100));
    EXPECT_EQ(a.types, (std::vector<int>{0, 2, 0, 2}));
    EXPECT_EQ(b.types, (std::vector<int>{0, 2}));
}

TEST_F(UiWidgetTest, SwallowTurnedOnDuringEndedStopsThatSameEnded) {
    // A fixed-priority listener above everything, like a tap queue: it must see the widget still
    // highlighted in its ended and may make it swallow again for that very event.
    WidgetNode* below = makeWidget(scene);
    WidgetNode* above = makeWidget(scene);
    above->setSwallowTouches(false);
    Calls b, a;
    b.attach(below);
    a.attach(above);
    bool sawHighlight = false;
    TouchListener* queue = TouchListener::create();
    // Claims the touch, which is needed to get its ended as well; the widgets still see the touch
    // because this listener doesn't swallow.
    queue->onBegan = [](Touch&) { return true; };
    // Runs before the widgets get the same ended. above then swallows it, so below is left with a
    // lone began and neither ended nor cancel.
    queue->onEnded = [&](Touch&) {
        sawHighlight = above->isHighlighted();
        above->setSwallowTouches(true);
    };
    input().addListenerFixed(queue, -1);
    tap(Vec2(200, 100));
    EXPECT_TRUE(sawHighlight);
    EXPECT_EQ(a.types, (std::vector<int>{0, 2}));
    EXPECT_EQ(b.types, (std::vector<int>{0}));
    // onEnded refers to locals of this test and the listener is tied to no node, so it is taken
    // out by hand before they go out of scope.
    input().removeListener(queue);
}

TEST_F(UiWidgetTest, SwallowTurnedOnInOwnCallbackStopsPropagation) {
    WidgetNode* below = makeWidget(scene);
    WidgetNode* above = makeWidget(scene);
    above->setSwallowTouches(false);
    Calls b;
    b.attach(below);
    above->addTouchEventListener([](WidgetNode* sender, int type) {
        // The flag set in the callback counts for the event being delivered: below misses this
        // moved as well as the later ended.
        if (type == kTouchMoved) sender->setSwallowTouches(true);
    });
    down(Vec2(200, 100));
    move(Vec2(201, 100));
    up(Vec2(201, 100));
    EXPECT_EQ(b.types, (std::vector<int>{0}));
}

TEST_F(UiWidgetTest, ListenerLifetime) {
    const std::size_t before = input().listenerCount();
    WidgetNode* plain = WidgetNode::create();
    scene->addChild(plain);
    EXPECT_EQ(input().listenerCount(), before);  // touch off: nothing registered
    WidgetNode* w = makeWidget(scene);
    EXPECT_EQ(input().listenerCount(), before + 1);
    EXPECT_EQ(w->touchListener()->node(), w);
    w->removeFromParent();
    frames(1);
    EXPECT_EQ(input().listenerCount(), before);

    // A global removal of touch listeners takes widgets' too: no touch reaches them afterwards.
    WidgetNode* w2 = makeWidget(scene);
    Calls calls;
    calls.attach(w2);
    input().removeListenersOfType(ListenerType::TouchOneByOne);
    tap(Vec2(200, 100));
    EXPECT_TRUE(calls.types.empty());
    // Entering the scene again registers it again.
    Ref<WidgetNode> hold(w2);
    w2->removeFromParentAndCleanup(false);
    scene->addChild(w2);
    tap(Vec2(200, 100));
    EXPECT_EQ(calls.types, (std::vector<int>{0, 2}));
}

TEST_F(UiWidgetTest, TouchTurnedOffMidTouchStillEnds) {
    WidgetNode* w = makeWidget(scene);
    Calls calls;
    calls.attach(w);
    down(Vec2(200, 100));
    w->setTouchEnabled(false);
    move(Vec2(201, 100));
    up(Vec2(201, 100));
    // The touch already claimed goes on after touch is switched off, but the up arrives as
    // cancelled, like one outside the box. A handler that saw the began thus still gets a closing
    // callback.
    EXPECT_EQ(calls.types, (std::vector<int>{0, 1, 3}));
    tap(Vec2(200, 100));
    EXPECT_EQ(calls.types.size(), 3u);
}

TEST_F(UiWidgetTest, WidgetsCascadeOpacityAndColour) {
    PanelWidget* p = PanelWidget::create(Size(10, 10));
    WidgetNode* w = WidgetNode::create();
    p->addChild(w);
    scene->addChild(p);
    EXPECT_TRUE(w->isCascadeOpacityEnabled());
    EXPECT_TRUE(w->isCascadeColorEnabled());
    p->setOpacity(128);
    w->setOpacity(128);
    // Parent and own opacity multiply: 128 * 128 / 255 = 64.25, stored as 64.
    EXPECT_EQ(w->displayedOpacity(), 64);
}

// ---- push button ----------------------------------------------------------------------------

class UiButtonTest : public UiFixture {
protected:
    PushButton* place(PushButton* b) {
        // Puts the button's anchor at (300,300). With the default centre anchor a 120x60 picture
        // covers x 240..360, y 270..330.
        b->setPosition(300, 300);
        scene->addChild(b);
        return b;
    }
};

TEST_F(UiButtonTest, PicturesAndSize) {
    PushButton* b = place(PushButton::create("btn/ok.png", "btn/ok_on.png", "btn/ok_off.png"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isTouchEnabled());
    EXPECT_EQ(b->contentSize(), Size(120, 60));
    EXPECT_EQ(b->normalImageName(), "btn/ok.png");
    ASSERT_NE(b->normalImageNode(), nullptr);
    EXPECT_EQ(b->normalImageNode()->position(), Vec2(60, 30));
    // Adapting to the picture: a size of our own is kept aside until adapting stops.
    b->setContentSize(Size(10, 10));
    EXPECT_EQ(b->contentSize(), Size(120, 60));
    // The 10x10 set above wasn't lost: with adapting off it becomes the size.
    b->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(b->contentSize(), Size(10, 10));

    // From frames, loaded again at run time.
    PushButton* f = place(PushButton::create("fr_a.png", "", "", TextureSource::Frame));
    EXPECT_EQ(f->contentSize(), Size(80, 40));
    EXPECT_EQ(f->pressedImageNode(), nullptr);
    EXPECT_TRUE(f->loadTextures("big/a.png", "big/b.png", ""));
    EXPECT_EQ(f->normalImageName(), "big/a.png");
    EXPECT_EQ(f->contentSize(), Size(200, 80));
    EXPECT_NE(f->pressedImageNode(), nullptr);
    EXPECT_EQ(f->disabledImageNode(), nullptr);
}

TEST_F(UiButtonTest, NoPictureFixedSizeAnchoredBottomMiddle) {
    PushButton* b = PushButton::create();
    // Without a picture there is nothing to adapt to, so adapting goes off first and the size set
    // next holds. The bottom middle anchor at (300,300) gives x 250..350, y 300..400, edges
    // included.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(Size(100, 100));
    b->setAnchorPoint(Vec2(0.5f, 0.f));
    place(b);
    Calls calls;
    calls.attach(b);
    EXPECT_TRUE(b->acceptsTouchAt(Vec2(250, 300)));
    EXPECT_TRUE(b->acceptsTouchAt(Vec2(350, 400)));
    EXPECT_FALSE(b->acceptsTouchAt(Vec2(300, 299)));
    tap(Vec2(300, 350));
    EXPECT_EQ(calls.types, (std::vector<int>{0, 2}));
}

TEST_F(UiButtonTest, MissingPictureStillMakesAButton) {
    // Has to come before create(), which loads the pictures. The failed load leaves no picture
    // node, but the name stays readable and the button itself is made.
    assets::setDenyList({"btn/gone.png"});
    PushButton* b = PushButton::create("btn/gone.png", "btn/on.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->normalImageNode(), nullptr);
    EXPECT_EQ(b->normalImageName(), "btn/gone.png");
    EXPECT_TRUE(logged("btn/gone.png"));
    EXPECT_FALSE(b->loadTextures("btn/gone.png", "", ""));
}

TEST_F(UiButtonTest, PressedPictureVisibleOnlyWhileHighlighted) {
    PushButton* b = place(PushButton::create("btn/ok.png", "btn/ok_on.png", "btn/ok_off.png"));
    SpriteNode* normal = b->normalImageNode();
    SpriteNode* pressed = b->pressedImageNode();
    SpriteNode* disabled = b->disabledImageNode();
    // Ends the test here on a null picture, because shown() dereferences the three pointers.
    ASSERT_TRUE(normal && pressed && disabled);
    auto shown = [&] {
        // Reads the flags anew at each call, in the order normal, pressed, disabled. The expected
        // lists have exactly one true, so one picture replaces another and they never overlap.
        return std::vector<bool>{normal->isVisible(), pressed->isVisible(), disabled->isVisible()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    down(Vec2(300, 300));
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    move(Vec2(0, 0));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    move(Vec2(300, 300));
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    up(Vec2(300, 300));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    b->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    Calls calls;
    calls.attach(b);
    tap(Vec2(300, 300));
    EXPECT_TRUE(calls.types.empty());
}

TEST_F(UiButtonTest, PressedZoomAnimatesThePictureNotTheButton) {
    for (bool withPressedPicture : {false, true}) {
        SCOPED_TRACE(withPressedPicture);
        PushButton* b =
            place(PushButton::create("btn/ok.png", withPressedPicture ? "btn/on.png" : ""));
        b->setPressedZoom(true);
        // The picture visible while pressed is the one that zooms: the pressed one if the button
        // has it, otherwise the normal one.
        SpriteNode* zoomed = withPressedPicture ? b->pressedImageNode() : b->normalImageNode();
        down(Vec2(300, 300));
        EXPECT_EQ(b->runningActionCount(), 0);
        EXPECT_EQ(zoomed->runningActionCount(), 1);
        frames(6);
        EXPECT_FLOAT_EQ(zoomed->scale(), PushButton::kZoomScale);
        // The button's own scale must stay 1: scale is part of the hit test, so zooming the button
        // would change the area that takes touches.
        EXPECT_FLOAT_EQ(b->scale(), 1.f);
        up(Vec2(300, 300));
        EXPECT_EQ(b->runningActionCount(), 0);
        frames(6);
        EXPECT_FLOAT_EQ(b->normalImageNode()->scale(), 1.f);
        if (withPressedPicture) {
            // Both pictures have to be back at 1, even the one now hidden; a leftover scale would
            // show at the next press.
            EXPECT_FLOAT_EQ(b->pressedImageNode()->scale(), 1.f);
        }
        EXPECT_EQ(b->runningActionCount(), 0);
        b->removeFromParent();
    }
}

TEST_F(UiButtonTest, NineSliceStretchesEveryPictureToTheGivenSize) {
    PushButton* b = place(PushButton::create("fr_a.png", "fr_b.png", "fr_c.png", TextureSource::Frame));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isScale9Enabled());
    b->setPressedZoom(true);
    b->setScale9Enabled(true);
    // The size given holds although the button still adapts; new pictures stretch too.
    b->setContentSize(Size(400, 200));
    EXPECT_TRUE(b->isIgnoreContentAdaptWithSize());
    EXPECT_TRUE(b->loadTextures("fr_a.png", "fr_b.png", "fr_c.png", TextureSource::Frame));
    auto pictures = [b] {
        // Asks the button for its nodes on every use, so the checks stay right if a load or the
        // scale9 switch replaces them.
        return std::vector<SpriteNode*>{b->normalImageNode(), b->pressedImageNode(), b->disabledImageNode()};
    };
    EXPECT_EQ(b->contentSize(), Size(400, 200));
    for (SpriteNode* picture : pictures()) {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->contentSize(), Size(400, 200));
        EXPECT_EQ(picture->position(), Vec2(200, 100));
        EXPECT_FLOAT_EQ(picture->scale(), 1.f);
    }
    // The whole stretched box takes touches (the button is centred on 300,300).
    EXPECT_TRUE(b->acceptsTouchAt(Vec2(101, 201)));
    EXPECT_TRUE(b->acceptsTouchAt(Vec2(499, 399)));
    EXPECT_FALSE(b->acceptsTouchAt(Vec2(501, 300)));
    EXPECT_FALSE(b->acceptsTouchAt(Vec2(300, 199)));
    // Pressed zoom still scales the stretched picture, not its size.
    down(Vec2(490, 390));
    frames(6);
    EXPECT_FLOAT_EQ(b->pressedImageNode()->scale(), PushButton::kZoomScale);
    EXPECT_EQ(b->pressedImageNode()->contentSize(), Size(400, 200));
    up(Vec2(490, 390));
    frames(6);
    EXPECT_FLOAT_EQ(b->normalImageNode()->scale(), 1.f);

    // Off again: the pictures get their own size back and the button follows its picture.
    b->setScale9Enabled(false);
    EXPECT_EQ(b->contentSize(), Size(80, 40));
    for (SpriteNode* picture : pictures()) EXPECT_EQ(picture->contentSize(), Size(80, 40));
}

TEST_F(UiButtonTest, TitleIsCentred) {
    PushButton* b = place(PushButton::create("btn/ok.png"));
    b->setTitleText("Play");
    ASSERT_NE(b->titleLabel(), nullptr);
    EXPECT_EQ(b->titleText(), "Play");
    // Compares the two anchor points in world space, so the check doesn't depend on how large the
    // text turns out.
    EXPECT_EQ(b->titleLabel()->toWorldAR(Vec2()), b->toWorldAR(Vec2()));

    // The game moves it; a new text centres it again.
    b->titleLabel()->setPosition(0, 0);
    b->setTitleText("Stop");
    EXPECT_EQ(b->titleLabel()->position(), Vec2(60, 30));

    TextItem* label = TextItem::createSystem("Go", "", 30);
    ASSERT_TRUE(b->setTitleLabel(label));
    EXPECT_EQ(b->titleLabel(), label);
    EXPECT_EQ(label->parent(), b);
    EXPECT_EQ(label->toWorldAR(Vec2()), b->toWorldAR(Vec2()));
    // A new picture size keeps the title in the middle.
    b->loadTextures("big/a.png", "", "");
    EXPECT_EQ(label->position(), Vec2(100, 40));

    TextItem* owned = TextItem::createSystem("x", "", 10);
    scene->addChild(owned);
    // A label that already has a parent is refused, and the former title stays in use.
    EXPECT_FALSE(b->setTitleLabel(owned));
    EXPECT_EQ(b->titleLabel(), label);
}

// ---- panel ----------------------------------------------------------------------------------

using UiPanelTest = UiFixture;

TEST_F(UiPanelTest, PanelBackgroundFollowsItsSize) {
    PanelWidget* p = PanelWidget::create(Size(690, 100));
    scene->addChild(p);
    EXPECT_EQ(p->anchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(p->isTouchEnabled());
    p->setBackgroundColor(Color3B(10, 20, 30), 128);
    ASSERT_NE(p->backgroundColorNode(), nullptr);
    EXPECT_EQ(p->backgroundColorNode()->contentSize(), Size(690, 100));
    EXPECT_EQ(p->backgroundColorNode()->opacity(), 128);
    EXPECT_TRUE(p->setBackgroundImage("btn/panel.png"));
    p->setContentSize(Size(500, 600));
    EXPECT_EQ(p->backgroundColorNode()->contentSize(), Size(500, 600));
    // The image keeps to the middle, 500 / 2 and 600 / 2, whereas the colour node takes on the
    // whole size.
    EXPECT_EQ(p->backgroundImageNode()->position(), Vec2(250, 300));
    // Backgrounds sit below children the game adds with negative z.
    Node* child = Node::create();
    p->addChild(child, -5);
    // The child comes last even at z -5, so the backgrounds have to lie lower still.
    EXPECT_EQ(p->children().back(), child);
    assets::setDenyList({"btn/none.png"});
    // A load that fails returns false and keeps the former image's name.
    EXPECT_FALSE(p->setBackgroundImage("btn/none.png"));
    EXPECT_EQ(p->backgroundImageName(), "btn/panel.png");
    EXPECT_TRUE(p->setBackgroundImage(""));
    EXPECT_EQ(p->backgroundImageNode(), nullptr);
}

}  // namespace
