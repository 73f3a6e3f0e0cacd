// Overlay 1, the reward reveal: the shared reveal steps (icons, labels, places, rise, floating),
// the tap that queues one flight per icon, the flight itself and the targets by kind.
//
// Invariants: a show never reads past the end of a short reward vector; the continuation runs
// only while the tap is enabled and disables it first, so a slide and its lift fly the icons once;
// the arrival particles remove themselves when they have finished.
#include "fx/RewardFx.h"

#include <algorithm>
#include <new>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/RewardItemIcons.h"
#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "common/StringBy.h"
#include "fx/FxManager.h"
#include "fx/SceneCompleteFx.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameItemHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {

constexpr const char* kContinueText = "Tap to continue";
constexpr float kContinueMaxWidth = 500.f;
constexpr float kContinueZ = 2.f;
// The continue label fades between this opacity and full, one second each way.
constexpr std::uint8_t kBlinkOpacity = 100;
constexpr float kBlinkTime = 1.f;

constexpr float kCountFontSize = 38.f;
constexpr float kCountMaxWidth = 350.f;
const platform::Color4B kCountShadow(0, 0, 0, 255);
const platform::Size kCountShadowOffset(2.f, -2.f);
constexpr const char* kCoinLabelName = "Name_CoinLB";
constexpr float kIconZ = 2.f;
constexpr float kIconChildZ = 1.f;

// The rise of icon n: n x kRiseStep, then scale (0.1 s), Bezier (0.5 s) and fade (0.2 s).
constexpr float kRiseStep = 0.1f;
constexpr float kRiseScaleTime = 0.1f;
constexpr float kRiseMoveTime = 0.5f;
constexpr float kRiseFadeTime = 0.2f;
constexpr float kRiseCurveLift = 20.f;
constexpr float kSingleScale = 1.5f;
constexpr float kSeveralScale = 1.25f;
constexpr float kLabelFadeTime = 0.2f;
constexpr float kCoinCountUpTime = 25.f;
// Covers the last icon's movement (0.5 s) and its label's fade-in (0.2 s) with 0.1 s to spare.
constexpr float kRevealTail = 0.8f;
constexpr float kTapDelayPad = 0.5f;

// The floating: 0.1 + 0.1 u s, then 10 units up and back in 1 s each.
constexpr float kFloatDelay = 0.1f;
constexpr float kFloatJitter = 0.1f;
constexpr float kFloatTime = 1.f;
constexpr float kFloatRise = 10.f;

// The flights.
constexpr int kFlightPriority = 10;
// Multiplied by the kind's number, not by the icon's position in the row, so absent kinds leave
// gaps in the timing.
constexpr float kFlightStagger = 0.05f;
constexpr float kFlightTime = 0.8f;
constexpr float kLabelFadeOutDelay = 0.2f;
constexpr float kLabelFadeOutTime = 0.2f;
constexpr float kGlowUnit = 0.2f;
constexpr int kGlowCopies = 2;

constexpr const char* kRiseSound = "Star_3";
constexpr const char* kLandSound = "Star_Get";
constexpr long long kSoundIntervalMs = 150;
constexpr const char* kSpawnParticle = "Particles/effect_get_item.plist";
constexpr const char* kSpawnParticleSmall = "Particles/effect_get_item_small.plist";

constexpr int kItemButtons = 4;

// Indexed by kind. Kinds 4 and 5 share a text, and so do kinds 2 and 10, so a log line does not
// always name one kind.
const char* const kKindLogs[RewardFx::kRewardKinds] = {
    "RewardFx 2", "RewardFx 3", "RewardFx 10", "RewardFx 4", "RewardFx 5", "RewardFx 5",
    "RewardFx 6", "RewardFx 7", "RewardFx 8", "RewardFx 9", "RewardFx 10",
};
// The order in which the icons are made.
constexpr int kCreationOrder[RewardFx::kRewardKinds] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 2, 10};

std::string fontName() {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    return language ? language->GetFontName() : std::string();
}


void setHudMode(eHUD_MOD mode) {
    if (UIManager* ui = UIManager::PeekInstance()) ui->SetHudMode(mode);
}

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(name, kSoundIntervalMs, false);
}

// Null when there is no effect manager or when the overlay in that slot is of another type; both
// callers test for it.
SceneCompleteFx* sceneCompleteFx() {
    FxManager* fx = FxManager::PeekInstance();
    return fx ? dynamic_cast<SceneCompleteFx*>(fx->GetFx(FxManager::FX_SCENE_COMPLETE)) : nullptr;
}

// Accepts a null node, so callers can pass an icon or button without testing it first.
platform::ParticleNode* addParticle(platform::Node* node, const char* file) {
    if (!node) return nullptr;
    platform::ParticleNode* particle = platform::ParticleNode::createFromFile(file);
    if (!particle) {
        platform::log("[RewardFx] particle %s cannot be made", file);
        return nullptr;
    }
    // A finished burst goes, so bursts do not pile up on long-lived buttons.
    particle->setAutoRemoveOnFinish(true);
    const platform::Size& size = node->contentSize();
    // The node's origin is a corner of its content, so half the size is the centre.
    particle->setPosition(platform::Vec2(size.width / 2.f, size.height / 2.f));
    node->addChild(particle);
    return particle;
}

}  // namespace

RewardFx::RewardFx() : RewardFx(50.f, platform::Vec2(180.f, 55.f)) {}

// Lays out the grid that place() reads: columns at fixed distances from the centre, rows at
// fractions of the height. On a 720 x 1280 screen with origin 0 the columns are 40, 190, 360, 530
// and 680, and the rows 992, 832, 672, 512 and 352. Narrower screens do not pull the columns
// together.
RewardFx::RewardFx(float continueFontSize, const platform::Vec2& countLabel)
    : m_fContinueFontSize(continueFontSize), m_posCountLabel(countLabel) {
    const platform::Runtime& rt = platform::Runtime::instance();
    m_sizeVisible = rt.visibleSize();
    m_posVisibleOrigin = rt.visibleOrigin();
    const float w = m_sizeVisible.width;
    const float h = m_sizeVisible.height;
    const float cx = m_posVisibleOrigin.x + w / 2.f;
    const float oy = m_posVisibleOrigin.y;
    m_posContinueLabel = platform::Vec2(cx, oy + 0.15f * h);
    const float xs[5] = {cx - 320.f, cx - 170.f, cx, cx + 170.f, cx + 320.f};
    const float ys[5] = {oy + 0.775f * h, oy + 0.65f * h, oy + 0.525f * h, oy + 0.4f * h, oy + 0.275f * h};
    std::copy(xs, xs + 5, m_fLayoutX);
    std::copy(ys, ys + 5, m_fLayoutY);
    // The icons start from the spot of the continue label, at scale 0, and rise from there.
    m_posItemStart = platform::Vec2(cx, oy + 0.15f * h);
}

RewardFx* RewardFx::create() { return platform::create<RewardFx>(); }

bool RewardFx::init() {
    if (!BaseFx::init()) return false;
    // Needs the font size and position set by the constructor, and runs once for the overlay's
    // life; a show only switches the label's visibility.
    initContinueLabel();
    return true;
}

void RewardFx::initContinueLabel() {
    CustomLabel* label = CustomLabel::create(kContinueText, fontName(), m_fContinueFontSize, platform::Size(0.f, 0.f),
                                             platform::TextHAlign::Center, platform::TextVAlign::Center,
                                             kContinueMaxWidth, /*keepFitting=*/false, false);
    if (!label) {
        platform::log("[RewardFx] the continue label cannot be made");
        return;
    }
    label->setVisible(false);
    label->setPosition(m_posContinueLabel);
    label->setGlobalZOrder(kContinueZ);
    addChild(label);
    // The blink runs on the label itself and from the start, hidden or not, so the stopActions()
    // call on the overlay at the tap does not end it.
    label->run(act::forever(act::sequence({act::fadeTo(kBlinkTime, kBlinkOpacity), act::fadeIn(kBlinkTime)})));
    m_pContinueLabel = label;
}

// The listeners live only while the overlay is in the scene; onExit removes them before the base
// class leaves.
void RewardFx::onEnter() {
    BaseFx::onEnter();
    installTouchListener();
    installKeyListener();
}

void RewardFx::onExit() {
    removeListeners();
    BaseFx::onExit();
}

void RewardFx::removeListeners() {
    removeTouchListener();
    removeKeyListener();
}

// Accepts every touch whatever the state; whether it counts is decided in continueReveal.
bool RewardFx::onTouchBegan(platform::Touch&) { return true; }
void RewardFx::onTouchEnded(platform::Touch&) { continueReveal(); }
void RewardFx::onTouchMoved(platform::Touch&) { continueReveal(); }
// A cancelled touch leaves the tap enabled, so the next one can still continue.
void RewardFx::onTouchCancelled(platform::Touch&) {}

// Back and backspace act on release and take the same path as a tap, including its enabled test.
void RewardFx::onKeyReleased(int code, platform::KeyEvent&) {
    if (code == platform::kKeyBack || code == platform::kKeyBackspace) continueReveal();
}

void RewardFx::setEnableTouch(bool enable) {
    platform::log("RewardFx 12");
    m_bEnableTouch = enable;
}

void RewardFx::showContinueLabel(bool show) {
    platform::log("RewardFx 13");
    if (m_pContinueLabel) m_pContinueLabel->setVisible(show);
}

void RewardFx::showBackBG(bool show) {
    if (MainHud* hud = BaseFx::mainHud()) hud->ShowBackBG(show);
}

void RewardFx::createSpawnRewardItemParticle(platform::Node* node) { addParticle(node, kSpawnParticle); }

void RewardFx::createSpawnRewardItemParticle_Small(platform::Node* node) { addParticle(node, kSpawnParticleSmall); }

// False when the game manager or the board is absent, so the reveal then uses the home screen's
// targets and HUD modes.
bool RewardFx::isInPlay() {
    GameManager* game = GameManager::PeekInstance();
    PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
    return board && board->getIsPlayGame();
}

// Both indexes must be 0 to 4; they are not checked.
platform::Vec2 RewardFx::place(int column, int row, float lift) const {
    return platform::Vec2(m_fLayoutX[column], m_fLayoutY[row] + lift);
}

// ---- what differs between the reveals -----------------------------------------------------------

std::string RewardFx::iconFrame(int kind) const {
    const char* icon = rewardicons::Icon(kind);
    // A kind without an icon gives an empty name; when no sprite results, revealRewards logs the
    // kind and leaves it out.
    return icon ? icon : std::string();
}

std::string RewardFx::countLabelText(int kind, int count) const {
    // The coin label starts at zero because labelAfterRise counts it up, and moveRewardItems
    // writes the final amount when the flight starts.
    if (kind == DataInfo::REWARD_COIN) return "0";
    if (kind == DataInfo::REWARD_HEART_INF_TIME) {
        DataInfo* hearts = UserSaveData::PeekDataInfo(UserSaveData::HEART_INFO);
        // For this kind the count is a length of time, so it is shown in the timer format, or as
        // the bare number without heart data.
        return hearts ? hearts->ConvertTimerToFormat(count) : std::to_string(count);
    }
    return "x" + std::to_string(count);
}

platform::Vec2 RewardFx::countLabelPosition(int, platform::SpriteNode*) const { return m_posCountLabel; }

// Places are handed out in this order to the icons that exist. Three icons get the two places of
// the second row and then the left end of the middle row; the middle place comes seventh.
std::vector<platform::Vec2> RewardFx::placeOrder(int count, float lift) const {
    // Columns: 0 cx-320, 1 cx-170, 2 cx, 3 cx+170, 4 cx+320; rows: 0 .775, 1 .65, 2 .525, 3 .4, 4 .275.
    if (count == 1) return {place(2, 2, lift)};
    // The last two places are free ones, so that a tenth and an eleventh icon have somewhere to go.
    return {place(1, 1, lift), place(3, 1, lift), place(0, 2, lift), place(4, 2, lift),
            place(1, 3, lift), place(3, 3, lift), place(2, 2, lift), place(2, 0, lift),
            place(2, 4, lift), place(0, 3, lift), place(4, 3, lift)};
}

// Gives the extra step that a label runs after its fade-in, or null for none. The coin's amount is
// read from index 0, so the coin must stay the first kind.
platform::Action* RewardFx::labelAfterRise(int kind, float) const {
    if (kind != DataInfo::REWARD_COIN) return nullptr;
    return StringBy::create(kCoinCountUpTime, m_vecRewardCount[0], "x", true);
}

int RewardFx::floatingTag() const { return EventManager::kTagPopupAction; }

int RewardFx::flightTag() const { return platform::kNoTag; }

// Coins go to the coin icon, both heart kinds to the heart icon and the other kinds to the start
// button.
platform::Node* RewardFx::homeTarget(int kind) {
    UIManager* ui = UIManager::PeekInstance();
    if (!ui) return nullptr;
    if (kind == DataInfo::REWARD_COIN) return ui->FindUIBtn(UI_TYPE_COIN_ICON_BTN);
    if (kind == DataInfo::REWARD_HEART_INF_TIME || kind == DataInfo::REWARD_HEART)
        return ui->FindUIBtn(UI_TYPE_HEART_ICON_BTN);
    return ui->FindUIBtn(UI_TYPE_START_BTN);
}

platform::Node* RewardFx::targetButton(int kind) const {
    if (!isInPlay()) return homeTarget(kind);
    UIManager* ui = UIManager::PeekInstance();
    if (!ui) return nullptr;
    // During a level the four kinds from REWARD_INGAME_ITEM_1 on become buttons 0 to 3 of the item
    // bar. Other kinds, coins and hearts included, give an index outside that range and fly to the
    // option button.
    const int item = kind - DataInfo::REWARD_INGAME_ITEM_1;
    if (item >= 0 && item < kItemButtons) {
        auto* bar = dynamic_cast<UIInGameItemHud*>(ui->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD));
        return bar ? bar->GetInGameItemBtn(item) : nullptr;
    }
    return ui->FindUIBtn(UI_TYPE_INGAME_OPTION_BTN);
}

void RewardFx::finishReveal(int icons) {
    // Three icons wait 3 x 0.1 + 0.8 + 0.5 = 1.6 s before the tap counts. With no icon the wait is
    // 0.5 s, so an empty reveal can still be left by a tap.
    const float d = icons > 0 ? static_cast<float>(icons) * kRiseStep + kRevealTail + kTapDelayPad : kTapDelayPad;
    platform::log("RewardFx 11");
    // The mode is picked now and applied only at the end of the wait.
    const eHUD_MOD mode = isInPlay() ? HUD_MODE_HIDE_UPPER : HUD_MODE_HIDE_SIDE;
    run(act::sequence({act::wait(d), act::call([this] { setEnableTouch(true); }),
                       act::call([this] { showContinueLabel(true); }), act::call([mode] { setHudMode(mode); })}));
}

// ---- the show -----------------------------------------------------------------------------------

void RewardFx::RunShowRewardFx(const std::vector<int>& rewards) {
    finishReveal(revealRewards(rewards));
}

// Builds the icons and labels, then starts the rise and the floating, and returns how many icons
// are shown; finishReveal needs that number for its timer.
int RewardFx::revealRewards(const std::vector<int>& rewards) {
    if (writesRevealLog()) platform::log("RewardFx 1");
    m_vecRewardCount.clear();
    m_vecRewardItem.clear();
    showBackBG(true);
    // Both vectors always get one entry per kind, which is what lets the other methods index them
    // by kind. Rewards {100, 0, 3} give counts of 100 for kind 0, 3 for kind 2 and 0 for the rest,
    // so two kinds are shown.
    for (int k = 0; k < kRewardKinds; ++k) {
        m_vecRewardCount.push_back(k < static_cast<int>(rewards.size()) ? rewards[static_cast<std::size_t>(k)] : 0);
        m_vecRewardItem.emplace_back(static_cast<DataInfo::eRewardItemKind>(k), nullptr);
    }

    const std::string font = fontName();
    // This order sets only the order in which the children are added; the places are given out
    // later by kind number.
    for (int k : kCreationOrder) {
        const int count = m_vecRewardCount[static_cast<std::size_t>(k)];
        if (count == 0) continue;
        platform::SpriteNode* icon = platform::SpriteNode::createWithFrameName(iconFrame(k));
        if (!icon) {
            platform::log("[RewardFx] no icon frame %s for kind %d; the kind is not shown", iconFrame(k).c_str(), k);
            continue;
        }
        icon->setPosition(m_posItemStart);
        icon->setScale(0.f);
        addChild(icon);
        // Stored only on success, so a null entry means that the kind has no picture, either
        // because its count is 0 or because the frame failed.
        m_vecRewardItem[static_cast<std::size_t>(k)].second = icon;
        if (writesRevealLog()) platform::log("%s", kKindLogs[k]);
        // This kind is shown without a number, so it gets no label.
        if (k == DataInfo::REWARD_NO_ADS) continue;
        // The label inherits the icon's scale, which contains m_fItemScale; dividing by it here
        // cancels it out. The text thus appears at 38 x 1.5 = 57 for a single icon and 38 x 1.25 =
        // 47.5 for several.
        CustomLabel* label = CustomLabel::create(countLabelText(k, count), font, kCountFontSize / m_fItemScale,
                                                 platform::Size(0.f, 0.f), platform::TextHAlign::Center,
                                                 platform::TextVAlign::Center, kCountMaxWidth, false, false);
        if (!label) {
            platform::log("[RewardFx] the count label of kind %d cannot be made", k);
            continue;
        }
        // Anchored at its left middle, so a longer number grows to the right and keeps its start.
        label->setAnchorPoint(platform::Vec2(0.f, 0.5f));
        label->setPosition(countLabelPosition(k, icon));
        if (countLabelShadow()) label->enableShadow(kCountShadow, kCountShadowOffset, 0);
        // moveRewardItems finds the label again by this name; without the name the final amount is
        // not written.
        if (k == DataInfo::REWARD_COIN && namesCoinLabel()) label->setName(kCoinLabelName);
        icon->addChild(label);
    }

    // Runs after the labels are attached, because it sets the order child by child; the sparkles
    // added at the end of the rise come too late for it.
    if (setsDrawOrder()) {
        for (const tRewardItem& item : m_vecRewardItem) {
            if (!item.second) continue;
            item.second->setGlobalZOrder(kIconZ);
            for (platform::Node* child : item.second->children()) child->setGlobalZOrder(kIconChildZ);
        }
    }

    float lift = 0.f;
    if (looksAtSceneComplete()) {
        SceneCompleteFx* scene = sceneCompleteFx();
        // Remembered for the tap, when continueReveal takes the box away; the icons move up by the
        // lift only while the box is there.
        m_bSceneCompleteSpine = scene && scene->getSkeletonSpine();
        if (m_pContinueLabel) m_pContinueLabel->setPosition(m_posContinueLabel);
        if (m_bSceneCompleteSpine) lift = m_fSceneCompleteLift;
    }

    int icons = 0;
    // Counts pictures and not rewards, so a kind whose frame failed neither takes a place nor
    // prevents the single-icon layout.
    for (const tRewardItem& item : m_vecRewardItem) icons += item.second ? 1 : 0;
    const std::vector<platform::Vec2> places = placeOrder(icons, lift);
    const float scale = (icons == 1 ? kSingleScale : kSeveralScale) * m_fItemScale;
    const platform::Vec2 c1(m_sizeVisible.width / 2.f, m_sizeVisible.height / 2.f);
    const platform::Vec2 c2(c1.x, c1.y + kRiseCurveLift);

    int n = 0;
    for (const tRewardItem& item : m_vecRewardItem) {
        platform::SpriteNode* icon = item.second;
        if (!icon) continue;
        // Icons beyond the list share its last place, which keeps the index in range for an
        // override that returns fewer places.
        const platform::Vec2 target = places[static_cast<std::size_t>(std::min<int>(n, static_cast<int>(places.size()) - 1))];
        // Raised before the delay is computed, so the first icon already waits 0.1 s; after the
        // loop it equals the number of icons.
        ++n;
        icon->setOpacity(0);
        const float delay = static_cast<float>(n) * kRiseStep;
        // The moment this icon arrives: the second one waits 0.2 s and moves for 0.5 s, so its
        // label starts to fade in at 0.7 s.
        const float riseLength = delay + kRiseMoveTime;
        // The overlay runs this on behalf of the icon, so one stopActions() call at the tap ends
        // the rises of all icons. The three parts start together and the move is the longest, so
        // the sound and the sparkle come on arrival.
        run(act::sequence({act::wait(delay),
                           act::onTarget(icon, act::together({act::scaleTo(kRiseScaleTime, scale),
                                                              act::bezierTo(kRiseMoveTime, c1, c2, target),
                                                              act::fadeIn(kRiseFadeTime)})),
                           act::call([] { playSound(kRiseSound); }),
                           act::call([this, icon] { createSpawnRewardItemParticle(icon); })}));
        // At this point the children are just the labels. Their steps run on the labels themselves
        // and are therefore not stopped with the overlay's actions.
        for (platform::Node* child : icon->children()) {
            child->setOpacity(0);
            std::vector<platform::Action*> steps = {act::wait(riseLength), act::fadeIn(kLabelFadeTime)};
            if (platform::Action* after = labelAfterRise(item.first, riseLength)) steps.push_back(after);
            child->run(act::sequence(steps));
        }
        // Drawn once per icon and waited at the start of every round, so a round lasts between 2.1
        // and 2.2 s and the icons drift out of step. The two moves cancel out, so an icon does not
        // wander from its place.
        const float jitter = kFloatDelay + kFloatJitter * platform::random::randReal01();
        platform::Action* floating = run(act::forever(act::onTarget(
            icon, act::sequence({act::wait(jitter),
                                 act::ease(platform::act::EaseKind::SineInOut, act::moveBy(kFloatTime, platform::Vec2(0.f, kFloatRise))),
                                 act::ease(platform::act::EaseKind::SineInOut, act::moveBy(kFloatTime, platform::Vec2(0.f, -kFloatRise)))}))));
        if (floating) floating->setTag(floatingTag());
    }
    return n;
}

// ---- the tap and the flights --------------------------------------------------------------------

void RewardFx::continueReveal() {
    // False until finishReveal's timer has run, so taps during the rise are ignored.
    if (!m_bEnableTouch) return;
    showBackBG(false);
    setEnableTouch(false);
    showContinueLabel(false);
    // Lets a derived reveal hide its own parts while the icons are still in place.
    onContinue();
    if (m_bSceneCompleteSpine) {
        SceneCompleteFx* scene = sceneCompleteFx();
        // Looked up again because the box may have gone since the reveal. After the removal the
        // scene overlay's pointer is cleared as well, so it does not keep a node that has left the
        // tree.
        if (platform::SkeletonNode* box = scene ? scene->getSkeletonSpine() : nullptr) {
            box->removeFromParent();
            scene->setSkeletonSpine(nullptr);
            m_bSceneCompleteSpine = false;
        }
    }
    EventManager* events = EventManager::GetInstance();
    for (int i = 0; i < kRewardKinds; ++i) {
        if (m_vecRewardCount[static_cast<std::size_t>(i)] == 0) continue;
        // Ends the floating, which would otherwise keep moving the icon during its flight.
        stopActions();
        setHudMode(isInPlay() ? HUD_MODE_PLAY_GAME : HUD_MODE_SHOW_SIDE);
        // Copied, and captured by value below, so the queued call does not depend on the vector
        // still holding this show's icons when its turn comes.
        const tRewardItem item = m_vecRewardItem[static_cast<std::size_t>(i)];
        // Kind 0 leaves at once and kind 10 after 0.5 s, however many kinds lie between them.
        const float delay = static_cast<float>(i) * kFlightStagger;
        if (events) {
            EventManager::tEvent event;
            platform::Action* call = act::call([this, item, delay] { moveRewardItems(item.first, item.second, delay); });
            // Without a tag a bare callback is enough; a tag is set on a sequence that wraps the
            // call, so the queued event carries it too.
            if (flightTag() == platform::kNoTag) {
                event.pCallbackAction = call;
            } else {
                event.pSeqAction = act::sequence({call});
                event.pSeqAction->setTag(flightTag());
            }
            event.nPriority = kFlightPriority;
            events->AddEvent(std::move(event));
        } else {
            platform::log("[RewardFx] no home event queue; kind %d does not fly", i);
        }
        // A kind without a picture has still queued its event; flyIcon returns at once for a null
        // icon.
        if (!item.second) continue;
        for (platform::Node* child : item.second->children()) {
            // Set to full first, so the fade-out starts from a visible label. For kind 2 it runs
            // from 0.3 to 0.5 s, counted from the tap and not from the start of the queued flight.
            child->setOpacity(255);
            child->run(act::sequence({act::wait(delay + kLabelFadeOutDelay), act::fadeOut(kLabelFadeOutTime)}));
        }
    }
}

void RewardFx::moveRewardItems(DataInfo::eRewardItemKind kind, platform::SpriteNode* icon, float delay) {
    // Looked up when the event plays and not at the tap, so the target fits the screen shown at
    // that moment.
    platform::Node* button = targetButton(kind);
    if (kind == DataInfo::REWARD_COIN && icon) {
        // Puts the full amount on the label, whatever number the count-up had reached.
        if (auto* label = dynamic_cast<CustomLabel*>(icon->childByName(kCoinLabelName)))
            label->setString("x" + std::to_string(m_vecRewardCount[0]));
    }
    flyIcon(icon, button, delay, flightTag());
}

void RewardFx::flyIcon(platform::SpriteNode* icon, platform::Node* button, float delay, int tag) {
    if (!icon) return;
    if (!button) {
        // The icon is not removed in this case, and neither the landing sound nor the glow is
        // played.
        platform::log("[RewardFx] no target button; the icon stays");
        return;
    }
    platform::Node* parent = button->parent();
    // The button lies in another branch of the scene, so its position is turned into world
    // coordinates. They are used directly as the icon's position, which holds while the overlay
    // itself sits unscaled at the world origin.
    const platform::Vec2 target = parent ? parent->toWorld(button->position()) : button->position();
    // Run by the overlay and not by the icon, because the sequence must go on after the icon has
    // been removed: the last step puts the small sparkle on the button. The button must therefore
    // still exist when the flight lands. The scale ends at m_fItemScale, so a single icon shrinks
    // from 1.5 times that size.
    platform::Action* flight = run(act::sequence(
        {act::wait(delay),
         act::onTarget(icon, act::ease(platform::act::EaseKind::SineOut,
                                       act::ease(platform::act::EaseKind::SineIn,
                                                 act::together({act::moveTo(kFlightTime, target),
                                                                act::scaleTo(kFlightTime, m_fItemScale)})))),
         act::call([] { playSound(kLandSound); }), act::onTarget(icon, act::removeSelf()),
         act::call([this, button] { createSpawnRewardItemParticle_Small(button); })}));
    if (flight && tag != platform::kNoTag) flight->setTag(tag);
    // Only push buttons glow, since the effect needs the name of their normal picture; other
    // targets get just the sparkle.
    auto* pushButton = dynamic_cast<platform::ui::PushButton*>(button);
    FxManager* fx = FxManager::PeekInstance();
    if (fx && pushButton) {
        const platform::Size& size = button->contentSize();
        // The delay makes the glow start on landing: kind 3 leaves after 0.15 s and arrives at
        // 0.95 s.
        fx->Make_effect_Overlay(button, pushButton->normalImageName(), platform::Vec2(size.width / 2.f, size.height / 2.f),
                                kGlowUnit, delay + kFlightTime, kGlowCopies);
    }
}
