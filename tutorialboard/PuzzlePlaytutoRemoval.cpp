// Block removal on the demo board and the hits of a match on its neighbours.
//
// A removal empties the cell's record at the moment of the request: from then on the cell counts
// as empty for matching, falling and refill, while the old sprite only plays its shrink on its own
// and, delay + 0.3 s later, leaves a star emitter behind and hits the cell's bottom layer once.
// What stands on or in the cell decides first: a box or a web on top takes the hit instead of the
// block, and the obstacles that stay (the post box, the big blocks, the magic hat, the vase) take
// their own hit and keep their record untouched.
//
// Invariants:
// - the record of a removed cell is reset before anything is scheduled, so a second request on the
//   same cell finds no sprite and does nothing more;
// - every call-back that outlives the request carries its cell by value; a collect call-back run
//   on the root layer keeps the board alive until it has run;
// - every sound plays with the 150 ms guard and keeps no id;
// - cells outside the 9 x 9 grid are left alone (no record is read or written for them).
#include "tutorialboard/PuzzlePlaytuto.h"

#include <algorithm>
#include <vector>

#include "app/GameManager.h"
#include "board/BoardActions.h"
#include "board/BoardGeometry.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/particle.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using act::EaseKind;

namespace {

// Top kinds of a cell record.
constexpr int kTopWeb = 1;
constexpr int kTopBox = 2;
constexpr const char* kWebChild = "Spider";
constexpr const char* kBubbleChild = "Bubble";

// The removal: the block's shrink and the flash copy drawn over it.
constexpr float kShrinkTime = 0.3f;
constexpr float kBlockScale = 0.5f;
constexpr float kFlashSoundLead = 0.1f;  // the flash waits delay + this before "Crunch_Remove"
constexpr float kFlashFadeTime = 0.1f;
constexpr float kFlashHoldTime = 0.1f;
constexpr std::uint8_t kFlashOpacity = 100;
constexpr int kZFlash = 100;

// The bubble-gun charge of the stage-7 demonstration.
constexpr int kBubbleStage = 7;
constexpr int kBubbleTutoIndex = 1;
constexpr int kBubbleFullCharge = 15;

// The star emitter left where a removed block was.
constexpr int kZStars = 10000;
constexpr int kStarRoom = 1;
constexpr int kStarTotal = 8;
constexpr float kStarDuration = 0.23f;
constexpr float kStarLife = 0.3f;
constexpr float kStarLifeVar = 0.1f;
constexpr float kStarAngle = 96.f;
constexpr float kStarAngleVar = 180.f;
constexpr float kStarGravityY = 40.f;
constexpr float kStarSpeed = 10.f;
constexpr float kStarPosVar = 20.f;
constexpr float kStarSize = 10.f;
constexpr float kStarSizeVar = 10.f;
constexpr float kStarAlpha = 0.5f;
constexpr const char* kStarTexture = "Particles/Mission_Starbubble.png";

// The two sparks of a blast hit.
constexpr const char* kSparkFrame = "eff_bomb_f_3.png";
constexpr float kSparkLift = 5.f;
constexpr int kZSpark = 30000;

// Collect flights.
constexpr int kCollectToBoard = 10000;  // the flight's mode for a mission of the demo board
constexpr int kCookieMission = 160;
constexpr int kCookieSlotFirst = 5;
constexpr const char* kCookieIcon = "icon_block_special_cookie.png";
constexpr const char* kMailFrame = "eff_special_postbox.png";
constexpr float kMailScale = 0.5f;

// The light circle of Create_Delete_Effect.
constexpr const char* kLightCircleFrame = "eff_light_circle0001.png";
constexpr float kLightCircleFrameTime = 0.03f;
constexpr int kZLightCircle = 2000;
constexpr float kLightCircleGlobalZ = 2100.f;

// The rise of a score label.
constexpr float kLabelGrowTime = 0.2f;
constexpr float kLabelHoldTime = 0.1f;
constexpr float kLabelRiseTime = 0.5f;
constexpr float kLabelRiseRate = 0.4f;
constexpr float kLabelRise = 42.f;
constexpr float kLabelFadeWait = 0.2f;
constexpr float kLabelFadeTime = 0.3f;

// The neighbours a match hits, in the order they are visited: left, right, up, down.
constexpr int kAround[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(name, static_cast<long long>(PuzzlePlaytuto::kSoundInterval), false);
    }
}

bool hasChild(const platform::Node* node, const char* name) { return node && node->childByName(name) != nullptr; }

// The drop objects: their collect picture and their pending counter.
struct DropObject {
    int type;
    const char* icon;
    int counter;  // index into m_nBreakDropObjectAfter
};
constexpr DropObject kDropObjects[] = {
    {BLOCK_DROP_OBJECT_1, "icon_object_mission_a.png", 0},
    {BLOCK_DROP_OBJECT_2, "icon_object_mission_a02.png", 1},
    {BLOCK_DROP_OBJECT_3, "icon_object_mission_a03.png", 2},
};

const DropObject* dropObjectFor(int type) {
    for (const DropObject& d : kDropObjects) {
        if (d.type == type) return &d;
    }
    return nullptr;
}

// A copy of the sprite's picture drawn over it with screen blending, brightening it as it goes.
platform::SpriteNode* makeFlash(platform::SpriteNode* sprite, platform::Node* board) {
    platform::SpriteNode* flash = platform::SpriteNode::createWithFrame(sprite->frame());
    if (!flash) return nullptr;
    flash->setBlend(platform::blend::kOneMinusDstColor, platform::blend::kOne);
    flash->setPosition(sprite->position());
    flash->setOpacity(kFlashOpacity);
    flash->setScale(kBlockScale);
    board->addChild(flash, kZFlash);
    return flash;
}

// Track (a) of the flash: from delay + 0.1 s, the optional sound, the fade to full and the removal;
// track (b): the shrink from `delay`.
platform::Action* flashAction(float delay, bool withSound) {
    std::vector<platform::Action*> bright = {act::wait(delay + kFlashSoundLead)};
    if (withSound) bright.push_back(act::call([] { playSound("Crunch_Remove"); }));
    bright.push_back(act::fadeTo(kFlashFadeTime, 255));
    bright.push_back(act::wait(kFlashHoldTime));
    bright.push_back(act::removeSelf());
    platform::Action* shrink = act::sequence({act::wait(delay), act::ease(EaseKind::BackIn, act::scaleTo(kShrinkTime, 0.f))});
    return act::together({act::sequence(bright), shrink});
}

// A sprite that leaves on its own: after `delay` the shrink, then the removal.
platform::Action* shrinkAwayAction(float delay) {
    return act::sequence({act::wait(delay), act::ease(EaseKind::BackIn, act::scaleTo(kShrinkTime, 0.f)),
                          act::removeSelf()});
}

}  // namespace

// ---- the pure rules -----------------------------------------------------------------------------

int PuzzlePlaytuto::BigBlockAnchorFor(int type, bool byMatch) {
    switch (type) {
        case BLOCK_STRONG_BOX:
        case BLOCK_STRONG_BOX_PART: return byMatch ? 0 : BLOCK_STRONG_BOX;
        case BLOCK_COOKIE_CABINET:
        case BLOCK_COOKIE_CABINET_PART: return BLOCK_COOKIE_CABINET;
        case BLOCK_BIRD_HOUSE:
        case BLOCK_BIRD_HOUSE_PART: return BLOCK_BIRD_HOUSE;
        case BLOCK_BUSH:
        case BLOCK_BUSH_PART: return BLOCK_BUSH;
        case BLOCK_WHITE_CHOCOLATE: return byMatch ? 0 : BLOCK_WHITE_CHOCOLATE;
        case BLOCK_DYNAMITE_CAKE:
        case BLOCK_DYNAMITE_CAKE_PART: return BLOCK_DYNAMITE_CAKE;
        default: return 0;
    }
}

int PuzzlePlaytuto::CookieMissionSlot(const MapDataLight* header) {
    // No game level read yet: the first slot, as when no mission names the cookie.
    if (!header) return kCookieSlotFirst;
    for (std::size_t slot = 0; slot < 3; ++slot) {
        if (header->TargetTypeAt(slot) == kCookieMission) return kCookieSlotFirst + int(slot);
    }
    return kCookieSlotFirst;
}

// ---- helpers of the removals --------------------------------------------------------------------

namespace {

platform::Vec2 cellWorld(const PuzzlePlaytuto& board, int col, int row) {
    return board.toWorld(board.m_posCell[row][col]);
}

// The post box bounces on its cell and sends one letter to the mail mission; it never leaves.
void hitPostBox(PuzzlePlaytuto& board, int col, int row) {
    if (platform::SpriteNode* sprite = board.m_Block[row][col].m_pSprite) {
        const platform::Vec2 centre = board.m_posCell[row][col];
        sprite->stopActions();
        sprite->setPosition(centre);
        sprite->setScale(kBlockScale);
        sprite->run(board_actions::PostBoxBounce(centre, kBlockScale));
    }
    if (FxManager* fx = FxManager::GetInstance()) {
        fx->MakeEffectGetMissionForMail(cellWorld(board, col, row), kMailFrame, 0.f, kMailScale, nullptr);
    }
    playSound("Bone_Remove");
}

// The block's record after it left: empty, no target.
void clearRecord(PuzzlePlaytuto& board, int col, int row) {
    BlockTypeTuto& cell = board.m_Block[row][col];
    cell.m_pSprite = nullptr;
    cell.m_eBlockType = 0;
    cell.m_nTopType = 0;
    cell.m_eSpecialType = 0;
    cell.m_nHp = 0;
    board.m_bTargetCell[row][col] = false;
}

void forgetHint(PuzzlePlaytuto& board, platform::SpriteNode* sprite) {
    auto& hints = board.m_vecMatchAble;
    auto it = std::find_if(hints.begin(), hints.end(), [sprite](const auto& h) { return h.get() == sprite; });
    if (it != hints.end()) hints.erase(it);
}

// The web of a web-lock cell takes the hit when its "Spider" is there; true when it did.
bool webTakesHit(PuzzlePlaytuto& board, int col, int row) {
    const BlockTypeTuto& cell = board.m_Block[row][col];
    if (cell.m_nTopType != kTopWeb || !hasChild(cell.m_pSprite, kWebChild)) return false;
    board.removeWebLock(col, row, true);
    return true;
}

}  // namespace

// ---- removals -----------------------------------------------------------------------------------

void PuzzlePlaytuto::Delete_Block_Action(int col, int row, float delay) {
    if (!board_geometry::inGrid(col, row)) return;
    m_bMoveLock[row][col] = false;
    BlockTypeTuto& cell = m_Block[row][col];
    if (cell.m_nTopType == kTopBox) return;  // the box is hit by its own paths
    if (webTakesHit(*this, col, row)) return;
    platform::SpriteNode* sprite = cell.m_pSprite;
    if (!sprite) return;

    const int type = cell.m_eBlockType;
    if (const DropObject* drop = dropObjectFor(type)) {
        const float flight = Make_GetAction(drop->icon, cellWorld(*this, col, row), kCollectToBoard, 1);
        platform::Ref<PuzzlePlaytuto> self(this);
        const int counter = drop->counter;
        auto count = [self, counter] {
            if (counter == 0) self->UpCount_BreakClock();
            if (counter == 1) self->UpCount_BreakClock_2();
            if (counter == 2) self->UpCount_BreakClock_3();
        };
        platform::Node* runner = GameManager::PeekInstance();
        if (!runner) runner = this;
        runner->run(act::sequence({act::wait(flight), act::call(count)}));
        m_nBreakDropObjectAfter[counter] += 1;
        playSound("EFF_spec_bl_get");
    } else if (type == BLOCK_PET_SNACK) {
        const MapDataLight* header =
            CMapParser::_sm_SharedMapParser ? CMapParser::_sm_SharedMapParser->getMapDataLight() : nullptr;
        if (UIManager* ui = UIManager::GetInstance()) {
            ui->Make_Get_Action(kCookieIcon, cellWorld(*this, col, row), CookieMissionSlot(header), 1);
        }
        playSound("EFF_spec_bl_get");
    } else if (type == BLOCK_POST_BOX) {
        hitPostBox(*this, col, row);
        return;
    } else if (type == BLOCK_PIG) {
        if (FxManager* fx = FxManager::GetInstance()) {
            fx->MakeBreakEffect(cellWorld(*this, col, row), "eff_special_pig_%02d.png", 4, 0, 0.5f, 1.0f, nullptr,
                                1.0f);
        }
        playSound("Bone_Remove");
    } else if (const int anchor = BigBlockAnchorFor(type, false)) {
        CrashBigBox_at_Point(ENUM_BLOCK_TYPE(anchor), col, row, BLOCK_EMPTY);
        playSound("Bone_Remove");
        return;
    } else if (type == BLOCK_MAGIC_HAT) {
        if (getIsCanBreakMagicHat()) Action_For_MagicHat(row, col);
        return;
    } else if (type == BLOCK_VASE) {
        Action_For_Vase(row, col, delay);
        playSound("Bone_Remove");
        return;
    }

    // The block goes: out of the hint list, the flash, the bubble charge, the shrink.
    forgetHint(*this, sprite);
    if (platform::SpriteNode* flash = makeFlash(sprite, this)) flash->run(flashAction(delay, true));
    if (hasChild(sprite, kBubbleChild) && getMapIndex() == kBubbleStage && getTutoIndex() == kBubbleTutoIndex &&
        getDeleteBlockCount() == 0) {
        setDeleteBlockCount(kBubbleFullCharge);
    }
    sprite->run(act::sequence({act::wait(delay), act::ease(EaseKind::BackIn, act::scaleTo(kShrinkTime, 0.f)),
                               act::callWithNode([this, col, row](platform::Node* block) {
                                   Delete_Block(block);
                                   Delay_RemoveBlock(block, col, row);
                               })}));
    clearRecord(*this, col, row);
    m_MoveInfo[row][col] = MoveInfoTuto();
    setScore(getScore() + m_nDeleteScore);
}

void PuzzlePlaytuto::Delete_Block_None_Action(int col, int row, float) {
    if (!board_geometry::inGrid(col, row)) return;
    m_bMoveLock[row][col] = false;
    BlockTypeTuto& cell = m_Block[row][col];
    if (cell.m_nTopType == kTopBox) return;
    if (webTakesHit(*this, col, row)) return;
    platform::SpriteNode* sprite = cell.m_pSprite;
    if (!sprite) return;
    sprite->run(act::sequence({act::ease(EaseKind::BackIn, act::scaleTo(kShrinkTime, 0.f)),
                               act::callWithNode([this, col, row](platform::Node* block) {
                                   Delete_Block(block);
                                   Delay_RemoveBlock(block, col, row);
                               })}));
    forgetHint(*this, sprite);
    clearRecord(*this, col, row);  // the fall record stays as it is
    setScore(getScore() + m_nDeleteScore);
}

void PuzzlePlaytuto::Delete_Block_Action_Skip(int col, int row, float) {
    if (!board_geometry::inGrid(col, row)) return;
    if (platform::SpriteNode* sprite = m_Block[row][col].m_pSprite) {
        if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
    }
    clearRecord(*this, col, row);
    setScore(getScore() + m_nDeleteScore);
}

// ---- the end of a removal -----------------------------------------------------------------------

void PuzzlePlaytuto::Delay_RemoveBlock(platform::Node*, int col, int row) {
    if (!board_geometry::inGrid(col, row)) return;
    Object_Ice_TypeTuto& bottom = m_Ice[row][col];
    Crash_Ice_Object(bottom);
    Crash_Ice_Infection_Object(bottom);
}

void PuzzlePlaytuto::Delete_Block(platform::Node* block) {
    if (!block) return;
    if (platform::ParticleNode* stars = platform::ParticleNode::createEmpty(kStarRoom)) {
        stars->setBlend(platform::blend::kSrcAlpha, platform::blend::kOneMinusSrcAlpha);
        stars->setBlend(platform::blend::kSrcAlpha, platform::blend::kOne);  // additive on top
        stars->setDuration(kStarDuration);
        stars->setPosVar(platform::Vec2(kStarPosVar, kStarPosVar));
        stars->setLife(kStarLife);
        stars->setLifeVar(kStarLifeVar);
        stars->setAngle(kStarAngle);
        stars->setAngleVar(kStarAngleVar);
        stars->setEmitterMode(platform::ParticleNode::EmitterMode::Gravity);
        stars->setGravity(platform::Vec2(0.f, kStarGravityY));
        stars->setSpeed(kStarSpeed);
        stars->setSpeedVar(0.f);
        stars->setRadialAccel(0.f);
        stars->setRadialAccelVar(0.f);
        stars->setTangentialAccel(0.f);
        stars->setTangentialAccelVar(0.f);
        stars->setStartSize(kStarSize);
        stars->setStartSizeVar(kStarSizeVar);
        stars->setEndSize(kStarSize);
        stars->setStartColor(platform::Color4F{1.f, 1.f, 1.f, kStarAlpha});
        stars->setStartColorVar(platform::Color4F{0.f, 0.f, 0.f, kStarAlpha});
        stars->setEndColor(platform::Color4F{1.f, 1.f, 1.f, kStarAlpha});
        stars->setEndColorVar(platform::Color4F{0.f, 0.f, 0.f, 0.f});
        stars->setStartSpin(0.f);
        stars->setStartSpinVar(0.f);
        stars->setTotalParticles(kStarTotal);
        stars->setTexture(kStarTexture);
        addChild(stars, kZStars);
        stars->setAutoRemoveOnFinish(true);
        stars->setPosition(block->position());
    }
    if (block->parent()) block->removeFromParentAndCleanup(true);
}

void PuzzlePlaytuto::Remove_Delete_Effect(platform::Node* node) {
    if (node && node->parent()) node->removeFromParentAndCleanup(true);
}

// ---- hits ---------------------------------------------------------------------------------------

void PuzzlePlaytuto::CrashBlock_at_Point(int col, int row, float delay) {
    if (!board_geometry::inGrid(col, row)) return;
    m_bMoveLock[row][col] = false;
    Crash_Stone_Infection_Object(col, row, 100, delay);
    Crash_Stone_Object_Delay(col, row, 100, delay);
    Create_Fill_Infection_Object(col, row, 0);
    BlockTypeTuto& cell = m_Block[row][col];
    if (cell.m_nTopType == kTopBox) {
        CrashObject_Box(col, row);
        m_bStoneHit2[row][col] = false;
        return;
    }
    if (cell.m_nTopType == kTopWeb) {
        webTakesHit(*this, col, row);
        return;
    }
    if (cell.m_nTopType != 0) return;
    if (m_bStoneHit[row][col]) return;  // the pending stone hit takes this cell
    if (cell.m_eSpecialType != SPECIAL_NONE) {
        SpecialBlock_Crash(cell, col, row, 0.f);
        return;
    }
    Delete_Block_Action(col, row, delay);
    const platform::Vec2 at = m_posCell[row][col] + platform::Vec2(0.f, kSparkLift);
    for (float turn : {board_actions::kBlastSparkTurn, -board_actions::kBlastSparkTurn}) {
        platform::SpriteNode* spark = platform::SpriteNode::createWithFrameName(kSparkFrame);
        if (!spark) break;
        spark->setPosition(at);
        spark->setBlend(platform::blend::kOneMinusDstColor, platform::blend::kOne);
        addChild(spark, kZSpark);
        spark->setScale(board_actions::kBlastSparkScale);
        spark->run(board_actions::BlastSpark(turn));
    }
}

void PuzzlePlaytuto::Check_BlockAround_Crash(int col, int row, float delay, bool active) {
    if (!active || !board_geometry::inGrid(col, row)) return;
    const int colour = m_Block[row][col].m_eBlockType;
    for (const auto& d : kAround) {
        const int c = col + d[0];
        const int r = row + d[1];
        if (!board_geometry::inGrid(c, r)) continue;
        BlockTypeTuto& n = m_Block[r][c];
        if (n.m_nTopType != 0) continue;
        const int type = n.m_eBlockType;
        if (type == BLOCK_PET_SNACK) {
            if (n.m_pSprite && n.m_pSprite->isVisible()) {
                if (platform::SpriteNode* flash = makeFlash(n.m_pSprite, this)) flash->run(flashAction(delay, false));
            }
            if (UIManager* ui = UIManager::GetInstance()) {
                ui->Make_Get_Action(kCookieIcon, cellWorld(*this, c, r), kCollectToBoard, 1);
            }
            playSound("EFF_spec_bl_get");
            if (n.m_pSprite) n.m_pSprite->run(shrinkAwayAction(delay));
            n = BlockTypeTuto();
        } else if (type == BLOCK_PINWHEEL) {
            if (colour >= BLOCK_COLOR_1 && colour <= BLOCK_COLOR_6 && Update_PinWheel_Wing_setting(n, colour, false)) {
                if (n.m_pSprite) n.m_pSprite->run(shrinkAwayAction(delay));
                n = BlockTypeTuto();
            }
        } else if (type == BLOCK_POST_BOX) {
            hitPostBox(*this, c, r);
        } else if (const int anchor = BigBlockAnchorFor(type, true)) {
            // The cake loses the fuse of the match's colour; the others take a plain hit.
            const int hitKind = anchor == BLOCK_DYNAMITE_CAKE ? colour : BLOCK_EMPTY;
            CrashBigBox_at_Point(ENUM_BLOCK_TYPE(anchor), c, r, ENUM_BLOCK_TYPE(hitKind));
            playSound("Bone_Remove");
        } else if (type == BLOCK_MAGIC_HAT) {
            if (getIsCanBreakMagicHat()) Action_For_MagicHat(r, c);
        } else if (type == BLOCK_VASE) {
            Action_For_Vase(r, c, delay);
            playSound("Bone_Remove");
        }
    }
}

// ---- operations no demonstration reaches ----------------------------------------------------------

bool PuzzlePlaytuto::isPossible_CrashBlock(const BlockTypeTuto& cell) const {
    const int type = cell.m_eBlockType;
    return type != BLOCK_EMPTY && type != BLOCK_DROP_OBJECT_1 && type != BLOCK_DROP_OBJECT_2 &&
           type != BLOCK_DROP_OBJECT_3;
}

void PuzzlePlaytuto::setBlockMoveAction_Lock(int col, int row, bool lock) {
    if (!board_geometry::inGrid(col, row)) return;
    if (lock) setting_MoveInfo_Speed_Init();
    m_bMoveLock[row][col] = lock;
}

void PuzzlePlaytuto::Create_Delete_Effect(platform::Node* node) {
    if (!node) return;
    platform::SpriteNode* circle = platform::SpriteNode::createWithFrameName(kLightCircleFrame);
    if (!circle) return;
    circle->setPosition(node->position());
    addChild(circle, kZLightCircle);
    circle->setGlobalZOrder(kLightCircleGlobalZ);
    std::vector<platform::Frame*> frames;
    for (const auto& frame : m_vecLightCircleFrame) frames.push_back(frame.get());
    std::vector<platform::Action*> steps;
    if (platform::FrameAnimation* animation = platform::FrameAnimation::create(frames, kLightCircleFrameTime)) {
        steps.push_back(act::frames(animation));
    }
    steps.push_back(act::callWithNode([this](platform::Node* n) { Remove_Delete_Effect(n); }));
    circle->run(act::sequence(steps));
}

void PuzzlePlaytuto::DelayAction_BitmapFont(platform::Node* label) {
    if (!label) return;
    label->run(act::sequence(
        {act::scaleTo(kLabelGrowTime, 1.f), act::wait(kLabelHoldTime),
         act::together({act::ease(EaseKind::PowerIn, act::moveBy(kLabelRiseTime, platform::Vec2(0.f, kLabelRise)),
                                  kLabelRiseRate),
                        act::sequence({act::wait(kLabelFadeWait), act::fadeOut(kLabelFadeTime)})}),
         act::callWithNode([this](platform::Node* n) { Remove_Score_Font(n); })}));
}

void PuzzlePlaytuto::Remove_Score_Font(platform::Node* node) { Remove_Delete_Effect(node); }

// The demo board shows no score labels.
void PuzzlePlaytuto::Create_Score_Font(platform::Node*, float, int) {}
void PuzzlePlaytuto::Create_Score_Font(platform::Node*, int, float, int) {}
