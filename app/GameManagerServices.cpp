// Services of the root game layer that need the board, the managers or the saved data together:
// rewarded-video grants, hard levels, mission progress, start items, the shuffle item, the store
// review, the text table and the stage tutorial's forwarders to the board.
#include <cstdint>
#include <sstream>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "bridge/ADSManager.h"
#include "bridge/JniManager.h"
#include "bridge/LogManager.h"
#include "common/CSVReader.h"
#include "events/UIAdsEventPopup.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/files.h"
#include "platform/java.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "popups/level/UIFailPopup.h"
#include "popups/level/UIStartInfoPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {

// Returns null when the save data or the topic is missing. The unnamed namespace keeps this helper
// local, so it does not clash with a function of the same name elsewhere.
DataInfo* topic(UserSaveData::eDATA_INFO type) {
    UserSaveData* save = UserSaveData::GetInstance();
    return save ? save->GetDataInfo(type) : nullptr;
}

// Moves given back by a rewarded video after a failed level.
constexpr int kContinueMoves = 5;
// Hearts a rewarded video fills up to.
constexpr int kAdHearts = 5;
// The number of reward kinds in a reward list, and the hearts' position in it.
constexpr int kRewardKinds = 11;
// The last valid position in a list of kRewardKinds entries, which run from 0 to 10. A smaller
// kRewardKinds would put the write in the heart refill outside the list.
constexpr int kRewardKindHearts = 10;
// The shuffle item among the in-game items.
constexpr int kShuffleItem = 3;
// Seconds before the start boosters show.
constexpr float kStartItemDelay = 0.1f;
// The activity's store-review method.
const char* const kGoReview = "GoReview";
const char* const kGoReviewSig = "()V";

// Reads an asset whole and parses it as a ","-separated table; false when it yields no bytes.
bool readTable(const char* path, CCSVReader& reader) {
    // The path is tested for null before its first character is read.
    if (!path || !*path) return false;
    platform::AssetFiles& files = platform::files();
    const std::string fullPath = files.fullPath(path);
    if (fullPath.empty()) return false;
    const std::vector<std::uint8_t> bytes = files.readBytes(fullPath);
    if (bytes.empty()) return false;
    // The parser takes a bare character pointer without a length, so the raw bytes are copied and
    // closed with a zero. Without it the parser would have no end to stop at.
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back('\0');
    reader.CSVRead(text.data());
    return true;
}

}  // namespace

// ---- rewarded videos ----------------------------------------------------------------------------

void GameManager::get_AD_Show_Reward() {
    // Grants what the watched video was for, chosen by the ad type, then logs it. A refused grant
    // or an unknown type returns early, so the analytics call at the end is reached only from a
    // case that ran to its break.
    ADSManager* ads = ADSManager::GetInstance();
    if (!ads) return;
    // Each case that reaches its break sets this name, and the other paths return, so it is not
    // null when it is logged. A new case has to set it too.
    const char* analyticsName = nullptr;
    switch (ads->getAdsType()) {
        case ADS_TYPE_CONTINUE: {
            // Five more moves only for the video continue the fail popup is waiting for, on the
            // level still in play; the popup then drops the queued home events and closes back to
            // play. A reward with nothing pending (the popup closed or shown again meanwhile, or
            // the level left) gives nothing.
            UIManager* ui = UIManager::PeekInstance();
            // The popup is looked up only if it is open. Both a missing popup and one of another
            // class end as null and are refused below.
            auto* fail = ui && ui->IsOpenPopup(POPUP_FAIL) ? dynamic_cast<UIFailPopup*>(ui->FindPopup(POPUP_FAIL))
                                                            : nullptr;
            if (!fail || !fail->HasPendingAdsContinue() || !m_pPuzzlePlay || !m_pPuzzlePlay->getIsPlayGame()) {
                platform::log("[GameManager] get_AD_Show_Reward: no video continue is pending on a level in play; no moves given");
                return;
            }
            // The count holds the moves already used, so taking five off gives five back: 20 used
            // moves become 15. The moves are given before the popup is told, because that call
            // sends the player back to play.
            m_pPuzzlePlay->setUserMoveCount(m_pPuzzlePlay->getUserMoveCount() - kContinueMoves);
            fail->GrantAdsContinue();
            analyticsName = "Retry";
            break;
        }
        case ADS_TYPE_DAILY_ADS: {
            platform::log("[Log Check] ADS_REWARD_ADS_EVENT");
            UIManager* ui = UIManager::PeekInstance();
            auto* popup = ui ? dynamic_cast<UIAdsEventPopup*>(ui->FindPopup(POPUP_ADS_EVENT)) : nullptr;
            // A missing popup is only logged; the video was still watched, so the analytics entry
            // is sent either way.
            if (!popup) {
                platform::log("[GameManager] get_AD_Show_Reward: no daily ads popup");
            } else {
                popup->GaugeAction();
            }
            analyticsName = "Reward_Daily3Show";
            break;
        }
        case ADS_TYPE_HEART_REFILL: {
            DataInfo* hearts = topic(UserSaveData::HEART_INFO);
            if (hearts) {
                // Read before the refill overwrites it, because the number of hearts to fly is the
                // difference. With 2 held, the count becomes 5 and the list carries 3 at position
                // 10 and zeros elsewhere.
                const int held = hearts->GetHeartCount();
                hearts->SetHeartCount(kAdHearts);
                std::vector<int> rewards(kRewardKinds, 0);
                // Never a negative flight, should more hearts than the refill be held.
                rewards[kRewardKindHearts] = held < kAdHearts ? kAdHearts - held : 0;
                FxManager* fx = FxManager::GetInstance();
                // The overlay only shows the reward. The hearts are already set at this point, so
                // they are granted even when no overlay is found.
                if (BaseFx* overlay = fx ? fx->GetFx(FxManager::FX_AUTO_REWARD) : nullptr) {
                    overlay->RunShowAutoRewardFx(rewards);
                }
            } else {
                platform::log("[GameManager] get_AD_Show_Reward: no heart topic");
            }
            analyticsName = "Show_AdBooster";
            break;
        }
        case ADS_TYPE_START_BOOSTER: {
            UIManager* ui = UIManager::PeekInstance();
            // The start popup recorded the heart and the chosen boosters at the tap; they are spent
            // only now that the video has rewarded. A reward for a start that was dropped (the
            // popup was shown again) or never asked for starts nothing.
            auto* start = ui ? dynamic_cast<UIStartInfoPopup*>(ui->FindPopup(POPUP_START_INFO)) : nullptr;
            // This call both checks for a pending start and spends it, so it must be made just
            // once per reward. The null test has to stay in front of it.
            if (!start || !start->SpendPendingAdsStart()) {
                platform::log("[GameManager] get_AD_Show_Reward: no start with an ad is pending; nothing starts");
                return;
            }
            start->setCloseType(UIStartInfoPopup::CLOSE_TYPE_ADS_START);
            FxManager* fx = FxManager::GetInstance();
            if (BaseFx* overlay = fx ? fx->GetFx(FxManager::FX_ADS_BOOSTER) : nullptr) overlay->RunShowAdsBoosterFx();
            platform::log("[Log Check] ADS_REWARD_START_BUFF");
            analyticsName = "Show_AdBooster";
            break;
        }
        default:
            return;
    }
    if (JniManager* jni = JniManager::GetInstance()) {
        jni->FirebaseAnalytics_SendLog("ShowRewardVideo", "reward_video", analyticsName, "Empty", "Empty", "Empty",
                                       "Empty");
    }
}

// ---- hard levels --------------------------------------------------------------------------------

bool GameManager::getMapIndex_Hard(int clearCount) const {
    // Clear counts outside the list, negative ones included, are not hard. With 100 flags, 0 to 99
    // are looked up and 100 gives false. The negative test comes before the cast to an unsigned
    // type.
    if (clearCount < 0 || static_cast<std::size_t>(clearCount) >= m_vecHardLevelFlags.size()) return false;
    return m_vecHardLevelFlags[static_cast<std::size_t>(clearCount)];
}

// ---- mission progress ---------------------------------------------------------------------------

int GameManager::fnGetScoreAtClearType(int clearType) {
    // Translates a mission's clear type into the matching board counter. The result is 0 without a
    // board and also for an unknown type, so a caller cannot tell these cases from a mission with
    // no progress.
    PuzzlePlay* b = m_pPuzzlePlay;
    if (!b) return 0;
    // Types 1 to 7 are passed on unchanged as the block type. The types in the switch have no such
    // direct relation to their argument.
    if (clearType >= 1 && clearType <= 7) return b->getBreakBlockCount(clearType);
    switch (clearType) {
        case 10: return b->getScore();
        case 11: return b->getBlockCount(BLOCK_STONE, SPECIAL_NONE);
        case 20: return b->getBreakIceObject();
        case 30: return b->getBreakDropObject_1();
        case 31: return b->getBreakDropObject_2();
        case 32: return b->getBreakDropObject_3();
        case 40: return b->getIceBlockCount(ICE_BAD_INFECTION);
        case 50: return b->getBreakSpecialLineHeight();
        case 51: return b->getBreakSpecialLineWidth();
        case 52: return b->getBreakSpecialBoom();
        case 53: return b->getBreakSpecialFiveCrash();
        case 54: return b->getBreakSpecialFish();
        case 90: return b->getBlockCount(BLOCK_AREA_INFECTION, SPECIAL_NONE);
        case 100: return b->getBreakBoxObject_1();
        case 130: return b->getIceBlockCount(ICE_GOOD_INFECTION);
        // Types 140 to 142 select statue kinds 0 to 2, so 141 asks for kind 1.
        case 140: return b->getStatueCount(0);
        case 141: return b->getStatueCount(1);
        case 142: return b->getStatueCount(2);
        case 150: return b->getBreakButterFly();
        case 160: return b->getBreakPetSnackCount();
        case 161: return b->getBreakPinWheelCount();
        case 162: return b->getBreakMailBoxCount();
        case 163: return b->getBreakSpecialPigCount();
        case 164: return b->getBigBoxCount_at_BoxType(BLOCK_STRONG_BOX);
        case 166: return b->getBreakCabinetCount();
        case 169: return b->getBigBoxCount_at_BoxType(BLOCK_WHITE_CHOCOLATE);
        case 170: return b->getBreakBlockCount(BLOCK_BALLOON);
        case 171: {
            // Cells of every big block's list that hold a pink box; cells outside the board are
            // skipped rather than read.
            int count = 0;
            // Counts on the board itself rather than reading a stored counter. A cell listed by
            // two big blocks counts twice, and null entries are skipped.
            for (const BigBlockInfo* big : b->getBigBlocks()) {
                if (!big) continue;
                for (const platform::Vec2& cell : big->CellList) {
                    // A cell holds its column in x and its row in y, while the board is indexed
                    // row first: cell (4, 2) reads Blocks[2][4].
                    const int col = static_cast<int>(cell.x);
                    const int row = static_cast<int>(cell.y);
                    if (col < 0 || col >= PuzzlePlay::kCols || row < 0 || row >= PuzzlePlay::kRows) continue;
                    if (b->Blocks[row][col].Type == BLOCK_BUSH) ++count;
                }
            }
            return count;
        }
        case 173: return b->fnGetAllBigBoxHPAddUpAtBoxType(BLOCK_BIRD_HOUSE);
        case 177: return b->getBreakCoinCount();
        case 178: return b->fnGetAllBigBoxHPAddUpAtBoxType(BLOCK_DYNAMITE_CAKE);
        case 180: return b->getBreakVaseCount();
        case 181: return b->getIceBlockCount(ICE_WEEDS);
        default: return 0;
    }
}

// Uses the same clear types as fnGetScoreAtClearType but reads the board's separate After
// counters. Only the types listed here have one; others, such as the score type 10, give 0. A type
// added to one function needs a look at the other.
int GameManager::fnGetTemporaryScoreAtClearType(int clearType) {
    PuzzlePlay* b = m_pPuzzlePlay;
    if (!b) return 0;
    if (clearType >= 1 && clearType <= 7) return b->getBreakBlockCount_After(clearType);
    switch (clearType) {
        case 30: return b->getBreakDropObject_1After();
        case 31: return b->getBreakDropObject_2After();
        case 32: return b->getBreakDropObject_3After();
        case 100: return b->getBreakBoxObject_1After();
        case 150: return b->getBreakButterFly_After();
        case 160: return b->getBreakPetSnackCount_After();
        case 161: return b->getBreakPinWheelCount_After();
        case 162: return b->getBreakMailBoxCount_After();
        case 177: return b->getBreakCoinCount_After();
        default: return 0;
    }
}

// ---- start items and shuffle --------------------------------------------------------------------

void GameManager::StartItem_Maker() {
    // Raised before any path is chosen, so it is up even when there is no board. This function
    // does not lower it.
    m_bStartItemTouchLock = true;
    bool boosterInUse = false;
    if (DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO)) {
        // One booster in use among the three kinds is enough; which one it is makes no difference
        // here.
        for (int kind = 0; kind < 3; ++kind) {
            if (boosters->GetBoosterUse(kind) != 0) boosterInUse = true;
        }
    }
    if (boosterInUse) {
        run(act::sequence({
            act::wait(kStartItemDelay),
            act::call([this] {
                // The board is tested when the delayed step runs, not when it is queued, since it
                // may have gone away during the wait.
                if (m_pPuzzlePlay) m_pPuzzlePlay->setting_StartItem_Action();
            }),
        }));
        return;
    }
    if (!m_pPuzzlePlay) return;
    DataInfo* basket = topic(UserSaveData::BASKET_INFO);
    // Reached only with no booster in use, so boosters take precedence over the basket. With an
    // empty or missing basket there is nothing to apply, and the start phase is ended directly.
    if (basket && basket->GetBasketStack() != 0) {
        m_pPuzzlePlay->fnButlerApply();
    } else {
        m_pPuzzlePlay->StartItem_Action_End();
    }
}

void GameManager::fnSuffleItemStep(int step) {
    // A hidden board is treated like a missing one, and the step is dropped without spending an
    // item.
    if (!m_pPuzzlePlay || !m_pPuzzlePlay->isVisible()) return;
    if (step == 0) {
        m_pPuzzlePlay->fnSuffleInit();
    } else if (step == 1) {
        // The item is spent at step 1, not when the shuffle is prepared at step 0. In the item
        // tutorial the shuffle is free.
        if (!m_pPuzzlePlay->getUseItemTutorial()) {
            if (DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO)) items->AddInGameItemCount(kShuffleItem, -1);
        }
        m_pPuzzlePlay->fnSuffleProduction();
    } else {
        // Any value other than 0 and 1 finishes the shuffle.
        m_pPuzzlePlay->fnSuffleFinish();
    }
}

// ---- store review -------------------------------------------------------------------------------

void GameManager::ShowReview() {
    UserSaveData* save = UserSaveData::GetInstance();
    if (!save) return;
    // The review is asked for once: the flag is set before the Java call, so later calls return
    // here.
    if (save->getReview()) return;
    save->setReview(true);
    platform::KeyValueStore& store = platform::store();
    store.setBool(kKeyReview, true);
    // A failed save is only logged. The flag in memory still holds for this run, and the review is
    // opened all the same.
    if (!store.flush()) platform::log("[GameManager] %s could not be saved", kKeyReview);
    platform::log("menuCloseCallback_Rate Call");
    platform::java().callStatic<bool>(platform::kActivityClass, kGoReview, kGoReviewSig);
}

// ---- text table ---------------------------------------------------------------------------------

bool GameManager::readCsvScriptInfo(const char* path) {
    // Cleared before reading, so a failed load leaves an empty table and not the texts of an
    // earlier one.
    m_vecTextTable.clear();
    // The reader has to be constructed with a stream, but its content comes from readTable, so an
    // empty one is enough.
    std::istringstream unused;
    CCSVReader reader(unused, ",");
    if (!readTable(path, reader)) return false;
    // Row 0 holds the column names, one of which is the Text used for the lookup, so the texts
    // start at row 1. A table with only that row loads successfully and leaves the list empty.
    for (int row = 1; row < reader.getRowCount(); ++row) {
        // Rows without a text are not stored, so the index in getText_at_Index counts the stored
        // texts, not the rows of the table.
        if (const char* text = reader.getDataChar(row, "Text")) m_vecTextTable.emplace_back(text);
    }
    return true;
}

std::string GameManager::getText_at_Index(int n) const {
    // Indexes start at 1: n = 1 returns the first stored text, and n equal to the size returns the
    // last. Zero, negative and larger values give an empty string.
    if (n < 1 || static_cast<std::size_t>(n) > m_vecTextTable.size()) return std::string();
    return m_vecTextTable[static_cast<std::size_t>(n) - 1];
}

// ---- forwarders ---------------------------------------------------------------------------------

void GameManager::SendLog(const char* event, const char* name1, const char* value1, const char* name2,
                          const char* value2, const char* name3, const char* value3) {
    if (LogManager* logs = LogManager::GetInstance()) logs->SendLog(event, name1, value1, name2, value2, name3, value3);
}

void GameManager::set_Notification(int seconds) {
    UserSaveData* save = UserSaveData::GetInstance();
    // Stops only when the player has turned notifications off; missing save data does not stop it.
    if (save && save->getIsNotiOff()) return;
    platform::log("Alarm2 %d", seconds);
    fnLocalNotificationSettingJNI2(seconds);
}

void GameManager::fnLocalNotificationSettingJNI2(int seconds) { (void)seconds; }

void GameManager::fnTutorialSpecialBlockTouch(int col, int row) {
    if (m_pPuzzlePlay) m_pPuzzlePlay->fnTutorialDelay_SpecialCrash_for_UseItem(col, row);
}

void GameManager::fnTutorialBlockMove(int col1, int row1, int col2, int row2) {
    if (m_pPuzzlePlay) m_pPuzzlePlay->Tutorial_MoveBlock(col1, row1, col2, row2);
}

platform::Vec2 GameManager::fnGetBlockOriPos_WorldPosition(int col, int row) {
    // Without a board a fixed marker position is returned in place of a real one, and callers have
    // to compare with it if the difference matters.
    if (!m_pPuzzlePlay) return platform::Vec2(kNoBoardCellX, kNoBoardCellY);
    // The cell's position is relative to the board, so it is the board that converts it to world
    // coordinates.
    return m_pPuzzlePlay->toWorld(m_pPuzzlePlay->getBlockPos(col, row));
}

bool GameManager::fnPuzzlePlayMatchCheck(bool whileMoving, bool unused) {
    (void)unused;
    PuzzlePlay* b = m_pPuzzlePlay;
    if (!b || !b->getIsPlayGame()) return false;
    // A board in motion refuses the check unless the caller explicitly allows it. The crash,
    // balloon and match conditions below refuse it regardless of that argument.
    if (b->getMoving() && !whileMoving) return false;
    if (b->getEqualCrashAnimation() || b->getIsBalloonAction() || b->getMatch3ClearCheck()) return false;
    return true;
}

void GameManager::fnCeilingNextStep() {}
