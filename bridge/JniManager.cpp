/*
 * Carries requests from the game to static methods of the Android activity: the country lookup,
 * analytics events, local notifications and the heart alarm. Each request checks its own
 * preconditions, then makes one call through the Java bridge; the std::string overloads only
 * forward to the pointer versions. Calls in the other direction arrive through the native entry
 * points, which are registered when the layer initialises.
 */
#include "bridge/JniManager.h"

#include <cstdint>
#include <new>
#include <optional>

#include "bridge/NativeEntryPoints.h"
#include "common/LayerSingleton.h"
#include "platform/java.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// For the log line only: passing a null pointer to %s is undefined. The Java call still gets the
// original pointers.
const char* orNull(const char* text) { return text ? text : "(null)"; }

bool isEmpty(const char* text) { return !text || !*text; }

}  // namespace

// The event and the first name/value pair are required, and without them nothing is logged or
// sent. The log line is written before the Java call, so it shows an attempt, not a delivery.
void SendAnalyticsEvent(const char* method, const char* event, const char* name1, const char* value1,
                        const char* name2, const char* value2, const char* name3, const char* value3) {
    if (!event || !name1 || !value1) return;
    platform::log("FirebaseAnalytics_SendLog ::  %s, %s, %s, %s, %s, %s, %s", event, name1, value1,
                  orNull(name2), orNull(value2), orNull(name3), orNull(value3));
    // A null or malformed text cannot become a Java string: the bridge then skips the call.
    platform::java().callStatic<bool>(platform::kActivityClass, method, JniManager::kSendLogSig, event,
                                      name1, value1, name2, value2, name3, value3);
}

JniManager* JniManager::m_pInstance = nullptr;

// The nothrow allocation yields null instead of an exception when memory runs out.
JniManager* JniManager::GetInstance() {
    return createLayerSingleton(m_pInstance, [] { return new (std::nothrow) JniManager(); });
}

bool JniManager::DestroyInstance() {
    return destroyLayerSingleton(m_pInstance);
}

// A failed base init returns before the registration, so no entry points are registered for that
// layer.
bool JniManager::init() {
    if (!platform::LayerNode::init()) return false;
    // The activity may call back from the moment the bridge exists.
    NativeEntryPoints::RegisterAll();
    return true;
}

JniManager::~JniManager() {
    // Freed by the node tree: a later GetInstance makes a new one instead of reaching freed memory.
    if (m_pInstance == this) m_pInstance = nullptr;
}

// A failed call and an empty answer look the same to the caller: both give an empty string.
std::string JniManager::GetCurrentCountry() {
    const std::optional<std::string> country =
        platform::java().callStatic<std::string>(platform::kActivityClass, kGetLocaleInfo, kGetLocaleInfoSig);
    return country.value_or(std::string());
}

void JniManager::FirebaseAnalytics_SendLog(const char* event, const char* name1, const char* value1,
                                           const char* name2, const char* value2, const char* name3,
                                           const char* value3) {
    SendAnalyticsEvent(kFirebaseAnalyticsSendLog, event, name1, value1, name2, value2, name3, value3);
}

// One null or empty text drops the whole request, without a log line.
void JniManager::fnLocalNotificationSettingJNI(const char* title, const char* message, const char* id,
                                               const char* moment) {
    if (isEmpty(title) || isEmpty(message) || isEmpty(id) || isEmpty(moment)) return;
    platform::java().callStatic<bool>(platform::kActivityClass, kNotificationSetting, kNotificationSettingSig,
                                      title, message, id, moment);
}

void JniManager::fnLocalNotificationSettingJNI(const std::string& title, const std::string& message,
                                               const std::string& id, const std::string& moment) {
    fnLocalNotificationSettingJNI(title.c_str(), message.c_str(), id.c_str(), moment.c_str());
}

void JniManager::fnLocalNotificationCancelJNI(const char* id) {
    if (isEmpty(id)) return;
    platform::log("[Notification] fnLocalNotificationCancelJNI");
    platform::java().callStatic<bool>(platform::kActivityClass, kNotificationCancel, kNotificationCancelSig, id);
}

void JniManager::fnLocalNotificationCancelJNI(const std::string& id) { fnLocalNotificationCancelJNI(id.c_str()); }

// The log line precedes the option check, so it appears even when notifications are turned off and
// no alarm is requested.
void JniManager::fnHeartChargeAlarmJNI(const char* message, const char* id, int hours, int minutes,
                                       int seconds) {
    platform::log("[Notification] fnHeartChargeAlarmJNI");
    UserSaveData* save = UserSaveData::GetInstance();
    DataInfo* options = save ? save->GetDataInfo(UserSaveData::OPTION_INFO) : nullptr;
    if (!options || !options->GetOptionInfo(DataInfo::OPTION_NOTIFICATION)) return;
    // The save is non-null here, because the options were read from it. Without language data the
    // alarm is still requested, with an empty title.
    DataInfo* language = save->GetDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string title = language ? language->FindLanguageByIndex(kHeartAlarmTitleIndex) : std::string();
    // The three time parts go over unnormalised: 0, 90, 0 arrives as 90 minutes, not as 1 hour 30.
    platform::java().callStatic<bool>(platform::kActivityClass, kHeartChargeAlarm, kHeartChargeAlarmSig,
                                      title, message, id, static_cast<std::int32_t>(hours),
                                      static_cast<std::int32_t>(minutes), static_cast<std::int32_t>(seconds));
}

void JniManager::fnHeartChargeAlarmJNI(const std::string& message, const std::string& id, int hours,
                                       int minutes, int seconds) {
    fnHeartChargeAlarmJNI(message.c_str(), id.c_str(), hours, minutes, seconds);
}
