// The text rules of the level files: lines, fields, counted sections and 9 x 9 grids.
//
// A reader holds the unread rest of the text and works on one current line:
// - consuming a line removes the rest up to and including its first LF (nothing without an LF);
// - the current line is the rest up to its first LF minus the one character before that LF (the
//   CR of CR LF; an LF-only line loses its last real character), or the whole rest without LF.
// A field is the current line up to its first tab (both removed); a line without a tab is its own
// last field and stays as it is, so every further field taken from it is that same text again.
// Numbers read like the C library's atoi (white space, sign, digits), saturating at the int32
// range instead of overflowing.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "level/CMapParser.h"
#include "platform/log.h"

namespace {

constexpr std::string_view kAreaLabel = "Area\t";
constexpr std::string_view kMaskLabel = "Area_Mask_Total";
constexpr std::string_view kCreateLabel = "Area_Block_Create_Total";
constexpr std::string_view kConnectLabel = "Area_Block_Connect_Total";
constexpr std::string_view kGateLabel = "Area_Block_Box_Total";
constexpr std::string_view kMissionLabel = "Target_Type_0";
constexpr std::string_view kSettingsLabel = "Block_Kind_Count";
constexpr std::string_view kAreaTotalLabel = "Area_Total";
constexpr std::string_view kBottomTag = "[Bottom]";
constexpr std::string_view kTopTag = "[Top]";
// Block code and weight pairs taken for every create point.
constexpr int kCreatePairs = 5;

bool contains(std::string_view line, std::string_view label) {
    return line.find(label) != std::string_view::npos;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::int32_t readInt(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > static_cast<std::int64_t>(INT32_MAX) + 1) value = static_cast<std::int64_t>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// The number behind a label that begins its line: what follows the label and the tab behind it.
std::int32_t numberAfter(std::string_view line, std::string_view label) {
    const std::size_t skip = label.size() + 1;
    return line.size() > skip ? readInt(line.substr(skip)) : 0;
}

class TextCursor {
public:
    explicit TextCursor(std::string_view text) : m_rest(text) {}

    bool hasLineEnd() const { return m_rest.find('\n') != std::string_view::npos; }
    void consume() {
        const std::size_t lf = m_rest.find('\n');
        if (lf != std::string_view::npos) m_rest.remove_prefix(lf + 1);
    }
    std::string_view line() const {
        const std::size_t lf = m_rest.find('\n');
        if (lf == std::string_view::npos) return m_rest;
        return m_rest.substr(0, lf == 0 ? 0 : lf - 1);
    }

private:
    std::string_view m_rest;
};

class Fields {
public:
    explicit Fields(std::string_view line) : m_line(line) {}

    std::string_view take() {
        const std::size_t tab = m_line.find('\t');
        if (tab == std::string_view::npos) {
            m_last = true;
            return m_line;
        }
        const std::string_view field = m_line.substr(0, tab);
        m_line.remove_prefix(tab + 1);
        m_last = false;
        return field;
    }
    std::int32_t takeInt() { return readInt(take()); }
    // The field taken last was the last of its line.
    bool wasLast() const { return m_last; }

private:
    std::string_view m_line;
    bool m_last = false;
};

// Area `index` of a file: the list's entry (made when the list is shorter), or the scratch area
// for an area beyond the most a level may hold, so that its lines are still taken by the rules.
MapData& areaFor(CMapParser::AreaList& areas, int index, MapData& scratch, const char* file) {
    if (index >= kMapMaxAreas) {
        if (index == kMapMaxAreas) {
            platform::log("[CMapParser] %s text: more than %d areas; area %d and later dropped", file,
                          kMapMaxAreas, index);
        }
        scratch = MapData();
        return scratch;
    }
    while (static_cast<int>(areas.size()) <= index) areas.push_back(std::make_unique<MapData>());
    if (!areas[static_cast<std::size_t>(index)]) areas[static_cast<std::size_t>(index)] = std::make_unique<MapData>();
    return *areas[static_cast<std::size_t>(index)];
}

// Consumes a line and tests the new current line for the label; the number of entries that
// follow (0 when the label is missing or the count below 1), bounded by the section limit.
int sectionCount(TextCursor& cur, std::string_view label, int area) {
    cur.consume();
    const std::string_view line = cur.line();
    if (!contains(line, label)) return 0;
    const std::int32_t count = numberAfter(line, label);
    if (count < 1) return 0;
    if (count > kMapMaxSectionEntries) {
        platform::log("[CMapParser] area %d: %.*s of %d is more than %d; %d entries read", area,
                      static_cast<int>(label.size()), label.data(), count, kMapMaxSectionEntries,
                      kMapMaxSectionEntries);
        return kMapMaxSectionEntries;
    }
    return count;
}

void readMask(TextCursor& cur, MapData& area, int areaNo) {
    const int count = sectionCount(cur, kMaskLabel, areaNo);
    for (int i = 0; i < count; ++i) {
        cur.consume();
        Fields f(cur.line());
        f.take();  // index
        const int r1 = f.takeInt();
        const int c1 = f.takeInt();
        const int r2 = f.takeInt();
        const int c2 = f.takeInt();
        if (!MapCellInRange(r1, c1) || !MapCellInRange(r2, c2)) {
            platform::log("[CMapParser] area %d: mask rectangle rows %d-%d, columns %d-%d is off the board; dropped",
                          areaNo, r1, r2, c1, c2);
            continue;
        }
        if (r1 > r2 || c1 > c2) continue;
        for (int r = r1; r <= r2; ++r) {
            for (int c = c1; c <= c2; ++c) area.MaskLayer[MapCellIndex(r, c)] = 1;
        }
    }
}

void readCreatePoints(TextCursor& cur, MapData& area, int areaNo) {
    const int count = sectionCount(cur, kCreateLabel, areaNo);
    for (int i = 0; i < count; ++i) {
        cur.consume();
        Fields f(cur.line());
        f.take();  // index
        const int row = f.takeInt();
        const int col = f.takeInt();
        MapCreateRate rate;
        int dropped = 0;
        for (int p = 0; p < kCreatePairs; ++p) {
            const std::int32_t code = f.takeInt();
            const std::int32_t weight = f.takeInt();
            if (code < 0 || code > kMapMaxBlockCode || weight < 0 || weight > kMapMaxCreateWeight) {
                ++dropped;
                continue;
            }
            rate.emplace(code, weight);  // a repeated code keeps its first weight
        }
        if (!MapCellInRange(row, col)) {
            platform::log("[CMapParser] area %d: create point at row %d, column %d is off the board; dropped",
                          areaNo, row, col);
            continue;
        }
        if (dropped > 0) {
            platform::log("[CMapParser] area %d: create point at row %d, column %d: %d weight pair(s) out of "
                          "range (code 0-%d, weight 0-%d) dropped",
                          areaNo, row, col, dropped, kMapMaxBlockCode, kMapMaxCreateWeight);
        }
        area.CreatePoint.emplace_back(static_cast<float>(col), static_cast<float>(row));
        area.CreatePointRate.push_back(std::move(rate));
    }
}

void readConnections(TextCursor& cur, MapData& area, int areaNo) {
    const int count = sectionCount(cur, kConnectLabel, areaNo);
    for (int i = 0; i < count; ++i) {
        cur.consume();
        Fields f(cur.line());
        f.take();  // index
        MapConnectPoint p;
        p.SourceArea = f.takeInt();
        p.SourceRow = f.takeInt();
        p.SourceCol = f.takeInt();
        p.TargetArea = f.takeInt();
        p.TargetRow = f.takeInt();
        p.TargetCol = f.takeInt();
        const bool areasOk = p.SourceArea >= 0 && p.SourceArea < kMapMaxAreas && p.TargetArea >= 0 &&
                             p.TargetArea < kMapMaxAreas;
        if (!areasOk || !MapCellInRange(p.SourceRow, p.SourceCol) || !MapCellInRange(p.TargetRow, p.TargetCol)) {
            platform::log("[CMapParser] area %d: connection from area %d row %d column %d to area %d row %d "
                          "column %d is out of range; dropped",
                          areaNo, p.SourceArea, p.SourceRow, p.SourceCol, p.TargetArea, p.TargetRow, p.TargetCol);
            continue;
        }
        area.ConnectPoint.push_back(p);
    }
}

void readOutGates(TextCursor& cur, MapData& area, int areaNo) {
    const int count = sectionCount(cur, kGateLabel, areaNo);
    for (int i = 0; i < count; ++i) {
        cur.consume();
        Fields f(cur.line());
        f.take();  // index
        const int row = f.takeInt();
        const int col = f.takeInt();
        if (!MapCellInRange(row, col)) {
            platform::log("[CMapParser] area %d: out gate at row %d, column %d is off the board; dropped", areaNo,
                          row, col);
            continue;
        }
        area.OutGatePoint.emplace_back(static_cast<float>(col), static_cast<float>(row));
    }
}

// Nine lines, row 8 first; field c of a line is column c; every value kept as its low 8 bits.
void readGrid(TextCursor& cur, std::uint8_t (&grid)[kMapCells]) {
    for (int row = kMapRows - 1; row >= 0; --row) {
        cur.consume();
        Fields f(cur.line());
        for (int col = 0;; ++col) {
            const std::int32_t value = f.takeInt();
            if (col < kMapColumns) grid[MapCellIndex(row, col)] = static_cast<std::uint8_t>(value);
            if (f.wasLast()) break;
        }
    }
}

void readMissions(std::string_view line, MapDataLight& header) {
    Fields f(line);
    std::int32_t kind = 0;
    for (int pos = 0;; ++pos) {
        const std::int32_t value = f.takeInt();
        if (pos % 2 == 0) {
            kind = value;
        } else {
            header.Target_Type.push_back(kind);
            header.Target_Count.push_back(value);
        }
        if (f.wasLast()) {
            if (pos % 2 == 0) {
                platform::log("[CMapParser] mission line: kind %d has no target count; dropped", kind);
            }
            break;
        }
    }
}

void readSettings(std::string_view line, MapDataLight& header) {
    Fields f(line);
    header.Block_Kind_Count = f.takeInt();
    header.Move_Count = f.takeInt();
    header.Rank_Score_1 = f.takeInt();
    header.Rank_Score_2 = f.takeInt();
    header.Rank_Score_3 = f.takeInt();
    header.Use_BalloonPercent = 0;
    header.Use_CoinPercent = 0;
    if (f.wasLast()) return;
    header.Use_BalloonPercent = f.takeInt();
    if (f.wasLast()) return;
    header.Use_CoinPercent = f.takeInt();
}

}  // namespace

std::string_view CMapParser::TextOf(const unsigned char* buffer, std::size_t length) {
    if (!buffer) return {};
    const char* text = reinterpret_cast<const char*>(buffer);
    const std::size_t end = std::find(text, text + length, '\0') - text;
    return std::string_view(text, end);
}

bool CMapParser::IsLevelText(eTextKind kind, std::string_view text, const std::string& name) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) {
            platform::log("[CMapParser] %s is not a level text: control byte 0x%02X at offset %zu", name.c_str(),
                          c, i);
            return false;
        }
    }
    // The label every file of the kind holds: the area lines, or the mission header of a top file.
    const std::string_view label = kind == eTextKind::Top ? kMissionLabel : kAreaLabel;
    if (!contains(text, label)) {
        platform::log("[CMapParser] %s is not a level text of its kind: no \"%s\"", name.c_str(),
                      kind == eTextKind::Top ? "Target_Type_0" : "Area\\t");
        return false;
    }
    return true;
}

void CMapParser::ParseMidText(std::string_view text, AreaList& areas) {
    TextCursor cur(text);
    MapData scratch;
    int areaNo = 0;
    while (cur.hasLineEnd()) {
        if (contains(cur.line(), kAreaLabel)) {
            MapData& area = areaFor(areas, areaNo, scratch, "middle");
            readMask(cur, area, areaNo);
            readCreatePoints(cur, area, areaNo);
            readConnections(cur, area, areaNo);
            readOutGates(cur, area, areaNo);
            ++areaNo;
        }
        cur.consume();
    }
    // A connection may only name an area of the level.
    const int held = static_cast<int>(areas.size());
    for (std::size_t a = 0; a < areas.size(); ++a) {
        if (!areas[a]) continue;
        std::vector<MapConnectPoint>& list = areas[a]->ConnectPoint;
        const auto outside = [held](const MapConnectPoint& p) { return p.SourceArea >= held || p.TargetArea >= held; };
        for (const MapConnectPoint& p : list) {
            if (outside(p)) {
                platform::log("[CMapParser] area %zu: connection from area %d to area %d names an area the "
                              "level does not have (%d areas); dropped",
                              a, p.SourceArea, p.TargetArea, held);
            }
        }
        list.erase(std::remove_if(list.begin(), list.end(), outside), list.end());
    }
}

void CMapParser::ParseTopText(std::string_view text, MapDataLight& header, AreaList& areas) {
    TextCursor cur(text);
    MapData scratch;
    int areaNo = 0;
    while (cur.hasLineEnd()) {
        std::string_view line = cur.line();
        if (contains(line, kMissionLabel)) {
            cur.consume();
            readMissions(cur.line(), header);
            cur.consume();
            if (contains(cur.line(), kSettingsLabel)) {
                cur.consume();
                readSettings(cur.line(), header);
            }
            cur.consume();
            line = cur.line();
        }
        if (contains(line, kAreaTotalLabel)) {
            const std::int32_t total = numberAfter(line, kAreaTotalLabel);
            if (total < 0 || total > kMapMaxAreas) {
                platform::log("[CMapParser] Area_Total %d is outside 0-%d; kept at %d", total, kMapMaxAreas,
                              header.Area_Total);
            } else {
                header.Area_Total = total;
            }
            cur.consume();
            line = cur.line();
        }
        if (contains(line, kAreaLabel)) {
            MapData& area = areaFor(areas, areaNo, scratch, "top");
            ++areaNo;
            readGrid(cur, area.BlockLayer);
            cur.consume();
            if (contains(cur.line(), kBottomTag)) readGrid(cur, area.BottomLayer);
            cur.consume();
            if (contains(cur.line(), kTopTag)) readGrid(cur, area.TopLayer);
        }
        cur.consume();
    }
}

void CMapParser::ParseBotText(std::string_view text, AreaList& areas) {
    TextCursor cur(text);
    MapData scratch;
    int areaNo = 0;
    while (cur.hasLineEnd()) {
        if (contains(cur.line(), kAreaLabel)) {
            MapData& area = areaFor(areas, areaNo, scratch, "bottom");
            ++areaNo;
            readGrid(cur, area.GravityLayer);
        }
        cur.consume();
    }
}

void CMapParser::ParsePresetText(std::string_view text, PresetQueues& queues) {
    // Every queue starts as nine "no preset" entries, so a short row never hands out an old code.
    for (auto& q : queues) q.assign(kMapRows, 0);
    const std::size_t start = text.find(kAreaLabel);
    if (start == std::string_view::npos) {
        for (auto& q : queues) q.clear();
        return;
    }
    TextCursor cur(text.substr(start));
    for (int row = kMapRows - 1; row >= 0; --row) {
        cur.consume();
        Fields f(cur.line());
        for (int col = 0;; ++col) {
            const std::int32_t code = f.takeInt();
            if (col < kMapColumns) {
                if (code < 0 || code > kMapMaxBlockCode) {
                    platform::log("[CMapParser] preset row %d, column %d: code %d is outside 0-%d; dropped", row,
                                  col, code, kMapMaxBlockCode);
                } else {
                    queues[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = code;
                }
            }
            if (f.wasLast()) break;
        }
    }
    for (auto& q : queues) q.erase(std::remove(q.begin(), q.end(), 0), q.end());
}
