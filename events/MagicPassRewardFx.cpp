// Overlay 8's making and its journalled show.
#include "events/MagicPassRewardFx.h"

#include "platform/log.h"
#include "platform/object.h"

MagicPassRewardFx* MagicPassRewardFx::create() { return platform::create<MagicPassRewardFx>(); }

void MagicPassRewardFx::RunMagicPassRewardFx(platform::Node*, int count, const platform::Vec2& point,
                                             DataInfo::eRewardItemKind kind) {
    platform::log("[MagicPassRewardFx] RunMagicPassRewardFx kind %d count %d at %.2f %.2f", static_cast<int>(kind),
                  count, point.x, point.y);
}
