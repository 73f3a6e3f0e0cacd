// The demo board's three in-game items: the start of an item on the selected cell (touches locked,
// the effect and the fall scheduled, the icon shown at once), the icon shows, and the effects.
//
// Timings from the start of an item:
//   item 1 (hammer): effect at 2.6 s, fall at 2.9 s;
//   item 2 (cross):  effect at 2.0 s, fall at 2.3 s;
//   item 3 (colour): effect at 1.9 s, the colour clear starts its own fall.
//
// Invariants:
// - an item starts only on a cell of the grid, and item 3 only on a block of type 1 to 7 without
//   a top object; a refused start logs and locks nothing;
// - the touches stay locked from the start until the effect has run; every effect ends by clearing
//   the selection (cell, direction, both selected sprites) and the lock;
// - the shows only draw: counting, hitting and the fall belong to the effects and the scheduled
//   fall (tag kTagFallStart);
// - every icon carries the bubble trail and plays "Growing Bubbles" with the 150 ms guard.
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "common/SoundManager.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
using act::EaseKind;
using board_geometry::inGrid;

namespace {

constexpr int kHammer = 1;
constexpr int kCross = 2;
constexpr int kColourClear = 3;

// When the effect and the fall of each item run, from the item's start.
constexpr float kHammerEffectAt = 2.6f;
constexpr float kHammerFallAt = 2.9f;
constexpr float kCrossEffectAt = 2.0f;
constexpr float kCrossFallAt = 2.3f;
constexpr float kColourEffectAt = 1.9f;

// The cross's two stripes and clears: the row at once, the column 0.3 s later.
constexpr int kAcross = 0;
constexpr int kDown = 1;
constexpr float kDownDelay = 0.3f;

// What every icon carries.
constexpr const char* kTrailFile = "Particles/bubble_gun_effect.plist";
constexpr const char* kIconSound = "Growing Bubbles";
constexpr int kIconZ = 10000;
constexpr int kEffectZ = 10001;
constexpr int kTrailZ = 1000;
constexpr float kIconStartScale = 0.5f;

// Item 1: the hammer flies above the cell, tips over and the hit plays on the cell.
constexpr const char* kHammerIcon = "eff_play_item_icon1.png";
constexpr const char* kHammerHitFirst = "eff_play_item_icon1_13.png";
constexpr const char* kHammerPuffs[] = {"eff_play_item_icon1_fog01.png", "eff_play_item_icon1_fog02.png"};
constexpr float kHammerFlight = 1.35f;
constexpr float kHammerRock = 5.f;
constexpr float kHammerTip = 60.f;
constexpr float kHammerTipTime = 0.6f;
constexpr float kHammerBackTime = 0.2f;
constexpr float kHammerLift = board_geometry::kPitchY * 0.5f;  // "just above the cell"
constexpr float kHammerFrameTime = 0.05f;
constexpr float kPuffTime = 0.4f;
constexpr float kPuffScale = 1.5f;

// Item 2: the cross flies to the cell, shakes and fades, and a flash grows out of the cell.
constexpr const char* kCrossIcon = "eff_play_item_icon2.png";
constexpr const char* kCrossFlash = "eff_play_item_icon2_01.png";
constexpr float kCrossFlight = 1.35f;
constexpr float kCrossGrowTime = 0.8f;
constexpr float kCrossGrowScale = 2.f;
constexpr float kCrossLandScale = 0.75f;
constexpr float kCrossRock = 8.f;
constexpr float kCrossShake = 3.f;
constexpr int kCrossShakeSteps = 10;
constexpr float kCrossShakeStep = 0.05f;
constexpr float kCrossFadeTime = 0.15f;
constexpr float kFlashStartScale = 0.1f;
constexpr float kFlashMidScale = 4.f;
constexpr float kFlashEndScale = 10.f;
constexpr float kFlashInTime = 0.15f;
constexpr float kFlashOutTime = 0.2f;

// Item 3: the icon flies to a fixed screen point, tips and back; the colour clear starts there.
constexpr const char* kColourIcon = "eff_play_item_icon3_01.png";
constexpr float kColourFlight = 1.95f;
constexpr float kColourRock = 8.f;
constexpr float kColourTip = 30.f;
constexpr float kColourTipTime = 0.2f;
constexpr float kColourPointX = 0.5f;       // of the visible width
constexpr float kColourPointY = 2.f / 3.f;  // of the visible height

// The rocking of a flight: `swings` turns between +deg and -deg filling `time`, then upright.
platform::Action* rocking(float time, float deg, int swings) {
    std::vector<platform::Action*> steps;
    const float step = time / float(swings + 1);
    for (int i = 0; i < swings; ++i) steps.push_back(act::rotateTo(step, i % 2 == 0 ? deg : -deg));
    steps.push_back(act::rotateTo(step, 0.f));
    return act::sequence(steps);
}

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(name, static_cast<long long>(PuzzlePlaytuto::kSoundInterval), false);
    }
}

// A show sprite on the board, or null (logged) when its frame is missing.
platform::SpriteNode* addShowSprite(platform::Node& board, const char* frame, int z) {
    platform::SpriteNode* s = platform::SpriteNode::createWithFrameName(frame);
    if (!s) {
        platform::log("[PuzzlePlaytuto] item show: no frame %s", frame);
        return nullptr;
    }
    board.addChild(s, z);
    return s;
}

// An icon at the board's origin with its trail, and its sound.
platform::SpriteNode* addIcon(platform::Node& board, const char* frame) {
    platform::SpriteNode* icon = addShowSprite(board, frame, kIconZ);
    if (!icon) return nullptr;
    icon->setPosition(platform::Vec2(0.f, 0.f));
    icon->setScale(kIconStartScale);
    if (platform::ParticleNode* trail = platform::ParticleNode::createFromFile(kTrailFile)) {
        trail->setAutoRemoveOnFinish(true);
        const platform::Size& size = icon->contentSize();
        trail->setPosition(size.width * 0.5f, size.height * 0.5f);
        icon->addChild(trail, kTrailZ);
    } else {
        platform::log("[PuzzlePlaytuto] item show: no particles %s", kTrailFile);
    }
    playSound(kIconSound);
    return icon;
}

// The screen point item 3 flies to, in the board's coordinates.
platform::Vec2 colourClearPoint(const platform::Node& board) {
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size visible = rt.visibleSize();
    return board.toLocal(rt.visibleOrigin() +
                         platform::Vec2(visible.width * kColourPointX, visible.height * kColourPointY));
}

}  // namespace

// ---- the start ----------------------------------------------------------------------------------

bool PuzzlePlaytuto::startItemOnSelectedCell() {
    const int item = m_UseItemIndex;
    const int col = m_SelectPos[0];
    const int row = m_SelectPos[1];
    if (item < kHammer || item > kColourClear || !inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] item %d cannot be used on %d %d", item, col, row);
        return false;
    }
    if (item == kColourClear) {
        const BlockTypeTuto& b = m_Block[row][col];
        if (b.m_eBlockType < BLOCK_COLOR_1 || b.m_eBlockType > BLOCK_BALLOON || b.m_nTopType != 0) {
            platform::log("[PuzzlePlaytuto] item 3 needs a colour block without a cover, not %d on %d %d",
                          b.m_eBlockType, col, row);
            return false;
        }
    }
    m_bTouchLock = true;
    switch (item) {
        case kHammer:
            run(act::sequence({act::wait(kHammerEffectAt), act::call([this] { Play_Item_Action_1(); })}));
            runTaggedFall(kHammerFallAt, true);
            Make_ItemUseAction_1();
            break;
        case kCross:
            run(act::sequence({act::wait(kCrossEffectAt), act::call([this] { Play_Item_Action_2(); })}));
            runTaggedFall(kCrossFallAt, true);
            Make_ItemUseAction_2();
            break;
        default:
            run(act::sequence({act::wait(kColourEffectAt), act::call([this] { Play_Item_Action_3(); })}));
            Make_ItemUseAction_3();
            break;
    }
    return true;
}

void PuzzlePlaytuto::finishItemUse() {
    m_SelectPos[0] = m_SelectPos[1] = 0;
    m_nMoveDirection = 0;
    m_pSelectSprite = nullptr;
    m_pSelectSprite2 = nullptr;
    m_bTouchLock = false;
}

// ---- the shows ----------------------------------------------------------------------------------

void PuzzlePlaytuto::Make_ItemUseAction_1() {
    if (!inGrid(m_SelectPos[0], m_SelectPos[1])) return;
    const platform::Vec2 cell = m_posCell[m_SelectPos[1]][m_SelectPos[0]];
    if (platform::SpriteNode* icon = addIcon(*this, kHammerIcon)) {
        const float tipped = kHammerFlight + kHammerTipTime + kHammerBackTime;
        icon->run(act::sequence(
            {act::together({act::ease(EaseKind::SineOut, act::moveTo(kHammerFlight, cell + platform::Vec2(0.f, kHammerLift))),
                            act::scaleTo(kHammerFlight, 1.f), rocking(kHammerFlight, kHammerRock, 4)}),
             act::ease(EaseKind::SineIn, act::rotateTo(kHammerTipTime, kHammerTip)),
             act::ease(EaseKind::SineOut, act::rotateTo(kHammerBackTime, 0.f)), act::wait(kHammerEffectAt - tipped),
             act::removeSelf()}));
    }
    // The hit on the cell: its first frame, then the board's eleven frames.
    if (platform::SpriteNode* hit = addShowSprite(*this, kHammerHitFirst, kEffectZ)) {
        hit->setPosition(cell);
        hit->setVisible(false);
        std::vector<platform::Frame*> frames;
        for (const auto& frame : m_vecItemIconFrame) frames.push_back(frame.get());
        std::vector<platform::Action*> steps{act::wait(kHammerEffectAt), act::show(), act::wait(kHammerFrameTime)};
        if (platform::FrameAnimation* animation = platform::FrameAnimation::create(frames, kHammerFrameTime)) {
            steps.push_back(act::frames(animation));
        }
        steps.push_back(act::removeSelf());
        hit->run(act::sequence(steps));
    }
    for (const char* frame : kHammerPuffs) {
        platform::SpriteNode* puff = addShowSprite(*this, frame, kEffectZ);
        if (!puff) continue;
        puff->setPosition(cell);
        puff->setVisible(false);
        puff->run(act::sequence({act::wait(kHammerEffectAt), act::show(),
                                 act::together({act::ease(EaseKind::SineOut, act::scaleTo(kPuffTime, kPuffScale)),
                                                act::fadeOut(kPuffTime)}),
                                 act::removeSelf()}));
    }
}

void PuzzlePlaytuto::Make_ItemUseAction_2() {
    if (!inGrid(m_SelectPos[0], m_SelectPos[1])) return;
    const platform::Vec2 cell = m_posCell[m_SelectPos[1]][m_SelectPos[0]];
    if (platform::SpriteNode* icon = addIcon(*this, kCrossIcon)) {
        std::vector<platform::Action*> shake;
        for (int i = 0; i < kCrossShakeSteps; ++i) {
            const float d = i % 2 == 0 ? kCrossShake : -kCrossShake;
            shake.push_back(act::moveTo(kCrossShakeStep, cell + platform::Vec2(d, 0.f)));
        }
        shake.push_back(act::moveTo(kCrossShakeStep, cell));
        icon->run(act::sequence(
            {act::together({act::ease(EaseKind::SineOut, act::moveTo(kCrossFlight, cell)),
                            act::sequence({act::ease(EaseKind::SineOut, act::scaleTo(kCrossGrowTime, kCrossGrowScale)),
                                           act::scaleTo(kCrossFlight - kCrossGrowTime, kCrossLandScale)}),
                            rocking(kCrossFlight, kCrossRock, 4)}),
             act::sequence(shake), act::fadeOut(kCrossFadeTime), act::removeSelf()}));
    }
    if (platform::SpriteNode* flash = addShowSprite(*this, kCrossFlash, kEffectZ)) {
        flash->setPosition(cell);
        flash->setOpacity(0);
        flash->setScale(kFlashStartScale);
        flash->run(act::sequence(
            {act::wait(kCrossEffectAt - kFlashInTime),
             act::together({act::ease(EaseKind::SineOut, act::scaleTo(kFlashInTime, kFlashMidScale)), act::fadeIn(kFlashInTime)}),
             act::together({act::ease(EaseKind::SineIn, act::scaleTo(kFlashOutTime, kFlashEndScale)),
                            act::fadeOut(kFlashOutTime)}),
             act::removeSelf()}));
    }
}

void PuzzlePlaytuto::Make_ItemUseAction_3() {
    platform::SpriteNode* icon = addIcon(*this, kColourIcon);
    if (!icon) return;
    const float third = kColourFlight / 3.f;
    icon->run(act::sequence(
        {act::together({act::ease(EaseKind::SineOut, act::moveTo(kColourFlight, colourClearPoint(*this))),
                        act::sequence({act::scaleTo(third, 2.f), act::scaleTo(third, 0.8f), act::scaleTo(third, 1.f)}),
                        rocking(kColourFlight, kColourRock, 6)}),
         act::rotateTo(kColourTipTime, kColourTip), act::rotateTo(kColourTipTime, 0.f), act::removeSelf()}));
}

// ---- the effects --------------------------------------------------------------------------------

void PuzzlePlaytuto::Play_Item_Action_1() {
    const int col = m_SelectPos[0];
    const int row = m_SelectPos[1];
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Play_Item_Action_1: no cell %d %d", col, row);
        finishItemUse();
        return;
    }
    CrashBlock_at_Point(col, row, 0.f);
    m_UseItemCount_1 += 1;
    playSound("BigBalloon");
    finishItemUse();
}

void PuzzlePlaytuto::Play_Item_Action_2() {
    const int col = m_SelectPos[0];
    const int row = m_SelectPos[1];
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Play_Item_Action_2: no cell %d %d", col, row);
        finishItemUse();
        return;
    }
    Create_Eff_Stripe(col, row, kAcross, 0.f, false);
    Create_Eff_Stripe(col, row, kDown, kDownDelay, false);
    CrashBlock_at_Point(col, row, 0.f);
    Width_Crash(col, row, 0.f);
    Height_Crash(col, row, kDownDelay);
    m_UseItemCount_2 += 1;
    finishItemUse();
}

void PuzzlePlaytuto::Play_Item_Action_3() {
    const int col = m_SelectPos[0];
    const int row = m_SelectPos[1];
    const int colour = inGrid(col, row) ? m_Block[row][col].m_eBlockType : BLOCK_EMPTY;
    FiveMatchBlock_Action(ENUM_BLOCK_TYPE(colour), colourClearPoint(*this));
    m_UseItemCount_3 += 1;
    Action_Quake();
    finishItemUse();
}
