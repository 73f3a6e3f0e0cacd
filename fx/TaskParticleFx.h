#pragma once
// Overlay 13: the task streak. A glowing head (a picture carrying two particle systems and a
// motion streak) flies from a point of the home scene along a cubic curve to a HUD button, which
// bounces with "Star_Get" and an arrival burst when the head lands. It only shows: no game state
// changes.
//
// Invariants: the flight runs on the overlay under the busy tag (5585), so the home event queue
// waits for its whole 1.6 s; a call with no target or a start of exactly (0, 0) makes nothing.
#include "fx/BaseFx.h"
#include "platform/geometry.h"

class TaskParticleFx : public BaseFx {
public:
    static TaskParticleFx* create();
    const char* typeName() const override { return "TaskParticleFx"; }

    // Flies the streak from `point` (overlay coordinates before the visible origin is added) to
    // `to`; `from` is not read.
    void RunFxTaskParticle(const platform::Vec2& point, platform::ui::PushButton* from,
                           platform::ui::PushButton* to) override;
    // Shows the HUD's dark back layer (nothing without a HUD).
    virtual void RunFxCompleteTaskLevel();


    // The two control points of the flight's curve from `start` to `end` (world coordinates),
    // for a visible area of `origin` and `size`.
    static void curveControlPoints(const platform::Vec2& start, const platform::Vec2& end,
                                   const platform::Vec2& origin, const platform::Size& size,
                                   platform::Vec2& first, platform::Vec2& second);
};
