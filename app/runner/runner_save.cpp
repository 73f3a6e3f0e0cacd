// The runner's --clears (see runner_save.h): the clear count, the introduced features and the
// first-open mark written through the save holder before the launch builds the screens that read
// them.
#include "app/runner/runner_save.h"

#include "app/GameManager.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace velmora::runner {

namespace {

// The unlock table's feature numbers run from 0 to the last one the game names.
constexpr int kLastFeature = DataInfo::OPEN_TUTO_SECOND_BLOCK;
// What the unlock topic answers for a feature not reached yet, and for an empty table.
constexpr int kStateClosed = 0;
constexpr int kStateNoTable = 3;

}  // namespace

ClearsResult applyClears(int clears) {
    ClearsResult result;
    result.clears = clears;
    if (clears < kMinClears || clears > kMaxClears) {
        platform::log("[Runner] --clears %d is out of range; nothing set", clears);
        return result;
    }
    UserSaveData* save = UserSaveData::GetInstance();
    DataInfo* unlocks = save ? save->GetDataInfo(UserSaveData::OPEN_INFO) : nullptr;
    if (!unlocks) {
        platform::log("[Runner] no save holder or unlock topic; --clears not applied");
        return result;
    }
    // The writers below flush one by one; the batch makes them one write of the store file.
    const platform::KeyValueStore::WriteBatch batch;
    save->SetGameClearCount(clears);
    if (unlocks->CheckEventInfo(DataInfo::eOpenInfo(0)) == kStateNoTable) {
        platform::log("[Runner] the unlock table is empty; no feature introduced");
    } else {
        for (int n = 0; n <= kLastFeature; ++n) {
            const auto feature = static_cast<DataInfo::eOpenInfo>(n);
            // Open (1 or 2) exactly when the feature is in the table at a level of `clears` or less.
            if (unlocks->CheckEventInfo(feature) == kStateClosed) continue;
            unlocks->SetFinishEventInfo(feature, true);
            result.introduced.push_back(n);
        }
    }
    // A player with clears has launched before: the title goes home instead of into level 1.
    platform::KeyValueStore& store = platform::store();
    store.setBool(GameManager::kKeyFirstOpened, true);
    if (!store.flush()) platform::log("[Runner] %s could not be saved", GameManager::kKeyFirstOpened);
    result.ok = true;
    return result;
}

std::string describeClears(const ClearsResult& result) {
    std::string line = "velmora: " + std::to_string(result.clears) + (result.clears == 1 ? " level" : " levels") +
                       " cleared; " + std::to_string(result.introduced.size()) +
                       (result.introduced.size() == 1 ? " feature" : " features") +
                       " introduced (unlock table numbers)";
    if (result.introduced.empty()) return line;
    line += ":";
    for (int n : result.introduced) line += " " + std::to_string(n);
    return line;
}

}  // namespace velmora::runner
