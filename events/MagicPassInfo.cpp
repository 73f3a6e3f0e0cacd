#include "events/MagicPassInfo.h"

#include <new>

#include "ui/EventManager.h"

namespace {

const char* const kNoSeasonText = "00:00";

}  // namespace

DataInfo* MagicPassInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) MagicPassInfo());
}

std::string MagicPassInfo::GetStringMagicPassLeftTimerShort() {
    EventManager* events = EventManager::GetInstance();
    if (!(events && events->IsEventRunning())) m_strLeftTimerShort = kNoSeasonText;
    return m_strLeftTimerShort;
}
