// Making the demo board's specials: the special a shape earns (Make_SpecialBlockInfo), the gather of
// the matched blocks into it, the swap highlight on a cell and the debug aid that makes a random
// special.
//
// Invariants:
// - The cell's block type never changes: a special keeps its colour, only its picture and
//   m_eSpecialType change. The new picture replaces the old sprite in the record in the same step,
//   so the record never points at a sprite that left the board; when the picture cannot be made the
//   old sprite stays.
// - Every call pops the cell's sprite, also for a shape code that makes nothing.
// - The gather copies and the flash are the board's effects: they remove themselves through
//   Remove_Delete_Effect and are never referenced by a record.
#include <cstdio>
#include <string>
#include <vector>

#include "common/SoundManager.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
using platform::act::EaseKind;

namespace {

constexpr const char* kSpecialSound = "Special";
constexpr float kBlockScale = 0.5f;
constexpr int kZBlock = 10;

// One shape code's special: its kind, its picture and the score it adds.
struct SpecialLook {
    int special;
    const char* frame;
    int score;
};
constexpr int kFirstShape = 1;
constexpr int kLastShape = 5;
constexpr SpecialLook kLooks[] = {
    {SPECIAL_COLUMN, "block_vec_rocket0000.png", 50},  // 1 four across
    {SPECIAL_ROW, "block_vec_rocket0003.png", 50},     // 2 four up
    {SPECIAL_BOMB, "block_bomb0000.png", 100},         // 3 crossing lines
    {SPECIAL_FIVE_MATCH, "block_spe.png", 200},        // 4 five in a line
    {SPECIAL_FISH, "block_rocket0000.png", 50},        // 5 a square
};
constexpr int kEndingClearerScore = 200;  // a clearer made by the ending bonus

// The five-match's front glow: additive, fading out and in for ever.
constexpr const char* kFiveFrontFrame = "eff_block_spe_front.png";
constexpr float kFrontFadeOut = 0.3f;
constexpr float kFrontDark = 0.5f;
constexpr float kFrontFadeIn = 0.2f;
constexpr float kFrontLit = 0.2f;

// The flash over a new special.
constexpr const char* kFlashFrame = "eff_union.png";
constexpr float kFlashScale = 2.f;
constexpr int kZFlash = 10000;
constexpr float kFlashStep = 0.1f;
constexpr std::uint8_t kFlashLow = 50;
constexpr std::uint8_t kFlashHigh = 255;
constexpr unsigned kFlashTimes = 5;

// The bomb's blinking spark.
constexpr const char* kBombSparkFrame = "eff_block_bomb.png";
constexpr int kZBombSpark = 1;
constexpr float kBombBlink = 0.2f;

// The pop of every call.
constexpr float kPopScale = 1.5f;
constexpr float kPopTime = 0.4f;

// The gather of the matched blocks.
constexpr int kZGatherOwn = 12;
constexpr int kZGatherOther = 11;
constexpr float kGatherSwell = 0.665f;
constexpr float kGatherSwellTime = 0.05f;
constexpr float kGatherMoveTime = 0.2f;

// The swap highlight.
constexpr const char* kRingFrame = "eff_move_circle0001.png";
constexpr int kZRing = 30;
constexpr float kRingFrameTime = 0.02f;
constexpr const char* kSelectParticles = "Particles/block_select.plist";
constexpr int kZSelectParticles = 10000;

// The debug aid.
constexpr int kCheatShapes = 4;  // column clearer, row clearer, bomb, five-match

using board_geometry::inGrid;

platform::SpriteNode* makeSprite(const char* frame) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) platform::log("[PuzzlePlaytuto] no sprite frame %s", frame);
    return sprite;
}

platform::Vec2 centreOf(const platform::Node* node) {
    const platform::Size& size = node->contentSize();
    return platform::Vec2(size.width * 0.5f, size.height * 0.5f);
}

// The frame a gather copy shows for a block type.
std::string gatherFrame(int type) {
    if (type >= BLOCK_COLOR_1 && type <= BLOCK_COLOR_6) {
        char name[32];
        std::snprintf(name, sizeof(name), "block_basic%04d.png", type);
        return name;
    }
    if (type == BLOCK_BALLOON) return "block_special_balloon.png";
    return "block_basic0001.png";
}

}  // namespace

// ---- the special of a shape -----------------------------------------------------------------------

void PuzzlePlaytuto::Make_SpecialBlockInfo(BlockTypeTuto& cell, int shapeCode, int, int, int noFlash, bool) {
    if (!cell.m_pSprite) return;
    if (shapeCode >= kFirstShape && shapeCode <= kLastShape) {
        const SpecialLook& look = kLooks[shapeCode - kFirstShape];
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->PlaySoundEffect(kSpecialSound, static_cast<long long>(kSoundInterval), false);
        }
        cell.m_eSpecialType = look.special;
        if (platform::SpriteNode* made = makeSprite(look.frame)) {
            platform::SpriteNode* old = cell.m_pSprite;
            const platform::Vec2 at = old->position();
            old->removeFromParent();
            made->setPosition(at);
            made->setScale(kBlockScale);
            addChild(made, kZBlock);
            cell.m_pSprite = made;
        }
        const bool clearer = look.special == SPECIAL_ROW || look.special == SPECIAL_COLUMN;
        m_Score += clearer && m_bEndingSpecialMake ? kEndingClearerScore : look.score;

        platform::SpriteNode* picture = cell.m_pSprite;
        if (look.special == SPECIAL_FIVE_MATCH) {
            if (platform::SpriteNode* front = makeSprite(kFiveFrontFrame)) {
                front->setPosition(centreOf(picture));
                front->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
                picture->addChild(front);
                front->run(act::forever(act::sequence({act::fadeOut(kFrontFadeOut), act::wait(kFrontDark),
                                                       act::fadeIn(kFrontFadeIn), act::wait(kFrontLit)})));
            }
        }
        if (noFlash == 0) {
            if (platform::SpriteNode* flash = makeSprite(kFlashFrame)) {
                flash->setPosition(centreOf(picture));
                flash->setScale(kFlashScale);
                picture->addChild(flash, kZFlash);
                flash->run(act::sequence(
                    {act::repeat(act::sequence({act::fadeTo(kFlashStep, kFlashLow), act::fadeTo(kFlashStep, kFlashHigh)}),
                                 kFlashTimes),
                     act::call([this, flash] { Remove_Delete_Effect(flash); })}));
            }
        }
        if (look.special == SPECIAL_BOMB) {
            if (platform::SpriteNode* spark = makeSprite(kBombSparkFrame)) {
                spark->setPosition(centreOf(picture));
                picture->addChild(spark, kZBombSpark);
                spark->run(act::forever(
                    act::sequence({act::show(), act::wait(kBombBlink), act::hide(), act::wait(kBombBlink)})));
            }
        }
    }
    platform::SpriteNode* sprite = cell.m_pSprite;
    const float scale = sprite->scale();
    sprite->run(act::sequence({act::ease(EaseKind::SineIn, act::scaleTo(kPopTime, scale * kPopScale)),
                               act::ease(EaseKind::SineOut, act::scaleTo(kPopTime, scale))}));
}

// ---- the gather --------------------------------------------------------------------------------------

void PuzzlePlaytuto::Make_SpecialBlock_Action(int type, int col, int row, int targetCol, int targetRow) {
    if (!inGrid(col, row) || !inGrid(targetCol, targetRow)) {
        platform::log("[PuzzlePlaytuto] Make_SpecialBlock_Action: no cell %d %d or %d %d", col, row, targetCol,
                      targetRow);
        return;
    }
    const std::string frame = gatherFrame(type);
    platform::SpriteNode* copy = makeSprite(frame.c_str());
    if (!copy) return;
    copy->setScale(kBlockScale);
    copy->setVisible(true);
    copy->setPosition(m_posCell[row][col]);
    addChild(copy, col == targetCol && row == targetRow ? kZGatherOwn : kZGatherOther);
    copy->run(act::sequence({act::scaleTo(kGatherSwellTime, kGatherSwell),
                             act::moveTo(kGatherMoveTime, m_posCell[targetRow][targetCol]),
                             act::call([this, copy] { Remove_Delete_Effect(copy); })}));
}

// ---- the swap highlight ------------------------------------------------------------------------------

void PuzzlePlaytuto::Make_Effect_Blocks(int col, int row) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Make_Effect_Blocks: no cell %d %d", col, row);
        return;
    }
    const int type = m_Block[row][col].m_eBlockType;
    if (type < BLOCK_COLOR_1 || type > BLOCK_COLOR_6) return;
    const platform::Vec2 centre = m_posCell[row][col];
    if (platform::SpriteNode* ring = makeSprite(kRingFrame)) {
        ring->setPosition(centre);
        ring->setBlend(platform::blend::kOneMinusDstColor, platform::blend::kOne);
        addChild(ring, kZRing);
        std::vector<platform::Frame*> frames;
        for (const auto& f : m_vecMoveCircleFrame) {
            if (f) frames.push_back(f.get());
        }
        std::vector<platform::Action*> steps;
        if (platform::FrameAnimation* anim = platform::FrameAnimation::create(frames, kRingFrameTime)) {
            steps.push_back(act::frames(anim));
        }
        steps.push_back(act::removeSelf());
        ring->run(act::sequence(steps));
    }
    if (platform::ParticleNode* sparks = platform::ParticleNode::createFromFile(kSelectParticles)) {
        sparks->setPosition(centre);
        sparks->setAutoRemoveOnFinish(true);
        addChild(sparks, kZSelectParticles);
    } else {
        platform::log("[PuzzlePlaytuto] Make_Effect_Blocks: no particles %s", kSelectParticles);
    }
}

// ---- the debug aid ------------------------------------------------------------------------------------

void PuzzlePlaytuto::Cheat_Make_Block() {
    auto fits = [this](int c, int r) {
        const BlockTypeTuto& b = m_Block[r][c];
        return b.m_eBlockType >= BLOCK_COLOR_1 && b.m_eBlockType <= BLOCK_BALLOON && b.m_nTopType == 0;
    };
    // The draws below end only when some cell fits.
    bool any = false;
    for (int r = 0; r < kRows && !any; ++r) {
        for (int c = 0; c < kCols && !any; ++c) any = fits(c, r);
    }
    if (!any) {
        platform::log("[PuzzlePlaytuto] Cheat_Make_Block: no plain block to turn into a special");
        return;
    }
    int col = 0;
    int row = 0;
    do {
        col = platform::random::randInt(0, kCols - 1);
        row = platform::random::randInt(0, kRows - 1);
    } while (!fits(col, row));
    const int shapeCode = platform::random::randInt(1, kCheatShapes);
    MatchAble_Action_AllStop();
    Make_SpecialBlockInfo(m_Block[row][col], shapeCode, 0, 0, 0, false);
}
