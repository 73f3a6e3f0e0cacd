// Overlay 0's making and its journalled show (stand-in until the star flight is built).
#include "tasks/TaskFx.h"

#include "platform/log.h"
#include "platform/object.h"

TaskFx* TaskFx::create() { return platform::create<TaskFx>(); }

void TaskFx::RunFxUnlockTaskBtn(platform::ui::PushButton*, platform::ui::PushButton*, platform::ui::PushButton*,
                                const int& value) {
    platform::log("[TaskFx] RunFxUnlockTaskBtn %d", value);
}

void TaskFx::RunFxCompleteTaskLevel() {}

void TaskFx::createArriveParticle(const platform::Vec2&) {}
