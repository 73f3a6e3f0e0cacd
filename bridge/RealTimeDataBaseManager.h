#pragma once
// The online-database glue: readies, reads, writes and closes the player's record, whose key is
// the social-login token. The activity answers a read through "fnFirebaseRealTimeDBGetDataJNI".
// Plain singleton.
#include <string>

class RealTimeDataBaseManager {
public:
    // Made with a plain allocation on the first call and kept for the run.
    static RealTimeDataBaseManager* GetInstance();
    // Frees the instance; false when none exists.
    static bool DestroyInstance();

    // Tells the activity to get the database ready.
    void fnFirebaseRealtimeDB_Ready();
    // Stores the cloud-save text under `key`; nothing for an empty key or an empty text.
    void fnFirebaseRealTimeDBWrite(const std::string& key);
    // As the write, through the activity's update call.
    void fnFirebaseRealTimeDBUpdate(const std::string& key);
    // Asks for the record under `key`; nothing for an empty key.
    void fnFirebaseRealTimeDBRead(const std::string& key);
    // Closes the connection to the database.
    void fnFirebaseRealTimeDBDisconnect();
    // Asks the activity whether the database is connected.
    void fnFirebaseRealTimeDBConnectCheck();
    // Do nothing.
    void fnGameClearInfomationPhoneSave(const std::string& text);
    void fnGameInfomationLogEmailSend();

private:
    RealTimeDataBaseManager() = default;
    static RealTimeDataBaseManager* m_pInstance;
};
