// The demo board's rocket and comet effects of the line clears.
//
// A rocket pair leaves a cell centre both ways along its row or column, each rocket trailing the
// two emitters of the board's rocket particle maps 20 points behind its centre; a comet pair flies
// two emitters built in code. The frames, start and end points, flight times and the comet's
// settings are the game board's (board/StripeEffects.h); only the comets' spin is the demo's own.
// Every node here is a child of the board and removes itself at the end of its timeline, so an
// effect never outlives the board and never touches a cell record.
#include <vector>

#include "board/BoardGeometry.h"
#include "board/StripeEffects.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;

namespace {

constexpr int kZRocketEmitter = 1;        // an emitter's local z on its rocket
constexpr float kEmitterBehind = 20.f;    // points behind the rocket's centre, against its flight
constexpr float kRocketHold = 0.5f;       // a rocket waits this long at its end point

// The demo board's comets do not spin; everything else is the game board's comet.
constexpr stripe_effects::CometSettings demoComet() {
    stripe_effects::CometSettings s = stripe_effects::kComet;
    s.startSpin = 0.f;
    s.startSpinVar = 0.f;
    return s;
}
constexpr stripe_effects::CometSettings kDemoComet = demoComet();

// An emitter of `map` on `rocket`, at its centre moved `behind`; nothing when the map is empty
// (its file did not read).
void addRocketEmitter(platform::SpriteNode* rocket, const platform::ValueMap& map, const platform::Vec2& behind) {
    platform::ParticleNode* emitter = platform::ParticleNode::createFromMap(map);
    if (!emitter) return;
    const platform::Size size = rocket->contentSize();
    emitter->setPosition(platform::Vec2(size.width / 2.f, size.height / 2.f) + behind);
    rocket->addChild(emitter, kZRocketEmitter);
}

}  // namespace

void PuzzlePlaytuto::Create_Eff_Stripe(int col, int row, int vertical, float delay, bool) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Create_Eff_Stripe: no cell %d %d", col, row);
        return;
    }
    const bool alongRow = vertical == 0;
    stripe_effects::Rocket rockets[2];
    stripe_effects::rocketPair(m_posCell[row][col], alongRow, stripe_effects::kFlightLength * scale(), rockets);
    // Behind each rocket, against its flight: the first flies right or up, the second left or down.
    const platform::Vec2 behind[2] = {
        alongRow ? platform::Vec2(-kEmitterBehind, 0.f) : platform::Vec2(0.f, -kEmitterBehind),
        alongRow ? platform::Vec2(kEmitterBehind, 0.f) : platform::Vec2(0.f, kEmitterBehind),
    };
    for (int i = 0; i < 2; ++i) {
        const stripe_effects::Rocket& r = rockets[i];
        platform::SpriteNode* rocket = platform::SpriteNode::createWithFrameName(r.frame);
        if (!rocket) {
            platform::log("[PuzzlePlaytuto] Create_Eff_Stripe: no frame %s", r.frame);
            continue;
        }
        rocket->setScale(stripe_effects::kRocketScale);
        rocket->setPosition(r.start);
        addChild(rocket, stripe_effects::kZRocket);
        // The first rocket carries the maps in their order, the second in the reverse order.
        const platform::ValueMap& first = i == 0 ? m_mapRocketParticle1 : m_mapRocketParticle2;
        const platform::ValueMap& second = i == 0 ? m_mapRocketParticle2 : m_mapRocketParticle1;
        addRocketEmitter(rocket, first, behind[i]);
        addRocketEmitter(rocket, second, behind[i]);
        rocket->run(act::sequence({act::wait(delay), act::show(), act::moveTo(stripe_effects::kRocketFlight, r.target),
                                   act::wait(kRocketHold),
                                   act::callWithNode([this](platform::Node* n) { Remove_Delete_Effect(n); })}));
    }
}

void PuzzlePlaytuto::Create_Eff_Stripe2(int col, int row, int, float delay) {
    // Rows row, row + 1 and row - 1 through the column, then columns col, col + 1 and col - 1
    // through the row; a pair needs its cell on the board.
    for (int r : {row, row + 1, row - 1}) {
        if (board_geometry::inGrid(col, r)) Create_Eff_Stripe(col, r, 0, delay);
    }
    for (int c : {col, col + 1, col - 1}) {
        if (board_geometry::inGrid(c, row)) Create_Eff_Stripe(c, row, 1, delay);
    }
}

void PuzzlePlaytuto::Create_Eff_Stripe_WB(int col, int row, int vertical, float delay) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Create_Eff_Stripe_WB: no cell %d %d", col, row);
        return;
    }
    const platform::Vec2 centre = m_posCell[row][col];
    const float reach = stripe_effects::kFlightLength * scale();
    const platform::Vec2 along = vertical != 0 ? platform::Vec2(0.f, reach) : platform::Vec2(reach, 0.f);
    const float lead = delay - stripe_effects::kEmitterLead;
    for (const platform::Vec2& target : {centre + along, centre - along}) {
        platform::ParticleNode* comet = stripe_effects::makeCometEmitter(kDemoComet, "PuzzlePlaytuto");
        if (!comet) {
            platform::log("[PuzzlePlaytuto] Create_Eff_Stripe_WB: no emitter");
            return;
        }
        comet->setPosition(centre);
        comet->setVisible(false);
        addChild(comet, stripe_effects::kZEmitter);
        std::vector<platform::Action*> steps;
        if (lead > 0.f) steps.push_back(act::wait(lead));
        steps.push_back(act::show());
        steps.push_back(act::moveTo(stripe_effects::kEmitterFlight, target));
        steps.push_back(act::wait(stripe_effects::kEmitterHold));
        steps.push_back(act::callWithNode([this](platform::Node* n) { Remove_Delete_Effect(n); }));
        comet->run(act::sequence(steps));
    }
}
