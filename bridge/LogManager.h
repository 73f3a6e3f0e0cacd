#pragma once
// The second analytics sender: the same rules as JniManager::FirebaseAnalytics_SendLog, sent
// through the activity's "AnalyticsSendLog". Plain singleton.

class LogManager {
public:
    // Made with a plain allocation on the first call and kept for the run.
    static LogManager* GetInstance();
    // Frees the instance; false when none exists.
    static bool DestroyInstance();

    // Sends one analytics event: the event name, then three pairs of parameter name and value.
    // Nothing when the event name or the first pair is null.
    void SendLog(const char* event, const char* name1, const char* value1, const char* name2,
                 const char* value2, const char* name3, const char* value3);

private:
    LogManager() = default;
    static LogManager* m_pInstance;
};
