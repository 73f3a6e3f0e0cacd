// Fuzz target of the texts the data topics keep in the store (savedata/): any bytes as each saved
// text — "OpenInfo" items "(feature#level#flag)", the "#" lists of "OptionInfo" and of the table
// cells, the "n#n#…#" stock texts of the boosters and the items — read by the topics' own
// parsers, then saved under each of those keys of a booted game and loaded by the topics as a
// later launch loads them, and as the value of every stored-text item of a cloud record, whose
// checks follow the formats the topics write ("(…)" groups, room flags, cat pairs, stocks).
//
// Invariants checked: an "OpenInfo" map survives a build → parse round trip; a "#" list never
// gives more numbers than it was allowed, and a padded list has exactly its size; a cloud item
// that is accepted carries the text unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/kvstore.h"
#include "savedata/BoosterInfo.h"
#include "savedata/InGameItemInfo.h"
#include "savedata/OpenInfo.h"
#include "savedata/OptionInfo.h"
#include "savedata/SavedCounts.h"
#include "savedata/SavedText.h"
#include "savedata/UserSaveData.h"

namespace {

using OpenMap = std::map<DataInfo::eOpenInfo, std::pair<int, bool>>;

// The cloud record's items whose values are saved texts of the topics.
const char* const kStoredTextKeys[] = {"OpenInfo",        "SceneLevelOfTask", "TaskOpenInfo", "BoosterCount",
                                       "InGameItemCount", "TaskAddAction",    "CatOpenInfo"};
// The store keys of the topics' saved texts.
const char* const kTopicKeys[] = {"OpenInfo", "OptionInfo", "BoosterCount", "InGameItemCount"};
// Options and unlock features asked after a load (one past the known ones too).
constexpr int kOptionsAsked = 5;
constexpr int kFeaturesAsked = 32;
// The frame that lets the autoreleased topics go.
constexpr int kFramesAfterLoad = 1;
// List sizes the tables and topics read.
constexpr std::size_t kListSizes[] = {0, 1, 3, 4, 7};

void require(bool ok) {
    if (!ok) std::abort();
}

void readOpenInfo(const std::string& text) {
    OpenMap map;
    OpenInfo::ParseOpenInfoText(text, map);
    OpenMap again;
    require(OpenInfo::ParseOpenInfoText(OpenInfo::BuildOpenInfoText(map), again));
    require(again == map);
}

void readHashLists(const std::string& text) {
    for (std::size_t size : kListSizes) {
        require(readHashList(text, size).size() <= size);
        require(readPaddedHashList(text.c_str(), size).size() == size);
    }
    (void)readHashList(text, std::numeric_limits<std::size_t>::max());  // OptionInfo's read
    (void)atoiPiece(text);
}

void readStocks(const std::string& text) {
    SavedCounts boosters("BoosterCount", "BoosterInfo", "booster", BoosterInfo::kKindCount);
    boosters.applyText(text);
    SavedCounts items("InGameItemCount", "InGameItemInfo", "item", InGameItemInfo::kKindCount);
    items.applyText(text);
    for (int kind = -1; kind <= InGameItemInfo::kKindCount; ++kind) {
        (void)boosters.get(kind, "fuzz");
        (void)items.get(kind, "fuzz");
    }
}

void readAsCloudItems(const std::string& text) {
    const bool plain = text.find_first_of("!_") == std::string::npos;
    for (const char* key : kStoredTextKeys) {
        const auto items = UserSaveData::fnCloudDataParse(std::string(key) + "!" + text + "_");
        // A text with "!" or "_" may make items of its own; a plain one is one item or none.
        if (!plain) continue;
        require(items.size() <= 1);
        if (!items.empty()) require(items[0].czTitle == key && items[0].czData == text);
    }
}

// The topics made as a later launch makes them, from the text saved under each of their keys.
void loadThroughTopics(const std::string& text) {
    if (!velmora::fuzz::bootGameOnce()) return;
    for (const char* key : kTopicKeys) platform::store().setString(key, text);
    const bool notFirst = DataInfo::m_NotFirstLogin;
    DataInfo::m_NotFirstLogin = true;  // the saved texts are read, not replaced by first values
    if (DataInfo* open = OpenInfo::createDataInfo()) {
        for (int f = 0; f < kFeaturesAsked; ++f) (void)open->GetEventOpenLevel(DataInfo::eOpenInfo(f));
    }
    if (DataInfo* options = OptionInfo::createDataInfo()) {
        for (int o = 0; o < kOptionsAsked; ++o) (void)options->GetOptionInfo(DataInfo::eOptionInfo(o));
    }
    if (DataInfo* boosters = BoosterInfo::createDataInfo()) {
        for (int k = 0; k < BoosterInfo::kKindCount; ++k) (void)boosters->GetBoosterCount(k);
    }
    if (DataInfo* items = InGameItemInfo::createDataInfo()) {
        for (int k = 0; k < InGameItemInfo::kKindCount; ++k) (void)items->GetInGameItemCount(k);
    }
    DataInfo::m_NotFirstLogin = notFirst;
    velmora::fuzz::stepGame(kFramesAfterLoad);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzz::beginInput();
    const std::string text = velmora::fuzz::textOf(data, size);
    readOpenInfo(text);
    readHashLists(text);
    readStocks(text);
    readAsCloudItems(text);
    loadThroughTopics(text);
    return 0;
}
