#pragma once
// The tutorial-step manager: a process-wide singleton layer that holds one object of every
// tutorial step class and starts a step by the number of the feature it introduces. The root
// game layer adds it as its child at local z 3. It draws nothing and has no per-frame work.
//
// Invariants: the steps are made once, in the order of the step table, each added as a child (so
// the manager keeps it alive) and filed under its feature number; a number already filed is not
// replaced, and a factory that yields null files nothing. The map never changes after that.
#include <map>
#include <vector>

#include "platform/node.h"
#include "savedata/DataInfo.h"

class TutorialAction;

class TutorialManager : public platform::LayerNode {
public:
    // Makes one step object (null when it cannot be made).
    using StepFactory = TutorialAction* (*)();
    // One row of the step table: the feature number and its step class's factory (null while
    // the class is not built yet).
    struct StepEntry {
        int nFeature;
        StepFactory pFactory;
    };
    // The step table in making order.
    static const std::vector<StepEntry>& stepTable();

    // The instance, made on the first call; null when its initialisation fails (a later call
    // tries again).
    static TutorialManager* GetInstance();
    // Removes the instance from its parent with clean-up and clears the singleton; false when
    // there is none.
    static bool DestroyInstance();

    bool init() override;
    const char* typeName() const override { return "TutorialManager"; }

    // Makes each step of `table` in order, adds it as a child and files it under its feature
    // number (a filed number is kept). Returns true.
    bool initTutorialAction(const std::vector<StepEntry>& table);

    // Runs the step filed under that feature; a feature without a step does nothing. Whether the
    // step acts is its own decision.
    void StartTutorial(DataInfo::eOpenInfo openInfo);

    // True at the first step, in ascending feature number, whose frame exists and is visible.
    virtual bool IsOpenTutorial() const;

    // The step filed under a feature number, or null.
    TutorialAction* getTutorialAction(int feature) const;
    const std::map<int, TutorialAction*>& getTutorialActions() const { return m_mapTutorialAction; }

private:
    TutorialManager();
    ~TutorialManager() override;

    static TutorialManager* m_pInstance;
    std::map<int, TutorialAction*> m_mapTutorialAction;
};
