#pragma once
// Overlay 4: the piggy bank saving the coins of a won level.
//
// Run by the board 1 s after a cleared level while the piggy bank is open: the piggy drops in, the
// level's saving (300 coins, 400 on a hard level) counts down on a coin plate, a coin flies into
// the piggy (or bounces off a full one), the bank's number counts up on the balloon, and then the
// success popup opens. This show is the only place where coins are put into the bank; the bank is
// written before the show starts, so the count-up only shows what is already saved.
//
// Invariants:
// - the bank never passes kBankLimit: a saving that would pass it is cut to reach it exactly, and a
//   full bank takes nothing (its coin bounces off);
// - from the write on, the bank holds the count-up's target, and the shown bank never passes it;
// - the count-down and the count-up are the per-frame update's two phases, never both at once;
//   each ends by itself whether or not its plate and labels could be made, so every show that
//   starts with a board ends in the success popup;
// - the pictures are made once, at creation, and reused by every show; at rest they are hidden or
//   at scale 0, so nothing shows, and the end of a show hides the overlay itself.
#include <string>

#include "fx/BaseFx.h"
#include "platform/geometry.h"

class CustomLabel;

namespace platform {
class Action;
class SpriteNode;
class TextItem;
}  // namespace platform

class SaveCoinPiggyBankFx : public BaseFx {
public:
    static constexpr const char* kSheet = "Img/popup/popup_event_piggy.plist";
    static constexpr const char* kSheetTexture = "Img/popup/popup_event_piggy.png";
    // The saving of a level and of a hard level, the bank's limit and the steps of a count.
    static constexpr int kSaving = 300;
    static constexpr int kHardSaving = 400;
    static constexpr int kBankLimit = 5000;
    static constexpr int kStepCount = 10;
    // Seconds between two steps of the count-down and of the count-up.
    static constexpr float kTickSeconds = 0.05f;
    // Where the piggy drops from and lands.
    static constexpr float kPiggyX = 780.f;
    static constexpr float kPiggyStartY = 940.f;
    static constexpr float kPiggyY = 360.f;
    // The show's timeline: the balloon and plate, then the count-down, after the piggy's entry.
    static constexpr float kBalloonDelay = 1.0f;
    static constexpr float kCountDownDelay = 0.5f;
    // The wait between the count-up's end and the success popup.
    static constexpr float kReleaseDelay = 0.5f;
    // The full bank's coin: its jump off the piggy and the sound after the bounce started.
    static constexpr float kReflectJumpX = 300.f;
    static constexpr float kReflectJumpY = -300.f;
    static constexpr float kReflectSoundDelay = 0.6f;

    static constexpr const char* kLandSound = "Cookie";
    static constexpr const char* kCoinInSound = "Coins";
    static constexpr const char* kReflectSound = "Coin_Get";

    SaveCoinPiggyBankFx();
    static SaveCoinPiggyBankFx* create();
    bool init() override;
    // Entering the scene starts the per-frame update; leaving stops it.
    void onEnter() override;
    void onExit() override;
    // The count-down and count-up phases.
    void update(float dt) override;
    const char* typeName() const override { return "SaveCoinPiggyBankFx"; }

    // Shows the saving of the level just played and writes it to the bank (see the file comment).
    void RunShowSaveCoinFx() override;

    // ---- the steps of the show ----------------------------------------------------------------
    // Sets the pictures back for a new show; false (after hiding the rays) without a board.
    virtual bool settingInfoBeforeAction();
    // The piggy's drop from `from` to `to` with its landing squash and the rays.
    virtual void spawnPiggyBank(const platform::Vec2& from, const platform::Vec2& to);
    // A curtain step of the timeline; it shows nothing.
    virtual void showCurtain();
    virtual void spawnBalloon();
    virtual void spawnReward();
    // Starts the count-down and the coin sound.
    virtual void downRewardCoinLB();
    virtual void showLightEffect();
    virtual void hideLightEffect();
    // The two rays behind the piggy grow in.
    virtual void craeteBackEffect();
    // The coin flies into the piggy, which squashes, and the count-up starts.
    virtual void getCoinAction();
    // The coin bounces off a full piggy, and the count-up starts.
    virtual void reflectCoin();
    // Starts the count-up.
    virtual void upCurrentCoinLB();
    // Opens the success popup and hides the overlay.
    virtual void fnReleaseAction();

    // ---- members no flow calls ----------------------------------------------------------------
    // A "Particles/effect_get_item.plist" burst at a sprite's centre, as its child.
    virtual void createSpawnParticle(platform::SpriteNode* sprite);
    // Three coin icons at scale 0 on the piggy.
    virtual void createfallingEffect();
    // Nothing is shown for a discount here.
    virtual void showDisCountIMG();
    // A curtain step; it shows nothing.
    virtual void hideCurtain();

    // ---- read-only views -----------------------------------------------------------------------
    int getAmount() const { return m_nAmount; }
    int getShownBank() const { return m_nShownBank; }
    int getTarget() const { return m_nTarget; }
    int getStep() const { return m_nStep; }
    bool isCountingDown() const { return m_bCountDown; }
    bool isCountingUp() const { return m_bCountUp; }
    platform::SpriteNode* getPiggy() const { return m_pPiggy; }
    platform::SpriteNode* getBalloon() const { return m_pBalloon; }
    platform::SpriteNode* getCoinPlate() const { return m_pCoinPlate; }
    platform::SpriteNode* getTopLight() const { return m_pTopLight; }
    platform::SpriteNode* getFlyingCoin() const { return m_pFlyingCoin; }
    platform::SpriteNode* getRay(int index) const { return index == 0 ? m_pRay1 : index == 1 ? m_pRay2 : nullptr; }
    CustomLabel* getBankLabel() const { return m_pBankLabel; }
    platform::TextItem* getAmountLabel() const { return m_pAmountLabel; }
    const platform::Vec2& getSlotPoint() const { return m_posSlot; }

private:
    // Whether the level just played is a hard one.
    static bool isHardLevel();
    // Writes the shown bank to the bank label, and the amount to the amount label.
    void showBank();
    void showAmount();
    // The squash of the landing (and of the coin's arrival) around the piggy's resting point.
    platform::Action* squash() const;

    platform::Size m_sizeVisible;
    platform::Vec2 m_posVisibleOrigin;
    int m_nStepCount = kStepCount;
    float m_fPiggyX = kPiggyX;
    platform::SpriteNode* m_pPiggy = nullptr;
    platform::SpriteNode* m_pBalloon = nullptr;
    platform::SpriteNode* m_pCoinPlate = nullptr;
    platform::SpriteNode* m_pTopLight = nullptr;
    platform::SpriteNode* m_pFlyingCoin = nullptr;
    platform::SpriteNode* m_pRay1 = nullptr;
    platform::SpriteNode* m_pRay2 = nullptr;
    CustomLabel* m_pBankLabel = nullptr;
    platform::TextItem* m_pAmountLabel = nullptr;
    platform::Vec2 m_posSlot;
    platform::Vec2 m_posControl1;
    platform::Vec2 m_posControl2;
    int m_nAmount = 0;
    int m_nShownBank = 0;
    int m_nTarget = 0;
    int m_nStep = 0;
    bool m_bCountDown = false;
    bool m_bCountUp = false;
    float m_fTickTime = 0.f;
};
