#pragma once
// Overlay 1: the reward reveal, and the shared base of the other two reveals (overlays 6 and 16).
//
// A show takes a vector of eleven counts by DataInfo::eRewardItemKind (a shorter vector counts the
// rest as 0), makes one icon per non-zero kind (made in the order 0, 1, 3-9, 2, 10, placed by kind
// number), raises it from the bottom centre into its place over the dark back and lets it float
// until the player taps, slides or presses the back key; then each icon flies to the HUD button
// that holds its kind and removes itself. The overlay grants nothing and writes no data topic.
//
// Invariants: entry k of the item vector is (k, icon of kind k or null) and the count vector is a
// copy of the shown vector, both eleven long once a show started; the icons are owned by the node
// tree (the vector only refers to them); the floating action carries floatingTag(), which holds
// the home event queue while the icons wait; every place list has eleven places, so every icon
// gets one and flies.
#include <string>
#include <utility>
#include <vector>

#include "fx/BaseFx.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/object.h"
#include "savedata/DataInfo.h"

class CustomLabel;

namespace platform {
class Action;
class SpriteNode;
}  // namespace platform

class RewardFx : public BaseFx {
public:
    // The number of reward kinds of a reward vector.
    static constexpr int kRewardKinds = 11;
    using tRewardItem = std::pair<DataInfo::eRewardItemKind, platform::SpriteNode*>;

    static RewardFx* create();
    bool init() override;
    // Installs the touch and key listeners (not swallowing) / removes them.
    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "RewardFx"; }

    void RunShowRewardFx(const std::vector<int>& rewards) override;

    bool onTouchBegan(platform::Touch& touch) override;
    void onTouchEnded(platform::Touch& touch) override;
    void onTouchMoved(platform::Touch& touch) override;
    void onTouchCancelled(platform::Touch& touch) override;
    void onKeyReleased(int code, platform::KeyEvent& event) override;

    // Flies one revealed icon to its target after `delay` seconds; run by the queued home events.
    virtual void moveRewardItems(DataInfo::eRewardItemKind kind, platform::SpriteNode* icon, float delay);
    void setEnableTouch(bool enable);
    void showContinueLabel(bool show);
    void createSpawnRewardItemParticle(platform::Node* node);
    void createSpawnRewardItemParticle_Small(platform::Node* node);
    void initContinueLabel();
    void showBackBG(bool show);

    // Read-only views for the callers' checks.
    bool getEnableTouch() const { return m_bEnableTouch; }
    bool getSceneCompleteSpine() const { return m_bSceneCompleteSpine; }
    CustomLabel* getContinueLabel() const { return m_pContinueLabel; }
    const std::vector<int>& getRewardCounts() const { return m_vecRewardCount; }
    const std::vector<tRewardItem>& getRewardItems() const { return m_vecRewardItem; }

    RewardFx();

protected:
    RewardFx(float continueFontSize, const platform::Vec2& countLabel);

    // ---- the shared steps -------------------------------------------------------------------
    // Empties the vectors, shows the dark back, makes, places and raises the icons and starts
    // their floating; returns the number of icons made.
    int revealRewards(const std::vector<int>& rewards);
    // The tap: hides the dark back and the label, lifts the room-complete box away and queues one
    // flight event per icon. Does nothing unless the tap is enabled.
    void continueReveal();
    // The flight of one icon to `button`'s world point after `delay`; `tag` marks the sequence
    // (kNoTag for none). A null button leaves the icon where it is.
    void flyIcon(platform::SpriteNode* icon, platform::Node* button, float delay, int tag);
    // The visible centre x and the row y of a layout fraction.
    platform::Vec2 place(int column, int row, float lift) const;
    // Whether the board is being played.
    static bool isInPlay();
    // The HUD button of a kind at home.
    static platform::Node* homeTarget(int kind);

    // ---- what the reveals do differently ----------------------------------------------------
    virtual bool writesRevealLog() const { return true; }
    virtual std::string iconFrame(int kind) const;
    virtual std::string countLabelText(int kind, int count) const;
    virtual platform::Vec2 countLabelPosition(int kind, platform::SpriteNode* icon) const;
    virtual bool countLabelShadow() const { return true; }
    virtual bool namesCoinLabel() const { return true; }
    virtual bool setsDrawOrder() const { return true; }
    virtual bool looksAtSceneComplete() const { return true; }
    // The places for `count` icons (eleven of them, or one for a single icon).
    virtual std::vector<platform::Vec2> placeOrder(int count, float lift) const;
    // What each label does after its icon's rise (the coin count-up here).
    virtual platform::Action* labelAfterRise(int kind, float riseLength) const;
    virtual int floatingTag() const;
    // The tag of the flight event's action and of the flight (kNoTag: untagged, second slot).
    virtual int flightTag() const;
    // The target of a kind, at home or in play.
    virtual platform::Node* targetButton(int kind) const;
    // Steps 8 and 9: what happens once the icons are on their way (`icons` of them).
    virtual void finishReveal(int icons);
    // Extra hiding at the tap (the title of overlay 16).
    virtual void onContinue() {}

    float m_fContinueFontSize = 50.f;
    platform::Size m_sizeVisible;
    platform::Vec2 m_posVisibleOrigin;
    platform::Vec2 m_posContinueLabel;
    float m_fLayoutX[5] = {};
    float m_fLayoutY[5] = {};
    platform::Vec2 m_posItemStart;
    float m_fItemScale = 0.5f;
    platform::Vec2 m_posCountLabel;
    float m_fSceneCompleteLift = 50.f;
    std::vector<int> m_vecRewardCount;
    std::vector<tRewardItem> m_vecRewardItem;
    CustomLabel* m_pContinueLabel = nullptr;
    bool m_bEnableTouch = false;
    bool m_bSceneCompleteSpine = false;

private:
    void removeListeners();
};
