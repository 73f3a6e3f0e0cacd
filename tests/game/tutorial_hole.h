#pragma once
// The hole of a lesson's mask as the tests read it: the stencil's content size and its centre in
// world space, or no hole when the lesson has no clipper or stencil.
#include "platform/clip.h"
#include "platform/geometry.h"
#include "tutorial/TutorialAction.h"

namespace tutorial_test {

struct Hole {
    bool exists = false;
    platform::Size size;
    platform::Vec2 centre;
};

inline Hole holeOf(const TutorialAction* lesson) {
    Hole hole;
    platform::ClipNode* clipper = lesson ? lesson->getClipper() : nullptr;
    platform::Node* stencil = clipper ? clipper->stencil() : nullptr;
    if (!stencil) return hole;
    hole.exists = true;
    hole.size = stencil->contentSize();
    hole.centre = clipper->stencilToWorld(stencil->position());
    return hole;
}

}  // namespace tutorial_test
