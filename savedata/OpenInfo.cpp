/*
 * Keeps, for each feature, the level that opens it and a finished flag. Levels come from the table
 * and flags from the saved text, and the two are merged in m_mapOpenInfo at start-up and in
 * SetOpenInfo. The merge parses the text first and applies the table second, so a changed table
 * reaches existing players without losing their flags. Each change writes the whole map back, and
 * the queries combine it with the cleared-level count from UserSaveData.
 */
#include "savedata/OpenInfo.h"

#include <cctype>
#include <iostream>
#include <limits>
#include <new>

#include "common/CSVReader.h"
#include "platform/files.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/SavedText.h"
#include "savedata/UserSaveData.h"

namespace {

const char* const kTablePath = "data/open_level/open_level.csv";
const char* const kSaveKey = "OpenInfo";

// Reads one whole decimal integer (optional sign, at least one digit) from the piece; false for
// anything else. Values beyond the int range are held at its ends.
bool parseWholeInt(const std::string& piece, int& out) {
    std::size_t i = 0;
    bool negative = false;
    // Steps over the sign, so a lone "-" has no digits left and is refused just below.
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
    if (i >= piece.size()) return false;
    long long value = 0;
    for (; i < piece.size(); ++i) {
        // The cast matters because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(piece[i]))) return false;
        // Stops growing at eleven digits, which keeps the long long from overflowing while the
        // remaining characters are still checked. Fourteen nines reach 99999999999 here and end as
        // 2147483647.
        if (value < 10000000000LL) value = value * 10 + (piece[i] - '0');
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) value = std::numeric_limits<int>::min();
    out = static_cast<int>(value);
    return true;
}

}  // namespace

DataInfo* OpenInfo::createDataInfo() {
    OpenInfo* topic = new (std::nothrow) OpenInfo();
    if (!topic) return nullptr;
    bool ok = topic->DataInfo::init();
    if (ok) {
        // Has to run before loadOpenInfo, which reads back the text saved here.
        if (!m_NotFirstLogin) topic->initOpenInfo();
        ok = topic->loadOpenInfo();
    }
    if (!ok) {
        // A failed topic is released here because it never reaches the autorelease below, which
        // takes over that duty on success.
        topic->release();
        return nullptr;
    }
    topic->autorelease();
    return topic;
}

// A table with a heading row and nothing else still counts as read: the result is true and rows
// stays empty.
bool OpenInfo::readTable(std::vector<TableRow>& rows) {
    rows.clear();
    if (!platform::files().exists(kTablePath)) return false;
    const std::string text = platform::files().readText(kTablePath);
    if (text.empty()) return false;
    CCSVReader reader(std::cin, ",");
    if (!reader.CSVRead(text.c_str())) return false;
    for (int row = 1; row < reader.getRowCount(); ++row) {
        rows.push_back({truncateToInt(reader.getDataVal(row, "event_index")),
                        truncateToInt(reader.getDataVal(row, "open_level"))});
    }
    return true;
}

// A saved "(3#10#1)" and a table row 3, 12 give level 12 with the flag still set. Features found
// only in the saved text keep their saved level, and if the table repeats a feature, its last row
// wins.
void OpenInfo::applyTable(const std::vector<TableRow>& rows) {
    for (const TableRow& row : rows) {
        const eOpenInfo feature = static_cast<eOpenInfo>(row.feature);
        auto it = m_mapOpenInfo.find(feature);
        if (it != m_mapOpenInfo.end()) {
            it->second.first = row.level;  // the table's level wins, the flag stays
        } else {
            m_mapOpenInfo.emplace(feature, std::make_pair(row.level, false));
        }
    }
}

bool OpenInfo::ParseOpenInfoText(const std::string& text, std::map<eOpenInfo, std::pair<int, bool>>& out) {
    std::size_t pos = 0;
    // Every item consumes at least its two parentheses, so the loop ends within the text.
    while (pos < text.size()) {
        const std::size_t open = text.find('(', pos);
        const std::size_t close = open == std::string::npos ? std::string::npos : text.find(')', open);
        // An item must start exactly at pos, so even a space between two items ends the parse.
        if (open != pos || close == std::string::npos) {
            platform::log("OpenInfo: malformed saved text at %d", static_cast<int>(pos));
            return false;
        }
        const std::string body = text.substr(open + 1, close - open - 1);
        int values[3] = {0, 0, 0};
        std::size_t start = 0;
        int count = 0;
        bool ok = true;
        while (ok) {
            const std::size_t hash = body.find('#', start);
            const std::string piece = body.substr(start, hash == std::string::npos ? std::string::npos : hash - start);
            // The count is tested first, so a fourth piece is refused before it could be written
            // past the array. An empty piece, as in "(1##0)", fails in parseWholeInt.
            if (count >= 3 || !parseWholeInt(piece, values[count])) {
                ok = false;
                break;
            }
            ++count;
            if (hash == std::string::npos) break;
            start = hash + 1;
        }
        if (!ok || count != 3) {
            platform::log("OpenInfo: malformed saved item (%s)", body.c_str());
            return false;
        }
        // With emplace, the first of two items for the same feature counts.
        out.emplace(static_cast<eOpenInfo>(values[0]), std::make_pair(values[1], values[2] != 0));
        pos = close + 1;
    }
    return true;
}

// Writes the form that ParseOpenInfoText reads: feature 3 at level 12, finished, becomes
// "(3#12#1)". Items follow the map's key order.
std::string OpenInfo::BuildOpenInfoText(const std::map<eOpenInfo, std::pair<int, bool>>& map) {
    std::string text;
    for (const auto& [feature, entry] : map) {
        text += "(" + std::to_string(static_cast<int>(feature)) + "#" + std::to_string(entry.first) + "#" +
                (entry.second ? "1" : "0") + ")";
    }
    return text;
}

void OpenInfo::save() {
    platform::store().setString(kSaveKey, BuildOpenInfoText(m_mapOpenInfo));
    platform::store().flush();
}

void OpenInfo::initOpenInfo() {
    std::vector<TableRow> rows;
    if (!readTable(rows)) return;
    for (const TableRow& row : rows) {
        m_mapOpenInfo.emplace(static_cast<eOpenInfo>(row.feature), std::make_pair(row.level, false));
    }
    save();
}

bool OpenInfo::loadOpenInfo() {
    const std::string saved = platform::store().getString(kSaveKey, std::string());
    std::vector<TableRow> rows;
    // Checked before anything is merged or saved, so a missing table leaves the stored text
    // untouched.
    if (!readTable(rows)) return false;
    // The result is ignored on purpose of the merge: items before a malformed one keep their
    // flags, and the table supplies the others as unfinished.
    ParseOpenInfoText(saved, m_mapOpenInfo);
    applyTable(rows);
    save();
    return true;
}

void OpenInfo::SetOpenInfo(std::string text) {
    // The old entries must go first, since parsing does not replace existing ones. If the table
    // cannot be read, the map stays empty and CheckEventInfo answers 3.
    m_mapOpenInfo.clear();
    std::vector<TableRow> rows;
    if (!readTable(rows)) return;
    ParseOpenInfoText(text, m_mapOpenInfo);
    applyTable(rows);
    save();
}

void OpenInfo::SetFinishEventInfo(eOpenInfo info, const bool& finished) {
    auto it = m_mapOpenInfo.find(info);
    if (it == m_mapOpenInfo.end()) {
        platform::log("Event is not exist");
        return;
    }
    it->second.second = finished;
    save();
}

// Answers 0 for not open or unknown, 1 for open but unfinished, 2 for open and finished, and 3
// when no entries are loaded. A finished flag on a feature that is not open still gives 0.
int OpenInfo::CheckEventInfo(eOpenInfo info) {
    if (m_mapOpenInfo.empty()) {
        platform::log("OpenInfo Error");
        return 3;
    }
    if (!IsEventOpenLevel(info)) return 0;
    return IsEventTutoFinished(info) ? 2 : 1;
}

bool OpenInfo::IsEventOpenLevel(eOpenInfo info) {
    auto it = m_mapOpenInfo.find(info);
    if (it == m_mapOpenInfo.end()) return false;
    UserSaveData* holder = UserSaveData::GetInstance();
    const int cleared = holder ? holder->getGameClearCount() : 0;
    // The level itself is enough: a feature at level 12 opens with 12 clears. Without a save
    // holder the count is taken as 0.
    return cleared >= it->second.first;
}

bool OpenInfo::IsEventTutoFinished(eOpenInfo info) {
    auto it = m_mapOpenInfo.find(info);
    return it != m_mapOpenInfo.end() && it->second.second;
}

// An unknown feature answers 0, which looks the same as a real level of 0.
int OpenInfo::GetEventOpenLevel(eOpenInfo info) {
    auto it = m_mapOpenInfo.find(info);
    return it != m_mapOpenInfo.end() ? it->second.first : 0;
}
