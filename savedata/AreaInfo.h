#pragma once
// Data topic 11: the table of the home's areas from "data/area/area.csv", keyed by the row's
// position among the data rows (1 for the first), read once per run.
#include <map>

#include "savedata/DataInfo.h"

class AreaInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when the area table is missing or empty.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "AreaInfo"; }

    std::map<int, tAreaInfo> GetAreaInfo() override { return m_mapAreaInfo; }

    // Reads the table; false when the file is missing or empty.
    bool loadAreaInfo();

private:
    AreaInfo() = default;

    std::map<int, tAreaInfo> m_mapAreaInfo;
};
