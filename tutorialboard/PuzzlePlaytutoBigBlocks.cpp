// The demo board's big blocks: the strong box, the cookie oven, the doughnut oven, the pink box,
// white chocolate and the cake with dynamite (its fuses live in PuzzlePlaytutoDynamite.cpp).
//
// A record owns its cell list; its sprite belongs to the node tree. Deleting a record shrinks a
// sprite it still holds away and takes it off the board. The anchor is the block's lowest-left
// cell: a 2 x 2 block covers the anchor's row and the row above, from the anchor's column. The
// anchor cell holds the block's type and hit points, every other covered cell the type + 1, and
// every covered cell an invisible placeholder sprite so that it is never empty. Hit points only go
// down; a record whose stage picture could not be made has no sprite and refuses every later hit.
#include <algorithm>
#include <string>

#include "board/BigBlockTables.h"
#include "board/FragmentThrows.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
namespace tables = big_block_tables;
using platform::SpriteNode;
using platform::Vec2;

namespace {

constexpr float kShrinkTime = 1.f;
// The sprite ends at this scale and is then removed, so the shrink is not taken down to zero.
constexpr float kShrinkScale = 0.2f;

// One frame serves as the placeholder for each kind of big block, because the sprite is hidden and
// is there only to fill the cell.
constexpr const char* kPlaceholderFrame = "icon_block_special_strongbox.png";
constexpr int kPlaceholderZ = 10;
// A new stage picture is drawn over the rows below the block.
constexpr int kStageZTop = 30;
// Both the first picture and each stage picture need this scale set again, since every stage is a
// new sprite.
constexpr float kWhiteChocolateScale = 0.5f;

// The shake of every hit.
constexpr float kShakeStep = 0.1f;
// Rise and dip are distances from the block's centre in board units, and the turn is in degrees to
// either side.
constexpr float kShakeRise = 10.f;
constexpr float kShakeDip = 5.f;
constexpr float kShakeTurn = 5.f;

// The doughnut oven's wrapping and glass on its sprite.
constexpr const char* kWrappingFrame = "block_special_doughnutoven_06.png";
constexpr const char* kWrappingName = "Name_OvenWarpping";
constexpr float kWrappingBelowTop = 25.f;
constexpr const char* kGlassFrame = "block_special_doughnutoven_03.png";
constexpr const char* kGlassName = "Name_OvenGlass";
constexpr float kGlassBelowTop = 40.f;
// The first picture carries wrapping and glass above itself at 10. Stage pictures use 0, the same
// z as the birds, so there the order of adding decides what covers what.
constexpr int kOvenPartsFirstZ = 10;  // on the first picture
constexpr int kOvenPartsHitZ = 0;     // on a stage picture
constexpr float kWrappingFold = 0.75f;
constexpr int kWrappingFoldsAt = 4;
constexpr int kBirdsFrom = 3;  // hit points left from which the birds show
// The number of birds is this minus the hit points left: 3 left gives one bird, 2 gives two and 1
// gives three.
constexpr int kBirdsAll = 4;

// The cookie oven's cookies on its sprite.
constexpr const char* kCookieName = "Tag_Cookie";
constexpr int kCookiesFromHp = 10;    // the cookies show from this many hit points down
// One lower than kCookiesFromHp, because the hit from 11 to 10 only brings the cookies into view.
// The hit from 10 to 9 is the first that finds one on the old picture to take.
constexpr int kCookiePointFromHp = 9; // the hit takes a cookie from this many hit points down

// The strong box's fragments and its break.
constexpr int kStrongBoxPieces = 4;
constexpr int kStrongBoxHitWaves = 2;
constexpr int kStrongBoxBreakThrows = 3;
constexpr int kStrongBoxBreakWaves = 3;
constexpr float kStrongBoxBreakScale = 0.9f;
constexpr float kStrongBoxSpread = 2.f;
constexpr float kStrongBoxBreakDrop = 60.f;
constexpr const char* kStrongBoxBreakFrames = "eff_special_strongbox_06_%02d.png";
constexpr const char* kStrongBoxLight = "eff_strongbox_light.png";
constexpr int kStrongBoxLightZ = 2300;
// The growth lasts as long as the three fade steps together: 0.1 in, 0.1 held and 0.1 out make
// 0.3, so the light is gone just as it reaches full size.
constexpr float kStrongBoxLightGrow = 0.3f;
constexpr float kStrongBoxLightScale = 3.f;
constexpr float kStrongBoxLightStep = 0.1f;

// The spinning flash of the cookie oven, the pink box and white chocolate.
constexpr const char* kFlashFrame = "eff_block_special_cookieoven.png";
constexpr float kFlashSmall = 0.5f;
constexpr float kFlashLarge = 1.5f;

// The doughnut oven's released objects.
constexpr const char* kBirdHouseObject = "object_mission_a.png";
constexpr float kBirdHouseDelayMax = 0.2f;
constexpr float kBirdHouseObjectScale = 0.5f;

// The pink box's spread.
constexpr const char* kBushFrame = "tile_weeds_02.png";

// One row of the table in bigKindFor. The recorded type can differ from the type asked for, and
// later code looks only at the recorded one.
struct BigKind {
    int size;  // cells per side
    int hitPoints;
    const char* frame;
    int z;
    int recordedType;
};

// The kind asked for; false for a type that is no big block. White chocolate is asked for in three
// strengths and always recorded as 28.
bool bigKindFor(int type, BigKind& out) {
    // Each row gives size, hit points, first picture, z order and recorded type. A strong box, for
    // example, is 2 x 2 with 5 hit points at z 10.
    switch (type) {
        case BLOCK_STRONG_BOX: out = {2, 5, "block_special_strongbox_01.png", 10, type}; return true;
        case BLOCK_COOKIE_CABINET: out = {2, 11, "block_special_cookieoven_02.png", 10, type}; return true;
        case BLOCK_BIRD_HOUSE: out = {2, 5, "block_special_doughnutoven_01.png", 20, type}; return true;
        case BLOCK_BUSH: out = {2, 5, "block_special_pinkbox_01.png", 10, type}; return true;
        case BLOCK_WHITE_CHOCOLATE:
            out = {1, 3, "block_special_whitechoco_01.png", 10, BLOCK_WHITE_CHOCOLATE};
            return true;
        // The weaker strengths start on the picture that a full block reaches through hits, with
        // the hit points to match: 28 starts with 3, 29 with 2 and 30 with 1. The board never
        // records 30, and 29 stands in a cell only until the anchor is written.
        case 29: out = {1, 2, "block_special_whitechoco_02.png", 10, BLOCK_WHITE_CHOCOLATE}; return true;
        case 30: out = {1, 1, "block_special_whitechoco_03.png", 10, BLOCK_WHITE_CHOCOLATE}; return true;
        case BLOCK_DYNAMITE_CAKE: out = {2, 8, "block_special_cake.png", 10, type}; return true;
        default: return false;
    }
}

// Returns null after logging when the frame is missing. Callers must cope with that, since a
// missing picture does not stop the block from being made.
SpriteNode* makeSprite(const std::string& frame) {
    SpriteNode* sprite = SpriteNode::createWithFrameName(frame);
    if (!sprite) platform::log("[PuzzlePlaytuto] big block: no sprite frame %s", frame.c_str());
    return sprite;
}

// The doughnut oven's wrapping: anchored at its middle top, 25 below the top of the oven.
SpriteNode* addWrapping(SpriteNode* oven, int z) {
    SpriteNode* wrap = makeSprite(kWrappingFrame);
    if (!wrap) return nullptr;
    const platform::Size size = oven->contentSize();
    // With the anchor at the top edge, scaling the height to 0 folds the wrapping upwards instead
    // of into its middle.
    wrap->setAnchorPoint(Vec2(0.5f, 1.f));
    wrap->setPosition(Vec2(size.width * 0.5f, size.height - kWrappingBelowTop));
    oven->addChild(wrap, z, std::string(kWrappingName));
    return wrap;
}

// The doughnut oven's glass, centred, 40 below the top of the oven.
void addGlass(SpriteNode* oven, int z) {
    SpriteNode* glass = makeSprite(kGlassFrame);
    if (!glass) return;
    const platform::Size size = oven->contentSize();
    glass->setPosition(Vec2(size.width * 0.5f, size.height - kGlassBelowTop));
    oven->addChild(glass, z, std::string(kGlassName));
}

// The last child named as a cookie, or null.
platform::Node* lastCookie(const platform::Node* oven) {
    // The loop runs on past the first match on purpose, so the cookie added last among equals is
    // the one taken.
    platform::Node* found = nullptr;
    for (platform::Node* child : oven->children()) {
        if (child->name() == kCookieName) found = child;
    }
    return found;
}

// Four steps of 0.1 each: up 10 and turned by 5, turned to -5, down to 5 below the centre and
// upright, then back to the centre. The moves go to absolute points, so the sprite ends at the
// given centre wherever it started. That centre must be in the coordinates of the sprite's parent.
platform::Action* shakeAction(const Vec2& centre) {
    return act::sequence({
        act::together({act::moveTo(kShakeStep, centre + Vec2(0.f, kShakeRise)), act::rotateTo(kShakeStep, kShakeTurn)}),
        act::rotateTo(kShakeStep, -kShakeTurn),
        act::together({act::moveTo(kShakeStep, centre - Vec2(0.f, kShakeDip)), act::rotateTo(kShakeStep, 0.f)}),
        act::moveTo(kShakeStep, centre),
    });
}

// Cells are stored as x = column and y = row. They were whole numbers when stored, so the cast
// back to int is exact.
bool coversCell(const BigBlockInfoTuto& record, int col, int row) {
    return std::any_of(record.m_vecCells.begin(), record.m_vecCells.end(),
                       [col, row](const Vec2& p) { return int(p.x) == col && int(p.y) == row; });
}

}  // namespace

// The sprite outlives the record: it shrinks for one second and then removes itself from the tree.
// Code that has already removed the sprite must set m_pSprite to null before the record is
// deleted, or this would run an action on a removed node.
BigBlockInfoTuto::~BigBlockInfoTuto() {
    if (m_pSprite) {
        m_pSprite->run(act::sequence({act::ease(act::EaseKind::BackIn, act::scaleTo(kShrinkTime, kShrinkScale)), act::removeSelf()}));
        m_pSprite = nullptr;
    }
    m_vecCells.clear();
}

// ---- making ---------------------------------------------------------------------------------------

bool PuzzlePlaytuto::Make_Big_Block(ENUM_BLOCK_TYPE type, int col, int row, platform::Node* parent) {
    BigKind kind;
    // A type that is no big block counts as success with nothing made, so a caller can pass every
    // type through here. False is kept for a block that should stand but cannot.
    if (!bigKindFor(int(type), kind)) return true;
    // The highest anchor index at which the whole block still fits: with a size of 2 the anchor
    // must leave one more column to its right.
    const int limit = kCols - kind.size;
    // Only the anchor's m_bUseBlock is tested here. init_Make_Big_Block tests each covered cell in
    // turn.
    if (col < 0 || row < 0 || col > limit || row > limit || !m_bUseBlock[row][col]) {
        platform::log("[PuzzlePlaytuto] Make_Big_Block: type %d cannot stand at (%d, %d)", int(type), col, row);
        return false;
    }
    const bool cake = kind.recordedType == BLOCK_DYNAMITE_CAKE;
    // The cake hangs on the board node itself, so for a cake the parent argument is ignored and
    // may be null.
    platform::Node* on = cake ? static_cast<platform::Node*>(this) : parent;
    if (!on) {
        platform::log("[PuzzlePlaytuto] Make_Big_Block: no parent for type %d at (%d, %d)", int(type), col, row);
        return false;
    }

    // The cake needs the derived record, because a hit casts back to DynamiteBlockTuto and is
    // refused if that cast fails.
    BigBlockInfoTuto* record = cake ? new DynamiteBlockTuto() : new BigBlockInfoTuto();
    record->m_nHp = kind.hitPoints;
    // Must be set before init_Make_Big_Block, which works out the type of the covered cells from
    // it.
    record->m_eType = kind.recordedType;
    if (!init_Make_Big_Block(record, col, row, kind.size, kind.size, on)) {
        delete record;
        return false;
    }
    const int last = kind.size - 1;
    // The midpoint between the anchor and the opposite corner cell. For a 2 x 2 block at column 3,
    // row 4 these are (3, 4) and (4, 5); for white chocolate both are the same cell, so the centre
    // is that cell's own.
    record->m_posCenter = (m_posCell[row][col] + m_posCell[row + last][col + last]) * 0.5f;

    if (SpriteNode* sprite = makeSprite(kind.frame)) {
        sprite->setPosition(record->m_posCenter);
        on->addChild(sprite, kind.z);
        record->m_pSprite = sprite;
        if (kind.recordedType == BLOCK_WHITE_CHOCOLATE) {
            sprite->setScale(kWhiteChocolateScale);
        } else if (kind.recordedType == BLOCK_BIRD_HOUSE) {
            addWrapping(sprite, kOvenPartsFirstZ);
            addGlass(sprite, kOvenPartsFirstZ);
        }
    }
    // Init runs once the record has its cells, its centre and, if the frame was found, its sprite.
    if (cake) static_cast<DynamiteBlockTuto*>(record)->Init(this);

    m_vecBigBlock.push_back(record);
    // This has to follow init_Make_Big_Block, which marked the anchor like the other covered
    // cells. For a strong box the anchor now goes from type + 1 to the type itself, and its hit
    // points from 1 to 5.
    BlockTypeTuto& anchor = m_Block[row][col];
    anchor.m_eBlockType = kind.recordedType;
    anchor.m_nTopType = 0;
    anchor.m_nHp = kind.hitPoints;
    return true;
}

// Clears and claims the cells of the rectangle, and fills the record's cell list as it goes. It
// stops at the first cell that is not on the board and returns false; the caller then deletes the
// record.
bool PuzzlePlaytuto::init_Make_Big_Block(BigBlockInfoTuto* record, int col, int row, int width, int height,
                                         platform::Node* parent) {
    if (!record || !parent) {
        platform::log("[PuzzlePlaytuto] init_Make_Big_Block: no record or no parent");
        return false;
    }
    for (int r = row; r < row + height; ++r) {
        for (int c = col; c < col + width; ++c) {
            if (!board_geometry::inGrid(c, r) || !m_bUseBlock[r][c]) {
                platform::log("[PuzzlePlaytuto] init_Make_Big_Block: cell (%d, %d) is not on the board", c, r);
                return false;
            }
            BlockTypeTuto& cell = m_Block[r][c];
            // Whatever the cell held leaves: the block stands there now.
            if (cell.m_pSprite && cell.m_pSprite->parent()) cell.m_pSprite->removeFromParentAndCleanup(true);
            // The old sprite has to be taken off first, because this reset drops the cell's only
            // pointer to it here.
            cell = BlockTypeTuto();
            if (r == row && c == col) cell.m_nHp = 1;
            if (SpriteNode* placeholder = makeSprite(kPlaceholderFrame)) {
                placeholder->setVisible(false);
                placeholder->setPosition(m_posCell[r][c]);
                parent->addChild(placeholder, kPlaceholderZ);
                cell.m_pSprite = placeholder;
            }
            cell.m_eBlockType = record->m_eType + 1;
            cell.m_nTopType = 0;
            // The anchor is visited first, so front() is always the anchor. The z order of stage
            // pictures and the pink box's spread both rely on that order.
            record->m_vecCells.push_back(Vec2(float(c), float(r)));
        }
    }
    return true;
}

// ---- lookups -------------------------------------------------------------------------------------

BigBlockInfoTuto* PuzzlePlaytuto::getBigBlockInfo_at_MapPos(int col, int row) {
    // Any covered cell finds the block, not just the anchor. The record stays owned by
    // m_vecBigBlock, so the pointer must not be kept past a hit that may break the block.
    for (BigBlockInfoTuto* record : m_vecBigBlock) {
        if (record && coversCell(*record, col, row)) return record;
    }
    return nullptr;
}

// Tells whether the block can take one more hit beyond those already reserved. With 3 hit points
// and 2 reserved the answer is yes, with 3 reserved it is no, and a cell without a big block gives
// no.
bool PuzzlePlaytuto::IsPossible_CheckHP(int col, int row) {
    const BigBlockInfoTuto* record = getBigBlockInfo_at_MapPos(col, row);
    return record && record->m_nReservedHit < record->m_nHp;
}

// ---- hits ----------------------------------------------------------------------------------------

void PuzzlePlaytuto::CrashBigBox_at_Point(ENUM_BLOCK_TYPE type, int col, int row, ENUM_BLOCK_TYPE hitKind) {
    if (!board_geometry::inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] CrashBigBox_at_Point: no cell (%d, %d)", col, row);
        return;
    }
    if (m_Block[row][col].m_eBlockType == 0) return;
    for (auto it = m_vecBigBlock.begin(); it != m_vecBigBlock.end(); ++it) {
        BigBlockInfoTuto* record = *it;
        // The type must be the recorded one. The type + 1 read from a covered cell matches no
        // record here, and white chocolate has to be named as 28 whatever strength it was made
        // with.
        if (!record || record->m_eType != int(type) || !coversCell(*record, col, row)) continue;
        if (setting_Bigbox_Sprite_Changer(record, hitKind)) {
            // Looked up again: the hit's reactions may have changed the list.
            auto at = std::find(m_vecBigBlock.begin(), m_vecBigBlock.end(), record);
            if (at != m_vecBigBlock.end()) m_vecBigBlock.erase(at);
            // A broken block still holds its last picture, so this delete is what starts the
            // shrinking.
            delete record;
        }
        return;
    }
}

// Applies one hit and returns true only when that hit broke the block; the caller must then unlist
// and delete the record. Pictures change first and the effects follow, so points on the old
// picture have to be read before it is replaced.
bool PuzzlePlaytuto::setting_Bigbox_Sprite_Changer(BigBlockInfoTuto* record, ENUM_BLOCK_TYPE hitKind) {
    if (!record || !record->m_pSprite) return false;
    const int kind = record->m_eType;
    const int before = record->m_nHp;
    // A throttled hit leaves here before the reservation and the hit points are touched.
    if (tables::isThrottledKind(kind, before) &&
        tables::throttleRefuses(record->m_lLastHitTime, platform::clock::nowMillis())) {
        return false;
    }
    // An accepted hit uses up one reservation if there is one. Hits that were not reserved pass as
    // well, so the count stays at zero or above.
    if (record->m_nReservedHit > 0) record->m_nReservedHit -= 1;

    if (kind == BLOCK_DYNAMITE_CAKE) {
        auto* cake = dynamic_cast<DynamiteBlockTuto*>(record);
        // The cake decides for itself whether this kind of hit counts. If not, its hit points stay
        // as they are.
        if (!cake || !cake->Crash(hitKind)) return false;
        record->m_nHp = before - 1;
        record->m_pSprite->run(shakeAction(record->m_posCenter));
        // False even when the cake's hit points run out, so CrashBigBox_at_Point does not delete a
        // cake's record.
        return false;
    }
    // The picture is looked up by the hit points before the hit, not by those left. The name must
    // be non-empty for the breaking hit too, although no new picture is drawn then.
    const std::string stage = tables::stagePicture(kind, before);
    if (stage.empty()) {
        platform::log("[PuzzlePlaytuto] setting_Bigbox_Sprite_Changer: no big block of type %d", kind);
        return false;
    }
    const int left = before - 1;
    record->m_nHp = left;
    const bool broken = left < 1;

    // The effects take world points, while m_posCenter is in board coordinates and is used as it
    // is for sprites on the board.
    const Vec2 centre = toWorld(record->m_posCenter);
    SpriteNode* old = record->m_pSprite;
    Vec2 cookiePoint;  // the world origin when the oven has no cookie
    // The cookie and the wrapping are children of the old picture and go with it below, so their
    // places are read now.
    if (kind == BLOCK_COOKIE_CABINET && left <= kCookiePointFromHp) {
        if (platform::Node* cookie = lastCookie(old)) cookiePoint = old->toWorld(cookie->position());
    }
    // Stays at the oven's centre when the old picture has no wrapping.
    Vec2 wrappingPoint = centre;
    if (kind == BLOCK_BIRD_HOUSE) {
        if (platform::Node* wrap = old->childByName(kWrappingName)) wrappingPoint = old->toWorld(wrap->position());
    }

    if (broken) {
        if (kind == BLOCK_STRONG_BOX) {
            if (FxManager* fx = FxManager::GetInstance()) {
                const Vec2 below = toWorld(record->m_posCenter - Vec2(0.f, kStrongBoxBreakDrop));
                for (int i = 0; i < kStrongBoxBreakThrows; ++i) {
                    fx->MakeBreakEffectBig(below, kStrongBoxBreakFrames, kStrongBoxPieces, kStrongBoxBreakWaves, 0.f,
                                           scale() * kStrongBoxBreakScale, nullptr, kStrongBoxSpread);
                }
            }
            if (SpriteNode* light = makeSprite(kStrongBoxLight)) {
                light->setPosition(record->m_posCenter);
                light->setOpacity(0);
                addChild(light, kStrongBoxLightZ);
                light->run(act::sequence(
                    {act::together({act::scaleTo(kStrongBoxLightGrow, kStrongBoxLightScale),
                                    act::sequence({act::fadeIn(kStrongBoxLightStep), act::wait(kStrongBoxLightStep),
                                                   act::fadeOut(kStrongBoxLightStep)})}),
                     act::removeSelf()}));
            }
        }
        // The cells are freed before the reactions below choose their targets, so those see the
        // board without this block. The sprite stays on the record for the destructor to shrink.
        freeBigBlockCells(*record);
    } else {
        // Read before the removal, which detaches the sprite from its parent.
        platform::Node* parent = old->parent();
        old->removeFromParentAndCleanup(true);
        // Cleared at once, so that if the new picture cannot be made the record holds no pointer
        // to the removed sprite.
        record->m_pSprite = nullptr;
        SpriteNode* sprite = parent ? makeSprite(stage) : nullptr;
        if (!sprite) {
            platform::log("[PuzzlePlaytuto] setting_Bigbox_Sprite_Changer: type %d has no picture any more", kind);
            return false;
        }
        sprite->setPosition(record->m_posCenter);
        const int anchorRow = record->m_vecCells.empty() ? 0 : int(record->m_vecCells.front().y);
        // An anchor in row 0 gives 30 and one in row 5 gives 25, so among stage pictures on one
        // parent the lower block is drawn over the higher.
        parent->addChild(sprite, kStageZTop - anchorRow);
        record->m_pSprite = sprite;
        sprite->run(shakeAction(record->m_posCenter));
        if (kind == BLOCK_WHITE_CHOCOLATE) {
            sprite->setScale(kWhiteChocolateScale);
        } else if (kind == BLOCK_BIRD_HOUSE) {
            // True only for the first hit, from 5 to 4. The new picture gets a wrapping just to
            // fold it away in 0.75 seconds; later stages have none.
            if (left == kWrappingFoldsAt) {
                if (SpriteNode* wrap = addWrapping(sprite, kOvenPartsHitZ)) {
                    wrap->run(act::sequence(
                        {act::ease(act::EaseKind::SineOut, act::scaleTo(kWrappingFold, 1.f, 0.f)), act::removeSelf()}));
                }
            }
            // The birds went with the old picture, so all of them are made again, not just the new
            // one. With 2 hit points left that means two birds.
            if (left <= kBirdsFrom) Make_Bird_For_BirdHouse(kBirdsAll - left, sprite);
            // Added after the birds at the same z order, so the glass lies over them.
            addGlass(sprite, kOvenPartsHitZ);
        } else if (kind == BLOCK_COOKIE_CABINET) {
            if (left <= kCookiesFromHp) Make_Cookie_For_Cabinet(sprite, left);
        }
    }

    FxManager* fx = FxManager::GetInstance();
    // The oven's mission objects and the pink box's ice are started in the switch below, so
    // without an FxManager they are left out along with the fragments.
    if (!fx) return broken;
    const float s = scale();
    auto flash = [fx](const Vec2& at, float size) { fx->MakeEffect(at, kFlashFrame, size, nullptr, 0); };
    auto tuned = [fx, s](const Vec2& at, const std::string& format, const board_throws::TunedThrow& th) {
        board_throws::ThrowTuned(*fx, at, format, th, s, nullptr);
    };
    const std::string fragments = tables::hitFragmentFrames(kind, left);
    switch (kind) {
        case BLOCK_STRONG_BOX:
            fx->MakeBreakEffectBig(centre, fragments, kStrongBoxPieces, kStrongBoxHitWaves, 0.f, 1.f, nullptr,
                                   kStrongBoxSpread);
            break;
        case BLOCK_COOKIE_CABINET:
            // The hit that leaves 10 throws only the oven's own fragments. From 9 down the effects
            // sit where the cookie was, and the breaking hit adds the large ones at the centre.
            if (left == kCookiesFromHp) {
                tuned(centre, fragments, board_throws::burstThrow(1, 1, 1.f));
            } else if (left < kCookiesFromHp) {
                flash(cookiePoint, kFlashSmall);
                tuned(cookiePoint, "eff_special_cookieoven_b_05_%02d.png", board_throws::quickThrow(4, 1, 1.f, 4.f, 50.f));
                tuned(cookiePoint, "eff_special_cookieoven_b_06_%02d.png", board_throws::quickThrow(4, 4, 1.f, 1.f, 50.f));
            }
            if (broken) {
                flash(centre, kFlashLarge);
                tuned(centre, fragments, board_throws::quickThrow(5, 1, 1.f, 4.f, 150.f, 20.f));
                tuned(centre, "eff_special_cookieoven_b_04_%02d.png", board_throws::slowThrow(7, 10, 1.f, 10.f, 30.f));
            }
            break;
        case BLOCK_BIRD_HOUSE:
            if (left == kWrappingFoldsAt) fx->MakeBreakEffectWarppingForBirdHouse(wrappingPoint, kWrappingFrame, s);
            if (broken) {
                // The old picture is still on the record here, because only a hit that does not
                // break the oven replaces it. The glass goes at once instead of shrinking with the
                // oven.
                record->m_pSprite->removeChildByName(kGlassName, true);
                tuned(centre, "eff_special_doughnutoven_%02d.png", board_throws::slowThrow(4, 3, 1.f, 1.f, 30.f));
                // This call also locks each cell it returns through m_bMoveLock until its object
                // lands, so ask once per broken oven and send a flight to every cell.
                for (const Vec2& target : Get_PossiblePos_Mission30_For_BirdHouse()) {
                    const int col = int(target.x);
                    const int row = int(target.y);
                    if (!board_geometry::inGrid(col, row)) continue;
                    fx->MakeBlockEffectForBirdHouse(
                        centre, toWorld(m_posCell[row][col]), kBirdHouseObject,
                        platform::random::randReal01() * kBirdHouseDelayMax, s * kBirdHouseObjectScale,
                        [this, row, col] { HideOriginalBlock_For_BirdHouse(row, col); },
                        [this, row, col] { ChangeBlockMissionA_For_BirdHouse(row, col); });
                }
            }
            break;
        case BLOCK_BUSH:
            // The cases overlap: with 2 hit points left both the second and the third throw run,
            // while 4 left gets only the first.
            if (left == 4) tuned(centre, "eff_special_pinkbox_01_%02d.png", board_throws::slowThrow(2, 8, 0.7f));
            if (left >= 1 && left <= 3) tuned(centre, "eff_special_pinkbox_02_%02d.png", board_throws::slowThrow(6, 8, 0.5f));
            if (left == 2) tuned(centre, "eff_special_pinkbox_03_%02d.png", board_throws::slowThrow(5, 1, 1.f));
            if (!broken) {
                flash(centre, kFlashSmall);
                break;
            }
            flash(centre, kFlashLarge);
            tuned(centre, "eff_special_pinkbox_02_%02d.png", board_throws::slowThrow(6, 3, 0.5f));
            tuned(centre, "eff_special_pinkbox_05_%02d.png", board_throws::quickThrow(8, 2, 0.7f, 4.f, 150.f, 20.f));
            if (!record->m_vecCells.empty()) {
                const Vec2 anchor = record->m_vecCells.front();
                // The anchor goes in as row, then column, but the cells come back as x = column
                // and y = row.
                for (const Vec2& cell : Get_PossiblePos_Mission20_For_Bush(int(anchor.y), int(anchor.x))) {
                    const int col = int(cell.x);
                    const int row = int(cell.y);
                    if (!board_geometry::inGrid(col, row)) continue;
                    MakeBlock_Effect_Bush(
                        record->m_posCenter, m_posCell[row][col], kBushFrame, 0.f, 1.f,
                        [this, row, col] { HideOriginalBlock_For_Bush(row, col); },
                        [this, row, col] { ChangeBlock20_For_Bush(row, col); });
                }
            }
            break;
        case BLOCK_WHITE_CHOCOLATE:
            flash(centre, kFlashSmall);
            tuned(centre, fragments, board_throws::quickThrow(4, 10, 0.2f, 1.f, 30.f));
            if (broken) {
                tuned(centre, "eff_special_whitechoco_c_%02d.png", board_throws::quickThrow(7, 4, 0.5f, 1.f, 70.f));
                tuned(centre, "eff_special_whitechoco_b_%02d.png", board_throws::quickThrow(3, 1, 0.5f, 4.f, 70.f));
            }
            break;
        default: break;
    }
    return broken;
}

// Empties the cells a broken block covered: the placeholder leaves, and the cell, its move
// information and its target mark are reset. Cells already of type 0 are skipped. The record keeps
// its cell list, which the pink box still needs for its anchor.
void PuzzlePlaytuto::freeBigBlockCells(const BigBlockInfoTuto& record) {
    for (const Vec2& p : record.m_vecCells) {
        const int c = int(p.x);
        const int r = int(p.y);
        if (!board_geometry::inGrid(c, r) || m_Block[r][c].m_eBlockType == 0) continue;
        BlockTypeTuto& cell = m_Block[r][c];
        if (cell.m_pSprite && cell.m_pSprite->parent()) cell.m_pSprite->removeFromParentAndCleanup(true);
        cell = BlockTypeTuto();
        m_MoveInfo[r][c] = MoveInfoTuto();
        m_bTargetCell[r][c] = false;
    }
}
