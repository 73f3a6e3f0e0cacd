/*
 * Turns the shop table into tInAppItem records during init and keeps them sorted for
 * GetInAppShopItems. The base set-up has to succeed before the table is read, and a failed read
 * makes init fail too. MyIapListenerAndroid later finds a pack in the full list by its SDKBoxName.
 */
#include "savedata/InAppShopInfo.h"

#include <algorithm>
#include <iostream>
#include <new>

#include "common/CSVReader.h"
#include "platform/files.h"
#include "platform/log.h"
#include "savedata/SavedText.h"

namespace {

const char* const kTablePath = "data/shop/shop.csv";
constexpr std::size_t kRewardListSize = 11;

std::string textCell(CCSVReader& reader, int row, const char* column) {
    const char* cell = reader.getDataChar(row, column);
    return cell ? cell : "";
}

}  // namespace

DataInfo* InAppShopInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) InAppShopInfo());
}

bool InAppShopInfo::init() {
    return DataInfo::init() && loadInAppShopData();
}

bool InAppShopInfo::loadInAppShopData() {
    const std::string text = platform::files().readText(kTablePath);
    CCSVReader reader(std::cin, ",");
    if (text.empty() || !reader.CSVRead(text.c_str())) {
        platform::log("Can't load shop");
        return false;
    }
    // Both references stay valid while the second key is added, since std::map does not move its
    // elements. The lists are appended to and not emptied first, so a second call would repeat
    // every pack.
    std::vector<tInAppItem>& preview = m_mapInAppItems[true];
    std::vector<tInAppItem>& all = m_mapInAppItems[false];
    for (int row = 1; row < reader.getRowCount(); ++row) {
        tInAppItem pack;
        pack.Index = truncateToInt(reader.getDataVal(row, "Index"));
        pack.SortIndex = truncateToInt(reader.getDataVal(row, "SortIndex"));
        pack.IsPreView = reader.getDataVal(row, "IsPreView") != 0.0;
        pack.IsBig = reader.getDataVal(row, "IsBig") != 0.0;
        pack.TitleImg = textCell(reader, row, "TitleImg");
        pack.BodyImg = textCell(reader, row, "BodyImg");
        pack.TitleName = truncateToInt(reader.getDataVal(row, "TitleName"));
        pack.Best = reader.getDataVal(row, "Best") != 0.0;
        pack.SDKBoxName = textCell(reader, row, "SDKBoxName");
        pack.Items = readPaddedHashList(reader.getDataChar(row, "Items"), kRewardListSize);
        // The preview copy has to come first, because the move below takes the pack's strings and
        // reward list away.
        if (pack.IsPreView) preview.push_back(pack);
        all.push_back(std::move(pack));
    }
    // Packs with an equal SortIndex keep their row order from the table.
    std::stable_sort(preview.begin(), preview.end(), cmp);
    std::stable_sort(all.begin(), all.end(), cmp);
    return true;
}
