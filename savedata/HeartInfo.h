#pragma once
// Data topic 0: the hearts. For now the heart count, saved under "HeartCount" (5 on a first
// launch), and the stored moments of the next heart and of the end of infinite hearts.
#include "savedata/DataInfo.h"

class HeartInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "HeartInfo"; }

    void AddHeartCount(int count) override;
    void SetHeartCount(int count) override;
    int GetHeartCount() override { return m_nHeartCount; }

private:
    HeartInfo() = default;

    // Writes the heart count and flushes the store.
    void saveHeartCount();

    int m_nHeartChargeTimeStamp = 0;
    int m_nHeartInfTimeStamp = 0;
    int m_nHeartCount = 5;
};
