#include "fx/FxManager.h"

#include <new>

#include "common/LayerSingleton.h"
#include "fx/AdsBoosterFx.h"
#include "fx/SaveCoinFx.h"
#include "fx/BaseFx.h"
#include "platform/log.h"

FxManager* FxManager::m_pInstance = nullptr;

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

// An overlay whose own show is not made yet: it names each show it is asked for in the log.
class PendingFx : public BaseFx {
public:
    static PendingFx* create(int number) {
        PendingFx* fx = new (std::nothrow) PendingFx();
        if (!fx) return nullptr;
        fx->m_nNumber = number;
        if (!fx->init()) {
            fx->release();
            return nullptr;
        }
        fx->autorelease();
        return fx;
    }

    void RunShowRewardFx(const std::vector<int>& rewards) override {
        platform::log("[FxManager] overlay %d RunShowRewardFx (%d kinds)", m_nNumber, static_cast<int>(rewards.size()));
    }
    void RunShowPayPiggyBankFx(int amount) override {
        platform::log("[FxManager] overlay %d RunShowPayPiggyBankFx %d", m_nNumber, amount);
    }
    void RunShowAutoRewardFx(const std::vector<int>& rewards) override {
        platform::log("[FxManager] overlay %d RunShowAutoRewardFx (%d kinds)", m_nNumber, static_cast<int>(rewards.size()));
    }
    void RunMagicPassTicketUnlockFx() override {
        platform::log("[FxManager] overlay %d RunMagicPassTicketUnlockFx", m_nNumber);
    }

private:
    int m_nNumber = -1;
};

}  // namespace

FxManager::FxManager() = default;

FxManager::~FxManager() {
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
    for (eFxType number : kOverlayNumbers) {
        BaseFx* fx = nullptr;
        if (number == FX_ADS_BOOSTER) {
            fx = AdsBoosterFx::create();
        } else if (number == FX_SAVE_COIN_PIGGY_BANK) {
            fx = SaveCoinFx::create();
        } else {
            fx = PendingFx::create(static_cast<int>(number));
        }
        if (!fx) {
            // An overlay that cannot be made is left out; GetFx answers null for it.
            platform::log("[FxManager] overlay %d not made", static_cast<int>(number));
            continue;
        }
        addChild(fx);
        m_mapFx[number] = fx;
    }
    return true;
}

BaseFx* FxManager::GetFx(eFxType type) const {
    auto it = m_mapFx.find(type);
    return it == m_mapFx.end() ? nullptr : it->second;
}
