/*
 * Compares parsed level records field by field; the != operators in the header negate these
 * results, so a field added to a record must be added here too.
 */
#include "level/MapData.h"

#include <cstring>

bool MapData::operator==(const MapData& o) const {
    // The grids are plain byte arrays, so sizeof covers all 81 cells; lists match only in the same
    // order.
    return std::memcmp(BlockLayer, o.BlockLayer, sizeof BlockLayer) == 0 &&
           std::memcmp(TopLayer, o.TopLayer, sizeof TopLayer) == 0 &&
           std::memcmp(BottomLayer, o.BottomLayer, sizeof BottomLayer) == 0 &&
           std::memcmp(GravityLayer, o.GravityLayer, sizeof GravityLayer) == 0 &&
           std::memcmp(MaskLayer, o.MaskLayer, sizeof MaskLayer) == 0 && CreatePoint == o.CreatePoint &&
           OutGatePoint == o.OutGatePoint && ConnectPoint == o.ConnectPoint && CreatePointRate == o.CreatePointRate;
}

bool MapDataLight::operator==(const MapDataLight& o) const {
    // Target lists of {20} and {20, 0} differ here, although TargetTypeAt(1) gives 0 for both.
    return Map_Index == o.Map_Index && Target_Type == o.Target_Type && Target_Count == o.Target_Count &&
           Block_Kind_Count == o.Block_Kind_Count && Move_Count == o.Move_Count && Rank_Score_1 == o.Rank_Score_1 &&
           Rank_Score_2 == o.Rank_Score_2 && Rank_Score_3 == o.Rank_Score_3 && Area_Total == o.Area_Total &&
           Use_BalloonPercent == o.Use_BalloonPercent && Use_CoinPercent == o.Use_CoinPercent;
}
