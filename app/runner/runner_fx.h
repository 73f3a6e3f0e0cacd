#pragma once
// The runner's --fx option: the text "N[:ARGS]" read into one call of overlay N's show
// operation, that call made on the overlay, and the one line that says what it was asked to show.
//
// Invariants: a parse either gives a whole call or one error line and leaves the call untouched;
// it never exits, throws or reads outside the text, so any bytes may be fed to it. A call only
// shows: it writes no save value and grants nothing. The reward list of a call holds exactly one
// count per reward kind; the numbers of a call lie in the ranges below, so no conversion of them
// can overflow.
#include <string>
#include <string_view>
#include <vector>

class BaseFx;
namespace platform::ui {
class PushButton;
}  // namespace platform::ui

namespace velmora::runner {

// A reward list holds one count per reward kind (DataInfo::eRewardItemKind 0 to 10).
constexpr int kFxRewardKinds = 11;
// The largest count of one reward kind --fx takes.
constexpr int kMaxFxRewardCount = 1000000;
// The largest coin amount of overlay 14 (it flies one coin per ten).
constexpr int kMaxFxCoinAmount = 10000;
// The longest delay, in seconds, of overlay 11.
constexpr double kMaxFxDelay = 3600.0;
// The most icons one call of overlay 8 raises (a stage grants at most four rewards per track).
constexpr int kMaxFxIcons = 8;
// The largest start of overlay 13's streak, in overlay coordinates: the design area.
constexpr int kMaxFxStreakX = 1560;
constexpr int kMaxFxStreakY = 720;

// One --fx call: the overlay (an FxManager::eFxType number) and what its show is given.
struct FxCall {
    int overlay = 0;
    // Overlay 3: what flies home (a BaseFx::eGetHomeFxInfo); overlay 14: the coin amount.
    int value = 0;
    // Overlays 1, 6, 12 and 16: the count of each reward kind.
    std::vector<int> rewards;
    // Overlay 8: the reward kind of each icon raised, in order.
    std::vector<int> kinds;
    // Overlay 11: the delay before the lock opens, in seconds.
    float delay = 0.f;
    // Overlay 13: where the streak starts, in overlay coordinates.
    int x = 0;
    int y = 0;
};

// Reads "N[:ARGS]":
//   3:K         K what flies home: 0 the star, 1 and 2 the propeller's items, 3 pass points
//   14:AMOUNT   the coins of a won level, 0 to kMaxFxCoinAmount
//   1:PAIRS, 6:PAIRS, 12:PAIRS, 16:PAIRS
//               kind=count pairs joined by commas, each kind 0 to 10 at most once, each count
//               0 to kMaxFxRewardCount; the kinds not given count 0
//   2, 9, 10, 15
//               no ARGS
//   8:KINDS     reward kinds 0 to 10 joined by commas, 1 to kMaxFxIcons of them, repeats allowed
//   11:DELAY    seconds from 0 to kMaxFxDelay
//   13:X,Y      the streak's start, X from 0 to kMaxFxStreakX, Y from 0 to kMaxFxStreakY
// Numbers but DELAY are runs of decimal digits. False with `error` (one line, without the
// option's name) for any other text.
bool parseFxCall(std::string_view text, FxCall& out, std::string& error);

// Calls the show operation of the call's overlay on `fx` and returns the line that says so,
// "fx: overlay N shows ..." ("fx: overlay 13 flies ...", "fx: overlay 8 raises ..."); overlay 8's
// icons rise from the centre of the visible screen. With no overlay (null) nothing is
// called and the line says so. Overlay 13's streak flies to `taskButton`, passed as both of its
// buttons; without one nothing is called and the line says so.
std::string runFxCall(const FxCall& call, BaseFx* fx, platform::ui::PushButton* taskButton = nullptr);

// The same on the game's own overlay, taken from the overlay layer by number
// (FxManager::GetFx), with the home's task button (UIManager::FindUIBtn of HUD id 7).
std::string runFxCallInGame(const FxCall& call);

}  // namespace velmora::runner
