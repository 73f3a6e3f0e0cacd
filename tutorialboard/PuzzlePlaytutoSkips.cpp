// The demo board's instant ending and its celebration extras: the skip family finishes a level
// at once, without animation (specials fire by the grid alone, matches clear by the records), and
// the idle shimmer and completion effects. No demonstration calls any of them.
//
// Invariants:
// - the skips work on the records only: a block they empty loses its sprite and its record at
//   once, and the cells they fill get a type without a sprite;
// - the blocks of type 0, 8, 13 and 14 and the waiting bombs (special 6) are never struck by an
//   instant firing, so a drop object always leaves by its exit;
// - the refill and match loop of the skips is bounded: past kMaxSkipPasses nested passes it stops
//   with a log line, so no board can make it run for ever.
#include <algorithm>
#include <utility>
#include <vector>

#include "common/SoundManager.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
using act::EaseKind;

namespace {

constexpr int kSpecialWaitingBomb = SPECIAL_BOTTOM_HIT_1;
// The skips treat a block with this special as a plain one: it may become a bonus line clearer, it
// never fires in Skip_BlockCreate, and a strike simply empties it.
constexpr int kSpecialOnItsWay = 10;
// A block under this top layer ends a run in Skip_Check_Block, even when its colour matches.
constexpr int kTopBox = 2;
// Added to m_nDeleteScore after a match pass, a firing or a waiting-bomb pass, so blocks cleared
// later score more.
constexpr int kDeleteScoreStep = 5;
constexpr int kBonusSwaps = 100;
constexpr int kFirstLineShape = 1;
constexpr int kLastLineShape = 2;
constexpr int kEndingColours = 6;
constexpr int kMinRun = 3;
constexpr int kFourRun = 4;
constexpr int kFiveRun = 5;
constexpr float kResultUiWait = 1.f;
// The passes nest because Skip_BlockMove and Skip_boomCrash2 end by calling Skip_BlockCreate
// again, so this limit also bounds the depth of the call stack.
constexpr int kMaxSkipPasses = 200;

// The idle shimmer.
constexpr float kShimmerWait = 0.1f;
// Scaled by a random number from 0 to 1, so a block's wait lies between 0.1 and about 1.4 seconds.
constexpr float kShimmerWaitSpread = 1.3f;
constexpr float kShimmerLead = 0.3f;
// The absolute scale that each shimmer ends on. It must match the scale the blocks are drawn at,
// or they would change size after a shimmer.
constexpr float kRestScale = 0.5f;
constexpr float kRockAngle = 10.f;
constexpr float kPulseHigh = 0.63f;
constexpr float kPulseLow = 0.57f;
constexpr float kPulseStep = 0.1f;

// The completion effects: offsets from the screen centre's x in board space, and board y.
constexpr const char* kCompleteFile = "Particles/clear_Expro.plist";
constexpr const char* kBackLightFile = "Particles/star_clear_particle_001_texture.plist";
constexpr const char* kCompleteSound = "EFF_mission_clear";
constexpr int kZComplete = 10;
constexpr float kCompleteGlobalZ = 1001.f;
constexpr platform::Vec2 kCompletePlace{200.f, -500.f};
constexpr platform::Vec2 kBackLightPlaces[] = {{-200.f, 300.f}, {200.f, 400.f}, {50.f, 500.f}};

// A block an instant firing passes over.
bool untouchedBySkip(const BlockTypeTuto& b) {
    return b.m_eBlockType == BLOCK_EMPTY || b.m_eBlockType == BLOCK_DROP_OBJECT_1 ||
           b.m_eBlockType == BLOCK_DROP_OBJECT_2 || b.m_eBlockType == BLOCK_DROP_OBJECT_3 ||
           b.m_eSpecialType == kSpecialWaitingBomb;
}

// Column, row and bomb specials may take part in a run; waiting bombs and five-matches may not.
// Skip_BlockMove applies the same limits to a run's first cell, so the two must change together.
bool matchable(const BlockTypeTuto& b) {
    return b.m_eBlockType >= BLOCK_COLOR_1 && b.m_eBlockType <= BLOCK_BALLOON && b.m_eSpecialType != kSpecialWaitingBomb &&
           b.m_eSpecialType != SPECIAL_FIVE_MATCH;
}

// The x of the screen centre in the board's space.
float screenCentreX(const platform::Node* board) {
    // The centre is worked out in screen space and then taken through the board's own transform,
    // so the effects stay centred when the board is moved or scaled.
    platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size visible = rt.visibleSize();
    const platform::Vec2 centre = rt.visibleOrigin() + platform::Vec2(visible.width / 2.f, visible.height / 2.f);
    return board->toLocal(centre).x;
}

// The effect removes itself when it finishes, so callers keep no pointer to it. A file that gives
// no particles costs a log line and the caller carries on.
void addCompleteParticles(platform::Node* board, const char* file, const platform::Vec2& at) {
    platform::ParticleNode* fx = platform::ParticleNode::createFromFile(file);
    if (!fx) {
        platform::log("[PuzzlePlaytuto] complete animation: no particles %s", file);
        return;
    }
    fx->setAutoRemoveOnFinish(true);
    fx->setGlobalZOrder(kCompleteGlobalZ);
    fx->setPosition(at);
    board->addChild(fx, kZComplete);
}

// The nesting of the skips' refill and match passes; each pass counts itself while it runs.
int g_skipPasses = 0;
// The destructor takes the count back on each way out of Skip_BlockCreate, the early return
// included. Copying is forbidden because a copy would count down without having counted up.
struct SkipPass {
    SkipPass() { ++g_skipPasses; }
    ~SkipPass() { --g_skipPasses; }
    SkipPass(const SkipPass&) = delete;
    SkipPass& operator=(const SkipPass&) = delete;
};

}  // namespace

// ---- the instant ending -----------------------------------------------------------------------------

void PuzzlePlaytuto::Skip_EndGame() {
    // This must come before the sprites are removed: Make_SpecialBlockInfo returns at once for a
    // cell without a sprite, so no bonus special could be made afterwards.
    Make_SpecialBlock_GameSuccess_Quick();
    for (auto& row : m_Block) {
        for (BlockTypeTuto& b : row) {
            if (!b.m_pSprite) continue;
            // Stopped first so that no action still running on the block goes on after it has left
            // the board; the pointer is then cleared because the later passes test it before they
            // remove a sprite.
            b.m_pSprite->stopActions();
            b.m_pSprite->removeFromParent();
            b.m_pSprite = nullptr;
        }
    }
    Skip_BlockCreate();
}

// Turns the unused moves into line clearers on randomly chosen plain colour blocks. With a
// Move_Count of 20 and 15 moves made, at most five are placed; fewer when the board has fewer
// fitting blocks.
void PuzzlePlaytuto::Make_SpecialBlock_GameSuccess_Quick() {
    for (platform::Node* line : m_vecBonusLine) {
        if (line) line->removeFromParent();
    }
    m_vecBonusLine.clear();
    const MapDataLight* header = tutoHeader();
    // Without a level header the count is 0, and the loop below stops before it makes anything. A
    // negative count has the same effect.
    m_nRemainMoveCount = header ? header->Move_Count - m_UserMoveCount : 0;

    auto qualifies = [](const BlockTypeTuto& b) {
        return b.m_eBlockType >= BLOCK_COLOR_1 && b.m_eBlockType <= BLOCK_COLOR_6 && b.m_nTopType == 0 &&
               (b.m_eSpecialType == SPECIAL_NONE || b.m_eSpecialType == kSpecialOnItsWay);
    };
    std::vector<std::pair<int, int>> candidates;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (qualifies(m_Block[r][c])) candidates.emplace_back(c, r);
        }
    }
    // The shuffle draws indices from 0 to n - 1, which is no valid range when the list is empty.
    if (candidates.empty()) return;
    const int n = int(candidates.size());
    // Shuffles by exchanging random pairs; a draw of the same index twice changes nothing. Each
    // cell is listed once, so walking the list never picks a cell twice.
    for (int i = 0; i < kBonusSwaps; ++i) {
        const int a = platform::random::randInt(0, n - 1);
        const int b = platform::random::randInt(0, n - 1);
        std::swap(candidates[std::size_t(a)], candidates[std::size_t(b)]);
    }
    int made = 0;
    for (const auto& [col, row] : candidates) {
        if (made >= m_nRemainMoveCount) break;
        BlockTypeTuto& cell = m_Block[row][col];
        // Cells outside the level's shape are dropped here without using up a move.
        if (!m_bUseBlock[row][col] || !qualifies(cell)) continue;
        const int shape = platform::random::randInt(kFirstLineShape, kLastLineShape);
        // Shape 1 gives a column clearer and shape 2 a row clearer. The call also adds the
        // special's score: 200 while m_bEndingSpecialMake is set, otherwise 50.
        Make_SpecialBlockInfo(cell, shape, 0, 0, 0, true);
        ++made;
    }
}

// Drives the instant ending: fills the empty cells, fires the specials one at a time, and when
// none is left hands over to the match pass, then to the waiting bombs, and at last to the result
// screen. The match and bomb passes call back into it, so the ending is reached in the innermost
// call, and the outer ones just return.
void PuzzlePlaytuto::Skip_BlockCreate() {
    // Counts this pass before the test below, so 200 nested passes run and the 201st is turned
    // away.
    const SkipPass pass;
    if (g_skipPasses > kMaxSkipPasses) {
        platform::log("[PuzzlePlaytuto] Skip_BlockCreate: stopped after %d passes", kMaxSkipPasses);
        return;
    }
    // Goes round once per firing, so the cells a special emptied are filled before the next one
    // fires. The refill sets no special and each firing uses up at least one, so the rounds run
    // out.
    for (;;) {
        if (m_IsEnddingAction) m_nBlockKindCount = kEndingColours;
        // Keeps the random range valid when the kind count is zero or negative.
        const int kinds = std::max(1, m_nBlockKindCount);
        bool filled = false;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                BlockTypeTuto& b = m_Block[r][c];
                if (!m_bUseBlock[r][c] || b.m_eBlockType != BLOCK_EMPTY) continue;
                // Just the type is set. The block has no sprite, which is why the code that
                // empties cells checks the pointer first.
                b.m_eBlockType = platform::random::randInt(1, kinds);
                filled = true;
            }
        }
        bool fired = false;
        for (int r = 0; r < kRows && !fired; ++r) {
            for (int c = 0; c < kCols && !fired; ++c) {
                const int special = m_Block[r][c].m_eSpecialType;
                // Waiting bombs are left for Skip_boomCrash2, which runs once a pass finds nothing
                // to fill or fire.
                if (special == SPECIAL_NONE || special == kSpecialWaitingBomb || special == kSpecialOnItsWay) continue;
                Skip_SpecialCrash(m_Block[r][c], c, r);
                // Ends both scans: the firing may have emptied cells anywhere on the grid, so the
                // search starts afresh after the refill.
                fired = true;
            }
        }
        if (fired) continue;
        if (filled) {
            // Matches are looked for only after new blocks came in.
            Skip_BlockMove();
        } else if (getBlockCount(BLOCK_EMPTY, SPECIAL_BOTTOM_HIT_1) > 0) {
            Skip_boomCrash2();
        } else {
            ClearMap();
            // The flags below are cleared at once, so they are already false when the result call
            // runs a second later.
            run(act::sequence({act::wait(kResultUiWait), act::call([this] { Delay_Result_UI_Action(); })}));
            if (m_pStartLabel) m_pStartLabel->setVisible(false);
            m_IsEnddingAction = m_IsEnddingCrash = m_IsMakeEnding = m_IsStatueAction = false;
        }
        return;
    }
}

// Marks the runs over the whole grid first and empties them afterwards, so that a block taken out
// early cannot break a run not yet counted. It then raises the block score and refills. With
// m_nDeleteScore at 20, a plain run of three adds 60 in this pass and, if nothing fires in
// between, 75 in the next.
void PuzzlePlaytuto::Skip_BlockMove() {
    for (auto& row : m_bMatchChecked) std::fill(std::begin(row), std::end(row), false);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& b = m_Block[r][c];
            // Marked cells start no search of their own. The scan goes from low to high, so a run
            // across columns 2 to 5 is found from column 2 and the other three are passed over.
            if (!m_bUseBlock[r][c] || m_bMatchChecked[r][c]) continue;
            if (b.m_eBlockType < BLOCK_COLOR_1 || b.m_eBlockType > BLOCK_BALLOON) continue;
            if (b.m_eSpecialType == kSpecialWaitingBomb || b.m_eSpecialType == SPECIAL_FIVE_MATCH) continue;
            Skip_Check_Block(r, c);
        }
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            BlockTypeTuto& b = m_Block[r][c];
            // The mark is tested again at each cell because a special fired earlier in this loop
            // may have emptied cells further on and cleared their marks.
            if (!m_bMatchChecked[r][c] || b.m_eBlockType == BLOCK_EMPTY) continue;
            if (b.m_eSpecialType != SPECIAL_NONE) {
                // The firing empties this cell, scores it and clears its mark, so nothing more is
                // done for it here.
                Skip_SpecialCrash(b, c, r);
                continue;
            }
            if (b.m_pSprite) b.m_pSprite->removeFromParent();
            b = BlockTypeTuto();
            m_bMatchChecked[r][c] = false;
            m_Score += m_nDeleteScore;
        }
    }
    m_nDeleteScore += kDeleteScoreStep;
    Skip_BlockCreate();
}

// Takes the row first, unlike the other skip methods, which take the column first. Counts the run
// from this cell towards higher columns and higher rows, marks what matches and decides whether
// the shape leaves a special.
void PuzzlePlaytuto::Skip_Check_Block(int row, int col) {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) {
        platform::log("[PuzzlePlaytuto] Skip_Check_Block: no cell %d %d", col, row);
        return;
    }
    const int type = m_Block[row][col].m_eBlockType;
    // Only the upper bounds are tested, since the search starts inside the grid and never steps to
    // a lower index.
    auto sameRun = [&](int c, int r) {
        if (c >= kCols || r >= kRows || !m_bUseBlock[r][c]) return false;
        const BlockTypeTuto& b = m_Block[r][c];
        return b.m_eBlockType == type && matchable(b) && b.m_nTopType != kTopBox;
    };
    if (!sameRun(col, row)) return;
    int across = 1;
    while (sameRun(col + across, row)) ++across;
    int up = 1;
    while (sameRun(col, row + up)) ++up;
    if (across < kMinRun && up < kMinRun) return;

    // Each arm is marked only if it is long enough by itself: three across with two up marks the
    // three across and leaves the second block up alone.
    if (across >= kMinRun) {
        for (int i = 0; i < across; ++i) m_bMatchChecked[row][col + i] = true;
    }
    if (up >= kMinRun) {
        for (int i = 0; i < up; ++i) m_bMatchChecked[row + i][col] = true;
    }
    int special = SPECIAL_NONE;
    // The order decides mixed shapes: five across with three up gives a five-match, four across
    // with three up a bomb, and four across with two up a column clearer. Four across leaves a
    // column clearer and four up a row clearer, as for the shapes in kLooks.
    if (across >= kFiveRun || up >= kFiveRun) {
        special = SPECIAL_FIVE_MATCH;
    } else if (across >= kMinRun && up >= kMinRun) {
        special = SPECIAL_BOMB;
    } else if (across == kFourRun) {
        special = SPECIAL_COLUMN;
    } else if (up == kFourRun) {
        special = SPECIAL_ROW;
    }
    // The special stays on the run's first cell, which then is no longer matched.
    if (special != SPECIAL_NONE && m_Block[row][col].m_eSpecialType == SPECIAL_NONE) {
        // Only the record changes, without a picture or a score. Being unmarked, the cell survives
        // the clearing in Skip_BlockMove unless a firing strikes it, and Skip_BlockCreate fires it
        // later. A first cell that already was a special keeps its kind and its mark, and so fires
        // in this pass.
        m_Block[row][col].m_eSpecialType = special;
        m_bMatchChecked[row][col] = false;
    }
}

// Fires one special by the grid alone and recurses into the specials it strikes. Each call empties
// its own cell before it strikes, so the chain can be no deeper than the number of cells.
void PuzzlePlaytuto::Skip_SpecialCrash(BlockTypeTuto& cell, int col, int row) {
    // Kind and type are copied first because emptying the cell resets the very record that the
    // reference points at.
    const int special = cell.m_eSpecialType;
    const int type = cell.m_eBlockType;
    auto empty = [this](BlockTypeTuto& b, int c, int r) {
        if (b.m_pSprite) {
            b.m_pSprite->stopActions();
            b.m_pSprite->removeFromParent();
        }
        b = BlockTypeTuto();
        // Without this, Skip_BlockMove would still see a match mark on a cell that is already
        // gone.
        m_bMatchChecked[r][c] = false;
        m_Score += m_nDeleteScore;
    };
    // The firing block goes first, so a chain never comes back to it.
    empty(cell, col, row);

    // Cells outside the grid or the level's shape are ignored, so the shapes below need no bounds
    // of their own. A struck special fires with its own shape instead of just vanishing.
    auto strike = [&](int c, int r) {
        if (c < 0 || c >= kCols || r < 0 || r >= kRows || !m_bUseBlock[r][c]) return;
        BlockTypeTuto& b = m_Block[r][c];
        if (untouchedBySkip(b)) return;
        if (b.m_eSpecialType != SPECIAL_NONE && b.m_eSpecialType != kSpecialOnItsWay) {
            Skip_SpecialCrash(b, c, r);
        } else {
            empty(b, c, r);
        }
    };
    switch (special) {
        case SPECIAL_ROW:
            // Works outwards on both sides, far enough to cover the row from any column. From
            // column 2, the left side leaves the grid at d = 3 and strike ignores the rest.
            for (int d = 1; d < kCols; ++d) {
                strike(col - d, row);
                strike(col + d, row);
            }
            break;
        case SPECIAL_COLUMN:
            for (int d = 1; d < kRows; ++d) {
                strike(col, row - d);
                strike(col, row + d);
            }
            break;
        case SPECIAL_BOMB:
            for (int dr = -1; dr <= 1; ++dr) {
                // The centre is struck too, but it is already empty and so passed over.
                for (int dc = -1; dc <= 1; ++dc) strike(col + dc, row + dr);
            }
            break;
        case SPECIAL_FIVE_MATCH:
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    const BlockTypeTuto& b = m_Block[r][c];
                    // Clears the blocks of the five-match's own type, as no swap partner exists
                    // here. Other five-matches of that type are left to fire by themselves.
                    if (b.m_eBlockType == type && b.m_eSpecialType != SPECIAL_FIVE_MATCH) strike(c, r);
                }
            }
            break;
        // Any other kind, such as SPECIAL_FISH, clears just its own cell.
        default: break;
    }
    // Raised after the strikes, so a chained special raises the score for the rest of the outer
    // one's blocks. A chain of three firings adds 15 in all.
    m_nDeleteScore += kDeleteScoreStep;
}

// Blasts the three by three cells around each waiting bomb, the bomb included, then refills. Runs
// when no other special is left to fire, and ends in Skip_BlockCreate, which fills the emptied
// cells.
void PuzzlePlaytuto::Skip_boomCrash2() {
    // Listed before the first blast changes the grid. Neither a chain nor a neighbouring blast
    // removes a waiting bomb, so each listed one is still there when its turn comes.
    std::vector<std::pair<int, int>> centres;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (m_Block[r][c].m_eSpecialType == kSpecialWaitingBomb) centres.emplace_back(c, r);
        }
    }
    for (const auto& [col, row] : centres) {
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int c = col + dc;
                const int r = row + dr;
                if (c < 0 || c >= kCols || r < 0 || r >= kRows || !m_bUseBlock[r][c]) continue;
                BlockTypeTuto& b = m_Block[r][c];
                const bool centre = dc == 0 && dr == 0;
                // Also passes over cells that an earlier blast or a chain has emptied, so they are
                // not scored twice.
                if (b.m_eBlockType == BLOCK_EMPTY || b.m_eBlockType == BLOCK_DROP_OBJECT_1 ||
                    b.m_eBlockType == BLOCK_DROP_OBJECT_2 || b.m_eBlockType == BLOCK_DROP_OBJECT_3) {
                    continue;
                }
                if (!centre && b.m_eSpecialType != SPECIAL_NONE && b.m_eSpecialType != kSpecialWaitingBomb &&
                    b.m_eSpecialType != kSpecialOnItsWay) {
                    Skip_SpecialCrash(b, c, r);
                    continue;
                }
                if (!centre && b.m_eSpecialType == kSpecialWaitingBomb) continue;  // its own pass empties it
                if (b.m_pSprite) b.m_pSprite->removeFromParent();
                b = BlockTypeTuto();
                m_Score += m_nDeleteScore;
            }
        }
    }
    m_nDeleteScore += kDeleteScoreStep;
    Skip_BlockCreate();
}

// ---- the idle shimmer -------------------------------------------------------------------------------

void PuzzlePlaytuto::Action_Special_Block() {
    for (auto& row : m_Block) {
        for (BlockTypeTuto& b : row) {
            platform::SpriteNode* sprite = b.m_pSprite;
            if (!sprite || b.m_eSpecialType == SPECIAL_NONE || b.m_nTopType != 0) continue;
            // A separate random wait per block keeps the specials from moving in step.
            const float wait = kShimmerWait + kShimmerWaitSpread * platform::random::randReal01();
            platform::Action* body = nullptr;
            if (b.m_eSpecialType == SPECIAL_ROW || b.m_eSpecialType == SPECIAL_COLUMN) {
                const bool row = b.m_eSpecialType == SPECIAL_ROW;
                // One set of numbers serves both line clearers: the larger scale goes to x for a
                // row clearer and to y for a column clearer. The whole movement takes 1.3 seconds
                // after the random wait.
                auto scale = [row](float d, float a, float c) { return row ? act::scaleTo(d, a, c) : act::scaleTo(d, c, a); };
                body = act::sequence({act::wait(kShimmerLead), scale(0.1f, 0.57f, 0.47f),
                                      act::ease(EaseKind::SineOut, scale(0.4f, 0.65f, 0.45f)),
                                      act::ease(EaseKind::SineIn, scale(0.4f, 0.62f, 0.47f)),
                                      act::scaleTo(0.1f, kRestScale)});
            } else if (b.m_eSpecialType == SPECIAL_BOMB) {
                body = act::sequence({act::scaleTo(kPulseStep, kPulseHigh), act::scaleTo(kPulseStep, kPulseLow),
                                      act::scaleTo(kPulseStep, kPulseHigh), act::scaleTo(kPulseStep, kRestScale)});
            } else {
                // Rocks 10 degrees to each side and comes back upright, so a repeated call does
                // not build up a tilt.
                body = act::sequence({act::rotateTo(kPulseStep, -kRockAngle), act::rotateTo(kPulseStep, kRockAngle),
                                      act::rotateTo(kPulseStep, -kRockAngle), act::rotateTo(kPulseStep, 0.f),
                                      act::scaleTo(0.f, kRestScale)});
            }
            sprite->run(act::sequence({act::wait(wait), body}));
        }
    }
}

// ---- the completion effects -------------------------------------------------------------------------

void PuzzlePlaytuto::Play_CompleteAnimation() {
    const float cx = screenCentreX(this);
    // Only x is relative to the screen centre; y is a plain board coordinate. With the centre at
    // board x 360, the effect sits at (560, -500).
    addCompleteParticles(this, kCompleteFile, platform::Vec2(cx + kCompletePlace.x, kCompletePlace.y));
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(kCompleteSound, static_cast<long long>(kSoundInterval), false);
    }
}

void PuzzlePlaytuto::Play_BackLight1_CompleteAnimation() {
    const float cx = screenCentreX(this);
    // The three back lights share one particle file and differ in place alone; with the centre at
    // board x 360, this one sits at (160, 300).
    addCompleteParticles(this, kBackLightFile, platform::Vec2(cx + kBackLightPlaces[0].x, kBackLightPlaces[0].y));
}

void PuzzlePlaytuto::Play_BackLight2_CompleteAnimation() {
    const float cx = screenCentreX(this);
    addCompleteParticles(this, kBackLightFile, platform::Vec2(cx + kBackLightPlaces[1].x, kBackLightPlaces[1].y));
}

void PuzzlePlaytuto::Play_BackLight3_CompleteAnimation() {
    const float cx = screenCentreX(this);
    addCompleteParticles(this, kBackLightFile, platform::Vec2(cx + kBackLightPlaces[2].x, kBackLightPlaces[2].y));
}

void PuzzlePlaytuto::Play_Charicter_CompleteAnimation() { (void)screenCentreX(this); }
