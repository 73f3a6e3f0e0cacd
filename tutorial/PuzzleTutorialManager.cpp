// The stage tutorial: preparing a stage's rows, showing its steps once the board is idle, the
// hand, the swipe and tap rules of the board's touches, the next step, the finish and the skip,
// and the production the manager could own itself. See PuzzleTutorialManager.h for the invariants.
#include "tutorial/PuzzleTutorialManager.h"

#include <cmath>
#include <new>
#include <string>

#include "app/GameManager.h"
#include "bridge/JniManager.h"
#include "common/LayerSingleton.h"
#include "common/MathManager.h"
#include "common/SaturatingMath.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/skeleton.h"
#include "savedata/UserSaveData.h"
#include "tutorial/GameProductionFocusingBallon.h"
#include "tutorial/ProductionManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

// "shape_type": the mission panel (any tap ends the step) and a board display step (likewise);
// any other value is a board step ended by its swipe or tap.
constexpr int kShapeMissionPanel = 1;
constexpr int kShapeBoardDisplay = 2;
// "hand_action": a swipe from the start cell to the end cell, a tap on the start cell.
constexpr int kHandSwipe = 1;
constexpr int kHandTap = 2;
// The hand's animations and its track.
constexpr const char* kHandLeft = "01";
constexpr const char* kHandRight = "02";
constexpr const char* kHandDown = "03";
constexpr const char* kHandTapAnimation = "04";
constexpr int kHandTrack = 0;
// Two world coordinates closer than this count as one line of cells.
constexpr float kSameLine = 0.01f;
// The design size the balloon height is given in.
constexpr float kDesignWidth = 1560.f;
constexpr float kDesignHeight = 720.f;
// The mission-panel hole: its size and the step number it passes (0: no "Bowwow").
constexpr float kMissionPanelSize = 1.f;
constexpr int kMissionPanelStep = 0;
// The first step of a stage.
constexpr int kFirstStep = 1;
// The analytics event of a step and its fields.
constexpr const char* kAnalyticsEvent = "Tutorial InGame";
constexpr const char* kAnalyticsIndex = "tutorial_index";
constexpr const char* kAnalyticsStep = "tutorial_step";
constexpr const char* kAnalyticsSkip = "tutorial_skip";
constexpr const char* kAnalyticsSkipValue = "1";
constexpr const char* kAnalyticsEmpty = "Empty";

// A table coordinate as a whole board cell number: -1 unless it is a finite number whose whole
// part lies on the board.
int boardCellNumber(float value) {
    // The finite test comes first because converting NaN or an infinity to int is undefined.
    // Truncation goes towards zero, so 8.9 gives cell 8, 9.0 gives -1 and -0.4 still gives cell 0.
    if (!std::isfinite(value)) return -1;
    const float whole = std::trunc(value);
    if (whole < 0.f || whole >= static_cast<float>(PuzzleTutorialManager::kBoardCells)) return -1;
    return static_cast<int>(whole);
}

// A table coordinate truncated to a whole number for a cell look-up that checks its own range.
int wholeCoordinate(float value) {
    // The limit of a million keeps the conversion to int defined. Unlike boardCellNumber, this
    // lets other off-board values through: 12.7 becomes 12 and -3.0 stays -3.
    if (!std::isfinite(value) || std::fabs(value) > 1.0e6f) return -1;
    return static_cast<int>(value);
}

}  // namespace

PuzzleTutorialManager* PuzzleTutorialManager::m_pInstance = nullptr;

PuzzleTutorialManager::PuzzleTutorialManager() = default;

PuzzleTutorialManager::~PuzzleTutorialManager() {
    // This release pairs with the retain in fnGameProductionFocusingBallon. The hand gets no
    // release here because it is merely added as a child, so the node tree owns it.
    if (m_pFocusingBallon) m_pFocusingBallon->release();
    m_pFocusingBallon = nullptr;
    if (m_pInstance == this) m_pInstance = nullptr;
}

PuzzleTutorialManager* PuzzleTutorialManager::GetInstance() {
    return createLayerSingleton(
        m_pInstance, [] { return new (std::nothrow) PuzzleTutorialManager(); }, LayerAllocFailure::kLogged);
}

bool PuzzleTutorialManager::DestroyInstance() {
    return destroyLayerSingleton(m_pInstance);
}

bool PuzzleTutorialManager::init() { return platform::LayerNode::init(); }

// ---- rows and cells ---------------------------------------------------------------------------

PuzzleTutorialManager::StepCell PuzzleTutorialManager::handStartCell(const DataInfo::tagTUTORIALDATACELL& cell) {
    StepCell out;
    // X selects the column and Y the row. When just one of them is off the board the other keeps
    // its number, so callers must test onBoard and not a single coordinate.
    out.col = boardCellNumber(cell.fHandStartMapPosX);
    out.row = boardCellNumber(cell.fHandStartMapPosY);
    out.onBoard = out.col >= 0 && out.row >= 0;
    return out;
}

PuzzleTutorialManager::StepCell PuzzleTutorialManager::handEndCell(const DataInfo::tagTUTORIALDATACELL& cell) {
    StepCell out;
    out.col = boardCellNumber(cell.fHandEndMapPosX);
    out.row = boardCellNumber(cell.fHandEndMapPosY);
    out.onBoard = out.col >= 0 && out.row >= 0;
    return out;
}

const DataInfo::tagTUTORIALDATACELL* PuzzleTutorialManager::findRow(int step, int* index) const {
    // The index is set before the early returns, so a caller that finds no row reads -1 and not a
    // stale position.
    if (index) *index = -1;
    // Step 0, the state between preparing a stage and showing its first step, matches no row
    // because the lowest step is 1.
    if (!m_pTutorialData || step < kFirstStep) return nullptr;
    const auto& rows = m_pTutorialData->vecCells;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] && rows[i]->nStep == step) {
            if (index) *index = static_cast<int>(i);
            return rows[i];
        }
    }
    return nullptr;
}

const DataInfo::tagTUTORIALDATACELL* PuzzleTutorialManager::getCurrentCell(int* index) const {
    return findRow(m_nStep, index);
}

platform::Vec2 PuzzleTutorialManager::cellWorldPosition(int col, int row) const {
    GameManager* root = GameManager::PeekInstance();
    return root ? root->fnGetBlockOriPos_WorldPosition(col, row) : platform::Vec2();
}

platform::Rect PuzzleTutorialManager::cellSquare(const StepCell& cell) const {
    const platform::Vec2 centre = cellWorldPosition(cell.col, cell.row);
    // The stored pitch is signed, since it is a difference of two positions, while a rectangle
    // needs positive sides. A pitch of (80, -80) around a centre at (400, 300) gives a square from
    // (360, 260) with sides of 80.
    const float w = std::fabs(m_sizeCellPitch.width);
    const float h = std::fabs(m_sizeCellPitch.height);
    return platform::Rect(centre.x - w * 0.5f, centre.y - h * 0.5f, w, h);
}

platform::Vec2 PuzzleTutorialManager::missionPanelCentre() const {
    UIManager* ui = UIManager::PeekInstance();
    UIBaseBtn* panel = ui ? ui->FindUIBtn(UI_TYPE_INGAME_MISSION_HUD) : nullptr;
    if (!panel) {
        platform::log("[PuzzleTutorialManager] step %d: no mission panel to focus", m_nStep);
        return platform::Vec2(0.f, kMissionPanelRaise);
    }
    platform::Node* parent = panel->parent();
    // A node's position is given in its parent's space, so the parent does the conversion; asking
    // the panel itself would count its own offset twice.
    const platform::Vec2 world = parent ? parent->toWorld(panel->position()) : panel->position();
    return world + platform::Vec2(0.f, kMissionPanelRaise);
}

void PuzzleTutorialManager::reportOffBoardCells(const DataInfo::tagTUTORIALDATACELL& cell) const {
    // A swipe (and a board step ended by the swipe rule) needs both cells; a tap its start cell.
    const bool display = cell.nShapeType == kShapeMissionPanel || cell.nShapeType == kShapeBoardDisplay;
    // The hand action decides before the shape does. A tap step needs its start cell even when it
    // is a display step, while a display step without a hand needs neither cell and is not
    // reported.
    bool needStart = false;
    bool needEnd = false;
    if (cell.nHandAction == kHandSwipe) {
        needStart = needEnd = true;
    } else if (cell.nHandAction == kHandTap) {
        needStart = true;
    } else if (!display) {
        needStart = needEnd = true;
    }
    const bool startOff = needStart && !handStartCell(cell).onBoard;
    const bool endOff = needEnd && !handEndCell(cell).onBoard;
    if (!startOff && !endOff) return;
    platform::log("[PuzzleTutorialManager] step %d: hand cell off the board (start %.1f %.1f, end %.1f %.1f): no "
                  "hand and no touch square there",
                  m_nStep, cell.fHandStartMapPosX, cell.fHandStartMapPosY, cell.fHandEndMapPosX,
                  cell.fHandEndMapPosY);
}

// ---- preparing and showing --------------------------------------------------------------------

void PuzzleTutorialManager::fnTutorialDataSetting() {
    // A retry or next step still pending from the level before must not fire into this one.
    stopActionsByTag(kStepDelayTag);
    UserSaveData* save = UserSaveData::GetInstance();
    // A clear count of 0 prepares stage 1. The saturating sum keeps the largest count from
    // overflowing into a negative stage.
    const int stage = saturatingAdd(save ? save->getGameClearCount() : 0, 1);
    m_pTutorialData = save ? save->fnGetTutorialDataAtStage(stage) : nullptr;
    // A table without rows is treated like no table, otherwise isRoutingTouches could claim the
    // board's touches for a lesson that has nothing to show.
    if (m_pTutorialData && m_pTutorialData->vecCells.empty()) m_pTutorialData = nullptr;
    // fnStageFocusTutorialSetting raises the number before it looks up a row, so 0 makes step 1
    // the first one shown. m_bTutorialFinish keeps its value here, and while it is true that
    // method returns at once; a finished manager therefore needs setisTutorialFinish(false) before
    // it can show another stage.
    m_nStep = 0;
    m_bStepClosing = false;
    resetTouchState();
    // Cell (4, 4) is the middle of the nine by nine board, so both neighbours used for the pitch
    // exist. The differences keep their sign, which carries over into the hole's anchor offset.
    const platform::Vec2 centre = cellWorldPosition(4, 4);
    m_sizeCellPitch = platform::Size(cellWorldPosition(5, 4).x - centre.x, cellWorldPosition(4, 5).y - centre.y);
    platform::log("[PuzzleTutorialManager] fnTutorialDataSetting stage %d, %d rows", stage,
                  m_pTutorialData ? static_cast<int>(m_pTutorialData->vecCells.size()) : 0);
}

bool PuzzleTutorialManager::fnGetStageFocusTutorialCheck() const { return m_pTutorialData != nullptr; }

void PuzzleTutorialManager::fnStageFocusTutorialSetting() {
    // The same method serves the first call, the retries and the delayed next step, so it checks
    // again whether the lesson was finished or lost its rows in the meantime.
    if (m_bTutorialFinish || !m_pTutorialData) return;
    GameManager* root = GameManager::PeekInstance();
    // The step number is still unchanged at this point, so waiting for the board through several
    // retries does not skip a step.
    if (!root || !root->fnPuzzlePlayMatchCheck(false, false)) {
        // The board still settles: look again in a second.
        scheduleNextStepSetting();
        return;
    }
    // A direct call may come while a delay is still pending. Left alone, that delay would call
    // this method once more and move on to a further step by itself.
    stopActionsByTag(kStepDelayTag);
    removeTutorialHand();
    resetTouchState();
    setVisible(true);
    m_nStep = saturatingAdd(m_nStep, 1);

    int index = -1;
    const DataInfo::tagTUTORIALDATACELL* cell = findRow(m_nStep, &index);
    if (!cell) {
        // No row carries this step: the lesson is over rather than holding the board's touches.
        platform::log("[PuzzleTutorialManager] no row for step %d: the stage tutorial ends", m_nStep);
        finishStageTutorial();
        return;
    }

    std::string shape = cell->strShape;
    if (shape.size() > kMaxShapeName) {
        platform::log("[PuzzleTutorialManager] step %d: a shape name of %zu bytes is refused", m_nStep,
                      shape.size());
        shape.clear();
    }
    MathManager* math = MathManager::getShareGameMath();
    const platform::Vec2 balloon = math->fnDisPlaySizeToPos(
        contentSize(), platform::Vec2(kBalloonDesignX, cell->fBalloonPosY), platform::Size(kDesignWidth, kDesignHeight));
    ProductionManager* production = ProductionManager::getShareGameProductionMgr();
    if (!production) platform::log("[PuzzleTutorialManager] step %d: no production layer", m_nStep);

    if (cell->nShapeType == kShapeMissionPanel) {
        const platform::Vec2 centre = missionPanelCentre();
        // The reported index is the row's list position from findRow, which can differ from the
        // step number reported beside it.
        sendStepAnalytics(index, kAnalyticsEmpty, kAnalyticsEmpty);
        if (production) {
            production->fnGameProductionShapeFocusingBallon(shape, centre,
                                                            platform::Vec2(kMissionPanelSize, kMissionPanelSize), 0.f,
                                                            kBalloonKind, cell->nBalloonText, balloon,
                                                            kMissionPanelStep, false);
        }
    } else {
        // The anchor is an offset in cells from the centre of the named cell. With a pitch 80
        // wide, an anchor of 0.5 moves the hole 40 to the side, onto the border between two
        // columns.
        const platform::Vec2 centre =
            cellWorldPosition(wholeCoordinate(cell->fShapePosX), wholeCoordinate(cell->fShapePosY)) +
            platform::Vec2(cell->fShapeAnchorX * m_sizeCellPitch.width, cell->fShapeAnchorY * m_sizeCellPitch.height);
        sendStepAnalytics(index, kAnalyticsEmpty, kAnalyticsEmpty);
        if (production) {
            production->fnGameProductionShapeFocusingBallon(
                shape, centre, platform::Vec2(cell->fShapeSizeW, cell->fShapeSizeH), cell->fShapeRotation,
                kBalloonKind, cell->nBalloonText, balloon, m_nStep, true);
        }
        reportOffBoardCells(*cell);
        const StepCell start = handStartCell(*cell);
        const StepCell end = handEndCell(*cell);
        // The points of off-board cells go unused, because fnTutorialHandMovingSetting checks the
        // same row and returns before reading them.
        fnTutorialHandMovingSetting(cellWorldPosition(start.col, start.row), cellWorldPosition(end.col, end.row));
    }
    m_bTutorialFinish = false;
    // Touches open again at this point, with the hand and the hole set up. Until then the closing
    // flag left by fnTutorialGetOut makes the touch methods return.
    m_bStepClosing = false;
    platform::log("[PuzzleTutorialManager] step %d shown (row %d)", m_nStep, index);
}

void PuzzleTutorialManager::fnTutorialHandMovingSetting(const platform::Vec2& start, const platform::Vec2& end) {
    const DataInfo::tagTUTORIALDATACELL* cell = getCurrentCell();
    if (!cell) return;
    if (cell->nHandAction != kHandSwipe && cell->nHandAction != kHandTap) return;
    if (!handStartCell(*cell).onBoard) return;
    if (cell->nHandAction == kHandSwipe && !handEndCell(*cell).onBoard) return;

    if (!m_pTutorialHand) {
        platform::SkeletonNode* hand = platform::SkeletonNode::createFromFiles(kHandSkeleton, kHandAtlas, 1.f);
        if (!hand) {
            platform::log("[PuzzleTutorialManager] the hand could not be made");
            return;
        }
        hand->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
        hand->setScale(kHandScale * MathManager::getShareGameMath()->fnScreenViewSizeScale());
        hand->setGlobalZOrder(kHandGlobalZ);
        addChild(hand, kHandZ);
        m_pTutorialHand = hand;
    }
    m_pTutorialHand->setVisible(true);
    m_pTutorialHand->setPosition(toLocal(start));
    if (cell->nHandAction == kHandTap) {
        m_pTutorialHand->setAnimation(kHandTrack, kHandTapAnimation, true);
        return;
    }
    // The direction comes from the world points. From (200, 300) to (280, 300) the difference is
    // (80, 0): y counts as flat, x is positive, and animation 02 plays.
    const platform::Vec2 d = end - start;
    const bool flatY = std::fabs(d.y) < kSameLine;
    const bool flatX = std::fabs(d.x) < kSameLine;
    const char* animation = nullptr;
    if (flatY && d.x < 0.f && !flatX) animation = kHandLeft;
    else if (flatY && d.x > 0.f && !flatX) animation = kHandRight;
    else if (flatX && d.y < 0.f && !flatY) animation = kHandDown;
    // An upward or diagonal swipe: the hand stands at its start.
    if (animation) m_pTutorialHand->setAnimation(kHandTrack, animation, true);
}

// ---- touches ----------------------------------------------------------------------------------

void PuzzleTutorialManager::resetTouchState() {
    m_posTouchBegan = platform::Vec2();
    m_rectTouchCell = platform::Rect();
    // Minus one in both parts means that no cell is remembered; fnTouchMoved and fnTouchEnded test
    // for it before they use the touch.
    m_posTouchCell = platform::Vec2(-1.f, -1.f);
}

void PuzzleTutorialManager::fnTouchBegan(const platform::Vec2& location) {
    if (m_bTutorialFinish || !m_pTutorialData || m_bStepClosing) return;
    resetTouchState();
    const DataInfo::tagTUTORIALDATACELL* cell = getCurrentCell();
    if (!cell || cell->nShapeType == kShapeMissionPanel) return;
    // A swipe may begin on either of its two cells. The start cell is tested first and wins on a
    // border that both squares contain.
    for (const StepCell& stepCell : {handStartCell(*cell), handEndCell(*cell)}) {
        if (!stepCell.onBoard) continue;
        const platform::Rect square = cellSquare(stepCell);
        if (!square.contains(location)) continue;
        m_posTouchBegan = location;
        m_rectTouchCell = square;
        m_posTouchCell = platform::Vec2(static_cast<float>(stepCell.col), static_cast<float>(stepCell.row));
        return;
    }
}

void PuzzleTutorialManager::fnTouchMoved(const platform::Vec2& location) {
    if (m_bTutorialFinish || !m_pTutorialData || m_bStepClosing) return;
    const DataInfo::tagTUTORIALDATACELL* cell = getCurrentCell();
    if (!cell || cell->nShapeType == kShapeMissionPanel) return;
    if (m_posTouchCell.x < 0.f || m_posTouchCell.y < 0.f) return;
    const StepCell start = handStartCell(*cell);
    const StepCell end = handEndCell(*cell);
    if (!start.onBoard || !end.onBoard) return;
    // The two cells must be direct neighbours in a row or column. Cells (3, 6) and (4, 6) give a
    // column difference of 1 and a row difference of 0, so the x travel is compared with the width
    // of the pitch.
    const int dc = end.col - start.col;
    const int dr = end.row - start.row;
    float travel = 0.f;
    float limit = 0.f;
    if (dr == 0 && (dc == 1 || dc == -1)) {
        travel = std::fabs(location.x - m_posTouchBegan.x);
        limit = m_sizeCellPitch.width;
    } else if (dc == 0 && (dr == 1 || dr == -1)) {
        travel = std::fabs(location.y - m_posTouchBegan.y);
        limit = m_sizeCellPitch.height;
    } else {
        return;
    }
    // With a pitch 80 wide, a sideways drag of 40 is too short and one of 50 is enough. The
    // negated comparison also returns when a value is NaN.
    if (!(travel > kSwipeShare * limit)) return;
    // The swap runs from the cell under the finger to the other one. For a step from (3, 6) to (4,
    // 6), a drag begun on (4, 6) moves (4, 6) to (3, 6).
    const bool fromStart = static_cast<int>(m_posTouchCell.x) == start.col && static_cast<int>(m_posTouchCell.y) == start.row;
    const StepCell& from = fromStart ? start : end;
    const StepCell& to = fromStart ? end : start;
    if (GameManager* root = GameManager::PeekInstance()) root->fnTutorialBlockMove(from.col, from.row, to.col, to.row);
    // Ending the step sets the closing or the finish flag, and both stop this method, so later
    // move events of the same drag do not swap again.
    fnTutorialGetOut();
}

void PuzzleTutorialManager::fnTouchEnded(const platform::Vec2& location) {
    if (m_bStepClosing) return;
    if (m_bTutorialFinish) {
        resetTouchState();
        return;
    }
    const DataInfo::tagTUTORIALDATACELL* cell = getCurrentCell();
    if (!cell) return;
    if (cell->nShapeType == kShapeMissionPanel || cell->nShapeType == kShapeBoardDisplay) {
        // Any tap ends a display step.
        resetTouchState();
        fnTutorialGetOut();
        return;
    }
    if (cell->nHandAction != kHandTap) return;
    const bool remembered = m_posTouchCell.x >= 0.f && m_posTouchCell.y >= 0.f;
    // A tap has to begin and end in the same square, so a finger that slides out before lifting
    // leaves the step open for another try.
    if (!remembered || !m_rectTouchCell.contains(location)) return;
    resetTouchState();
    const StepCell start = handStartCell(*cell);
    if (start.onBoard) {
        if (GameManager* root = GameManager::PeekInstance()) root->fnTutorialSpecialBlockTouch(start.col, start.row);
    }
    fnTutorialGetOut();
}

// ---- ending -----------------------------------------------------------------------------------

void PuzzleTutorialManager::scheduleNextStepSetting() {
    stopActionsByTag(kStepDelayTag);
    platform::Action* delay = platform::act::sequence(
        {platform::act::wait(kStepDelay), platform::act::call([this] { fnStageFocusTutorialSetting(); })});
    delay->setTag(kStepDelayTag);
    run(delay);
}

void PuzzleTutorialManager::removeTutorialHand() {
    if (!m_pTutorialHand) return;
    m_pTutorialHand->removeFromParentAndCleanup(true);
    m_pTutorialHand = nullptr;
}

void PuzzleTutorialManager::releaseStepProduction() {
    ProductionManager* production = ProductionManager::PeekInstance();
    if (production) production->fnGameProductionFocusingBallon(false, platform::Vec2(), platform::Size(), 0, 0,
                                                                platform::Vec2(), false);
}

void PuzzleTutorialManager::finishStageTutorial() {
    // The delay goes first so that no pending call remains once the lesson is over. m_nStep is
    // left as it is, which lets the log name the last number reached.
    stopActionsByTag(kStepDelayTag);
    releaseStepProduction();
    removeTutorialHand();
    m_bTutorialFinish = true;
    platform::log("[PuzzleTutorialManager] the stage tutorial is finished at step %d", m_nStep);
}

void PuzzleTutorialManager::fnTutorialGetOut() {
    // The next step must carry the next number. With rows for steps 1, 2 and 4 the lesson ends
    // after 2, because no row has step 3.
    if (findRow(saturatingAdd(m_nStep, 1), nullptr)) {
        // A second call during the wait returns here, so it cannot restart the delay.
        if (m_bStepClosing) return;
        m_bStepClosing = true;
        if (m_pTutorialHand) {
            m_pTutorialHand->stopActions();
            m_pTutorialHand->setVisible(false);
        }
        releaseStepProduction();
        scheduleNextStepSetting();
        return;
    }
    finishStageTutorial();
}

void PuzzleTutorialManager::sendStepAnalytics(int index, const char* key, const char* value) const {
    JniManager* jni = JniManager::GetInstance();
    if (!jni) return;
    const std::string position = std::to_string(index);
    const std::string step = std::to_string(m_nStep);
    jni->FirebaseAnalytics_SendLog(kAnalyticsEvent, kAnalyticsIndex, position.c_str(), kAnalyticsStep, step.c_str(),
                                   key, value);
}

void PuzzleTutorialManager::fnTutorialGetOutByForced() {
    int index = -1;
    // A skip before the first step is shown finds no row for step 0 and finishes without a report.
    if (findRow(m_nStep, &index)) sendStepAnalytics(index, kAnalyticsSkip, kAnalyticsSkipValue);
    finishStageTutorial();
}

// ---- the manager's own production ---------------------------------------------------------------

void PuzzleTutorialManager::fnGameProductionFocusingBallon(bool show, const platform::Vec2& centre,
                                                           const platform::Size& size, int kind, int textIndex,
                                                           const platform::Vec2& balloonPosition, bool touch) {
    if (!show) {
        GameProductionFocusingBallon* production = m_pFocusingBallon;
        if (!production) return;
        // The production itself tells whether it may be released. If not, it is merely hidden and
        // stays in m_pFocusingBallon for the next show to use again.
        if (production->getProductionRelease()) {
            // The member is cleared before the node leaves the tree, and the release comes last
            // because the extra reference keeps the object alive through the removal.
            m_pFocusingBallon = nullptr;
            production->removeFromParentAndCleanup(true);
            production->release();
        } else {
            production->setProductionAction(false);
            production->setVisible(false);
        }
        return;
    }
    if (!m_pFocusingBallon) {
        GameProductionFocusingBallon* production = GameProductionFocusingBallon::create();
        if (!production) {
            platform::log("[PuzzleTutorialManager] the own production could not be made");
            return;
        }
        // The extra reference keeps the pointer valid even if the node is taken out of the tree
        // elsewhere; hiding or the destructor gives it back.
        production->retain();
        addChild(production);
        m_pFocusingBallon = production;
    }
    m_pFocusingBallon->setVisible(true);
    m_pFocusingBallon->fnFocusSetting(centre, size, kind, touch);
    m_pFocusingBallon->fnBallonSetting(kind, textIndex, balloonPosition, 0);
}

float PuzzleTutorialManager::fnGameProductionFocusingBallonGetOutAction(int kind) {
    return m_pFocusingBallon ? m_pFocusingBallon->fnBallonGetOutAction(kind) : 0.f;
}

bool PuzzleTutorialManager::IsOpenTutorial() const { return m_pFocusingBallon && m_pFocusingBallon->isVisible(); }
