// Firing a special block: the dispatcher by kind and its deferred, item and end-of-level forms,
// the web and skip rules, the end-bonus coins, the relays of a five-match combination with their
// spacing and closing fall, the glow before an explosion and the runner's trace lines.
//
// The kinds' own effects are checked elsewhere; here the firing is seen through what the
// dispatcher itself does: result codes, counters, cues, log lines, the trace, the board's tag-1
// sequence and the cell flags.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "platform/action.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"

namespace {

namespace act = platform::act;

constexpr float kSentinelFall = 7.5f;
constexpr ENUM_SPECIAL_BLOCK_TYPE kKind3 = static_cast<ENUM_SPECIAL_BLOCK_TYPE>(3);
constexpr ENUM_SPECIAL_BLOCK_TYPE kKind4 = static_cast<ENUM_SPECIAL_BLOCK_TYPE>(4);

struct Counters {
    int width, height, boom, five, fish;
    bool operator==(const Counters& o) const {
        return width == o.width && height == o.height && boom == o.boom && five == o.five && fish == o.fish;
    }
};

class BoardSpecialFireTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        PuzzlePlay::setTraceSink([this](const std::string& line) { m_trace.push_back({m_frame, line}); });
    }
    void TearDown() override {
        PuzzlePlay::setTraceSink(nullptr);
        StillBoardTest::TearDown();
    }

    // No cell on the board but those that place() fills: the kinds' effects find nothing else to
    // act on and no block can fall anywhere.
    void emptyBoard() {
        PuzzlePlay* b = board();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                b->releaseCellSpriteFor(c, r);
                b->Blocks[r][c] = BlockType();
                b->IceObjects[r][c] = Object_Ice_Type();
                b->UseBlock[r][c] = false;
                b->BlockMoveLock[r][c] = false;
                b->MatchChecked[r][c] = false;
                b->FallingBlocks[r][c] = FallingBlock();
                b->CellFlagA[r][c] = false;
                b->StoneCrashHistory[r][c] = false;
                b->TurnHit[r][c] = false;
            }
        }
        b->setEqualCrashAnimation(false);
    }
    BlockType& place(int col, int row, int colour, ENUM_SPECIAL_BLOCK_TYPE kind) {
        PuzzlePlay* b = board();
        b->UseBlock[row][col] = true;
        BlockType& cell = b->MakeBlockSprite(col, row, colour, b->getBatchNode(), false);
        cell.Special = kind;
        return cell;
    }
    void addWeb(BlockType& cell) {
        platform::SpriteNode* spider = platform::SpriteNode::createWithFrameName("map_top_web.png");
        ASSERT_NE(spider, nullptr);
        cell.Sprite->addChild(spider, 10, "Spider");
        cell.TopType = 1;
    }
    // A pending fall that only the firing under test would stop.
    void runSentinelFall() {
        platform::Action* fall = act::sequence({act::wait(kSentinelFall), act::call([] {})});
        fall->setTag(PuzzlePlay::kTagFall);
        board()->run(fall);
    }
    float fallDuration() const {
        platform::Action* fall = board()->actionByTag(PuzzlePlay::kTagFall);
        return fall ? fall->duration() : -1.f;
    }
    bool sentinelRuns() const { return fallDuration() == kSentinelFall; }
    Counters counters() const {
        PuzzlePlay* b = board();
        return {b->getBreakSpecialLineWidth(), b->getBreakSpecialLineHeight(), b->getBreakSpecialBoom(),
                b->getBreakSpecialFiveCrash(), b->getBreakSpecialFish()};
    }
    static Counters raised(Counters c, ENUM_SPECIAL_BLOCK_TYPE kind) {
        switch (kind) {
            case SPECIAL_ROW: ++c.width; break;
            case SPECIAL_COLUMN: ++c.height; break;
            case SPECIAL_BOMB: ++c.boom; break;
            case SPECIAL_FIVE_MATCH: ++c.five; break;
            case SPECIAL_FISH: ++c.fish; break;
            default: break;
        }
        return c;
    }
    // The firing's skeletal effects on the board ("06" bomb, "04" fish): "<name> <animation> x,y".
    std::vector<std::string> firingSpines() const {
        std::vector<std::string> out;
        for (platform::Node* child : board()->children()) {
            auto* spine = dynamic_cast<platform::SkeletonNode*>(child);
            if (!spine || !spine->data() || child->localZOrder() != 10000) continue;
            const std::string& key = spine->data()->key();
            for (const char* name : {"effect/06", "effect/04"}) {
                if (key.find(name) == std::string::npos) continue;
                const platform::TrackState* track = spine->current(0);
                out.push_back(std::string(name + 7) + " " + (track ? track->name() : "") + " " +
                              std::to_string(static_cast<int>(child->position().x)) + "," +
                              std::to_string(static_cast<int>(child->position().y)));
            }
        }
        return out;
    }
    static std::vector<std::string> spineAt(const char* name, const char* animation, int col, int row) {
        return {std::string(name) + " " + animation + " " + std::to_string((col - 4) * 76) + "," +
                std::to_string((row - 4) * 75)};
    }
    // The dispatcher's own stop lines (the effects write others).
    std::vector<std::string> ownStops(std::size_t mark) const {
        std::vector<std::string> out;
        for (const auto& line : logStartingWith("stopAllActions Point :: ", mark)) {
            const int n = std::atoi(line.c_str() + 24);
            if ((n >= 3 && n <= 7) || n == 11 || n == 12) out.push_back(line);
        }
        return out;
    }
    // Steps one frame at a time so that every trace line carries the frame it came in.
    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++m_frame;
            step(1);
        }
    }
    std::vector<std::string> traceLines() const {
        std::vector<std::string> out;
        for (const auto& t : m_trace) out.push_back(t.second);
        return out;
    }
    // A fresh case: board still and empty, no trace, the cue interval passed.
    void freshCase() {
        inPlay();
        emptyBoard();
        // Skeletal effects of the previous case would still be playing.
        std::vector<platform::Node*> spines;
        for (platform::Node* child : board()->children()) {
            if (dynamic_cast<platform::SkeletonNode*>(child)) spines.push_back(child);
        }
        for (platform::Node* spine : spines) spine->removeFromParentAndCleanup(true);
        stepFrames(12);
        m_trace.clear();
        m_frame = 0;
    }

    std::vector<std::pair<int, std::string>> m_trace;
    int m_frame = 0;
};

struct KindCase {
    ENUM_SPECIAL_BLOCK_TYPE kind;
    int result;
    bool stopsFall;  // the pending fall of tag 1 is stopped (EqualCrashAnimation clear)
};

const std::vector<KindCase> kKindCases = {
    {SPECIAL_ROW, 1, true},        {SPECIAL_COLUMN, 2, true},         {SPECIAL_BOMB, 3, true},
    {SPECIAL_BOTTOM_HIT_1, 4, false}, {SPECIAL_BOTTOM_HIT_2, 4, false}, {SPECIAL_FIVE_MATCH, 5, false},
    {SPECIAL_FISH, 6, false},      {SPECIAL_NONE, 0, false},          {kKind3, 0, false},
    {kKind4, 0, false},
};

// ---- the dispatcher ------------------------------------------------------------------------------

TEST_F(BoardSpecialFireTest, DispatcherFiresEachKindWithItsResultCounterAndCue) {
    for (const KindCase& k : kKindCases) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        freshCase();
        PuzzlePlay* b = board();
        BlockType& cell = place(4, 4, 4, k.kind);
        b->BlockMoveLock[4][4] = true;
        runSentinelFall();
        const Counters before = counters();
        const int explosions = plays("Explosion");
        const int casts = plays("Special_Cast");
        const std::size_t mark = logMark();

        EXPECT_EQ(b->SpecialBlock_Crash(cell, 4, 4, 0.25f), k.result);

        EXPECT_FALSE(b->BlockMoveLock[4][4]);
        EXPECT_TRUE(counters() == raised(before, k.kind));
        EXPECT_EQ(sentinelRuns(), !k.stopsFall);
        EXPECT_EQ(plays("Explosion") - explosions, k.kind == SPECIAL_BOMB ? 1 : 0);
        EXPECT_EQ(plays("Special_Cast") - casts, k.kind == SPECIAL_FIVE_MATCH ? 1 : 0);
        if (k.kind == SPECIAL_FISH) {
            // The fish also traces its missile's launch.
            EXPECT_EQ(traceLines(), (std::vector<std::string>{"SpecialBlock_Crash 4,4 delay 0.250",
                                                              "Serch_CrashBlock_for_Fish 4,4 delay 0.250"}));
        } else if (k.result != 0) {
            EXPECT_EQ(traceLines(), std::vector<std::string>{"SpecialBlock_Crash 4,4 delay 0.250"});
        } else {
            EXPECT_TRUE(traceLines().empty());
        }
        const std::vector<std::string> spines = k.kind == SPECIAL_BOMB   ? spineAt("06", "animation2", 4, 4)
                                                : k.kind == SPECIAL_FISH ? spineAt("04", "animation", 4, 4)
                                                                         : std::vector<std::string>{};
        EXPECT_EQ(firingSpines(), spines);
        EXPECT_TRUE(ownStops(mark).empty());
        if (k.kind == SPECIAL_FISH) {
            // The missile call took the fish's delay; the fish left the board quietly and its
            // target flag was released again.
            EXPECT_TRUE(hasLog("[PuzzlePlay] Serch_CrashBlock_for_Fish 4 4 payload 0 delay 0.250", mark));
            EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);
            EXPECT_FALSE(b->CellFlagA[4][4]);
        }
    }
}

TEST_F(BoardSpecialFireTest, SkipFlagIsConsumedByOneHit) {
    freshCase();
    PuzzlePlay* b = board();
    BlockType& cell = place(2, 3, 4, SPECIAL_ROW);
    cell.SkipCrash = true;
    b->BlockMoveLock[3][2] = true;
    const Counters before = counters();
    EXPECT_EQ(b->SpecialBlock_Crash(cell, 2, 3, 0.f), 0);
    EXPECT_FALSE(cell.SkipCrash);
    EXPECT_TRUE(b->BlockMoveLock[3][2]);  // nothing else happened
    EXPECT_TRUE(counters() == before);
    EXPECT_TRUE(traceLines().empty());
    EXPECT_EQ(b->SpecialBlock_Crash(cell, 2, 3, 0.f), 1);
    EXPECT_FALSE(b->BlockMoveLock[3][2]);
    EXPECT_TRUE(counters() == raised(before, SPECIAL_ROW));
}

TEST_F(BoardSpecialFireTest, WebOnASpecialOnlyTears) {
    enum Form { kDirect, kDeferred, kEnding };
    for (Form form : {kDirect, kDeferred, kEnding}) {
        SCOPED_TRACE(static_cast<int>(form));
        freshCase();
        PuzzlePlay* b = board();
        BlockType& cell = place(5, 5, 4, SPECIAL_BOMB);
        addWeb(cell);
        b->BlockMoveLock[5][5] = true;
        const Counters before = counters();
        const int explosions = plays("Explosion");
        int result = -1;
        if (form == kDirect) result = b->SpecialBlock_Crash(cell, 5, 5, 0.f);
        if (form == kDeferred) result = b->Delay_SpecialBlock_Crash(new int(5), new int(5));
        if (form == kEnding) result = b->SpecialBlock_Crash_EndingAction(cell, 5, 5, 0.f) ? 1 : 0;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(cell.TopType, 0);
        EXPECT_EQ(cell.Special, SPECIAL_BOMB);
        EXPECT_TRUE(counters() == before);
        EXPECT_EQ(plays("Explosion"), explosions);
        EXPECT_TRUE(traceLines().empty());
        // Only the deferred form frees the cell before its web test.
        EXPECT_EQ(b->BlockMoveLock[5][5], form != kDeferred);
        // The web fades for 0.1 s, then leaves.
        platform::Node* spider = cell.Sprite->childByName("Spider");
        ASSERT_NE(spider, nullptr);
        stepFrames(6);
        EXPECT_NE(cell.Sprite->childByName("Spider"), nullptr);
        stepFrames(1);
        EXPECT_EQ(cell.Sprite->childByName("Spider"), nullptr);
        // A web flag without its picture does not hold the special back.
        BlockType& bare = place(7, 1, 4, SPECIAL_ROW);
        bare.TopType = 1;
        EXPECT_EQ(b->SpecialBlock_Crash(bare, 7, 1, 0.f), 1);
    }
}

TEST_F(BoardSpecialFireTest, FishHitsItsFourNeighboursLeftUpRightDown) {
    // Neighbours holding a pending second blast (kind 7) fire through the dispatcher when hit,
    // so the trace shows the order of the four hits.
    enum Form { kDirect, kDeferred, kEnding };
    const char* names[] = {"SpecialBlock_Crash", "Delay_SpecialBlock_Crash", "SpecialBlock_Crash_EndingAction"};
    for (Form form : {kDirect, kDeferred, kEnding}) {
        SCOPED_TRACE(names[form]);
        freshCase();
        PuzzlePlay* b = board();
        BlockType& fish = place(4, 4, 3, SPECIAL_FISH);
        for (const auto& n : {std::make_pair(4, 3), std::make_pair(5, 4), std::make_pair(4, 5), std::make_pair(3, 4)}) {
            place(n.first, n.second, 2, SPECIAL_BOTTOM_HIT_2);
        }
        if (form == kDirect) b->SpecialBlock_Crash(fish, 4, 4, 0.f);
        if (form == kDeferred) b->Delay_SpecialBlock_Crash(new int(4), new int(4));
        if (form == kEnding) b->SpecialBlock_Crash_EndingAction(fish, 4, 4, 0.f);
        EXPECT_EQ(traceLines(), (std::vector<std::string>{
                                    std::string(names[form]) + " 4,4 delay 0.000",
                                    "Serch_CrashBlock_for_Fish 4,4 delay 0.000",
                                    "SpecialBlock_Crash 3,4 delay 0.000",
                                    "SpecialBlock_Crash 4,5 delay 0.000",
                                    "SpecialBlock_Crash 5,4 delay 0.000",
                                    "SpecialBlock_Crash 4,3 delay 0.000",
                                }));
        EXPECT_EQ(b->Blocks[4][4].Type, BLOCK_EMPTY);
    }
}

// ---- the deferred form -----------------------------------------------------------------------

struct DeferredCase {
    ENUM_SPECIAL_BLOCK_TYPE kind;
    bool colourClear;  // EqualCrashAnimation set when it fires
    const char* logLine;  // null: no stop line
    bool stopsFall;
};

TEST_F(BoardSpecialFireTest, DeferredFormFiresAtOnceWithItsOwnLogLines) {
    const std::vector<DeferredCase> cases = {
        {SPECIAL_ROW, false, "stopAllActions Point :: 3", true},
        {SPECIAL_COLUMN, false, "stopAllActions Point :: 4", true},
        {SPECIAL_BOMB, false, "stopAllActions Point :: 5", true},
        {SPECIAL_ROW, true, nullptr, false},
        {SPECIAL_COLUMN, true, nullptr, false},
        {SPECIAL_BOMB, true, nullptr, false},
        {SPECIAL_FIVE_MATCH, false, "stopAllActions Point :: 6", true},
        {SPECIAL_FIVE_MATCH, true, "stopAllActions Point :: 6", true},
        {SPECIAL_FISH, false, "stopAllActions Point :: 7", false},
    };
    for (const DeferredCase& k : cases) {
        SCOPED_TRACE(std::to_string(k.kind) + (k.colourClear ? " during a colour clear" : ""));
        freshCase();
        PuzzlePlay* b = board();
        BlockType& cell = place(3, 6, 4, k.kind);
        cell.SkipCrash = true;  // the deferred form has no skip test
        b->BlockMoveLock[6][3] = true;
        b->setEqualCrashAnimation(k.colourClear);
        runSentinelFall();
        const Counters before = counters();
        const int explosions = plays("Explosion");
        const int casts = plays("Special_Cast");
        const std::size_t mark = logMark();

        const int expected = k.kind == SPECIAL_ROW      ? 1
                             : k.kind == SPECIAL_COLUMN ? 2
                             : k.kind == SPECIAL_BOMB   ? 3
                             : k.kind == SPECIAL_FIVE_MATCH ? 5
                                                        : 6;
        EXPECT_EQ(b->Delay_SpecialBlock_Crash(new int(3), new int(6)), expected);

        EXPECT_FALSE(b->BlockMoveLock[6][3]);
        EXPECT_TRUE(counters() == raised(before, k.kind));
        std::vector<std::string> expectedTrace{"Delay_SpecialBlock_Crash 3,6 delay 0.000"};
        if (k.kind == SPECIAL_FISH) expectedTrace.push_back("Serch_CrashBlock_for_Fish 3,6 delay 0.000");
        EXPECT_EQ(traceLines(), expectedTrace);
        const auto stops = ownStops(mark);
        if (k.logLine) {
            EXPECT_EQ(stops, std::vector<std::string>{k.logLine});
        } else {
            EXPECT_TRUE(stops.empty());
        }
        if (k.kind == SPECIAL_FIVE_MATCH || k.kind == SPECIAL_FISH) {
            EXPECT_EQ(sentinelRuns(), !k.stopsFall);
        }
        if (k.stopsFall) {
            EXPECT_FALSE(sentinelRuns());
        }
        EXPECT_EQ(plays("Explosion") - explosions, k.kind == SPECIAL_BOMB ? 1 : 0);
        EXPECT_EQ(plays("Special_Cast"), casts);  // the deferred five-match is silent
        // The fish plays no skeletal effect here; the bomb's takes its other animation.
        EXPECT_EQ(firingSpines(),
                  k.kind == SPECIAL_BOMB ? spineAt("06", "animation", 3, 6) : std::vector<std::string>{});
        if (k.kind == SPECIAL_FISH) {
            EXPECT_TRUE(hasLog("[PuzzlePlay] Serch_CrashBlock_for_Fish 3 6 payload 0 delay 0.000", mark));
            EXPECT_EQ(b->Blocks[6][3].Type, BLOCK_EMPTY);
        }
    }
}

TEST_F(BoardSpecialFireTest, DeferredAndItemFormsRejectMissingCells) {
    freshCase();
    PuzzlePlay* b = board();
    place(4, 4, 4, SPECIAL_ROW);
    const Counters before = counters();
    const std::size_t mark = logMark();
    EXPECT_EQ(b->Delay_SpecialBlock_Crash(nullptr, new int(4)), 0);
    EXPECT_EQ(b->Delay_SpecialBlock_Crash(new int(4), nullptr), 0);
    EXPECT_EQ(b->Delay_SpecialBlock_Crash(new int(9), new int(4)), 0);
    b->Delay_SpecialCrash_for_UseItem(nullptr, new int(4));
    b->Delay_SpecialCrash_for_UseItem(new int(4), new int(-1));
    EXPECT_EQ(countLog("[PuzzlePlay] Delay_SpecialBlock_Crash: no cell", mark), 3);
    EXPECT_EQ(countLog("[PuzzlePlay] Delay_SpecialCrash_for_UseItem: no cell", mark), 2);
    EXPECT_EQ(b->SpecialBlock_Crash(b->Blocks[4][4], 4, 9, 0.f), 0);
    EXPECT_TRUE(counters() == before);
    EXPECT_TRUE(traceLines().empty());
}

TEST_F(BoardSpecialFireTest, ItemFormGoesThroughTheDispatcher) {
    freshCase();
    PuzzlePlay* b = board();
    BlockType& cell = place(1, 2, 4, SPECIAL_COLUMN);
    cell.SkipCrash = true;
    const Counters before = counters();
    b->Delay_SpecialCrash_for_UseItem(new int(1), new int(2));
    EXPECT_FALSE(cell.SkipCrash);  // the dispatcher's skip test took the first hit
    EXPECT_TRUE(counters() == before);
    b->Delay_SpecialCrash_for_UseItem(new int(1), new int(2));
    EXPECT_TRUE(counters() == raised(before, SPECIAL_COLUMN));
    EXPECT_EQ(traceLines(), std::vector<std::string>{"SpecialBlock_Crash 1,2 delay 0.000"});
}

// ---- the end-of-level dispatcher ---------------------------------------------------------------

TEST_F(BoardSpecialFireTest, EndingActionFiresWithoutSkipLockOrCues) {
    for (const KindCase& k : kKindCases) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        freshCase();
        PuzzlePlay* b = board();
        BlockType& cell = place(6, 2, 4, k.kind);
        cell.SkipCrash = true;
        b->BlockMoveLock[2][6] = true;
        b->setMoving(true);
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, true);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, true);
        const Counters before = counters();
        const int explosions = plays("Explosion");
        const int casts = plays("Special_Cast");
        const std::size_t mark = logMark();

        const bool fires = k.result == 1 || k.result == 2 || k.result == 3 || k.result == 5 || k.result == 6;
        EXPECT_EQ(b->SpecialBlock_Crash_EndingAction(cell, 6, 2, 0.5f), fires);

        // The dispatcher leaves the cell's busy flag alone (the removals of the line clearers,
        // the bomb and the fish clear it themselves).
        if (k.kind != SPECIAL_ROW && k.kind != SPECIAL_COLUMN && k.kind != SPECIAL_BOMB && k.kind != SPECIAL_FISH) {
            EXPECT_TRUE(b->BlockMoveLock[2][6]);
        }
        EXPECT_TRUE(counters() == raised(before, k.kind));
        // The blast plays its own explosion cue; the dispatcher adds none.
        if (k.kind != SPECIAL_BOMB) {
            EXPECT_EQ(plays("Explosion"), explosions);
        }
        EXPECT_EQ(plays("Special_Cast"), casts);
        const bool acts = k.result != 0;  // kinds 6 and 7 still hit the bottom layer
        EXPECT_EQ(traceLines().size(), acts ? (k.kind == SPECIAL_FISH ? 2u : 1u) : 0u);  // the fish's launch
        if (acts) {
            EXPECT_EQ(traceLines()[0], "SpecialBlock_Crash_EndingAction 6,2 delay 0.500");
        }
        EXPECT_EQ(firingSpines(),
                  k.kind == SPECIAL_FISH ? spineAt("04", "animation", 6, 2) : std::vector<std::string>{});
        const char* line = k.kind == SPECIAL_ROW          ? "stopAllActions Point :: 3"
                           : k.kind == SPECIAL_COLUMN     ? "stopAllActions Point :: 4"
                           : k.kind == SPECIAL_BOMB       ? "stopAllActions Point :: 5"
                           : k.kind == SPECIAL_FIVE_MATCH ? "stopAllActions Point :: 6"
                           : k.kind == SPECIAL_FISH       ? "stopAllActions Point :: 7"
                                                          : nullptr;
        const auto stops = ownStops(mark);
        if (line) {
            EXPECT_EQ(stops, std::vector<std::string>{line});
        } else {
            EXPECT_TRUE(stops.empty());
        }
        // The five-match hands the board back: the fall phase and the first touch lock end.
        EXPECT_EQ(b->getMoving(), k.kind != SPECIAL_FIVE_MATCH);
        EXPECT_EQ(game()->getTouchDisable(TOUCH_DISABLE_FIRST), k.kind != SPECIAL_FIVE_MATCH);
        EXPECT_TRUE(game()->getTouchDisable(TOUCH_DISABLE_SECOND));
        if (k.kind == SPECIAL_FISH) {
            // The missile leaves at once and no target flag is set for it.
            EXPECT_TRUE(hasLog("[PuzzlePlay] Serch_CrashBlock_for_Fish 6 2 payload 0 delay 0.000", mark));
            EXPECT_FALSE(b->CellFlagA[2][6]);
        }
    }
}

// ---- the end bonus's coins -----------------------------------------------------------------------

TEST_F(BoardSpecialFireTest, EndBonusFiringsSendCoinsByKind) {
    const struct {
        ENUM_SPECIAL_BLOCK_TYPE kind;
        int coins;
    } cases[] = {{SPECIAL_ROW, 1},        {SPECIAL_COLUMN, 1}, {SPECIAL_BOMB, 2},    {SPECIAL_FIVE_MATCH, 3},
                 {SPECIAL_FISH, 1},       {SPECIAL_NONE, 0},   {SPECIAL_BOTTOM_HIT_1, 0}, {kKind3, 0}};
    enum Form { kDirect, kDeferred, kEnding };
    for (bool success : {false, true}) {
        for (Form form : {kDirect, kDeferred, kEnding}) {
            for (const auto& k : cases) {
                SCOPED_TRACE(std::to_string(k.kind) + " form " + std::to_string(form) + (success ? " bonus" : ""));
                freshCase();
                PuzzlePlay* b = board();
                b->setSuccessGame(success);
                BlockType& cell = place(4, 1, 4, k.kind);
                const int coinsBefore = b->getBreakCoinCount();
                if (form == kDirect) b->SpecialBlock_Crash(cell, 4, 1, 0.f);
                if (form == kDeferred) b->Delay_SpecialBlock_Crash(new int(4), new int(1));
                if (form == kEnding) b->SpecialBlock_Crash_EndingAction(cell, 4, 1, 0.f);
                stepFrames(120);  // the coins' flights
                EXPECT_EQ(b->getBreakCoinCount() - coinsBefore, success ? k.coins : 0);
            }
        }
    }
}

// ---- relays ----------------------------------------------------------------------------------------

using Relay = void (PuzzlePlay::*)(ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE);

struct RelayCase {
    const char* name;
    Relay relay;
    ENUM_SPECIAL_BLOCK_TYPE kind;
    // The specials of colour 4, in any order of placing; `firings` lists the relayed ones in the
    // order and at the frame (after the call) they must fire.
    std::vector<std::pair<std::pair<int, int>, ENUM_SPECIAL_BLOCK_TYPE>> placed;
    std::vector<std::pair<int, std::string>> firings;
    const char* closeLog;  // null: none
    float closeWait;
};

// A wait of d seconds started between frames fires in frame 1 + ceil(d * 60).
const std::vector<RelayCase> kRelayCases = {
    {"line clearers 0.05 s apart",
     &PuzzlePlay::Relay_WH_Crash,
     SPECIAL_ROW,
     {{{8, 3}, SPECIAL_ROW}, {{6, 0}, SPECIAL_ROW}, {{2, 1}, SPECIAL_COLUMN}, {{4, 5}, SPECIAL_ROW},
      {{0, 7}, SPECIAL_COLUMN}, {{5, 7}, SPECIAL_BOMB}},
     {{1, "Delay_SpecialBlock_Crash 6,0 delay 0.000"},
      {4, "Delay_SpecialBlock_Crash 2,1 delay 0.000"},
      {7, "Delay_SpecialBlock_Crash 8,3 delay 0.000"},
      {10, "Delay_SpecialBlock_Crash 4,5 delay 0.000"},
      {13, "Delay_SpecialBlock_Crash 0,7 delay 0.000"}},
     "stopAllActions Point :: 11",
     0.4f},
    {"bombs 0.08 s apart",
     &PuzzlePlay::Relay_Boom_Crash,
     SPECIAL_BOMB,
     {{{4, 6}, SPECIAL_BOMB}, {{7, 0}, SPECIAL_BOMB}, {{1, 0}, SPECIAL_BOMB}, {{7, 4}, SPECIAL_ROW}},
     {{1, "Delay_SpecialBlock_Crash 1,0 delay 0.000"},
      {6, "Delay_SpecialBlock_Crash 7,0 delay 0.000"},
      {11, "Delay_SpecialBlock_Crash 4,6 delay 0.000"}},
     "stopAllActions Point :: 12",
     0.4f},
    {"fish 0.1 s apart",
     &PuzzlePlay::Relay_Fish_Crash,
     SPECIAL_FISH,
     {{{7, 7}, SPECIAL_FISH}, {{1, 1}, SPECIAL_FISH}, {{4, 4}, SPECIAL_BOMB}},
     {{1, "Delay_SpecialBlock_Crash 1,1 delay 0.000"}, {7, "Delay_SpecialBlock_Crash 7,7 delay 0.000"}},
     nullptr,
     1.4f},
};

TEST_F(BoardSpecialFireTest, RelaysFireTheirColourRowByRowSpacedFromZero) {
    for (const RelayCase& k : kRelayCases) {
        SCOPED_TRACE(k.name);
        freshCase();
        PuzzlePlay* b = board();
        for (const auto& p : k.placed) place(p.first.first, p.first.second, 4, p.second);
        // The same kind in another colour is never relayed.
        place(3, 3, 5, k.kind);
        runSentinelFall();
        const std::size_t mark = logMark();

        (b->*k.relay)(BLOCK_COLOR_4, k.kind);

        for (const auto& f : k.firings) {
            const std::string& line = f.second;
            const auto comma = line.find(',');
            const int col = line[comma - 1] - '0';
            const int row = line[comma + 1] - '0';
            EXPECT_TRUE(b->BlockMoveLock[row][col]) << line;
        }
        EXPECT_FALSE(b->BlockMoveLock[3][3]);
        EXPECT_FLOAT_EQ(fallDuration(), k.closeWait);
        const auto stops = ownStops(mark);
        if (k.closeLog) {
            EXPECT_EQ(stops, std::vector<std::string>{k.closeLog});
        } else {
            EXPECT_TRUE(stops.empty());
        }
        EXPECT_TRUE(m_trace.empty());  // nothing fires inside the call

        stepFrames(k.firings.back().first);
        std::vector<std::pair<int, std::string>> relayed;
        for (const auto& t : m_trace) {
            if (t.second.compare(0, 24, "Delay_SpecialBlock_Crash") == 0) relayed.push_back(t);
        }
        EXPECT_EQ(relayed, k.firings);
    }
}

TEST_F(BoardSpecialFireTest, EveryRelayCallStartsItsSpacingAgain) {
    freshCase();
    PuzzlePlay* b = board();
    place(1, 0, 4, SPECIAL_BOMB);
    place(7, 0, 4, SPECIAL_BOMB);
    place(4, 7, 5, SPECIAL_BOMB);
    b->Relay_Boom_Crash(BLOCK_COLOR_4, SPECIAL_BOMB);
    b->Relay_Boom_Crash(BLOCK_COLOR_5, SPECIAL_BOMB);
    stepFrames(6);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "Delay_SpecialBlock_Crash 1,0 delay 0.000"},
        {1, "Delay_SpecialBlock_Crash 4,7 delay 0.000"},
        {6, "Delay_SpecialBlock_Crash 7,0 delay 0.000"},
    };
    std::vector<std::pair<int, std::string>> relayed;
    for (const auto& t : m_trace) {
        if (t.second.compare(0, 24, "Delay_SpecialBlock_Crash") == 0) relayed.push_back(t);
    }
    EXPECT_EQ(relayed, expected);
}

struct EmptyRelayCase {
    const char* name;
    Relay relay;
    ENUM_BLOCK_TYPE colour;
    ENUM_SPECIAL_BLOCK_TYPE kind;
    const char* closeLog;
    float closeWait;
};

TEST_F(BoardSpecialFireTest, RelayWithNothingToFireStillEndsTheColourClear) {
    const std::vector<EmptyRelayCase> cases = {
        {"line, colour 0", &PuzzlePlay::Relay_WH_Crash, BLOCK_EMPTY, SPECIAL_ROW, "stopAllActions Point :: 11", 0.4f},
        {"line, kind 0", &PuzzlePlay::Relay_WH_Crash, BLOCK_COLOR_4, SPECIAL_NONE, "stopAllActions Point :: 11", 0.4f},
        {"line, bomb kind", &PuzzlePlay::Relay_WH_Crash, BLOCK_COLOR_4, SPECIAL_BOMB, "stopAllActions Point :: 11",
         0.4f},
        {"bomb, colour 0", &PuzzlePlay::Relay_Boom_Crash, BLOCK_EMPTY, SPECIAL_BOMB, "stopAllActions Point :: 12",
         0.4f},
        {"bomb, row kind", &PuzzlePlay::Relay_Boom_Crash, BLOCK_COLOR_4, SPECIAL_ROW, "stopAllActions Point :: 12",
         0.4f},
        {"fish, colour 0", &PuzzlePlay::Relay_Fish_Crash, BLOCK_EMPTY, SPECIAL_FISH, nullptr, 1.4f},
        {"fish, kind 0", &PuzzlePlay::Relay_Fish_Crash, BLOCK_COLOR_4, SPECIAL_NONE, nullptr, 1.4f},
    };
    for (const EmptyRelayCase& k : cases) {
        SCOPED_TRACE(k.name);
        freshCase();
        PuzzlePlay* b = board();
        for (ENUM_SPECIAL_BLOCK_TYPE kind : {SPECIAL_ROW, SPECIAL_COLUMN, SPECIAL_BOMB, SPECIAL_FISH}) {
            place(2 * static_cast<int>(kind) % 9, 2, 4, kind);
        }
        b->setEqualCrashAnimation(true);
        b->StoneCrashHistory[6][6] = true;  // a flagged hit that the closing step applies
        runSentinelFall();
        const std::size_t mark = logMark();

        (b->*k.relay)(k.colour, k.kind);

        EXPECT_FLOAT_EQ(fallDuration(), k.closeWait);
        const auto stops = ownStops(mark);
        EXPECT_EQ(stops.size(), k.closeLog ? 1u : 0u);
        if (k.closeLog && !stops.empty()) {
            EXPECT_EQ(stops[0], k.closeLog);
        }
        for (const auto& row : b->BlockMoveLock) {
            for (bool locked : row) EXPECT_FALSE(locked);
        }
        // The closing step runs its wait after the call, then ends the colour clear and falls.
        const int frames = static_cast<int>(k.closeWait * 60.f + 0.5f);
        stepFrames(frames);
        EXPECT_TRUE(b->getEqualCrashAnimation());
        EXPECT_TRUE(b->StoneCrashHistory[6][6]);
        stepFrames(1);
        EXPECT_FALSE(b->getEqualCrashAnimation());
        EXPECT_FALSE(b->StoneCrashHistory[6][6]);
        EXPECT_TRUE(b->getMoving());
        EXPECT_TRUE(m_trace.empty());
    }
}

TEST_F(BoardSpecialFireTest, CancelledRelayLeavesNothingBehind) {
    // The pending firings hold their cells by value: stopping the board's actions drops them
    // without a trace (the sanitizer build checks that nothing leaks).
    for (Relay relay : {&PuzzlePlay::Relay_WH_Crash, &PuzzlePlay::Relay_Boom_Crash, &PuzzlePlay::Relay_Fish_Crash}) {
        freshCase();
        PuzzlePlay* b = board();
        place(1, 0, 4, SPECIAL_ROW);
        place(7, 4, 4, SPECIAL_BOMB);
        place(4, 8, 4, SPECIAL_FISH);
        const ENUM_SPECIAL_BLOCK_TYPE kind = relay == &PuzzlePlay::Relay_WH_Crash     ? SPECIAL_ROW
                                             : relay == &PuzzlePlay::Relay_Boom_Crash ? SPECIAL_BOMB
                                                                                      : SPECIAL_FISH;
        (b->*relay)(BLOCK_COLOR_4, kind);
        EXPECT_GT(b->runningActionCount(), 1);
        b->stopActions();
        stepFrames(30);
        EXPECT_TRUE(m_trace.empty());
    }
}

// ---- the glow before an explosion, the end of a colour clear, the trace ------------------------

TEST_F(BoardSpecialFireTest, GlowBeforeExplosionIsPutOnOnce) {
    freshCase();
    PuzzlePlay* b = board();
    BlockType& cell = place(4, 4, 2, SPECIAL_BOMB);
    platform::SpriteNode* sprite = cell.Sprite;
    const platform::Vec2 home = sprite->position();
    b->BlockAction_Before_Explore(nullptr);
    b->BlockAction_Before_Explore(sprite);
    const int actions = sprite->runningActionCount();
    const std::size_t children = sprite->children().size();
    b->BlockAction_Before_Explore(sprite);  // already glowing: no second shake or glow
    EXPECT_EQ(sprite->runningActionCount(), actions);
    EXPECT_EQ(sprite->children().size(), children);
    platform::Node* glow = sprite->childByName("eff_union");
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->scaleX(), 2.f);
    EXPECT_EQ(glow->localZOrder(), 10000);
    // The eight moves of the shake bring the block back to its place every 0.4 s.
    stepFrames(1 + 24);
    EXPECT_NEAR(sprite->position().x, home.x, 1e-3f);
    EXPECT_NEAR(sprite->position().y, home.y, 1e-3f);
}

TEST_F(BoardSpecialFireTest, ColourClearEndAppliesTheFlaggedHits) {
    freshCase();
    PuzzlePlay* b = board();
    b->setEqualCrashAnimation(true);
    b->StoneCrashHistory[2][5] = true;
    b->TurnHit[7][1] = true;
    b->EqualBlock_Crash_End();
    EXPECT_FALSE(b->getEqualCrashAnimation());
    EXPECT_FALSE(b->StoneCrashHistory[2][5]);
    EXPECT_FALSE(b->TurnHit[7][1]);
}

TEST_F(BoardSpecialFireTest, TraceLinesGoToTheSinkOnlyWhenOneIsSet) {
    PuzzlePlay* b = board();
    m_trace.clear();
    b->traceFiring("SpecialBlock_Crash", 3, 8, 0.2f);
    b->traceCombination("CrashAction_WH_Boom", 0, 1, 1, 1, 1.25f);
    EXPECT_EQ(traceLines(),
              (std::vector<std::string>{"SpecialBlock_Crash 3,8 delay 0.200", "CrashAction_WH_Boom 0,1 1,1 delay 1.250"}));
    PuzzlePlay::setTraceSink(nullptr);
    b->traceFiring("SpecialBlock_Crash", 3, 8, 0.2f);
    b->traceCombination("CrashAction_WH_Boom", 0, 1, 1, 1, 0.f);
    EXPECT_EQ(traceLines().size(), 2u);
}

}  // namespace
