// The special-block combination productions of the effect layer: a skeleton's "animation" played
// in place of the hidden block sprite a combination starts from, following that block every frame
// until the animation's length has passed, the block is touched or removed, or the board clears
// them.
//
// Invariants: m_vecSpecialBlockEffect holds one owned record per running production, in creation
// order, and a production's node is a child of this layer exactly while its record is listed.
// Every record holds a reference on its node and on its block sprite, and each pending end holds
// one on its node: neither address can be freed and reused while something may still match it, so
// a pending end of a production already ended early finds no record and does nothing, and never
// ends a later production made at the same address.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/skeleton.h"

namespace act = platform::act;

namespace {

constexpr std::uint8_t kOpaque = 255;
constexpr int kProductionTrack = 0;
constexpr float kReadScale = 1.f;
const platform::Vec2 kCentreAnchor(0.5f, 0.5f);

using Record = FxManager::tagSPECIALBLOCKEFFECTINFO;

// Ends the record at `index`: its block back to opacity 255, its node out of its parent with
// clean-up, the record deleted and taken out of the list (the others keep their order).
void endRecord(std::vector<Record*>& list, std::size_t index) {
    Record* record = list[index];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    if (record->m_pBlock) record->m_pBlock->setOpacity(kOpaque);
    if (record->m_pProductionSpine && record->m_pProductionSpine->parent()) {
        record->m_pProductionSpine->removeFromParentAndCleanup(true);
    }
    delete record;
}

}  // namespace

FxManager::tagSPECIALBLOCKEFFECTINFO::tagSPECIALBLOCKEFFECTINFO(platform::SkeletonNode* spine, platform::Node* block,
                                                                 bool onTop)
    : m_pProductionSpine(spine), m_pBlock(block), m_bOnTop(onTop) {}

FxManager::tagSPECIALBLOCKEFFECTINFO::~tagSPECIALBLOCKEFFECTINFO() = default;

float FxManager::fnSpecialEqualCreateProduction(const std::string& skelFile, const std::string& atlasFile,
                                                const platform::Vec2& worldPos, platform::Node* blockSprite,
                                                bool globalZ) {
    if (!blockSprite) {
        platform::log("[FxManager] fnSpecialEqualCreateProduction: no block sprite for %s", skelFile.c_str());
        return 0.f;
    }
    if (!isRunning()) {
        // The pending end could never be timed: the block would stay hidden behind a production
        // that never ends.
        platform::log("[FxManager] fnSpecialEqualCreateProduction: the layer is not in the running scene; %s is not "
                      "played",
                      skelFile.c_str());
        return 0.f;
    }
    platform::SkeletonNode* spine = platform::SkeletonNode::createFromFiles(skelFile, atlasFile, kReadScale);
    if (!spine) {
        platform::log("[FxManager] fnSpecialEqualCreateProduction: cannot read %s / %s", skelFile.c_str(),
                      atlasFile.c_str());
        return 0.f;
    }
    platform::TrackState* entry = spine->setAnimation(kProductionTrack, kProductionAnimation, false);
    if (!entry) {
        // The node is not kept: its autorelease frees it.
        platform::log("[FxManager] fnSpecialEqualCreateProduction: %s has no \"%s\"", skelFile.c_str(),
                      kProductionAnimation);
        return 0.f;
    }
    const float length = entry->duration();

    spine->setAnchorPoint(kCentreAnchor);
    spine->setPosition(worldPos);
    // The board layer that holds the block layer: the production matches the board's zoom.
    const platform::Node* blockLayer = blockSprite->parent();
    if (const platform::Node* board = blockLayer ? blockLayer->parent() : nullptr) {
        spine->setScale(board->scaleX(), board->scaleY());
    }
    if (globalZ) spine->setGlobalZOrder(kProductionOnTopGlobalZ);

    m_vecSpecialBlockEffect.push_back(new Record(spine, blockSprite, globalZ));
    platform::Ref<platform::SkeletonNode> pending(spine);
    run(act::sequence({act::wait(length), act::call([this, pending] { CBSpecialEqualProductionDestroy(pending.get()); })}));
    addChild(spine, kProductionZ);
    return length;
}

void FxManager::CBSpecialEqualProductionDestroy(platform::SkeletonNode* node) {
    if (!node) return;
    for (std::size_t i = 0; i < m_vecSpecialBlockEffect.size(); ++i) {
        if (m_vecSpecialBlockEffect[i]->m_pProductionSpine.get() == node) {
            endRecord(m_vecSpecialBlockEffect, i);
            return;
        }
    }
}

void FxManager::fnBlockTouchEffectFinish(platform::Node* blockSprite) {
    if (!blockSprite) return;
    for (std::size_t i = 0; i < m_vecSpecialBlockEffect.size(); ++i) {
        if (m_vecSpecialBlockEffect[i]->m_pBlock.get() == blockSprite) {
            endRecord(m_vecSpecialBlockEffect, i);
            return;
        }
    }
}

void FxManager::fnSpecialBlockAllDestroy(bool onTop) {
    std::size_t i = 0;
    while (i < m_vecSpecialBlockEffect.size()) {
        if (m_vecSpecialBlockEffect[i]->m_bOnTop == onTop) {
            endRecord(m_vecSpecialBlockEffect, i);
        } else {
            ++i;
        }
    }
}

void FxManager::fnSpecialBlockEffectTick(float) {
    for (Record* record : m_vecSpecialBlockEffect) {
        platform::Node* block = record->m_pBlock.get();
        platform::SkeletonNode* spine = record->m_pProductionSpine.get();
        if (!block || !spine || !block->parent()) continue;
        spine->setPosition(block->parent()->toWorld(block->position()));
    }
}
