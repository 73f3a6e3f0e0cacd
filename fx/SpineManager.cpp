// The skeleton cache: one atlas, attachment loader, skeleton data and animation state data per
// skeleton name, read once and kept for the run, and the one-shot skeleton effects placed on it.
// A name is cached whole or not at all, so a missing file never leaves unusable data behind.
#include "fx/SpineManager.h"

#include <cstdio>

#include "platform/action.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/skeleton.h"

namespace act = platform::act;

namespace {
// The longest atlas or skeleton path the cache builds.
constexpr int kMaxPathLength = 127;
// The grow to the target scale that starts with every effect.
constexpr float kGrowSeconds = 0.1f;
// Skeleton files are read at their own size.
constexpr float kReadScale = 1.f;
// Effects play on track 0.
constexpr int kTrack = 0;

// Writes folder + name + extension into `out`; false (logged) when the path is over the limit.
bool buildPath(char (&out)[kMaxPathLength + 1], const char* folder, const char* name, const char* extension) {
    const int length = std::snprintf(out, sizeof out, "%s%s%s", folder, name, extension);
    if (length < 0 || length > kMaxPathLength) {
        platform::log("[SpineManager] path of %s%s%s is over %d characters; not read", folder, name, extension,
                      kMaxPathLength);
        return false;
    }
    return true;
}
}  // namespace

SpineManager* SpineManager::_sm_SharedSpineManager = nullptr;

SpineManager* SpineManager::getInstance() {
    if (!_sm_SharedSpineManager) _sm_SharedSpineManager = new SpineManager();
    return _sm_SharedSpineManager;
}

void SpineManager::destroyInstance() {
    SpineManager* shared = _sm_SharedSpineManager;
    _sm_SharedSpineManager = nullptr;
    delete shared;
}

bool SpineManager::initSpineManager() {
    if (_sm_SharedSpineManager && _sm_SharedSpineManager != this) {
        platform::log("[SpineManager] initSpineManager: another cache is already shared");
        return false;
    }
    _sm_SharedSpineManager = this;
    return true;
}

SpineManager::~SpineManager() {
    // Data first, then what it was read with; nodes still playing keep their own references.
    for (auto& entry : m_mapSkeletonData) platform::skel::disposeSkeletonData(entry.second);
    m_mapSkeletonData.clear();
    for (auto& entry : m_mapStateData) platform::skel::disposeMixData(entry.second);
    m_mapStateData.clear();
    for (auto& entry : m_mapAttachmentLoader) platform::skel::disposeAttachmentLoader(entry.second);
    m_mapAttachmentLoader.clear();
    for (auto& entry : m_mapAtlas) platform::skel::disposeAtlas(entry.second);
    m_mapAtlas.clear();
    if (_sm_SharedSpineManager == this) _sm_SharedSpineManager = nullptr;
}

void SpineManager::Read_SpineData(const char* folder, const char* name) {
    if (!folder || !name || !*name) {
        platform::log("[SpineManager] Read_SpineData: no folder or name");
        return;
    }
    const std::string key = name;
    char atlasPath[kMaxPathLength + 1];
    char skeletonPath[kMaxPathLength + 1];
    if (!buildPath(atlasPath, folder, name, ".atlas") || !buildPath(skeletonPath, folder, name, ".skel")) return;

    // Each object is made only when its map lacks the name; what this call made is disposed again
    // when a later step fails, so that the name stays out of every map.
    platform::skel::Atlas* madeAtlas = nullptr;
    platform::skel::AttachmentLoader* madeLoader = nullptr;
    platform::skel::SkeletonData* madeData = nullptr;
    auto fail = [&](const char* what, const char* path) {
        platform::log("[SpineManager] Read_SpineData: no %s %s", what, path);
        if (madeData) platform::skel::disposeSkeletonData(madeData);
        if (madeLoader) platform::skel::disposeAttachmentLoader(madeLoader);
        if (madeAtlas) platform::skel::disposeAtlas(madeAtlas);
        if (madeData) m_mapSkeletonData.erase(key);
        if (madeLoader) m_mapAttachmentLoader.erase(key);
        if (madeAtlas) m_mapAtlas.erase(key);
    };

    if (m_mapAtlas.find(key) == m_mapAtlas.end()) {
        madeAtlas = platform::skel::loadAtlas(atlasPath);
        if (!madeAtlas) return fail("atlas", atlasPath);
        m_mapAtlas[key] = madeAtlas;
    }
    if (m_mapAttachmentLoader.find(key) == m_mapAttachmentLoader.end()) {
        madeLoader = platform::skel::makeAttachmentLoader(m_mapAtlas[key]);
        if (!madeLoader) return fail("attachment loader for", atlasPath);
        m_mapAttachmentLoader[key] = madeLoader;
    }
    if (m_mapSkeletonData.find(key) == m_mapSkeletonData.end()) {
        madeData = platform::skel::readBinary(m_mapAttachmentLoader[key], skeletonPath, kReadScale);
        if (!madeData) return fail("skeleton", skeletonPath);
        m_mapSkeletonData[key] = madeData;
    }
    if (m_mapStateData.find(key) == m_mapStateData.end()) {
        platform::skel::MixData* stateData = platform::skel::makeMixData(m_mapSkeletonData[key]);
        if (!stateData) return fail("animation state data for", skeletonPath);
        m_mapStateData[key] = stateData;
    }
}

platform::SkeletonNode* SpineManager::MakeSpine(const char* folder, const char* name) {
    Read_SpineData(folder, name);
    if (!name) return nullptr;
    const auto data = m_mapSkeletonData.find(name);
    const auto stateData = m_mapStateData.find(name);
    if (data == m_mapSkeletonData.end() || stateData == m_mapStateData.end()) {
        platform::log("[SpineManager] MakeSpine: no skeleton %s%s", folder ? folder : "", name);
        return nullptr;
    }
    platform::SkeletonNode* node = platform::SkeletonNode::createWithData(data->second, false);
    if (!node) return nullptr;
    node->setMixData(stateData->second);
    return node;
}

platform::SkeletonNode* SpineManager::MakeSpine_Delay(const char* folder, const char* name, platform::Node* parent,
                                                      int z, const platform::Vec2& point, float scale,
                                                      float targetScale, float timeScale, const char* animation,
                                                      float delay, bool loop) {
    const std::string label = std::string(folder ? folder : "") + (name ? name : "");
    if (!parent) {
        platform::log("[SpineManager] MakeSpine_Delay %s: no parent", label.c_str());
        return nullptr;
    }
    const std::string animationName = animation ? animation : "";
    platform::SkeletonNode* node = MakeSpine(folder, name);
    if (!node) {
        platform::log("[SpineManager] MakeSpine_Delay: no skeleton %s", label.c_str());
        return nullptr;
    }
    if (!node->data()->hasAnimation(animationName)) {
        // Nothing is placed: the node goes back to the release pool unused.
        platform::log("[SpineManager] MakeSpine_Delay: %s has no animation %s", label.c_str(), animationName.c_str());
        return nullptr;
    }
    node->setPosition(point);
    node->setScale(scale);
    node->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    parent->addChild(node, z);

    if (delay > 0.f) {
        // The wait runs on the parent, so removing the parent first cancels the start. The node is
        // held by the call-back and started only while it is still on a parent.
        node->setVisible(false);
        platform::Ref<platform::SkeletonNode> held(node);
        parent->run(act::sequence({act::wait(delay), act::call([held, scale, targetScale, timeScale, animationName] {
                                       if (!held->parent()) return;
                                       SpineManager::getInstance()->Delay_Spine_Action(held.get(), scale, targetScale,
                                                                                        timeScale,
                                                                                        animationName.c_str());
                                   })}));
        return node;
    }

    if (platform::TrackState* entry = node->setAnimation(kTrack, animationName, loop)) entry->setTimeScale(timeScale);
    // The wait is the animation's own length, so a faster time scale does not shorten the stay.
    const float length = node->animationDuration(animationName);
    platform::Action* grow = act::together({act::scaleTo(kGrowSeconds, targetScale), act::wait(length)});
    node->run(loop ? grow : act::sequence({grow, act::removeSelf()}));
    return node;
}

void SpineManager::Delay_Spine_Action(platform::SkeletonNode* node, float /*scale*/, float targetScale,
                                      float timeScale, const char* animation) {
    if (!node || !animation) return;
    if (platform::TrackState* entry = node->setAnimation(kTrack, animation, false)) entry->setTimeScale(timeScale);
    // Shown in the very frame its animation starts; the grow and the stay follow.
    node->setVisible(true);
    const float length = node->animationDuration(animation);
    node->run(act::sequence(
        {act::together({act::scaleTo(kGrowSeconds, targetScale), act::wait(length)}), act::removeSelf()}));
}
