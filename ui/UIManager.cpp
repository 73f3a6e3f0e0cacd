/*
 * Keeps the game's popups and decides which of them are open. A request by number goes through the
 * cache, which makes the popup once, and then through the render list, whose last entry is the
 * popup on top. Closing runs as a timed action on the manager: the popup starts its own hide, its
 * close time passes, and only then does it leave the list and the one beneath show again. Until
 * that moment the close can be cancelled by opening the same popup again. Cache and render list
 * each hold their own reference to a popup, so every retain here needs its matching release. HUD
 * calls are passed on to the HUD layer made in init, with a neutral result when there is none.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "app/GameManager.h"
#include "common/LayerSingleton.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIBasePopup.h"

#include "popups/level/UIPlayMissionInfoPopup.h"
#include "popups/level/UISuccessPopup.h"
#include "popups/level/UIFailPopup.h"
#include "popups/level/UIStartInfoPopup.h"
#include "popups/level/UILoseBasketGiveUpPopup.h"
#include "popups/level/UILosePropellerGiveUpPopup.h"
#include "popups/level/UILoseBasketFailPopup.h"
#include "popups/level/UILosePropellerFailPopup.h"
#include "popups/level/UIGiveUpPopup.h"
#include "popups/level/UIShuffleItemPopup.h"
#include "tasks/UITaskPopup.h"
#include "tasks/UIAreaPopup.h"
#include "tasks/UINewAreaPopup.h"
#include "tasks/UIUnlockAreaPopup.h"
#include "popups/shop/UIHeartLackPopup.h"
#include "popups/shop/UIHeartFullPopup.h"
#include "popups/shop/UIHeartInfPopup.h"
#include "popups/shop/UIEarnStarPopup.h"
#include "popups/shop/UIExitGamePopup.h"
#include "popups/shop/UIBuyBoosterPopup.h"
#include "popups/shop/UIBuyItemPopup.h"
#include "popups/shop/UISpecialPackPopup.h"
#include "popups/shop/UIInAppShopPopup.h"
#include "popups/shop/UIDailyRewardPopup.h"
#include "popups/shop/UINoAdsPopup.h"
#include "events/UIBeginnersPackPopup.h"
#include "events/UIBasketPopup.h"
#include "events/UIAdsEventPopup.h"
#include "events/UIPropellerPopup.h"
#include "events/UIPiggyBankPopup.h"
#include "events/UIMagicPassPopup.h"
#include "events/UIMagicPassGuidePopup.h"
#include "events/UIMagicPassBuyPopup.h"
#include "events/UIBonusLevelPopup.h"
#include "events/UICeilingPopup.h"
#include "events/UICeilingGuidePopup.h"
#include "tutorialboard/UITutorialPopup.h"

namespace act = platform::act;

namespace {

// Allocates and initialises a popup; null (and nothing left behind) when either fails. A made
// popup is handed to the release pool: whoever keeps it retains it.
template <class T>
UIBasePopup* newPopup() {
    T* popup = new (std::nothrow) T();
    if (!popup) return nullptr;
    // A failed init gives back the creation reference at once; a successful one leaves that
    // reference to the pool, so makePopup has to retain the popup before the pool lets go of it.
    if (!popup->init()) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The switch has no default label: a number without a case falls through to the null at the end,
// which makePopup logs. A new popup number needs its enumerator in the header and its case here.
UIBasePopup* constructPopup(ePOPUPTYPE type) {
    switch (type) {
        case POPUP_PLAY_MISSION_INFO: return newPopup<UIPlayMissionInfoPopup>();
        case POPUP_SUCCESS: return newPopup<UISuccessPopup>();
        case POPUP_FAIL: return newPopup<UIFailPopup>();
        case POPUP_START_INFO: return newPopup<UIStartInfoPopup>();
        case POPUP_LOSE_BASKET_GIVE_UP: return newPopup<UILoseBasketGiveUpPopup>();
        case POPUP_LOSE_PROPELLER_GIVE_UP: return newPopup<UILosePropellerGiveUpPopup>();
        case POPUP_LOSE_BASKET_FAIL: return newPopup<UILoseBasketFailPopup>();
        case POPUP_LOSE_PROPELLER_FAIL: return newPopup<UILosePropellerFailPopup>();
        case POPUP_GIVE_UP: return newPopup<UIGiveUpPopup>();
        case POPUP_SHUFFLE_ITEM: return newPopup<UIShuffleItemPopup>();
        case POPUP_TASK: return newPopup<UITaskPopup>();
        case POPUP_AREA: return newPopup<UIAreaPopup>();
        case POPUP_NEW_AREA: return newPopup<UINewAreaPopup>();
        case POPUP_UNLOCK_AREA: return newPopup<UIUnlockAreaPopup>();
        case POPUP_HEART_LACK: return newPopup<UIHeartLackPopup>();
        case POPUP_HEART_FULL: return newPopup<UIHeartFullPopup>();
        case POPUP_HEART_INF: return newPopup<UIHeartInfPopup>();
        case POPUP_EARN_STAR: return newPopup<UIEarnStarPopup>();
        case POPUP_EXIT_GAME: return newPopup<UIExitGamePopup>();
        case POPUP_BUY_BOOSTER: return newPopup<UIBuyBoosterPopup>();
        case POPUP_BUY_ITEM: return newPopup<UIBuyItemPopup>();
        case POPUP_SPECIAL_PACK: return newPopup<UISpecialPackPopup>();
        case POPUP_IN_APP_SHOP: return newPopup<UIInAppShopPopup>();
        case POPUP_DAILY_REWARD: return newPopup<UIDailyRewardPopup>();
        case POPUP_NO_ADS: return newPopup<UINoAdsPopup>();
        case POPUP_BEGINNERS_PACK: return newPopup<UIBeginnersPackPopup>();
        case POPUP_BASKET: return newPopup<UIBasketPopup>();
        case POPUP_ADS_EVENT: return newPopup<UIAdsEventPopup>();
        case POPUP_PROPELLER: return newPopup<UIPropellerPopup>();
        case POPUP_PIGGY_BANK: return newPopup<UIPiggyBankPopup>();
        case POPUP_MAGIC_PASS: return newPopup<UIMagicPassPopup>();
        case POPUP_MAGIC_PASS_GUIDE: return newPopup<UIMagicPassGuidePopup>();
        case POPUP_MAGIC_PASS_BUY: return newPopup<UIMagicPassBuyPopup>();
        case POPUP_BONUS_LEVEL: return newPopup<UIBonusLevelPopup>();
        case POPUP_CEILING: return newPopup<UICeilingPopup>();
        case POPUP_CEILING_GUIDE: return newPopup<UICeilingGuidePopup>();
        case POPUP_TUTORIAL: return newPopup<UITutorialPopup>();
    }
    return nullptr;  // 18 and numbers outside the table have no popup
}

}  // namespace

UIManager* UIManager::m_pInstance = nullptr;
// Static, so test makers outlive the manager: they still apply after DestroyInstance and a new
// GetInstance until they are erased with an empty maker.
std::map<ePOPUPTYPE, std::function<UIBasePopup*()>> UIManager::s_mapPopupMakersForTest;

// Does not touch the cache. A popup already made for this number keeps being returned, and the
// maker is asked only when makePopup next runs for it, for example after RemovePopup.
void UIManager::setPopupMakerForTest(ePOPUPTYPE type, std::function<UIBasePopup*()> maker) {
    if (maker) {
        s_mapPopupMakersForTest[type] = std::move(maker);
    } else {
        s_mapPopupMakersForTest.erase(type);
    }
}

UIManager* UIManager::GetInstance() {
    // The constructor is protected, so the allocation is written as a lambda inside this member,
    // where it is accessible to the helper.
    return createLayerSingleton(m_pInstance, [] { return new (std::nothrow) UIManager(); });
}

bool UIManager::DestroyInstance() {
    return destroyLayerSingleton(m_pInstance);
}

// A HUD that cannot be made does not fail the manager: popups still work, and the forwarders below
// check for a null HUD for this reason.
bool UIManager::init() {
    if (!platform::LayerNode::init()) return false;
    MainHud* hud = new (std::nothrow) MainHud();
    if (hud && !hud->init()) {
        hud->release();
        hud = nullptr;
    }
    // The stored pointer holds no reference of its own; the HUD lives as long as the child list
    // keeps it.
    setMainHud(hud);
    if (hud) {
        addChild(hud, m_nHudOrder);
        hud->release();  // the manager's child list keeps it
    } else {
        platform::log("UIManager: no MainHud");
    }
    return true;
}

UIManager::~UIManager() {
    // Freed by the node tree: a later GetInstance makes a new one instead of reaching freed memory.
    if (m_pInstance == this) m_pInstance = nullptr;
    // The pending entries go first: they name their popups by plain pointer, which must not
    // outlast the releases below.
    m_vecPendingClose.clear();
    // An open popup is normally in both containers and is released twice here, once for
    // pushRenderList's retain and once for makePopup's.
    for (UIBasePopup* popup : m_dequeRenderList) popup->release();
    m_dequeRenderList.clear();
    for (auto& entry : m_mapPopupCache) entry.second->release();
    m_mapPopupCache.clear();
}

// ---- touches --------------------------------------------------------------------------------------

void UIManager::onEnter() {
    platform::LayerNode::onEnter();
    // Entering again while a listener is installed must not add a second one, or each tap would be
    // handled twice. onExit clears the pointer, so a later enter installs a new listener.
    if (m_pTouchListener) return;
    platform::TouchListener* listener = platform::TouchListener::create();
    if (!listener) return;
    listener->setDebugName("UIManager");
    // Touches are only watched here, not consumed, so the popups' buttons and the layers below
    // still receive them.
    listener->setSwallowTouches(false);
    listener->onBegan = [this](platform::Touch& t) { return onTouchBegan(t); };
    listener->onMoved = [this](platform::Touch& t) { onTouchMoved(t); };
    listener->onEnded = [this](platform::Touch& t) { onTouchEnded(t); };
    listener->onCancelled = [this](platform::Touch& t) { onTouchCancelled(t); };
    platform::Runtime::instance().input().addListener(listener, this);
    m_pTouchListener = listener;
}

void UIManager::onExit() {
    // Only this manager's own listener goes: the other layers remove theirs themselves.
    if (m_pTouchListener && platform::Runtime::exists()) {
        platform::Runtime::instance().input().removeListener(m_pTouchListener);
    }
    // Cleared even when the runtime is already gone and the removal was skipped, so no stale
    // listener pointer remains.
    m_pTouchListener = nullptr;
    platform::LayerNode::onExit();
}

bool UIManager::onTouchBegan(platform::Touch&) { return true; }

void UIManager::onTouchMoved(platform::Touch&) {}

void UIManager::onTouchCancelled(platform::Touch&) {}

// Only the popup on top is tested, so one tap never closes two popups. Where the finger is lifted
// counts, not where it went down.
void UIManager::onTouchEnded(platform::Touch& touch) {
    if (m_dequeRenderList.empty()) return;
    UIBasePopup* top = m_dequeRenderList.back();
    if (!top->getenableRectCollision()) return;
    // The popup stays on top of the list while its close runs, so without this check a quick
    // second tap could start another close on it.
    if (isEventOrPopupActionRunning()) return;
    if (top->GetCollisionRect().contains(touch.location)) return;
    if (!top->getCanOutSideCollison()) return;
    ClosePopup(false);
}

// Without an event manager nothing counts as running, and outside taps keep working.
bool UIManager::isEventOrPopupActionRunning() const {
    EventManager* events = EventManager::GetInstance();
    if (!events) return false;
    return events->IsEventRunning() || events->IsPopupActionEventRunning();
}

// ---- popups -----------------------------------------------------------------------------------------

UIBasePopup* UIManager::cachedPopup(ePOPUPTYPE type) const {
    // find instead of operator[], which would insert a null entry that the destructor would later
    // call release on.
    auto it = m_mapPopupCache.find(type);
    return it == m_mapPopupCache.end() ? nullptr : it->second;
}

bool UIManager::inRenderList(const UIBasePopup* popup) const {
    return std::find(m_dequeRenderList.begin(), m_dequeRenderList.end(), popup) != m_dequeRenderList.end();
}

// Does not look for duplicates; OpenPopup checks inRenderList first, which keeps one entry per
// popup. The reference taken here is given back in eraseTargetRenderListByPointer.
void UIManager::pushRenderList(UIBasePopup* popup) {
    popup->retain();
    m_dequeRenderList.push_back(popup);
}

// A null result is not cached, so the next request for that number tries again. A made popup is
// held by the cache and by the child list, and by the render list as well once it is opened.
UIBasePopup* UIManager::makePopup(ePOPUPTYPE type) {
    auto maker = s_mapPopupMakersForTest.find(type);
    UIBasePopup* popup = maker != s_mapPopupMakersForTest.end() ? maker->second() : constructPopup(type);
    if (!popup) {
        platform::log("UIManager: no popup for number %d", static_cast<int>(type));
        return nullptr;
    }
    popup->retain();
    m_mapPopupCache[type] = popup;
    addChild(popup, m_nPopupOrder);
    return popup;
}

// Leaves the render list and the request log alone and runs no show, so a popup can be prepared
// before it is opened.
UIBasePopup* UIManager::FindPopup(ePOPUPTYPE type) {
    if (UIBasePopup* popup = cachedPopup(type)) return popup;
    return makePopup(type);
}

UIBasePopup* UIManager::OpenPopup(ePOPUPTYPE type) {
    // Logged before anything can fail, so numbers without a popup, popups already open and refused
    // shows are recorded too.
    m_vecOpenRequests.push_back(type);
    UIBasePopup* popup = cachedPopup(type);
    if (!popup) {
        popup = makePopup(type);
        if (!popup) return nullptr;
    } else if (inRenderList(popup)) {
        // Open already. When it is waiting out its own close, the request would be lost as soon
        // as the close drops it: cancel that close instead, and show it again if it is on top and
        // its close had already begun on screen.
        bool closeStarted = false;
        // cancelPendingClose must come first in this condition because it fills closeStarted.
        // Example: a popup with a 0.1 s close is asked for again after 0.05 s; its sequence has
        // stepped, so the drop is stopped and the show runs again. If the sequence has not stepped
        // yet, the popup was never hidden and needs no new show.
        if (cancelPendingClose(popup, &closeStarted) && closeStarted && m_dequeRenderList.back() == popup) {
            showOrDrop(popup);
        }
        return popup;
    }
    // Listed before its show runs, so the popup already counts as open during RunShowAction;
    // showOrDrop takes it out again if it refuses.
    pushRenderList(popup);
    showOrDrop(popup);
    return popup;
}

bool UIManager::showOrDrop(UIBasePopup* popup) {
    // Held: the render list may hold the only reference besides the cache.
    platform::Ref<UIBasePopup> held(popup);
    popup->RunShowAction();
    if (!popup->isShowRefused()) return true;
    // A popup that refused its show stays hidden; left in the list it would count as open and keep
    // every later popup, HUD tap and the back key waiting for a close that never comes.
    platform::log("UIManager: %s refused its show and leaves the open list", popup->typeName());
    // A close still pending for this popup must go too, otherwise its later steps would run the
    // show of whichever popup is on top by then.
    cancelPendingClose(popup, nullptr);
    eraseTargetRenderListByPointer(popup);
    return false;
}

bool UIManager::IsOpenPopup() const { return !m_dequeRenderList.empty(); }

// Only looks in the cache, so asking about a popup that was never opened does not make it.
bool UIManager::IsOpenPopup(ePOPUPTYPE type) const {
    const UIBasePopup* popup = cachedPopup(type);
    return popup && inRenderList(popup);
}

void UIManager::runCloseSequence(UIBasePopup* popup, bool outsideVariant, bool keep, bool restore,
                                 bool tagged) {
    // Read before the close starts: measuring builds a fresh hide, which stops a running show or
    // hide. Asked after RunCloseAction, it would cut off the very hide it measures.
    const float closeTime = popup->GetTimeCloseAction();
    // The steps hold the popup, so a popup dropped meanwhile is never reached after it is freed.
    platform::Ref<UIBasePopup> held(popup);
    std::vector<platform::Action*> steps;
    steps.push_back(act::call([held, outsideVariant] {
        if (outsideVariant) {
            held->RunCloseActionOutSideRect();
        } else {
            held->RunCloseAction();
        }
    }));
    steps.push_back(act::wait(closeTime));
    // The drop step must know its own sequence, which exists only after the steps are built, so
    // the steps share this cell and it is filled afterwards. It holds a plain pointer because a
    // counted one would make the sequence keep itself alive.
    auto self = std::make_shared<const platform::Action*>(nullptr);
    // With keep the sequence is only the close and the wait. It is not recorded as pending, so
    // cancelPendingClose does not find it.
    if (!keep) {
        steps.push_back(act::call([this, held, self] {
            forgetPendingClose(*self);
            eraseTargetRenderListByPointer(held.get());
        }));
        // Must follow the drop, so that the last entry is already the popup beneath. With A below
        // B, closing B leaves only A in the list, and A is shown.
        if (restore) steps.push_back(act::call([this] { openRestorePopup(); }));
    }
    platform::Action* sequence = act::sequence(steps);
    // If no sequence can be built, nothing is recorded or run and the popup stays open.
    if (!sequence) return;
    if (tagged) sequence->setTag(UIBasePopup::kPopupActionTag);
    *self = sequence;
    // Recorded before it runs, so the drop step finds its entry to forget.
    if (!keep) m_vecPendingClose.push_back({popup, platform::Ref<platform::Action>(sequence)});
    // Runs on the manager, not on the popup, because cancelPendingClose stops it through the
    // manager's stopAction.
    run(sequence);
}

// Goes through the whole list, since one popup can have several closes pending. closeStarted is
// only ever set to true, so the caller has to start it at false.
bool UIManager::cancelPendingClose(UIBasePopup* popup, bool* closeStarted) {
    bool cancelled = false;
    for (auto it = m_vecPendingClose.begin(); it != m_vecPendingClose.end();) {
        if (it->popup != popup) {
            ++it;
            continue;
        }
        // The first step (the popup's close) runs in the sequence's first frame step.
        if (closeStarted && it->sequence->steps() > 0) *closeStarted = true;
        // This copy keeps the sequence alive between the erase, which drops the list's reference,
        // and stopAction.
        platform::Ref<platform::Action> sequence = it->sequence;
        it = m_vecPendingClose.erase(it);
        stopAction(sequence.get());
        cancelled = true;
    }
    return cancelled;
}

// Matches the sequence and not the popup, so one finished close does not remove the record of
// another close of the same popup.
void UIManager::forgetPendingClose(const platform::Action* sequence) {
    m_vecPendingClose.erase(std::remove_if(m_vecPendingClose.begin(), m_vecPendingClose.end(),
                                           [sequence](const PendingClose& p) {
                                               return p.sequence.get() == sequence;
                                           }),
                            m_vecPendingClose.end());
}

// The popup does not leave the list during this call: IsOpenPopup stays true until the close time
// has passed.
void UIManager::ClosePopup(bool keep) {
    if (m_dequeRenderList.empty()) return;
    runCloseSequence(m_dequeRenderList.back(), false, keep, true, true);
}

// Differs from ClosePopup only in the first step, which calls RunCloseActionOutSideRect; wait,
// drop, restore and tag are the same.
void UIManager::ClosePopupOutSideRect(bool keep) {
    if (m_dequeRenderList.empty()) return;
    runCloseSequence(m_dequeRenderList.back(), true, keep, true, true);
}

void UIManager::CloseTargetPopup(ePOPUPTYPE type, bool keep) {
    UIBasePopup* popup = cachedPopup(type);
    if (!popup || !inRenderList(popup)) return;
    runCloseSequence(popup, false, keep, true, false);
}

// No restore step, because the popup beneath is closing as well. Each popup waits for its own
// close time, so the list empties step by step after this call, and a popup opened meanwhile is
// not affected.
void UIManager::CloseAllPopup() {
    const std::vector<UIBasePopup*> popups = GetRenderList();
    for (UIBasePopup* popup : popups) runCloseSequence(popup, false, false, false, false);
}

// The cache's reference is released last, so the popup stays alive while it is detached. If it was
// open, the render list still holds it, but look-ups by number no longer find it and the next
// request makes a new popup.
void UIManager::RemovePopup(ePOPUPTYPE type) {
    auto it = m_mapPopupCache.find(type);
    if (it == m_mapPopupCache.end()) return;
    UIBasePopup* popup = it->second;
    m_mapPopupCache.erase(it);
    if (popup->parent() == this) removeChild(popup, true);
    popup->release();
}

// Ends because showOrDrop removes a popup that refuses, so each failed turn shortens the list by
// one. With A, B, C where C refuses, C is dropped, B is shown and A stays untouched.
void UIManager::openRestorePopup() {
    // A popup beneath that refuses to show again leaves the list, and the next one beneath is tried.
    while (!m_dequeRenderList.empty()) {
        if (showOrDrop(m_dequeRenderList.back())) return;
    }
}

// The early return keeps a second drop of the same popup from releasing a reference the list no
// longer holds. The release here may be the last one, so callers that use the popup afterwards
// hold their own.
void UIManager::eraseTargetRenderListByPointer(UIBasePopup* popup) {
    auto it = std::find(m_dequeRenderList.begin(), m_dequeRenderList.end(), popup);
    if (it == m_dequeRenderList.end()) return;
    m_dequeRenderList.erase(it);
    popup->release();
}

void UIManager::eraseTargetRenderListByEnum(ePOPUPTYPE type) {
    if (UIBasePopup* popup = cachedPopup(type)) eraseTargetRenderListByPointer(popup);
}

// The copied map holds plain pointers without references, so a result kept for later can outlive
// its popups.
std::map<ePOPUPTYPE, UIBasePopup*> UIManager::GetPopupContainer() const { return m_mapPopupCache; }

// Being a copy, it can be walked while popups are opened or dropped; CloseAllPopup relies on that.
std::vector<UIBasePopup*> UIManager::GetRenderList() const {
    return std::vector<UIBasePopup*>(m_dequeRenderList.begin(), m_dequeRenderList.end());
}

// ---- HUD forwarders ------------------------------------------------------------------------------

void UIManager::SetHudMode(eHUD_MOD mode) {
    if (MainHud* hud = getMainHud()) hud->SetHudMode(mode);
}

UIBaseBtn* UIManager::FindUIBtn(eUI_TYPE type) {
    MainHud* hud = getMainHud();
    return hud ? hud->FindUIBtn(type) : nullptr;
}

// Without a HUD the result is the zero point, which a caller cannot tell from a real position at
// the origin.
platform::Vec2 UIManager::GetMoveCountPosition() {
    MainHud* hud = getMainHud();
    return hud ? hud->GetMoveCountPosition() : platform::Vec2();
}

platform::Vec2 UIManager::GetMissionInfoPosition(int missionKind) {
    MainHud* hud = getMainHud();
    return hud ? hud->GetMissionInfoPosition(missionKind) : platform::Vec2();
}

platform::Vec2 UIManager::GetCoinMissionInfoPosition() {
    MainHud* hud = getMainHud();
    return hud ? hud->GetCoinMissionInfoPosition() : platform::Vec2();
}

bool UIManager::GetCheckedAllMission() {
    MainHud* hud = getMainHud();
    return hud ? hud->getCheckedAllMission() : false;
}

platform::Vec2 UIManager::GetInGameItemPosition(int tag) {
    UIBaseBtn* itemHud = FindUIBtn(UI_TYPE_INGAME_ITEM_HUD);
    if (!itemHud) return platform::Vec2();
    platform::Node* item = FindChildByTagRecursive(itemHud, tag);
    if (!item || !item->parent()) return platform::Vec2();
    // A node's position is given in its parent's space, so the parent does the conversion; that is
    // why an item without a parent was turned away above.
    return item->parent()->toWorld(item->position());
}

float UIManager::Make_Get_Action(const std::string& frameName, const platform::Vec2& pos, int kind,
                                 int count) {
    MainHud* hud = getMainHud();
    return hud ? hud->Make_GetAction(frameName, pos, kind, count) : 0.f;
}

float UIManager::Make_Get_Action(const std::string&, const platform::Color3B&, const platform::Vec2&,
                                 int, int, float) {
    return 0.f;
}

float UIManager::Make_Get_Butterfly_Action(const platform::Vec2& pos, int count, float delay) {
    MainHud* hud = getMainHud();
    return hud ? hud->Make_GetButterfly_Action(pos, count, delay) : 0.f;
}

float UIManager::Make_Get_Statue_Action(const std::string& frameName, const platform::Vec2& pos,
                                        int kind, int count, float delay) {
    MainHud* hud = getMainHud();
    return hud ? hud->Make_Get_Statue_Action(frameName, pos, kind, count, delay) : 0.f;
}

bool UIManager::fnGameUiMatch3MissionClearCoinUpdateAtMissionResult(int, bool) { return true; }

void UIManager::fnGameUiMatch3MissionClearDummyCoinUpdateAtMissionResult() {}
