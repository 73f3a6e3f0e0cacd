#pragma once
// A still board-like scene for the frame-loop allocation test and benchmark: a 9 x 9 board of cells
// under a layer, a HUD with a ticker (a per-frame update and an interval timer), the animations a
// board shows while it waits for a move (forever, repeat, sequence, together, ease, onTarget,
// call-backs, a zero-length body) and two touch listeners. Nothing in it is made or destroyed
// once it runs, so every frame after the first few is a steady one.
#include <memory>
#include <vector>

#include "platform/action.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "platform/testing/harness.h"

namespace still_board {

using platform::Node;
using platform::Runtime;
using platform::SceneRoot;
using platform::Vec2;
namespace act = platform::act;

constexpr int kCols = 9;
constexpr int kRows = 9;
constexpr float kCell = 76.f;
// Frames before counting: every action has started, and the sequences and repeats have been
// through their children once (the longest body below is 0.8 s).
constexpr int kWarmUpFrames = 60;
// Frames counted: several rounds of every body, timer and forever loop.
constexpr int kCountedFrames = 240;

// A node counting its per-frame updates.
class Ticker : public Node {
public:
    static Ticker* create() { return platform::create<Ticker>(); }
    const char* typeName() const override { return "Ticker"; }
    void update(float) override { ++updates; }
    int updates = 0;
};

struct Counters {
    int calls = 0;
    int timerFires = 0;
    int touches = 0;
};

// A board of 9 x 9 cells under a layer, a HUD with a ticker, and the animations a board shows
// while it waits for a move: hints pulsing, a mission icon bobbing, blinking, a glow turning.
inline void buildBoard(SceneRoot* scene, Counters* counters) {
    platform::LayerNode* layer = platform::LayerNode::create();
    scene->addChild(layer, 0);
    Node* board = Node::create();
    board->setName("board");
    layer->addChild(board, 1);
    std::vector<Node*> cells;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            Node* cell = Node::create();
            cell->setContentSize(platform::Size(kCell, kCell));
            cell->setPosition(c * kCell, r * kCell);
            board->addChild(cell, r % 3 - 1);
            cells.push_back(cell);
        }
    }
    Node* hud = Node::create();
    hud->setName("hud");
    layer->addChild(hud, 2);
    Ticker* ticker = Ticker::create();
    ticker->setName("ticker");
    hud->addChild(ticker);
    ticker->scheduleUpdate();
    ticker->schedule("clock", [counters](float) { ++counters->timerFires; }, 0.1f);

    // The hint pulse: an eased pair of scales, for ever.
    cells[10]->run(act::forever(act::ease(act::EaseKind::SineInOut,
                                          act::sequence({act::scaleTo(0.3f, 1.1f), act::scaleTo(0.3f, 1.f)}))));
    // A bob repeated many times (still running when counting ends).
    cells[20]->run(act::repeat(act::sequence({act::moveBy(0.4f, Vec2(0.f, 6.f)), act::moveBy(0.4f, Vec2(0.f, -6.f))}),
                               100000000u));
    // A blink with a call-back between its fades.
    cells[30]->run(act::forever(act::sequence(
        {act::fadeTo(0.2f, 80), act::call([counters] { ++counters->calls; }), act::fadeTo(0.2f, 255)})));
    // A glow turning and tinting together.
    cells[40]->run(act::forever(act::together({act::rotateBy(0.5f, 30.f), act::tintBy(0.5f, 1, 0, 0)})));
    // A HUD icon driven from a cell's action.
    cells[50]->run(act::forever(act::sequence({act::onTarget(ticker, act::moveBy(0.25f, Vec2(2.f, 0.f))),
                                               act::onTarget(ticker, act::moveBy(0.25f, Vec2(-2.f, 0.f)))})));
    // A wait loop with a call-back, as the idle hint timer of a board.
    board->run(act::forever(act::sequence({act::wait(0.15f), act::callWithNode([counters](Node*) { ++counters->calls; })})));
    // A body without length runs once per step.
    cells[60]->run(act::forever(act::call([counters] { ++counters->calls; })));
    // Two eases nested inside a repeat, with an instant in between.
    cells[70]->run(act::repeat(
        act::ease(act::EaseKind::QuadOut, act::sequence({act::moveBy(0.1f, Vec2(1.f, 0.f)), act::show(),
                                                         act::ease(act::EaseKind::BackIn, act::moveBy(0.1f, Vec2(-1.f, 0.f)))})),
        100000000u));

    // The board and a HUD button take touches.
    platform::TouchListener* boardTouch = platform::TouchListener::create();
    boardTouch->onBegan = [counters](platform::Touch&) {
        ++counters->touches;
        return true;
    };
    Runtime::instance().input().addListener(boardTouch, board);
    platform::TouchListener* hudTouch = platform::TouchListener::create();
    hudTouch->onBegan = [](platform::Touch&) { return false; };
    Runtime::instance().input().addListener(hudTouch, hud);
}

class BoardApp : public platform::AppHooks {
public:
    explicit BoardApp(Counters* counters) : m_counters(counters) {}
    bool didFinishLaunching() override {
        SceneRoot* scene = SceneRoot::create();
        buildBoard(scene, m_counters);
        Runtime::instance().runScene(scene);
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}

private:
    Counters* m_counters;
};

// Boots the harness on the scene and starts a looping sound, as a board's music. The sound's id,
// or -1 when the harness did not boot, the scene did not enter or the sound did not play.
inline int boot(platform::test::Harness& harness, Counters* counters) {
    if (!harness.boot([counters] { return std::make_unique<BoardApp>(counters); })) return -1;
    harness.step(1);  // the scene enters
    if (!Runtime::instance().runningScene()) return -1;
    return platform::audio().play("sound/BGM_Play.ogg", true);
}

}  // namespace still_board
