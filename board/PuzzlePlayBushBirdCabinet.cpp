// What the bush, the bird house and the cookie cabinet put onto the board: the bush's weeds when
// it breaks, the bird house's birds and the targets of its thrown objects, the cabinet's cookies.
#include <algorithm>
#include <cmath>
#include <utility>

#include "board/FixedObstacleTables.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace act = platform::act;
using platform::act::EaseKind;

using board_cells::onBoard;
using board_cells::removeSprite;

namespace {

// Bottom-layer objects, the flying weeds included, are drawn at this order in the batch node,
// as the level builder draws them.
constexpr int kZBottomObject = 2;
constexpr const char* kWeedsFrame = "tile_weeds_02.png";
constexpr int kBushWeedsLevel = 2;

// Birds and their doors on the bird house's picture.
using fixed_obstacles::kBirdPlaces;
constexpr int kMaxBirds = fixed_obstacles::kMaxBirds;
constexpr const char* kBranchFrame = fixed_obstacles::kBirdDoorFrame;
constexpr const char* kBirdFrame = fixed_obstacles::kBirdFrame;
constexpr float kBirdArrival = fixed_obstacles::kBirdArrival;
constexpr float kBirdStartHeight = fixed_obstacles::kBirdStartHeight;
constexpr float kBirdEaseRate = 2.f;

// Cookie slots of the cabinet, in the order they fill: x offset from the middle of the picture,
// slot number (its drawing order is 5 - slot), and the two row heights, lower row first.
struct CookieSlot {
    float dx;
    int slot;
};
constexpr CookieSlot kCookieSlots[] = {{-44.f, 4}, {44.f, 3}, {-22.f, 2}, {22.f, 1}, {0.f, 0}};
constexpr float kCookieRowHeights[] = {50.f, 120.f};
constexpr int kMaxCookies = 10;
constexpr const char* kCookieFrame = "block_special_cookieoven_03.png";
constexpr const char* kCookieName = "Tag_Cookie";

// A free cell a bird house's object may land on: a plain block, a balloon or nothing.
bool takesBirdHouseObject(const PuzzlePlay& board, int col, int row) {
    if (board.CellFlagA[row][col] || board.BlockMoveLock[row][col] || !board.UseBlock[row][col]) return false;
    const BlockType& b = board.Blocks[row][col];
    return b.Type >= BLOCK_EMPTY && b.Type <= BLOCK_BALLOON && b.TopType == 0 && b.Special == SPECIAL_NONE;
}

}  // namespace

// ---- the bush ---------------------------------------------------------------------------------

std::vector<platform::Vec2> PuzzlePlay::Get_PossiblePos_Mission20_For_Bush(int row, int col) {
    std::vector<platform::Vec2> cells;
    if (!onBoard(col, row) || !onBoard(col + 1, row + 1)) {
        platform::log("[PuzzlePlay] Get_PossiblePos_Mission20_For_Bush: no bush fits at %d %d", col, row);
        return cells;
    }
    return fixed_obstacles::BushSpreadCells(row, col, [this](int c, int r) {
        return UseBlock[r][c] && !fixed_obstacles::RefusesWeeds(Blocks[r][c].Type);
    });
}

void PuzzlePlay::HideOriginalBlock_For_Bush(int row, int col) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] HideOriginalBlock_For_Bush: no cell %d %d", col, row);
        return;
    }
    if (platform::SpriteNode* old = IceObjects[row][col].Sprite) old->setOpacity(0);
}

void PuzzlePlay::ChangeBlock20_For_Bush(int row, int col) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] ChangeBlock20_For_Bush: no cell %d %d", col, row);
        return;
    }
    Object_Ice_Type& ice = IceObjects[row][col];
    platform::Node* parent = nullptr;
    platform::Vec2 at = BlockPos[row][col];
    if (ice.Sprite) {
        // The weeds take the old object's place in its parent; the old object goes.
        parent = ice.Sprite->parent();
        at = ice.Sprite->position();
        ice.Sprite->setOpacity(255);
        if (!parent) {
            platform::log("[PuzzlePlay] ChangeBlock20_For_Bush: the bottom object of %d %d has no parent; no weeds",
                          col, row);
        } else {
            removeSprite(ice.Sprite);
        }
    } else {
        parent = getBatchNode() ? getBatchNode() : static_cast<platform::Node*>(this);
    }
    if (parent) {
        if (platform::SpriteNode* weeds = platform::SpriteNode::createWithFrameName(kWeedsFrame)) {
            weeds->setPosition(at);
            weeds->setScale(1.f);
            weeds->setOpacity(255);
            weeds->setVisible(true);
            parent->addChild(weeds, kZBottomObject);
            ice.Sprite = weeds;
        } else {
            platform::log("[PuzzlePlay] ChangeBlock20_For_Bush: no frame %s", kWeedsFrame);
        }
        ice.Kind = ICE_WEEDS;
        ice.Level = kBushWeedsLevel;
    }
    // The weeds mission stays open while a bush stands; the last one gone lets it be met.
    recomputeBushFlag();
}

void PuzzlePlay::MakeBlock_Effect_Bush(const std::string& frame, std::function<void()> first,
                                       std::function<void()> second, const platform::Vec2& start,
                                       const platform::Vec2& end, float delay, float scale) {
    platform::Node* batch = getBatchNode();
    platform::SpriteNode* piece = platform::SpriteNode::createWithFrameName(frame);
    if (!batch || !piece) {
        // Without its picture the piece still delivers, at once, so that no cell misses its weeds.
        platform::log("[PuzzlePlay] MakeBlock_Effect_Bush: no %s; the piece lands at once",
                      piece ? "batch node" : frame.c_str());
        if (first) first();
        if (second) second();
        return;
    }
    piece->setScale(0.f);
    piece->setOpacity(0);
    piece->setPosition(start);
    batch->addChild(piece, kZBottomObject);
    piece->run(fixed_obstacles::BushPieceFlight(start, end, delay, scale, std::move(first), std::move(second)));
}

// ---- the bird house ---------------------------------------------------------------------------

void PuzzlePlay::Make_Bird_For_BirdHouse(int count, platform::SpriteNode* house) {
    if (!house) {
        platform::log("[PuzzlePlay] Make_Bird_For_BirdHouse: no bird house picture");
        return;
    }
    if (count < 1 || count > kMaxBirds) {
        platform::log("[PuzzlePlay] Make_Bird_For_BirdHouse: %d birds asked for, 1 to %d allowed", count, kMaxBirds);
        return;
    }
    const float w = house->contentSize().width;
    for (int i = 0; i < count; ++i) {
        const fixed_obstacles::BirdPlace& place = kBirdPlaces[i];
        const bool newest = i == count - 1;
        const platform::Vec2 branchAt(place.doorX * w, place.doorY);
        const platform::Vec2 rest(place.birdX * w, place.birdY);
        const float across = place.mirrored ? -1.f : 1.f;

        if (platform::SpriteNode* branch = platform::SpriteNode::createWithFrameName(kBranchFrame)) {
            branch->setAnchorPoint(platform::Vec2(0.5f, 1.f));
            branch->setPosition(branchAt);
            house->addChild(branch);
            if (newest) {
                branch->setScale(1.f, 0.f);
                branch->run(act::ease(EaseKind::PowerOut, act::scaleTo(kBirdArrival, 1.f, 1.f), kBirdEaseRate));
            }
        } else {
            platform::log("[PuzzlePlay] Make_Bird_For_BirdHouse: no frame %s", kBranchFrame);
        }

        if (platform::SpriteNode* bird = platform::SpriteNode::createWithFrameName(kBirdFrame)) {
            bird->setScaleX(across);
            house->addChild(bird);
            if (newest) {
                bird->setPosition(platform::Vec2(rest.x, kBirdStartHeight));
                bird->run(act::ease(EaseKind::PowerOut, act::moveTo(kBirdArrival, rest), kBirdEaseRate));
            } else {
                bird->setPosition(rest);
            }
        } else {
            platform::log("[PuzzlePlay] Make_Bird_For_BirdHouse: no frame %s", kBirdFrame);
        }
    }
}

std::vector<platform::Vec2> PuzzlePlay::Get_PossiblePos_Mission30_For_BirdHouse() {
    std::vector<std::pair<int, int>> candidates;  // (col, row), row by row from the bottom
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (takesBirdHouseObject(*this, c, r)) candidates.push_back({c, r});
        }
    }

    // The highest cells first, drawn at random within the last row used.
    const std::vector<std::pair<int, int>> pool = fixed_obstacles::PickBirdHouseCells(candidates);

    std::vector<platform::Vec2> targets;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const int c = pool[i].first;
        const int r = pool[i].second;
        BlockMoveLock[r][c] = true;
        ThrowTargets.insert({c, r});
        targets.push_back(platform::Vec2(float(c), float(r)));
    }
    return targets;
}

// Both thrown objects hide the block they land on in the same way.
void PuzzlePlay::HideOriginalBlock_For_BirdHouse(int row, int col) { HideOriginalBlock_For_MagicHat(row, col); }

// ---- the cookie cabinet -----------------------------------------------------------------------

void PuzzlePlay::Make_Cookie_For_Cabinet(platform::SpriteNode* cabinet, int count) {
    if (!cabinet) {
        platform::log("[PuzzlePlay] Make_Cookie_For_Cabinet: no cabinet picture");
        return;
    }
    if (count <= 0) return;
    if (count > kMaxCookies) {
        platform::log("[PuzzlePlay] Make_Cookie_For_Cabinet: %d cookies asked for, %d shown", count, kMaxCookies);
        count = kMaxCookies;
    }
    const float middle = cabinet->contentSize().width * 0.5f;
    for (int k = 0; k < count; ++k) {
        const CookieSlot& slot = kCookieSlots[k / 2];
        platform::SpriteNode* cookie = platform::SpriteNode::createWithFrameName(kCookieFrame);
        if (!cookie) {
            platform::log("[PuzzlePlay] Make_Cookie_For_Cabinet: no frame %s", kCookieFrame);
            return;
        }
        cookie->setPosition(platform::Vec2(middle + slot.dx, kCookieRowHeights[k % 2]));
        cabinet->addChild(cookie, 5 - slot.slot, kCookieName);
    }
}
