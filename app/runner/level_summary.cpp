// The runner's per-level summary block (see level_summary.h): the name tables of mission kinds and
// popups, the snapshot of the save and the popup requests, and the block's lines.
//
// Invariants: every name lives in one of the two tables below; the wording of the lines is fixed
// here and nothing in them comes from a pointer or a clock.
#include "app/runner/level_summary.h"

#include <algorithm>
#include <iterator>

#include "board/MissionInfo.h"
#include "board/PuzzlePlay.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBasePopup.h"

namespace velmora::runner {

namespace {

// The separators of the block's lines.
constexpr const char* kPartSeparator = " — ";
constexpr const char* kListSeparator = ", ";
constexpr const char* kArrow = " → ";
constexpr const char* kTimes = " × ";
constexpr const char* kIndent = "  ";
// The panel shows the header's first three missions.
constexpr std::size_t kShownMissions = 3;

struct KindName {
    int kind;
    const char* name;
};

// One entry per mission kind the sample levels use.
constexpr KindName kKindNames[] = {
    {MISSION_COLOR_1, "colour 1"},
    {MISSION_COLOR_2, "colour 2"},
    {MISSION_COLOR_3, "colour 3"},
    {MISSION_COLOR_4, "colour 4"},
    {MISSION_COLOR_5, "colour 5"},
    {MISSION_COLOR_6, "colour 6"},
    {MISSION_BALLOON_BLOCK, "balloon blocks"},
    {MISSION_BLOCK_8, "drop object blocks"},
    {MISSION_BLOCK_9, "stone blocks"},
    {MISSION_SCORE, "score"},
    {MISSION_STONE, "stones"},
    {MISSION_ICE, "ice"},
    {MISSION_DROP_OBJECT_1, "drop object 1"},
    {MISSION_DROP_OBJECT_2, "drop object 2"},
    {MISSION_DROP_OBJECT_3, "drop object 3"},
    {MISSION_BAD_INFECTION, "bad infection"},
    {MISSION_COLUMN_CLEARERS, "column clearers"},
    {MISSION_ROW_CLEARERS, "row clearers"},
    {MISSION_BOMBS, "bombs"},
    {MISSION_FIVE_MATCHES, "five-matches"},
    {MISSION_FISH, "fish"},
    {MISSION_AREA_INFECTION, "area infection"},
    {MISSION_BOX_OBJECT, "boxes"},
    {MISSION_GOOD_INFECTION, "good infection"},
    {MISSION_STATUE_1, "statue 1"},
    {MISSION_STATUE_2, "statue 2"},
    {MISSION_STATUE_3, "statue 3"},
    {MISSION_BUTTERFLY, "butterflies"},
    {MISSION_PET_SNACK, "cookies"},
    {MISSION_PINWHEEL, "pinwheels"},
    {MISSION_POST_BOX, "post boxes"},
    {MISSION_PIG, "pigs"},
    {MISSION_STRONG_BOX, "strong boxes"},
    {MISSION_COOKIE_CABINET, "cookie cabinets"},
    {MISSION_WHITE_CHOCOLATE, "white chocolate"},
    {MISSION_BALLOON, "balloons"},
    {MISSION_COIN, "coins"},
    {MISSION_DYNAMITE, "dynamite cakes"},
    {MISSION_VASE, "vases"},
    {MISSION_WEEDS, "weeds"},
};

struct PopupName {
    ePOPUPTYPE type;
    const char* name;
};

// One entry per popup the loop of a level opens: the way from home to the board, the level's
// opening and end, the retry and the offers on the way home.
constexpr PopupName kPopupNames[] = {
    {POPUP_PLAY_MISSION_INFO, "mission introduction"},
    {POPUP_TUTORIAL, "tutorial"},
    {POPUP_SUCCESS, "success"},
    {POPUP_FAIL, "fail"},
    {POPUP_START_INFO, "level start"},
    {POPUP_HEART_LACK, "heart shortage"},
    {POPUP_BUY_BOOSTER, "booster shop"},
    {POPUP_IN_APP_SHOP, "coin shop"},
    {POPUP_DAILY_REWARD, "daily reward"},
    {POPUP_LOSE_BASKET_GIVE_UP, "basket warning on give up"},
    {POPUP_LOSE_PROPELLER_GIVE_UP, "propeller warning on give up"},
    {POPUP_LOSE_BASKET_FAIL, "basket warning"},
    {POPUP_LOSE_PROPELLER_FAIL, "propeller warning"},
    {POPUP_GIVE_UP, "give up"},
    {POPUP_SHUFFLE_ITEM, "shuffle item"},
    {POPUP_NO_ADS, "no-ads offer"},
};

enum class CountForm { Left, Score, Collected };

CountForm countForm(int kind) {
    if (kind == MISSION_SCORE) return CountForm::Score;
    if (kind == MISSION_COIN) return CountForm::Collected;
    return CountForm::Left;
}

int topicCount(UserSaveData::eDATA_INFO type, int (DataInfo::*get)()) {
    DataInfo* topic = UserSaveData::PeekDataInfo(type);
    return topic ? (topic->*get)() : 0;
}

std::string joined(const std::vector<std::string>& items, const char* empty) {
    if (items.empty()) return empty;
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : kListSeparator) + item;
    return text;
}

std::string fromTo(const char* what, int before, int after) {
    return std::string(what) + " " + std::to_string(before) + kArrow + std::to_string(after);
}

// "colour 3 × 20 (0 left)", "score 5000 (7120)", "coins × 5 (3 collected)".
std::string describeMission(const MapDataLight& head, const PuzzlePlay& board, int slot) {
    const MissionCountInfo counts;
    const int kind = head.TargetTypeAt(std::size_t(slot));
    const int target = counts(&head, slot);
    const int shown = std::max(0, counts(&head, &board, slot, false));
    const std::string name = missionKindName(kind);
    switch (countForm(kind)) {
        case CountForm::Score: return name + " " + std::to_string(target) + " (" + std::to_string(shown) + ")";
        case CountForm::Collected:
            return name + kTimes + std::to_string(target) + " (" + std::to_string(shown) + " collected)";
        case CountForm::Left: break;
    }
    return name + kTimes + std::to_string(target) + " (" + std::to_string(shown) + " left)";
}

std::string describeMissions(const MapDataLight* head, const PuzzlePlay& board) {
    if (!head) return "missions: unknown (no level header)";
    std::vector<std::string> missions;
    for (std::size_t slot = 0; slot < kShownMissions; ++slot) {
        if (head->TargetTypeAt(slot) > 0) missions.push_back(describeMission(*head, board, int(slot)));
    }
    return "missions: " + joined(missions, "none");
}

// The moves used: on a won level those used when its ending began (the end bonus then counts every
// move left as used, one bonus line at a time); else the board's count, which a continue lowers.
std::string describeMoves(const MapDataLight* head, const PuzzlePlay& board, bool won) {
    int used = board.getUserMoveCount();
    if (head && won) used = head->Move_Count - board.EndBonusCount;
    used = std::max(0, used);
    std::string text = "moves " + std::to_string(used);
    if (head) text += " of " + std::to_string(head->Move_Count);
    return text;
}

std::vector<std::string> openedPopups(const LevelSnapshot& before, const LevelSnapshot& after) {
    std::vector<std::string> names;
    const UIManager* ui = UIManager::PeekInstance();
    if (!ui) return names;
    const std::vector<ePOPUPTYPE>& requests = ui->getOpenRequests();
    // The manager keeps its requests for the run; a shorter list than a snapshot counted means a
    // new manager, whose requests are not the level's.
    if (after.openRequests < before.openRequests || after.openRequests > requests.size()) {
        platform::log("level_summary: the popup requests do not match the snapshots (%zu, then %zu; %zu held)",
                      before.openRequests, after.openRequests, requests.size());
        return names;
    }
    // A request repeated at once is the popup already on show asked for again (the task popup's
    // lesson asks for the popup the player's tap has just opened): it is listed once.
    for (std::size_t i = before.openRequests; i < after.openRequests; ++i) {
        if (i > before.openRequests && requests[i] == requests[i - 1]) continue;
        names.push_back(popupName(requests[i]));
    }
    return names;
}

}  // namespace

std::string missionKindName(int kind) {
    for (const KindName& entry : kKindNames) {
        if (entry.kind == kind) return entry.name;
    }
    return std::to_string(kind);
}

std::string popupName(ePOPUPTYPE type) {
    for (const PopupName& entry : kPopupNames) {
        if (entry.type == type) return entry.name;
    }
    // Only the cache is read: looking the popup up by number would make it.
    if (const UIManager* ui = UIManager::PeekInstance()) {
        const std::map<ePOPUPTYPE, UIBasePopup*> cache = ui->GetPopupContainer();
        const auto it = cache.find(type);
        if (it != cache.end() && it->second) return it->second->typeName();
    }
    return "popup " + std::to_string(int(type));
}

LevelSnapshot takeSnapshot() {
    LevelSnapshot snapshot;
    snapshot.coins = topicCount(UserSaveData::COIN_INFO, &DataInfo::GetCoinCount);
    snapshot.stars = topicCount(UserSaveData::STAR_INFO, &DataInfo::GetStarCount);
    snapshot.hearts = topicCount(UserSaveData::HEART_INFO, &DataInfo::GetHeartCount);
    snapshot.entries = platform::store().entries();
    if (const UIManager* ui = UIManager::PeekInstance()) snapshot.openRequests = ui->getOpenRequests().size();
    return snapshot;
}

std::vector<std::string> changedKeys(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& after) {
    std::vector<std::string> keys;
    auto b = before.begin();
    auto a = after.begin();
    // Both lists are in key order: one merge pass names every key that differs or that only one holds.
    while (b != before.end() || a != after.end()) {
        if (a == after.end() || (b != before.end() && b->first < a->first)) {
            keys.push_back((b++)->first);
        } else if (b == before.end() || a->first < b->first) {
            keys.push_back((a++)->first);
        } else {
            if (b->second != a->second) keys.push_back(b->first);
            ++b;
            ++a;
        }
    }
    return keys;
}

std::vector<std::string> describeLevel(const PuzzlePlay& board, bool won, const LevelSnapshot& before,
                                       const LevelSnapshot& after, const std::string& picture) {
    const CMapParser* parser = CMapParser::_sm_SharedMapParser;
    const MapDataLight* head = parser ? parser->getMapDataLight() : nullptr;
    if (!head) platform::log("level_summary: no level header for level %d; its missions are not named", board.getMapIndex());

    std::vector<std::string> lines;
    lines.push_back("level " + std::to_string(board.getMapIndex()) + kPartSeparator + (won ? "won" : "lost") +
                    kPartSeparator + describeMissions(head, board) + kPartSeparator +
                    describeMoves(head, board, won) + kPartSeparator + "score " + std::to_string(board.getScore()) +
                    kPartSeparator + (won ? "1 star" : "no star"));
    lines.push_back(std::string(kIndent) + "popups: " + joined(openedPopups(before, after), "none") + kPartSeparator +
                    fromTo("coins", before.coins, after.coins) + kListSeparator +
                    fromTo("stars", before.stars, after.stars) + kPartSeparator + "saved: " +
                    joined(changedKeys(before.entries, after.entries), "nothing"));
    if (!picture.empty()) lines.push_back(std::string(kIndent) + "board: " + picture);
    return lines;
}

}  // namespace velmora::runner
