/*
 * Fills the area map from a CSV text. init runs the base's part first and loads the table only if
 * that succeeds, so a failure of either makes it false. The map is replaced only once the text has
 * parsed.
 */
#include "savedata/AreaInfo.h"

#include <iostream>
#include <new>

#include "common/CSVReader.h"
#include "platform/files.h"
#include "platform/log.h"
#include "savedata/SavedText.h"

namespace {

const char* const kTablePath = "data/area/area.csv";

// A cell the reader gives as no text is an empty picture name.
std::string textCell(CCSVReader& reader, int row, const char* column) {
    const char* cell = reader.getDataChar(row, column);
    // Building a std::string from a null pointer is undefined, so null is turned into "" here.
    return cell ? cell : "";
}

}  // namespace

DataInfo* AreaInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) AreaInfo());
}

bool AreaInfo::init() {
    return DataInfo::init() && loadAreaInfo();
}

bool AreaInfo::loadAreaInfo() {
    const std::string text = platform::files().readText(kTablePath);
    CCSVReader reader(std::cin, ",");
    if (text.empty() || !reader.CSVRead(text.c_str())) {
        platform::log("Can't load");
        return false;
    }
    // emplace keeps an existing key's old row, so a second load needs the map emptied first.
    m_mapAreaInfo.clear();
    // Row 0 is skipped: a row count of 4 gives keys 1 to 3, whatever the Index cells hold.
    for (int row = 1; row < reader.getRowCount(); ++row) {
        tAreaInfo area;
        area.Index = truncateToInt(reader.getDataVal(row, "Index"));
        area.TaskLevel = truncateToInt(reader.getDataVal(row, "TaskLevel"));
        area.TitleName = truncateToInt(reader.getDataVal(row, "TitleName"));
        area.BodyUnlockImg = textCell(reader, row, "BodyUnlockImg");
        area.BodyLockImg = textCell(reader, row, "BodyLockImg");
        area.CatUnlockImg = textCell(reader, row, "CatUnlockImg");
        area.CatLockImg = textCell(reader, row, "CatLockImg");
        m_mapAreaInfo.emplace(row, area);  // the key is the data row's position, from 1
    }
    return true;
}
