#pragma once
// The overlay layer: a process-wide singleton layer that makes every full-screen overlay once,
// keeps them as its children for the whole run and hands them out by number.
#include <map>

#include "platform/node.h"

class BaseFx;

class FxManager : public platform::LayerNode {
public:
    // The overlay numbers (7 has no overlay).
    enum eFxType : int {
        FX_TASK = 0,
        FX_REWARD = 1,
        FX_AREA = 2,
        FX_GET_HOME = 3,
        FX_SAVE_COIN_PIGGY_BANK = 4,
        FX_PAY_PIGGY_BANK = 5,
        FX_AUTO_REWARD = 6,
        FX_MAGIC_PASS_REWARD = 8,
        FX_MAGIC_PASS_GOLD_TICKET_UNLOCK = 9,
        FX_ADS_BOOSTER = 10,
        FX_MAGIC_PASS_UNLOCK = 11,
        FX_SCENE_COMPLETE = 12,
        FX_TASK_PARTICLE = 13,
        FX_GET_COIN_HOME = 14,
        FX_BUILD_ALL_CONTINUE = 15,
        FX_PRE_REGISTRATION_REWARD = 16,
    };

    // The instance, made on the first call (which builds every overlay); null when its
    // initialisation fails (a later call tries again).
    static FxManager* GetInstance();
    // Removes the instance from its parent with clean-up and clears the singleton; false when
    // there is none.
    static bool DestroyInstance();
    // The instance if one exists (never makes it).
    static FxManager* PeekInstance() { return m_pInstance; }

    bool init() override;
    const char* typeName() const override { return "FxManager"; }

    // The overlay registered under that number, or null.
    BaseFx* GetFx(eFxType type) const;
    // Every overlay made at start-up, by number.
    const std::map<eFxType, BaseFx*>& GetFxContainer() const { return m_mapFx; }

    // ---- what the board uses of the block productions and effect flights ------------------
    // Flights and effects counted as running; the board treats any non-zero count as busy.
    int getCurrentEffectCount() const { return m_nCurrentEffectCount; }
    // Ends the touch production recorded for a block sprite (none is recorded yet).
    void fnBlockTouchEffectFinish(platform::Node* blockSprite) { (void)blockSprite; }
    // Destroys every recorded block production with that flag (none is recorded yet).
    void fnSpecialBlockAllDestroy(bool flag) { (void)flag; }
    // Moves the recorded productions along with their block sprites (none is recorded yet).
    void fnSpecialBlockEffectTick(float seconds) { (void)seconds; }

private:
    FxManager();
    ~FxManager() override;

    static FxManager* m_pInstance;
    std::map<eFxType, BaseFx*> m_mapFx;  // the layer's children keep the overlays alive
    int m_nCurrentEffectCount = 0;
};
