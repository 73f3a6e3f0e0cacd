#pragma once
// The focus productions: full-screen overlays that darken the screen but for a hole, show a
// balloon and offer a skip. The manager owns at most one production at a time and is the only way
// in; the stage tutorial asks it for a shaped focus at every step and releases it at the step's
// end. A layer made on first use, which adds itself to the root game layer at local z 10000
// (above the HUD and the popups) and lives for the rest of the run.
//
// Invariants: the current production is a child of the manager or null; a release removes it (its
// release flag set) or hides it, and only the current production is ever released.
#include <string>

#include "platform/geometry.h"
#include "platform/node.h"

class GameProductionBase;
class GameProductionFocusingBallon;

class ProductionManager : public platform::LayerNode {
public:
    // Local z of the production layer under the root game layer.
    static constexpr int kRootLayerZ = 10000;
    // The sheets loaded at the first call.
    static constexpr const char* kTutorialSheet = "Img/tutorial_c/tutorial_c.plist";
    static constexpr const char* kPopupTutoSheet = "Img/popup/popup_tuto.plist";

    // The shared instance. The first call makes the layer, adds it to the root game layer and
    // loads the two sheets; null when the layer cannot be made or there is no root game layer yet
    // (a later call tries again). PeekInstance never makes one.
    static ProductionManager* getShareGameProductionMgr();
    static ProductionManager* PeekInstance() { return sm_pGameProductionMgr; }

    bool init() override;
    const char* typeName() const override { return "ProductionManager"; }

    // The shaped focus with a balloon: makes the production when there is none, then sets the
    // shaped hole (shape frame, world centre, x/y scale, rotation in degrees, on the board or not)
    // and the balloon (kind, language index, position, step number: 1 plays "Bowwow").
    void fnGameProductionShapeFocusingBallon(const std::string& shape, const platform::Vec2& centre,
                                             const platform::Vec2& size, float rotation, int kind, int textIndex,
                                             const platform::Vec2& balloonPosition, int step, bool onBoard);
    // show false: releases the current production after no delay (nothing without one). show
    // true: makes it when needed, shows it, sets a plain focus and the balloon (step 0).
    void fnGameProductionFocusingBallon(bool show, const platform::Vec2& centre, const platform::Size& size, int kind,
                                        int textIndex, const platform::Vec2& balloonPosition, bool touch);
    // True while the current production exists and is visible (the flag has no effect).
    bool fnProductionPlaying(bool flag = false) const;
    // The release call-back: for the current production, removes it (release flag set) or clears
    // its action flag and hides it; any other node is ignored.
    void fnProductionRelease(platform::Node* node);
    // The current production's balloon leaving animation; its duration (0 without a production).
    float fnGameProductionFocusingBallonGetOutAction(int kind);
    // Removes the current production.
    void fnDestroy();
    // Does nothing.
    void fnTick(float dt);

    // The current production, null for none.
    GameProductionFocusingBallon* getProduction() const { return m_pProduction; }

private:
    ProductionManager();
    ~ProductionManager() override;

    // Makes and adds the production when there is none; null when it cannot be made.
    GameProductionFocusingBallon* ensureProduction();

    static ProductionManager* sm_pGameProductionMgr;
    GameProductionFocusingBallon* m_pProduction = nullptr;
};
