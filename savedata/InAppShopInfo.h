#pragma once
// Data topic 7: the shop packs of "data/shop/shop.csv" in two lists ordered by sort index: the
// preview list (key true) and every pack (key false). Read once per run.
#include <map>
#include <vector>

#include "savedata/DataInfo.h"

class InAppShopInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when the shop table is missing or empty.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "InAppShopInfo"; }

    std::map<bool, std::vector<tInAppItem>> GetInAppShopItems() override { return m_mapInAppItems; }

    // Reads the table; false when the file is missing or empty.
    bool loadInAppShopData();

    // The packs' order: ascending sort index.
    static bool cmp(const tInAppItem& a, const tInAppItem& b) { return a.SortIndex < b.SortIndex; }

private:
    InAppShopInfo() = default;

    std::map<bool, std::vector<tInAppItem>> m_mapInAppItems;
};
