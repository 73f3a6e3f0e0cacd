#pragma once
// The stage tutorial of the board: short scripted lessons on a level's board, one row of the
// tutorial table ("data/tutorial/tutorial_info.csv") per step. A step darkens the screen but for a
// shaped hole over some cells or over the mission panel (the focus production of
// ProductionManager), shows a balloon and maybe a hand that swipes or taps; the player ends it by
// doing what the hand shows, or, for a display step, by any tap. While the stage tutorial runs the
// root game layer hands every board touch to this manager, which performs the scripted swap or
// tap itself. A process-wide singleton layer that the root game layer adds at local z 3.
//
// Invariants: a step's row is always found by its "step" value (never by list position); the data
// is null exactly when the stage has no rows, and then nothing is shown and no touch is routed
// here; a step with no row of its number finishes the stage tutorial; a hand cell outside the
// board counts as no cell; at most one step retry or next-step delay is pending, and preparing a
// stage cancels it.
#include <string>

#include "platform/geometry.h"
#include "platform/node.h"
#include "savedata/DataInfo.h"

namespace platform {
class SkeletonNode;
}
class GameProductionFocusingBallon;

class PuzzleTutorialManager : public platform::LayerNode {
public:
    // The hand: its files, scale (times the screen-view scale), local and global z.
    static constexpr const char* kHandSkeleton = "Img/play/spine/hand.skel";
    static constexpr const char* kHandAtlas = "Img/play/spine/hand.atlas";
    static constexpr float kHandScale = 0.29f;
    static constexpr int kHandZ = 100;
    static constexpr float kHandGlobalZ = 10.f;
    // The retry while the board settles and the wait before the next step, seconds.
    static constexpr float kStepDelay = 1.f;
    // The tag of that pending delay on the manager.
    static constexpr int kStepDelayTag = 0x5157;
    // A swipe's travel must exceed this share of the pitch along its axis.
    static constexpr float kSwipeShare = 0.55f;
    // The mission panel's HUD button and how far above its position the hole stands.
    static constexpr int kMissionPanelButton = 12;
    static constexpr float kMissionPanelRaise = 20.f;
    // The balloon kind of every stage step and its x in the design space.
    static constexpr int kBalloonKind = 3;
    static constexpr float kBalloonDesignX = 260.f;
    // "shape" names longer than this are refused.
    static constexpr std::size_t kMaxShapeName = 128;
    // Cells of the board in each direction.
    static constexpr int kBoardCells = 9;

    // The instance, made on the first call; null when its initialisation fails (a later call
    // tries again). PeekInstance never makes one.
    static PuzzleTutorialManager* GetInstance();
    static PuzzleTutorialManager* PeekInstance() { return m_pInstance; }
    // Removes the instance from its parent with clean-up and clears the singleton; false when
    // there is none.
    static bool DestroyInstance();

    bool init() override;
    const char* typeName() const override { return "PuzzleTutorialManager"; }

    // Prepares the stage about to be played (clear count + 1): its rows, step 0, the cell pitch;
    // cancels a pending retry or next step.
    void fnTutorialDataSetting();
    // True while the current stage has rows.
    bool fnGetStageFocusTutorialCheck() const;
    // Shows the next step once the board is idle (retried every kStepDelay seconds till then).
    void fnStageFocusTutorialSetting();
    // The stage tutorial is over (the board's touches are its own again).
    virtual bool getisTutorialFinish() const { return m_bTutorialFinish; }
    virtual void setisTutorialFinish(bool finish) { m_bTutorialFinish = finish; }

    // The step's touch rules (world points); the root game layer calls them instead of the
    // board's own handling while the check is true and the tutorial is not finished.
    void fnTouchBegan(const platform::Vec2& location);
    void fnTouchMoved(const platform::Vec2& location);
    void fnTouchEnded(const platform::Vec2& location);

    // Places the hand of the current step between the two world points.
    void fnTutorialHandMovingSetting(const platform::Vec2& start, const platform::Vec2& end);
    // Ends the current step: the next one in kStepDelay seconds, or the finish after the last.
    void fnTutorialGetOut();
    // The skip: reports it and finishes the stage tutorial.
    void fnTutorialGetOutByForced();

    // A production the manager owns itself (no flow of the game uses it): show makes it as the
    // manager's child with a plain focus and a balloon, hide releases it.
    void fnGameProductionFocusingBallon(bool show, const platform::Vec2& centre, const platform::Size& size, int kind,
                                        int textIndex, const platform::Vec2& balloonPosition, bool touch);
    // Its balloon's leaving animation; the duration in seconds (0 without one).
    float fnGameProductionFocusingBallonGetOutAction(int kind);
    // True exactly while that own production exists and is visible.
    bool IsOpenTutorial() const;

    // ---- read-only views ----------------------------------------------------------------------
    // True while board touches come here: the stage has rows and its tutorial is not finished.
    bool isRoutingTouches() const { return fnGetStageFocusTutorialCheck() && !getisTutorialFinish(); }
    const DataInfo::tagTUTORIALDATA* getTutorialData() const { return m_pTutorialData; }
    int getStep() const { return m_nStep; }
    bool getStepClosing() const { return m_bStepClosing; }
    // The row of the step on show (the first whose "step" equals it), with its list position;
    // null when none.
    const DataInfo::tagTUTORIALDATACELL* getCurrentCell(int* index = nullptr) const;
    const platform::Size& getCellPitch() const { return m_sizeCellPitch; }
    platform::SkeletonNode* getTutorialHand() const { return m_pTutorialHand; }
    const platform::Vec2& getTouchBeganPosition() const { return m_posTouchBegan; }
    const platform::Rect& getTouchCellRect() const { return m_rectTouchCell; }
    const platform::Vec2& getTouchCell() const { return m_posTouchCell; }
    GameProductionFocusingBallon* getOwnProduction() const { return m_pFocusingBallon; }

private:
    PuzzleTutorialManager();
    ~PuzzleTutorialManager() override;

    // A hand cell of a row: the whole cell and whether it lies on the board.
    struct StepCell {
        int col = -1;
        int row = -1;
        bool onBoard = false;
    };
    static StepCell handStartCell(const DataInfo::tagTUTORIALDATACELL& cell);
    static StepCell handEndCell(const DataInfo::tagTUTORIALDATACELL& cell);

    // The first row whose "step" is `step` (its list position in *index), or null.
    const DataInfo::tagTUTORIALDATACELL* findRow(int step, int* index) const;
    // The world centre of a board cell; the pitch-sized square around it.
    platform::Vec2 cellWorldPosition(int col, int row) const;
    platform::Rect cellSquare(const StepCell& cell) const;
    // The mission panel's world position raised by kMissionPanelRaise.
    platform::Vec2 missionPanelCentre() const;
    // Logs, once for the step on show, the hand cells it needs that lie off the board.
    void reportOffBoardCells(const DataInfo::tagTUTORIALDATACELL& cell) const;
    // The "Tutorial InGame" event for the row at `index` with the third pair given.
    void sendStepAnalytics(int index, const char* key, const char* value) const;
    // Runs fnStageFocusTutorialSetting after kStepDelay seconds (the one pending delay).
    void scheduleNextStepSetting();
    void resetTouchState();
    void removeTutorialHand();
    // Releases the shared production of the steps.
    void releaseStepProduction();
    // The end of the stage tutorial: no pending step, no production, no hand, finished.
    void finishStageTutorial();

    static PuzzleTutorialManager* m_pInstance;
    const DataInfo::tagTUTORIALDATA* m_pTutorialData = nullptr;
    platform::SkeletonNode* m_pTutorialHand = nullptr;
    platform::Size m_sizeCellPitch;
    platform::Vec2 m_posTouchBegan;
    platform::Rect m_rectTouchCell;
    platform::Vec2 m_posTouchCell{-1.f, -1.f};
    int m_nStep = 0;
    bool m_bTutorialFinish = false;
    bool m_bStepClosing = false;
    GameProductionFocusingBallon* m_pFocusingBallon = nullptr;
};
