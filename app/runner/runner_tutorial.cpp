// The runner's --tutorial option (see runner_tutorial.h for the invariants).
#include "app/runner/runner_tutorial.h"

#include <cstdio>

#include "app/GameManager.h"
#include "app/runner/runner_script.h"
#include "board/PuzzlePlay.h"
#include "savedata/DataInfo.h"
#include "tutorial/TutorialManager.h"

namespace velmora::runner {

namespace {

// Needed ahead of parseWholeNumber, whose strtoll would also take leading blanks and a sign.
// Leading zeros still pass, so "007" reads as 7.
bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

bool parseTutorialFeature(std::string_view text, int& feature, std::string& error) {
    std::int64_t n = 0;
    // A digit run too long for 64 bits passes allDigits but fails in parseWholeNumber, so it gets
    // the same error line as 39.
    if (!allDigits(text) || !parseWholeNumber(text, n) || n < kFirstTutorialFeature || n > kLastTutorialFeature) {
        error = "--tutorial takes a feature number from " + std::to_string(kFirstTutorialFeature) + " to " +
                std::to_string(kLastTutorialFeature);
        return false;
    }
    feature = static_cast<int>(n);
    return true;
}

std::string TutorialCall::poll(std::uint64_t frame, bool levelStarted) {
    if (m_bMade) return "";
    // 0 stands for a moment not yet seen. Once a due frame is stored, later polls skip the level
    // and board checks, so the board leaving play during the delay does not cancel the call.
    if (m_nDueFrame == 0) {
        if (!m_bAfterLevel) {
            // 122 + 60 = 182, reported as 3.03 s when polled after every frame.
            m_nDueFrame = kTitleEndFrame + kTutorialDelayFrames;
        } else {
            if (!levelStarted) return "";
            // The start show ends where the board's play begins: the level's tutorial entry
            // (PuzzlePlay::PlayTutorial_at_MapIndex) sets the board in play.
            GameManager* game = GameManager::PeekInstance();
            PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
            if (!board || !board->getIsPlayGame()) return "";
            m_nDueFrame = frame + kTutorialDelayFrames;
        }
    }
    if (frame < m_nDueFrame) return "";
    // Set before the manager is looked up, so a missing manager is reported once and not retried.
    m_bMade = true;
    char when[64];
    std::snprintf(when, sizeof(when), "at frame %llu (%.2f s)", static_cast<unsigned long long>(frame),
                  static_cast<double>(frame) / kFramesPerSecond);
    TutorialManager* manager = TutorialManager::GetInstance();
    if (!manager) return "tutorial: no tutorial manager; step " + std::to_string(m_nFeature) + " not started " + when;
    manager->StartTutorial(static_cast<DataInfo::eOpenInfo>(m_nFeature));
    return "tutorial: StartTutorial(" + std::to_string(m_nFeature) + ") " + when;
}

}  // namespace velmora::runner
