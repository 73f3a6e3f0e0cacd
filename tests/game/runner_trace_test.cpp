// Sample level 21 and the runner's shipped scripts (assets/scripts/021_*.txt): replayed as the runner
// replays them (the level started at frame 124, the opening's missing steps stood in for, each
// event injected before its frame), every script's touch lands on the first block of its pair, the
// pair holds the specials the script names, and the drag takes the combination's path (one move
// counted at once, no plain swap running).
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/bot.h"
#include "board/PuzzlePlay.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "game_fixture.h"
#include "platform/input.h"

#ifndef VELMORA_SOURCE_DIR
#error "game tests need VELMORA_SOURCE_DIR"
#endif

namespace {

using velmora::runner::BotBoardState;

// The runner starts a level asked for on the command line in this frame.
constexpr unsigned long long kLevelFrame = 2 * 60 + 4;

struct PairCase {
    const char* script;  // file under assets/scripts/
    int col, row;        // the dragged block; its partner is the right neighbour
    ENUM_SPECIAL_BLOCK_TYPE first, second;
};

const PairCase kPairs[] = {
    {"021_five_five.txt", 0, 6, SPECIAL_FIVE_MATCH, SPECIAL_FIVE_MATCH},
    {"021_five_plain.txt", 3, 6, SPECIAL_FIVE_MATCH, SPECIAL_NONE},
    {"021_five_row.txt", 6, 6, SPECIAL_FIVE_MATCH, SPECIAL_ROW},
    {"021_five_bomb.txt", 0, 4, SPECIAL_FIVE_MATCH, SPECIAL_BOMB},
    {"021_row_column.txt", 3, 4, SPECIAL_ROW, SPECIAL_COLUMN},
    {"021_column_bomb.txt", 6, 4, SPECIAL_COLUMN, SPECIAL_BOMB},
    {"021_bomb_bomb.txt", 0, 2, SPECIAL_BOMB, SPECIAL_BOMB},
    {"021_five_fish.txt", 3, 2, SPECIAL_FIVE_MATCH, SPECIAL_FISH},
    {"021_fish_row.txt", 6, 2, SPECIAL_FISH, SPECIAL_ROW},
    {"021_fish_column.txt", 0, 0, SPECIAL_FISH, SPECIAL_COLUMN},
    {"021_fish_bomb.txt", 3, 0, SPECIAL_FISH, SPECIAL_BOMB},
    {"021_fish_fish.txt", 6, 0, SPECIAL_FISH, SPECIAL_FISH},
};

// Names the case by its script in test output (the struct's bytes would differ from run to run).
void PrintTo(const PairCase& pair, std::ostream* os) { *os << pair.script; }

struct Event {
    unsigned long long frame = 0;
    std::string kind;
    float x = 0.f, y = 0.f;
};

// The script's events as the runner reads them: "<seconds> <kind> <x> <y>", '#' comments.
std::vector<Event> readEvents(const std::string& path) {
    std::ifstream in(path);
    std::vector<Event> events;
    for (std::string line; std::getline(in, line);) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        double t = 0;
        Event e;
        if (!(words >> t)) continue;
        words >> e.kind >> e.x >> e.y;
        e.frame = static_cast<unsigned long long>(std::ceil(t * 60.0 - 1e-6));
        events.push_back(e);
    }
    return events;
}

class RunnerTraceTest : public velmora::test::GameFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(RunnerTraceTest, ScriptDragsItsPairIntoTheCombination) {
    const PairCase& pair = GetParam();
    std::vector<Event> events = readEvents(std::string(VELMORA_SOURCE_DIR) + "/assets/scripts/" + pair.script);
    ASSERT_EQ(events.size(), 4u) << "the first lesson's skip, then a touch down, a move and a touch up";
    EXPECT_EQ(events[0].kind, "tap");
    const Event skip = events[0];
    events.erase(events.begin());
    EXPECT_EQ(events[0].kind, "down");
    EXPECT_EQ(events[1].kind, "move");
    EXPECT_EQ(events[2].kind, "up");

    velmora::test::GameBootOptions options;
    ASSERT_TRUE(bootGame(options));
    auto& rt = runtime();
    while (rt.frameIndex() < kLevelFrame) step(1);
    PuzzlePlay* board = game()->getPuzzlePlay();
    ASSERT_NE(board, nullptr);
    board->Start_SelectStage(21);
    ASSERT_EQ(board->getMapIndex(), 21);

    // A fresh save shows stage 1's lesson on any level: the script skips it first, through the
    // lesson's skip button, before the board's opening is watched.
    while (rt.frameIndex() < skip.frame) step(1);
    PuzzleTutorialManager* lesson = PuzzleTutorialManager::PeekInstance();
    ASSERT_NE(lesson, nullptr);
    ASSERT_TRUE(lesson->isRoutingTouches()) << "the first lesson holds the board's touches";
    rt.input().touchBegan(0, platform::Vec2(skip.x, skip.y));
    rt.input().touchEnded(0, platform::Vec2(skip.x, skip.y));
    ASSERT_FALSE(lesson->isRoutingTouches()) << "the skip at (" << skip.x << ", " << skip.y << ") ended the lesson";

    // The opening, which ends by itself, up to the script's first drag.
    unsigned long long readyFrame = 0;
    while (rt.frameIndex() < events[0].frame) {
        if (velmora::runner::botBoardState(*board) == BotBoardState::Busy) {
            ASSERT_EQ(readyFrame, 0u) << "the board went busy again before the script's drag";
        } else if (readyFrame == 0) {
            readyFrame = rt.frameIndex();
        }
        step(1);
    }
    ASSERT_NE(readyFrame, 0u) << "the level was not in play by the script's first touch (frame " << events[0].frame
                              << ")";
    ASSERT_EQ(velmora::runner::botBoardState(*board), BotBoardState::Ready);

    // The pair as the level lays it out.
    const BlockType& a = board->Blocks[pair.row][pair.col];
    const BlockType& b = board->Blocks[pair.row][pair.col + 1];
    EXPECT_EQ(a.Special, pair.first);
    EXPECT_EQ(b.Special, pair.second);
    EXPECT_TRUE(a.Type >= BLOCK_COLOR_1 && a.Type <= BLOCK_COLOR_6);
    EXPECT_TRUE(b.Type >= BLOCK_COLOR_1 && b.Type <= BLOCK_COLOR_6);

    // The touch selects the pair's first cell and the drag goes past the threshold towards the
    // second, in the board's space.
    platform::Touch touch;
    touch.location = touch.startLocation = touch.previousLocation = platform::Vec2(events[0].x, events[0].y);
    const platform::Vec2 hit = board->fnGetTouchMatPos(&touch);
    EXPECT_EQ(int(hit.x), pair.col);
    EXPECT_EQ(int(hit.y), pair.row);
    const platform::Vec2 from = board->toLocal(platform::Vec2(events[0].x, events[0].y));
    const platform::Vec2 to = board->toLocal(platform::Vec2(events[1].x, events[1].y));
    EXPECT_GT(to.x - from.x, 35.f);
    EXPECT_LT(std::fabs(to.y - from.y), 35.f);

    // Replayed as the runner does: each event before the frame of its time.
    const int movesBefore = board->getUserMoveCount();
    auto& input = rt.input();
    for (const Event& e : events) {
        while (rt.frameIndex() < e.frame) step(1);
        const platform::Vec2 p(e.x, e.y);
        if (e.kind == "down") input.touchBegan(0, p);
        if (e.kind == "move") {
            input.touchMoved(0, p);
            // A pair of specials (or a five-match with a plain block) counts its move at once and
            // does not take the plain swap's path.
            EXPECT_EQ(board->getUserMoveCount(), movesBefore + 1);
            EXPECT_FALSE(board->IsTickMoving);
            EXPECT_TRUE(board->BlockMoveLock[pair.row][pair.col]);
            EXPECT_TRUE(board->BlockMoveLock[pair.row][pair.col + 1]);
        }
        if (e.kind == "up") input.touchEnded(0, p);
    }
    step(1);
    EXPECT_EQ(board->getUserMoveCount(), movesBefore + 1) << "the touch end fires nothing more";
}

INSTANTIATE_TEST_SUITE_P(ShippedScripts, RunnerTraceTest, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             std::string name = info.param.script;
                             name = name.substr(4, name.size() - 8);  // "021_" ... ".txt"
                             return name;
                         });

}  // namespace
