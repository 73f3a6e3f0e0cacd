// The special-block lessons (see the header for the invariants).
//
// A lesson cuts its hole, then queues one held home event whose main action (tagged with the
// popup-action tag) opens the mask with the skip button. The base's guided swipe on the dim button
// makes the swap and highlights the dummy button; the end of that touch finds the dummy highlighted
// and releases the hold, and the release action runs the lesson's end one frame later. A tap on
// skip releases it the same way, with no swap.
//
// Feature 27 ends inside the event queue's own release action: it queues feature 38's event first
// (the queue only files it; nothing of it runs before the next frame's start rule), then stops
// every action of the queue node, the running release action among them, whose removal the action
// runner defers until its step is over. So the second lesson starts on the next frame from an idle
// queue, and nothing left of the first one's event can hold the queue.
#include "tutorial/TutorialActionBlock.h"

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "hud/MainHud.h"
#include "platform/log.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "tutorial/TutorialBoardAccess.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

// The hole table, in the order of BlockLesson: cell, offset (times the board's scale) and size
// in cells.
const std::vector<BlockLessonHole> kHoles = {
    {"TutorialActionBlock", DataInfo::OPEN_TUTO_BLOCK, 3, 6, {36.5f, 0.f}, 4, 1},
    {"TutorialActionBomb", DataInfo::OPEN_TUTO_BOMB, 4, 6, {36.5f, 0.f}, 4, 3},
    {"TutorialActionEqual", DataInfo::OPEN_TUTO_EQUAL, 4, 5, {0.f, 36.5f}, 5, 2},
    {"TutorialActionMissile", DataInfo::OPEN_TUTO_MISSILE, 3, 5, {0.f, 36.5f}, 3, 2},
    {"TutorialActionPowerfulBomb", DataInfo::OPEN_TUTO_POWERFUL_BOMB, 4, 3, {0.f, 36.5f}, 1, 2},
    {"TutorialActionBalloon", DataInfo::OPEN_TUTO_BALLOON, 4, 4, {0.f, 36.5f}, 3, 2},
    {"TutorialActionSecondBlock", DataInfo::OPEN_TUTO_SECOND_BLOCK, 4, 4, {36.5f, 36.5f}, 4, 2},
    {"TutorialActionRocket", -1, 4, 6, {36.5f, 36.5f}, 4, 2},
};

// The lesson that follows an unskipped end of feature 27.
constexpr DataInfo::eOpenInfo kSecondBlockFeature = DataInfo::OPEN_TUTO_SECOND_BLOCK;

using tutorial_board::board;
using tutorial_board::setBothTouchDisable;

}  // namespace

const std::vector<BlockLessonHole>& blockLessonHoles() { return kHoles; }

template <BlockLesson K>
TutorialActionBlockStep<K>* TutorialActionBlockStep<K>::createTutorialAction() {
    return TutorialAction::template createStep<TutorialActionBlockStep<K>>();
}

template <BlockLesson K>
const BlockLessonHole& TutorialActionBlockStep<K>::hole() {
    return kHoles[static_cast<std::size_t>(K)];
}

template <BlockLesson K>
bool TutorialActionBlockStep<K>::holeOnBoard(platform::Vec2& centre, platform::Size& size) const {
    PuzzlePlay* b = board();
    if (!b) return false;
    const BlockLessonHole& h = hole();
    const float s = b->scale();
    centre = b->getWorldPos_at_MapXY(h.nColumn, h.nRow) + platform::Vec2(h.offset.x * s, h.offset.y * s);
    size = platform::Size(static_cast<float>(h.nCellsWide) * this->m_fCellSize * s + this->m_fHoleMarginX,
                          static_cast<float>(h.nCellsHigh) * this->m_fCellSize * s + this->m_fHoleMarginY);
    return true;
}

template <BlockLesson K>
void TutorialActionBlockStep<K>::RunTutorialAction() {
    // The HUD buttons and the back key stay inactive while the lesson holds.
    setBothTouchDisable(true);
    this->setActionEnd(false);
    platform::Vec2 centre;
    platform::Size size;
    if (!holeOnBoard(centre, size)) {
        // Nothing to frame: the touches go back at once and nothing is queued.
        platform::log("[Tutorial] %s: no board, nothing shown", typeName());
        setBothTouchDisable(false);
        return;
    }
    this->addClipperSprite(centre, size);
    // The skip button's call-back reaches this lesson's touchEvent, which handles a skip.
    showTutorialPopup({});
}

template <BlockLesson K>
void TutorialActionBlockStep<K>::showTutorialPopup(const std::vector<std::string>&) {
    TutorialAction::HoldEvent event;
    event.nPriority = 0;
    event.bWaitPopup = false;
    event.nActionTag = EventManager::kTagPopupAction;
    event.onStart = [this] { this->showTutorialClipping(true, true); };
    event.pReleaseWidget = nullptr;
    event.vecButtons = {this->m_pSkipButton, this->m_pDummyButton};
    event.strName = "";
    this->addHoldEvent(event);
}

template <BlockLesson K>
void TutorialActionBlockStep<K>::touchEvent(platform::ui::WidgetNode* sender, int type) {
    if (!sender || sender != this->m_pSkipButton) {
        TutorialAction::touchEvent(sender, type);
        return;
    }
    if constexpr (K == BlockLesson::Block) {
        if (type != platform::ui::kTouchEnded || !this->isVisible()) return;
        // The queue saw this touch's end first: a skip counts only once it released the hold.
        if (!TutorialAction::canSkipNow()) return;
        m_bSkipped = true;
    }
}

template <BlockLesson K>
void TutorialActionBlockStep<K>::RunNextTutorialAction() {
    setBothTouchDisable(false);
    if constexpr (K == BlockLesson::Block) {
        if (!m_bSkipped) {
            if (TutorialManager* tutorial = TutorialManager::GetInstance()) tutorial->StartTutorial(kSecondBlockFeature);
        }
        m_bSkipped = false;
        // The release action that runs this end is among them; its removal waits for its step.
        if (EventManager* queue = EventManager::GetInstance()) queue->stopActions();
    }
    this->setActionEnd(true);
    if (this->m_pDummyButton) this->m_pDummyButton->setHighlighted(false);
    this->removeFromParent();
}

template <BlockLesson K>
void TutorialActionBlockStep<K>::showBackBG(bool show) {
    UIManager* ui = UIManager::PeekInstance();
    if (MainHud* hud = ui ? ui->getMainHud() : nullptr) hud->ShowFrontBackBG(show);
}

template class TutorialActionBlockStep<BlockLesson::Block>;
template class TutorialActionBlockStep<BlockLesson::Bomb>;
template class TutorialActionBlockStep<BlockLesson::Equal>;
template class TutorialActionBlockStep<BlockLesson::Missile>;
template class TutorialActionBlockStep<BlockLesson::PowerfulBomb>;
template class TutorialActionBlockStep<BlockLesson::Balloon>;
template class TutorialActionBlockStep<BlockLesson::SecondBlock>;
template class TutorialActionBlockStep<BlockLesson::Rocket>;
