#pragma once
// The base of every full-screen overlay. It declares one show operation per overlay kind, in a
// fixed slot order, each empty by default (the one with a result returns 0); each overlay class
// overrides the one of its kind and declares its further operations after these fifteen. The base
// holds no state that anything reads, apart from the test hook that makes one initialisation fail.
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/node.h"
#include "savedata/DataInfo.h"

namespace platform {
class TextItem;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class MainHud;

class BaseFx : public platform::Node {
public:
    // What the fly-home overlay (3) brings home.
    enum eGetHomeFxInfo : int {
        GET_HOME_FX_STAR = 0,
        GET_HOME_FX_PROPELLER_BLOCK = 1,
        GET_HOME_FX_PROPELLER_ITEM = 2,
        GET_HOME_FX_MAGIC_PASS = 3,
    };

    // The tag of a show that keeps the home event queue waiting while it runs anywhere under an
    // overlay (the queue's popup-action tag, EventManager::kTagPopupAction).
    static constexpr int kBusyTag = 5585;

    // The burst that marks where a flown item arrives.
    static constexpr const char* kArriveParticle = "Particles/result.plist";
    static constexpr float kArriveParticleScale = 0.5f;

    BaseFx();
    ~BaseFx() override;

    static BaseFx* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    const char* typeName() const override { return "BaseFx"; }

    // ---- the show operations, in slot order -------------------------------------------------
    // 1. The task button's unlock (overlay 0).
    virtual void RunFxUnlockTaskBtn(platform::ui::PushButton* first, platform::ui::PushButton* second,
                                    platform::ui::PushButton* third, const int& value);
    // 2. Reveals the non-zero positions of a reward list (eleven counts by reward kind) and flies
    //    them to the HUD after a tap (overlay 1).
    virtual void RunShowRewardFx(const std::vector<int>& rewards);
    // 3. A "Tap to continue" label (overlays 2 and 15).
    virtual void RunShowContinueLabel();
    // 4. A star or an event's progress flying to the home HUD (overlay 3).
    virtual void RunShowGetHomeFx(eGetHomeFxInfo kind);
    // 5. The piggy bank saving the coins of a won level (overlay 4).
    virtual void RunShowSaveCoinFx();
    // 6. The piggy bank paying out the amount (overlay 5).
    virtual void RunShowPayPiggyBankFx(int amount);
    // 7. The same reveal as RunShowRewardFx, flown home without a tap (overlay 6).
    virtual void RunShowAutoRewardFx(const std::vector<int>& rewards);
    // 8. A magic pass item flying from a node's point (overlay 8).
    virtual void RunMagicPassRewardFx(platform::Node* node, int count, const platform::Vec2& point,
                                      DataInfo::eRewardItemKind kind);
    // 9. The magic pass's gold track being unlocked (overlay 9).
    virtual void RunMagicPassTicketUnlockFx();
    // 10. The booster draw that a rewarded video grants at the level start (overlay 10).
    virtual void RunShowAdsBoosterFx();
    // 11. The magic pass's lock opening; returns its length (overlay 11; 0 here).
    virtual float RunFxUnlockMagicPassLockBtn(float delay);
    // 12. The room-complete reward box (overlay 12).
    virtual void RunSceneCompleteFx(const std::vector<int>& rewards);
    // 13. The task streak flying from a point between two buttons (overlay 13).
    virtual void RunFxTaskParticle(const platform::Vec2& point, platform::ui::PushButton* from,
                                   platform::ui::PushButton* to);
    // 14. The coins of a won level flown to the home HUD (overlay 14).
    virtual void RunShowCoinHomeRewardFx(int coins);
    // 15. The pre-registration gift (overlay 16).
    virtual void RunShowPreRegistrationRewardFx(const std::vector<int>& rewards);

    // The HUD, through the popup manager; null without either.
    static MainHud* mainHud();

    // Adds the arrival burst (kArriveParticle at kArriveParticleScale) at `point` on the overlay;
    // it removes itself once it has finished, so the long-lived overlays keep no spent bursts.
    void createArriveParticle(const platform::Vec2& point);

    // Test hook: the next initialisation of an overlay fails (once), so that the layer's
    // handling of an overlay that cannot be made can be exercised.
    static void failNextInitForTest(bool fail) { s_bFailNextInit = fail; }

protected:
    // What the overlays' shows share.
    // Plays a sound effect with the shows' 150 ms minimum interval.
    static void playShowSound(const char* name);
    // A centred label in the current language's font; when that font file cannot be read the
    // label is made with the system font of the same name (logged with `who`), so the count is
    // still shown.
    static platform::TextItem* makeShowLabel(const std::string& text, float size, const char* who);
    // Installs once a one-by-one touch listener that never swallows, registered with the overlay's
    // scene-graph priority, that hands each phase to the four handlers below.
    void installTouchListener();
    // Unregisters and drops that listener (a later installTouchListener makes a new one).
    void removeTouchListener();
    // Installs once a keyboard listener with the overlay's scene-graph priority that hands each
    // released key to onKeyReleased; it never stops the event, so other listeners hear the key.
    void installKeyListener();
    // Unregisters and drops that listener.
    void removeKeyListener();
    // The touch handlers of an overlay that listens (installTouchListener); the base claims no
    // touch and does nothing.
    virtual bool onTouchBegan(platform::Touch& touch);
    virtual void onTouchEnded(platform::Touch& touch);
    virtual void onTouchMoved(platform::Touch& touch);
    virtual void onTouchCancelled(platform::Touch& touch);
    // The key handler of an overlay that listens (installKeyListener); the base does nothing.
    virtual void onKeyReleased(int code, platform::KeyEvent& event);

private:
    static bool s_bFailNextInit;
    platform::Ref<platform::TouchListener> m_pTouchListener;
    platform::Ref<platform::KeyListener> m_pKeyListener;
};
