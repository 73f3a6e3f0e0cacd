// The tutorial-step manager: the step table, the filing of the steps and the start by feature
// number. See TutorialManager.h for the invariants.
#include "tutorial/TutorialManager.h"

#include <new>

#include "common/LayerSingleton.h"
#include "platform/log.h"
#include "platform/nineslice.h"
#include "tutorial/TutorialAction.h"
#include "tutorial/TutorialActionBlock.h"
#include "tutorial/TutorialActionBoosterItem.h"
#include "tutorial/TutorialActionHome.h"

namespace {

// The table's form of a step class's factory.
template <class T>
TutorialAction* makeStep() {
    // Each step class gets its own instance of this function, and its return type turns the
    // derived pointer into a TutorialAction pointer. That gives all rows of the table one plain
    // function-pointer type.
    return T::createTutorialAction();
}

// The step table in making order: all twenty steps. Feature numbers 1-18 and 28 have no step;
// the rocket lesson has no number and is not made here.
const std::vector<TutorialManager::StepEntry> kStepTable = {
    {DataInfo::OPEN_TUTO_CAT, &makeStep<TutorialActionCatExplain>},
    {DataInfo::OPEN_TUTO_START_BTN, &makeStep<TutorialActionStartBtnExplain>},
    {DataInfo::OPEN_TUTO_HOME_TASK_BTN, &makeStep<TutorialActionHomeTaskBtnExplain>},
    {DataInfo::OPEN_TUTO_TASK_POPUP_BTN, &makeStep<TutorialActionTaskPopupBtnExplain>},
    {DataInfo::OPEN_START_BOOSTER_1, &makeStep<TutorialActionBooster>},
    {DataInfo::OPEN_TUTO_INGAME_ITEM_1, &makeStep<TutorialActionInGameItem1>},
    {DataInfo::OPEN_TUTO_INGAME_ITEM_2, &makeStep<TutorialActionInGameItem2>},
    {DataInfo::OPEN_TUTO_INGAME_ITEM_3, &makeStep<TutorialActionInGameItem3>},
    {DataInfo::OPEN_TUTO_INGAME_ITEM_4, &makeStep<TutorialActionInGameItem4>},
    {DataInfo::OPEN_TUTO_BLOCK, &makeStep<TutorialActionBlock>},
    {DataInfo::OPEN_TUTO_BOMB, &makeStep<TutorialActionBomb>},
    {DataInfo::OPEN_TUTO_EQUAL, &makeStep<TutorialActionEqual>},
    {DataInfo::OPEN_TUTO_MISSILE, &makeStep<TutorialActionMissile>},
    {DataInfo::OPEN_TUTO_POWERFUL_BOMB, &makeStep<TutorialActionPowerfulBomb>},
    {DataInfo::OPEN_TUTO_BALLOON, &makeStep<TutorialActionBalloon>},
    {DataInfo::OPEN_TUTO_GAUGE, &makeStep<TutorialActionGauge>},
    {DataInfo::OPEN_TUTO_TOUCH_INGAME_ITEM_1, &makeStep<TutorialActionTouchInGameItem1>},
    {DataInfo::OPEN_TUTO_TOUCH_INGAME_ITEM_2, &makeStep<TutorialActionTouchInGameItem2>},
    {DataInfo::OPEN_TUTO_TOUCH_INGAME_ITEM_3, &makeStep<TutorialActionTouchInGameItem3>},
    {DataInfo::OPEN_TUTO_SECOND_BLOCK, &makeStep<TutorialActionSecondBlock>},
};

}  // namespace

TutorialManager* TutorialManager::m_pInstance = nullptr;

const std::vector<TutorialManager::StepEntry>& TutorialManager::stepTable() { return kStepTable; }

TutorialManager::TutorialManager() = default;

TutorialManager::~TutorialManager() {
    // Only the registered instance clears the pointer, so destroying any other manager leaves the
    // registered one reachable.
    if (m_pInstance == this) m_pInstance = nullptr;
}

TutorialManager* TutorialManager::GetInstance() {
    // The nothrow form of new gives null when memory runs out instead of throwing, so callers test
    // the result before use, as the task-button lesson does at its end.
    return createLayerSingleton(
        m_pInstance, [] { return new (std::nothrow) TutorialManager(); }, LayerAllocFailure::kLogged);
}

bool TutorialManager::DestroyInstance() {
    return destroyLayerSingleton(m_pInstance);
}

bool TutorialManager::init() {
    // The layer's own setup comes first because the steps are added to it as children. If it
    // fails, no step is made.
    if (!platform::LayerNode::init()) return false;
    return initTutorialAction(kStepTable);
}

// A step that cannot be made is logged and left out, and the result is still true, so one missing
// lesson does not stop the manager from coming up.
bool TutorialManager::initTutorialAction(const std::vector<StepEntry>& table) {
    for (const StepEntry& entry : table) {
        // Tested before the factory runs, so a repeated feature never makes a step that nobody
        // would file. With two rows for feature 20, the first row's step is kept and the second
        // factory is not called.
        if (!entry.pFactory || m_mapTutorialAction.count(entry.nFeature) != 0) continue;
        TutorialAction* step = entry.pFactory();
        if (!step) {
            platform::log("[TutorialManager] no step for feature %d", entry.nFeature);
            continue;
        }
        addChild(step);
        // Only non-null steps are filed, and IsOpenTutorial relies on this when it uses them
        // without a test.
        m_mapTutorialAction.emplace(entry.nFeature, step);
    }
    return true;
}

// Whether the lesson may run is decided by the step, not here: a home lesson returns unless its
// feature state is 1. A number without a step is only logged. The call can come from inside
// another step, as when the end of lesson 21 starts lesson 22.
void TutorialManager::StartTutorial(DataInfo::eOpenInfo openInfo) {
    platform::log("[TutorialManager] StartTutorial %d", static_cast<int>(openInfo));
    if (TutorialAction* step = getTutorialAction(static_cast<int>(openInfo))) step->RunTutorialAction();
}

// Judged by what is on screen, not by the saved feature state: a step whose frame is missing or
// hidden does not count, even while its events still wait in the queue.
bool TutorialManager::IsOpenTutorial() const {
    for (const auto& filed : m_mapTutorialAction) {
        const platform::NineSliceNode* frame = filed.second->getClippingSprite();
        if (frame && frame->isVisible()) return true;
    }
    return false;
}

TutorialAction* TutorialManager::getTutorialAction(int feature) const {
    // Looked up with find because indexing would file a null step for an unknown number, which
    // IsOpenTutorial would then dereference.
    auto it = m_mapTutorialAction.find(feature);
    return it == m_mapTutorialAction.end() ? nullptr : it->second;
}
