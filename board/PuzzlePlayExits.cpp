// Drop objects leaving at the exits, and the pinwheel's wings.
#include <cassert>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "board/FixedObstacleTables.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/FxManager.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace act = platform::act;
using platform::act::EaseKind;

using board_cells::onBoard;

using board_cells::isDropObject;

namespace {

constexpr int kCuePinwheelMatch = 33;  // "Propeller_Match"
constexpr int kCuePinwheelGet = 34;    // "Propeller_Get"
constexpr float kRefillDelay = 0.2f;
constexpr int kMaxColours = fixed_obstacles::kWingColours;

// An exit point from the level file, as a cell. The level reader drops points off the board, so
// one here is a fault of whoever filled the area in; it is skipped.
bool exitCell(const platform::Vec2& point, int* col, int* row) {
    // The range is tested on the floats, before the casts: int(-0.5f) is 0, so a point just left
    // of the board would otherwise pass as column 0. A NaN coordinate fails the comparisons too
    // and is rejected.
    const bool inRange = point.x >= 0.f && point.x < float(PuzzlePlay::kCols) && point.y >= 0.f &&
                         point.y < float(PuzzlePlay::kRows);
    if (!inRange) {
        platform::log("[PuzzlePlay] ObjectCheck_Stone_1Type: exit at column %g, row %g is off the board; skipped",
                      double(point.x), double(point.y));
        // Builds with assertions stop here; with NDEBUG the point is only logged and skipped, and
        // col and row keep the caller's values.
        assert(inRange && "exit point outside the 9 x 9 board");
        return false;
    }
    *col = int(point.x);
    *row = int(point.y);
    return true;
}

// Wings are numbered from 1, like the colours. The builder and the updater both take the name from
// here, which is how a filled colour finds its wing sprite.
std::string wingName(int wing) {
    char name[32];
    std::snprintf(name, sizeof name, "tag_wing_%d", wing);
    return name;
}

// The format must hold exactly one int conversion; with %02d, wing 3 ends in "03".
std::string wingFrame(const char* format, int wing) {
    char frame[64];
    std::snprintf(frame, sizeof frame, format, wing);
    return frame;
}

}  // namespace

// ---- drop objects ------------------------------------------------------------------------------

bool PuzzlePlay::ObjectCheck_Stone_1Type() {
    MapData* area = currentArea();
    if (!area || area->OutGatePoint.empty()) return false;
    bool collected = false;
    for (const platform::Vec2& point : area->OutGatePoint) {
        int col = 0, row = 0;
        if (!exitCell(point, &col, &row)) continue;
        BlockType& cell = Blocks[row][col];
        // An object still falling is not collected yet; a later call can take it once it has
        // landed.
        if (!isDropObject(cell.Type) || FallingBlocks[row][col].IsFalling) continue;
        // Type and sprite are copied before the removal because cell is a reference into the board
        // and would show the changed state afterwards. The sprite copy is only compared, never
        // dereferenced, as the removal may have ended that sprite.
        const ENUM_BLOCK_TYPE type = cell.Type;
        const platform::SpriteNode* sprite = cell.Sprite;
        Delete_Block_Action(col, row, 0.f);
        // The removal may keep the object (a cover on top takes the hit instead).
        if (cell.Type != type || cell.Sprite != sprite) collected = true;
    }
    if (!collected) return false;
    // The column above the exit refills once, however many objects left; a refill already
    // pending keeps its own timing.
    if (!actionByTag(kTagFall)) {
        // The tag is what the check above finds, so two calls within the 0.2 s wait lead to a
        // single refill.
        platform::Action* fall = act::sequence({act::wait(kRefillDelay), act::call([this] { BlockMove_EmptyPos(); })});
        fall->setTag(kTagFall);
        run(fall);
    }
    return true;
}

// ---- the pinwheel's wing mask ------------------------------------------------------------------

int PuzzlePlay::calculator_Bin_to_Dex(int n) { return fixed_obstacles::FullColourMask(n); }

int PuzzlePlay::calculator_Temp_Bin_to_Dex(int n) { return fixed_obstacles::ColourBit(n); }

// Counts the filled wings. Bits from kMaxColours upwards are ignored; mask 5, with bits 0 and 2
// set, gives 2 when kMaxColours is at least 3.
int PuzzlePlay::calculator_success_count(int mask) {
    int count = 0;
    for (int bit = 0; bit < kMaxColours; ++bit) count += (mask >> bit) & 1;
    return count;
}

// Being an OR, adding a colour that is already present leaves the mask unchanged.
int PuzzlePlay::setHp_for_Add_HP(int mask, int colour) { return mask | calculator_Temp_Bin_to_Dex(colour); }

// True when the colour is in play and its wing is still empty, not when it is filled. There is no
// lower bound check here, so callers pass colours from 1 up.
bool PuzzlePlay::IsColor_Fill(int colour, int mask) const {
    return colour <= BlockKindCount && (mask & calculator_Temp_Bin_to_Dex(colour)) == 0;
}

// ---- the pinwheel's wings ----------------------------------------------------------------------

void PuzzlePlay::Make_PinWheel_Wing_setting(BlockType& block) { Make_PinWheel_Wing_setting(block.Sprite, 0); }

// Can be called again on the same body: wings that already exist keep their current frame and only
// missing ones are added.
void PuzzlePlay::Make_PinWheel_Wing_setting(platform::Node* body, int) {
    if (!body) {
        platform::log("[PuzzlePlay] Make_PinWheel_Wing_setting: no pinwheel body");
        return;
    }
    const int wings = BlockKindCount;
    if (wings < 1 || wings > kMaxColours) {
        platform::log("[PuzzlePlay] Make_PinWheel_Wing_setting: %d colours in play; no wings", wings);
        return;
    }
    const platform::Size& size = body->contentSize();
    const platform::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    for (int w = 0; w < wings; ++w) {
        const std::string name = wingName(w + 1);
        if (body->childByName(name)) continue;
        const std::string frame = wingFrame("block_special_pinwheel_white%02d.png", w + 1);
        platform::SpriteNode* wing = platform::SpriteNode::createWithFrameName(frame);
        if (!wing) {
            platform::log("[PuzzlePlay] Make_PinWheel_Wing_setting: no frame %s", frame.c_str());
            continue;
        }
        // The pivot lies near the wing's lower edge, so wings that share the body's centre as
        // position fan outwards when rotated.
        wing->setAnchorPoint(platform::Vec2(0.37f, 0.05f));
        wing->setPosition(centre);
        // Spreads the wings evenly: with 5 colours they stand at 0, 72, 144, 216 and 288 degrees.
        wing->setRotation(360.f / float(wings) * float(w));
        // The order starts at -9 and rises by one, so each wing lies over the one before it.
        body->addChild(wing, w - 9, name);
    }
}

// Fills at most one wing and returns true only when that wing completes the pinwheel. The filled
// wings are kept as a bit mask in block.Hp; the sprites merely mirror it.
bool PuzzlePlay::Update_PinWheel_Wing_setting(BlockType& block, int colour, bool random) {
    const int wings = BlockKindCount;
    if (block.Type != BLOCK_PINWHEEL) {
        platform::log("[PuzzlePlay] Update_PinWheel_Wing_setting: the block (type %d) is no pinwheel", int(block.Type));
        return false;
    }
    if (wings < 1 || wings > kMaxColours) {
        platform::log("[PuzzlePlay] Update_PinWheel_Wing_setting: %d colours in play; no wing to fill", wings);
        return false;
    }

    std::vector<int> candidates;
    // In random mode the colour argument is ignored, except with a single wing, where there is
    // nothing to shuffle and the given colour is used.
    if (random && wings > 1) {
        candidates = fixed_obstacles::ShuffledWingOrder(wings);
    } else {
        // Checked before a bit is derived from the colour. A colour within kMaxColours but above
        // the wings in play passes here and is turned down in the search below.
        if (colour < 1 || colour > kMaxColours) {
            platform::log("[PuzzlePlay] Update_PinWheel_Wing_setting: colour %d has no wing", colour);
            return false;
        }
        candidates.push_back(colour);
    }

    int fill = 0;
    for (int c : candidates) {
        // The first candidate with an empty wing wins: with 4 wings, 1 and 3 filled and the order
        // 3, 1, 4, 2, wing 4 is filled.
        if (c <= wings && (block.Hp & calculator_Temp_Bin_to_Dex(c)) == 0) {
            fill = c;
            break;
        }
    }
    // A repeated colour or a full pinwheel ends here, before any sound, spin or count, so
    // completion is not counted twice.
    if (fill == 0) return false;

    block.Hp = setHp_for_Add_HP(block.Hp, fill);
    const platform::Vec2 world = getBlockOriPos_WorldPosition(block);
    if (platform::SpriteNode* body = block.Sprite) {
        // A missing wing sprite gives null through the cast and only the frame change is skipped;
        // the mask already holds the colour.
        if (auto* wing = dynamic_cast<platform::SpriteNode*>(body->childByName(wingName(fill)))) {
            wing->setFrame(wingFrame("block_special_pinwheel_color%02d.png", fill));
        }
        body->run(act::ease(EaseKind::SineInOut, act::rotateBy(1.0f, 360.f)));
    }
    FxManager* fx = FxManager::PeekInstance();
    if (fx) fx->MakeParticleForPinwheel(world);

    if (block.Hp != calculator_Bin_to_Dex(wings)) {
        fnSoundControllAtIndex(kCuePinwheelMatch);
        return false;
    }
    // This counter rises at once, while UpCount_PinWheel is handed to the mission effect as its
    // callback. Without an FxManager it is called directly, so the count does not depend on
    // effects being available.
    BreakPinWheelCount_After += 1;
    if (fx) {
        fx->MakeEffectGetMissionForPinwheel(world, 0.f, [this] { UpCount_PinWheel(); });
    } else {
        UpCount_PinWheel();
    }
    fnSoundControllAtIndex(kCuePinwheelGet);
    // The block stays in its cell here; the caller learns from the result that the pinwheel is
    // complete.
    return true;
}
