// What the demo board's doughnut oven (the bird house) and pink box (the bush) put onto the board:
// the oven's doors and birds, the cells its mission objects fly to and their landing, and the ice
// that a broken pink box spreads around itself.
//
// The board node itself is the demo board's block layer: a landing on an empty cell and every
// bush piece and its ice go onto it, at the cell centres of m_posCell.
//
// Invariants:
// - a cell chosen for a bird-house object is busy (m_bMoveLock) from the choice until its landing;
// - the pink box's own four cells always receive ice of level 2, whatever they held;
// - the call-backs of a flight carry their cell by value.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/FixedObstacleTables.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
using act::EaseKind;

namespace {

constexpr int kDoorZ = 0;
constexpr int kBirdZ = 0;
constexpr const char* kMissionObjectFrame = "object_mission_a.png";
constexpr int kBushPieceZ = 2;
constexpr int kBushIceZ = 2;
constexpr const char* kBushIceFrame = "tile_ice_a0002.png";
constexpr int kBushIceLevel = 2;

}  // namespace

// ---- the bird house ---------------------------------------------------------------------------------

void PuzzlePlaytuto::Make_Bird_For_BirdHouse(int count, platform::SpriteNode* oven) {
    if (!oven) {
        platform::log("[PuzzlePlaytuto] Make_Bird_For_BirdHouse: no oven picture");
        return;
    }
    if (count < 1 || count > fixed_obstacles::kMaxBirds) {
        platform::log("[PuzzlePlaytuto] Make_Bird_For_BirdHouse: %d birds asked for, 1 to %d allowed", count,
                      fixed_obstacles::kMaxBirds);
        return;
    }
    const float width = oven->contentSize().width;
    for (int k = 0; k < count; ++k) {
        const fixed_obstacles::BirdPlace& place = fixed_obstacles::kBirdPlaces[k];
        const bool newest = k == count - 1;
        if (platform::SpriteNode* door = platform::SpriteNode::createWithFrameName(fixed_obstacles::kBirdDoorFrame)) {
            door->setAnchorPoint(platform::Vec2(0.5f, 1.f));
            door->setPosition(place.doorX * width, place.doorY);
            oven->addChild(door, kDoorZ);
            if (newest) {
                door->setScale(1.f, 0.f);
                door->run(act::ease(EaseKind::SineOut, act::scaleTo(fixed_obstacles::kBirdArrival, 1.f, 1.f)));
            }
        } else {
            platform::log("[PuzzlePlaytuto] Make_Bird_For_BirdHouse: no sprite frame %s", fixed_obstacles::kBirdDoorFrame);
        }
        if (platform::SpriteNode* bird = platform::SpriteNode::createWithFrameName(fixed_obstacles::kBirdFrame)) {
            const platform::Vec2 rest(place.birdX * width, place.birdY);
            if (place.mirrored) bird->setScaleX(-1.f);
            oven->addChild(bird, kBirdZ);
            if (newest) {
                bird->setPosition(rest.x, fixed_obstacles::kBirdStartHeight);
                bird->run(act::ease(EaseKind::SineOut, act::moveTo(fixed_obstacles::kBirdArrival, rest)));
            } else {
                bird->setPosition(rest);
            }
        } else {
            platform::log("[PuzzlePlaytuto] Make_Bird_For_BirdHouse: no sprite frame %s", fixed_obstacles::kBirdFrame);
        }
    }
}

std::vector<platform::Vec2> PuzzlePlaytuto::Get_PossiblePos_Mission30_For_BirdHouse() {
    // Free cells holding nothing, a colour or a balloon, row by row from the bottom.
    std::vector<std::pair<int, int>> candidates;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& b = m_Block[r][c];
            if (!m_bUseBlock[r][c] || m_bTargetCell[r][c] || m_bMoveLock[r][c]) continue;
            if (b.m_eBlockType < BLOCK_EMPTY || b.m_eBlockType > BLOCK_BALLOON) continue;
            if (b.m_nTopType != 0 || b.m_eSpecialType != SPECIAL_NONE) continue;
            candidates.push_back({c, r});
        }
    }
    std::vector<platform::Vec2> targets;
    for (const auto& cell : fixed_obstacles::PickBirdHouseCells(candidates)) {
        m_bMoveLock[cell.second][cell.first] = true;
        targets.push_back(platform::Vec2(float(cell.first), float(cell.second)));
    }
    return targets;
}

void PuzzlePlaytuto::HideOriginalBlock_For_BirdHouse(int row, int col) { HideOriginalBlock_For_MagicHat(row, col); }

void PuzzlePlaytuto::ChangeBlockMissionA_For_BirdHouse(int row, int col) {
    landThrownBlock(row, col, kMissionObjectFrame, BLOCK_DROP_OBJECT_1);
}

// ---- the bush -----------------------------------------------------------------------------------------

std::vector<platform::Vec2> PuzzlePlaytuto::Get_PossiblePos_Mission20_For_Bush(int row, int col) const {
    return fixed_obstacles::BushSpreadCells(row, col, [this](int c, int r) {
        return m_bUseBlock[r][c] && !fixed_obstacles::RefusesWeeds(m_Block[r][c].m_eBlockType);
    });
}

void PuzzlePlaytuto::MakeBlock_Effect_Bush(const platform::Vec2& from, const platform::Vec2& to,
                                           const std::string& frame, float delay, float scale,
                                           std::function<void()> hide, std::function<void()> change) {
    platform::SpriteNode* piece = platform::SpriteNode::createWithFrameName(frame);
    if (!piece) {
        // Without its picture the piece still delivers, at once, so that no cell misses its ice.
        platform::log("[PuzzlePlaytuto] MakeBlock_Effect_Bush: no sprite frame %s; the piece lands at once",
                      frame.c_str());
        if (hide) hide();
        if (change) change();
        return;
    }
    piece->setScale(0.f);
    piece->setOpacity(0);
    piece->setPosition(from);
    addChild(piece, kBushPieceZ);
    piece->run(fixed_obstacles::BushPieceFlight(from, to, delay, scale, std::move(hide), std::move(change)));
}

void PuzzlePlaytuto::HideOriginalBlock_For_Bush(int row, int col) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] HideOriginalBlock_For_Bush: no cell at row %d column %d", row, col);
        return;
    }
    const Object_Ice_TypeTuto& ice = m_Ice[row][col];
    if (ice.m_eIceType != ICE_NONE && ice.m_pSprite) ice.m_pSprite->setOpacity(0);
}

void PuzzlePlaytuto::ChangeBlock20_For_Bush(int row, int col) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] ChangeBlock20_For_Bush: no cell at row %d column %d", row, col);
        return;
    }
    Object_Ice_TypeTuto& ice = m_Ice[row][col];
    platform::Node* parent = this;
    platform::Vec2 at = m_posCell[row][col];
    if (ice.m_eIceType != ICE_NONE && ice.m_pSprite) {
        // The ice takes the old piece's place on its parent; the old piece goes.
        platform::SpriteNode* old = ice.m_pSprite;
        parent = old->parent();
        at = old->position();
        old->setOpacity(255);
        if (!parent) return;
        old->removeFromParentAndCleanup(true);
        ice.m_pSprite = nullptr;
    }
    if (platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(kBushIceFrame)) {
        sprite->setPosition(at);
        sprite->setScale(1.f);
        sprite->setOpacity(255);
        parent->addChild(sprite, kBushIceZ);
        ice.m_pSprite = sprite;
    } else {
        platform::log("[PuzzlePlaytuto] ChangeBlock20_For_Bush: no sprite frame %s", kBushIceFrame);
    }
    ice.m_eIceType = ICE_ICE;
    ice.m_nLevel = kBushIceLevel;
}
