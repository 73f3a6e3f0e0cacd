// One stage column of the magic pass popup (see GamePopupMagicPassItem.h).
#include "events/GamePopupMagicPassItem.h"

namespace {
const platform::Vec2 kFlightOffset{0.f, 150.f};
}  // namespace

GamePopupMagicPassItem::GamePopupMagicPassItem() : m_vFlightOffset(kFlightOffset) {
    setContentSize(platform::Size{kWidth, kHeight});
}

GamePopupMagicPassItem::~GamePopupMagicPassItem() = default;

bool GamePopupMagicPassItem::fnInit(UIMagicPassPopup* popup, DataInfo::tagMAGIC_PASS_REWARD* stage) {
    if (!stage) return false;
    m_pPopup = popup;
    m_pStage = stage;
    return true;
}

void GamePopupMagicPassItem::fnRewardItemSetting(platform::Node*, const std::vector<DataInfo::tagMAGIC_PASS_REWARD_INFO>&,
                                                 bool) {}
void GamePopupMagicPassItem::fnUpdate(int) {}
void GamePopupMagicPassItem::CBBtnEvent(platform::ui::WidgetNode*, int) {}
void GamePopupMagicPassItem::CBFakeBtnEvent(platform::ui::WidgetNode*, int) {}
void GamePopupMagicPassItem::fnRewardPD(platform::Node*, DataInfo::eRewardItemKind, int, const platform::Vec2&) {}
void GamePopupMagicPassItem::fnGagePreChageAction(int) {}
void GamePopupMagicPassItem::fnGageChargeAction(int) {}
void GamePopupMagicPassItem::fnOpenGoldLineAction() {}
void GamePopupMagicPassItem::fnCloseGoldLineAction() {}
void GamePopupMagicPassItem::fnLastCloseGoldLineAction() {}
void GamePopupMagicPassItem::fnScreenEffectParticle(bool) {}
void GamePopupMagicPassItem::fnGoldTicketBuyPD() {}
void GamePopupMagicPassItem::fnBGChangeAction() {}
void GamePopupMagicPassItem::RunDebug_Effect_Item() {}
