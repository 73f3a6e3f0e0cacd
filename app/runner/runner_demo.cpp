// The runner's --demo option (see runner_demo.h for the invariants).
#include "app/runner/runner_demo.h"

#include <cstdio>
#include <new>
#include <vector>

#include "app/runner/runner_script.h"
#include "level/CMapParser.h"
#include "platform/action.h"
#include "platform/runtime.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace velmora::runner {

namespace {

namespace act = platform::act;

// A move names two numbers (a tap) or four (a swap).
constexpr std::size_t kTapNumbers = 2;
// This also sizes the array of numbers in parseDemoMove, so it must stay the larger of the two
// counts.
constexpr std::size_t kSwapNumbers = 4;
// Digits enough for any cell number with leading zeros cut short: a longer run is refused as out
// of the board before it is converted.
constexpr std::size_t kMaxCellDigits = 3;

// Empty text is refused as well, which is how parseDemoMove catches an empty part: "4,,5" or a
// trailing comma leaves one.
bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// "at frame N (S s)" for the make line.
std::string frameText(std::uint64_t frame) {
    char text[64];
    // The cast gives %llu the exact type it expects, since std::uint64_t is a different integer
    // type on some platforms.
    std::snprintf(text, sizeof(text), "at frame %llu (%.2f s)", static_cast<unsigned long long>(frame),
                  static_cast<double>(frame) / kFramesPerSecond);
    return text;
}

}  // namespace

// The digit test runs first, so a sign or a blank is refused before any conversion. The range is
// compared in 64 bits, before the narrowing to int: with a last of 9999, "10000" is refused and
// `number` keeps its old value.
bool parseDigitsInRange(std::string_view text, int first, int last, int& number) {
    std::int64_t n = 0;
    if (!allDigits(text) || !parseWholeNumber(text, n) || n < first || n > last) return false;
    number = static_cast<int>(n);
    return true;
}

bool parseDemoLevel(std::string_view text, int& level, std::string& error) {
    if (!parseDigitsInRange(text, kFirstDemoLevel, kLastDemoLevel, level)) {
        error = "--demo takes a demo level number from " + std::to_string(kFirstDemoLevel) + " to " +
                std::to_string(kLastDemoLevel);
        return false;
    }
    return true;
}

// The answer is about whatever the shared parser holds at the moment of the call, so ask only
// after the level has been read into it, as DemoBoard::make does after Start_SelectStage. A
// missing parser counts as no area.
bool demoSetHasArea() {
    const CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser && parser->getMapDataTuto(0) != nullptr;
}

bool parseDemoMove(std::string_view text, DemoMove& move, std::string& error) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        // With no comma left, npos takes the rest of the text. "4,5" gives "4" and "5", "4," gives
        // "4" and an empty part, and an empty text gives one empty part.
        parts.push_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    // The parts are checked for digits before they are counted, so "a,b,c" is told to use whole
    // numbers and "1,2,3" is told its count is wrong.
    for (std::string_view part : parts) {
        if (!allDigits(part)) {
            error = "give whole numbers joined by commas: C,R (a tap) or C1,R1,C2,R2 (a swap)";
            return false;
        }
    }
    // This check also bounds the loop below: more than four parts would write past `numbers`.
    if (parts.size() != kTapNumbers && parts.size() != kSwapNumbers) {
        error = "give two numbers C,R (a tap) or four C1,R1,C2,R2 (a swap), not " + std::to_string(parts.size());
        return false;
    }
    // The zeros stay in the last two places for a tap, so its c2 and r2 are 0.
    int numbers[kSwapNumbers] = {};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The last digit is kept even when it is 0: "000" becomes "0" and "0008" becomes "8", both
        // taken, while "1234" is refused by its length alone. The refusal quotes the part as it
        // was typed.
        std::string_view digits = parts[i];
        while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
        std::int64_t n = 0;
        if (digits.size() > kMaxCellDigits || !parseWholeNumber(digits, n) || n > kDemoCellMax) {
            error = "cell numbers are columns and rows from 0 to " + std::to_string(kDemoCellMax) + ", not " +
                    std::string(parts[i]);
            return false;
        }
        numbers[i] = static_cast<int>(n);
    }
    // The caller's move is written only here, after the last check that can fail.
    move = DemoMove();
    move.tap = parts.size() == kTapNumbers;
    move.c1 = numbers[0];
    move.r1 = numbers[1];
    move.c2 = numbers[2];
    move.r2 = numbers[3];
    return true;
}

std::string describeDemoMove(const DemoMove& move) {
    const auto cell = [](int c, int r) { return "(" + std::to_string(c) + ", " + std::to_string(r) + ")"; };
    if (move.tap) return "tap " + cell(move.c1, move.r1);
    return "swap " + cell(move.c1, move.r1) + " into " + cell(move.c2, move.r2);
}

// The pointer is null when make never ran or found no scene. Only the holder's own reference is
// dropped, so a board still on the scene lives on with the scene's.
DemoBoard::~DemoBoard() {
    if (m_pBoard) m_pBoard->release();
}

std::string DemoBoard::make(std::uint64_t frame) {
    if (m_bMade) return "";
    // Set before anything can fail, so a run without a scene is not tried again. made() therefore
    // says that make was called, not that board() is non-null.
    m_bMade = true;
    const std::string level = "demo level " + std::to_string(m_nLevel);
    platform::Runtime& rt = platform::Runtime::instance();
    platform::SceneRoot* scene = rt.runningScene();
    if (!scene) return "demo: no running scene; no demo board made for " + level;
    // A plain allocation, as the tutorial popup makes its board: the count it starts with is this
    // holder's, the scene retains its own.
    PuzzlePlaytuto* board = new (std::nothrow) PuzzlePlaytuto();
    if (!board) return "demo: the demo board could not be made for " + level;
    m_pBoard = board;
    board->initPuzzle();
    // The popup sets its own scale right after initPuzzle's fit, so that scale is the one shown.
    board->setScale(kDemoBoardScale);
    const platform::Size size = rt.visibleSize();
    const platform::Vec2 origin = rt.visibleOrigin();
    // A visible area of 1560 x 720 with its origin at (0, 0) puts the board at (780, 360).
    board->setPosition(origin.x + size.width / 2.f, origin.y + size.height / 2.f);
    scene->addChild(board, kDemoBoardZ);

    board->ClearMap();
    board->Start_SelectStage(m_nLevel);
    // Started before the area is checked, because the return below would otherwise skip the move
    // for a level without one.
    startMove();
    if (!demoSetHasArea()) {
        return "demo: " + level + " gives no area (maps/tuto_" + std::to_string(m_nLevel) +
               "_mid.txt is missing or holds none); nothing is built on the bare demo board " + frameText(frame);
    }
    board->Remake_Game();
    m_bBuilt = true;
    return "demo: " + level + " built on a bare demo board " + frameText(frame);
}

// Without a move or a board m_report stays null, and afterFrame and moveMade read that as no move
// made.
void DemoBoard::startMove() {
    if (!m_move || !m_pBoard) return;
    m_report = std::make_shared<MoveReport>();
    // The lambda captures these locals by value, because using a member inside it would need
    // `this`, which may be gone when the delay ends.
    PuzzlePlaytuto* board = m_pBoard;
    const DemoMove move = *m_move;
    std::shared_ptr<MoveReport> report = m_report;
    // The board node runs it, as it runs the popup's scripts: ClearMap leaves it running, and the
    // action runner keeps the board alive while it runs.
    board->run(act::sequence({act::wait(kDemoMoveDelay), act::call([board, move, report] {
        // Set ahead of the board calls, so the tap's early return is reported too.
        report->made = true;
        if (move.tap) {
            // m_Block is indexed row first, while the Tutorial_ calls take the column first. The
            // cover is read before the touch, since the outcome describes the block as it was
            // tapped. parseDemoMove's limit of 8 is the bound on these indexes.
            const bool covered = board->m_Block[move.r1][move.c1].m_nTopType != 0;
            board->Tutorial_Touched(move.c1, move.r1);
            if (covered) report->outcome = ": a web or a box lies on the block, nothing fires";
            return;
        }
        // The swap is judged by the sprite: for (4, 5) into (4, 4), the one in m_Block[5][4] must
        // be in m_Block[4][4] right after the call. The null test matters because two empty cells
        // would compare equal and pass for a move.
        const platform::SpriteNode* mover = board->m_Block[move.r1][move.c1].m_pSprite;
        board->Tutorial_MoveBlock(move.c1, move.r1, move.c2, move.r2);
        if (!mover || board->m_Block[move.r2][move.c2].m_pSprite != mover) {
            report->outcome = ": a cell without a block, nothing moves";
        }
    })}));
}

std::string DemoBoard::afterFrame(std::uint64_t frame, bool printSettles) {
    // Falls that end before the move are not counted, because nothing below runs until the
    // call-back has set `made`.
    if (!m_report || !m_report->made || !m_pBoard) return "";
    std::string out;
    if (!m_report->reported) {
        m_report->reported = true;
        // This frame only gives the starting state for the comparison below, so the earliest
        // settle is counted one frame later.
        m_bWasMoving = m_pBoard->getMoving();
        out += "demo: " + describeDemoMove(*m_move) + " " + frameText(frame) + m_report->outcome + "\n";
        return out;
    }
    const bool moving = m_pBoard->getMoving();
    // Only the change from moving to still counts: the states true, true, false, false give one
    // settle, at the third. The count goes up even when nothing is printed, so settles() does not
    // depend on printSettles.
    if (m_bWasMoving && !moving) {
        ++m_nSettles;
        if (printSettles) {
            out += "demo board: demo level " + std::to_string(m_nLevel) + ", settle " + std::to_string(m_nSettles) +
                   " " + frameText(frame) + "\n";
            out += m_pBoard->DebugBoardText();
        }
    }
    m_bWasMoving = moving;
    return out;
}

std::string DemoBoard::boardText() const {
    const std::string level = "demo level " + std::to_string(m_nLevel);
    if (!m_pBoard) return "(no demo board: none was made for " + level + ")\n";
    std::string out = "demo board: " + level + (m_bBuilt ? "" : " (no area: nothing built)") + "\n";
    out += m_pBoard->DebugBoardText();
    return out;
}

}  // namespace velmora::runner
