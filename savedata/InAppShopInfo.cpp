#include "savedata/InAppShopInfo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <limits>
#include <new>

#include "common/CSVReader.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

const char* const kTablePath = "data/shop/shop.csv";
constexpr std::size_t kRewardListSize = 11;

int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Like the C library's atoi, without its undefined overflow.
int atoiPiece(const std::string& piece) {
    std::size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
    long long value = 0;
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i) {
        if (value < 10000000000LL) value = value * 10 + (piece[i] - '0');
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The first eleven values of a "#" list; a shorter list is filled up with 0 so that every
// reward kind can be read.
std::vector<int> parseRewardList(const char* cell) {
    std::vector<int> items;
    const std::string text = cell ? cell : "";
    std::size_t start = 0;
    while (start < text.size() && items.size() < kRewardListSize) {
        std::size_t hash = text.find('#', start);
        if (hash == std::string::npos) hash = text.size();
        items.push_back(atoiPiece(text.substr(start, hash - start)));
        start = hash + 1;
    }
    items.resize(kRewardListSize, 0);
    return items;
}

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
        pack.Items = parseRewardList(reader.getDataChar(row, "Items"));
        if (pack.IsPreView) preview.push_back(pack);
        all.push_back(std::move(pack));
    }
    std::stable_sort(preview.begin(), preview.end(), cmp);
    std::stable_sort(all.begin(), all.end(), cmp);
    return true;
}
