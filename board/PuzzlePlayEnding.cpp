// The success ending of a won level: the coin counter and the result show, the end bonus (one line
// per move left turns a plain block into a special), the firing passes the turn end runs until
// nothing is left, and the hand-over of the result.
//
// Invariants: every random draw of the ending is one statement of the shared engine, so the draws
// come in the same order whichever compiler built the game. Every bonus that starts ends with no
// move left: its lines raise UserMoveCount one by one, and the end step (or the fall step of a
// bonus without a line) counts what is left as used, so the turn end always reaches the result.
// Flight-list entries are nulled when their node lands and the list is emptied at set points; no
// entry is read after its node is gone.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/EndBonusLines.h"
#include "board/PuzzlePlay.h"
#include "common/SoundManager.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameMissionInfo.h"
#include "hud/UIInGameOptionButton.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/shapes.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using act::EaseKind;

namespace {

// The coin reward of a won level that is not a coin level.
constexpr int kCoinReward = 10;
constexpr int kHardCoinReward = 100;
constexpr float kMissionCellFade = 0.5f;
constexpr const char* kResultMusic = "BGM_Result";

// The result skeleton.
constexpr const char* kResultSkeleton = "Img/spine/sorka_result";
constexpr const char* kResultAnimation = "result_02";
constexpr float kResultScale = 0.3f;
constexpr float kResultX = -400.f;
constexpr float kResultY = -350.f;
constexpr int kZResult = 1;
constexpr float kResultGlobalZ = 300.f;
constexpr float kResultTimeScale = 1.3f;

// The bonus lines' timing and look (board/EndBonusLines.h).
using end_bonus_lines::kCandidateSwaps;
using end_bonus_lines::kEndStepWait;
using end_bonus_lines::kFallWait;
using end_bonus_lines::kFirstLineWait;
using end_bonus_lines::kLineFlight;
using end_bonus_lines::kLineFrame;
using end_bonus_lines::kLineStep;
using end_bonus_lines::kZLine;
constexpr float kFlightGlobalZ = end_bonus_lines::kLineGlobalZ;
constexpr const char* kLineParticles = "Particles/result_action_back.plist";
constexpr int kZLineParticles = -2;
constexpr float kStreakFade = 0.3f;
constexpr float kStreakMinSegment = 3.f;
constexpr float kStreakStroke = 42.f;
constexpr const char* kStreakTexture = "streak.png";
constexpr const char* kLineSound = "Special";
constexpr long long kLineSoundIntervalMs = 150;
constexpr float kPi = 3.14159f;
// The maker kinds a line makes: column clearer, row clearer, bomb.
constexpr int kFirstLineKind = 1;
constexpr int kLastLineKind = 3;
// Block types a line never lands on, and the special no pass fires.
constexpr int kBlockTypeStone = 9;
constexpr int kBlockTypeButterflyStone = 10;
constexpr int kSpecialNeverFired = 10;

// A firing pass: the rows and columns are mixed (end_bonus_lines::mixVisitOrders); the specials
// fire kFiringStep apart.
constexpr float kFiringStep = 0.05f;
static_assert(PuzzlePlay::kCols == end_bonus_lines::kOrderSize && PuzzlePlay::kRows == end_bonus_lines::kOrderSize,
              "the visiting orders cover the board");

// The result's hand-over: the piggy bank's state "open, tutorial done".
constexpr int kPiggyBankOpen = 2;

UIManager* ui() { return UIManager::PeekInstance(); }

platform::Node* hudWidget(eUI_TYPE id) {
    UIManager* u = ui();
    return u ? u->FindUIBtn(id) : nullptr;
}

void clearEntry(std::vector<platform::Node*>& list, platform::Node* node) {
    for (platform::Node*& entry : list) {
        if (entry == node) entry = nullptr;
    }
}

}  // namespace

// ---- the result show ----------------------------------------------------------------------------

void PuzzlePlay::Action_AquaSplash() {
    platform::log("[PuzzlePlay] Action_AquaSplash");
    if (auto* coins = dynamic_cast<UIInGameMissionInfo*>(hudWidget(UI_TYPE_INGAME_MISSION_INFO_1))) {
        coins->ChangeMissionInfo();
    }
    for (eUI_TYPE id : {UI_TYPE_INGAME_MISSION_INFO_2, UI_TYPE_INGAME_MISSION_INFO_3}) {
        if (platform::Node* cell = hudWidget(id)) cell->run(act::fadeOut(kMissionCellFade));
    }

    if (!getIsCoinMission()) {
        UserSaveData* save = UserSaveData::GetInstance();
        GameManager* game = GameManager::PeekInstance();
        const bool hard = save && game && game->getMapIndex_Hard(save->getGameClearCount());
        setBreakCoinCount(hard ? kHardCoinReward : kCoinReward);
    }
    setSuccessGame(true);

    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->StopBGM();
        sound->run(act::call([sound] { sound->PlayBGM(kResultMusic, true); }));
    }
    if (UIManager* u = ui()) u->CloseAllPopup();
    if (auto* fan = dynamic_cast<UIInGameOptionButton*>(hudWidget(UI_TYPE_INGAME_OPTION_BTN))) fan->HideButtonAction();

    initSorkaSpine();
    auto* skeleton = dynamic_cast<platform::SkeletonNode*>(SorkaSpine.get());
    if (!skeleton) {
        // Without the show the ending may be skipped at once.
        setIsEnddingAquaSplash(true);
        return;
    }
    platform::TrackState* track = skeleton->setAnimation(0, kResultAnimation, false);
    if (!track) {
        platform::log("[PuzzlePlay] Action_AquaSplash: the result has no animation %s", kResultAnimation);
        skeleton->removeFromParent();
        SorkaSpine.reset();
        setIsEnddingAquaSplash(true);
        return;
    }
    track->setTimeScale(kResultTimeScale);
    // Both wait for the animation's own length: the faster play holds its last pose meanwhile.
    const float end = track->duration();
    skeleton->run(act::sequence({act::wait(end), act::removeSelf()}));
    run(act::sequence({act::wait(end), act::call([this] { setIsEnddingAquaSplash(true); })}));
}

void PuzzlePlay::Action_AquaSplash2() { platform::log("[PuzzlePlay] Action_AquaSplash2"); }

void PuzzlePlay::initSorkaSpine() {
    const std::string base = kResultSkeleton;
    platform::SkeletonNode* node = platform::SkeletonNode::createFromFiles(base + ".skel", base + ".atlas", 1.f);
    if (!node) {
        platform::log("[PuzzlePlay] initSorkaSpine: no result skeleton %s", kResultSkeleton);
        SorkaSpine.reset();
        return;
    }
    node->setScale(kResultScale);
    node->setPosition(platform::Vec2(kResultX, kResultY));
    node->setGlobalZOrder(kResultGlobalZ);
    addChild(node, kZResult);
    SorkaSpine = node;
}

void PuzzlePlay::Delay_EndFace_EndingAction() {
    platform::log("[PuzzlePlay] Delay_EndFace_EndingAction");
    setIsEnddingAction(true);
}

void PuzzlePlay::Delay_EndFace2_EndingAction() { EndBonusBlocks.clear(); }

// ---- the end bonus ------------------------------------------------------------------------------

void PuzzlePlay::Make_SpecialBlock_GameSuccess() {
    platform::log("[PuzzlePlay] Make_SpecialBlock_GameSuccess");
    EndBonusBlocks.clear();
    EndBonusMade = 0;
    MapDataLight* head = header();
    EndBonusCount = head ? head->Move_Count - UserMoveCount : 0;
    const int movesLeft = EndBonusCount > 0 ? EndBonusCount : 0;

    std::vector<std::pair<int, int>> cells;  // (column, row)
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            if (b.Type >= BLOCK_COLOR_1 && b.Type <= BLOCK_COLOR_6 && b.TopType == 0 && b.Special == SPECIAL_NONE) {
                cells.emplace_back(c, r);
            }
        }
    }
    // No move left, or no cell to turn: every move counts as used and the board falls, so that
    // the turn end fires what is left and finishes the level.
    if (!head || movesLeft == 0 || cells.empty()) {
        if (head && cells.empty()) {
            platform::log("[PuzzlePlay] Make_SpecialBlock_GameSuccess: no cell for the bonus, the moves count as used");
            UserMoveCount = head->Move_Count;
        }
        fnPuzzlePlayCheckAction(kFallWait, true);
        return;
    }
    const int count = int(cells.size());
    for (int i = 0; i < kCandidateSwaps; ++i) {
        const int a = platform::random::randInt(0, count - 1);
        const int b = platform::random::randInt(0, count - 1);
        std::swap(cells[std::size_t(a)], cells[std::size_t(b)]);
    }
    // More moves than cells: the extra moves make nothing, but the end step still runs.
    int made = movesLeft > count ? movesLeft - count + 1 : 0;

    UIManager* u = ui();
    const platform::Vec2 start = toLocal(u ? u->GetMoveCountPosition() : platform::Vec2());
    SoundManager* sound = SoundManager::GetInstance();
    float d = kFirstLineWait;
    for (int k = 0; k < movesLeft; ++k) {
        if (k >= count) continue;
        const auto [col, row] = cells[std::size_t(k)];
        const BlockType& b = Blocks[row][col];
        if (!UseBlock[row][col] || b.Type == BLOCK_EMPTY || b.Type == kBlockTypeStone ||
            b.Type == kBlockTypeButterflyStone || b.TopType != 0 || b.Special != SPECIAL_NONE) {
            continue;
        }
        platform::Vec2 end = BlockPos[row][col];
        if (platform::SpriteNode* sprite = b.Sprite) {
            platform::Node* parent = sprite->parent();
            end = parent && parent != this ? toLocal(parent->toWorld(sprite->position())) : sprite->position();
        }

        const std::pair<platform::Vec2, platform::Vec2> controls = end_bonus_lines::lineControlPoints(start, end);
        const platform::Vec2 c1 = controls.first;
        const platform::Vec2 c2 = controls.second;
        auto path = [&] { return act::ease(EaseKind::SineOut, act::bezierTo(kLineFlight, c1, c2, end)); };

        if (platform::SpriteNode* line = platform::SpriteNode::createWithFrameName(kLineFrame)) {
            addChild(line, kZLine);
            line->setPosition(start);
            line->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
            line->setGlobalZOrder(kFlightGlobalZ);
            line->setVisible(false);
            line->setRotation(end_bonus_lines::lineRotation(start, end, kPi));
            if (platform::ParticleNode* glow = platform::ParticleNode::createFromFile(kLineParticles)) {
                const platform::Size size = line->contentSize();
                glow->setPosition(size.width * 0.5f, size.height * 0.5f);
                glow->setGlobalZOrder(kFlightGlobalZ);
                line->addChild(glow, kZLineParticles);
            }
            line->run(act::sequence({act::wait(d), act::show(), path(), act::call([this, line, col = col, row = row] {
                                         Make_SpecialBlock_MakeSpecialBlock(line, col, row);
                                     })}));
            EndBonusBlocks.push_back(line);
        } else {
            platform::log("[PuzzlePlay] Make_SpecialBlock_GameSuccess: no sprite frame %s", kLineFrame);
        }

        if (platform::TrailNode* streak = platform::TrailNode::create(kStreakFade, kStreakMinSegment, kStreakStroke,
                                                                      platform::Color3B::white(), kStreakTexture)) {
            streak->setPosition(start);
            streak->setGlobalZOrder(kFlightGlobalZ);
            streak->setVisible(false);
            addChild(streak);
            streak->run(act::sequence({act::wait(d), act::show(), path(),
                                       act::call([this, streak] { Make_SpecialBlock_MotionStreak(streak); }),
                                       act::removeSelf()}));
            EndBonusBlocks.push_back(streak);
        }

        if (sound) {
            platform::Action* cue = act::sequence({act::wait(d), act::call([sound] {
                                                       sound->PlaySoundEffect(kLineSound, kLineSoundIntervalMs, true);
                                                   })});
            cue->setTag(kTagEndBonusSound);
            sound->run(cue);
        }
        d += kLineStep;
        ++made;
    }

    run(act::sequence({act::wait(d), act::call([this] { Delay_EndFace2_EndingAction(); })}));
    if (made != 0) {
        run(act::sequence({act::wait(d + kEndStepWait), act::call([this] { Make_SpecialBlock_GameSuccess_End(); })}));
    } else {
        fnPuzzlePlayCheckAction(kFallWait, true);
    }
}

void PuzzlePlay::Make_SpecialBlock_MakeSpecialBlock(platform::Node* line, int col, int row) {
    const int kind = platform::random::randInt(kFirstLineKind, kLastLineKind);
    if (col >= 0 && col < kCols && row >= 0 && row < kRows) {
        EndBonusMakeFlag = true;
        Make_SpecialBlockInfo(Blocks[row][col], kind, col, row, 0, false, 0.f, false);
        EndBonusMakeFlag = false;
        ++EndBonusMade;
    } else {
        platform::log("[PuzzlePlay] Make_SpecialBlock_MakeSpecialBlock: no cell %d %d", col, row);
    }
    ++UserMoveCount;
    clearEntry(EndBonusBlocks, line);
    if (UIManager* u = ui()) {
        if (MainHud* hud = u->getMainHud()) hud->update(0.f);
    }
    if (line) line->removeFromParent();
}

void PuzzlePlay::Make_SpecialBlock_MotionStreak(platform::Node* streak) { clearEntry(EndBonusBlocks, streak); }

void PuzzlePlay::Make_SpecialBlock_GameSuccess_End() {
    EndBonusBlocks.clear();
    // Moves beyond the cells made no special: they count as used, or the turn end would wait
    // for them for ever.
    if (MapDataLight* head = header(); head && UserMoveCount < head->Move_Count) UserMoveCount = head->Move_Count;
    Make_SpecialBlock_GameSuccess_CrashBlock();
    platform::log("Call Make_SpecialBlock_GameSuccess_End");
}

// ---- the firing passes --------------------------------------------------------------------------

bool PuzzlePlay::Make_SpecialBlock_GameSuccess_CrashBlock() {
    EndBonusDelay = 0.f;
    StoneInfectionRemoved = false;
    IceInfectionRemoved = false;
    HasGoodInfection = false;
    IsEnddingCrash = true;

    int cols[kCols];
    int rows[kRows];
    end_bonus_lines::mixVisitOrders(cols, rows);

    bool fired = false;
    for (int r : rows) {
        for (int c : cols) {
            const int special = Blocks[r][c].Special;
            if (!UseBlock[r][c] || special == SPECIAL_NONE || special == kSpecialNeverFired) continue;
            fired = true;
            run(act::sequence({act::wait(EndBonusDelay), act::call([this, c, r] {
                                   Delay_SpecialBlock_Crash(new int(c), new int(r));
                               })}));
            EndBonusDelay += kFiringStep;
        }
    }
    auto scheduleFall = [this](bool exit) {
        stopActionsByTag(kTagFall);
        platform::Action* fall = act::sequence({act::wait(EndBonusDelay + kFallWait), act::call([this, exit] {
                                                    EqualBlock_Crash_End();
                                                    if (exit) GameEndAction_Exit();
                                                    BlockMove_EmptyPos();
                                                })});
        fall->setTag(kTagFall);
        run(fall);
    };
    if (fired || missileTargetPending()) {
        scheduleFall(false);
        return true;
    }
    // A special no pass fires is still a special left on the board.
    for (int r : rows) {
        for (int c : cols) {
            if (UseBlock[r][c] && Blocks[r][c].Special != SPECIAL_NONE) return true;
        }
    }
    if (!IsEnddingAction) scheduleFall(true);
    return false;
}

void PuzzlePlay::GameEndAction_Exit() { IsEnddingCrash = false; }

// ---- the hand-over ------------------------------------------------------------------------------

void PuzzlePlay::Delay_Result_UI_Action() {
    platform::log("[PuzzlePlay] Delay_Result_UI_Action");
    UserSaveData* save = UserSaveData::GetInstance();
    DataInfo* open = save ? save->GetDataInfo(UserSaveData::OPEN_INFO) : nullptr;
    const bool piggyBank = open && open->CheckEventInfo(DataInfo::OPEN_PIGGY_BANK) == kPiggyBankOpen;
    FxManager* fx = piggyBank ? FxManager::GetInstance() : nullptr;
    BaseFx* saving = fx ? fx->GetFx(FxManager::FX_SAVE_COIN_PIGGY_BANK) : nullptr;
    if (piggyBank && !saving) platform::log("[PuzzlePlay] Delay_Result_UI_Action: no overlay 4, popup 2 instead");
    ++EndHandOverCount;
    // The result books the coins off the board when it shows; what the level earned is kept here.
    EndHandOverCoins = BreakCoinCount;
    setIsEnddingAction(false);
    if (saving) {
        EndHandOver = "overlay 4";
        saving->RunShowSaveCoinFx();
    } else {
        EndHandOver = "popup 2";
        if (UIManager* u = ui()) u->OpenPopup(POPUP_SUCCESS);
    }
}
