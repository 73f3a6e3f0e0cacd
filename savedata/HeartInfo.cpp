#include "savedata/HeartInfo.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "bridge/JniManager.h"
#include "common/SaturatingMath.h"
#include "common/TextFormat.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/SavedRange.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace {
const char* const kHeartCountKey = "HeartCount";
const char* const kHeartChargeTimeStampKey = "HeartChargeTimeStamp";
const char* const kHeartInfTimeStampKey = "HeartInfTimeStamp";

// Reminder ids and their language texts.
const char* const kReminderAllHearts = "98";
const char* const kReminderNextHeart = "99";
const int kTextAllHearts = 172;
const int kTextNextHeart = 171;

// Timer format texts.
const int kTextDaysHours = 121;
const int kTextTwoUnits = 120;

int nowSeconds() { return static_cast<int>(static_cast<std::int32_t>(platform::clock::nowSeconds())); }

// The text of a language index, or empty when the language topic is not filed.
std::string languageText(int index) {
    UserSaveData* save = UserSaveData::GetInstance();
    DataInfo* language = save ? save->GetDataInfo(UserSaveData::LANGUAGE_INFO) : nullptr;
    return language ? language->FindLanguageByIndex(index) : std::string();
}

// Schedules a hearts reminder through the bridge (which adds the title and checks the
// notifications option).
void heartChargeAlarm(const std::string& message, const char* id, int hours, int minutes, int seconds) {
    if (JniManager* jni = JniManager::GetInstance()) jni->fnHeartChargeAlarmJNI(message, id, hours, minutes, seconds);
}

void cancelNotification(const char* id) {
    if (JniManager* jni = JniManager::GetInstance()) jni->fnLocalNotificationCancelJNI(id);
}

// Splits whole seconds into hours, minutes and seconds and schedules the reminder.
void scheduleAfter(const std::string& message, const char* id, int total) {
    const int hours = total / 3600;
    const int rest = total - hours * 3600;
    const int minutes = rest / 60;
    const int seconds = rest - minutes * 60;
    heartChargeAlarm(message, id, hours, minutes, seconds);
}
}  // namespace

DataInfo* HeartInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) HeartInfo());
}

bool HeartInfo::init() {
    if (!DataInfo::init()) return false;
    if (!m_NotFirstLogin) SetHeartCount(kMaxHeartCount);
    loadHeartInfTimeStamp();
    loadHeartCount();
    chargeHeartsOfAbsence();
    return true;
}

void HeartInfo::onEnter() {
    DataInfo::onEnter();
    scheduleUpdate();
}

void HeartInfo::onExit() {
    unscheduleUpdate();
    DataInfo::onExit();
}

void HeartInfo::saveHeartCount() {
    platform::KeyValueStore& store = platform::store();
    store.setInt(kHeartCountKey, m_nHeartCount);
    store.flush();
}

void HeartInfo::saveHeartChargeTimeStamp() {
    platform::KeyValueStore& store = platform::store();
    store.setInt(kHeartChargeTimeStampKey, m_nHeartChargeTimeStamp);
    store.flush();
}

void HeartInfo::saveHeartInfTimeStamp() {
    platform::KeyValueStore& store = platform::store();
    store.setInt(kHeartInfTimeStampKey, m_nHeartInfTimeStamp);
    store.flush();
}

void HeartInfo::chargeHeartsOfAbsence() {
    const int now = nowSeconds();
    // The game never sets the next heart further ahead than one recharge from now.
    const SavedRange momentRange{0, std::max(0, saturatingAdd(now, m_nHeartChargeTime))};
    m_nHeartChargeTimeStamp = readSavedInt(kHeartChargeTimeStampKey, 0, momentRange);
    if (m_nHeartChargeTimeStamp <= 0 || m_nHeartCount >= kMaxHeartCount) {
        m_nHeartChargeTimeStamp = 0;
        saveHeartChargeTimeStamp();
        return;
    }
    if (now <= m_nHeartChargeTimeStamp) return;

    const std::int64_t elapsed = static_cast<std::int64_t>(now) - m_nHeartChargeTimeStamp;
    const int charged = clampToInt(elapsed / m_nHeartChargeTime);
    const int gained = saturatingAdd(charged, 1);
    if (saturatingAdd(m_nHeartCount, gained) >= kMaxHeartCount) {
        SetHeartCount(kMaxHeartCount);
        m_nHeartChargeTimeStamp = 0;
        saveHeartChargeTimeStamp();
        return;
    }
    AddHeartCount(gained);
    m_nHeartChargeTimeStamp = 0;
    saveHeartChargeTimeStamp();
    // The recharge under way began when the last credited one ended, `elapsed - charged * 1800`
    // seconds ago: the next heart arrives the rest of that recharge after now.
    m_nHeartChargeTimeStamp = nextMomentAfter(now, elapsed);
    saveHeartChargeTimeStamp();
    // The reminders set by the credit above used the old moment; set them for the new one.
    updateHeartReminders();
}

void HeartInfo::AddHeartCount(int count) {
    m_nHeartCount = saturatingAdd(m_nHeartCount, count);
    platform::log("HeartInfo::AddHeartCount: %d -> %d", count, m_nHeartCount);
    if (count < 0 && m_nHeartChargeTimeStamp == 0) {
        m_nHeartChargeTimeStamp = saturatingAdd(nowSeconds(), m_nHeartChargeTime);
        saveHeartChargeTimeStamp();
    }
    if (m_nHeartChargeTimeStamp < 0) {
        m_nHeartChargeTimeStamp = 0;
        saveHeartChargeTimeStamp();
    }
    updateHeartReminders();
    saveHeartCount();
}

void HeartInfo::updateHeartReminders() {
    if (m_nHeartCount >= kMaxHeartCount) {
        cancelNotification(kReminderNextHeart);
        cancelNotification(kReminderAllHearts);
        return;
    }
    // Worked out in 64 bits: a count far below 0 would take the full time past the int range.
    const std::int64_t now = nowSeconds();
    // When no heart is pending, or its moment has passed (a recharged heart was just added, or
    // the start-up credit runs on the old moment), the next recharge starts at once, so the next
    // heart counts as one full recharge from now.
    const std::int64_t nextHeart = m_nHeartChargeTimeStamp > now ? m_nHeartChargeTimeStamp : now + m_nHeartChargeTime;
    const std::int64_t missing = (kMaxHeartCount - 1) - static_cast<std::int64_t>(m_nHeartCount);
    const std::int64_t fullTime = m_nHeartChargeTime * missing + nextHeart - now;
    scheduleAfter(languageText(kTextAllHearts), kReminderAllHearts, clampToInt(fullTime));
    if (m_nHeartCount != 0) {
        cancelNotification(kReminderNextHeart);
    } else {
        scheduleAfter(languageText(kTextNextHeart), kReminderNextHeart, clampToInt(nextHeart - now));
    }
}

void HeartInfo::SetHeartCount(int count) {
    m_nHeartCount = count;
    saveHeartCount();
}

void HeartInfo::AddHeartInfTime(int seconds) {
    if (m_nHeartInfTimeStamp > 0) {
        m_nHeartInfTimeStamp = saturatingAdd(m_nHeartInfTimeStamp, seconds);
    } else {
        m_nHeartInfTimeStamp = saturatingAdd(nowSeconds(), seconds);
    }
    saveHeartInfTimeStamp();
}

bool HeartInfo::hasBoard() {
    GameManager* game = GameManager::PeekInstance();
    return game && game->getPuzzlePlay();
}

int HeartInfo::heldHeartCount() const {
    GameManager* game = GameManager::PeekInstance();
    PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
    return saturatingAdd(m_nHeartCount, (board && board->getIsPlayGame()) ? 1 : 0);
}

void HeartInfo::update(float dt) {
    (void)dt;
    chargeHeartCheck();
    endCheckHeartInfTime();
}

void HeartInfo::chargeHeartCheck() {
    if (!hasBoard()) return;
    const int held = heldHeartCount();
    if (held >= kMaxHeartCount) {
        m_nHeartCondition = HEART_CONDITION_FULL;
        if (m_nHeartChargeTimeStamp != 0) {
            m_nHeartChargeTimeStamp = 0;
            saveHeartChargeTimeStamp();
        }
        return;
    }
    const int now = nowSeconds();
    if (m_nHeartChargeTimeStamp <= 0) {
        m_nHeartCondition = HEART_CONDITION_CHARGE;
        m_nHeartChargeTimeStamp = saturatingAdd(now, m_nHeartChargeTime);
        saveHeartChargeTimeStamp();
    }
    if (m_nHeartChargeTimeStamp <= now) creditEndedRecharges(now, held);
}

int HeartInfo::nextMomentAfter(int now, std::int64_t elapsed) const {
    const std::int64_t underWay = elapsed % m_nHeartChargeTime;
    return clampToInt(static_cast<std::int64_t>(now) + m_nHeartChargeTime - underWay);
}

void HeartInfo::creditEndedRecharges(int now, int held) {
    // The heart due at the moment, and one more for every full recharge since then (after a
    // return from the background many may have ended), up to 5 held. Worked out in 64 bits, so a
    // count far below 0 cannot take the sum past the int range.
    const std::int64_t elapsed = static_cast<std::int64_t>(now) - m_nHeartChargeTimeStamp;
    const std::int64_t ended = elapsed / m_nHeartChargeTime;
    const std::int64_t gained = std::min<std::int64_t>(ended + 1, kMaxHeartCount - static_cast<std::int64_t>(held));
    if (held + gained < kMaxHeartCount) {
        // The recharge under way began when the last credited one ended.
        m_nHeartCondition = HEART_CONDITION_CHARGE;
        m_nHeartChargeTimeStamp = nextMomentAfter(now, elapsed);
    } else {
        m_nHeartChargeTimeStamp = 0;
    }
    saveHeartChargeTimeStamp();
    // The moment is set first, so the reminders follow the new one.
    AddHeartCount(clampToInt(gained));
}

void HeartInfo::endCheckHeartInfTime() {
    if (m_nHeartInfTimeStamp > nowSeconds()) {
        m_nHeartCondition = HEART_CONDITION_INFINITE;
    } else if (m_nHeartInfTimeStamp != 0) {
        m_nHeartInfTimeStamp = 0;
        saveHeartInfTimeStamp();
    }
}

int HeartInfo::VerifyHeartCondition() {
    if (!hasBoard()) return m_nHeartCondition;
    if (m_nHeartInfTimeStamp > 0) {
        m_nHeartCondition = HEART_CONDITION_INFINITE;
        return m_nHeartCondition;
    }
    if (heldHeartCount() < kMaxHeartCount) {
        m_nHeartCondition = HEART_CONDITION_CHARGE;
        return m_nHeartCondition;
    }
    return m_nHeartCondition;
}

std::string HeartInfo::GetStringHeartTimer() {
    // The event queue exists only under the root layer; without one no flight can run.
    EventManager* events = GameManager::PeekInstance() ? EventManager::GetInstance() : nullptr;
    if (events && events->IsRewardRunning()) return m_strHeartTimer;
    switch (m_nHeartCondition) {
        case HEART_CONDITION_NONE:
            return std::string();
        case HEART_CONDITION_FULL:
            m_strHeartTimer = "Full";
            break;
        case HEART_CONDITION_CHARGE:
            m_strHeartTimer = convertTimerToFormat(m_nHeartChargeTimeStamp);
            break;
        case HEART_CONDITION_INFINITE:
            m_strHeartTimer = convertTimerToFormat(m_nHeartInfTimeStamp);
            break;
        default:
            break;
    }
    return m_strHeartTimer;
}

std::string HeartInfo::GetStringHeartCount() {
    if (m_nHeartCondition == HEART_CONDITION_FULL || m_nHeartCondition == HEART_CONDITION_CHARGE) {
        m_strHeartCount = platform::format("%d", m_nHeartCount);
    } else if (m_nHeartCondition == HEART_CONDITION_NONE || m_nHeartCondition == HEART_CONDITION_INFINITE) {
        m_strHeartCount.clear();
    }
    return m_strHeartCount;
}

std::string HeartInfo::convertTimerToFormat(int moment) {
    if (moment <= 0) return std::string();
    const double left = static_cast<double>(moment) - static_cast<double>(platform::clock::nowSeconds());
    const int days = static_cast<int>(left / 86400.0);
    const double afterDays = left - days * 86400.0;
    const int hours = static_cast<int>(afterDays / 3600.0);
    if (days != 0) return fillTwoNumbers(languageText(kTextDaysHours), days, hours);
    const double afterHours = afterDays - hours * 3600.0;
    const int minutes = static_cast<int>(afterHours / 60.0);
    if (hours != 0) return fillTwoNumbers(languageText(kTextTwoUnits), hours, minutes);
    const int seconds = static_cast<int>(afterHours - minutes * 60.0);
    return fillTwoNumbers(languageText(kTextTwoUnits), minutes, seconds);
}

std::string HeartInfo::fillTwoNumbers(const std::string& format, int first, int second) {
    return textformat::FillNumbers(format, {first, second});
}

void HeartInfo::addHeartChargeTime(int seconds) {
    if (m_nHeartChargeTimeStamp > 0) return;
    m_nHeartChargeTimeStamp = saturatingAdd(nowSeconds(), seconds);
    saveHeartChargeTimeStamp();
}

void HeartInfo::reInitializeHeartChargeTimeStamp() {
    m_nHeartChargeTimeStamp = 0;
    saveHeartChargeTimeStamp();
}

void HeartInfo::reInitializeHeartInfTimeStamp() {
    m_nHeartInfTimeStamp = 0;
    saveHeartInfTimeStamp();
}

bool HeartInfo::loadHeartCount() {
    // Grants may raise the hearts above the recharge limit of five, so a saved count is only
    // held to 0 and above: reading it never takes away hearts a player was given.
    m_nHeartCount = readSavedInt(kHeartCountKey, 0, kSavedCountRange);
    return true;
}

bool HeartInfo::loadHeartInfTimeStamp() {
    m_nHeartInfTimeStamp = readSavedInt(kHeartInfTimeStampKey, 0, kSavedMomentRange);
    return true;
}
