// Overlay 9's making (its two sheets) and its journalled show.
#include "events/MagicPassGoldTicketUnlockFx.h"

#include "platform/frames.h"
#include "platform/log.h"
#include "platform/object.h"

MagicPassGoldTicketUnlockFx* MagicPassGoldTicketUnlockFx::create() {
    return platform::create<MagicPassGoldTicketUnlockFx>();
}

bool MagicPassGoldTicketUnlockFx::init() {
    if (!BaseFx::init()) return false;
    platform::FrameCache& cache = platform::frameCache();
    for (const char* sheet : kSheets) {
        if (cache.isSheetLoaded(sheet)) continue;
        if (!cache.addSheet(sheet)) platform::log("[MagicPassGoldTicketUnlockFx] sheet %s not loaded", sheet);
    }
    return true;
}

void MagicPassGoldTicketUnlockFx::RunMagicPassTicketUnlockFx() {
    platform::log("[MagicPassGoldTicketUnlockFx] RunMagicPassTicketUnlockFx");
}
