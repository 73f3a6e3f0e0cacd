// The home cat's state machine: the map of the twelve states, running a state now, drawing the
// next state from the rules of the one that ended, the pause, and the per-frame step that runs
// the cooldowns and the tap window down and keeps the standing cat off the two side HUD buttons.
//
// Invariants: the map is filled once and never replaces an entry; the state objects are the cat
// node's children, the map holds plain pointers. The number last asked for is recorded even
// when the map lacks it. Cooldowns and the tap window never go below 0. While paused the draw at
// the end of a chain does nothing; forced changes still run.
#include <vector>

#include "home/Cat.h"
#include "home/CatState.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/skeleton.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

// The animation and the delay before drawing again when no state can be drawn.
constexpr const char* kEmptyBagAnimation = "idle";
constexpr float kEmptyBagDelay = 3.f;
// The walk band keeps the cat this far clear of each side button.
constexpr float kButtonMargin = 10.f;
constexpr int kAnimationTrack = 0;

}  // namespace

int Cat::currentRoom() {
    DataInfo* tasks = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
    return tasks ? tasks->GetCurrentTaskLevel() : 0;
}

Cat::WalkBand Cat::walkBand() {
    WalkBand band;
    UIManager* ui = UIManager::PeekInstance();
    if (!ui) return band;
    if (const UIBaseBtn* area = ui->FindUIBtn(UI_TYPE_AREA_BTN)) {
        band.hasLeft = true;
        band.left = area->position().x + area->contentSize().width * 0.5f + kButtonMargin;
    }
    if (const UIBaseBtn* start = ui->FindUIBtn(UI_TYPE_START_BTN)) {
        band.hasRight = true;
        band.right = start->position().x - start->contentSize().width * 0.5f - kButtonMargin;
    }
    return band;
}

bool Cat::initState() {
    CatState* const states[] = {
        CatStateIdle::createState(),         CatStateMove::createState(),
        CatStateSleep::createState(),        CatStateSpecial_01::createState(),
        CatStateSpecial_02::createState(),   CatStateSlowMove::createState(),
        CatStateFastMove::createState(),     CatStateTeleportUp::createState(),
        CatStateTeleportDown::createState(), CatStateTeleportAllBuildAction::createState(),
        CatStateInfIdle::createState(),      CatStateTeleportBuildAction::createState(),
    };
    for (CatState* state : states) {
        if (!state) continue;
        m_mapCatState.emplace(static_cast<eCatState>(state->getState()), state);
        addChild(state);
    }
    return true;
}

void Cat::ChangeState(eCatState n) {
    platform::log("[Cat] ChangeState %d", static_cast<int>(n));
    stopActions();
    if (m_pSpine) m_pSpine->setTimeScale(1.f);
    runState(n);
}

void Cat::runState(eCatState n) {
    const auto it = m_mapCatState.find(n);
    if (it != m_mapCatState.end()) m_pCurrentState = it->second;
    if (m_pCurrentState) m_pCurrentState->RunAction(this);
    m_nCurrentState = n;
}

void Cat::ChangeStateRandom(eCatState finished) {
    if (m_bPause) return;
    if (m_pSpine) m_pSpine->setTimeScale(1.f);

    std::vector<int> candidates;
    std::map<int, int> rules;
    if (DataInfo* cats = UserSaveData::PeekDataInfo(UserSaveData::CAT_INFO)) {
        const std::vector<DataInfo::tCatPointTable> points = cats->GetCatPoint(currentRoom());
        if (m_nCatPointIndex >= 0 && static_cast<std::size_t>(m_nCatPointIndex) < points.size())
            candidates = points[static_cast<std::size_t>(m_nCatPointIndex)].EnableState;
        rules = cats->GetCatActionRuleOfState(static_cast<int>(finished));
    }

    std::vector<int> bag;
    for (int c : candidates) {
        if (c == CAT_STATE_TELEPORT_DOWN && m_fTimeDeltaTeleportDown > 0.f) continue;
        if (c == CAT_STATE_TELEPORT_UP && m_fTimeDeltaTeleportUp > 0.f) continue;
        const auto rule = rules.find(c);
        if (rule == rules.end()) continue;
        for (int i = 0; i < rule->second; ++i) bag.push_back(c);
    }

    if (bag.empty()) {
        // Nothing can follow: stand idle and try again with the same finished state.
        if (m_pSpine) m_pSpine->setAnimation(kAnimationTrack, kEmptyBagAnimation, true);
        run(platform::act::sequence({platform::act::wait(kEmptyBagDelay),
                                     platform::act::call([this, finished] { ChangeStateRandom(finished); })}));
        return;
    }
    platform::random::shuffle(bag, platform::random::shuffleEngine());
    runState(static_cast<eCatState>(bag.front()));
}

void Cat::SetActionAnimation(bool pause) {
    platform::log("[Cat] SetActionAnimation %d", pause ? 1 : 0);
    m_bPause = pause;
    setEnabled(!pause);
    if (!pause) ChangeState(CAT_STATE_IDLE);
}

float Cat::CjangeStateOpenCat() { return 0.f; }

void Cat::update(float dt) {
    platform::ui::PushButton::update(dt);
    if (!isVisible()) return;

    m_fTimeDeltaTeleportDown -= dt;
    if (m_fTimeDeltaTeleportDown < 0.f) m_fTimeDeltaTeleportDown = 0.f;
    m_fTimeDeltaTeleportUp -= dt;
    if (m_fTimeDeltaTeleportUp < 0.f) m_fTimeDeltaTeleportUp = 0.f;
    m_fTouchTime -= dt;
    if (m_fTouchTime < 0.f) {
        m_fTouchTime = 0.f;
        m_nTouchCount = 0;
    }

    if (m_nCatPointIndex != 0 || m_nCurrentState == CAT_STATE_FAST_MOVE) return;
    // Both buttons are needed for the check; a missing one skips it this frame.
    const WalkBand band = walkBand();
    if (!band.hasLeft || !band.hasRight) return;
    const float x = position().x;
    if (x < band.left || x > band.right) {
        m_nCurrentState = CAT_STATE_FAST_MOVE;
        ChangeState(CAT_STATE_FAST_MOVE);
    }
}
