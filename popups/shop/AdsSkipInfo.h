#pragma once
// Data topic 21: the no-ads state and the once-a-day gate of the no-ads offer.
//
// "AdsSkip" (0 or 1) is the no-ads state, off until it is set. The offer may open at most once on
// a given day of the month: the last opening's moment and day are saved under
// "LastOpenAdsPopupTimeStamp" and "LastOpenAdsPopupdDay", and the may-open flag under
// "CanOpenAdsPopup". The flag is recomputed (never written) from the wall clock at start-up and
// on each ComputeCanOpenAdsPopup; only the day of the month is compared.
#include <cstdint>

#include "savedata/DataInfo.h"

class AdsSkipInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    // On a first launch writes the may-open flag false, then reads the four keys and recomputes
    // the flag.
    bool init() override;
    const char* typeName() const override { return "AdsSkipInfo"; }

    // Sets the no-ads state, writes "AdsSkip" and flushes the store.
    void SetAdsSkip(bool skip) override;
    bool GetAdsSkip() override { return m_bAdsSkip; }

    // Stores now and today's day of the month as the last opening; saved.
    void UpdateLastOpenAdsPopupDayTimeAndStamp() override;
    // Sets the may-open flag and saves it.
    void SetCanOpenAdsPopup(bool can) override;
    bool GetCanOpenAdsPopup() override { return m_bCanOpenAdsPopup; }
    // May open when now lies after the last opening and today's day of the month differs from it.
    void ComputeCanOpenAdsPopup() override;

private:
    AdsSkipInfo() = default;

    // One key each, read into its member as init reads it (missing keys read as 0 or false).
    void loadAdsSkip();
    void loadLastOpenAdsPopupTimeStamp();
    void loadLastOpenAdsPopupdDay();
    void loadCanOpenAdsPopup();

    bool m_bAdsSkip = false;
    std::int64_t m_nLastOpenTimeStamp = 0;
    int m_nLastOpenDay = 0;
    bool m_bCanOpenAdsPopup = false;
};
