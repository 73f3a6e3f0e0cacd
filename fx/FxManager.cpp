// The overlay layer's life cycle: the singleton, the start-up reads (particle definitions,
// overlays, skeletons), the per-frame reset of the mail stagger, and the disposal of the
// preloaded skeletons when the layer leaves the scene.
//
// Invariants: the start-up steps run in the order particles, overlays, skeletons; only the
// layer's own initialisation can make the whole initialisation fail. Overlays are added with their
// own local z (0), so a later overlay draws above an earlier one.
#include "fx/FxManager.h"

#include <new>

#include "common/LayerSingleton.h"
#include "events/MagicPassGoldTicketUnlockFx.h"
#include "events/MagicPassRewardFx.h"
#include "events/PayPiggyBankFx.h"
#include "events/SaveCoinPiggyBankFx.h"
#include "fx/AdsBoosterFx.h"
#include "fx/AreaFx.h"
#include "fx/AutoRewardFx.h"
#include "fx/BaseFx.h"
#include "fx/BuildAllContinueFx.h"
#include "fx/GetCoinHomeFx.h"
#include "fx/GetHomeFx.h"
#include "fx/MagicPassUnlockFx.h"
#include "fx/PreRegistrationRewardFx.h"
#include "fx/RewardFx.h"
#include "fx/SceneCompleteFx.h"
#include "fx/TaskParticleFx.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/skeleton.h"
#include "tasks/TaskFx.h"

FxManager* FxManager::m_pInstance = nullptr;
int FxManager::s_nFailingOverlayForTest = -1;

namespace {

// The overlay numbers made at start-up, in creation order (7 has no overlay).
constexpr FxManager::eFxType kOverlayNumbers[] = {
    FxManager::FX_TASK,
    FxManager::FX_REWARD,
    FxManager::FX_AREA,
    FxManager::FX_GET_HOME,
    FxManager::FX_SAVE_COIN_PIGGY_BANK,
    FxManager::FX_PAY_PIGGY_BANK,
    FxManager::FX_AUTO_REWARD,
    FxManager::FX_MAGIC_PASS_REWARD,
    FxManager::FX_MAGIC_PASS_GOLD_TICKET_UNLOCK,
    FxManager::FX_ADS_BOOSTER,
    FxManager::FX_MAGIC_PASS_UNLOCK,
    FxManager::FX_SCENE_COMPLETE,
    FxManager::FX_TASK_PARTICLE,
    FxManager::FX_GET_COIN_HOME,
    FxManager::FX_BUILD_ALL_CONTINUE,
    FxManager::FX_PRE_REGISTRATION_REWARD,
};

// The skeletons are read at scale 1.
constexpr float kSkeletonScale = 1.f;

// Reads one particle definition; an unreadable file leaves the map empty.
platform::ValueMap readParticleDefinition(const char* file) {
    platform::ValueMap map = platform::files().readValueMap(file);
    if (map.empty()) {
        platform::log("[FxManager] particle definition %s cannot be read; its burst makes nothing", file);
    } else {
        platform::log("[FxManager] particle definition %s read", file);
    }
    return map;
}

}  // namespace

FxManager::FxManager() = default;

FxManager::~FxManager() {
    // A layer that never entered (or never left) the scene still owns its skeletons.
    disposeSpineData();
    for (tagSPECIALBLOCKEFFECTINFO* info : m_vecSpecialBlockEffect) delete info;
    m_vecSpecialBlockEffect.clear();
    m_mapFx.clear();
    if (m_pInstance == this) m_pInstance = nullptr;
}

FxManager* FxManager::GetInstance() {
    return createLayerSingleton(
        m_pInstance, [] { return new (std::nothrow) FxManager(); }, LayerAllocFailure::kLogged);
}

bool FxManager::DestroyInstance() {
    return destroyLayerSingleton(m_pInstance);
}

bool FxManager::init() {
    if (!platform::LayerNode::init()) return false;
    initParticleData();
    initFx();
    initSpineData();
    return true;
}

void FxManager::initParticleData() {
    m_mapParticlePaper = readParticleDefinition(kParticlePaperFile);
    m_mapParticlePinwheelSmall = readParticleDefinition(kParticlePinwheelSmallFile);
    m_mapParticleMagicHatArrived = readParticleDefinition(kParticleMagicHatArrivedFile);
    m_mapParticleExpRing = readParticleDefinition(kParticleExpRingFile);
}

BaseFx* FxManager::makeOverlay(eFxType number) {
    switch (number) {
        case FX_TASK: return TaskFx::create();
        case FX_GET_HOME: return GetHomeFx::create();
        case FX_GET_COIN_HOME: return GetCoinHomeFx::create();
        case FX_REWARD: return RewardFx::create();
        case FX_AUTO_REWARD: return AutoRewardFx::create();
        case FX_SCENE_COMPLETE: return SceneCompleteFx::create();
        case FX_PRE_REGISTRATION_REWARD: return PreRegistrationRewardFx::create();
        case FX_SAVE_COIN_PIGGY_BANK: return SaveCoinPiggyBankFx::create();
        case FX_PAY_PIGGY_BANK: return PayPiggyBankFx::create();
        case FX_MAGIC_PASS_REWARD: return MagicPassRewardFx::create();
        case FX_MAGIC_PASS_GOLD_TICKET_UNLOCK: return MagicPassGoldTicketUnlockFx::create();
        case FX_ADS_BOOSTER: return AdsBoosterFx::create();
        case FX_MAGIC_PASS_UNLOCK: return MagicPassUnlockFx::create();
        case FX_AREA: return AreaFx::create();
        case FX_BUILD_ALL_CONTINUE: return BuildAllContinueFx::create();
        case FX_TASK_PARTICLE: return TaskParticleFx::create();
        default: return nullptr;
    }
}

void FxManager::initFx() {
    for (eFxType number : kOverlayNumbers) {
        const bool refuse = static_cast<int>(number) == s_nFailingOverlayForTest;
        if (refuse) BaseFx::failNextInitForTest(true);
        BaseFx* fx = makeOverlay(number);
        if (refuse) BaseFx::failNextInitForTest(false);
        if (!fx) {
            // An overlay that cannot be made is left out; GetFx answers null for it.
            platform::log("[FxManager] overlay %d not made", static_cast<int>(number));
            continue;
        }
        addChild(fx);
        m_mapFx.emplace(number, fx);
    }
}

void FxManager::initSpineData() {
    for (int slot = 0; slot < kPreloadedSkeletons; ++slot) {
        const std::string base = kPreloadedSkeletonFiles[slot];
        const std::string skelFile = base + ".skel";
        const std::string atlasFile = base + ".atlas";
        tagPRELOADEDSKELETON& preload = m_aPreloaded[slot];
        platform::skel::Atlas* atlas = platform::skel::loadAtlas(atlasFile);
        platform::skel::AttachmentLoader* loader = atlas ? platform::skel::makeAttachmentLoader(atlas) : nullptr;
        platform::skel::SkeletonData* data =
            loader ? platform::skel::readBinary(loader, skelFile, kSkeletonScale) : nullptr;
        platform::skel::MixData* stateData = data ? platform::skel::makeMixData(data) : nullptr;
        if (!stateData) {
            // Keep nothing of a skeleton that did not read, so no node is built from half of it.
            platform::log("[FxManager] skeleton %s (%s) cannot be read; its effects show without it",
                          kPreloadedSkeletonNames[slot], base.c_str());
            platform::skel::disposeSkeletonData(data);
            platform::skel::disposeAttachmentLoader(loader);
            platform::skel::disposeAtlas(atlas);
            preload = tagPRELOADEDSKELETON();
            continue;
        }
        preload.pAtlas = atlas;
        preload.pLoader = loader;
        preload.pData = data;
        preload.pStateData = stateData;
        platform::log("[FxManager] skeleton %s read", kPreloadedSkeletonNames[slot]);
    }
}

void FxManager::disposeSpineData() {
    for (int slot = 0; slot < kPreloadedSkeletons; ++slot) {
        tagPRELOADEDSKELETON& preload = m_aPreloaded[slot];
        if (!preload.pData && !preload.pStateData && !preload.pLoader && !preload.pAtlas) continue;
        const char* name = kPreloadedSkeletonNames[slot];
        platform::skel::disposeSkeletonData(preload.pData);
        platform::log("[FxManager] %s skeleton data disposed", name);
        platform::skel::disposeMixData(preload.pStateData);
        platform::log("[FxManager] %s state data disposed", name);
        platform::skel::disposeAttachmentLoader(preload.pLoader);
        platform::log("[FxManager] %s attachment loader disposed", name);
        platform::skel::disposeAtlas(preload.pAtlas);
        platform::log("[FxManager] %s atlas disposed", name);
        preload = tagPRELOADEDSKELETON();
    }
}

void FxManager::onEnter() {
    platform::LayerNode::onEnter();
    scheduleUpdate(kUpdatePriority);
}

void FxManager::onExit() {
    disposeSpineData();
    unscheduleUpdate();
    platform::LayerNode::onExit();
}

void FxManager::update(float) { m_fMailFlightOffset = 0.f; }

BaseFx* FxManager::GetFx(eFxType type) const {
    auto it = m_mapFx.find(type);
    return it == m_mapFx.end() ? nullptr : it->second;
}
