#pragma once
// Overlay 12: the room-complete reward box. For now only its box skeleton is kept here, so that
// the reward reveals can ask whether the box is on screen (they then place their icons higher and
// lift the box away at the tap); no box is made yet, so the query answers null.
//
// Invariant: the overlay never owns the skeleton it refers to; the node tree does.
#include "fx/BaseFx.h"

namespace platform {
class SkeletonNode;
}  // namespace platform

class SceneCompleteFx : public BaseFx {
public:
    static SceneCompleteFx* create();
    const char* typeName() const override { return "SceneCompleteFx"; }

    void RunSceneCompleteFx(const std::vector<int>& rewards) override;

    platform::SkeletonNode* getSkeletonSpine() const { return m_pSkeletonSpine; }
    void setSkeletonSpine(platform::SkeletonNode* spine) { m_pSkeletonSpine = spine; }

private:
    platform::SkeletonNode* m_pSkeletonSpine = nullptr;
};
