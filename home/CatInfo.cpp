// Data topic 10: reads the cat's three tables and answers the cat's look-ups on them.
//
// Cells are found by their header name. Numbers are the reader's number truncated toward 0, flags
// are numbers other than 0, lists are "#"-separated pieces read like atoi, points are the first
// two numbers of a list and polygons are back-to-back "(x#y)" groups. Malformed cells never read
// past what they hold: a polygon keeps the vertices before its first bad group, a point of fewer
// than two numbers is empty, a weight list shorter than its destination list leaves the extra
// destinations without a rule, and a cell the reader has no text for is empty. Each of these is
// logged once, with the file and the data row.
#include "home/CatInfo.h"

#include <cstddef>
#include <iostream>
#include <limits>
#include <new>
#include <string>

#include "common/CSVReader.h"
#include "platform/log.h"
#include "savedata/SavedText.h"

namespace {

const char* const kMoveRulePath = "data/Cat/Cat_Move_Main_Rule.csv";
const char* const kSubPointPrefix = "data/Cat/Cat_Move_Sub_Point_Room";
const char* const kSubPointSuffix = ".csv";
const char* const kActionRulePath = "data/Cat/Cat_Action_Rule.csv";

constexpr int kFirstRoom = 1;
constexpr int kLastRoom = 7;
// A point and a polygon vertex are the first two numbers of their list.
constexpr std::size_t kPointNumbers = 2;
// A list cell keeps every one of its pieces.
constexpr std::size_t kAllListPieces = std::numeric_limits<std::size_t>::max();
// A walk-area vertex at this table height stays on the floor line whatever the room's scale.
constexpr float kFloorY = 20.f;
constexpr char kGroupOpen = '(';
constexpr char kGroupClose = ')';

// One data row of one table, for reading its cells and naming it in log lines.
struct RowCells {
    CCSVReader& reader;
    const std::string& path;
    int row;

    int number(const char* column) const { return truncateToInt(reader.getDataVal(row, column)); }
    bool flag(const char* column) const { return reader.getDataVal(row, column) != 0.0; }

    // A cell the reader has no text for (a missing column, or "-1") reads as the empty text.
    std::string text(const char* column) const {
        const char* cell = reader.getDataChar(row, column);
        if (cell) return cell;
        platform::log("[CatInfo] %s row %d: no text under \"%s\", read as empty", path.c_str(), row, column);
        return std::string();
    }

    std::vector<int> list(const char* column) const { return readHashList(text(column), kAllListPieces); }

    // The list as a point; empty (false) when the cell is empty, and also when it holds fewer
    // than two numbers, which is logged.
    bool point(const char* column, platform::Vec2& out) const {
        const std::vector<int> values = list(column);
        if (values.empty()) return false;
        if (values.size() < kPointNumbers) {
            platform::log("[CatInfo] %s row %d: \"%s\" holds fewer than two numbers, read as empty", path.c_str(),
                          row, column);
            return false;
        }
        out = platform::Vec2(static_cast<float>(values[0]), static_cast<float>(values[1]));
        return true;
    }

    // Back-to-back "(" list ")" groups, one vertex each. The first group that does not start the
    // rest of the text, has no ")" or holds fewer than two numbers ends the polygon (logged).
    std::vector<platform::Vec2> polygon(const char* column) const {
        std::vector<platform::Vec2> vertices;
        std::string rest = text(column);
        while (!rest.empty()) {
            const std::size_t close = rest.find(kGroupClose);
            std::vector<int> values;
            if (rest[0] == kGroupOpen && close != std::string::npos) {
                values = readHashList(rest.substr(1, close - 1), kAllListPieces);
            }
            if (values.size() < kPointNumbers) {
                platform::log("[CatInfo] %s row %d: \"%s\" has a malformed group at \"%s\", %zu vertices kept",
                              path.c_str(), row, column, rest.c_str(), vertices.size());
                break;
            }
            vertices.emplace_back(static_cast<float>(values[0]), static_cast<float>(values[1]));
            rest.erase(0, close + 1);
        }
        return vertices;
    }
};

// Reads the table at `path` into `reader`; false (logged) when the file is missing or empty.
bool openTable(CCSVReader& reader, const std::string& path) {
    if (!reader.openFile(path.c_str())) {
        platform::log("Can't load %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

DataInfo* CatInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) CatInfo());
}

bool CatInfo::init() {
    return DataInfo::init() && loadCatMoveRule() && loadCatSubPoint() && loadCatActionRule();
}

bool CatInfo::loadCatMoveRule() {
    const std::string path = kMoveRulePath;
    CCSVReader reader(std::cin, ",");
    if (!openTable(reader, path)) return false;
    for (int row = 1; row < reader.getRowCount(); ++row) {
        const RowCells cells{reader, path, row};
        tCatMoveRuleTable rule;
        rule.Index = cells.number("Index");
        rule.TaskLevel = cells.number("TaskLevel");
        rule.Polygon = cells.polygon("Polygon");
        m_mapCatMoveRuleTable.emplace(row, std::move(rule));
    }
    return true;
}

bool CatInfo::loadCatSubPoint() {
    for (int room = kFirstRoom; room <= kLastRoom; ++room) {
        const std::string path = kSubPointPrefix + std::to_string(room) + kSubPointSuffix;
        CCSVReader reader(std::cin, ",");
        if (!openTable(reader, path)) return false;
        std::vector<tCatPointTable>& points = m_mapCatPointTable[room];
        for (int row = 1; row < reader.getRowCount(); ++row) {
            const RowCells cells{reader, path, row};
            tCatPointTable point;
            point.Index = cells.number("Index");
            point.Unlock = cells.number("Unlock");
            point.Percent = cells.number("Percent");
            point.EnableInteract = cells.flag("EnableInteract");
            point.IsSpecial = cells.flag("IsSpecial");
            // A row without a spot ends the room's list.
            if (!cells.point("Point", point.Point)) break;
            point.EnableState = cells.list("EnableState");
            if (!cells.point("Position", point.Position)) break;
            points.push_back(std::move(point));
        }
    }
    return true;
}

bool CatInfo::loadCatActionRule() {
    const std::string path = kActionRulePath;
    CCSVReader reader(std::cin, ",");
    if (!openTable(reader, path)) return false;
    for (int row = 1; row < reader.getRowCount(); ++row) {
        const RowCells cells{reader, path, row};
        const int state = cells.number("State");
        const std::vector<int> dst = cells.list("Dst");
        const std::vector<int> percent = cells.list("Percent");
        std::map<int, int>& rules = m_mapCatActionRule[state];
        if (percent.size() < dst.size()) {
            platform::log("[CatInfo] %s row %d: %zu weights for %zu destinations, the rest get no rule",
                          path.c_str(), row, percent.size(), dst.size());
        }
        for (std::size_t j = 0; j < dst.size() && j < percent.size(); ++j) rules.emplace(dst[j], percent[j]);
    }
    return true;
}

float CatInfo::transformX(float x) const {
    return m_fSceneScale * x / m_fScaleOriginOffsetX - m_fWidthLength * 0.5f;
}

// The y axis is measured in the same units as x, so it too is divided by the x origin value.
float CatInfo::transformY(float y) const {
    return m_fSceneScale * y / m_fScaleOriginOffsetX - m_fHeightLength * 0.5f;
}

std::map<int, int> CatInfo::GetCatActionRuleOfState(int state) {
    const auto it = m_mapCatActionRule.find(state);
    return it != m_mapCatActionRule.end() ? it->second : std::map<int, int>();
}

std::vector<platform::Vec2> CatInfo::GetCatMovePolygon(int key) {
    const auto it = m_mapCatMoveRuleTable.find(key);
    if (it == m_mapCatMoveRuleTable.end()) return {};
    std::vector<platform::Vec2> polygon = it->second.Polygon;
    for (platform::Vec2& vertex : polygon) {
        vertex.y = vertex.y == kFloorY ? kFloorY : transformY(vertex.y);
        vertex.x = transformX(vertex.x);
    }
    return polygon;
}

std::vector<DataInfo::tCatPointTable> CatInfo::GetCatPoint(int room) {
    const auto it = m_mapCatPointTable.find(room);
    if (it == m_mapCatPointTable.end()) return {};
    std::vector<tCatPointTable> points = it->second;
    for (tCatPointTable& point : points) {
        point.Point = platform::Vec2(transformX(point.Point.x), transformY(point.Point.y));
        point.Position = platform::Vec2(transformX(point.Position.x), transformY(point.Position.y));
    }
    return points;
}
