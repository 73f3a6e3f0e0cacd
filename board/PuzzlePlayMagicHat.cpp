// The magic hat: wears down over three hits and throws colour-6 blocks on the third, as many as the
// level's colour-6 mission still needs; once that mission can be met without it, every hat is lidded.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

constexpr float kHatScale = 0.5f;
constexpr float kStep = 0.05f;
constexpr float kGlowFadeSeconds = 0.8f;
constexpr int kGlowZ = 2101;
constexpr int kMaxThrow = 3;
constexpr int kHatMissionKind = 168;
// The targets are put in random order by this many swaps.
constexpr int kTargetShuffleSwaps = 100;
constexpr int kColour6 = 6;
const char* const kLight1 = "Tag_Light_1";
const char* const kLight2 = "Tag_Light_2";
const char* const kLightMove = "Tag_Light_Move";
const char* const kCover = "Tag_Cover";
const char* const kThrownFrame = "block_basic0006.png";

void removeGlows(platform::Node* hat) {
    for (const char* name : {kLight1, kLight2, kLightMove}) {
        if (hat->childByName(name)) hat->removeChildByName(name, true);
    }
}

// The hat's timelines, once in the board (call-backs included) and once in world space for the
// glow copy: `unit` scales the distances, `rest` is the resting scale and `home` the resting point.
struct HatMotion {
    float unit = 1.f;
    float rest = kHatScale;
    platform::Vec2 home;

    platform::Vec2 by(float x, float y) const { return platform::Vec2(x * unit, y * unit); }

    // Scale by 1.1 x 0.9 while moving down by 3.5.
    platform::Action* squash() const {
        return act::together({act::scaleBy(kStep, 1.1f, 0.9f), act::moveBy(kStep, by(0.f, -3.5f))});
    }
    platform::Action* settle() const {
        return act::together({act::moveTo(kStep, home), act::scaleTo(kStep, rest)});
    }

    // 0.45 s: squash, stretch up, come down, squash, settle.
    platform::Action* wobble() const {
        return act::sequence({act::wait(kStep), squash(), act::wait(kStep),
                              act::together({act::scaleBy(kStep, 0.8f, 1.2f),
                                             act::ease(EaseKind::PowerOut, act::moveBy(kStep, by(0.f, 15.f)))}),
                              act::scaleTo(kStep, rest), act::ease(EaseKind::PowerIn, act::moveBy(kStep, by(0.f, -10.f))),
                              squash(), act::wait(kStep), settle()});
    }

    // The throw: a shake, a squash, the jump (with `atTop` at its height), a squash and the settle;
    // `atEnd` runs last.
    platform::Action* throwing(std::vector<platform::Action*> atTop, platform::Action* atEnd) const {
        std::vector<platform::Action*> steps = {
            act::wait(kStep),
            act::together({act::scaleBy(kStep, 1.05f, 0.95f), act::moveBy(kStep, by(0.f, -5.f)),
                           act::rotateBy(kStep, -5.f)}),
            act::together({act::scaleTo(kStep, rest), act::moveTo(kStep, home), act::rotateTo(kStep, 0.f)}),
            act::together({act::scaleBy(kStep, 1.05f, 0.95f), act::moveBy(2.f * kStep, by(0.f, -5.f)),
                           act::rotateTo(2.f * kStep, 10.f)}),
            act::together({act::scaleTo(2.f * kStep, rest), act::moveTo(2.f * kStep, home),
                           act::rotateTo(2.f * kStep, 0.f)}),
            act::wait(kStep),
            squash(),
            act::wait(kStep),
            act::together({act::scaleBy(2.f * kStep, 0.7f, 1.4f),
                           act::ease(EaseKind::PowerOut, act::moveBy(2.f * kStep, by(0.f, 25.f)))}),
        };
        for (platform::Action* a : atTop) steps.push_back(a);
        for (platform::Action* a :
             {act::scaleTo(2.f * kStep, rest), act::ease(EaseKind::PowerIn, act::moveBy(2.f * kStep, by(0.f, -20.f))),
              act::wait(kStep), squash(), act::wait(kStep), settle()}) {
            steps.push_back(a);
        }
        if (atEnd) steps.push_back(atEnd);
        return act::sequence(steps);
    }
};

}  // namespace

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
        platform::Action* wobble = motion.wobble();
        wobble->setTag(kTagMagicHatWobble);
        hat->run(wobble);
    }

    if (h == 2 || h == 1) {
        removeGlows(hat);
        const std::string look = h == 2 ? "block_special_magichat_02" : "block_special_magichat_03";
        const platform::Vec2 foot(hat->contentSize().width * 0.5f, 0.f);
        const std::pair<const char*, std::string> lights[] = {{kLight1, look + ".png"}, {kLight2, look + "_b.png"}};
        for (const auto& light : lights) {
            platform::SpriteNode* glow = platform::SpriteNode::createWithFrameName(light.second);
            if (!glow) {
                platform::log("[PuzzlePlay] Action_For_MagicHat: no frame %s", light.second.c_str());
                continue;
            }
            const bool first = light.first == kLight1;
            glow->setAnchorPoint(platform::Vec2(0.5f, 0.f));
            glow->setPosition(foot);
            glow->setOpacity(first ? 255 : 0);
            hat->addChild(glow, 0, light.first);
            glow->run(act::forever(first ? act::sequence({act::fadeOut(kGlowFadeSeconds), act::fadeIn(kGlowFadeSeconds)})
                                         : act::sequence({act::fadeIn(kGlowFadeSeconds), act::fadeOut(kGlowFadeSeconds)})));
        }
    } else if (h == 0) {
        b.Hp = 3;
        // The colour-6 blocks still wanted: the last colour-6 mission among the first three.
        int target = 0;
        int broken = 0;
        if (MapDataLight* head = header()) {
            for (std::size_t slot = 0; slot < 3; ++slot) {
                if (head->TargetTypeAt(slot) != kColour6) continue;
                target = head->TargetCountAt(slot);
                broken = BreakBlockCount[kColour6 - 1];
            }
        }
        const int standing = broken + Get_Block6_Count_For_MagicHat();
        const int flying = BreakBlockCount_After[kColour6 - 1];
        const int wanted = std::clamp(target - ThrowBlockCount - standing - flying, 0, kMaxThrow);
        const std::vector<platform::Vec2> targets = Get_PossibleIndexThrowBlock_For_MagicHat(wanted);
        ThrowBlockCount += int(targets.size());
        if (standing + flying + ThrowBlockCount >= target) IsCanBreakMagicHat = false;

        hat->setLocalZOrder(hat->localZOrder() + 1);
        platform::Action* throwing = motion.throwing(
            {act::call([this, row, col, targets] { CallFunc_Effect_For_MagicHat(row, col, targets); }),
             act::call([this, row, col] { Remove_Effect_For_MagicHat(row, col); })},
            act::call([this] { Create_Cover_For_MagicHat(); }));
        throwing->setTag(kTagMagicHatThrow);
        hat->run(throwing);

        // The glow copy follows the same timeline on the overlay layer and goes at its end.
        FxManager* fx = FxManager::PeekInstance();
        platform::SpriteNode* glow = fx ? platform::SpriteNode::createWithFrameName("block_special_magichat_01_b.png") : nullptr;
        if (glow) {
            const platform::Vec2 world = hat->parent() ? hat->parent()->toWorld(hat->position()) : toWorld(hat->position());
            HatMotion copy;
            copy.unit = scale();
            copy.rest = scale() * kHatScale;
            copy.home = fx->toLocal(world);
            glow->setPosition(copy.home);
            glow->setScale(copy.rest);
            fx->addChild(glow, kGlowZ);
            glow->run(copy.throwing({}, act::removeSelf()));
        } else {
            platform::log("[PuzzlePlay] Action_For_MagicHat: no glow copy for the throw");
        }
    }

    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect("Magic_Pop", 150, false);
}

int PuzzlePlay::Get_Block6_Count_For_MagicHat() const {
    int n = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (Blocks[r][c].Type == BLOCK_COLOR_6 && Blocks[r][c].Special == SPECIAL_NONE) ++n;
        }
    }
    return n;
}

std::vector<platform::Vec2> PuzzlePlay::Get_PossibleIndexThrowBlock_For_MagicHat(int count) {
    std::vector<platform::Vec2> found;
    FindBlockPos_at_MissionType(kHatMissionKind, found);
    board_cells::swapShuffle(found, kTargetShuffleSwaps);
    std::vector<platform::Vec2> out;
    for (const platform::Vec2& cell : found) {
        if (int(out.size()) >= count) break;
        const int c = int(cell.x);
        const int r = int(cell.y);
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
    if (platform::SpriteNode* s = Blocks[row][col].Sprite) s->setOpacity(0);
}

void PuzzlePlay::Remove_Effect_For_MagicHat(int row, int col) {
    if (!onBoard(col, row)) return;
    if (platform::SpriteNode* hat = Blocks[row][col].Sprite) removeGlows(hat);
}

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
            removeGlows(hat);
            const platform::Size size = hat->contentSize();
            lid->setPosition(platform::Vec2(size.width * 0.5f, size.height + 100.f));
            lid->setOpacity(0);
            hat->addChild(lid, 10, kCover);
            const platform::Vec2 shut(size.width * 0.5f, size.height - lid->contentSize().height * 0.5f);
            lid->run(act::sequence(
                {act::fadeIn(2.f * kStep), act::wait(2.f * kStep), act::ease(EaseKind::PowerOut, act::moveTo(0.3f, shut))}));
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
