// The focus production manager: the shared layer under the root game layer, the shaped and plain
// focus requests, the release call-back and the balloon's leaving animation. See
// ProductionManager.h for the invariants (the current production is a child or null; only the
// current production is ever released).
#include "tutorial/ProductionManager.h"

#include <new>

#include "app/GameManager.h"
#include "common/LayerSingleton.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "tutorial/GameProductionFocusingBallon.h"

namespace {

// The textures of the two sheets loaded at the first call.
constexpr const char* kTutorialTexture = "Img/tutorial_c/tutorial_c.png";
constexpr const char* kPopupTutoTexture = "Img/popup/popup_tuto.png";

void loadSheetOnce(const char* plist, const char* texture) {
    platform::FrameCache& cache = platform::frameCache();
    if (!cache.isSheetLoaded(plist)) cache.addSheet(plist, texture);
}

}  // namespace

ProductionManager* ProductionManager::sm_pGameProductionMgr = nullptr;

ProductionManager::ProductionManager() = default;

ProductionManager::~ProductionManager() {
    if (sm_pGameProductionMgr == this) sm_pGameProductionMgr = nullptr;
}

ProductionManager* ProductionManager::getShareGameProductionMgr() {
    if (sm_pGameProductionMgr) return sm_pGameProductionMgr;
    // The layer stands under the root game layer; it is never what makes that layer.
    GameManager* root = GameManager::PeekInstance();
    if (!root) {
        platform::log("ProductionManager: no root game layer yet");
        return nullptr;
    }
    ProductionManager* manager = createLayerSingleton(
        sm_pGameProductionMgr, [] { return new (std::nothrow) ProductionManager(); }, LayerAllocFailure::kLogged);
    if (!manager) return nullptr;
    // Autoreleased: the root layer's child reference is the one that keeps it.
    root->addChild(manager, kRootLayerZ);
    loadSheetOnce(kTutorialSheet, kTutorialTexture);
    loadSheetOnce(kPopupTutoSheet, kPopupTutoTexture);
    return manager;
}

bool ProductionManager::init() { return platform::LayerNode::init(); }

GameProductionFocusingBallon* ProductionManager::ensureProduction() {
    if (m_pProduction) return m_pProduction;
    GameProductionFocusingBallon* production = GameProductionFocusingBallon::create();
    if (!production) {
        platform::log("ProductionManager: the production could not be made");
        return nullptr;
    }
    addChild(production);
    m_pProduction = production;
    return production;
}

void ProductionManager::fnGameProductionShapeFocusingBallon(const std::string& shape, const platform::Vec2& centre,
                                                            const platform::Vec2& size, float rotation, int kind,
                                                            int textIndex, const platform::Vec2& balloonPosition,
                                                            int step, bool onBoard) {
    GameProductionFocusingBallon* production = ensureProduction();
    if (!production) return;
    production->fnShapeFocusSetting(shape, centre, size, rotation, onBoard);
    production->fnBallonSetting(kind, textIndex, balloonPosition, step);
}

void ProductionManager::fnGameProductionFocusingBallon(bool show, const platform::Vec2& centre,
                                                       const platform::Size& size, int kind, int textIndex,
                                                       const platform::Vec2& balloonPosition, bool touch) {
    if (!show) {
        if (m_pProduction) m_pProduction->fnReleaseAction(0.f);
        return;
    }
    GameProductionFocusingBallon* production = ensureProduction();
    if (!production) return;
    production->setVisible(true);
    production->fnFocusSetting(centre, size, kind, touch);
    production->fnBallonSetting(kind, textIndex, balloonPosition, 0);
}

bool ProductionManager::fnProductionPlaying(bool) const { return m_pProduction && m_pProduction->isVisible(); }

void ProductionManager::fnProductionRelease(platform::Node* node) {
    if (!node || node != m_pProduction) return;
    GameProductionFocusingBallon* production = m_pProduction;
    if (production->getProductionRelease()) {
        m_pProduction = nullptr;
        production->removeFromParentAndCleanup(true);
        return;
    }
    production->setProductionAction(false);
    production->setVisible(false);
}

float ProductionManager::fnGameProductionFocusingBallonGetOutAction(int kind) {
    return m_pProduction ? m_pProduction->fnBallonGetOutAction(kind) : 0.f;
}

void ProductionManager::fnDestroy() {
    if (!m_pProduction) return;
    GameProductionFocusingBallon* production = m_pProduction;
    m_pProduction = nullptr;
    production->removeFromParentAndCleanup(true);
}

void ProductionManager::fnTick(float) {}
