// Overlay 6: the automatic reward reveal's differences from overlay 1 (labels, place order, the
// timed flights home and the propeller gauge's fill).
#include "fx/AutoRewardFx.h"

#include "hud/HudTypes.h"
#include "hud/UISideGauges.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr float kCoinLabelX = 200.f;
// The rise of the last icon lasts N x 0.1 + 0.5 s; the flights start 0.5 s after it.
constexpr float kRiseStep = 0.1f;
constexpr float kRiseMoveTime = 0.5f;
constexpr float kPause = 0.5f;
constexpr float kFlightDelay = 0.05f;
constexpr float kLabelFadeOutDelay = 0.2f;
constexpr float kLabelFadeOutTime = 0.2f;
constexpr int kGaugePriority = 10;

}  // namespace

AutoRewardFx* AutoRewardFx::create() { return platform::create<AutoRewardFx>(); }

// Calls BaseFx directly and so steps over whatever RewardFx does at this point; onEnter and onExit
// below do the same, and the three have to stay in step, since what one sets up another may have
// to undo.
bool AutoRewardFx::init() { return BaseFx::init(); }

void AutoRewardFx::onEnter() { BaseFx::onEnter(); }

void AutoRewardFx::onExit() { BaseFx::onExit(); }

// Goes to the empty BaseFx show, not to the RewardFx one, so a plain reward show sent to this
// overlay reveals nothing.
void AutoRewardFx::RunShowRewardFx(const std::vector<int>& rewards) { BaseFx::RunShowRewardFx(rewards); }

// revealRewards returns the number of icons, and finishReveal turns that number into the wait
// before the flights.
void AutoRewardFx::RunShowAutoRewardFx(const std::vector<int>& rewards) { finishReveal(revealRewards(rewards)); }

std::string AutoRewardFx::countLabelText(int kind, int count) const {
    if (kind == DataInfo::REWARD_COIN) return "x" + std::to_string(count);
    // The count arrives in minutes while the inherited text is built from seconds, so 30 is passed
    // on as 1800.
    if (kind == DataInfo::REWARD_HEART_INF_TIME) return RewardFx::countLabelText(kind, count * kSecondsPerMinute);
    return RewardFx::countLabelText(kind, count);
}

// The coin label sits at a fixed x and half the height of its icon; a coin without an icon falls
// back to the common label position like the other kinds.
platform::Vec2 AutoRewardFx::countLabelPosition(int kind, platform::SpriteNode* icon) const {
    if (kind == DataInfo::REWARD_COIN && icon) return platform::Vec2(kCoinLabelX, icon->contentSize().height / 2.f);
    return m_posCountLabel;
}

// Ignores the icon count: the list is the same eleven places for each show, filled from the
// centre, then the four diagonal neighbours, then the column's top and bottom, then the sides.
// Arguments to place are column, then row.
std::vector<platform::Vec2> AutoRewardFx::placeOrder(int, float lift) const {
    // Columns: 0 cx-320, 1 cx-170, 2 cx, 3 cx+170, 4 cx+320; rows: 0 .775, 1 .65, 2 .525, 3 .4, 4 .275.
    return {place(2, 2, lift), place(1, 1, lift), place(3, 1, lift), place(1, 3, lift),
            place(3, 3, lift), place(2, 0, lift), place(2, 4, lift), place(0, 2, lift),
            place(4, 2, lift), place(0, 3, lift), place(4, 3, lift)};
}

platform::Action* AutoRewardFx::labelAfterRise(int, float) const { return nullptr; }

platform::Node* AutoRewardFx::targetButton(int kind) const { return homeTarget(kind); }

// Waits for the last rise plus a pause: three icons give 3 x 0.1 + 0.5 = 0.8 s, so the flights
// start at 1.3 s. With no icon the wait is 0.5 s, and moveRewardItems still runs because it also
// hides the dark back.
void AutoRewardFx::finishReveal(int icons) {
    const float last = icons > 0 ? static_cast<float>(icons) * kRiseStep + kRiseMoveTime : 0.f;
    run(act::sequence({act::wait(last + kPause), act::call([this] { moveRewardItems(); })}));
}

void AutoRewardFx::moveRewardItems() {
    // The loop below indexes by kind up to kRewardKinds, so a shorter count list has to be turned
    // away here.
    if (m_vecRewardCount.size() < static_cast<std::size_t>(kRewardKinds)) {
        platform::log("[AutoRewardFx] moveRewardItems before any show; nothing flies");
        return;
    }
    showBackBG(false);
    stopActions();
    int icons = 0;
    for (int k = 0; k < kRewardKinds; ++k) {
        if (m_vecRewardCount[static_cast<std::size_t>(k)] == 0) continue;
        platform::SpriteNode* icon = m_vecRewardItem[static_cast<std::size_t>(k)].second;
        if (icon) {
            // Full opacity first, so each label fades from the same start. The wait grows with the
            // kind's index, not with the number of icons shown: kind 4 waits 4 x 0.05 + 0.2 = 0.4
            // s, then fades for 0.2 s.
            for (platform::Node* child : icon->children()) {
                child->setOpacity(255);
                child->run(act::sequence({act::wait(static_cast<float>(k) * kFlightDelay + kLabelFadeOutDelay),
                                          act::fadeOut(kLabelFadeOutTime)}));
            }
            ++icons;
        }
        // Sits inside the loop, so a show with no rewards leaves the HUD mode alone; it comes
        // before homeTarget looks up the button to fly to.
        if (!isInPlay()) {
            if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(HUD_MODE_SHOW_SIDE);
        }
        flyIcon(icon, homeTarget(k), kFlightDelay, platform::kNoTag);
    }
    EventManager* events = EventManager::GetInstance();
    if (!events) {
        platform::log("[AutoRewardFx] no home event queue; the propeller gauge is not filled");
        return;
    }
    EventManager::tEvent event;
    event.nPriority = kGaugePriority;
    // The flights carry no tag the queue would wait for, so the event brings its own delay: three
    // icons give 0.15 s.
    event.fDelayBefore = kFlightDelay * static_cast<float>(icons);
    // Captures nothing and looks the gauge up when the event runs, so a HUD that has gone by then
    // ends in a log line.
    event.pCallbackAction = act::call([] {
        UIManager* ui = UIManager::PeekInstance();
        auto* gauge = ui ? dynamic_cast<UIPropellerGauge*>(ui->FindUIBtn(UI_TYPE_PROPELLER_GAUGE)) : nullptr;
        if (gauge) {
            gauge->RunGaugeAction();
        } else {
            platform::log("[AutoRewardFx] no propeller gauge to fill");
        }
    });
    events->AddEvent(std::move(event));
}
