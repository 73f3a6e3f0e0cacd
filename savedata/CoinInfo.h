#pragma once
// Data topic 1: the player's coins, saved under "CoinCount", with the coin button's text, which
// stays frozen while a reward flies to the HUD.
#include <functional>
#include <string>

#include "savedata/DataInfo.h"

class CoinInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "CoinInfo"; }

    void AddCoinCount(int amount) override;
    void SetCoinCount(int count) override;
    int GetCoinCount() override { return m_nCoinCount; }
    std::string GetStringCoinCount() override;
    void SetFakeCointCount(int amount) override { m_nFakeCoinCount = amount; }
    int GetFakeCointCount() override { return m_nFakeCoinCount; }

    // Re-reads "CoinCount", held to 0 and above; always true.
    bool loadCoinCount();

    // The watched action tags of the reward flights that freeze the count texts.
    enum eRewardFlightTag : int {
        FLIGHT_REWARD = 6737,
        FLIGHT_STAR_REWARD = 67371,
        FLIGHT_COIN_REWARD = 67374,
        FLIGHT_ADS_REWARD = 67375,
    };
    // Whether a reward flight with that watched tag runs: the count texts of coins, stars,
    // boosters and items ask this before they refresh. The event queue's busy tests answer,
    // unless a test installed its own answer here (a null test removes it).
    static bool IsRewardFlightRunning(eRewardFlightTag tag);
    static void SetRewardFlightTest(std::function<bool(eRewardFlightTag)> test);

private:
    CoinInfo();

    int m_nCoinCount = 0;
    int m_nFakeCoinCount = 0;
    std::string m_strCoinCount;
};
