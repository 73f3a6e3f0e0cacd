#pragma once
// The pack grants: hands out the contents of a pack that the player took, by the pack's name, and
// starts the overlay that flies the reward to the HUD. Also grants what belongs to the player for
// good when told so by name (the pre-registration reward and the no-ads state). Plain singleton
// with no data of its own.
#include <functional>
#include <string>
#include <vector>

class MyIapListenerAndroid {
public:
    // Reward lists hold one amount per reward kind.
    static constexpr int kRewardListSize = 11;
    // Seconds between a grant and the start of its overlay.
    static constexpr float kRewardFxDelay = 0.1f;
    // The pre-registration reward's coins.
    static constexpr int kReservationCoins = 8000;

    // Made with a plain allocation on the first call and kept for the run.
    static MyIapListenerAndroid* GetInstance();

    // Grants the pack of that name: "BeginnerPack", "StarterPack", "MagicPassGoldTicket",
    // "ItemPack" and "PiggyBank" by their own rules, any other name as the shop-table pack whose
    // SDKBoxName it is (nothing when none matches). Names are compared whole and case-sensitive.
    void Buy_Inapp_Item_Success(const std::string& name);
    // Grants what the owned item of that name carries: "Reservation Reward" (8000 coins, at most
    // once under "ReservationUser"/"ReservationUser2"), "noads" and "StarterPack" (no ads).
    void Restore_Inapp_Item_recive(const std::string& name);

    // Tests only: while a recorder is set, Buy_Inapp_Item_Success hands it the pack's name and
    // grants nothing, so a test can see every buy button reach this one call. An empty function
    // restores the grants.
    static void setBuyRecorderForTest(std::function<void(const std::string&)> recorder);

private:
    MyIapListenerAndroid() = default;

    // Adds a reward list to the topics (not its hearts).
    static void grantRewardList(const std::vector<int>& items);
    // Starts, 0.1 s from now, the auto-reward overlay while a level is played, else the reward
    // overlay, with the copy of the list that overlay shows (shownRewardList).
    static void showRewardList(const std::vector<int>& items);
    // The copy of a granted list that its overlay shows: one amount per reward kind; while a
    // level is played (the auto-reward overlay) the infinite-heart time in whole minutes instead
    // of seconds. The grant itself always adds seconds.
    static std::vector<int> shownRewardList(const std::vector<int>& items, bool playing);
    // The list padded with zeros (or cut) to one amount per reward kind.
    static std::vector<int> normalized(const std::vector<int>& items);
    // Runs `fn` in a timed sequence on the root game layer after the overlay delay; nothing (a
    // log line) without a root layer.
    static void runAfterFxDelay(std::function<void()> fn);

    static MyIapListenerAndroid* m_pInstance;
    static std::function<void(const std::string&)> s_fnBuyRecorderForTest;
};
