#pragma once
// The overlay layer: a process-wide singleton layer that makes every full-screen overlay once,
// keeps them as its children for the whole run and hands them out by number. It also preloads the
// particle definitions and skeletons the board's effects use again and again, counts the board's
// effects in flight and parents the board effects given no parent of their own.
//
// Invariants: the registry is filled once, in creation order, and never changes afterwards; an
// overlay that could not be made is neither a child nor registered. A preloaded skeleton holds
// either all four pointers or none. The mail stagger is 0 when each frame's actions start.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/value.h"

class BaseFx;

namespace platform {
class SkeletonNode;
namespace skel {
class Atlas;
class AttachmentLoader;
class SkeletonData;
class MixData;
}  // namespace skel
}  // namespace platform

// The eight accessors of one preloaded skeleton's four pointers (atlas, attachment loader,
// skeleton data, animation state data), named get/set, the name part, "_", then the pointer.
#define FX_PRELOADED_SKELETON_ACCESSORS(Name, Slot)                                                              \
    virtual platform::skel::Atlas* get##Name##_atlas() const { return m_aPreloaded[Slot].pAtlas; }               \
    virtual void set##Name##_atlas(platform::skel::Atlas* p) { m_aPreloaded[Slot].pAtlas = p; }                  \
    virtual platform::skel::AttachmentLoader* get##Name##_AttachmentLoader() const {                              \
        return m_aPreloaded[Slot].pLoader;                                                                        \
    }                                                                                                             \
    virtual void set##Name##_AttachmentLoader(platform::skel::AttachmentLoader* p) { m_aPreloaded[Slot].pLoader = p; } \
    virtual platform::skel::SkeletonData* get##Name##_SkeletonData() const { return m_aPreloaded[Slot].pData; }   \
    virtual void set##Name##_SkeletonData(platform::skel::SkeletonData* p) { m_aPreloaded[Slot].pData = p; }      \
    virtual platform::skel::MixData* get##Name##_StateData() const { return m_aPreloaded[Slot].pStateData; }      \
    virtual void set##Name##_StateData(platform::skel::MixData* p) { m_aPreloaded[Slot].pStateData = p; }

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
    // Every overlay made at start-up, by number; nothing changes it after creation.
    const std::map<eFxType, BaseFx*>& GetFxContainer() const { return m_mapFx; }

    // ---- the layer's state: effect count, preloaded skeletons, mail stagger ------------------
    // Board effects in flight; the board treats any non-zero count as busy.
    virtual int getCurrentEffectCount() const { return m_nCurrentEffectCount; }
    virtual void setCurrentEffectCount(int count) { m_nCurrentEffectCount = count; }
    // The preloaded skeletons, in this order (their slots in m_aPreloaded).
    enum ePreloadedSkeleton : int {
        PRELOAD_HIDDEN_OBJ_1 = 0,
        PRELOAD_HIDDEN_OBJ_2,
        PRELOAD_HIDDEN_OBJ_3,
        PRELOAD_BBOK,
    };
    static constexpr int kPreloadedSkeletons = 4;
    // Each skeleton's files, without ".skel" / ".atlas".
    static constexpr const char* kPreloadedSkeletonFiles[kPreloadedSkeletons] = {
        "Img/play/spine/object/hidden_object_1x2", "Img/play/spine/object/hidden_object_2x2",
        "Img/play/spine/object/hidden_object_2x3", "Img/play/spine/object/object_special"};
    static constexpr const char* kPreloadedSkeletonNames[kPreloadedSkeletons] = {"HiddenObj_1", "HiddenObj_2",
                                                                                 "HiddenObj_3", "BBok"};
    // All four pointers are null when the skeleton did not read (and after the layer left the
    // scene); no node is built from a null pointer.
    FX_PRELOADED_SKELETON_ACCESSORS(HiddenObj_1, PRELOAD_HIDDEN_OBJ_1)
    FX_PRELOADED_SKELETON_ACCESSORS(HiddenObj_2, PRELOAD_HIDDEN_OBJ_2)
    FX_PRELOADED_SKELETON_ACCESSORS(HiddenObj_3, PRELOAD_HIDDEN_OBJ_3)
    FX_PRELOADED_SKELETON_ACCESSORS(BBok, PRELOAD_BBOK)

    // The mail flights' stagger: 0 at the start of every frame (the layer's update runs before
    // any action of the frame); each mail flight started in the frame reads it and raises it.
    float getMailFlightOffset() const { return m_fMailFlightOffset; }
    void setMailFlightOffset(float seconds) { m_fMailFlightOffset = seconds; }
    // Priority of the layer's per-frame update: before every other update.
    static constexpr int kUpdatePriority = -2147483647 - 1;

    // The preloaded particle definitions (empty when the file did not read).
    static constexpr const char* kParticlePaperFile = "Particles/Paper.plist";
    static constexpr const char* kParticlePinwheelSmallFile = "Particles/pinwheel_small.plist";
    static constexpr const char* kParticleMagicHatArrivedFile = "Particles/MagicHat_Arrived.plist";
    static constexpr const char* kParticleExpRingFile = "Particles/exp_ring.plist";
    const platform::ValueMap& getParticlePaper() const { return m_mapParticlePaper; }
    const platform::ValueMap& getParticlePinwheelSmall() const { return m_mapParticlePinwheelSmall; }
    const platform::ValueMap& getParticleMagicHatArrived() const { return m_mapParticleMagicHatArrived; }
    const platform::ValueMap& getParticleExpRing() const { return m_mapParticleExpRing; }

    // Test hook: the overlay of that number fails its initialisation at the next creation of the
    // layer (-1: none).
    static void setFailingOverlayForTest(int number) { s_nFailingOverlayForTest = number; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // ---- preloaded particle bursts -----------------------------------------------------------
    // A burst of the preloaded definition at a world point: on this layer at local z 1000 with
    // global z 20002, removing itself when finished. An empty definition makes nothing.
    void makeParticleForBalloon(const platform::Vec2& worldPoint);
    void MakeParticleForPinwheel(const platform::Vec2& worldPoint);
    void MakeParticleForDynamite(const platform::Vec2& worldPoint);
    static constexpr int kPreloadedBurstZ = 1000;
    static constexpr float kPreloadedBurstGlobalZ = 20002.f;

    // ---- combination productions
    // While the board shows two specials combining it hides the block sprite the combination
    // starts from and plays a skeleton's "animation" in its place on this layer; the production
    // follows its block every frame and ends after the animation's length, when its block is
    // touched or removed, or when the board is cleared. Ending one sets its block back to opacity
    // 255. A record holds a reference on its node and on its block, and the pending end holds one
    // on its node, so no freed address can ever match a later production or block.
    struct tagSPECIALBLOCKEFFECTINFO {
        tagSPECIALBLOCKEFFECTINFO(platform::SkeletonNode* spine, platform::Node* block, bool onTop);
        ~tagSPECIALBLOCKEFFECTINFO();
        tagSPECIALBLOCKEFFECTINFO(const tagSPECIALBLOCKEFFECTINFO&) = delete;
        tagSPECIALBLOCKEFFECTINFO& operator=(const tagSPECIALBLOCKEFFECTINFO&) = delete;
        // The production: a child of this layer at local z kProductionZ.
        platform::Ref<platform::SkeletonNode> m_pProductionSpine;
        // The block sprite the production stands for and follows.
        platform::Ref<platform::Node> m_pBlock;
        // The production was lifted to global z kProductionOnTopGlobalZ when it was made.
        bool m_bOnTop = false;
    };
    static constexpr int kProductionZ = 1000;
    static constexpr float kProductionOnTopGlobalZ = 1.f;
    static constexpr const char* kProductionAnimation = "animation";
    // Plays the binary skeleton `skelFile` (with `atlasFile`, scale 1) centred at `worldPos` (a
    // point of this layer, the screen's), at the scale of the block sprite's grandparent (the
    // board layer) and, with `globalZ`, at global z kProductionOnTopGlobalZ; records it for
    // `blockSprite` and ends it after the animation's length, which it returns. No block sprite,
    // an unreadable skeleton, no "animation" or a layer outside the running scene: 0, nothing made
    // and the list unchanged (logged).
    float fnSpecialEqualCreateProduction(const std::string& skelFile, const std::string& atlasFile,
                                         const platform::Vec2& worldPos, platform::Node* blockSprite,
                                         bool globalZ);
    // Ends the first production of that node (nothing when none is recorded).
    void CBSpecialEqualProductionDestroy(platform::SkeletonNode* node);
    // Ends the first production recorded for that block sprite (nothing for null or none).
    void fnBlockTouchEffectFinish(platform::Node* blockSprite);
    // Ends every production whose on-top flag equals `onTop`, keeping the others in order.
    void fnSpecialBlockAllDestroy(bool onTop);
    // Puts every production on its block's world position while the block is in a parent; a
    // production whose block left its parent stays where it last was. The time is not used.
    void fnSpecialBlockEffectTick(float seconds);
    // The running productions, in creation order.
    const std::vector<tagSPECIALBLOCKEFFECTINFO*>& getSpecialBlockEffect() const { return m_vecSpecialBlockEffect; }

    // ---- board effects and flights to the HUD ----------------------------------------------
    // Call-backs run as timed-action call-backs on this layer, after the fixed lengths below;
    // any of them may be empty. A layer outside the running scene cannot time a show: the show
    // then ends at once (logged) so that no board cell waits for it for ever.
    using Callback = std::function<void()>;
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
    // ---- balloon, hat, bird house and cabinet
    // The effects of four board objects, on this layer. The board's call-backs run exactly once
    // each at the moments below; a missing picture skips only that picture (a thrown block's
    // call-backs still come at their moments). A layer outside the running scene cannot time a
    // balloon or a throw: it then ends at once (logged), call-backs and the freeing of the cell
    // included.
    //
    // The balloon explosion of one group: plays "Balloon" (150 ms guard) and raises the effect
    // count by 1; a "block_special_balloon.png" from each of `points` (world points) flies to
    // `centre` (a world point) in 0.2 s after `delay`; the burst (makeExploreForBalloon) runs
    // there, and `done` runs `delay` + kBalloonCallBackSeconds after the call, then
    // actionEndForBalloon(col, row) `delay` + kBalloonEndSeconds after it. Without `done` the end
    // comes kBalloonEndWithoutCallBackSeconds after the call, whatever the delay.
    //
    // `asker` is the board whose balloon bursts. The end step frees (col, row) only on the game
    // board; a burst of the tutorial demo board touches no cell of the game board (the demo board
    // frees its own cell in its call-back).
    enum class BalloonBoard { kGame, kDemo };
    void MakeEffectForBalloon(const std::vector<platform::Vec2>& points, int col, int row,
                              const platform::Vec2& centre, float delay, Callback done,
                              BalloonBoard asker = BalloonBoard::kGame);
    static constexpr float kBalloonCallBackSeconds = 0.8f;
    static constexpr float kBalloonEndSeconds = 1.0f;
    static constexpr float kBalloonEndWithoutCallBackSeconds = 0.8f;
    // The burst at a world point: the skeleton "balloon" (m_nZOrderMiddle) from `skeletonDelay`,
    // two additive light rings (m_nZOrderMiddle, global z 20000) from `skeletonDelay` + 0.1,
    // eight rubber shreds at 0.9 s and the paper particle at 0.9 s; then `done` at
    // `callBackDelay` + 0.2 and actionEndForBalloon 0.2 s later (without `done`: the end at 0.8 s).
    void makeExploreForBalloon(int col, int row, const platform::Vec2& worldPoint, float skeletonDelay,
                               float callBackDelay, Callback done, BalloonBoard asker = BalloonBoard::kGame);
    // `pieces` shreds at `point` (a layer point) on m_nZOrderHigh with global z 20001; piece i
    // shows frame `prefix` + two digits of (i / perFrame + 1) + ".png" after `delay`, flies up to
    // 100 units each way in 0.5 s while it flutters (possibly mirrored) and fades, and goes 0.05 s
    // later. A perFrame of 0 or less makes nothing (logged).
    void makeFragmentForBalloon(const std::string& prefix, int perFrame, int pieces, float delay,
                                const platform::Vec2& point);
    // The end of a balloon explosion: lowers the effect count by 1 and, for a burst of the game
    // board, clears the busy flag of its cell (col, row).
    void actionEndForBalloon(int col, int row, BalloonBoard asker = BalloonBoard::kGame);

    // A thrown block (magic hat, bird house): `source` and `cell` are world points. The block of
    // `frame` starts at the source at opacity 0 and scale 0.1 (hat) or 0 (bird house), local z
    // kThrownBlockZ; after `delay` it fades in, grows to `scale` and follows a curve over both
    // points into the cell in ThrownBlockFlightSeconds of the distance from the start (the
    // source moved down by 15 for the hat, 25 for the bird house) to the cell. `first` runs
    // kThrownBlockFirstCallbackLead before it lands; the block squashes for
    // kThrownBlockSquashSeconds, `second` runs and the block goes. The hat's arrival particle
    // waits stopped at the cell (local z 2000) and starts right after `first`.
    void MakeBlockEffectForMagicHat(const platform::Vec2& source, const platform::Vec2& cell, const std::string& frame,
                                    float delay, float scale, Callback first, Callback second);
    void MakeBlockEffectForBirdHouse(const platform::Vec2& source, const platform::Vec2& cell,
                                     const std::string& frame, float delay, float scale, Callback first,
                                     Callback second);
    // 0.6 s below 400 units of distance, 0.8 s below 600, 1.0 s from 600.
    static float ThrownBlockFlightSeconds(float distance);
    static constexpr float kThrownBlockFirstCallbackLead = 0.05f;
    // The landing squash after the flight, until the second call-back.
    static constexpr float kThrownBlockSquashSeconds = 0.2f;
    // Local z of the thrown blocks on this layer.
    static constexpr int kThrownBlockZ = 2100;
    // The bird house's warp: shows nothing.
    void MakeBreakEffectWarppingForBirdHouse(const platform::Vec2& point, const std::string& frame, float scale);
    // A loose cabinet picture at `point` (a layer point), local z 2100: it hops 150 units to a
    // random side and 30 up (height 80) while it turns 130 degrees that way in 0.4 s, waits 0.1 s
    // and fades out in 0.05 s; the faded picture stays on the layer. A missing frame shows nothing.
    void MajeBreakEffectWarppingForCabinet(const platform::Vec2& point, const std::string& frame, float scale);
    // ---- end of balloon, hat, bird house and cabinet
    // ---- mission flights
    // A collected block or object flies from its cell to the mission cell of its kind (the
    // HUD's GetMissionInfoPosition; the centre of the screen when no cell has the kind). The
    // colour, object, butterfly and statue flights end with makeEffectForNormalBlock (the
    // arrival sound, the picture goes, the icon pulses); the coin, mail and pinwheel pictures
    // remove themselves. Every call-back runs exactly once; the colour, object, coin, mail and
    // pinwheel call-backs run on this layer at their time also when the picture's frame is
    // missing, so that the board's count is never lost. Random draws come from the engine's
    // shared generator in the order documented per flight. Outside the running scene a flight
    // shows nothing and runs its call-back (and the mail's count step) at once (logged).
    //
    // The pop-and-curve flight. `worldPos` is a world point; the kind is read from the icon
    // ("icon_block0001.png" .. "icon_block0006.png" are colours 1 to 6,
    // "icon_block_special_balloon.png" colour 7). Draws t = randReal(1.0, 1.2) x 0.5, then
    // r1 = randInt(60, 200), r2 = randInt(50, 150), r3 = randInt(100, 250). The picture (global
    // z 1001) pops for 2t + 0.2 s after `delay`, swings away from the side of its cell
    // (C1 = L +- (r1, 0), C2 = L +- (r1 + r2, 0) + (0, r3)) and reaches the cell at delay + 2t; the
    // arrival and `done` come at delay + 2t + 0.2. Without `done` the picture pops in place.
    void MakeEffectGetMissionForNormalBlocks(const platform::Vec2& worldPos, const std::string& icon, float scale,
                                             Callback done, float delay);
    // The same flight for a mission object whose kind is given.
    void MakeEffectGetMissionForOtherBlocks(const platform::Vec2& worldPos, const std::string& icon, int missionKind,
                                            float scale, Callback done, float delay);
    // The pop's second scale lasts this much longer than the first: the arrival follows the
    // landing by it.
    static constexpr float kPopSettleSeconds = 0.2f;
    // A coin sweeps right and back left from `start` (a layer point) to the coin mission cell
    // (`toMission`) or the first mission cell; draws r = randReal(0, 0.3). It shows at `delay`
    // at scale - 0.1 (local z 2100), lands with "Coin_Get" at delay + 0.9 + r, when `done` runs.
    void MakeEffectGetMissionForCoin(const platform::Vec2& start, const std::string& frame, float delay,
                                     float scale, Callback done, bool toMission);
    static constexpr float kCoinFlightSeconds = 0.9f;
    static constexpr float kCoinFlightSpreadSeconds = 0.3f;
    // A letter hops from `start` (a layer point) and flies to the mail mission cell. It raises
    // the effect count at once; with o the stagger of the letters already started this frame
    // (getMailFlightOffset, then raised by kMailFlightStagger), "Swipe" plays at delay + 0.5, the
    // count drops and `done` runs at delay + 1.15 - o, and the letter lands at delay + 1.3 - o.
    void MakeEffectGetMissionForMail(const platform::Vec2& start, const std::string& frame, float delay,
                                     float scale, Callback done);
    // The end of a letter's flight: lowers the effect count (never below 0).
    void actionEndForMail();
    static constexpr float kMailCountSeconds = 1.15f;
    static constexpr float kMailLandSeconds = 1.3f;
    static constexpr float kMailFlightStagger = 0.05f;
    // The pinwheel of the level's colour count spins, grows, flashes twice (its glows go at
    // delay + 1.6 and delay + 1.8) and glides from `worldPos` into the pinwheel mission cell;
    // `done` runs as it arrives, delay + 2.4 s after the call. Without `done` it stays in place.
    // A target of exactly (0, 0) makes nothing and runs nothing.
    void MakeEffectGetMissionForPinwheel(const platform::Vec2& worldPos, float delay, Callback done);
    static constexpr float kPinwheelFlightSeconds = 2.4f;
    // A butterfly skeleton flies from `worldPos` to the middle of the screen (draws x then y from
    // randInt(-80, 80)) and on to the mission cell of `missionKind`, growing 0.3 -> 1.0 -> 0.3;
    // it arrives (pulsing kind 150 whatever the kind) after kButterflyFlightSeconds, which it
    // returns. The float and the call-back are not used: the board counts after the returned
    // length.
    float MakeEffectGetMissionForButterfly(int missionKind, const platform::Vec2& worldPos, float unused,
                                           Callback done);
    static constexpr float kButterflyFlightSeconds = 1.6f;
    // An uncovered statue (140: 1 x 2, 141: 2 x 2, 142: 2 x 3; any other kind is drawn as the
    // 1 x 2 one at base scale 1) plays "Boing", squashes in place for kStatueSquashSeconds and
    // flies in a curve to its mission cell. Draws t = randReal(1.5, 2.1), then r1, r2, r3 as the
    // pop-and-curve flight; returns 0.3 + t / 3 + t / 2, when it reaches the cell. The arrival
    // comes at the later of that and the squash's end. The float and the call-back are not used.
    float MakeGetMissionForStatue(int missionKind, const platform::Vec2& worldPos, float unused, Callback done);
    static constexpr float kStatueSquashSeconds = 1.75f;
    // ---- end of the mission flights

private:
    FxManager();
    ~FxManager() override;
    // Runs `done` after `seconds` as a timed action on this layer; at once (logged with `what`)
    // when the layer is not in the running scene.
    void runAfter(float seconds, Callback done, const char* what);

    static FxManager* m_pInstance;
    std::map<eFxType, BaseFx*> m_mapFx;  // the layer's children keep the overlays alive

    // ---- the layer's making and its own state ------------------------------------------------
    // The start-up steps, in this order, after the layer's own initialisation.
    void initParticleData();
    void initFx();
    void initSpineData();
    // Makes the overlay of that number (null when it cannot be made).
    static BaseFx* makeOverlay(eFxType number);
    // A burst of `definition` at a world point (see makeParticleForBalloon).
    void makePreloadedBurst(const platform::ValueMap& definition, const platform::Vec2& worldPoint, const char* what);
    // Disposes the preloaded skeletons (data, state data, loader, atlas; in skeleton order) and
    // clears their pointers.
    void disposeSpineData();

    struct tagPRELOADEDSKELETON {
        platform::skel::Atlas* pAtlas = nullptr;
        platform::skel::AttachmentLoader* pLoader = nullptr;
        platform::skel::SkeletonData* pData = nullptr;
        platform::skel::MixData* pStateData = nullptr;
    };

    static int s_nFailingOverlayForTest;
    int m_nCurrentEffectCount = 0;
    std::vector<tagSPECIALBLOCKEFFECTINFO*> m_vecSpecialBlockEffect;  // owned
    platform::ValueMap m_mapParticlePaper;
    platform::ValueMap m_mapParticlePinwheelSmall;
    platform::ValueMap m_mapParticleMagicHatArrived;
    platform::ValueMap m_mapParticleExpRing;
    tagPRELOADEDSKELETON m_aPreloaded[kPreloadedSkeletons];
    float m_fMailFlightOffset = 0.f;
};

#undef FX_PRELOADED_SKELETON_ACCESSORS
