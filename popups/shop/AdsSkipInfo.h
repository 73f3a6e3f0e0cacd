#pragma once
// Data topic 21: the no-ads state, saved under "AdsSkip" as 0 or 1 (off until it is set).
#include "savedata/DataInfo.h"

class AdsSkipInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "AdsSkipInfo"; }

    // Sets the no-ads state, writes "AdsSkip" and flushes the store.
    void SetAdsSkip(bool skip) override;
    bool GetAdsSkip() override { return m_bAdsSkip; }

private:
    AdsSkipInfo() = default;

    bool m_bAdsSkip = false;
};
