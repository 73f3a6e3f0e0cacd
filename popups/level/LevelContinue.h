#pragma once
// Going on with a failed level: five more moves for 300 coins, shared by the fail popup and the
// two out-of-moves warnings, and the home-event drop that every "stay" and continue does.
//
// Invariants: a continue that cannot be paid takes no coin and gives no move; a paid continue
// first empties the home event queue (so a continued level warns again only at its next failure),
// then gives the moves, then takes the coins; the continue title never hands language text 8 to
// printf (it is filled by textformat only when it holds exactly one integer placeholder).
#include <string>

namespace level_continue {

// The coins that buy a continue and the moves it gives back.
constexpr int kPrice = 300;
constexpr int kMoves = 5;
// Language text of the continue buttons' title: a format taking the number of moves.
constexpr int kTextContinueTitle = 8;

// True when the player holds at least kPrice coins.
bool CanPay();
// Empties the home event queue when it holds anything (every queued event, not only warnings).
void DropQueuedHomeEvents();
// The paid continue: false (nothing changed, logged) when fewer than kPrice coins are held; else
// drops the queued home events, lowers the board's used moves by kMoves (when a board exists) and
// takes kPrice coins.
bool BuyMoves();
// The continue buttons' title: text 8 filled with kMoves; the text as it stands (logged) when it
// does not hold exactly one integer placeholder.
std::string ContinueTitle();

}  // namespace level_continue
