#pragma once
// The tutorial-step manager: a process-wide singleton layer that runs the tutorial step filed
// under a feature number. The root game layer adds it as its child at local z 3.
#include "platform/node.h"
#include "savedata/DataInfo.h"

class TutorialManager : public platform::LayerNode {
public:
    // The instance, made on the first call; null when its initialisation fails (a later call
    // tries again).
    static TutorialManager* GetInstance();
    // Removes the instance from its parent with clean-up and clears the singleton; false when
    // there is none.
    static bool DestroyInstance();

    bool init() override;
    const char* typeName() const override { return "TutorialManager"; }

    // Runs the tutorial step filed under that feature; a feature without a step does nothing.
    void StartTutorial(DataInfo::eOpenInfo openInfo);

    // True while a tutorial step's mask is shown (the steps raise and lower it).
    virtual bool IsOpenTutorial() const { return m_bMaskShown; }
    void setMaskShown(bool shown) { m_bMaskShown = shown; }

    // The feature of the last StartTutorial call, -1 before the first (for the callers' tests).
    int getLastStartedTutorial() const { return m_nLastStartedTutorial; }

private:
    TutorialManager();
    ~TutorialManager() override;

    static TutorialManager* m_pInstance;
    int m_nLastStartedTutorial = -1;
    bool m_bMaskShown = false;
};
