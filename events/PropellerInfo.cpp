#include "events/PropellerInfo.h"

#include <new>

#include "ui/EventManager.h"

namespace {

const char* const kNoPeriodText = "00:00";

bool homeEventRunning() {
    EventManager* events = EventManager::GetInstance();
    return events && events->IsEventRunning();
}

}  // namespace

DataInfo* PropellerInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) PropellerInfo());
}

std::string PropellerInfo::GetStringPropellerEventLeftTimerShort() {
    if (!homeEventRunning()) {
        // No period is loaded: the text of the time between periods.
        m_strLeftTimerShort = GetPropellerEventInfo() ? m_strLeftTimerShort : kNoPeriodText;
    }
    return m_strLeftTimerShort;
}

bool PropellerInfo::PropellerEventAllClear() { return GetPropellerEventInfo() == nullptr; }
