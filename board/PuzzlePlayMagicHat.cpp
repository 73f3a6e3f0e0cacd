// The magic hat: wears down over three hits and throws colour-6 blocks on the third, as many as the
// level's colour-6 mission still needs; once that mission can be met without it, every hat is lidded.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/FixedObstacleTables.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace act = platform::act;
using platform::act::EaseKind;
using board_cells::onBoard;

namespace {

// The hat's resting scale and time step come from the shared table, so the lid's bounce below ends
// at the same size that a hit restores.
constexpr float kHatScale = fixed_obstacles::kHatScale;
constexpr float kStep = fixed_obstacles::kHatStep;
constexpr int kGlowZ = 2101;
// Upper limit for one throw; a mission that still needs 10 blocks gets 3 from this throw.
constexpr int kMaxThrow = 3;
constexpr int kHatMissionKind = 168;
// The targets are put in random order by this many swaps.
constexpr int kTargetShuffleSwaps = 100;
// This is the mission kind for colour 6 and, less one, its index in the break counters.
constexpr int kColour6 = 6;
const char* const kCover = fixed_obstacles::kHatCover;
const char* const kThrownFrame = "block_basic0006.png";

using fixed_obstacles::HatMotion;
using fixed_obstacles::RemoveHatLights;

}  // namespace

// Takes one hit off the hat. The first two hits wobble it and add lights. The third refills its
// hit points, works out how many colour-6 blocks to throw, reserves their cells at once and leaves
// the visible throw to a timed action. A refused hit returns before the hit points change and
// plays no sound.
void PuzzlePlay::Action_For_MagicHat(int row, int col) {
    if (!onBoard(col, row) || Blocks[row][col].Type != BLOCK_MAGIC_HAT) {
        platform::log("[PuzzlePlay] Action_For_MagicHat: no hat at row %d column %d", row, col);
        return;
    }
    BlockType& b = Blocks[row][col];
    platform::SpriteNode* hat = b.Sprite;
    if (!hat) {
        platform::log("[PuzzlePlay] Action_For_MagicHat: the hat at row %d column %d has no sprite", row, col);
        return;
    }
    // A hat still throwing or wobbling takes no hit.
    if (hat->actionByTag(kTagMagicHatThrow) || hat->actionByTag(kTagMagicHatWobble)) return;

    b.Hp -= 1;
    const int h = b.Hp;
    const platform::Vec2 centre = BlockPos[row][col];
    HatMotion motion;
    motion.home = centre;

    if (h > 0) {
        hat->setPosition(centre);
        hat->setScale(kHatScale);
        // The tag is what the check above looks for, so hits are refused while this action runs.
        platform::Action* wobble = motion.wobble();
        wobble->setTag(kTagMagicHatWobble);
        hat->run(wobble);
    }

    if (h == 2 || h == 1) {
        fixed_obstacles::AddHatLights(hat, h, "[PuzzlePlay] Action_For_MagicHat");
    } else if (h == 0) {
        // Refilled at once, so the hat can go through another three hits after the throw.
        b.Hp = 3;
        // The colour-6 blocks still wanted: the last colour-6 mission among the first three.
        int target = 0;
        int broken = 0;
        if (MapDataLight* head = header()) {
            for (std::size_t slot = 0; slot < 3; ++slot) {
                if (head->TargetTypeAt(slot) != kColour6) continue;
                target = head->TargetCountAt(slot);
                // Taken only together with a target: without a colour-6 mission both stay 0 and
                // nothing is thrown.
                broken = BreakBlockCount[kColour6 - 1];
            }
        }
        const int standing = broken + Get_Block6_Count_For_MagicHat();
        const int flying = BreakBlockCount_After[kColour6 - 1];
        // With target 20, 12 broken, 4 standing, 1 flying and 1 already thrown, 20 - 1 - 16 - 1
        // leaves 2 to throw. The clamp turns a surplus into 0.
        const int wanted = std::clamp(target - ThrowBlockCount - standing - flying, 0, kMaxThrow);
        const std::vector<platform::Vec2> targets = Get_PossibleIndexThrowBlock_For_MagicHat(wanted);
        // Counts the cells really found, not the number wanted. In the example above, two cells
        // raise the count to 3, and 16 + 1 + 3 reaches 20, so the hats close. With one cell the
        // sum is 19 and they stay open.
        ThrowBlockCount += int(targets.size());
        if (standing + flying + ThrowBlockCount >= target) IsCanBreakMagicHat = false;

        hat->setLocalZOrder(hat->localZOrder() + 1);
        // The lambdas hold their own copy of the target list, since the action runs after this
        // method has returned. The lid step comes as the closing action and acts only if the flag
        // was cleared above.
        platform::Action* throwing = motion.throwing(
            {act::call([this, row, col, targets] { CallFunc_Effect_For_MagicHat(row, col, targets); }),
             act::call([this, row, col] { Remove_Effect_For_MagicHat(row, col); })},
            {}, act::call([this] { Create_Cover_For_MagicHat(); }));
        throwing->setTag(kTagMagicHatThrow);
        hat->run(throwing);

        // The glow copy follows the same timeline on the overlay layer and goes at its end.
        FxManager* fx = FxManager::PeekInstance();
        platform::SpriteNode* glow = fx ? platform::SpriteNode::createWithFrameName("block_special_magichat_01_b.png") : nullptr;
        if (glow) {
            // The hat's position is in its parent's space, so it goes through world space to reach
            // the overlay's space.
            const platform::Vec2 world = hat->parent() ? hat->parent()->toWorld(hat->position()) : toWorld(hat->position());
            HatMotion copy;
            copy.unit = scale();
            copy.rest = scale() * kHatScale;
            copy.home = fx->toLocal(world);
            glow->setPosition(copy.home);
            glow->setScale(copy.rest);
            fx->addChild(glow, kGlowZ);
            // The copy gets no callbacks, so the blocks are thrown once, by the hat's own action.
            glow->run(copy.throwing({}, {}, act::removeSelf()));
        } else {
            platform::log("[PuzzlePlay] Action_For_MagicHat: no glow copy for the throw");
        }
    }

    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect("Magic_Pop", 150, false);
}

// Counts colour-6 blocks without a special. Those that carry one are left out of the sum that
// decides how many to throw.
int PuzzlePlay::Get_Block6_Count_For_MagicHat() const {
    int n = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (Blocks[r][c].Type == BLOCK_COLOR_6 && Blocks[r][c].Special == SPECIAL_NONE) ++n;
        }
    }
    return n;
}

// Picks up to count random cells among those found for the hat mission and reserves them right
// away. The result may be shorter than count, and is empty when count is 0. In the vectors x is
// the column and y the row.
std::vector<platform::Vec2> PuzzlePlay::Get_PossibleIndexThrowBlock_For_MagicHat(int count) {
    std::vector<platform::Vec2> found;
    FindBlockPos_at_MissionType(kHatMissionKind, found);
    board_cells::swapShuffle(found, kTargetShuffleSwaps);
    std::vector<platform::Vec2> out;
    for (const platform::Vec2& cell : found) {
        if (int(out.size()) >= count) break;
        const int c = int(cell.x);
        const int r = int(cell.y);
        // Locked before the throw is seen. The lock also makes fnBlockMissionScoreUpdate pass over
        // the cell when it weighs missile targets.
        BlockMoveLock[r][c] = true;
        out.push_back(cell);
        ThrowTargets.insert({c, r});
    }
    return out;
}

void PuzzlePlay::CallFunc_Effect_For_MagicHat(int row, int col, const std::vector<platform::Vec2>& targets) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] CallFunc_Effect_For_MagicHat: no cell row %d column %d", row, col);
        return;
    }
    FxManager* fx = FxManager::PeekInstance();
    platform::SpriteNode* hat = Blocks[row][col].Sprite;
    float layerScale = scale();
    if (hat && hat->parent()) {
        platform::Node* layer = hat->parent();
        // The effect gets its scale from the hat's layer and that layer's parent; without a hat
        // sprite the board's own scale stands in.
        layerScale = layer->scale() * (layer->parent() ? layer->parent()->scale() : 1.f);
    }
    const platform::Vec2 start = getWorldPos_at_MapXY(col, row) + platform::Vec2(0.f, 25.f);
    for (const platform::Vec2& cell : targets) {
        const int c = int(cell.x);
        const int r = int(cell.y);
        if (!onBoard(c, r)) {
            platform::log("[PuzzlePlay] CallFunc_Effect_For_MagicHat: no target cell %d %d", c, r);
            continue;
        }
        auto hide = [this, r, c] { HideOriginalBlock_For_MagicHat(r, c); };
        auto land = [this, r, c] { ChangeBlock6_For_MagicHat(r, c); };
        if (fx) {
            fx->MakeBlockEffectForMagicHat(start, getWorldPos_at_MapXY(c, r), kThrownFrame, 0.f, layerScale * 0.5f,
                                           hide, land);
        } else {
            // Without an effect manager both steps run at once, in this order, so the cell still
            // gets its change.
            hide();
            land();
        }
    }
}

void PuzzlePlay::HideOriginalBlock_For_MagicHat(int row, int col) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] HideOriginalBlock: no cell %d %d", col, row);
        return;
    }
    // The sprite is made transparent, not removed, so the block keeps its place in the grid.
    if (platform::SpriteNode* s = Blocks[row][col].Sprite) s->setOpacity(0);
}

void PuzzlePlay::Remove_Effect_For_MagicHat(int row, int col) {
    if (!onBoard(col, row)) return;
    if (platform::SpriteNode* hat = Blocks[row][col].Sprite) RemoveHatLights(hat);
}

// Runs at the end of a throw and lids the hats across the whole board, not just the one that
// threw. The named child marks a lidded hat, so a repeated call adds no second lid.
void PuzzlePlay::Create_Cover_For_MagicHat() {
    if (IsCanBreakMagicHat) return;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (Blocks[r][c].Type != BLOCK_MAGIC_HAT) continue;
            platform::SpriteNode* hat = Blocks[r][c].Sprite;
            if (!hat || hat->childByName(kCover)) continue;
            platform::SpriteNode* lid = platform::SpriteNode::createWithFrameName("block_special_magichat_04.png");
            if (!lid) {
                platform::log("[PuzzlePlay] Create_Cover_For_MagicHat: no lid frame");
                continue;
            }
            RemoveHatLights(hat);
            const platform::Size size = hat->contentSize();
            // Positions are in the hat's own space. For a hat 120 high and a lid 40 high, the lid
            // appears at y 220 and drops to y 100.
            lid->setPosition(platform::Vec2(size.width * 0.5f, size.height + 100.f));
            lid->setOpacity(0);
            hat->addChild(lid, 10, kCover);
            const platform::Vec2 shut(size.width * 0.5f, size.height - lid->contentSize().height * 0.5f);
            lid->run(act::sequence(
                {act::fadeIn(2.f * kStep), act::wait(2.f * kStep), act::ease(EaseKind::PowerOut, act::moveTo(0.3f, shut))}));
            // The two moves add up to 10 upwards and the relative scales distort the hat, so the
            // absolute scaleTo and moveTo steps are needed to bring it back to its resting size
            // and cell.
            hat->run(act::sequence({
                act::wait(0.5f),
                act::together({act::scaleBy(kStep, 1.1f, 0.9f), act::moveBy(kStep, platform::Vec2(0.f, -5.f))}),
                act::wait(kStep),
                act::together({act::sequence({act::scaleBy(2.f * kStep, 0.8f, 1.2f), act::scaleTo(kStep, kHatScale),
                                              act::scaleBy(kStep, 1.1f, 0.9f), act::scaleTo(kStep, kHatScale)}),
                               act::moveBy(2.f * kStep, platform::Vec2(0.f, 15.f))}),
                act::wait(kStep),
                act::moveTo(kStep, BlockPos[r][c]),
            }));
        }
    }
}
