#pragma once
// The online-database glue: reads the player's record under the social-login token. Plain
// singleton.
#include <string>

class RealTimeDataBaseManager {
public:
    // Made with a plain allocation on the first call and kept for the run.
    static RealTimeDataBaseManager* GetInstance();
    // Frees the instance; false when none exists.
    static bool DestroyInstance();

    // Tells the activity to get the database ready.
    void fnFirebaseRealtimeDB_Ready();
    // Asks for the record under `key`; nothing for an empty key.
    void fnFirebaseRealTimeDBRead(const std::string& key);

private:
    RealTimeDataBaseManager() = default;
    static RealTimeDataBaseManager* m_pInstance;
};
