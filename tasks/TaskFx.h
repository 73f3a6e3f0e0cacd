#pragma once
// Overlay 0: the task button's unlock show.
//
// Made without arguments; its initialisation is the overlay base's. Its show only names the call
// in the log for now (no action, so nothing holds the home event queue); the show itself comes
// with the tasks' own step.
#include "fx/BaseFx.h"

class TaskFx : public BaseFx {
public:
    static TaskFx* create();
    const char* typeName() const override { return "TaskFx"; }

    void RunFxUnlockTaskBtn(platform::ui::PushButton* first, platform::ui::PushButton* second,
                            platform::ui::PushButton* third, const int& value) override;
};
