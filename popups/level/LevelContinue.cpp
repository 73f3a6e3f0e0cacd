// The paid continue of a failed level and the home-event drop of the level popups (see
// LevelContinue.h).
#include "popups/level/LevelContinue.h"

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/TextFormat.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace level_continue {
namespace {

// Sells a continue out of two save-data topics, the coins and the language texts, either of which
// may be missing, so each use checks for null. BuyMoves tests the balance itself and does not
// depend on an earlier CanPay. The continue title is chosen apart from the purchase and changes no
// state.
DataInfo* coinTopic() { return UserSaveData::PeekDataInfo(UserSaveData::COIN_INFO); }

std::string languageText(int index) {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    return language ? language->FindLanguageByIndex(index) : std::string();
}

}  // namespace

bool CanPay() {
    DataInfo* coins = coinTopic();
    return coins && coins->GetCoinCount() >= kPrice;
}

void DropQueuedHomeEvents() {
    EventManager* events = EventManager::GetInstance();
    if (events && events->GetEventCount() > 0) events->PopAllEvent();
}

bool BuyMoves() {
    DataInfo* coins = coinTopic();
    if (!coins || coins->GetCoinCount() < kPrice) {
        // A missing coin topic also ends up here, hence the fallback of 0 in the log.
        platform::log("level_continue: %d coins are needed for %d more moves; %d held", kPrice, kMoves,
                      coins ? coins->GetCoinCount() : 0);
        return false;
    }
    DropQueuedHomeEvents();
    GameManager* game = GameManager::PeekInstance();
    if (PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr) {
        // The board counts moves used, not moves left, so giving moves means subtracting: 20 used
        // becomes 15.
        board->setUserMoveCount(board->getUserMoveCount() - kMoves);
    } else {
        platform::log("level_continue: no board to give %d moves to", kMoves);
    }
    coins->AddCoinCount(-kPrice);
    return true;
}

std::string ContinueTitle() {
    const std::string format = languageText(kTextContinueTitle);
    // Only a format with exactly one integer placeholder is filled. Any other text, including the
    // empty one of a missing language topic, is logged and returned unfilled.
    if (textformat::IntegerPlaceholders(format) == 1) return textformat::FillNumbers(format, {kMoves});
    platform::log("level_continue: language text %d (\"%s\") does not take one number; shown as it stands",
                  kTextContinueTitle, format.c_str());
    return format;
}

}  // namespace level_continue
