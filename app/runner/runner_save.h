#pragma once
// The runner's --clears: a save that has cleared N levels and met every feature reached by then,
// set up between the platform boot and the launch.
//
// Invariants: the save holder is made here the way the launch would make it, so a first launch
// still writes its first-launch values (hearts, stars, unlock table ...) before anything is
// changed; the clear count, the features' introduced flags and the first-open mark then go
// through the holder's and the topics' own writers, which flush them. The holder made here is
// autoreleased: the release pool drains only at the end of a frame, so it lives until the launch,
// which runs before any frame, adopts it. Features above N keep what the save holds.
#include <string>
#include <vector>

#include "savedata/SavedRange.h"

namespace velmora::runner {

// The clear counts --clears takes: the range the save holder reads "GameClearCount" in.
constexpr int kMinClears = kSavedCountRange.minValue;
constexpr int kMaxClears = kSavedCountRange.maxValue;

// What applyClears did.
struct ClearsResult {
    bool ok = false;
    int clears = 0;
    std::vector<int> introduced;  // the unlock table's feature numbers marked introduced, ascending
};

// Sets the clear count to `clears`, marks every feature whose open level is `clears` or less as
// introduced and sets the first-open mark. Call after bootPlatform and before the launch. Not ok
// (with a log line, nothing written) when `clears` is out of range or the save holder cannot be
// made.
ClearsResult applyClears(int clears);

// The one line that says what applyClears did, e.g.
// "velmora: 12 levels cleared; 2 features introduced (unlock table numbers): 0 1".
std::string describeClears(const ClearsResult& result);

}  // namespace velmora::runner
