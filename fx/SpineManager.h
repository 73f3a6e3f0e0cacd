#pragma once
// The skeleton cache: loads each skeletal animation once per name and makes animation nodes on
// the loaded data, and places one-shot skeleton effects (now or after a delay) that remove
// themselves.
//
// Invariants:
//   - the four maps are keyed by the skeleton's name alone (file name without folder and
//     extension): two skeletons of one name in different folders share the entry loaded first;
//   - a name is in all four maps or in none: a load that fails half-way disposes what it made,
//     so a later call tries the files again;
//   - the cache owns one reference of every cached object; nodes made from it do not own the
//     data, and every node of a name shares that name's animation state (mix) data;
//   - the shared instance is made empty on first use and lives for the rest of the run.
#include <map>
#include <string>

#include "platform/geometry.h"
#include "platform/skeleton.h"  // callers take the nodes as plain nodes

class SpineManager {
public:
    // The shared instance or null.
    static SpineManager* _sm_SharedSpineManager;

    // The shared instance, made (empty) first when there is none.
    static SpineManager* getInstance();
    // Destroys the shared instance (tests and shutdown); the next getInstance makes a new one.
    static void destroyInstance();

    // Makes this cache the shared instance. False (logged) when another one is already shared.
    bool initSpineManager();

    // Makes sure the four maps hold `name`, reading "<folder><name>.atlas" and
    // "<folder><name>.skel" when they do not. A path over 127 characters or a file that does not
    // resolve is logged and leaves nothing cached under the name.
    void Read_SpineData(const char* folder, const char* name);

    // A node on the cached data of `name` (not owning it) with the name's shared animation state
    // data; null (logged) when the data cannot be read.
    platform::SkeletonNode* MakeSpine(const char* folder, const char* name);

    // Places `folder` + `name` under `parent` at local z, anchored at its centre, at `point` and
    // `scale`. With a delay above 0 it stays hidden until the delay (run on the parent) has
    // passed, then shows, grows to `targetScale` in 0.1 s, plays `animation` once and is removed
    // after the animation's length (at least 0.1 s), whatever `loop` says. Otherwise it plays at
    // once with `loop`, grows the same way and, when not looping, is removed after the
    // animation's length at normal speed whatever `timeScale` is. Null (logged) without a
    // parent, data or animation.
    platform::SkeletonNode* MakeSpine_Delay(const char* folder, const char* name, platform::Node* parent, int z,
                                            const platform::Vec2& point, float scale, float targetScale,
                                            float timeScale, const char* animation, float delay, bool loop);

    // The delayed start of a node placed by MakeSpine_Delay (`scale` is carried but not used).
    void Delay_Spine_Action(platform::SkeletonNode* node, float scale, float targetScale, float timeScale,
                            const char* animation);

    SpineManager() = default;
    ~SpineManager();
    SpineManager(const SpineManager&) = delete;
    SpineManager& operator=(const SpineManager&) = delete;

private:
    std::map<std::string, platform::skel::Atlas*> m_mapAtlas;
    std::map<std::string, platform::skel::AttachmentLoader*> m_mapAttachmentLoader;
    std::map<std::string, platform::skel::SkeletonData*> m_mapSkeletonData;
    std::map<std::string, platform::skel::MixData*> m_mapStateData;
};
