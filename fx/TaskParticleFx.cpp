// Overlay 13's stand-in: it names each streak it is asked for in the log.
#include "fx/TaskParticleFx.h"

#include "platform/log.h"
#include "platform/object.h"

TaskParticleFx* TaskParticleFx::create() { return platform::create<TaskParticleFx>(); }

void TaskParticleFx::RunFxTaskParticle(const platform::Vec2& point, platform::ui::PushButton*,
                                       platform::ui::PushButton*) {
    platform::log("[FxManager] overlay 13 RunFxTaskParticle at %.2f %.2f", point.x, point.y);
}

void TaskParticleFx::RunFxCompleteTaskLevel() {}

void TaskParticleFx::createArriveParticle(const platform::Vec2&) {}

void TaskParticleFx::curveControlPoints(const platform::Vec2&, const platform::Vec2&, const platform::Vec2&,
                                        const platform::Size&, platform::Vec2&, platform::Vec2&) {}
