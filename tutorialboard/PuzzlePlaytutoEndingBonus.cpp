// The demo board's ending bonus and its blast loop: each move the level still allowed flies as a
// line from the board's centre to a random plain block and turns it into a row or column clearer;
// then every special left on the board is fired, once per settle, until none is left.
//
// Invariants:
// - every bonus schedules what comes next: the blast step when a line was made or moves outnumber
//   the candidates, otherwise the pending fall (tag kTagFallStart) 0.3 s later, so the next settle
//   runs the blast step and the ending always reaches its result;
// - a cell a line is on its way to holds special 10, which no blast fires, so the line never lands
//   on a block that was fired in the meantime;
// - bonus-line entries are nulled when their line lands and the list is emptied at set points; no
//   entry is read after its line is gone;
// - the random draws come one statement each in a fixed order (candidate swaps, then per line its
//   four flight draws, then per landing its clearer kind; per blast step the visiting orders), so a
//   seed replays the ending.
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/EndBonusLines.h"
#include "common/SoundManager.h"
#include "hud/MainHud.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using act::EaseKind;

namespace {

using end_bonus_lines::kCandidateSwaps;
using end_bonus_lines::kEndStepWait;
using end_bonus_lines::kFallWait;
using end_bonus_lines::kFirstLineWait;
using end_bonus_lines::kLineFlight;
using end_bonus_lines::kLineFrame;
using end_bonus_lines::kLineGlobalZ;
using end_bonus_lines::kLineStep;
using end_bonus_lines::kZLine;

constexpr const char* kLineParticles = "Particles/missile_gun.plist";
constexpr int kZLineParticles = -1;
constexpr const char* kLineSound = "Bubble_Gun";
constexpr float kPi = 3.141592f;

// The clearer a landing makes: shape 1 a column clearer, 2 a row clearer.
constexpr int kFirstLineShape = 1;
constexpr int kLastLineShape = 2;

// Block types a line never lands on, and the special of a cell a line is flying to.
constexpr int kSpecialOnItsWay = 10;

// The blast step fires its specials this far apart and falls this much after the last.
constexpr float kBlastStep = 0.03f;
constexpr float kBlastFallWait = 0.3f;

static_assert(PuzzlePlaytuto::kCols == end_bonus_lines::kOrderSize &&
                  PuzzlePlaytuto::kRows == end_bonus_lines::kOrderSize,
              "the visiting orders cover the board");

bool isPlainColour(int type) { return type >= BLOCK_COLOR_1 && type <= BLOCK_COLOR_6; }

}  // namespace

void PuzzlePlaytuto::Make_SpecialBlock_GameSuccess() {
    m_vecBonusLine.clear();
    const MapDataLight* header = tutoHeader();
    if (!header) platform::log("[PuzzlePlaytuto] Make_SpecialBlock_GameSuccess: no level header, no move left");
    const int movesLeft = header ? header->Move_Count - m_UserMoveCount : 0;
    m_nRemainMoveCount = movesLeft;

    std::vector<std::pair<int, int>> candidates;  // (column, row)
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& b = m_Block[r][c];
            if (isPlainColour(b.m_eBlockType) && b.m_nTopType == 0 && b.m_eSpecialType == SPECIAL_NONE) {
                candidates.emplace_back(c, r);
            }
        }
    }
    // No candidate: the next settle still has to run the blast step and bring the result.
    if (candidates.empty()) {
        platform::log("[PuzzlePlaytuto] Make_SpecialBlock_GameSuccess: no block for the bonus");
        runTaggedFall(kFallWait, false);
        return;
    }
    const int n = int(candidates.size());
    for (int i = 0; i < kCandidateSwaps; ++i) {
        const int a = platform::random::randInt(0, n - 1);
        const int b = platform::random::randInt(0, n - 1);
        std::swap(candidates[std::size_t(a)], candidates[std::size_t(b)]);
    }
    if (movesLeft < 1) {
        runTaggedFall(kFallWait, false);
        return;
    }

    int counter = movesLeft > n ? movesLeft - n + 1 : 0;
    float e = kFirstLineWait;
    platform::Node* root = GameManager::PeekInstance();
    for (int k = 0; k < movesLeft && k < n; ++k) {
        const auto [col, row] = candidates[std::size_t(k)];
        BlockTypeTuto& cell = m_Block[row][col];
        if (!m_bUseBlock[row][col] || cell.m_eBlockType == BLOCK_EMPTY || cell.m_eBlockType == BLOCK_STONE ||
            cell.m_eBlockType == BLOCK_BUTTERFLY_STONE || cell.m_nTopType != 0 || cell.m_eSpecialType != SPECIAL_NONE) {
            continue;
        }
        const platform::Vec2 centre(0.f, 0.f);
        const platform::Vec2 target = cell.m_pSprite ? cell.m_pSprite->position() : m_posCell[row][col];

        if (platform::SpriteNode* line = platform::SpriteNode::createWithFrameName(kLineFrame)) {
            addChild(line, kZLine);
            line->setPosition(centre);
            line->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
            line->setRotation(end_bonus_lines::lineRotation(centre, target, kPi));
            line->setGlobalZOrder(kLineGlobalZ);
            line->setVisible(false);
            if (platform::ParticleNode* glow = platform::ParticleNode::createFromFile(kLineParticles)) {
                const platform::Size size = line->contentSize();
                glow->setGlobalZOrder(kLineGlobalZ);
                glow->setPosition(size.width * 0.5f, size.height * 0.5f);
                line->addChild(glow, kZLineParticles);
            }
            m_vecBonusLine.push_back(line);
            const std::pair<platform::Vec2, platform::Vec2> controls = end_bonus_lines::lineControlPoints(centre, target);
            BlockTypeTuto* landing = &cell;
            line->run(act::sequence(
                {act::wait(e), act::show(),
                 act::ease(EaseKind::SineOut, act::bezierTo(kLineFlight, controls.first, controls.second, target)),
                 act::call([this, line, landing] { Make_SpecialBlock_MakeSpecialBlock(line, landing); })}));
        } else {
            platform::log("[PuzzlePlaytuto] Make_SpecialBlock_GameSuccess: no sprite frame %s", kLineFrame);
        }

        platform::Node* cueNode = root ? root : this;
        cueNode->run(act::sequence({act::wait(e), act::call([] {
                                        if (SoundManager* sound = SoundManager::GetInstance()) {
                                            sound->PlaySoundEffect(
                                                kLineSound, static_cast<long long>(PuzzlePlaytuto::kSoundInterval),
                                                false);
                                        }
                                    })}));

        cell.m_eSpecialType = kSpecialOnItsWay;
        ++counter;
        e += kLineStep;
    }

    run(act::sequence({act::wait(e), act::call([this] { Delay_EndFace2_EndingAction(); })}));
    if (counter != 0) {
        run(act::sequence({act::wait(e + kEndStepWait), act::call([this] { Make_SpecialBlock_GameSuccess_End(); })}));
    } else {
        runTaggedFall(kFallWait, false);
    }
}

void PuzzlePlaytuto::Make_SpecialBlock_MakeSpecialBlock(platform::Node* line, void* cell) {
    if (auto* record = static_cast<BlockTypeTuto*>(cell)) {
        m_bEndingSpecialMake = true;
        const int shape = platform::random::randInt(kFirstLineShape, kLastLineShape);
        Make_SpecialBlockInfo(*record, shape, 0, 0, 0, false);
        m_bEndingSpecialMake = false;
        ++m_UserMoveCount;
        if (UIManager* ui = UIManager::PeekInstance()) {
            if (MainHud* hud = ui->getMainHud()) hud->update(0.f);
        }
    }
    for (platform::Node*& entry : m_vecBonusLine) {
        if (entry == line) entry = nullptr;
    }
    if (line) line->run(act::call([this, line] { Remove_Delete_Effect(line); }));
}

void PuzzlePlaytuto::Delay_EndFace2_EndingAction() { m_vecBonusLine.clear(); }

void PuzzlePlaytuto::Make_SpecialBlock_GameSuccess_End() {
    m_vecBonusLine.clear();
    Make_SpecialBlock_GameSuccess_CrashBlock();
    platform::log("Call Make_SpecialBlock_GameSuccess_End");
}

bool PuzzlePlaytuto::Make_SpecialBlock_GameSuccess_CrashBlock() {
    m_fEndingBlastDelay = 0.f;
    m_bStoneCrashed = m_bBadInfectionCleared = m_bGoodInfection = false;
    m_IsEnddingCrash = true;

    int cols[kCols];
    int rows[kRows];
    end_bonus_lines::mixVisitOrders(cols, rows);

    bool fired = false;
    for (int r : rows) {
        for (int c : cols) {
            BlockTypeTuto& cell = m_Block[r][c];
            if (!m_bUseBlock[r][c] || cell.m_eSpecialType == SPECIAL_NONE || cell.m_eSpecialType == kSpecialOnItsWay) {
                continue;
            }
            m_bEndingBlast = true;
            SpecialBlock_Crash_EndingAction(cell, c, r, m_fEndingBlastDelay);
            m_fEndingBlastDelay += kBlastStep;
            fired = true;
        }
    }

    auto scheduleFall = [this](bool exit) {
        platform::Action* fall = act::sequence({act::wait(m_fEndingBlastDelay + kBlastFallWait), act::call([this, exit] {
                                                    EqualBlock_Crash_End();
                                                    if (exit) GameEndAction_Exit();
                                                    BlockMove_EmptyPos();
                                                })});
        fall->setTag(kTagFallStart);
        run(fall);
    };
    if (fired) {
        scheduleFall(false);
        return true;
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (m_bUseBlock[r][c] && m_Block[r][c].m_eSpecialType != SPECIAL_NONE) return true;
        }
    }
    if (!m_IsEnddingAction) scheduleFall(true);
    return false;
}

void PuzzlePlaytuto::GameEndAction_Exit() { m_IsEnddingCrash = false; }
