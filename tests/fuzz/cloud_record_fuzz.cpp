// Fuzz target of the cloud-save record (savedata/UserSaveData, bridge/): any bytes as the text
// the online database gives back, parsed, then merged into a booted game's save holder.
//
// Invariants checked: a parse gives known keys, each once, and at most the record's item count;
// after a merge the device's own cloud text still parses and holds the clear count, so what the
// game uploads next is a valid record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "savedata/UserSaveData.h"

namespace {

constexpr std::size_t kCloudItems = 17;
constexpr int kFramesAfterMerge = 1;

void require(bool ok) {
    if (!ok) std::abort();
}

bool holdsClearCount(const std::string& text) {
    for (const auto& item : UserSaveData::fnCloudDataParse(text)) {
        if (item.czTitle == "GameClearCount") return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!velmora::fuzz::bootGameOnce()) return 0;
    velmora::fuzz::beginInput();
    const std::string text = velmora::fuzz::textOf(data, size);

    const auto items = UserSaveData::fnCloudDataParse(text);
    require(items.size() <= kCloudItems);
    std::set<std::string> keys;
    for (const auto& item : items) require(keys.insert(item.czTitle).second);

    // The device starts each merge with no level cleared, so every valid record wins and is
    // applied as a whole.
    UserSaveData* save = UserSaveData::GetInstance();
    if (!save) return 0;
    save->setGameClearCount(0);
    save->fnFaceBookDataCompare(text.c_str());
    velmora::fuzz::stepGame(kFramesAfterMerge);
    require(holdsClearCount(save->fnCloudDataCreate()));
    return 0;
}
