#pragma once
// The runner's --demo-popup option: the text read into a demonstration level number, and popup 1,
// the tutorial popup, opened as a debug caller would open it. No flow of the game opens that
// popup; the runner does, once the title has ended, at home with no level in play: it sets the
// idle game board's level number to N (PuzzlePlay::setMapIndex) and asks the popup manager for
// POPUP_TUTORIAL. The popup reads that number, builds demonstration level N on its own demo board
// and loops the level's script until its OK closes it (or closes at once when the level has no
// area); its close starts the game level's start items (GameManager::StartItem_Maker), so the
// runner opens it only while no booster is in use and the basket stack is 0.
//
// Invariants: a parse either gives its value or one error line and leaves the value untouched; it
// never exits, throws or reads outside the text. A DemoPopupCall asks for the popup at most once
// and, when something it needs is missing or a rule above does not hold, opens nothing and sets
// nothing. It holds one reference to the popup it opened (the manager keeps its own in its cache)
// and reports each of its events once: the open, then either the close at once or, when the popup
// leaves the open list after it was shown, that close. It draws nothing from any generator.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/object.h"

class UIBasePopup;

namespace velmora::runner {

// The level numbers --demo-popup takes: those of the demonstration table run up to 999999.
constexpr int kFirstDemoPopupLevel = 1;
constexpr int kLastDemoPopupLevel = 999999;
// The popup's OK on the 1560 x 720 design screen, where a --script taps it.
constexpr float kDemoPopupOkX = 780.f;
constexpr float kDemoPopupOkY = 90.f;

// Reads a run of decimal digits naming a level from 1 to 999999. False with `error` (one line,
// naming the option) for any other text.
bool parseDemoPopupLevel(std::string_view text, int& level, std::string& error);

// Why popup 1 cannot be opened now, or "" when it can: the root game layer, its board and the
// popup manager must be there, no level may have been started on the board, no start booster may
// be in use and the basket stack must be 0.
std::string demoPopupBlocker();

// The --demo-popup opening of one run.
class DemoPopupCall {
public:
    explicit DemoPopupCall(int level);
    ~DemoPopupCall();
    DemoPopupCall(const DemoPopupCall&) = delete;
    DemoPopupCall& operator=(const DemoPopupCall&) = delete;

    // Sets the idle game board's level number and opens popup 1, once; `frame` is the frame that
    // has just run. Returns its line(s) ("demo-popup: ..."): the popup opened, and in the same
    // frame its close at once when it closed itself while showing (a level without an area); or
    // why nothing was opened. "" when it was already tried.
    std::string open(std::uint64_t frame);

    // Called after each frame with the frame that has just run: once, the line of the popup's
    // close when it leaves the open list after it was shown (naming the OK tap when "OK_Btn"
    // played while it was open). "" when there is nothing to say.
    std::string afterFrame(std::uint64_t frame);

    int level() const { return m_nLevel; }
    bool tried() const { return m_bTried; }
    // The popup manager took popup 1 into its open list.
    bool opened() const { return m_bOpened; }
    // The popup was seen visible after a frame.
    bool shown() const { return m_bShown; }
    // The popup's close was reported (at once, or when it left the open list).
    bool closed() const { return m_bClosed; }
    // The frame of the last "OK_Btn" play seen while the popup was open; 0 for none.
    std::uint64_t okFrame() const { return m_nOkFrame; }
    UIBasePopup* popup() const { return m_pPopup.get(); }

private:
    void watchOkSound();

    int m_nLevel;
    bool m_bTried = false;
    bool m_bOpened = false;
    bool m_bShown = false;
    bool m_bClosed = false;
    std::uint64_t m_nOpenFrame = 0;
    std::uint64_t m_nOkFrame = 0;
    std::size_t m_nSoundsSeen = 0;  // records of the sound journal already looked at
    platform::Ref<UIBasePopup> m_pPopup;
};

}  // namespace velmora::runner
