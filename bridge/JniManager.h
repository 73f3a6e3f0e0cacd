#pragma once
// The Java bridge for the locale, analytics, local notification and hearts-alarm calls: a layer
// singleton that the root game layer creates second. Its initialisation also registers the native
// entry points through which the activity calls back (NativeEntryPoints).
//
// Every call goes to a static method of the activity, looked up by name and JNI signature; a
// method the activity lacks is skipped and the caller goes on.
#include <string>

#include "platform/node.h"

class JniManager : public platform::LayerNode {
public:
    // The activity's static methods and their JNI signatures.
    static constexpr const char* kGetLocaleInfo = "getLocaleInfo";
    static constexpr const char* kGetLocaleInfoSig = "()Ljava/lang/String;";
    static constexpr const char* kFirebaseAnalyticsSendLog = "FirebaseAnalyticsSendLog";
    static constexpr const char* kSendLogSig =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;Ljava/lang/String;)V";
    static constexpr const char* kNotificationSetting = "fnNotificationSettingJNI";
    static constexpr const char* kNotificationSettingSig =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    static constexpr const char* kNotificationCancel = "fnNotificationCancelJNI";
    static constexpr const char* kNotificationCancelSig = "(Ljava/lang/String;)V";
    static constexpr const char* kHeartChargeAlarm = "fnHeartChargeAlarmJNI";
    static constexpr const char* kHeartChargeAlarmSig =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;III)V";
    // Language index of the hearts alarm's title.
    static constexpr int kHeartAlarmTitleIndex = 401;

    // The singleton, made on the first call; null when the layer cannot initialise.
    static JniManager* GetInstance();
    // Removes the instance from its parent with cleanup and forgets it; false when none exists.
    static bool DestroyInstance();

    // Also registers every native entry point with the platform's bridge.
    bool init() override;
    const char* typeName() const override { return "JniManager"; }

    // The device's country code from the activity; "" when the activity cannot answer.
    std::string GetCurrentCountry();

    // Sends one analytics event: the event name, then three pairs of parameter name and value
    // ("Empty" for a pair the event does not need). Nothing when the event name or the first pair
    // is null; the call is skipped when any text cannot be passed to Java.
    void FirebaseAnalytics_SendLog(const char* event, const char* name1, const char* value1,
                                   const char* name2, const char* value2, const char* name3,
                                   const char* value3);

    // Schedules a local notification at `moment` (decimal seconds since the epoch). Nothing when
    // any of the four texts is empty (or null).
    void fnLocalNotificationSettingJNI(const char* title, const char* message, const char* id,
                                       const char* moment);
    void fnLocalNotificationSettingJNI(const std::string& title, const std::string& message,
                                       const std::string& id, const std::string& moment);
    // Cancels the local notification `id`; nothing for an empty (or null) id.
    void fnLocalNotificationCancelJNI(const char* id);
    void fnLocalNotificationCancelJNI(const std::string& id);
    // Sets the hearts alarm `hours`:`minutes`:`seconds` from now, titled with language text 401,
    // while the notifications option is on.
    void fnHeartChargeAlarmJNI(const char* message, const char* id, int hours, int minutes, int seconds);
    void fnHeartChargeAlarmJNI(const std::string& message, const std::string& id, int hours,
                               int minutes, int seconds);

protected:
    JniManager() = default;
    ~JniManager() override;

private:
    static JniManager* m_pInstance;
};

// Shared by the two analytics senders: checks the seven texts, writes the log line and calls
// `method` (of the analytics signature) on the activity. Nothing when the event name or the first
// pair is null.
void SendAnalyticsEvent(const char* method, const char* event, const char* name1, const char* value1,
                        const char* name2, const char* value2, const char* name3, const char* value3);
