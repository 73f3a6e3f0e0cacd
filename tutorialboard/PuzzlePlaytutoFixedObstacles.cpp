// The demo board's pinwheel, vase and cookie oven decorations (the magic hat, the bird house and
// the bush have their own files).
//
// The pinwheel carries one wing per colour in play, named "tag_wing_1" onwards and spread evenly
// round its centre; a wing that is already there is never added twice. Its cell's hit points are
// the set of coloured wings (bit k - 1 for colour k), and a wing is coloured at most once.
//
// The vase lives two hits: the first cracks it and lets it wobble, the second empties its cell at
// once (the record and its fall record at rest) while the sprite vanishes after the hit's delay.
//
// The cookie oven is redrawn bare at every hit and gets one cookie per hit point left, filling the
// lower and the upper shelf in turn from the left-hand slot.
#include <cstdio>
#include <string>
#include <vector>

#include "board/FixedObstacleTables.h"
#include "board/FragmentThrows.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;

namespace {

// ---- the pinwheel ----
constexpr int kWingNameBuffer = 32;
constexpr int kWingZBase = -10;  // wing k at z k - 10, behind the pinwheel's face
constexpr float kWingAnchorX = 0.37f;
constexpr float kWingAnchorY = 0.05f;
constexpr float kPinwheelSpinTime = 1.f;
constexpr float kPinwheelSpin = 360.f;

std::string wingName(int k) {
    char name[kWingNameBuffer];
    std::snprintf(name, sizeof(name), "tag_wing_%d", k);
    return name;
}

std::string wingFrame(const char* format, int k) {
    char frame[kWingNameBuffer + 16];
    std::snprintf(frame, sizeof(frame), format, k);
    return frame;
}

// ---- the vase ----
constexpr const char* kVaseFlashFrame = "eff_block_special_cookieoven.png";
constexpr float kVaseFlashSize = 0.5f;
constexpr const char* kVaseHitPieces = "eff_block_special_bowl_a%02d.png";
constexpr const char* kVaseBreakPieces = "eff_block_special_bowl_b%02d.png";

// ---- the cookie oven ----
// Cookie slot j of a shelf (j 0 to 4): x offset from the middle of the oven, local z j + 1.
constexpr float kCookieSlotX[] = {-36.f, 36.f, -18.f, 18.f, 0.f};
constexpr float kCookieShelfY[] = {60.f, 112.f};  // lower shelf first
constexpr int kMaxCookies = 10;
constexpr const char* kCookieFrame = "block_special_cookieoven_03.png";
constexpr const char* kCookieName = "Tag_Cookie";

}  // namespace

// ---- the pinwheel ---------------------------------------------------------------------------------

void PuzzlePlaytuto::Make_PinWheel_Wing_setting(platform::Node* pinwheel) {
    if (!pinwheel || m_nBlockKindCount < 1) return;
    const platform::Size size = pinwheel->contentSize();
    for (int k = 1; k <= m_nBlockKindCount; ++k) {
        const std::string name = wingName(k);
        if (pinwheel->childByName(name)) continue;
        const std::string frame = wingFrame("block_special_pinwheel_white%02d.png", k);
        platform::SpriteNode* wing = platform::SpriteNode::createWithFrameName(frame);
        if (!wing) {
            platform::log("[PuzzlePlaytuto] no sprite frame %s", frame.c_str());
            continue;
        }
        wing->setName(name);
        wing->setAnchorPoint(platform::Vec2(kWingAnchorX, kWingAnchorY));
        wing->setPosition(size.width * 0.5f, size.height * 0.5f);
        wing->setRotation(360.f / float(m_nBlockKindCount) * float(k - 1));
        pinwheel->addChild(wing, k + kWingZBase);
    }
}

bool PuzzlePlaytuto::Update_PinWheel_Wing_setting(BlockTypeTuto& cell, int colour, bool inRandomOrder) {
    const int count = m_nBlockKindCount;
    const std::vector<int> candidates =
        inRandomOrder ? fixed_obstacles::ShuffledWingOrder(count) : std::vector<int>{colour};

    // The first candidate in play whose wing is still white; a colour without a wing bit counts as
    // white and colours nothing but the spin.
    const int* taken = nullptr;
    for (const int& k : candidates) {
        if (k <= count && (cell.m_nHp & fixed_obstacles::ColourBit(k)) == 0) {
            taken = &k;
            break;
        }
    }
    if (!taken) return false;
    const int k = *taken;

    cell.m_nHp |= fixed_obstacles::ColourBit(k);
    if (platform::SpriteNode* body = cell.m_pSprite) {
        if (auto* wing = dynamic_cast<platform::SpriteNode*>(body->childByName(wingName(k)))) {
            if (!wing->setFrame(wingFrame("block_special_pinwheel_color%02d.png", k))) {
                platform::log("[PuzzlePlaytuto] Update_PinWheel_Wing_setting: no colour picture for wing %d", k);
            }
        }
        body->run(act::ease(act::EaseKind::SineInOut, act::rotateBy(kPinwheelSpinTime, kPinwheelSpin)));
    }
    const platform::Vec2 world = getBlockOriPos_WorldPosition(cell);
    FxManager* fx = FxManager::GetInstance();
    if (fx) fx->MakeParticleForPinwheel(world);
    if (cell.m_nHp != fixed_obstacles::FullColourMask(count)) return false;
    if (fx) fx->MakeEffectGetMissionForPinwheel(world, 0.f, nullptr);
    return true;
}

int PuzzlePlaytuto::calculator_Bin_to_Dex(int n) { return fixed_obstacles::FullColourMask(n); }

int PuzzlePlaytuto::calculator_Temp_Bin_to_Dex(int k) { return fixed_obstacles::ColourBit(k); }

int PuzzlePlaytuto::setHp_for_Add_HP(int bits, int k) { return bits | fixed_obstacles::ColourBit(k); }

bool PuzzlePlaytuto::IsColor_Fill(int k, int bits) const {
    return k <= m_nBlockKindCount && (bits & fixed_obstacles::ColourBit(k)) == 0;
}

// ---- the vase -------------------------------------------------------------------------------------

void PuzzlePlaytuto::Action_For_Vase(int row, int col, float delay) {
    if (!board_geometry::inGrid(col, row) || m_Block[row][col].m_eBlockType != BLOCK_VASE) {
        platform::log("[PuzzlePlaytuto] Action_For_Vase: no vase at row %d column %d", row, col);
        return;
    }
    BlockTypeTuto& cell = m_Block[row][col];
    cell.m_nHp -= 1;

    const platform::Vec2 world = toWorld(m_posCell[row][col]);
    FxManager* fx = FxManager::GetInstance();
    if (fx) {
        fx->MakeEffect(world, kVaseFlashFrame, kVaseFlashSize, nullptr, 0);
        board_throws::ThrowTuned(*fx, world, kVaseHitPieces, board_throws::kVaseHitThrow, scale(), nullptr);
    }

    if (cell.m_nHp == 1) Change_Sprite_For_Vase(row, col, fixed_obstacles::kCrackedVaseFrame);

    if (cell.m_nHp > 0) {
        if (platform::SpriteNode* sprite = cell.m_pSprite) {
            sprite->stopActions();
            sprite->setPosition(m_posCell[row][col]);
            sprite->setScale(fixed_obstacles::kVaseScale);
            // A draw of 1 swings to the minus side first.
            const float d = platform::random::randInt(0, 1) == 1 ? -1.f : 1.f;
            sprite->run(fixed_obstacles::VaseWobble(d));
        }
        return;
    }

    // Broken: the cell is empty from now on; the old sprite vanishes after the hit's delay.
    if (fx) board_throws::ThrowTuned(*fx, world, kVaseBreakPieces, board_throws::kVaseBreakThrow, scale(), nullptr);
    if (platform::SpriteNode* sprite = cell.m_pSprite) {
        sprite->run(act::sequence({act::wait(delay > 0.f ? delay : 0.f),
                                   act::ease(act::EaseKind::BackIn, act::scaleTo(0.f, 0.f)),
                                   act::wait(fixed_obstacles::kVaseRemoveAfterVanish), act::removeSelf()}));
    }
    cell = BlockTypeTuto();
    m_MoveInfo[row][col] = MoveInfoTuto();
}

void PuzzlePlaytuto::Change_Sprite_For_Vase(int row, int col, const std::string& frame) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Change_Sprite_For_Vase: no cell at row %d column %d", row, col);
        return;
    }
    BlockTypeTuto& cell = m_Block[row][col];
    platform::SpriteNode* old = cell.m_pSprite;
    if (!old) return;
    // Made first, so that a picture that cannot be made leaves the old look in place.
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) {
        platform::log("[PuzzlePlaytuto] Change_Sprite_For_Vase: no sprite frame %s", frame.c_str());
        return;
    }
    platform::Node* parent = old->parent() ? old->parent() : this;
    sprite->setPosition(old->position());
    sprite->setScale(old->scale());
    const int z = old->localZOrder();
    if (old->parent()) old->removeFromParentAndCleanup(true);
    parent->addChild(sprite, z);
    cell.m_pSprite = sprite;
}

// ---- the cookie oven ------------------------------------------------------------------------------

void PuzzlePlaytuto::Make_Cookie_For_Cabinet(platform::SpriteNode* oven, int count) {
    if (!oven) {
        platform::log("[PuzzlePlaytuto] Make_Cookie_For_Cabinet: no oven picture");
        return;
    }
    if (count > kMaxCookies) count = kMaxCookies;
    const float middle = oven->contentSize().width * 0.5f;
    for (int k = 0; k < count; ++k) {
        const int shelf = k % 2;
        const int slot = k / 2;
        platform::SpriteNode* cookie = platform::SpriteNode::createWithFrameName(kCookieFrame);
        if (!cookie) {
            platform::log("[PuzzlePlaytuto] Make_Cookie_For_Cabinet: no sprite frame %s", kCookieFrame);
            continue;
        }
        cookie->setPosition(platform::Vec2(middle + kCookieSlotX[slot], kCookieShelfY[shelf]));
        oven->addChild(cookie, slot + 1, kCookieName);
    }
}
