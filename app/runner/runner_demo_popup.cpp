// The runner's --demo-popup option (see runner_demo_popup.h for the invariants).
#include "app/runner/runner_demo_popup.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/runner_demo.h"
#include "app/runner/runner_script.h"
#include "board/PuzzlePlay.h"
#include "platform/audio.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

namespace velmora::runner {

namespace {

// What the popup's OK plays when it is tapped (the journal's path of "OK_Btn").
constexpr const char* kOkSoundPath = "sound/OK_Btn.ogg";
// The three start boosters whose in-use counts the popup's close reads.
constexpr int kStartBoosterKinds = 3;

// "at frame N (S s)".
std::string frameText(std::uint64_t frame) {
    char text[64];
    std::snprintf(text, sizeof(text), "at frame %llu (%.2f s)", static_cast<unsigned long long>(frame),
                  static_cast<double>(frame) / kFramesPerSecond);
    return text;
}

// "S s" between two frames.
std::string secondsText(std::uint64_t from, std::uint64_t to) {
    // The subtraction is unsigned and comes before the cast, so `to` must not be earlier than
    // `from` or the difference wraps to a huge number.
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f s", static_cast<double>(to - from) / kFramesPerSecond);
    return text;
}

}  // namespace

// `level` is written only on success, because parseDigitsInRange leaves it alone when it refuses
// the text.
bool parseDemoPopupLevel(std::string_view text, int& level, std::string& error) {
    if (!parseDigitsInRange(text, kFirstDemoPopupLevel, kLastDemoPopupLevel, level)) {
        error = "--demo-popup takes a level number from " + std::to_string(kFirstDemoPopupLevel) + " to " +
                std::to_string(kLastDemoPopupLevel);
        return false;
    }
    return true;
}

// The checks run in order and the first that fails gives the reason. The pointer checks come first
// because the later ones use the board, and open() relies on an empty answer when it uses the
// manager, the game layer and its board without testing them again.
std::string demoPopupBlocker() {
    GameManager* game = GameManager::PeekInstance();
    if (!game) return "there is no root game layer";
    PuzzlePlay* board = game->getPuzzlePlay();
    if (!board) return "the root game layer has no game board to set the level number on";
    if (!UIManager::PeekInstance()) return "there is no popup manager";
    // Either sign is enough to refuse: a stage start already counted, or a game in play.
    if (board->getStartSelectStageCount() > 0 || board->getIsPlayGame()) {
        return "level " + std::to_string(board->getMapIndex()) +
               " has been started on the game board; popup 1 opens only at home with no level in play";
    }
    // Missing booster data does not block the opening; only a count other than 0 does, and the
    // first such kind is the one named. The basket check below treats missing data the same way.
    if (DataInfo* boosters = UserSaveData::PeekDataInfo(UserSaveData::BOOSTER_INFO)) {
        for (int kind = 0; kind < kStartBoosterKinds; ++kind) {
            if (boosters->GetBoosterUse(kind) != 0) {
                return "start booster " + std::to_string(kind) +
                       " is in use, and popup 1's close would start the start items with it";
            }
        }
    }
    if (DataInfo* basket = UserSaveData::PeekDataInfo(UserSaveData::BASKET_INFO)) {
        if (basket->GetBasketStack() != 0) {
            return "the basket stack is " + std::to_string(basket->GetBasketStack()) +
                   ", and popup 1's close would start the start items with the baskets (give --basket 0)";
        }
    }
    return "";
}

DemoPopupCall::DemoPopupCall(int level) : m_nLevel(level) {}

DemoPopupCall::~DemoPopupCall() = default;

std::string DemoPopupCall::open(std::uint64_t frame) {
    if (m_bTried) return "";
    // Set before the blocker is asked, so a refused opening is final: later calls return "" even
    // if the reason has gone away.
    m_bTried = true;
    const std::string level = "demo level " + std::to_string(m_nLevel);
    const std::string blocker = demoPopupBlocker();
    if (!blocker.empty()) return "demo-popup: popup 1 not opened for " + level + ": " + blocker;
    UIManager* ui = UIManager::PeekInstance();
    // Sounds played before the open are not the popup's.
    m_nSoundsSeen = platform::audio().journal().size();
    // This has to come before OpenPopup, because the popup takes its level from the board's number
    // when it opens.
    GameManager::PeekInstance()->getPuzzlePlay()->setMapIndex(m_nLevel);
    // A close the popup starts from its own show runs on the manager, tagged as every popup close.
    const int closesBefore = ui->runningActionCountByTag(UIBasePopup::kPopupActionTag);
    UIBasePopup* popup = ui->OpenPopup(POPUP_TUTORIAL);
    if (!popup) return "demo-popup: the popup manager has no popup 1; nothing opened for " + level;
    m_pPopup = popup;
    m_bOpened = true;
    m_nOpenFrame = frame;
    std::string out = "demo-popup: popup 1 opened on " + level + " " + frameText(frame);
    // An immediate close shows in one of two ways: the popup is already off the open list, or it
    // is still listed while its close action runs.
    const bool closedAtOnce = !ui->IsOpenPopup(POPUP_TUTORIAL) ||
                              ui->runningActionCountByTag(UIBasePopup::kPopupActionTag) > closesBefore;
    if (closedAtOnce) {
        // Setting this here silences afterFrame, so the same close is not reported a second time
        // when the popup leaves the list.
        m_bClosed = true;
        out += demoSetHasArea() ? "\ndemo-popup: popup 1 closed itself at once on " + level
                                : "\ndemo-popup: " + level + " has no area; popup 1 closed at once";
    }
    return out;
}

// m_nSoundsSeen is the index of the first record not yet looked at: with 5 seen and 7 in the
// journal, records 5 and 6 are read. A later OK play overwrites an earlier one, so m_nOkFrame
// holds the last.
void DemoPopupCall::watchOkSound() {
    const std::vector<platform::SoundRecord>& journal = platform::audio().journal();
    // A journal cleared meanwhile starts over.
    if (m_nSoundsSeen > journal.size()) m_nSoundsSeen = 0;
    for (; m_nSoundsSeen < journal.size(); ++m_nSoundsSeen) {
        const platform::SoundRecord& r = journal[m_nSoundsSeen];
        if (r.op == "play" && r.path == kOkSoundPath) m_nOkFrame = r.frame;
    }
}

std::string DemoPopupCall::afterFrame(std::uint64_t frame) {
    if (!m_bOpened || m_bClosed) return "";
    UIManager* ui = UIManager::PeekInstance();
    if (!ui || !m_pPopup) return "";
    // Sampled after each frame while the popup is open, and never reset, so one visible frame is
    // enough to count as shown.
    if (m_pPopup->isVisible()) m_bShown = true;
    // Read before the open list is checked, so an OK sound logged in the same frame as the close
    // still gets into the closing line.
    watchOkSound();
    if (ui->IsOpenPopup(POPUP_TUTORIAL)) return "";
    m_bClosed = true;
    const std::string level = "demo level " + std::to_string(m_nLevel);
    std::string out = "demo-popup: popup 1 closed " + frameText(frame) + ", " + secondsText(m_nOpenFrame, frame) +
                      " after it opened on " + level;
    // Never having been shown comes first, so the OK frame is named only for a popup that was
    // seen.
    if (!m_bShown) {
        out += " (it was never shown)";
    } else if (m_nOkFrame > 0) {
        out += " (its OK was tapped at frame " + std::to_string(m_nOkFrame) + ")";
    }
    return out + "\n";
}

}  // namespace velmora::runner
