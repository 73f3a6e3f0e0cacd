// The demo board's cake with dynamite: eight fuses on the cake's sprite, one knocked down per hit;
// one second after the last one fell the cake frees its cells and deletes itself.
//
// Every step of a fuse runs as an action sequence on the fuse's own sprite, a child of the cake's
// sprite, and calls back into the record. Invariants: a fuse's bit is in m_nActionState exactly
// while its knock-down runs and leaves m_nState when it ends; when the record is deleted in any
// way (its own leaving, a hit path, ClearMap, the board's end) it first stops every fuse sequence,
// so no call-back reaches a deleted record.
#include <algorithm>
#include <string>
#include <vector>

#include "board/BigBlockTables.h"
#include "board/CakeSparks.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
namespace tables = big_block_tables;

namespace {

const platform::Vec2 kFuseAnchor(0.5f, 0.f);
constexpr float kSquashTime = 0.2f;
constexpr float kSquashX = 0.9f;
constexpr float kSquashY = 1.2f;
constexpr float kHoldTime = 0.2f;
constexpr float kFallTime = 0.1f;
constexpr float kFallenX = 1.0f;
constexpr float kFallenY = 0.5f;

using cake_sparks::kLightName;
using cake_sparks::kSmallSpark;
using cake_sparks::kSmallSparkScale;
constexpr float kSparkBelowTop = 5.f;
constexpr float kLeaveWait = 1.f;

}  // namespace

DynamiteBlockTuto::~DynamiteBlockTuto() {
    if (!m_pSprite) return;
    // The cake's own sequences (its shake, a leaving without fuses) and every fuse's stop here;
    // one of them may be the caller of delete_this, which the runner lets finish its step.
    m_pSprite->stopActions();
    const std::vector<platform::Node*> fuses = m_pSprite->children();
    for (platform::Node* fuse : fuses) fuse->stopActions();
}

void DynamiteBlockTuto::startLeaving(platform::Node* on) {
    // The destructor stops this sequence should the record be deleted before it ends.
    on->run(act::sequence({act::call([this] { change_Spark(); }), act::wait(kLeaveWait),
                           act::call([this] { delete_this(); })}));
}

void DynamiteBlockTuto::Init(PuzzlePlaytuto* board) {
    m_pBoard = board;
    if (!m_pSprite) {
        platform::log("[PuzzlePlaytuto] DynamiteBlockTuto::Init: no sprite; no fuses");
        return;
    }
    const platform::Size size = m_pSprite->contentSize();
    for (int i = 0; i < tables::kFuseCount; ++i) {
        const tables::FuseLook& look = tables::fuseLook(i);
        platform::SpriteNode* fuse = platform::SpriteNode::createWithFrameName(look.standing);
        if (!fuse) {
            platform::log("[PuzzlePlaytuto] DynamiteBlockTuto::Init: no sprite frame %s", look.standing);
            continue;
        }
        fuse->setAnchorPoint(kFuseAnchor);
        fuse->setPosition(size.width * 0.5f + look.offsetX, size.height * 0.5f + tables::fuseOffsetY(i));
        m_pSprite->addChild(fuse, tables::fuseZ(i), std::to_string(1 << i));
    }
}

bool DynamiteBlockTuto::Crash(ENUM_BLOCK_TYPE hitKind) {
    auto free = [this](int bit) { return (m_nState & bit) != 0 && (m_nActionState & bit) == 0; };
    int taken = 0;
    const int kind = int(hitKind);
    if (kind == 0) {
        std::vector<int> bits;
        for (int i = 0; i < tables::kFuseCount; ++i) {
            if (free(1 << i)) bits.push_back(1 << i);
        }
        if (bits.empty()) return false;
        platform::random::shuffle(bits);
        taken = bits.back();
    } else {
        const int front = tables::frontFuseBitForHitKind(kind);
        if (front == 0) return false;
        if (free(front)) {
            taken = front;
        } else if (free(front << tables::kFuseColumns)) {
            taken = front << tables::kFuseColumns;
        } else {
            return false;
        }
    }
    m_nActionState = static_cast<std::uint8_t>(m_nActionState | taken);
    action(taken);
    return true;
}

void DynamiteBlockTuto::action(int bit) {
    platform::Node* fuse = m_pSprite ? m_pSprite->childByName(std::to_string(bit)) : nullptr;
    if (!fuse) {
        // A fuse whose picture was missing: it counts as fallen at once.
        platform::log("[PuzzlePlaytuto] DynamiteBlockTuto::action: no fuse %d", bit);
        set_State(bit);
        set_ActionState(bit);
        if (isAllDynamiteDown() && m_pSprite) startLeaving(m_pSprite);
        return;
    }
    fuse->run(act::sequence({act::scaleBy(kSquashTime, kSquashX, kSquashY), act::wait(kHoldTime),
                             act::scaleTo(kFallTime, kFallenX, kFallenY),
                             act::callWithNode([this, bit](platform::Node* node) {
                                 set_State(bit);
                                 set_ActionState(bit);
                                 change_Texture(static_cast<platform::SpriteNode*>(node), bit);
                             })}));
}

void DynamiteBlockTuto::set_State(int bits) { m_nState = static_cast<std::uint8_t>(m_nState & ~bits); }

void DynamiteBlockTuto::set_ActionState(int bits) {
    m_nActionState = static_cast<std::uint8_t>(m_nActionState & ~bits);
}

bool DynamiteBlockTuto::isAllDynamiteDown() const { return m_nState == 0 && m_nActionState == 0; }

void DynamiteBlockTuto::change_Texture(platform::SpriteNode* fuse, int bit) {
    const int index = tables::fuseIndex(bit);
    if (!fuse || index < 0) {
        platform::log("[PuzzlePlaytuto] DynamiteBlockTuto::change_Texture: no fuse %d", bit);
        return;
    }
    platform::Node* parent = fuse->parent();
    const platform::Vec2 position = fuse->position();
    const int z = fuse->localZOrder();
    const std::string name = fuse->name();
    // The fuse's own sequence may be the caller: the runner keeps it alive to the end of its step.
    fuse->removeFromParentAndCleanup(true);
    if (!parent) {
        platform::log("[PuzzlePlaytuto] DynamiteBlockTuto::change_Texture: fuse %d has no parent", bit);
        return;
    }
    const tables::FuseLook& look = tables::fuseLook(index);
    platform::SpriteNode* fallen = platform::SpriteNode::createWithFrameName(look.knocked);
    if (!fallen) {
        platform::log("[PuzzlePlaytuto] DynamiteBlockTuto::change_Texture: no sprite frame %s", look.knocked);
        if (isAllDynamiteDown()) startLeaving(parent);
        return;
    }
    fallen->setAnchorPoint(kFuseAnchor);
    fallen->setPosition(position);
    parent->addChild(fallen, z, name);
    if (platform::ParticleNode* light = platform::ParticleNode::createFromFile(kSmallSpark)) {
        const platform::Size size = fallen->contentSize();
        light->setPosition(size.width * 0.5f, size.height - kSparkBelowTop);
        light->setScale(kSmallSparkScale);
        fallen->addChild(light, 0, kLightName);
    }
    if (isAllDynamiteDown()) startLeaving(fallen);
}

void DynamiteBlockTuto::change_Spark() { cake_sparks::turnSparksBig(m_pSprite); }

void DynamiteBlockTuto::delete_this() {
    if (PuzzlePlaytuto* board = m_pBoard) {
        auto& list = board->m_vecBigBlock;
        list.erase(std::remove(list.begin(), list.end(), static_cast<BigBlockInfoTuto*>(this)), list.end());
        board->freeBigBlockCells(*this);
    } else {
        platform::log("[PuzzlePlaytuto] DynamiteBlockTuto::delete_this: no board; only the record goes");
    }
    delete this;
}
