// The demo board's magic hat: three hits bounce it with its stage lights, the third empties it;
// from then on no hat of the board takes a hit and every hat gets its lid.
//
// Invariants:
// - a hat whose bounce (tag 336) or emptying (tag 337) runs takes no hit and keeps its hit points;
// - an emptied hat is back at 3 hit points and the board's IsCanBreakMagicHat is false until the
//   board is remade, so the lids stay;
// - the hats of the demo board throw no block: the list of cells handed to the throw is empty;
// - the steps of a hat's timeline run on the hat's own sprite and reach it through the call-back's
//   node, so a hat removed from the board takes its pending steps with it.
#include <string>
#include <vector>

#include "board/BoardActions.h"
#include "board/FixedObstacleTables.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
using act::EaseKind;

namespace {

constexpr int kFullHatHp = 3;
constexpr const char* kBrimName = "Name_MagicHat_Front";
constexpr const char* kBrimFrame = "block_special_magichat_01_b.png";
constexpr int kBrimZ = 10;
constexpr float kBrimGlobalZ = 10.f;
constexpr float kLightFadeAway = 0.1f;
// The lid: fades in, holds, then drops onto the hat while the hat waits and bounces under it.
constexpr int kLidZ = 10;
constexpr float kLidFadeIn = 0.1f;
constexpr float kLidHold = 0.1f;
constexpr float kLidDrop = 0.3f;
constexpr float kHatWaitsForLid = 0.5f;
// A thrown block starts this far above the hat's cell centre.
constexpr float kThrowLift = 15.f;
constexpr const char* kThrownFrame = "block_basic0006.png";
constexpr float kThrownScale = 0.5f;
constexpr int kZThrownBlock = 10;
// The block a thrown one leaves behind.
constexpr const char* kLandedFrame = "block_basic0005.png";
constexpr int kLandedType = BLOCK_COLOR_5;

// The demo board's hat timeline: sine eases on the jumps.
fixed_obstacles::HatMotion hatMotion(const platform::Vec2& home) {
    fixed_obstacles::HatMotion motion;
    motion.home = home;
    motion.rise = EaseKind::SineOut;
    motion.fall = EaseKind::SineIn;
    return motion;
}

}  // namespace

void PuzzlePlaytuto::Action_For_MagicHat(int row, int col) {
    if (!board_geometry::inGrid(col, row) || m_Block[row][col].m_eBlockType != BLOCK_MAGIC_HAT) {
        platform::log("[PuzzlePlaytuto] Action_For_MagicHat: no hat at row %d column %d", row, col);
        return;
    }
    BlockTypeTuto& cell = m_Block[row][col];
    platform::SpriteNode* hat = cell.m_pSprite;
    if (!hat) {
        platform::log("[PuzzlePlaytuto] Action_For_MagicHat: the hat at row %d column %d has no sprite", row, col);
        return;
    }
    if (hat->actionByTag(fixed_obstacles::kTagHatThrow) || hat->actionByTag(fixed_obstacles::kTagHatWobble)) return;

    cell.m_nHp -= 1;
    const int left = cell.m_nHp;
    const platform::Vec2 home = m_posCell[row][col];
    const fixed_obstacles::HatMotion motion = hatMotion(home);

    if (left > 0) {
        hat->setPosition(home);
        hat->setScale(fixed_obstacles::kHatScale);
        platform::Action* bounce = motion.wobble();
        bounce->setTag(fixed_obstacles::kTagHatWobble);
        hat->run(bounce);
        fixed_obstacles::AddHatLights(hat, left, "[PuzzlePlaytuto] Action_For_MagicHat");
        return;
    }

    // Emptied: the hat is full again but no hat of the board is hit any more.
    cell.m_nHp = kFullHatHp;
    setIsCanBreakMagicHat(false);
    if (platform::SpriteNode* brim = platform::SpriteNode::createWithFrameName(kBrimFrame)) {
        brim->setAnchorPoint(platform::Vec2(0.5f, 0.f));
        brim->setPosition(hat->contentSize().width * 0.5f, 0.f);
        hat->addChild(brim, kBrimZ, kBrimName);
    } else {
        platform::log("[PuzzlePlaytuto] Action_For_MagicHat: no sprite frame %s", kBrimFrame);
    }
    hat->setLocalZOrder(hat->localZOrder() + 1);

    auto onHat = [](void (PuzzlePlaytuto::*step)(platform::SpriteNode*), PuzzlePlaytuto* board) {
        return act::callWithNode([board, step](platform::Node* node) {
            (board->*step)(dynamic_cast<platform::SpriteNode*>(node));
        });
    };
    platform::Action* emptying = motion.throwing(
        {onHat(&PuzzlePlaytuto::ChangeZorder_Front_For_MagicHat, this),
         act::call([this, row, col] { CallFunc_Effect_For_MagicHat(row, col, {}); }),
         act::call([this, row, col] { Remove_Effect_For_MagicHat(row, col); })},
        {onHat(&PuzzlePlaytuto::Remove_Front_For_MagicHat, this)},
        act::call([this] { Create_Cover_For_MagicHat(); }));
    emptying->setTag(fixed_obstacles::kTagHatThrow);
    hat->run(emptying);
}

void PuzzlePlaytuto::ChangeZorder_Front_For_MagicHat(platform::SpriteNode* hat) {
    if (!hat) return;
    if (platform::Node* brim = hat->childByName(kBrimName)) brim->setGlobalZOrder(kBrimGlobalZ);
}

void PuzzlePlaytuto::Remove_Front_For_MagicHat(platform::SpriteNode* hat) {
    if (hat && hat->childByName(kBrimName)) hat->removeChildByName(kBrimName, true);
}

void PuzzlePlaytuto::Remove_Effect_For_MagicHat(int row, int col) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Remove_Effect_For_MagicHat: no cell at row %d column %d", row, col);
        return;
    }
    platform::SpriteNode* hat = m_Block[row][col].m_pSprite;
    if (!hat) return;
    for (const char* name : {fixed_obstacles::kHatLight1, fixed_obstacles::kHatLight2}) {
        platform::Node* light = hat->childByName(name);
        if (!light) continue;
        light->stopActions();
        light->run(act::sequence({act::fadeOut(kLightFadeAway), act::removeSelf()}));
    }
}

void PuzzlePlaytuto::CallFunc_Effect_For_MagicHat(int row, int col, const std::vector<platform::Vec2>& cells) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] CallFunc_Effect_For_MagicHat: no cell at row %d column %d", row, col);
        return;
    }
    if (cells.empty()) return;
    FxManager* fx = FxManager::GetInstance();
    if (!fx) return;
    const platform::Vec2 from = toWorld(m_posCell[row][col] + platform::Vec2(0.f, kThrowLift));
    for (const platform::Vec2& target : cells) {
        const int c = int(target.x);
        const int r = int(target.y);
        if (!board_geometry::inGrid(c, r)) {
            platform::log("[PuzzlePlaytuto] CallFunc_Effect_For_MagicHat: no target cell %d %d", c, r);
            continue;
        }
        fx->MakeBlockEffectForMagicHat(from, toWorld(m_posCell[r][c]), kThrownFrame, 0.f, scale() * kThrownScale,
                                       [this, r, c] { HideOriginalBlock_For_MagicHat(r, c); },
                                       [this, r, c] { ChangeBlock6_For_MagicHat(r, c); });
    }
}

void PuzzlePlaytuto::HideOriginalBlock_For_MagicHat(int row, int col) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] HideOriginalBlock_For_MagicHat: no cell at row %d column %d", row, col);
        return;
    }
    if (platform::SpriteNode* sprite = m_Block[row][col].m_pSprite) sprite->setOpacity(0);
}

void PuzzlePlaytuto::ChangeBlock6_For_MagicHat(int row, int col) { landThrownBlock(row, col, kLandedFrame, kLandedType); }

void PuzzlePlaytuto::Create_Cover_For_MagicHat() {
    if (getIsCanBreakMagicHat()) return;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (m_Block[r][c].m_eBlockType != BLOCK_MAGIC_HAT) continue;
            platform::SpriteNode* hat = m_Block[r][c].m_pSprite;
            if (!hat || hat->childByName(fixed_obstacles::kHatCover)) continue;
            fixed_obstacles::RemoveHatLights(hat);
            platform::SpriteNode* lid = platform::SpriteNode::createWithFrameName(fixed_obstacles::kHatLidFrame);
            if (!lid) {
                platform::log("[PuzzlePlaytuto] Create_Cover_For_MagicHat: no sprite frame %s",
                              fixed_obstacles::kHatLidFrame);
                continue;
            }
            const platform::Size size = hat->contentSize();
            lid->setPosition(size.width * 0.5f, size.height + fixed_obstacles::kHatLidRise);
            lid->setOpacity(0);
            hat->addChild(lid, kLidZ, fixed_obstacles::kHatCover);
            const platform::Vec2 shut(size.width * 0.5f, size.height - lid->contentSize().height * 0.5f);
            lid->run(act::sequence({act::fadeIn(kLidFadeIn), act::wait(kLidHold),
                                    act::ease(EaseKind::SineOut, act::moveTo(kLidDrop, shut))}));
            hat->run(act::sequence({act::wait(kHatWaitsForLid),
                                    board_actions::PostBoxBounce(m_posCell[r][c], fixed_obstacles::kHatScale)}));
        }
    }
}

std::vector<platform::Vec2> PuzzlePlaytuto::Get_PossibleIndexThrowBlock_For_MagicHat(int) const { return {}; }

int PuzzlePlaytuto::Get_Block6_Count_For_MagicHat() const {
    int n = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (m_Block[r][c].m_eBlockType == BLOCK_COLOR_5 && m_Block[r][c].m_eSpecialType == SPECIAL_NONE) ++n;
        }
    }
    return n;
}

// ---- the landing of a thrown object ---------------------------------------------------------------

void PuzzlePlaytuto::landThrownBlock(int row, int col, const char* frame, int type) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] landing: no cell at row %d column %d", row, col);
        return;
    }
    BlockTypeTuto& cell = m_Block[row][col];
    platform::Node* parent = this;
    platform::Vec2 at = m_posCell[row][col];
    if (platform::SpriteNode* old = cell.m_pSprite) {
        parent = old->parent();
        at = old->position();
        old->setOpacity(255);
        if (!parent) {
            // A sprite outside the tree gives the new block no place: the board only moves again.
            setMoving(true);
            clearMatchChecked();
            return;
        }
        old->removeFromParentAndCleanup(true);
        cell.m_pSprite = nullptr;
    }
    if (platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame)) {
        sprite->setPosition(at);
        sprite->setScale(kThrownScale);
        sprite->setOpacity(255);
        parent->addChild(sprite, kZThrownBlock);
        cell.m_pSprite = sprite;
    } else {
        platform::log("[PuzzlePlaytuto] landing: no sprite frame %s", frame);
    }
    cell.m_eBlockType = type;
    m_bMoveLock[row][col] = false;
    setMoving(true);
    clearMatchChecked();
}
