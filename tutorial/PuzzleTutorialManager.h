#pragma once
// The stage-tutorial manager of the board: a process-wide singleton layer. The root game layer
// adds it as its child at local z 3 and hands it the board's touches while a stage tutorial is
// unfinished.
#include "platform/geometry.h"
#include "platform/node.h"

class PuzzleTutorialManager : public platform::LayerNode {
public:
    // The instance, made on the first call; null when its initialisation fails (a later call
    // tries again).
    static PuzzleTutorialManager* GetInstance();
    // Removes the instance from its parent with clean-up and clears the singleton; false when
    // there is none.
    static bool DestroyInstance();

    bool init() override;
    const char* typeName() const override { return "PuzzleTutorialManager"; }

    // True while the current stage has tutorial data.
    bool fnGetStageFocusTutorialCheck() const;
    // True when the stage tutorial is finished.
    virtual bool getisTutorialFinish() const { return m_bTutorialFinish; }
    virtual void setisTutorialFinish(bool finish) { m_bTutorialFinish = finish; }

    // Loads the stage tutorial of the level to play (clear count + 1) and resets its step counter.
    void fnTutorialDataSetting();
    // Shows the next stage-tutorial step; does nothing while the busy flag is set.
    void fnStageFocusTutorialSetting();
    // The level whose stage tutorial was loaded last, 0 before the first load.
    int getLoadedStage() const { return m_nLoadedStage; }
    int getStepIndex() const { return m_nStepIndex; }

    // Set while a stage-tutorial step is being prepared; the board clears it before it asks for
    // the first step.
    bool m_bTutorialBusy = false;

    // The stage tutorial's own touch handling (touch location in world space).
    void fnTouchBegan(const platform::Vec2& location);
    void fnTouchMoved(const platform::Vec2& location);
    void fnTouchEnded(const platform::Vec2& location);

private:
    PuzzleTutorialManager();
    ~PuzzleTutorialManager() override;

    static PuzzleTutorialManager* m_pInstance;
    bool m_bTutorialFinish = false;
    int m_nLoadedStage = 0;
    int m_nStepIndex = 0;
};
