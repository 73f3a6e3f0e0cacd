#pragma once
// Asks the activity for interstitial and rewarded-video ads and remembers what the last request
// was for, so that the reward that arrives later can be granted by that purpose. A rewarded-video
// request stays pending until its reward is taken: a reward that arrives without a pending request
// (unsolicited, or a second report of the same video) grants nothing.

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
    // interstitial. The interstitial is then the last request: a rewarded video still pending is
    // no longer awaited.
    void ShowAds_Interstitial(ADS_TYPE type);
    // Remembers the purpose, marks the request pending and asks for a rewarded video (removed ads
    // do not stop these). A second request before the reward replaces the purpose.
    void ShowAds_Reward(ADS_TYPE type);
    // True when a rewarded-video request waits for its reward.
    bool isRewardPending() const { return m_bRewardPending; }
    // Checks and clears the pending request in one step: true (and no longer pending) when a
    // rewarded video was awaited, false when none was. The purpose stays readable.
    bool TakePendingReward();
    // Does nothing.
    void tick_for_TimeCheck();

    // The purpose of the last request.
    ADS_TYPE getAdsType() const { return m_eAdsType; }

private:
    ADSManager() = default;
    static ADSManager* m_pInstance;

    ADS_TYPE m_eAdsType = ADS_TYPE_INTERSTITIAL;
    bool m_bRewardPending = false;
};
