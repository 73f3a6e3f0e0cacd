// The task button's image factory and its room-complete bounce.
//
// Invariant: the bounce starts at most once per button (the flag), and never while another action
// under the bounce tag runs on it.
#include "tasks/UITaskButton.h"

#include <vector>

#include "platform/action.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace act = platform::act;

namespace {

// The room whose completion the button does not show.
constexpr int kLastRoom = 7;
// The bounce: four scales of kBounceStep each, then a pause.
constexpr float kBounceScales[] = {1.1f, 1.0f, 1.1f, 1.0f};
constexpr float kBounceStep = 0.1f;
constexpr float kBouncePause = 1.5f;

}  // namespace

UIBASEBTN_WIDGET_FACTORY(UITaskButton)

void UITaskButton::RunTaskBtnBounceAction() {
    DataInfo* tasks = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
    if (!tasks || m_bBounce) return;
    const int room = tasks->GetCurrentTaskLevel();
    if (room == kLastRoom || !tasks->IsClearTask(room)) return;

    if (!actionByTag(kBounceTag)) {
        std::vector<platform::Action*> body;
        for (float s : kBounceScales) body.push_back(act::scaleTo(kBounceStep, s));
        body.push_back(act::wait(kBouncePause));
        platform::Action* bounce = act::forever(act::sequence(body));
        bounce->setTag(kBounceTag);
        run(bounce);
    }
    m_bBounce = true;
}
