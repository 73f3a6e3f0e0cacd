// Big blocks: obstacles drawn as one picture over one or four cells, with their own hit points.
// The lowest-left cell (the anchor) carries the kind and the hit points at creation; the other
// cells carry kind + 1. Every covered cell holds a hidden dummy sprite so that it counts as
// occupied. The record in BigBlocks keeps the picture and the hit points left.
#include <algorithm>
#include <cstdio>
#include <string>

#include "board/BigBlockTables.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/FxManager.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace act = platform::act;
using board_cells::endTouchProduction;
using board_cells::onBoard;
using board_cells::removeSprite;
using board_cells::TunedThrow;
using board_cells::kBurst;
using board_cells::kQuickPieces;
using board_cells::kSlowPieces;

namespace {

constexpr int kCuePlate = 47;     // the bush's break
constexpr int kMissionStrongBox = 164;
// The strong box's heavy throws: 4 pieces, at 0.8 of the board's scale, rising twice as high;
// its last stage's throw (4 pieces in 2 waves) ends in the mission icon's pulse.
constexpr int kStrongBoxPieces = 4;
constexpr float kStrongBoxScale = 0.8f;
constexpr float kStrongBoxRise = 2.f;
constexpr int kStrongBoxStageWaves = 2;
// Waves of the hit's "02" pieces and of each of the break's three "06" throws.
constexpr int kStrongBoxHitWaves = 4;
constexpr int kStrongBoxBreakWaves = 3;
// The spinning flash of the cabinet, the bush and the white chocolate: small on a hit, large
// when the block breaks.
constexpr float kFlashSmall = 0.5f;
constexpr float kFlashLarge = 1.5f;

constexpr int kLightZ = 2300;
constexpr float kBirdHouseThrowDelayMax = 0.2f;

struct BigBlockShape {
    int size = 0;  // cells per side
    int hitPoints = 0;
    const char* frame = "";
    int z = 10;
};

// The shape of a kind; false for a kind that is no big block. The white chocolate's level code
// picks its hit points and its first picture.
bool bigShapeFor(ENUM_BLOCK_TYPE kind, int code, BigBlockShape& out) {
    switch (kind) {
        case BLOCK_STRONG_BOX: out = {2, 5, "block_special_strongbox_01.png", 10}; return true;
        case BLOCK_COOKIE_CABINET: out = {2, 11, "block_special_cookieoven_01.png", 10}; return true;
        case BLOCK_BIRD_HOUSE: out = {2, 5, "block_special_doughnutoven_01.png", 20}; return true;
        case BLOCK_BUSH: out = {2, 5, "block_special_pinkbox_01.png", 10}; return true;
        case BLOCK_DYNAMITE_CAKE: out = {2, 8, "block_special_cake.png", 10}; return true;
        case BLOCK_WHITE_CHOCOLATE:
            if (code == 175) {
                out = {1, 2, "block_special_whitechoco_02.png", 10};
            } else if (code == 176) {
                out = {1, 1, "block_special_whitechoco_03.png", 10};
            } else {
                out = {1, 3, "block_special_whitechoco_01.png", 10};
            }
            return true;
        default: return false;
    }
}

platform::SpriteNode* makeSprite(const std::string& frame) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) platform::log("[PuzzlePlay] big block: no sprite frame %s", frame.c_str());
    return sprite;
}

// The bird house's wrapping: anchored at its middle top, 25 below the top of the house.
platform::SpriteNode* addWrapping(platform::SpriteNode* house, int z) {
    platform::SpriteNode* wrap = makeSprite("block_special_doughnutoven_06.png");
    if (!wrap) return nullptr;
    const platform::Size size = house->contentSize();
    wrap->setAnchorPoint(platform::Vec2(0.5f, 1.f));
    wrap->setPosition(platform::Vec2(size.width * 0.5f, size.height - 25.f));
    house->addChild(wrap, z, std::string("Name_OvenWarpping"));
    return wrap;
}

// The bird house's glass, 40 below the top of the house.
void addGlass(platform::SpriteNode* house, int z) {
    platform::SpriteNode* glass = makeSprite("block_special_doughnutoven_03.png");
    if (!glass) return;
    const platform::Size size = house->contentSize();
    glass->setPosition(platform::Vec2(size.width * 0.5f, size.height - 40.f));
    house->addChild(glass, z, std::string("Name_OvenGlass"));
}

// The last child of the cabinet's picture that is a cookie, or null.
platform::Node* lastCookie(const platform::Node* cabinet) {
    platform::Node* found = nullptr;
    for (platform::Node* child : cabinet->children()) {
        if (child->name() == "Tag_Cookie") found = child;
    }
    return found;
}

}  // namespace

bool PuzzlePlay::Make_Big_Block(ENUM_BLOCK_TYPE kind, int col, int row, platform::Node* parent, int code) {
    BigBlockShape shape;
    if (!bigShapeFor(kind, code, shape)) {
        platform::log("[PuzzlePlay] Make_Big_Block: no big block of kind %d", int(kind));
        return false;
    }
    // A 2 x 2 block needs the column to its right and the row above it.
    const int limit = kCols - shape.size;
    if (col < 0 || row < 0 || col > limit || row > limit || !UseBlock[row][col]) {
        platform::log("[PuzzlePlay] Make_Big_Block: kind %d cannot stand at %d %d", int(kind), col, row);
        return false;
    }
    // The cake stands on the board node itself; the others on the parent handed in.
    platform::Node* to = kind == BLOCK_DYNAMITE_CAKE ? static_cast<platform::Node*>(this) : parent;
    if (!to) {
        platform::log("[PuzzlePlay] Make_Big_Block: no parent for kind %d at %d %d", int(kind), col, row);
        return false;
    }

    BigBlockInfo* block = kind == BLOCK_DYNAMITE_CAKE ? new DynamiteBlock() : new BigBlockInfo();
    block->BlockKind = kind;
    block->HitPoint = shape.hitPoints;
    if (!init_Make_Big_Block(block, col, row, shape.size, shape.size, to)) {
        delete block;
        return false;
    }

    const int last = shape.size - 1;
    block->CenterPos = (BlockPos[row][col] + BlockPos[row + last][col + last]) * 0.5f;
    platform::SpriteNode* picture = makeSprite(shape.frame);
    if (picture) {
        picture->setPosition(block->CenterPos);
        if (kind == BLOCK_WHITE_CHOCOLATE) picture->setScale(0.5f);
        to->addChild(picture, shape.z);
        block->BigSprite = picture;
    }
    BigBlocks.push_back(block);

    if (picture) {
        const platform::Size size = picture->contentSize();
        if (kind == BLOCK_COOKIE_CABINET) {
            if (platform::SpriteNode* inner = makeSprite("block_special_cookieoven_02.png")) {
                inner->setPosition(platform::Vec2(size.width * 0.5f, size.height * 0.5f));
                picture->addChild(inner, 0);
            }
        } else if (kind == BLOCK_BIRD_HOUSE) {
            addWrapping(picture, 10);
            addGlass(picture, 10);
        }
    }
    if (kind == BLOCK_DYNAMITE_CAKE) static_cast<DynamiteBlock*>(block)->Init(this);

    BlockType& anchor = Blocks[row][col];
    anchor.Type = kind;
    anchor.TopType = 0;
    anchor.Hp = shape.hitPoints;
    return true;
}

bool PuzzlePlay::init_Make_Big_Block(BigBlockInfo* info, int col, int row, int width, int height,
                                     platform::Node* parent) {
    if (!info || !parent) {
        platform::log("[PuzzlePlay] init_Make_Big_Block: no record or no parent");
        return false;
    }
    for (int r = row; r < row + height; ++r) {
        for (int c = col; c < col + width; ++c) {
            if (!onBoard(c, r) || !UseBlock[r][c]) {
                // The cells prepared so far stay covered; a level must not place a block so.
                platform::log("[PuzzlePlay] init_Make_Big_Block: cell %d %d is not part of the board", c, r);
                return false;
            }
            BlockType& cell = Blocks[r][c];
            if (r == row && c == col) {
                // The factory is making this cell now: its sprite is not the factory's to keep.
                endTouchProduction(cell.Sprite);
                cell.Sprite = nullptr;
                cell.Type = BLOCK_EMPTY;
                cell.TopType = 0;
                cell.Special = SPECIAL_NONE;
                cell.SkipCrash = false;
                cell.Hp = 1;
            } else if (cell.Type != BLOCK_EMPTY || cell.Sprite) {
                removeSprite(cell.Sprite);
                cell.Type = BLOCK_EMPTY;
                cell.TopType = 0;
                cell.Special = SPECIAL_NONE;
                cell.Hp = 0;
                cell.SkipCrash = false;
            }
            if (platform::SpriteNode* dummy = makeSprite("block_dummy.png")) {
                dummy->setVisible(false);
                dummy->setPosition(BlockPos[r][c]);
                parent->addChild(dummy, 10);
                cell.Sprite = dummy;
            }
            cell.TopType = 0;
            cell.Type = ENUM_BLOCK_TYPE(info->BlockKind + 1);
            info->CellList.push_back(platform::Vec2(float(c), float(r)));
        }
    }
    return true;
}

void PuzzlePlay::CrashBigBox_at_Point(ENUM_BLOCK_TYPE kind, int col, int row, int colour) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] CrashBigBox_at_Point: no cell %d %d", col, row);
        return;
    }
    if (Blocks[row][col].Type == BLOCK_EMPTY) return;
    for (BigBlockInfo* big : BigBlocks) {
        if (!big || big->BlockKind != kind) continue;
        const bool covers = std::any_of(big->CellList.begin(), big->CellList.end(), [col, row](const platform::Vec2& p) {
            return int(p.x) == col && int(p.y) == row;
        });
        if (!covers) continue;
        if (setting_Bigbox_Sprite_Changer(big, false, colour)) {
            // Looked up again: the loop's iterator is not used after the hit.
            auto it = std::find(BigBlocks.begin(), BigBlocks.end(), big);
            if (it != BigBlocks.end()) {
                BigBlocks.erase(it);
                delete big;
            }
        }
        return;
    }
}

bool PuzzlePlay::setting_Bigbox_Sprite_Changer(BigBlockInfo* info, bool, int colour) {
    if (!info || !info->BigSprite) return false;
    const ENUM_BLOCK_TYPE kind = info->BlockKind;
    const int before = info->HitPoint;

    // A blast over several cells reaches the block once per cell in the same instant; those
    // kinds count it once. Every attempt refreshes the time; 0 means never hit.
    if (big_block_tables::isThrottledKind(kind, before)) {
        std::int64_t last = info->LastHitTime;
        const bool refused = big_block_tables::throttleRefuses(last, platform::clock::monotonicMillis());
        info->LastHitTime = static_cast<long long>(last);
        if (refused) return false;
    }

    if (kind == BLOCK_DYNAMITE_CAKE) {
        // The cake wears down by its sticks; a hit that lights none is no hit. It leaves the
        // board by its own route, never here.
        auto* cake = dynamic_cast<DynamiteBlock*>(info);
        if (!cake || !cake->Crash(ENUM_BLOCK_TYPE(colour))) return false;
        if (info->ReservedHits > 0) info->ReservedHits -= 1;
        info->HitPoint = before - 1;
        return false;
    }

    const std::string next = big_block_tables::stagePicture(kind, before);
    if (next.empty()) {
        platform::log("[PuzzlePlay] setting_Bigbox_Sprite_Changer: no big block of kind %d", int(kind));
        return false;
    }
    if (info->ReservedHits > 0) info->ReservedHits -= 1;
    const int left = before - 1;
    info->HitPoint = left;
    const bool broken = left < 1;

    platform::SpriteNode* old = info->BigSprite;
    platform::Node* parent = old->parent();
    auto toWorld = [parent](const platform::Vec2& p) { return parent ? parent->toWorld(p) : p; };
    const platform::Vec2 centre = toWorld(info->CenterPos);
    const platform::Vec2 below = toWorld(info->CenterPos - platform::Vec2(0.f, 60.f));
    // The cookie being taken: the last one on the cabinet before the hit.
    platform::Vec2 cookiePoint = centre;
    if (kind == BLOCK_COOKIE_CABINET && left <= 9) {
        if (platform::Node* cookie = lastCookie(old)) cookiePoint = old->toWorld(cookie->position());
    }

    if (!broken) {
        // A new picture for the new stage, drawn over the rows below it, with a wobble.
        const int firstRow = info->CellList.empty() ? 0 : int(info->CellList.front().y);
        old->removeFromParentAndCleanup(true);
        info->BigSprite = nullptr;
        platform::SpriteNode* picture = parent ? makeSprite(next) : nullptr;
        if (picture) {
            const platform::Vec2 at = info->CenterPos;
            picture->setPosition(at);
            parent->addChild(picture, 30 - firstRow);
            info->BigSprite = picture;
            picture->run(act::sequence(
                {act::together({act::moveTo(0.1f, at + platform::Vec2(0.f, 10.f)), act::rotateTo(0.1f, 5.f)}),
                 act::rotateTo(0.1f, -5.f),
                 act::together({act::moveTo(0.1f, at - platform::Vec2(0.f, 5.f)), act::rotateTo(0.1f, 0.f)}),
                 act::moveTo(0.1f, at)}));
            if (kind == BLOCK_WHITE_CHOCOLATE) {
                picture->setScale(0.5f);
            } else if (kind == BLOCK_BIRD_HOUSE) {
                if (left == 4) {
                    // The first hit folds the wrapping away.
                    if (platform::SpriteNode* wrap = addWrapping(picture, 0)) {
                        wrap->run(act::sequence(
                            {act::ease(act::EaseKind::SineOut, act::scaleTo(0.75f, 1.f, 0.f)), act::removeSelf()}));
                    }
                }
                if (left <= 3) Make_Bird_For_BirdHouse(4 - left, picture);
                addGlass(picture, 0);
            } else if (kind == BLOCK_COOKIE_CABINET) {
                // One cookie per hit point left.
                if (left <= 10) Make_Cookie_For_Cabinet(picture, left);
            }
        } else {
            platform::log("[PuzzlePlay] setting_Bigbox_Sprite_Changer: kind %d has no picture any more", int(kind));
        }
    } else {
        clearBigBlockCells(*info);
    }

    FxManager* fx = FxManager::PeekInstance();
    const float s = scale();
    // The strong box's heavy throws: no call-back.
    auto heavyThrow = [fx, s](const platform::Vec2& at, const std::string& format, int waves) {
        if (fx) {
            fx->MakeBreakEffectBig(at, format, kStrongBoxPieces, waves, 0.f, s * kStrongBoxScale, nullptr,
                                   kStrongBoxRise);
        }
    };
    auto tunedThrow = [fx, s](const platform::Vec2& at, const std::string& format, const TunedThrow& th) {
        if (fx) board_cells::throwTuned(*fx, at, format, th, s);
    };
    auto flash = [fx](const platform::Vec2& at, float size) {
        if (fx) fx->MakeEffect(at, "eff_block_special_cookieoven.png", size, nullptr, 0);
    };

    switch (kind) {
        case BLOCK_STRONG_BOX: {
            const std::string stage = big_block_tables::hitFragmentFrames(kind, left);
            heavyThrow(below, "eff_special_strongbox_02_%02d.png", kStrongBoxHitWaves);
            if (!broken) {
                heavyThrow(below, stage, kStrongBoxStageWaves);
                if (left == 1) heavyThrow(below, "eff_special_strongbox_02_%02d.png", kStrongBoxHitWaves);
                break;
            }
            for (int i = 0; i < 3; ++i) heavyThrow(below, "eff_special_strongbox_06_%02d.png", kStrongBoxBreakWaves);
            if (platform::SpriteNode* light = makeSprite("eff_strongbox_light.png")) {
                light->setPosition(info->CenterPos);
                light->setOpacity(0);
                addChild(light, kLightZ);
                light->run(act::sequence(
                    {act::together({act::scaleTo(0.3f, 3.f),
                                    act::sequence({act::fadeIn(0.1f), act::wait(0.1f), act::fadeOut(0.1f)})}),
                     act::removeSelf()}));
            }
            // The last stage's throw ends in the mission icon's pulse.
            auto pulse = [] { board_cells::pulseMissionIcon(kMissionStrongBox); };
            if (fx) {
                fx->MakeBreakEffect(below, stage, kStrongBoxPieces, kStrongBoxStageWaves, 0.f, 1.f, pulse, 1.f);
            } else {
                pulse();
            }
            break;
        }
        case BLOCK_COOKIE_CABINET: {
            const std::string stage = big_block_tables::hitFragmentFrames(kind, left);
            if (left == 10) {
                tunedThrow(centre, stage, {1, 1, 1.f, &kBurst, 12.5f, 260.f, 0.f, 0.f});
            } else if (left < 10) {
                // One cookie taken (ten in all).
                flash(cookiePoint, kFlashSmall);
                tunedThrow(cookiePoint, "eff_special_cookieoven_b_05_%02d.png",
                           {4, 1, 1.f, &kQuickPieces, 4.f, 50.f, 10.f, 10.f});
                tunedThrow(cookiePoint, "eff_special_cookieoven_b_06_%02d.png",
                           {4, 4, 1.f, &kQuickPieces, 1.f, 50.f, 10.f, 10.f});
                BreakCabinetCount += 1;
            }
            if (broken) {
                flash(centre, kFlashLarge);
                tunedThrow(centre, stage, {5, 1, 1.f, &kQuickPieces, 4.f, 150.f, 20.f, 20.f});
                tunedThrow(centre, "eff_special_cookieoven_b_04_%02d.png",
                           {7, 10, 1.f, &kSlowPieces, 10.f, 120.f, 0.f, 30.f});
            }
            break;
        }
        case BLOCK_BIRD_HOUSE: {
            if (!broken) break;
            if (info->BigSprite) info->BigSprite->removeChildByName("Name_OvenGlass", true);
            tunedThrow(centre, "eff_special_doughnutoven_%02d.png", {4, 3, 1.f, &kSlowPieces, 1.f, 120.f, 0.f, 30.f});
            // The targets are reserved already: every one must land, with or without the flight.
            for (const platform::Vec2& target : Get_PossiblePos_Mission30_For_BirdHouse()) {
                const int col = int(target.x);
                const int row = int(target.y);
                auto first = [this, row, col] { HideOriginalBlock_For_BirdHouse(row, col); };
                auto second = [this, row, col] { ChangeBlockMissionA_For_BirdHouse(row, col); };
                if (fx) {
                    fx->MakeBlockEffectForBirdHouse(centre, getWorldPos_at_MapXY(col, row), "object_mission_a.png",
                                                    platform::random::randReal(0.f, kBirdHouseThrowDelayMax), s * 0.5f,
                                                    first, second);
                } else {
                    first();
                    second();
                }
            }
            break;
        }
        case BLOCK_BUSH: {
            if (!broken) {
                if (left == 4) {
                    tunedThrow(centre, "eff_special_pinkbox_01_%02d.png",
                               {2, 8, 0.7f, &kSlowPieces, 10.f, 120.f, 0.f, 10.f});
                }
                if (left <= 3) {
                    tunedThrow(centre, "eff_special_pinkbox_02_%02d.png",
                               {6, 8, 0.5f, &kSlowPieces, 10.f, 120.f, 0.f, 10.f});
                }
                if (left == 2) {
                    tunedThrow(centre, "eff_special_pinkbox_03_%02d.png",
                               {5, 1, 1.f, &kSlowPieces, 10.f, 120.f, 0.f, 10.f});
                }
                flash(centre, kFlashSmall);
                break;
            }
            fnSoundControllAtIndex(kCuePlate);
            flash(centre, kFlashLarge);
            tunedThrow(centre, "eff_special_pinkbox_02_%02d.png", {6, 3, 0.5f, &kSlowPieces, 10.f, 120.f, 0.f, 10.f});
            tunedThrow(centre, "eff_special_pinkbox_05_%02d.png",
                       {8, 2, 0.7f, &kQuickPieces, 4.f, 150.f, 20.f, 20.f});
            if (!info->CellList.empty()) {
                const platform::Vec2 anchor = info->CellList.front();
                for (const platform::Vec2& cell : Get_PossiblePos_Mission20_For_Bush(int(anchor.y), int(anchor.x))) {
                    const int col = int(cell.x);
                    const int row = int(cell.y);
                    if (!onBoard(col, row)) continue;
                    MakeBlock_Effect_Bush(
                        "tile_weeds_02.png", [this, row, col] { HideOriginalBlock_For_Bush(row, col); },
                        [this, row, col] { ChangeBlock20_For_Bush(row, col); }, info->CenterPos, BlockPos[row][col],
                        0.f, 1.f);
                }
            }
            break;
        }
        case BLOCK_WHITE_CHOCOLATE:
            flash(centre, kFlashSmall);
            tunedThrow(centre, big_block_tables::hitFragmentFrames(kind, left), {4, 10, 0.2f, &kQuickPieces, 1.f, 30.f, 10.f, 10.f});
            if (broken) {
                tunedThrow(centre, "eff_special_whitechoco_c_%02d.png",
                           {7, 4, 0.5f, &kQuickPieces, 1.f, 70.f, 10.f, 10.f});
                tunedThrow(centre, "eff_special_whitechoco_b_%02d.png",
                           {3, 1, 0.5f, &kQuickPieces, 4.f, 70.f, 10.f, 10.f});
            }
            break;
        default: break;
    }
    return broken;
}

void PuzzlePlay::clearBigBlockCells(const BigBlockInfo& info) {
    for (const platform::Vec2& p : info.CellList) {
        const int c = int(p.x);
        const int r = int(p.y);
        if (!onBoard(c, r) || Blocks[r][c].Type == BLOCK_EMPTY) continue;
        removeSprite(Blocks[r][c].Sprite);
        Blocks[r][c] = BlockType();
        resetFallRecord(c, r);
        CellFlagA[r][c] = false;
    }
}
