// The task topic's saved texts: the five keys of the store that hold the rooms' progress, their
// text forms, the first-launch values, the writers, the start-up readers and the restores from
// another device's texts.
//
// Text forms:
// - groups ("SceneLevelOfTask", "TaskAddAction"): one "(" n "#" ... ")" group per room, rooms
//   ascending, always at least seven groups;
// - flags ("TaskOpenInfo"): one "0#" or "1#" per room that has a flag, rooms ascending;
// - pairs ("CatOpenInfo"): one "(" room "#" state ")" per room with a cat state, rooms ascending.
//
// Invariants:
// - every writer writes the whole in-memory table under its key and flushes the store;
// - the readers never fail and never read outside their text, whatever the stored text holds: a
//   group without its ")" ends the reading, a room gets at most the elements its group holds;
// - after a reader every cat state is 0, 1 or 2 and every read room is one of 1 to 7.
#include <string>
#include <vector>

#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/SavedText.h"
#include "tasks/TaskInfo.h"

namespace {

const char* const kCurrentTaskLevelKey = "CurrentTaskLevel";
const char* const kSceneLevelOfTaskKey = "SceneLevelOfTask";
const char* const kTaskAddActionKey = "TaskAddAction";
const char* const kTaskOpenInfoKey = "TaskOpenInfo";
const char* const kCatOpenInfoKey = "CatOpenInfo";

// Rooms 1 to 7 have a group each; rooms 2 to 7 a cat pair each.
const int kGroupCount = TaskInfo::kLastRoom - TaskInfo::kFirstRoom + 1;
const int kCatGroupCount = TaskInfo::kLastRoom - TaskInfo::kFirstCatRoom + 1;
const char* const kEmptyGroup = "()";

bool isOpening(char c) { return c == '(' || c == '{' || c == '['; }

char closingOf(char open) {
    switch (open) {
        case '(':
            return ')';
        case '{':
            return '}';
        default:
            return ']';
    }
}

// `text` with empty groups appended up to `groups`, when its bracket count is below that.
std::string padGroups(const std::string& text, int groups) {
    std::string copy = text;
    const int count = TaskInfo::checkBrackets(text);
    for (int n = count; n >= 0 && n < groups; ++n) copy += kEmptyGroup;
    return copy;
}

// Takes the first "(" ... ")" group off the front of `rest`: its inner text goes to `inner` and
// everything up to and including its ")" is dropped. False (and `rest` emptied) when no whole
// group is left.
bool takeGroup(std::string& rest, std::string& inner) {
    const std::size_t open = rest.find('(');
    const std::size_t close = open == std::string::npos ? std::string::npos : rest.find(')', open + 1);
    if (close == std::string::npos) {
        rest.clear();
        return false;
    }
    inner = rest.substr(open + 1, close - open - 1);
    rest.erase(0, close + 1);
    return true;
}

// The "#" pieces of a group's inner text; the empty rest after the last "#" is no piece.
std::vector<std::string> splitPieces(const std::string& inner) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < inner.size()) {
        std::size_t hash = inner.find('#', start);
        if (hash == std::string::npos) hash = inner.size();
        pieces.push_back(inner.substr(start, hash - start));
        start = hash + 1;
    }
    return pieces;
}

// Reads a group text into one list per room 1 to 7 (appending to the lists held); with
// `debugLog` it logs each group and piece as the appearance loader does.
void readGroups(const std::string& text, std::map<int, std::vector<int>>& lists, bool debugLog) {
    std::string rest = padGroups(text, kGroupCount);
    for (int room = TaskInfo::kFirstRoom; room <= TaskInfo::kLastRoom; ++room) {
        std::vector<int>& list = lists[room];
        std::string inner;
        if (!takeGroup(rest, inner)) continue;  // no group left: the room keeps an empty list
        if (debugLog) {
            platform::log("[Task Debug] strSub: %s", ("(" + inner + ")").c_str());
            platform::log("[Task Debug] strSub: %s", inner.c_str());
        }
        for (const std::string& piece : splitPieces(inner)) {
            if (debugLog) platform::log("[Task Debug] stringBuffer: %s", piece.c_str());
            list.push_back(atoiPiece(piece));
        }
        if (debugLog) platform::log("[Task Debug] strTaskAddAction: %s", rest.c_str());
    }
}

// Room k's flag from a flag text: true when its k-th number is not 0, false when it is 0 or
// missing.
std::vector<bool> readFlags(const std::string& text) {
    const std::vector<int> values = readHashList(text, static_cast<std::size_t>(kGroupCount));
    std::vector<bool> flags(static_cast<std::size_t>(kGroupCount), false);
    for (std::size_t i = 0; i < values.size(); ++i) flags[i] = values[i] != 0;
    return flags;
}

// A cat state as kept: 0, 1 or 2; any other number counts as bought, so nothing paid for is
// asked again.
int keptCatState(int room, int state) {
    if (state >= TaskInfo::kCatToBuy && state <= TaskInfo::kNoCat) return state;
    platform::log("[Task] cat state %d of room %d read as bought", state, room);
    return TaskInfo::kCatBought;
}

void storeText(const char* key, const std::string& text) {
    platform::store().setString(key, text);
    platform::store().flush();
}

}  // namespace

// ---- bracket check ---------------------------------------------------------------------------

int TaskInfo::checkBrackets(const std::string& text) {
    std::vector<char> open;
    int pairs = 0;
    for (char c : text) {
        if (isOpening(c)) {
            open.push_back(c);
        } else if (open.empty()) {
            return -1;
        } else if (c == closingOf(open.back())) {
            open.pop_back();
            ++pairs;
        }
    }
    return open.empty() ? pairs : -1;
}

// ---- texts -------------------------------------------------------------------------------------

std::string TaskInfo::groupText(const std::map<int, std::vector<int>>& lists) const {
    std::string text;
    int groups = 0;
    for (const auto& room : lists) {
        text += '(';
        for (int element : room.second) text += std::to_string(element) + "#";
        text += ')';
        ++groups;
    }
    for (; groups < kGroupCount; ++groups) text += kEmptyGroup;
    return text;
}

std::string TaskInfo::flagText() const {
    std::string text;
    for (const auto& room : m_mapTaskOpenInfo) text += room.second ? "1#" : "0#";
    return text;
}

std::string TaskInfo::pairText() const {
    std::string text;
    for (const auto& room : m_mapClearCat) {
        text += "(" + std::to_string(room.first) + "#" + std::to_string(room.second) + ")";
    }
    return text;
}

// ---- writers -----------------------------------------------------------------------------------

void TaskInfo::SetCurrentTaskLevel(int level) {
    if (level < kFirstRoom || level > kLastRoom) {
        const int last = GetLastTaskLevel();
        platform::log("[Task] room %d is no room, the current room is %d", level, last);
        level = last;
    }
    m_nCurrentTaskLevel = level;
    platform::store().setInt(kCurrentTaskLevelKey, level);
    platform::store().flush();
}

void TaskInfo::AddSceneLevelOfTask(int level, int task) {
    auto it = m_mapSceneLevelOfTask.find(level);
    if (it == m_mapSceneLevelOfTask.end()) return;
    it->second.push_back(task);
    storeText(kSceneLevelOfTaskKey, groupText(m_mapSceneLevelOfTask));
}

void TaskInfo::AddTaskAddAction(int level, int task) {
    auto it = m_mapTaskAddAction.find(level);
    if (it == m_mapTaskAddAction.end()) return;
    it->second.push_back(task);
    storeText(kTaskAddActionKey, groupText(m_mapTaskAddAction));
}

void TaskInfo::SetTaskOpenInfo(int level, bool open) {
    auto it = m_mapTaskOpenInfo.find(level);
    if (it == m_mapTaskOpenInfo.end()) return;
    it->second = open;
    storeText(kTaskOpenInfoKey, flagText());
}

void TaskInfo::SetClearCat(int level) {
    auto it = m_mapClearCat.find(level);
    if (it == m_mapClearCat.end()) {
        platform::log("Event is not exist");
        return;
    }
    it->second = kCatBought;
    storeText(kCatOpenInfoKey, pairText());
}

// ---- first-launch writers ------------------------------------------------------------------------

void TaskInfo::initSceneLevelOfTask() {
    for (int room = kFirstRoom; room <= kLastRoom; ++room) m_mapSceneLevelOfTask[room];
    storeText(kSceneLevelOfTaskKey, groupText(m_mapSceneLevelOfTask));
}

void TaskInfo::initTaskAddAction() {
    for (int room = kFirstRoom; room <= kLastRoom; ++room) m_mapTaskAddAction[room];
    storeText(kTaskAddActionKey, groupText(m_mapTaskAddAction));
}

void TaskInfo::initTaskOpenInfo() {
    for (int room = kFirstRoom; room <= kLastRoom; ++room) m_mapTaskOpenInfo.emplace(room, room == kFirstRoom);
    storeText(kTaskOpenInfoKey, flagText());
}

void TaskInfo::initCatOpenInfo() {
    for (int room = kFirstCatRoom; room <= kLastRoom; ++room) m_mapClearCat.emplace(room, kCatToBuy);
    storeText(kCatOpenInfoKey, pairText());
}

// ---- start-up readers ----------------------------------------------------------------------------

bool TaskInfo::loadCurrentTaskLevel() {
    m_nCurrentTaskLevel = platform::store().getInt(kCurrentTaskLevelKey, 0);
    return true;
}

void TaskInfo::loadTaskLevel() {
    readGroups(platform::store().getString(kSceneLevelOfTaskKey), m_mapSceneLevelOfTask, false);
}

void TaskInfo::loadTaskAddAction() {
    const std::string text = platform::store().getString(kTaskAddActionKey);
    platform::log("[Task Debug] strTaskAddAction: %s", text.c_str());
    if (text.empty()) {
        initTaskAddAction();
        return;
    }
    readGroups(text, m_mapTaskAddAction, true);
}

void TaskInfo::loadCatOpenInfo() {
    std::string rest = platform::store().getString(kCatOpenInfoKey);
    std::string inner;
    while (takeGroup(rest, inner)) {
        const std::vector<int> pair = readHashList(inner, 2);
        if (pair.size() < 2) {
            platform::log("[Task] cat pair without a state skipped");
            continue;
        }
        const int room = pair[0];
        if (room < kFirstCatRoom || room > kLastRoom) {
            platform::log("[Task] cat pair of room %d skipped, no such cat", room);
            continue;
        }
        m_mapClearCat.emplace(room, keptCatState(room, pair[1]));  // a room's first pair wins
    }
}

void TaskInfo::loadTaskOpenInfo() {
    const std::vector<bool> flags = readFlags(platform::store().getString(kTaskOpenInfoKey));
    for (int room = kFirstRoom; room <= kLastRoom; ++room) {
        m_mapTaskOpenInfo.emplace(room, flags[static_cast<std::size_t>(room - kFirstRoom)]);
    }
}

// ---- restores ----------------------------------------------------------------------------------

void TaskInfo::SetSceneLevelOfTask(std::string text) {
    m_mapSceneLevelOfTask.clear();
    readGroups(text, m_mapSceneLevelOfTask, false);
    storeText(kSceneLevelOfTaskKey, text);
    for (const auto& room : m_mapSceneLevelOfTask) {
        platform::log("SceneLevelOfTask Level: %d", room.first);
        for (int element : room.second) platform::log("SceneLevelOfTask Idx: %d", element);
    }
}

void TaskInfo::SetTaskAddAction(std::string text) {
    m_mapTaskAddAction.clear();
    readGroups(text, m_mapTaskAddAction, false);
    storeText(kTaskAddActionKey, text);
}

void TaskInfo::SetTaskOpenInfo2(std::string text) {
    m_mapTaskOpenInfo.clear();
    const std::vector<bool> flags = readFlags(text);
    for (int room = kFirstRoom; room <= kLastRoom; ++room) {
        m_mapTaskOpenInfo[room] = flags[static_cast<std::size_t>(room - kFirstRoom)];
    }
    storeText(kTaskOpenInfoKey, text);
}

void TaskInfo::SetClearCat2(std::string text) {
    m_mapClearCat.clear();
    std::string rest = padGroups(text, kCatGroupCount);
    for (int k = 0; k < kCatGroupCount; ++k) {
        const int room = kFirstCatRoom + k;
        int state = kCatToBuy;
        std::string inner;
        if (takeGroup(rest, inner)) {
            for (const std::string& piece : splitPieces(inner)) state = atoiPiece(piece);
        }
        m_mapClearCat[room] = keptCatState(room, state);
    }
    storeText(kCatOpenInfoKey, text);
}
