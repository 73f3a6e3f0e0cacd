// The special pack offer (see UISpecialPackPopup.h): its grid of nine cells.
#include "popups/shop/UISpecialPackPopup.h"

#include "platform/geometry.h"
#include "savedata/UserSaveData.h"

namespace {

// The kinds of the grid and their places on the board, row by row from the top.
struct Cell {
    DataInfo::eRewardItemKind kind;
    platform::Vec2 at;
};
const Cell kCells[] = {
    {DataInfo::REWARD_HEART_INF_TIME, {400.f, 390.f}}, {DataInfo::REWARD_COIN, {520.f, 390.f}},
    {DataInfo::REWARD_NO_ADS, {640.f, 390.f}},         {DataInfo::REWARD_BOOSTER_1, {400.f, 290.f}},
    {DataInfo::REWARD_BOOSTER_2, {520.f, 290.f}},      {DataInfo::REWARD_BOOSTER_3, {640.f, 290.f}},
    {DataInfo::REWARD_INGAME_ITEM_1, {400.f, 190.f}},  {DataInfo::REWARD_INGAME_ITEM_2, {520.f, 190.f}},
    {DataInfo::REWARD_INGAME_ITEM_4, {640.f, 190.f}},
};

}  // namespace

UISpecialPackPopup::UISpecialPackPopup() : UIPackOfferPopup(kTextTitle, kPackName) {}

DataInfo* UISpecialPackPopup::packTopic() const {
    return UserSaveData::PeekDataInfo(UserSaveData::SPECIAL_PACK_INFO);
}

DataInfo::tPackContents UISpecialPackPopup::packContents() const {
    DataInfo* topic = packTopic();
    return topic ? topic->GetSpecialPackItems() : DataInfo::tPackContents();
}

bool UISpecialPackPopup::initReward() {
    const DataInfo::tPackContents pack = packContents();
    bool all = true;
    for (const Cell& cell : kCells) {
        all = addRewardIcon(cell.kind, countOf(pack.Items, cell.kind), cell.at) != nullptr && all;
    }
    return all;
}
