/*
 * Turns requests about the player's online record into calls on static methods of the activity.
 * Write and update take the save text from UserSaveData at the moment of the call and send it with
 * the key. A read sends only the key and hands nothing back to its caller: the record arrives
 * later through a native entry point, which posts it to the engine's thread.
 */
#include "bridge/RealTimeDataBaseManager.h"

#include "platform/java.h"
#include "platform/log.h"
#include "savedata/UserSaveData.h"

namespace {

// Two strings in, void out: the key goes first, then the save text, so both callers must keep that
// order.
constexpr const char* kKeyAndText = "(Ljava/lang/String;Ljava/lang/String;)V";

void callActivity(const char* method) {
    platform::java().callStatic<bool>(platform::kActivityClass, method, "()V");
}

// The cloud-save text, or "" when the save holder cannot build one.
std::string cloudText() {
    UserSaveData* save = UserSaveData::GetInstance();
    // Write and update both stop on an empty text, so a missing save holder never overwrites the
    // record with nothing.
    return save ? save->fnCloudDataCreate() : std::string();
}

}  // namespace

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

void RealTimeDataBaseManager::fnFirebaseRealtimeDB_Ready() { callActivity("fnFirebaseRealTimeDBReadyJNI"); }

void RealTimeDataBaseManager::fnFirebaseRealTimeDBWrite(const std::string& key) {
    // The key is the social-login token: without one there is no record to write.
    if (key.empty()) return;
    const std::string text = cloudText();
    if (text.empty()) return;
    platform::log("fnFirebaseRealTimeDBWrite");
    platform::java().callStatic<bool>(platform::kActivityClass, "fnFirebaseRealTimeDBWriteJNI", kKeyAndText,
                                      key, text);
}

void RealTimeDataBaseManager::fnFirebaseRealTimeDBUpdate(const std::string& key) {
    if (key.empty()) return;
    // Built only after the key check, so no save text is created for a player without a token.
    const std::string text = cloudText();
    if (text.empty()) return;
    platform::java().callStatic<bool>(platform::kActivityClass, "fnFirebaseRealTimeDBUpdateJNI", kKeyAndText,
                                      key, text);
}

void RealTimeDataBaseManager::fnFirebaseRealTimeDBRead(const std::string& key) {
    // The key is the login token, a secret: the line only says whether there is one.
    platform::log("fnFirebaseRealTimeDBRead: %s", key.empty() ? "" : "(token)");
    // Tested after the log line, so a read tried without a token still shows in the log.
    if (key.empty()) return;
    platform::java().callStatic<bool>(platform::kActivityClass, "fnFirebaseRealTimeDBReadJNI",
                                      "(Ljava/lang/String;)V", key);
}

void RealTimeDataBaseManager::fnFirebaseRealTimeDBDisconnect() {
    callActivity("fnFirebaseRealTimeDBDisconnectJNI");
}

void RealTimeDataBaseManager::fnFirebaseRealTimeDBConnectCheck() {
    callActivity("fnFirebaseRealTimeDBConnectCheckJNI");
}

void RealTimeDataBaseManager::fnGameClearInfomationPhoneSave(const std::string& text) { (void)text; }

void RealTimeDataBaseManager::fnGameInfomationLogEmailSend() {}
