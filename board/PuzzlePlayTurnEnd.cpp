// The end of a turn: cascades, then the next move, a shuffle, the next area, the end or the failure.
#include <cstdio>
#include <limits>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "bridge/JniManager.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::setBothTouchDisable;

namespace {

constexpr int kComboCue = 3;
constexpr int kMissionFailCue = 6;
// With ScorePerBlock at 10, a pass of nine cells goes on at 15 after the fourth and at 20 after
// the eighth.
constexpr int kCellsPerScoreStep = 4;
constexpr int kScoreStep = 5;
constexpr int kScorePerBlockStart = 10;
constexpr float kStonePlayWait = 0.2f;
constexpr float kCascadeFallWait = 0.3f;
constexpr float kBusyFallWait = 0.1f;
constexpr float kAreaChangeExtra = 0.1f;
constexpr int kBubbleGunGauge = 80;
constexpr int kShuffleBudget = 100;
constexpr int kMovesLeftWarning = 5;
constexpr int kEndingTutoIndex = 100;
constexpr int kLevelClearedBefore = 100;
constexpr int kMaxReportedItems = 5;
// The end sequence's timings, with moves left and without.
constexpr float kEndFaceWait = 1.6f;
constexpr float kBonusWait = 4.0f;
constexpr float kEndFaceWaitNoMoves = 1.4f;
constexpr float kBonusWaitNoMoves = 2.5f;
constexpr float kResultWait = 1.0f;
// The darkening backdrop of the level end.
constexpr const char* kEndBackdropFrame = "back_white.png";
constexpr float kEndBackdropScale = 300.f;
constexpr std::uint8_t kEndBackdropStartOpacity = 229;
constexpr std::uint8_t kEndBackdropOpacity = 200;
constexpr float kEndBackdropFade = 0.2f;
// With both fades the backdrop takes 0.2 + 3.1 + 0.2 = 3.5 seconds from the start of the fade-in
// until it is hidden.
constexpr float kEndBackdropHold = 3.1f;
constexpr float kEndBackdropGlobalZ = 218.f;

// Without an effect manager the count is 0, so the infection step of the turn end goes ahead as on
// a still board.
int runningEffects() {
    FxManager* fx = FxManager::PeekInstance();
    return fx ? fx->getCurrentEffectCount() : 0;
}

// The level from which the bubble gun fires (feature 34 of the open-feature topic); a level number
// that is never reached when the topic is missing.
int bubbleGunOpenLevel() {
    UserSaveData* save = UserSaveData::GetInstance();
    DataInfo* open = save ? save->GetDataInfo(UserSaveData::OPEN_INFO) : nullptr;
    if (!open) {
        platform::log("[PuzzlePlay] CreateBlock_EmptyPos: no open-feature topic; the bubble gun stays shut");
        return std::numeric_limits<int>::max();
    }
    return open->GetEventOpenLevel(DataInfo::OPEN_TUTO_GAUGE);
}

// Without a UI manager this is false, and the end sequence then starts only for a coin mission.
bool missionsShownComplete() {
    UIManager* ui = UIManager::PeekInstance();
    return ui && ui->GetCheckedAllMission();
}

// The event is dropped when there is no JniManager. It takes three name and value pairs, and
// callers with fewer fill the rest with "Empty".
void sendAnalytics(const char* event, const char* n1, const char* v1, const char* n2, const char* v2,
                   const char* n3, const char* v3) {
    if (JniManager* jni = JniManager::GetInstance()) jni->FirebaseAnalytics_SendLog(event, n1, v1, n2, v2, n3, v3);
}

}  // namespace

// A board that is already moving is left alone, so callers may ask for this on each pass without
// restarting the moving phase.
void PuzzlePlay::keepFalling() {
    if (!IsTickMoving) setMovingPhase(true);
}

bool PuzzlePlay::missileTargetPending() const {
    for (const auto& row : CellFlagA) {
        for (bool flagged : row) {
            if (flagged) return true;
        }
    }
    return false;
}

// The stages run in a fixed order and each one that finds work returns: matches and removals,
// pending second blasts, running actions, then infections and the outcome of the turn. So the
// mission check is reached only when nothing was matched, removed, flagged or still acting in this
// pass.
void PuzzlePlay::CreateBlock_EmptyPos() {
    platform::log("CreateBlock_EmptyPos() Call");
    // endTurnMissionsMet tags its delayed Remake_Game with this tag. Stopping it here keeps a
    // second pass from leaving two area changes waiting.
    stopActionsByTag(kTagAreaChange);

    // Cascades: lines first, then squares (which may reuse cells the lines took).
    bool matched = false;
    // While the board is moving no new match is looked for, but cells already marked in
    // MatchChecked still go through the removal pass below.
    if (!IsTickMoving) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                // Check_Block comes last in the condition, so it runs just for unmarked origin
                // cells. The scan goes on after a hit, so one pass collects the lines of the whole
                // board.
                if (!MatchChecked[r][c] && isMatchOrigin(c, r) && Check_Block(r, c)) matched = true;
            }
        }
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (isMatchOrigin(c, r) && Check_Block_for_Square(r, c)) matched = true;
            }
        }
    }

    // The removal pass: every fourth removed cell raises the score of the cells after it.
    platform::log("GameManager::onTouchBegan 11");
    // The count starts at 0 in each pass, while ScorePerBlock keeps its value between passes. Two
    // cascades of three cells each therefore raise nothing, but a raise from an earlier cascade
    // still holds in the next.
    int removed = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            // A marked cell that is already empty when the scan reaches it is skipped: it hits no
            // neighbours and does not count towards the score step.
            if (!MatchChecked[r][c] || Blocks[r][c].Type == BLOCK_EMPTY) continue;
            // These calls take the column first, while Check_Block and the arrays take the row
            // first. Keep the order in mind when copying a call from one loop to the other.
            Check_BlockAround_Crash(c, r, 0.f, true);
            if (Blocks[r][c].Special != SPECIAL_NONE) {
                SpecialBlock_Crash(Blocks[r][c], c, r, 0.f);
            } else {
                Delete_Block_Action(c, r, 0.f);
            }
            Check_BlockAround_Crash_For_ThrowingMission(c, r, 0.f, true);
            if (++removed % kCellsPerScoreStep == 0) ScorePerBlock += kScoreStep;
        }
    }

    // Read after the removal pass, so a flag set during that pass counts too. A flag alone keeps
    // the turn from ending, even if nothing was matched or removed.
    const bool missileOnItsWay = missileTargetPending();
    if (matched || removed > 0 || missileOnItsWay) {
        platform::log("GameManager::onTouchBegan 12");
        if (!missileOnItsWay) fnSoundControllAtIndex(kComboCue);
        stopActionsByTag(kTagFall);
        platform::log("stopAllActions Point :: 13");
        // Crash_Stone_Play is set for 0.2 seconds, ahead of the 0.3 seconds given to the next
        // check, so the stones have their turn before it.
        run(act::sequence({act::wait(kStonePlayWait), act::call([this] { Crash_Stone_Play(); })}));
        fnPuzzlePlayCheckAction(kCascadeFallWait, true);
        return;
    }

    // Pending second blasts. Kind 7 is never made, like kind 6; it is handled as kind 6 here so
    // that a board holding one still ends its turn (the second blast turns both kinds back).
    platform::log("GameManager::onTouchBegan 13");
    for (const auto& row : Blocks) {
        for (const BlockType& b : row) {
            // The first such cell is enough: one Boom_Crash_Part2 call is scheduled for the pass,
            // however many of these cells the board holds.
            if (b.Special == SPECIAL_BOTTOM_HIT_1 || b.Special == SPECIAL_BOTTOM_HIT_2) {
                platform::log("GameManager::onTouchBegan 14");
                run(act::sequence({act::wait(0.f), act::call([this] { Boom_Crash_Part2(2); })}));
                return;
            }
        }
    }

    platform::log("GameManager::onTouchBegan 16");
    if (Is_Actions()) {
        platform::log("PlayPuzzle::Is_Actions 1");
        stopActionsByTag(kTagFall);
        fnPuzzlePlayCheckAction(kBusyFallWait, true);
        return;
    }

    // Infections spread once per turn; a removal of infection this turn holds its spread back.
    if (runningEffects() == 0) {
        // The flag is used up instead of a spread. If a stone infection was removed, this pass
        // clears the flag and the next pass that gets here spreads, unless the flag was set again.
        if (StoneInfectionRemoved) {
            StoneInfectionRemoved = false;
        } else {
            Create_Stone_Infection_Object();
        }
    }
    // The effects are counted again because the stone step may have started one. In that case the
    // ice neither spreads nor loses its flag in this pass.
    if (runningEffects() == 0) {
        if (IceInfectionRemoved) {
            IceInfectionRemoved = false;
        } else {
            Create_Ice_Infection_Object();
        }
    }

    MapDataLight* head = header();
    // A level of 20 moves with 15 used leaves 5. Without a header the result is 0, which sends
    // open missions to the failure unless a statue is in flight.
    const int movesLeft = head ? head->Move_Count - UserMoveCount : 0;
    // Each outcome below names itself; a turn end that only waits (the success popup is open, a
    // statue is still flying) leaves the name empty.
    TurnEndOutcome.clear();
    if (is_EndGame_Check()) {
        endTurnMissionsMet(head, movesLeft);
    } else {
        endTurnMissionsOpen(movesLeft);
    }
}

// This may be entered many times before the level is over. Each pass takes the first step that
// applies: the next area, the bubble gun, the end sequence, a wait, or the bonus and then the
// result.
void PuzzlePlay::endTurnMissionsMet(MapDataLight* head, int movesLeft) {
    // Set on each entry, even when the success popup is open, so the next infection step uses up
    // the flags instead of spreading on a board that has met its missions.
    StoneInfectionRemoved = true;
    IceInfectionRemoved = true;
    UIManager* ui = UIManager::PeekInstance();
    if (ui && ui->IsOpenPopup(POPUP_SUCCESS)) return;
    platform::log("PlayPuzzle::is_EndGame_Check 1");
    // On the way to the result both flags stay set through the bonus passes until handOverSuccess
    // clears them.
    setBothTouchDisable(true);

    const int areas = head ? head->Area_Total : 1;
    // MapSubIndex counts from 0. With three areas, 0 and 1 lead on to another area and 2 goes on
    // to the ending. A missing header counts as one area.
    if (MapSubIndex + 1 < areas) {
        MatchAble_Action_AllStop(false);
        const float vanish = SubMap_ChangeAction();
        // The rebuild waits for the time SubMap_ChangeAction reports plus 0.1 seconds, so the old
        // area has vanished before Remake_Game runs.
        platform::Action* next =
            act::sequence({act::wait(vanish + kAreaChangeExtra), act::call([this] { Remake_Game(); })});
        next->setTag(kTagAreaChange);
        TurnEndOutcome = "next area";
        run(next);
        platform::log("PlayPuzzle::is_EndGame_Check 2");
        return;
    }

    const int boardActions = runningActionCount();
    platform::log("PlayPuzzle::is_EndGame_Check Pick Data = %d, %d, %d", IsMakeEnding ? 1 : 0, IsPlayGame ? 1 : 0,
                  boardActions);
    UserFailCount = 0;
    const int gunLevel = bubbleGunOpenLevel();

    // The bubble gun fires first; the end sequence starts on a later still board.
    if (DeleteBlockCount >= kBubbleGunGauge && IsPlayGame && gunLevel <= MapIndex) {
        TurnEndOutcome = "bubble gun";
        fireBubbleGun();
        platform::log("PlayPuzzle::is_EndGame_Check 3");
        return;
    }

    const bool shownComplete = missionsShownComplete();
    // IsPlayGame and IsMakeEnding are both switched below, so later passes skip this block and the
    // sequences are not started twice.
    if (!IsMakeEnding && IsPlayGame && boardActions == 0 && (shownComplete || IsCoinMission)) {
        platform::log("PlayPuzzle::is_EndGame_Check 4");
        IsPlayGame = false;
        IdleTime = 0.f;
        Match3ClearCheck = true;
        showEndBackdrop();
        run(act::sequence({act::wait(0.f), act::call([this] { Action_AquaSplash(); })}));
        const bool moves = movesLeft > 0;
        // The three sequences run side by side, each timed from now and not from the end of the
        // one before. With moves left they fire at 0, 1.6 and 4.0 seconds, without moves at 0, 1.4
        // and 2.5.
        run(act::sequence({act::wait(moves ? kEndFaceWait : kEndFaceWaitNoMoves),
                           act::call([this] { Delay_EndFace_EndingAction(); })}));
        run(act::sequence({act::wait(moves ? kBonusWait : kBonusWaitNoMoves),
                           act::call([this] { Make_SpecialBlock_GameSuccess(); })}));
        IsMakeEnding = true;
        TutoIndex = kEndingTutoIndex;
        TurnEndOutcome = "ending";
        return;
    }
    if (boardActions > 0 || !(shownComplete || IsCoinMission || SuccessGame)) {
        platform::log("PlayPuzzle::is_EndGame_Check 4 - 1");
        TurnEndOutcome = "freeze";
        keepFalling();
        return;
    }

    // The end bonus fires what is left; the result comes once nothing is left to fire.
    TurnEndOutcome = "bonus";
    platform::log("PlayPuzzle::is_EndGame_Check 5");
    const bool fired = Make_SpecialBlock_GameSuccess_CrashBlock();
    platform::log("PlayPuzzle::is_EndGame_Check 5 Pick Data = %d, %d", IsEnddingAction ? 1 : 0, fired ? 1 : 0);
    if (!IsEnddingAction) return;
    if (Make_SpecialBlock_GameSuccess_CrashBlock() || movesLeft > 0) {
        // The bonus may have been ended by the second firing; only a running bonus fires again.
        if (IsEnddingAction && Make_SpecialBlock_GameSuccess_CrashBlock()) {
            platform::log("PlayPuzzle::is_EndGame_Check 5 - 1");
            keepFalling();
        }
        return;
    }

    platform::log("PlayPuzzle::is_EndGame_Check 6");
    // Reached when the bonus is running, the last firing found nothing and no moves are left.
    handOverSuccess();
    run(act::sequence({act::wait(0.f), act::call([this] { Action_AquaSplash2(); })}));
}

// The analytics go out before ClearMap, so score, stars and item counts are read while the level's
// state still stands.
void PuzzlePlay::handOverSuccess() {
    sendSuccessAnalytics(header());
    ClearMap();
    // The board is gone and the result follows: the touch goes back, so that the result's go-home
    // button takes its tap (it ignores taps while either flag is set).
    setBothTouchDisable(false);
    run(act::sequence({act::wait(kResultWait), act::call([this] { Delay_Result_UI_Action(); })}));
}

void PuzzlePlay::endTurnMissionsOpen(int movesLeft) {
    // A statue in flight keeps a board with no moves left out of the failure. Both checks of
    // IsStatueAction below then leave without an outcome, so a later pass has to decide.
    if (movesLeft > 0 || IsStatueAction) {
        if (Find_Match_Possible_Block(false)) {
            if (IsStatueAction) return;
            platform::log("PlayPuzzle::is_EndGame_Check 8");
            // Tested for equality, so the warning belongs to five moves left and does not sound
            // again at four or three.
            if (movesLeft == kMovesLeftWarning) {
                if (SoundManager* sound = SoundManager::GetInstance()) {
                    sound->PlaySoundEffect("EFF_not_enough_move", 150, false);
                }
            }
            // The chain of cascades is over, so the next move starts again from 10 points.
            ScorePerBlock = kScorePerBlockStart;
            if (GameManager* game = GameManager::PeekInstance()) game->setTouchDisable(TOUCH_DISABLE_SECOND, false);
            TurnEndOutcome = "play on";
            if (DeleteBlockCount >= kBubbleGunGauge && bubbleGunOpenLevel() <= MapIndex) {
                TurnEndOutcome = "bubble gun";
                fireBubbleGun();
            }
            return;
        }
        if (IsStatueAction) return;
        platform::log("PlayPuzzle::is_EndGame_Check 9");
        // The budget is refilled before each shuffle, so tries spent on an earlier one do not
        // shorten this one.
        ShuffleTryCount = kShuffleBudget;
        TurnEndOutcome = "shuffle";
        Suffle_Normal_Block();
        return;
    }

    platform::log("PlayPuzzle::is_EndGame_Check 7");
    TurnEndOutcome = "fail";
    fnSoundControllAtIndex(kMissionFailCue);
    if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(POPUP_FAIL);
    sendAnalytics("FailStage", "fail_stage", "1", "Empty", "Empty", "Empty", "Empty");
    // Raised after the popup call, so code run inside OpenPopup sees the count without this
    // failure. endTurnMissionsMet sets it back to 0 when the last area is won.
    ++UserFailCount;
}

void PuzzlePlay::fireBubbleGun() {
    if (GameManager* game = GameManager::PeekInstance()) game->setIsBubbleGunAction(true);
    // Emptied before the search, so any cell counted from then on goes towards the next charge.
    DeleteBlockCount = 0;
    Serch_CrashBlock_for_BubbleGun();
}

void PuzzlePlay::showEndBackdrop() {
    // The sprite is made once and reused. If the frame is missing the pointer stays null, and the
    // next call tries again.
    if (!EndBackdropSprite) {
        EndBackdropSprite = platform::SpriteNode::createWithFrameName(kEndBackdropFrame);
        if (!EndBackdropSprite) {
            platform::log("[PuzzlePlay] no sprite frame %s; the level end shows no backdrop", kEndBackdropFrame);
            return;
        }
        EndBackdropSprite->setScale(kEndBackdropScale);
        EndBackdropSprite->setOpacity(kEndBackdropStartOpacity);
        EndBackdropSprite->setColor(platform::Color3B(0, 0, 0));
        EndBackdropSprite->setPosition(platform::Vec2(0.f, 0.f));
        EndBackdropSprite->setGlobalZOrder(kEndBackdropGlobalZ);
        addChild(EndBackdropSprite);
    }
    // A fade left over from an earlier call would end in its own hide and cut the new one short,
    // so it is stopped first.
    EndBackdropSprite->stopActions();
    EndBackdropSprite->setVisible(true);
    EndBackdropSprite->setOpacity(0);
    EndBackdropSprite->run(act::sequence({act::fadeTo(kEndBackdropFade, kEndBackdropOpacity), act::wait(kEndBackdropHold),
                                          act::fadeTo(kEndBackdropFade, 0), act::hide()}));
}

void PuzzlePlay::sendSuccessAnalytics(MapDataLight* head) {
    UserSaveData* save = UserSaveData::GetInstance();
    // Without save data the clear counts as a first one: map 12 is sent as "12_0", and as "12_100"
    // if it was cleared before.
    const bool clearedBefore = save && save->getMapClearData_at_MapIndex(MapIndex) > 0;
    int stars = 1;
    // The higher threshold is tested first. With thresholds of 5000 and 8000, a score of 8000
    // gives 3 stars, 7999 gives 2 and 4999 gives 1. Without a header it stays at 1.
    if (head && Score >= head->Rank_Score_3) {
        stars = 3;
    } else if (head && Score >= head->Rank_Score_2) {
        stars = 2;
    }
    char renewal[32];
    char moves[32];
    char starCount[32];
    // Two 32-bit numbers with the underscore and the terminator need at most 24 characters, so
    // nothing is cut off in these buffers.
    std::snprintf(renewal, sizeof(renewal), "%d_%d", MapIndex, clearedBefore ? kLevelClearedBefore : 0);
    std::snprintf(moves, sizeof(moves), "%d_%d", MapIndex, EndBonusCount);
    std::snprintf(starCount, sizeof(starCount), "%d_%d", MapIndex, stars);
    sendAnalytics("Success_stage1", "first_or_renewal", renewal, "move_count", moves, "star_count", starCount);

    // UseItemCount_4 is left out of this sum and goes out apart, as 1 or 0 for used or not. The
    // sum is capped, so seven items are reported as 5.
    int items = UseItemCount_1 + UseItemCount_2 + UseItemCount_3;
    if (items > kMaxReportedItems) items = kMaxReportedItems;
    char itemCount[32];
    char shuffleUsed[32];
    std::snprintf(itemCount, sizeof(itemCount), "%d_%d", getMapIndex(), items);
    std::snprintf(shuffleUsed, sizeof(shuffleUsed), "%d_%d", getMapIndex(), UseItemCount_4 > 0 ? 1 : 0);
    sendAnalytics("use_item1", "item_count", itemCount, "move_count", shuffleUsed, "Empty", "Empty");
}
