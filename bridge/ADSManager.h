#pragma once
// Asks the activity for interstitial and rewarded-video ads and remembers what the last request
// was for, so that the reward that arrives later can be granted by that purpose.

// The purpose of an ad request. 1 is never requested.
enum ADS_TYPE {
    ADS_TYPE_INTERSTITIAL = 0,   // on return from the background, after a level
    ADS_TYPE_CONTINUE = 2,       // five more moves after a failed level
    ADS_TYPE_DAILY_ADS = 3,      // the daily ads event
    ADS_TYPE_HEART_REFILL = 4,   // hearts refilled to 5
    ADS_TYPE_START_BOOSTER = 5,  // the start with an ad of the level start popup
};

class ADSManager {
public:
    // Made with a plain allocation on the first call and kept for the run.
    static ADSManager* GetInstance();
    // Frees the instance; false when none exists.
    static bool DestroyInstance();

    // Nothing when the player removed ads; otherwise remembers the purpose and asks for an
    // interstitial.
    void ShowAds_Interstitial(ADS_TYPE type);
    // Remembers the purpose and asks for a rewarded video (removed ads do not stop these).
    void ShowAds_Reward(ADS_TYPE type);
    // Does nothing.
    void tick_for_TimeCheck();

    // The purpose of the last request.
    ADS_TYPE getAdsType() const { return m_eAdsType; }

private:
    ADSManager() = default;
    static ADSManager* m_pInstance;

    ADS_TYPE m_eAdsType = ADS_TYPE_INTERSTITIAL;
};
