// The counts that end the flights of obstacle objects to the HUD, the flights' own lengths, the
// HUD's recorded icon pulses and the board text the runner prints.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "fx/FxManager.h"
#include "hud/MainHud.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace {

class BoardCountersTest : public velmora::test::StillBoardTest {
protected:
    static MainHud* mainHud() { return UIManager::GetInstance()->getMainHud(); }
    // The pulses cell 13 took since it was set to watch a kind (watchMissionKind).
    std::size_t pulses() const { return watched ? watched->getPulsedKinds().size() : 0; }
    int lastPulse() const {
        if (!watched || watched->getPulsedKinds().empty()) return -1;
        return watched->getPulsedKinds().back();
    }
    UIInGameMissionInfo* watched = nullptr;
    static int frames(float seconds) { return static_cast<int>(seconds * 60.f); }
};

// ---- arrivals --------------------------------------------------------------------------------

struct Arrival {
    const char* name;
    std::function<void(PuzzlePlay*)> arrive;
    std::function<int(PuzzlePlay*)> counter;
    std::function<int(PuzzlePlay*)> twin;
    std::function<void(PuzzlePlay*, int)> setTwin;
    int pulsedKind;  // -1: no pulse
    bool missionGetSound;
    int watchKind;   // the mission kind the arrival counts for, which cell 13 shows
};

TEST_F(BoardCountersTest, ArrivalsMoveOneFromTheTwinAndRefreshThePanel) {
    ASSERT_NE(mainHud(), nullptr);
    PuzzlePlay* b = board();
    const std::vector<Arrival> arrivals = {
        {"box object", [](PuzzlePlay* p) { p->UpCount_BreakBoxKey(); },
         [](PuzzlePlay* p) { return p->getBreakBoxObject_1(); }, [](PuzzlePlay* p) { return p->getBreakBoxObject_1After(); },
         [](PuzzlePlay* p, int v) { p->setBreakBoxObject_1After(v); }, -1, true, 100},
        {"butterfly", [](PuzzlePlay* p) { p->UpCount_BreakButterFly(); },
         [](PuzzlePlay* p) { return p->getBreakButterFly(); }, [](PuzzlePlay* p) { return p->getBreakButterFly_After(); },
         [](PuzzlePlay* p, int v) { p->setBreakButterFly_After(v); }, -1, true, 150},
        {"pinwheel", [](PuzzlePlay* p) { p->UpCount_PinWheel(); },
         [](PuzzlePlay* p) { return p->getBreakPinWheelCount(); },
         [](PuzzlePlay* p) { return p->getBreakPinWheelCount_After(); },
         [](PuzzlePlay* p, int v) { p->setBreakPinWheelCount_After(v); }, 161, false, 161},
        {"vase", [](PuzzlePlay* p) { p->UpCount_BreakVase(); }, [](PuzzlePlay* p) { return p->getBreakVaseCount(); },
         [](PuzzlePlay* p) { return p->getBreakVaseCount_After(); },
         [](PuzzlePlay* p, int v) { p->setBreakVaseCount_After(v); }, 180, false, 180},
    };
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.name);
        a.setTwin(b, 2);
        const int before = a.counter(b);
        watched = watchMissionKind(a.watchKind);
        ASSERT_NE(watched, nullptr);
        const std::size_t pulsedBefore = pulses();
        const int gets = plays("Mission_Get");
        a.arrive(b);
        EXPECT_EQ(a.counter(b), before + 1);
        EXPECT_EQ(a.twin(b), 1);
        if (a.pulsedKind < 0) {
            EXPECT_EQ(pulses(), pulsedBefore);
        } else {
            ASSERT_EQ(pulses(), pulsedBefore + 1);
            EXPECT_EQ(lastPulse(), a.pulsedKind);
        }
        EXPECT_EQ(plays("Mission_Get"), gets + (a.missionGetSound ? 1 : 0));
        // Two more arrivals than flights: the twin stays at 0.
        a.arrive(b);
        a.arrive(b);
        EXPECT_EQ(a.counter(b), before + 3);
        EXPECT_EQ(a.twin(b), 0);
        // Past the sound's replay interval before the next arrival.
        step(12);
    }
}

TEST_F(BoardCountersTest, VasesCountOnceWhetherFlyingOrArrived) {
    setLevel({180}, {2}, 20);
    PuzzlePlay* b = board();
    b->setBreakVaseCount(0);
    // One vase arrived, the next not broken yet: the mission of two is not met.
    b->setBreakVaseCount_After(1);
    b->UpCount_BreakVase();
    EXPECT_FALSE(b->is_EndGame_Check());
    // The second is broken: met while it flies and still met once it arrives.
    b->setBreakVaseCount_After(1);
    EXPECT_TRUE(b->is_EndGame_Check());
    b->UpCount_BreakVase();
    EXPECT_TRUE(b->is_EndGame_Check());
    EXPECT_EQ(b->getBreakVaseCount(), 2);
}

// ---- statues ---------------------------------------------------------------------------------

struct StatueCase {
    const char* name;
    bool moving;
    bool tickMoving;
    bool settles;
};

TEST_F(BoardCountersTest, StatueArrivalDropsHiddenStatuesAndSettlesAnIdleBoard) {
    const std::vector<StatueCase> cases = {
        {"idle board settles again", false, false, true},
        {"a fall phase already runs", true, false, false},
        {"a fall tick runs", false, true, false},
    };
    PuzzlePlay* b = board();
    for (const StatueCase& k : cases) {
        SCOPED_TRACE(k.name);
        inPlay();
        platform::Node* parent = b->getBatchNode();
        ASSERT_NE(parent, nullptr);
        platform::SpriteNode* hidden = platform::SpriteNode::create();
        platform::SpriteNode* shown = platform::SpriteNode::create();
        ASSERT_TRUE(hidden && shown);
        parent->addChild(hidden, 1);
        parent->addChild(shown, 1);
        hidden->setVisible(false);
        Object_Statue gone;
        gone.Sprite = hidden;
        gone.IsCollected = true;
        Object_Statue stays;
        stays.Sprite = shown;
        stays.Kind = 2;
        b->Statues = {gone, stays};
        b->setIsStatueAction(true);
        b->setMoving(k.moving);
        b->IsTickMoving = k.tickMoving;
        b->MatchChecked[4][4] = true;
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);

        b->UpCount_Statue_Object();

        EXPECT_FALSE(b->getIsStatueAction());
        ASSERT_EQ(b->Statues.size(), 1u);
        EXPECT_EQ(b->Statues[0].Sprite, shown);
        EXPECT_EQ(shown->parent(), parent);
        bool hiddenStillThere = false;
        for (platform::Node* child : parent->children()) hiddenStillThere = hiddenStillThere || child == hidden;
        EXPECT_FALSE(hiddenStillThere);
        EXPECT_EQ(b->getMoving(), k.settles || k.moving);
        EXPECT_EQ(b->MatchChecked[4][4], !k.settles);
        EXPECT_EQ(game()->getTouchDisable(TOUCH_DISABLE_FIRST), k.settles);
        EXPECT_EQ(game()->getTouchDisable(TOUCH_DISABLE_SECOND), k.settles);

        shown->removeFromParent();
        b->Statues.clear();
    }
}

// ---- flights ---------------------------------------------------------------------------------

struct FlightCase {
    const char* name;
    std::function<float(FxManager*, FxManager::Callback)> start;
    float length;      // when the call-back runs (or, without one, the picture arrives), from the call
    float returned;    // what the call gives back (-1: nothing)
    bool callsBack;    // the flight runs the call-back it is given
};

TEST_F(BoardCountersTest, FlightsArriveAfterTheirLength) {
    FxManager* fx = FxManager::PeekInstance();
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(fx->isRunning());
    const platform::Vec2 at(300.f, 200.f);
    // The statue's length is its first draw's: replayed from the seed its flight starts with.
    constexpr std::uint32_t kStatueSeed = 11;
    platform::random::seed(kStatueSeed);
    const float u = platform::random::randReal(1.5f, 2.1f);
    const float statueArrives = 0.3f + u / 3.f + u / 2.f;
    const std::vector<FlightCase> cases = {
        {"pinwheel after its delay",
         [at](FxManager* f, FxManager::Callback done) {
             f->MakeEffectGetMissionForPinwheel(at, 0.5f, std::move(done));
             return -1.f;
         },
         FxManager::kPinwheelFlightSeconds + 0.5f, -1.f, true},
        {"butterfly", [at](FxManager* f, FxManager::Callback done) {
             return f->MakeEffectGetMissionForButterfly(150, at, 1.f, std::move(done));
         },
         1.6f, 1.6f, false},
        {"statue", [at](FxManager* f, FxManager::Callback done) {
             platform::random::seed(kStatueSeed);
             return f->MakeGetMissionForStatue(141, at, 1.f, std::move(done));
         },
         std::max(1.75f, statueArrives), statueArrives, false},
    };
    for (const FlightCase& k : cases) {
        SCOPED_TRACE(k.name);
        step(12);  // past the arrival sound's guard
        int ran = 0;
        const int arrivals = plays("EFF_Mission_get");
        const float got = k.start(fx, [&ran] { ++ran; });
        if (k.returned >= 0.f) {
            EXPECT_FLOAT_EQ(got, k.returned);
        }
        step(frames(k.length) - 1);
        EXPECT_EQ(ran, 0);
        if (!k.callsBack) {
            EXPECT_EQ(plays("EFF_Mission_get"), arrivals);
        }
        step(3);
        // The board counts the butterfly and the statue after the returned length on its own.
        EXPECT_EQ(ran, k.callsBack ? 1 : 0);
        if (!k.callsBack) {
            EXPECT_EQ(plays("EFF_Mission_get"), arrivals + 1);
        }
    }
    // A flight with no call-back still runs out.
    EXPECT_GT(fx->MakeGetMissionForStatue(140, at, 1.f, nullptr), 0.f);
    step(frames(2.1f) + 2);
}

TEST_F(BoardCountersTest, FlightsPlayTheirSounds) {
    FxManager* fx = FxManager::PeekInstance();
    ASSERT_NE(fx, nullptr);
    const int bats = plays("Bat_Remove");
    const int boings = plays("Boing");
    fx->MakeEffectGetMissionForButterfly(150, platform::Vec2(), 1.f, nullptr);
    fx->MakeGetMissionForStatue(142, platform::Vec2(), 1.f, nullptr);
    // The statue boings as it starts, the butterfly squeaks as it reaches its cell.
    EXPECT_EQ(plays("Boing"), boings + 1);
    EXPECT_EQ(plays("Bat_Remove"), bats);
    step(frames(1.6f) + 2);
    EXPECT_EQ(plays("Bat_Remove"), bats + 1);
    step(frames(2.1f) + 2);
}

TEST_F(BoardCountersTest, FlightsOfAnyKindFlyAndLeaveTheCountingToTheBoard) {
    FxManager* fx = FxManager::PeekInstance();
    ASSERT_NE(fx, nullptr);
    int ran = 0;
    // A butterfly aimed at another kind's cell, and statue kinds without a look of their own
    // (drawn as the small statue), still fly their whole length; none runs the call-back.
    EXPECT_FLOAT_EQ(fx->MakeEffectGetMissionForButterfly(149, platform::Vec2(), 1.f, [&ran] { ++ran; }), 1.6f);
    for (int kind : {143, 139}) {
        const float length = fx->MakeGetMissionForStatue(kind, platform::Vec2(), 1.f, [&ran] { ++ran; });
        EXPECT_GE(length, 1.55f) << kind;
        EXPECT_LT(length, 2.05f) << kind;
    }
    step(frames(2.1f) + 2);
    EXPECT_EQ(ran, 0);
}

TEST_F(BoardCountersTest, PinwheelParticleStandsAtItsPointAndGoesWhenFinished) {
    FxManager* fx = FxManager::PeekInstance();
    ASSERT_NE(fx, nullptr);
    const std::size_t before = fx->childCount();
    const platform::Vec2 at(400.f, 250.f);
    fx->MakeParticleForPinwheel(at);
    ASSERT_EQ(fx->childCount(), before + 1);
    platform::ParticleNode* particle = nullptr;
    for (platform::Node* child : fx->children()) {
        if (child->localZOrder() == FxManager::kPreloadedBurstZ && std::string(child->typeName()) == "Particle")
            particle = dynamic_cast<platform::ParticleNode*>(child);
    }
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(fx->toWorld(particle->position()), at);
    step(frames(particle->duration() + particle->life()) + 5);
    EXPECT_EQ(fx->childCount(), before);
}

// ---- pulses ----------------------------------------------------------------------------------

TEST_F(BoardCountersTest, PulsesReachOnlyTheCellsOfTheirKindAndCoinsTheFirstCell) {
    MainHud* h = mainHud();
    ASSERT_NE(h, nullptr);
    setLevel({161, 180, 3}, {9999, 9999, 9999}, 20);
    std::vector<UIInGameMissionInfo*> cells;
    for (eUI_TYPE id : {UI_TYPE_INGAME_MISSION_INFO_1, UI_TYPE_INGAME_MISSION_INFO_2, UI_TYPE_INGAME_MISSION_INFO_3}) {
        auto* cell = dynamic_cast<UIInGameMissionInfo*>(h->FindUIBtn(id));
        ASSERT_NE(cell, nullptr) << id;
        ASSERT_TRUE(cell->SetInfo());
        cell->setVisible(false);  // no refresh, so no check mark
        cells.push_back(cell);
    }
    std::vector<std::vector<int>> before;
    for (UIInGameMissionInfo* cell : cells) before.push_back(cell->getPulsedKinds());
    h->MakeMissionIconToPulsated(180);
    h->MakeMissionIconToPulsated(177);
    h->MakeMissionIconToPulsated(55);  // a kind no cell shows
    h->MakeMissionIconToPulsated(0);
    before[1].push_back(180);
    before[0].push_back(177);  // coins pulse cell 13 whatever its kind
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->getPulsedKinds(), before[i]) << i;
}

// ---- the board text --------------------------------------------------------------------------

std::vector<std::string> cellsOfLine(const std::string& text, int line) {
    std::istringstream in(text);
    std::string row;
    for (int i = 0; i <= line; ++i) std::getline(in, row);
    std::vector<std::string> cells;
    for (std::size_t at = 0; at < row.size(); at += 16) cells.push_back(row.substr(at, 16));
    return cells;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

TEST_F(BoardCountersTest, BoardTextShowsHitPointsWingsBoxPartsAndBottomLevels) {
    fill({"#........", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "........."});
    PuzzlePlay* b = board();
    // The top row (row 8): an off-board cell, a stone at 2 hit points on ice of level 2, a
    // pinwheel with the wings of colours 1 and 3, and a colour-2 block under a three-part box.
    b->Blocks[8][1].Type = BLOCK_STONE;
    b->Blocks[8][1].Special = SPECIAL_NONE;
    b->Blocks[8][1].Hp = 2;
    b->IceObjects[8][1].Kind = ICE_ICE;
    b->IceObjects[8][1].Level = 2;
    b->Blocks[8][2].Type = BLOCK_PINWHEEL;
    b->Blocks[8][2].Hp = 5;
    BlockType& boxed = b->Blocks[8][3];
    ASSERT_NE(boxed.Sprite, nullptr);
    boxed.Type = BLOCK_COLOR_2;
    boxed.TopType = 2;
    for (const char* part : {"BoxBottom", "BoxTop", "BoxLine"}) {
        platform::SpriteNode* piece = platform::SpriteNode::create();
        ASSERT_NE(piece, nullptr);
        boxed.Sprite->addChild(piece, 0, std::string(part));
    }
    const std::string text = b->DebugBoardText();
    const std::vector<std::string> top = cellsOfLine(text, 0);
    ASSERT_EQ(top.size(), 9u);
    EXPECT_EQ(trimmed(top[0]), "--");
    EXPECT_EQ(trimmed(top[1]), "9.0:0.1.2/2.0");
    EXPECT_EQ(trimmed(top[2]), "16.0:0.0.0/5.0");
    EXPECT_EQ(trimmed(top[3]), "2.0:2.0.0/0.3");
    // Every line holds nine cells of the same width.
    std::istringstream in(text);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        EXPECT_EQ(line.size(), 9u * 16u) << line;
    }
    EXPECT_EQ(lines, 9);
}

}  // namespace
