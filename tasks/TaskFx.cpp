// Overlay 0's making and its journalled show.
#include "tasks/TaskFx.h"

#include "platform/log.h"
#include "platform/object.h"

TaskFx* TaskFx::create() { return platform::create<TaskFx>(); }

void TaskFx::RunFxUnlockTaskBtn(platform::ui::PushButton*, platform::ui::PushButton*, platform::ui::PushButton*,
                                const int& value) {
    platform::log("[TaskFx] RunFxUnlockTaskBtn %d", value);
}
