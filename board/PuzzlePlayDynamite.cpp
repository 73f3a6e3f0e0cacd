// The cake with dynamite: eight sticks that burn one by one, then the whole board is cleared.
//
// Every step of a stick runs as an action sequence on the stick's own sprite, a child of the
// cake's picture. The last one ends in delete_this, which deletes the record and so removes the
// picture with the very stick whose sequence is calling back. That is safe on our platform: the
// action runner holds the stepped action and its target for the whole step, a stop requested
// during the step takes effect only once the step has completed, and nothing of the record is
// touched after delete_this returns. It also keeps the record's lifetime in one place: when the
// board drops the cake early (area cleared, board destroyed), the picture's clean-up stops every
// pending step, so no call-back can reach a deleted record.
#include <algorithm>
#include <string>
#include <vector>

#include "board/BigBlockTables.h"
#include "board/CakeSparks.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/SpineManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace act = platform::act;

namespace {

using big_block_tables::fuseIndex;
using big_block_tables::fuseLook;
using big_block_tables::FuseLook;
constexpr int kStickCount = big_block_tables::kFuseCount;
const platform::Vec2 kStickAnchor(0.5f, 0.f);

using cake_sparks::kLightName;
using cake_sparks::kSmallSpark;
using cake_sparks::kSmallSparkScale;

constexpr float kExplosionWait = 1.f;
constexpr const char* kExplosionFolder = "Img/play/spine/dynamite/";
constexpr const char* kExplosionName = "dynamite";
constexpr int kExplosionZ = 10000;

}  // namespace

DynamiteBlock::~DynamiteBlock() = default;

void DynamiteBlock::Init(PuzzlePlay* board) {
    Board = board;
    if (!BigSprite) {
        platform::log("[PuzzlePlay] DynamiteBlock::Init: no picture; no sticks");
        return;
    }
    const platform::Size size = BigSprite->contentSize();
    for (int i = 0; i < kStickCount; ++i) {
        const FuseLook& look = fuseLook(i);
        platform::SpriteNode* stick = platform::SpriteNode::createWithFrameName(look.standing);
        if (!stick) {
            platform::log("[PuzzlePlay] DynamiteBlock::Init: no frame %s", look.standing);
            continue;
        }
        stick->setAnchorPoint(kStickAnchor);
        stick->setPosition(size.width / 2.f + look.offsetX, size.height / 2.f + big_block_tables::fuseOffsetY(i));
        BigSprite->addChild(stick, big_block_tables::fuseZ(i), std::to_string(1 << i));
    }
}

bool DynamiteBlock::Crash(ENUM_BLOCK_TYPE colour) {
    const int c = int(colour);
    if (c < 0) {
        platform::log("[PuzzlePlay] DynamiteBlock::Crash: no colour %d", c);
        return false;
    }
    if (c > 4) return false;
    auto lightable = [this](int bit) { return (FuseState & bit) != 0 && (FuseActionState & bit) == 0; };
    int taken = 0;
    if (c == 0) {
        std::vector<int> bits;
        for (int i = 0; i < kStickCount; ++i) {
            if (lightable(1 << i)) bits.push_back(1 << i);
        }
        if (bits.empty()) return false;
        platform::random::shuffle(bits);
        taken = bits.back();
    } else {
        const int lower = big_block_tables::frontFuseBitForHitKind(c);
        if (lightable(lower)) {
            taken = lower;
        } else if (lightable(lower << 4)) {
            taken = lower << 4;
        } else {
            return false;
        }
    }
    FuseActionState = static_cast<unsigned char>(FuseActionState | taken);
    action(taken);
    return true;
}

void DynamiteBlock::action(int bit) {
    platform::Node* stick = BigSprite ? BigSprite->childByName(std::to_string(bit)) : nullptr;
    if (!stick) {
        platform::log("[PuzzlePlay] DynamiteBlock::action: no stick %d", bit);
        return;
    }
    stick->run(act::sequence({act::scaleBy(0.2f, 0.9f, 1.2f), act::wait(0.2f), act::scaleTo(0.1f, 1.0f, 0.5f),
                              act::callWithNode([this, bit](platform::Node* node) {
                                  set_State(bit);
                                  set_ActionState(bit);
                                  if (Board) Board->IncreaseBreakDynamiteCount();
                                  change_Texture(static_cast<platform::SpriteNode*>(node), bit);
                              })}));
}

void DynamiteBlock::set_State(int bit) { FuseState = static_cast<unsigned char>(FuseState & ~bit); }

void DynamiteBlock::set_ActionState(int bit) { FuseActionState = static_cast<unsigned char>(FuseActionState & ~bit); }

void DynamiteBlock::change_Texture(platform::SpriteNode* stick, int bit) {
    const int index = fuseIndex(bit);
    if (!stick || index < 0) {
        platform::log("[PuzzlePlay] DynamiteBlock::change_Texture: no stick %d", bit);
        return;
    }
    platform::Node* parent = stick->parent();
    const platform::Vec2 position = stick->position();
    const int z = stick->localZOrder();
    const std::string name = stick->name();
    // The stick's own burning sequence may be the caller: the runner keeps it alive to its end.
    stick->removeFromParentAndCleanup(true);
    if (!parent) {
        platform::log("[PuzzlePlay] DynamiteBlock::change_Texture: stick %d has no parent", bit);
        return;
    }

    const FuseLook& look = fuseLook(index);
    platform::SpriteNode* burnt = platform::SpriteNode::createWithFrameName(look.knocked);
    if (!burnt) {
        platform::log("[PuzzlePlay] DynamiteBlock::change_Texture: no frame %s", look.knocked);
        return;
    }
    burnt->setAnchorPoint(kStickAnchor);
    burnt->setPosition(position);
    parent->addChild(burnt, z, name);
    if (platform::ParticleNode* light = platform::ParticleNode::createFromFile(kSmallSpark)) {
        const platform::Size size = burnt->contentSize();
        light->setPosition(size.width / 2.f, size.height - 5.f);
        light->setScale(kSmallSparkScale);
        burnt->addChild(light, 0, kLightName);
    }

    if (!isAllDynamiteDown()) return;
    // The last stick: the sparks grow, and a second later the board is cleared from the cake's
    // lowest-left cell (taken now, by value) and the cake leaves.
    PuzzlePlay* board = Board;
    DynamiteBlock* self = this;
    const bool hasCell = !CellList.empty();
    const int col = hasCell ? int(CellList.front().x) : -1;
    const int row = hasCell ? int(CellList.front().y) : -1;
    burnt->run(act::sequence(
        {act::call([self] { self->change_Spark(); }), act::wait(kExplosionWait),
         act::callWithNode([self, board, col, row](platform::Node* node) {
             if (board && col >= 0) {
                 board->CrashAction_Equal_Equal_CallBack(col, row);
                 // The clear's hits on the cake's own cells find no standing stick and are
                 // ignored. Should anything have taken the cake away meanwhile, its picture's
                 // clean-up stopped this very sequence: the record is gone, so stop here.
                 if (node->runningActionCount() == 0) {
                     platform::log("[PuzzlePlay] DynamiteBlock: the cake left during its explosion");
                     return;
                 }
             } else {
                 platform::log("[PuzzlePlay] DynamiteBlock: no board or cell for the explosion");
             }
             if (board) {
                 SpineManager::getInstance()->MakeSpine_Delay(kExplosionFolder, kExplosionName, board, kExplosionZ,
                                                              self->CenterPos, 1.f, 1.f, 1.f, "animation", 0.f, false);
             }
             self->delete_this();
         })}));
}

void DynamiteBlock::change_Spark() { cake_sparks::turnSparksBig(BigSprite); }

void DynamiteBlock::delete_this() {
    if (PuzzlePlay* board = Board) {
        auto& list = board->BigBlocks;
        list.erase(std::remove(list.begin(), list.end(), static_cast<BigBlockInfo*>(this)), list.end());
        board->clearBigBlockCells(*this);
    } else {
        platform::log("[PuzzlePlay] DynamiteBlock::delete_this: no board; only the record goes");
    }
    // The base destructor takes the picture, sticks and sparks with it.
    delete this;
}

void PuzzlePlay::IncreaseBreakDynamiteCount() { BreakDynamiteCount += 1; }
