#include "fx/SpineManager.h"

#include "platform/action.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/skeleton.h"

namespace act = platform::act;

namespace {
SpineManager* g_instance = nullptr;

// Takes the animation node out of the tree at the end of its animation.
void removeAtEnd(platform::SkeletonNode* node) {
    if (node->parent()) node->removeFromParentAndCleanup(true);
}
}  // namespace

SpineManager::~SpineManager() {
    for (auto& entry : m_data) entry.second->release();
}

platform::skel::SkeletonData* SpineManager::skeletonData(const std::string& base) {
    auto it = m_data.find(base);
    if (it != m_data.end()) return it->second;
    // Read through a node, which owns what it reads; the cache keeps its own reference.
    platform::SkeletonNode* reader = platform::SkeletonNode::createFromFiles(base + ".skel", base + ".atlas", 1.f);
    if (!reader || !reader->data()) return nullptr;
    platform::skel::SkeletonData* data = reader->data();
    data->retain();
    m_data[base] = data;
    return data;
}

SpineManager* SpineManager::getInstance() {
    if (!g_instance) g_instance = new SpineManager();
    return g_instance;
}

void SpineManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

platform::Node* SpineManager::MakeSpine_Delay(const std::string& folder, const std::string& name,
                                              platform::Node* parent, int z, const platform::Vec2& point, float scale,
                                              float targetScale, float timeScale, const std::string& animation,
                                              float delay, bool loop) {
    const std::string base = folder + name;
    if (!parent) {
        platform::log("[SpineManager] MakeSpine_Delay %s: no parent", base.c_str());
        return nullptr;
    }
    platform::skel::SkeletonData* data = skeletonData(base);
    platform::SkeletonNode* node = data ? platform::SkeletonNode::createWithData(data) : nullptr;
    if (!node) {
        platform::log("[SpineManager] MakeSpine_Delay: no skeleton %s", base.c_str());
        return nullptr;
    }
    if (!node->data() || !node->data()->hasAnimation(animation)) {
        platform::log("[SpineManager] MakeSpine_Delay: %s has no animation %s", base.c_str(), animation.c_str());
        return nullptr;
    }
    node->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    node->setPosition(point);
    node->setScale(scale);
    node->setTimeScale(timeScale);
    parent->addChild(node, z);

    if (delay > 0.f) {
        // Hidden until the delay has passed; then shown, played once and grown to the target scale.
        node->setVisible(false);
        node->run(act::sequence({act::wait(delay), act::show(), act::call([node, animation] {
                                     if (platform::TrackState* entry = node->setAnimation(0, animation, false)) {
                                         entry->setCompleteListener([node](platform::TrackState*) { removeAtEnd(node); });
                                     }
                                 }),
                                 act::scaleTo(0.1f, targetScale)}));
        return node;
    }
    platform::TrackState* entry = node->setAnimation(0, animation, loop);
    if (entry && !loop) entry->setCompleteListener([node](platform::TrackState*) { removeAtEnd(node); });
    return node;
}
