#pragma once
// The runner's summary of one played level: a few lines that name the level's missions with the
// counts the mission panel shows, the moves used, the score and the star, the popups that opened,
// the coin and star totals before and after and the saved keys that changed; plus the readable
// names of mission kinds and popups that the lines use.
//
// Invariants: the lines depend only on the game's state and the two snapshots (no pointer, no wall
// time), so a replayed run prints them byte for byte; the counts shown are never below zero; a
// snapshot only reads (the store's entries are listed without journaling a read, no popup or data
// topic is made).
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "ui/UIManager.h"

class PuzzlePlay;

namespace velmora::runner {

// The readable name of a mission kind ("colour 3", "score", "coins", ...); the kind's number for a
// kind without a name.
std::string missionKindName(int kind);

// The readable name of a popup ("level start", "success", ...); for a popup without a name, the
// type name of its class when the popup has been made, else "popup N".
std::string popupName(ePOPUPTYPE type);

// What the save and the popup manager held at one moment: the runner takes one before a level and
// one after it.
struct LevelSnapshot {
    int coins = 0;
    int stars = 0;
    int hearts = 0;
    // Every key of the store with its text value.
    std::map<std::string, std::string> entries;
    // How many popup requests the popup manager had recorded.
    std::size_t openRequests = 0;
};

// The snapshot now: the coin, star and heart counts (0 where the save holder or its topic is
// missing), the store's entries and the popup manager's request count (0 without one).
LevelSnapshot takeSnapshot();

// The keys whose value differs between the two entry lists, or that only one of them holds, in
// key order.
std::vector<std::string> changedKeys(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& after);

// The block of lines for the level the board has played, each without a line end. The board's
// counts last until the next level starts: call it before a retry starts the level again (the way
// home after a win keeps them, so the `after` snapshot may follow the success popup's booking).
// One level's `after` may serve as the next one's `before`, so that no popup is counted twice:
//   level 2 — won — missions: colour 3 × 20 (0 left), score 5000 (7120) — moves 14 of 25 — score 7120 — 1 star
//     popups: level start, mission introduction, success — coins 310 → 330, stars 1 → 2 — saved: CoinCount, StarCount
//     board: build/default/play/level-002.png
// The missions are the header's first three slots: counted kinds with their target and what is
// left, the score kind with its target and the score, the coin kind with its target and the coins
// collected. A won level's moves are those used when its ending began (the end bonus counts the rest
// as used); a continue gives moves back, so the count may drop, and it is shown as 0 at the least.
// The popups are the requests recorded between the snapshots, in order ("none" when there were
// none); "saved: nothing" when no key changed. The board line comes only with a picture name.
std::vector<std::string> describeLevel(const PuzzlePlay& board, bool won, const LevelSnapshot& before,
                                       const LevelSnapshot& after, const std::string& picture);

}  // namespace velmora::runner
