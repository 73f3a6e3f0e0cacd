#pragma once
// The overlay layer: a process-wide singleton layer that makes every full-screen overlay once,
// keeps them as its children for the whole run and hands them out by number.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/geometry.h"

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

    // ---- board effects and flights to the HUD ----------------------------------------------
    // Call-backs run as timed-action call-backs on this layer, after the fixed lengths below;
    // any of them may be empty. A layer outside the running scene cannot time a show: the show
    // then ends at once (logged) so that no board cell waits for it for ever.
    using Callback = std::function<void()>;
    // Length of an icon's flight to its mission panel, and of a mail's, after their delay.
    static constexpr float kMissionFlightSeconds = 0.8f;
    // A coin flies 0.9 s after its delay, plus a random share of up to 0.3 s.
    static constexpr float kCoinFlightSeconds = 0.9f;
    static constexpr float kCoinFlightSpreadSeconds = 0.3f;
    // The balloon show after its delay: the pictures fly in 0.2 s, then the burst plays 0.5 s.
    static constexpr float kBalloonShowSeconds = 0.7f;
    // The pinwheel's icon spins, grows and flies to its mission panel in 1.0 s after its delay.
    static constexpr float kPinwheelFlightSeconds = 1.0f;
    // A butterfly's flight to its mission panel (the length MakeEffectGetMissionForButterfly returns).
    static constexpr float kButterflyFlightSeconds = 1.2f;
    // A statue's whole show: it leaves its place and flies to its mission panel (the length
    // MakeGetMissionForStatue returns).
    static constexpr float kStatueShowSeconds = 1.5f;
    // The pinwheel's particle emits for 0.5 s; its last particles live 0.5 s more, then it goes.
    static constexpr float kPinwheelParticleSeconds = 0.5f;
    static constexpr float kPinwheelParticleLife = 0.5f;
    // Local z of the pinwheel's particle on this layer.
    static constexpr int kPinwheelParticleZ = 1000;
    // Plays a skeleton's "animation" at a world point for a block sprite; returns its length in
    // seconds.
    float fnSpecialEqualCreateProduction(const std::string& skelFile, const std::string& atlasFile,
                                         const platform::Vec2& worldPos, platform::Node* blockSprite,
                                         bool globalZ);
    // ---- board break effects
    // Fire-and-forget effects of the board: each builds its nodes on this layer (or on the parent
    // given), gives each node one chain of timed actions and returns; the nodes remove
    // themselves. A frame-name format must hold exactly one integer field ("%d", "%02d"; "%%" is
    // a plain percent sign); the name is the text around it with the number k + 1 in it, and any
    // other format throws nothing (logged). A frame the sprite-frame cache does not know skips
    // its piece or copy. Random numbers come from the engine's shared generator.
    //
    // Local z of the board's effects added to this layer without a parent, of the balloon
    // explosion and of the balloon fragments.
    int m_nZOrderLow = 0;
    int m_nZOrderMiddle = 1;
    int m_nZOrderHigh = 2;
    // Local z of the pieces of the fragment throws.
    static constexpr int kBreakPieceZ = 2100;
    // `waves` times (wave i = 1 .. waves, all at once) the `pieces` frames of `format` thrown from
    // `point` (a point of this layer): piece k shows `delay` after the call at `scale` at
    // `point` + (+-10, +-10) by k mod 4, rises randInt(5..20 or 10..30) x i x `riseScale` in
    // 0.05 s, falls 750 (k mod 4 = 0, 2) or 700 (1, 3) below that in 0.5 s and is removed
    // there, 0.55 s after it shows, while it drifts, spins and fades from 0.4 s. `done` runs on
    // this layer `delay` after the call, also when no piece was made (0 waves or pieces, missing
    // frames). A layer outside the running scene throws nothing and runs `done` at once.
    void MakeBreakEffect(const platform::Vec2& point, const std::string& format, int pieces, int waves, float delay,
                         float scale, Callback done, float riseScale);
    // The same for heavier pieces: the first spin is 560 to 720 degrees, the fall 550 / 500 and
    // the drift 2 x draw x `riseScale`.
    void MakeBreakEffectBig(const platform::Vec2& point, const std::string& format, int pieces, int waves,
                            float delay, float scale, Callback done, float riseScale);
    // The tunable fragment throw: `waves` times over the `pieces` frames named by `format`, each
    // piece a sprite of this layer at local z 2100 around `point` (a point of this layer), shown
    // after `delay` at `scale`, rising, falling, drifting, spinning and fading within the bounds
    // below and removing itself when its fall ends; `done` runs `delay` after the call.
    //   fDriftScale       multiplies the sideways drift
    //   fRiseScale        multiplies the rise
    //   fFadeDelayScale   multiplies the wait before the 0.1 s fade
    //   fDriftTimeScale   multiplies the drift's duration
    //   fJumpTimeScale    multiplies the rise's and the fall's durations
    //   fSpinTimeScale    the first spin lasts fSpinTimeScale x 0.6 s
    //   fFadeDelayMin/Max, fRiseTimeMin/Max, fFallTimeMin/Max, fDriftTimeMin/Max: ranges of the
    //                     fade's wait and of the rise's, fall's and drift's durations before scaling
    //   fSpinTimeMin/Max  range of u; the second spin lasts u x u s
    //   fDriftMin/Max     range of the drift distance before fDriftScale
    //   fOffsetMin/Max    range of each coordinate of a piece's start offset
    void MakeBreakEffectBigNew(const platform::Vec2& point, const std::string& format, int pieces, int waves,
                               float delay, float scale, Callback done, float fDriftScale, float fRiseScale,
                               float fFadeDelayScale, float fDriftTimeScale, float fJumpTimeScale,
                               float fSpinTimeScale, float fFadeDelayMin, float fFadeDelayMax, float fRiseTimeMin,
                               float fRiseTimeMax, float fFallTimeMin, float fFallTimeMax, float fDriftTimeMin,
                               float fDriftTimeMax, float fSpinTimeMin, float fSpinTimeMax, float fDriftMin,
                               float fDriftMax, float fOffsetMin, float fOffsetMax);
    // Two copies of `frame` at `point`, opacity 200, turning +360 and -360 degrees in 0.11 s and
    // gone after 0.15 s; on `parent` at local z `z`, or on this layer at m_nZOrderLow (whatever
    // `z` says) when there is no parent.
    void MakeEffect(const platform::Vec2& point, const std::string& frame, float scale, platform::Node* parent,
                    int z);
    // A particle system from `file` at `point` and `scale`, removed when it has finished; on
    // `parent` at `z`, or on this layer at m_nZOrderLow. The fourth argument has no effect.
    void MakeEffectParticle(const platform::Vec2& point, const std::string& file, float scale, float unused,
                            platform::Node* parent, int z);
    // A glow over a HUD button: `copies` additive pictures of `frame` on `parent` at `point`;
    // copy i waits 0.2 x unit x i + delay, then fades to 155 in 0.4 x unit while it swells from
    // 0.5 to 1.1 in 0.5 x unit, waits 0.3 x unit, fades out in 0.2 x unit and goes.
    void Make_effect_Overlay(platform::Node* parent, const std::string& frame, const platform::Vec2& point,
                             float unit, float delay, int copies);
    // The arrival of a collected picture at its mission cell: plays "EFF_Mission_get" (150 ms
    // guard), removes the picture and pulses the HUD's mission icon of `missionKind` (always,
    // whether the sound played or not).
    void makeEffectForNormalBlock(platform::Node* node, int missionKind);
    // Removes `node` from its parent with clean-up; a null node or one without a parent is left.
    void delete_ActionImage(platform::Node* node);
    // ---- end of the board break effects
    // The balloon show: pictures fly from `points` to `centre`, the balloon bursts, then
    // actionEndForBalloon and `done` run. The effect count is raised by 1 while it runs.
    void MakeEffectForBalloon(const std::vector<platform::Vec2>& points, int col, int row,
                              const platform::Vec2& centre, float delay, Callback done);
    // The end of a balloon show: lowers the effect count and frees the board cell.
    void actionEndForBalloon(int col, int row);
    void MakeEffectGetMissionForCoin(const platform::Vec2& start, const std::string& frame, float delay,
                                     float scale, Callback done, bool toMission);
    void MakeEffectGetMissionForMail(const platform::Vec2& start, const std::string& frame, float delay,
                                     float scale, Callback done);
    // The pinwheel's icon flies to the mission panel after `delay`; `done` runs at its end.
    void MakeEffectGetMissionForPinwheel(const platform::Vec2& point, float delay, Callback done);
    // A butterfly flies from `point` to the mission panel of `missionKind`; returns the flight's length.
    float MakeEffectGetMissionForButterfly(int missionKind, const platform::Vec2& point, float unused, Callback done);
    // A statue flies from `point` to the mission panel of `missionKind` (140 to 142); returns the
    // whole show's length in seconds.
    float MakeGetMissionForStatue(int missionKind, const platform::Vec2& point, float unused, Callback done);
    // The pinwheel's particle at `point`, removed when finished.
    void MakeParticleForPinwheel(const platform::Vec2& point);
    // A colour block's icon flies to its mission cell; `done` runs `delay` + kNormalBlockFlightSeconds
    // after the call.
    void MakeEffectGetMissionForNormalBlocks(const platform::Vec2& worldPos, const std::string& icon, float scale,
                                             Callback done, float delay);
    static constexpr float kNormalBlockFlightSeconds = 0.5f;
    void MakeEffectGetMissionForOtherBlocks(const platform::Vec2& start, const std::string& icon, int missionKind,
                                            float scale, Callback done, float delay);

    // A thrown block (magic hat, bird house): after `delay` a sprite of `frame` at `scale` flies
    // on a curve from `start` to `end` (world points) in ThrownBlockFlightSeconds; `first` runs
    // kThrownBlockFirstCallbackLead before it lands, then the sprite squashes (0.05 s, a 0.05 s
    // pause, 0.05 s back, a 0.05 s pause), `second` runs and the sprite goes. Without a frame
    // the call-backs still run at their moments; a layer outside the running scene runs both at
    // once (logged).
    void MakeBlockEffectForMagicHat(const platform::Vec2& start, const platform::Vec2& end, const std::string& frame,
                                    float delay, float scale, Callback first, Callback second);
    void MakeBlockEffectForBirdHouse(const platform::Vec2& start, const platform::Vec2& end, const std::string& frame,
                                     float delay, float scale, Callback first, Callback second);
    // 0.6 s below 400 points of distance, 0.8 s below 600, 1.0 s from 600.
    static float ThrownBlockFlightSeconds(float distance);
    static constexpr float kThrownBlockFirstCallbackLead = 0.05f;
    // The landing squash after the flight, until the second call-back.
    static constexpr float kThrownBlockSquashSeconds = 0.2f;
    // Local z of the thrown blocks on this layer.
    static constexpr int kThrownBlockZ = 2100;

private:
    FxManager();
    // The flight shared by the magic hat and the bird house.
    void flyThrownBlock(const platform::Vec2& start, const platform::Vec2& end, const std::string& frame, float delay,
                        float scale, Callback first, Callback second, const char* what);
    ~FxManager() override;
    // Runs `done` after `seconds` as a timed action on this layer; at once (logged with `what`)
    // when the layer is not in the running scene.
    void runAfter(float seconds, Callback done, const char* what);

    static FxManager* m_pInstance;
    std::map<eFxType, BaseFx*> m_mapFx;  // the layer's children keep the overlays alive
    int m_nCurrentEffectCount = 0;
};
