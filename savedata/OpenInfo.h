#pragma once
// Data topic 12: the levels at which features, events and tutorials open, and whether each one's
// tutorial or first showing is done. Saved as one text under "OpenInfo".
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "savedata/DataInfo.h"

class OpenInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when the unlock table is missing or empty.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "OpenInfo"; }

    void SetFinishEventInfo(eOpenInfo info, const bool& finished) override;
    int CheckEventInfo(eOpenInfo info) override;
    bool IsEventOpenLevel(eOpenInfo info) override;
    bool IsEventTutoFinished(eOpenInfo info) override;
    int GetEventOpenLevel(eOpenInfo info) override;
    void SetOpenInfo(std::string text) override;

    // Parses a saved text of "(feature#level#flag)" items into `out`; an entry already there
    // stays. Stops at the first item that is not of that form and keeps what parsed before it;
    // false when it had to stop early.
    static bool ParseOpenInfoText(const std::string& text, std::map<eOpenInfo, std::pair<int, bool>>& out);
    // The saved text of a map.
    static std::string BuildOpenInfoText(const std::map<eOpenInfo, std::pair<int, bool>>& map);

protected:
    OpenInfo() = default;

    // First launch: fills the map from the table with no tutorial finished, and saves.
    void initOpenInfo();
    // Start-up: the saved flags with the table's levels; false without a table.
    bool loadOpenInfo();

private:
    struct TableRow {
        int feature = 0;
        int level = 0;
    };
    // The rows of the unlock table; false when the file is missing or empty.
    static bool readTable(std::vector<TableRow>& rows);
    void applyTable(const std::vector<TableRow>& rows);
    void save();

    std::map<eOpenInfo, std::pair<int, bool>> m_mapOpenInfo;
};
