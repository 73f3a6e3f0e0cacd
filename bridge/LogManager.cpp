/*
 * Passes analytics events on to SendAnalyticsEvent, the helper shared with JniManager, which
 * checks the texts.
 */
#include "bridge/LogManager.h"

#include "bridge/JniManager.h"

LogManager* LogManager::m_pInstance = nullptr;

LogManager* LogManager::GetInstance() {
    if (!m_pInstance) m_pInstance = new LogManager();
    return m_pInstance;
}

bool LogManager::DestroyInstance() {
    if (!m_pInstance) return false;
    delete m_pInstance;
    // Cleared after the delete, so the next GetInstance makes a new object instead of returning a
    // freed one.
    m_pInstance = nullptr;
    return true;
}

void LogManager::SendLog(const char* event, const char* name1, const char* value1, const char* name2,
                         const char* value2, const char* name3, const char* value3) {
    SendAnalyticsEvent("AnalyticsSendLog", event, name1, value1, name2, value2, name3, value3);
}
