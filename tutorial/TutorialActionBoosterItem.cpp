// The booster, in-game item, item-touch and gauge lessons (see the header for the invariants).
//
// Every lesson shows its parts through one held home event: its main action (tagged with the
// popup-action tag, so nothing else of the queue starts meanwhile) opens the bubble and the mask,
// its button list names the controls whose tap releases it, and its release action runs the
// lesson's end one frame after that tap. The listed buttons stop swallowing touches while the
// event holds, so the control under the tap still gets it through its own handler.
#include "tutorial/TutorialActionBoosterItem.h"

#include <algorithm>
#include <functional>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/CustomLabel.h"
#include "common/SoundManager.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameItemHud.h"
#include "hud/UIInGameMissionHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "popups/level/UIStartInfoPopup.h"
#include "savedata/UserSaveData.h"
#include "tutorial/TutorialBoardAccess.h"
#include "tutorial/TutorialLessonState.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace act = platform::act;

namespace {

// The lesson's bark, this long after its start, at most once per replay interval.
constexpr float kBarkDelay = 1.25f;
constexpr const char* kBarkSound = "Bowwow";
constexpr long long kBarkInterval = 150;
// The last bubble stays this long before the event holds.
constexpr float kBubbleWait = 1.f;
// The booster hole is full size only on screens wider than twice their height.
constexpr float kWideAspect = 2.f;
constexpr float kNarrowHoleScale = 0.7f;
// The HUD mode of play: disarms an item the item button armed.
constexpr eHUD_MOD kPlayMode = HUD_MODE_PLAY_GAME;

const char* const kItemStepNames[] = {"TutorialActionInGameItem1", "TutorialActionInGameItem2",
                                      "TutorialActionInGameItem3", "TutorialActionInGameItem4"};
const char* const kTouchStepNames[] = {"TutorialActionTouchInGameItem1", "TutorialActionTouchInGameItem2",
                                       "TutorialActionTouchInGameItem3"};

using tutorial_lesson::featureState;
using tutorial_lesson::finishFeature;
using tutorial_lesson::lessonText;
using tutorial_lesson::topic;

// Uses item N (1 to 3) on a cell through the board's lesson hook.
template <int N>
void useItemOnCell(PuzzlePlay& play, int column, int row) {
    if constexpr (N == 1) {
        play.use_tutorial_Item_1(column, row);
    } else if constexpr (N == 2) {
        play.use_tutorial_Item_2(column, row);
    } else {
        play.use_tutorial_Item_3(column, row);
    }
}

using tutorial_board::board;
using tutorial_board::setBothTouchDisable;

UIManager* ui() { return UIManager::PeekInstance(); }

UIInGameItemHud* itemBar() {
    UIManager* manager = ui();
    return manager ? dynamic_cast<UIInGameItemHud*>(manager->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD)) : nullptr;
}

UIInGameMissionHud* missionHud() {
    UIManager* manager = ui();
    return manager ? dynamic_cast<UIInGameMissionHud*>(manager->FindUIBtn(UI_TYPE_INGAME_MISSION_HUD)) : nullptr;
}

UIStartInfoPopup* startPopup() {
    UIManager* manager = ui();
    return manager ? dynamic_cast<UIStartInfoPopup*>(manager->FindPopup(POPUP_START_INFO)) : nullptr;
}

void showFrontBack(bool show) {
    UIManager* manager = ui();
    if (MainHud* hud = manager ? manager->getMainHud() : nullptr) hud->ShowFrontBackBG(show);
}

platform::Vec2 visibleCentre() {
    const platform::Runtime& rt = platform::Runtime::instance();
    const platform::Size size = rt.visibleSize();
    const platform::Vec2 origin = rt.visibleOrigin();
    return platform::Vec2(origin.x + size.width / 2.f, origin.y + size.height / 2.f);
}

// The bark a feature lesson plays after its start.
void runBark(platform::Node* step) {
    step->run(act::sequence({act::wait(kBarkDelay), act::call([] {
                                 if (SoundManager* sound = SoundManager::GetInstance()) {
                                     sound->PlaySoundEffect(kBarkSound, kBarkInterval, false);
                                 }
                             })}));
}

// The bubble lessons' events: for each bubble its label gets its text and one held event shows
// the bubble group, the label and the bubble. The last bubble also runs `last` (the reveal, the
// mask and the hand) and stays a second; an earlier one shows for a second and hides again.
void queueBubbles(TutorialAction* step, const std::vector<std::string>& texts, const std::function<void()>& last,
                  const std::vector<platform::ui::PushButton*>& buttons) {
    platform::Node* group = step->getPopupNode();
    const std::vector<platform::SpriteNode*>& bubbles = step->getPopupSprites();
    const std::vector<CustomLabel*>& labels = step->getPopupLabels();
    const std::size_t count = std::min({bubbles.size(), labels.size(), texts.size()});
    for (std::size_t i = 0; i < count; ++i) {
        platform::SpriteNode* bubble = bubbles[i];
        CustomLabel* label = labels[i];
        if (!bubble || !label) continue;
        label->setString(texts[i]);
        const bool isLast = i + 1 == count;
        TutorialAction::HoldEvent event;
        event.nPriority = 0;
        event.bWaitPopup = false;
        event.nActionTag = EventManager::kTagPopupAction;
        event.vecButtons = buttons;
        event.strName = "";
        // The bubble group, the label and the bubble's own sequence start together.
        event.onStart = [group, bubble, label, isLast, last] {
            if (group) group->setVisible(true);
            label->setVisible(true);
            if (isLast) {
                bubble->run(act::sequence({act::show(), act::call(last), act::wait(kBubbleWait)}));
            } else {
                bubble->run(act::sequence({act::show(), act::wait(kBubbleWait), act::hide()}));
            }
        };
        step->addHoldEvent(event);
    }
}

// The world position of a node's own position, by its parent.
platform::Vec2 worldPositionOf(const platform::Node* node) {
    if (!node) return platform::Vec2();
    const platform::Node* parent = node->parent();
    return parent ? parent->toWorld(node->position()) : node->position();
}

}  // namespace

// ---- booster step ---------------------------------------------------------------------------

TutorialActionBooster* TutorialActionBooster::createTutorialAction() {
    return createStep<TutorialActionBooster>();
}

float TutorialActionBooster::holeScale() {
    const platform::Size size = platform::Runtime::instance().visibleSize();
    return size.height > 0.f && size.width / size.height > kWideAspect ? 1.f : kNarrowHoleScale;
}

void TutorialActionBooster::RunTutorialAction() {
    if (featureState(kFeature) != 1) return;
    runBark(this);
    if (DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO)) {
        for (int kind = 0; kind < UIStartInfoPopup::kBoosterCount; ++kind) boosters->AddBoosterCount(kind, kGrant);
    }
    setActionEnd(false);
    finishFeature(kFeature);

    UIStartInfoPopup* popup = startPopup();
    const platform::Vec2 target = popup ? popup->GetBoosterBtnPosition() : platform::Vec2();
    const float k = holeScale();
    addClipperSprite(target, platform::Size(kHoleWidth * k, kHoleHeight * k));

    platform::Vec2 at = visibleCentre();
    at.y += kBubbleRaise;
    addTutorialPopup(at, std::vector<float>{0.f});
    showTutorialPopup({lessonText(kTextIndex)});
}

void TutorialActionBooster::showTutorialPopup(const std::vector<std::string>& texts) {
    UIStartInfoPopup* popup = startPopup();
    std::vector<platform::ui::PushButton*> buttons{m_pSkipButton};
    if (popup) {
        for (int i = 0; i < UIStartInfoPopup::kBoosterCount; ++i) buttons.push_back(popup->GetBoosterOpenBtn(i));
        buttons.push_back(popup->GetStartBtn());
    }
    queueBubbles(this, texts,
                 [this] {
                     if (UIStartInfoPopup* p = startPopup()) p->RunActionBoosterFirstOpen();
                     showTutorialClipping(true, false);
                 },
                 buttons);
}

void TutorialActionBooster::RunNextTutorialAction() { removeFromParent(); }

void TutorialActionBooster::showBackBG(bool show) { showFrontBack(show); }

// ---- item steps -----------------------------------------------------------------------------

template <int N>
TutorialActionInGameItemStep<N>* TutorialActionInGameItemStep<N>::createTutorialAction() {
    return TutorialAction::template createStep<TutorialActionInGameItemStep<N>>();
}

template <int N>
const char* TutorialActionInGameItemStep<N>::typeName() const {
    return kItemStepNames[N - 1];
}

template <int N>
void TutorialActionInGameItemStep<N>::RunTutorialAction() {
    if (featureState(kFeature) != 1) return;
    runBark(this);
    if (PuzzlePlay* b = board()) b->setUseItemTutorial(true);
    if (DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO)) items->AddInGameItemCount(kItem, kGrant);
    this->setActionEnd(false);
    finishFeature(kFeature);

    UIInGameItemHud* bar = itemBar();
    if (!bar) {
        // Nothing to point at: the grant and the finished flag stay, the board gets its touches back.
        platform::log("[Tutorial] %s: no item bar, nothing shown", typeName());
        setBothTouchDisable(false);
        return;
    }
    this->addClipperSprite(bar->GetInGameItemBtnPosition(kItem), platform::Size(kHoleSide, kHoleSide));
    // The skip button's call-back reaches this step's touchEvent, which now acts on a skip.
    this->addTutorialPopup(visibleCentre(), std::vector<float>{0.f});
    showTutorialPopup({lessonText(kTextIndex)});
}

template <int N>
void TutorialActionInGameItemStep<N>::showTutorialPopup(const std::vector<std::string>& texts) {
    UIInGameItemHud* bar = itemBar();
    if (!bar) return;
    queueBubbles(this, texts,
                 [this] {
                     if (UIInGameItemHud* b = itemBar()) b->RunActionInGameItemFirstOpen(kItem);
                     this->showTutorialClipping(true, true);
                     this->addTutorialHand(platform::Vec2(), platform::Vec2());
                 },
                 {this->m_pSkipButton, bar->GetInGameItemBtn(kItem)});
}

template <int N>
void TutorialActionInGameItemStep<N>::touchEvent(platform::ui::WidgetNode* sender, int type) {
    if (!sender || sender != this->m_pSkipButton) {
        TutorialAction::touchEvent(sender, type);
        return;
    }
    if (type != platform::ui::kTouchEnded || !this->isVisible()) return;
    if (!TutorialAction::canSkipNow()) return;
    PuzzlePlay* b = board();
    if (!b) return;
    if constexpr (N == 4) {
        b->use_tutorial_Item_4();
    } else {
        // The cell the touch step would have pointed at.
        using Touch = TutorialActionTouchInGameItemStep<N>;
        useItemOnCell<N>(*b, Touch::kColumn, Touch::kRow);
        m_bSkipped = true;
    }
}

template <int N>
void TutorialActionInGameItemStep<N>::RunNextTutorialAction() {
    setBothTouchDisable(false);
    if (kNextFeature >= 0 && !m_bSkipped) {
        if (TutorialManager* tutorial = TutorialManager::GetInstance()) {
            tutorial->StartTutorial(static_cast<DataInfo::eOpenInfo>(kNextFeature));
        }
    }
    m_bSkipped = false;
    this->removeFromParent();
}

template <int N>
void TutorialActionInGameItemStep<N>::showBackBG(bool show) {
    showFrontBack(show);
}

template class TutorialActionInGameItemStep<1>;
template class TutorialActionInGameItemStep<2>;
template class TutorialActionInGameItemStep<3>;
template class TutorialActionInGameItemStep<4>;

// ---- touch steps ----------------------------------------------------------------------------

template <int N>
TutorialActionTouchInGameItemStep<N>* TutorialActionTouchInGameItemStep<N>::createTutorialAction() {
    return TutorialAction::template createStep<TutorialActionTouchInGameItemStep<N>>();
}

template <int N>
const char* TutorialActionTouchInGameItemStep<N>::typeName() const {
    return kTouchStepNames[N - 1];
}

template <int N>
platform::Size TutorialActionTouchInGameItemStep<N>::holeSize() const {
    PuzzlePlay* b = board();
    const float scale = b ? b->scale() : 1.f;
    return platform::Size(this->m_fCellSize * scale + this->m_fHoleMarginX,
                          this->m_fCellSize * scale + this->m_fHoleMarginY);
}

template <int N>
void TutorialActionTouchInGameItemStep<N>::RunTutorialAction() {
    PuzzlePlay* b = board();
    if (!b) {
        platform::log("[Tutorial] %s: no board, nothing shown", typeName());
        return;
    }
    this->setActionEnd(false);
    const platform::Vec2 cell = b->getWorldPos_at_MapXY(kColumn, kRow);
    this->addClipperSprite(cell, holeSize());

    if (m_pTouchCellBtn) {
        // A button left from a run that never ended goes first, so only one stands on the cell.
        m_pTouchCellBtn->removeFromParent();
        m_pTouchCellBtn = nullptr;
    }
    m_pTouchCellBtn = platform::ui::PushButton::create(kCellButtonFrame, kCellButtonFrame, kCellButtonFrame,
                                                       platform::ui::TextureSource::Frame);
    if (m_pTouchCellBtn) {
        const platform::Node* parent = this->parent();
        m_pTouchCellBtn->setPosition(parent ? parent->toLocal(cell) : cell);
        m_pTouchCellBtn->setPressedZoom(true);
        m_pTouchCellBtn->setSwallowTouches(false);
        m_pTouchCellBtn->setScale(kCellButtonScale);
        m_pTouchCellBtn->setOpacity(0);
        m_pTouchCellBtn->addTouchEventListener(
            [this](platform::ui::WidgetNode* sender, int type) { touchEvent(sender, type); });
        this->addChild(m_pTouchCellBtn);
    } else {
        platform::log("[Tutorial] %s: no cell button", typeName());
    }
    TutorialAction::HoldEvent event;
    event.nPriority = 0;
    event.bWaitPopup = false;
    event.nActionTag = EventManager::kTagPopupAction;
    event.onStart = [this] {
        this->showTutorialClipping(true, true);
        this->addTutorialHand(platform::Vec2(), platform::Vec2());
    };
    event.vecButtons = {m_pTouchCellBtn, this->m_pSkipButton};
    this->addHoldEvent(event);
}

template <int N>
void TutorialActionTouchInGameItemStep<N>::showTutorialPopup(const std::vector<std::string>&) {}

template <int N>
void TutorialActionTouchInGameItemStep<N>::touchEvent(platform::ui::WidgetNode* sender, int type) {
    if (!sender || sender != m_pTouchCellBtn) {
        // The skip and dim buttons keep the base's handling.
        TutorialAction::touchEvent(sender, type);
        return;
    }
    if constexpr (N == 1) {
        if (type != platform::ui::kTouchEnded || !this->isVisible()) return;
        if (!TutorialAction::canSkipNow()) return;
        setBothTouchDisable(false);
    }
}

template <int N>
void TutorialActionTouchInGameItemStep<N>::RunNextTutorialAction() {
    setBothTouchDisable(false);
    if (m_pTouchCellBtn) {
        m_pTouchCellBtn->removeFromParent();
        m_pTouchCellBtn = nullptr;
    }
    if (PuzzlePlay* b = board()) useItemOnCell<N>(*b, kColumn, kRow);
    if (UIManager* manager = ui()) manager->SetHudMode(kPlayMode);
    this->removeFromParent();
}

template <int N>
void TutorialActionTouchInGameItemStep<N>::showBackBG(bool show) {
    showFrontBack(show);
}

template class TutorialActionTouchInGameItemStep<1>;
template class TutorialActionTouchInGameItemStep<2>;
template class TutorialActionTouchInGameItemStep<3>;

// ---- gauge step -----------------------------------------------------------------------------

TutorialActionGauge* TutorialActionGauge::createTutorialAction() {
    return createStep<TutorialActionGauge>();
}

void TutorialActionGauge::RunTutorialAction() {
    setBothTouchDisable(true);
    runBark(this);
    setActionEnd(false);

    UIInGameMissionHud* hud = missionHud();
    platform::ui::PushButton* gauge = hud ? hud->getGaugeBG() : nullptr;
    if (!gauge) {
        // Nothing to point at: the board gets its touches back.
        platform::log("[Tutorial] %s: no mission panel gauge, nothing shown", typeName());
        setBothTouchDisable(false);
        return;
    }
    addClipperSprite(worldPositionOf(gauge), platform::Size(kHoleSide, kHoleSide));
    // The skip button's call-back reaches this step's touchEvent, which now acts on a skip.
    addTutorialPopup(visibleCentre(), std::vector<float>{0.f});
    showTutorialPopup({lessonText(kTextIndex)});
}

void TutorialActionGauge::showTutorialPopup(const std::vector<std::string>& texts) {
    UIInGameMissionHud* hud = missionHud();
    platform::ui::PushButton* gauge = hud ? hud->getGaugeBG() : nullptr;
    if (!gauge) return;
    queueBubbles(this, texts,
                 [this] {
                     if (UIInGameMissionHud* h = missionHud()) h->RunActionGaugeFirstOpen();
                     showTutorialClipping(true, true);
                     addTutorialHand(platform::Vec2(), platform::Vec2());
                 },
                 {gauge, m_pSkipButton});
}

void TutorialActionGauge::touchEvent(platform::ui::WidgetNode* sender, int type) {
    if (!sender || sender != m_pSkipButton) {
        TutorialAction::touchEvent(sender, type);
        return;
    }
    if (type != platform::ui::kTouchEnded || !isVisible()) return;
    if (!TutorialAction::canSkipNow()) return;
    if (PuzzlePlay* b = board()) b->use_tutorial_GageCharge();
}

void TutorialActionGauge::RunNextTutorialAction() {
    setBothTouchDisable(false);
    if (PuzzlePlay* b = board()) b->use_tutorial_GageCharge();
    removeFromParent();
}

void TutorialActionGauge::showBackBG(bool show) { showFrontBack(show); }
