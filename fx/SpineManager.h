#pragma once
// The cache of loaded skeletal animations: a shared instance made on first use.
#include <map>
#include <string>

#include "platform/geometry.h"

namespace platform {
class Node;
namespace skel {
class SkeletonData;
}
}

class SpineManager {
public:
    static SpineManager* getInstance();
    static void destroyInstance();

    // Makes the skeletal animation `folder` + `name` (".skel" and ".atlas"), anchored at its centre,
    // at `point` and `scale` under `parent` at local z. With a delay above 0 it stays hidden, then
    // shows and plays once while scaling to `targetScale` in 0.1 s and is removed at its end; with
    // no delay it plays at once and is removed at its end unless it loops. Null when the files are
    // missing (logged).
    platform::Node* MakeSpine_Delay(const std::string& folder, const std::string& name, platform::Node* parent,
                                    int z, const platform::Vec2& point, float scale, float targetScale,
                                    float timeScale, const std::string& animation, float delay, bool loop);

    // The skeleton data read from `base` + ".skel" / ".atlas", read once and kept; null (logged)
    // when the files do not resolve.
    platform::skel::SkeletonData* skeletonData(const std::string& base);

    SpineManager() = default;
    ~SpineManager();
    SpineManager(const SpineManager&) = delete;
    SpineManager& operator=(const SpineManager&) = delete;

private:
    std::map<std::string, platform::skel::SkeletonData*> m_data;  // retained
};
