// The runner's --demo option (see runner_demo.h for the invariants).
#include "app/runner/runner_demo.h"

#include <cstdio>
#include <new>

#include "app/runner/runner_script.h"
#include "level/CMapParser.h"
#include "platform/runtime.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace velmora::runner {

namespace {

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
    std::snprintf(text, sizeof(text), "at frame %llu (%.2f s)", static_cast<unsigned long long>(frame),
                  static_cast<double>(frame) / kFramesPerSecond);
    return text;
}

// The level reader's demo set holds a first area.
bool demoSetHasArea() {
    const CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser && parser->getMapDataTuto(0) != nullptr;
}

}  // namespace

bool parseDemoLevel(std::string_view text, int& level, std::string& error) {
    std::int64_t n = 0;
    if (!allDigits(text) || !parseWholeNumber(text, n) || n < kFirstDemoLevel || n > kLastDemoLevel) {
        error = "--demo takes a demo level number from " + std::to_string(kFirstDemoLevel) + " to " +
                std::to_string(kLastDemoLevel);
        return false;
    }
    level = static_cast<int>(n);
    return true;
}

DemoBoard::~DemoBoard() {
    if (m_pBoard) m_pBoard->release();
}

std::string DemoBoard::make(std::uint64_t frame) {
    if (m_bMade) return "";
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
    board->setPosition(origin.x + size.width / 2.f, origin.y + size.height / 2.f);
    scene->addChild(board, kDemoBoardZ);

    board->ClearMap();
    board->Start_SelectStage(m_nLevel);
    if (!demoSetHasArea()) {
        return "demo: " + level + " gives no area (maps/tuto_" + std::to_string(m_nLevel) +
               "_mid.txt is missing or holds none); nothing is built on the bare demo board " + frameText(frame);
    }
    board->Remake_Game();
    m_bBuilt = true;
    return "demo: " + level + " built on a bare demo board " + frameText(frame);
}

std::string DemoBoard::boardText() const {
    const std::string level = "demo level " + std::to_string(m_nLevel);
    if (!m_pBoard) return "(no demo board: none was made for " + level + ")\n";
    std::string out = "demo board: " + level + (m_bBuilt ? "" : " (no area: nothing built)") + "\n";
    out += m_pBoard->DebugBoardText();
    return out;
}

}  // namespace velmora::runner
