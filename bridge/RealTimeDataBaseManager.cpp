#include "bridge/RealTimeDataBaseManager.h"

#include "platform/java.h"
#include "platform/log.h"

RealTimeDataBaseManager* RealTimeDataBaseManager::m_pInstance = nullptr;

RealTimeDataBaseManager* RealTimeDataBaseManager::GetInstance() {
    if (!m_pInstance) m_pInstance = new RealTimeDataBaseManager();
    return m_pInstance;
}

bool RealTimeDataBaseManager::DestroyInstance() {
    if (!m_pInstance) return false;
    delete m_pInstance;
    m_pInstance = nullptr;
    return true;
}

void RealTimeDataBaseManager::fnFirebaseRealtimeDB_Ready() {
    platform::java().callStatic<bool>(platform::kActivityClass, "fnFirebaseRealTimeDBReadyJNI", "()V");
}

void RealTimeDataBaseManager::fnFirebaseRealTimeDBRead(const std::string& key) {
    platform::log("fnFirebaseRealTimeDBRead: %s", key.c_str());
    // The record key is the social-login token: without one there is no record to read.
    if (key.empty()) return;
    platform::java().callStatic<bool>(platform::kActivityClass, "fnFirebaseRealTimeDBReadJNI",
                                      "(Ljava/lang/String;)V", key);
}
