// The beginner pack offer: its saved state and moments, the per-frame check that moves the offer
// through its two runs, its time texts and its fixed contents.
#include "events/BeginnersPackInfo.h"

#include <cstdint>
#include <iterator>
#include <new>

#include "common/SaturatingMath.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "savedata/EventTimeText.h"
#include "savedata/SavedRange.h"

namespace {

// Runs the beginner pack offer as a small state machine driven by two saved moments, the end of a
// run and the reopening. Each frame compares them with the clock, first the end and then the
// reopening, and moves the state on. Each change goes through a setter that updates memory and the
// store together, so the second check already sees what the first one did and a restart resumes
// from the saved state. The getters only read this state.
const char* const kRemainKey = "BeginnersPackRemainTimeStamp";
const char* const kReOpenKey = "BeginnersPackReOpenTimeStamp";
const char* const kConditionKey = "BeginnersPackCondition";
constexpr SavedRange kConditionRange{DataInfo::BEGINNERS_PACK_INIT, DataInfo::BEGINNERS_PACK_END};

// Each run of the offer, and the pause between the two.
constexpr int kOfferSeconds = 259200;
constexpr int kPauseSeconds = 86400;

// The texts of a state with no running offer.
const char* const kNoTimerText = "00:00:00";
const char* const kNoTimerTextShort = "00:00";

const char* const kPackName = "BeginnerPack";
// Coins, infinite-heart seconds, no-ads, boosters 1 to 3, in-game items 1 to 4, hearts.
const int kPackItems[] = {5000, 3600, 0, 0, 0, 0, 3, 3, 3, 3, 0};

// Narrowed to 32 bits to match the stored moments it is compared with and added to.
std::int32_t nowSeconds() { return static_cast<std::int32_t>(platform::clock::nowSeconds()); }

}  // namespace

DataInfo* BeginnersPackInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) BeginnersPackInfo());
}

bool BeginnersPackInfo::init() {
    if (!DataInfo::init()) return false;
    // A first launch stores the launch moment as both moments; the first frames clear them.
    if (!m_NotFirstLogin) {
        // Zero seconds from now is the present moment, not a cleared one. It is not ahead of the
        // clock, so the first check clears it without starting an offer. These writes come before
        // the loads below, which read them back.
        SetBeginnersPackRemainTime(0);
        SetBeginnersPackReOpenTime(0);
    }
    loadBeginnersPackRemainTimeStamp();
    loadBeginnersPackReOpenTimeStamp();
    loadBeginnersPackCondition();
    initPackInfo();
    return true;
}

void BeginnersPackInfo::onEnter() {
    DataInfo::onEnter();
    scheduleUpdate();
}

void BeginnersPackInfo::onExit() {
    unscheduleUpdate();
    DataInfo::onExit();
}

void BeginnersPackInfo::update(float) {
    endCheckBeginnersPackRemainTime();
    endCheckBeginnersPackReOpenTime();
}

bool BeginnersPackInfo::loadBeginnersPackRemainTimeStamp() {
    m_nRemainTimeStamp = readSavedInt(kRemainKey, 0, kSavedMomentRange);
    return true;
}

bool BeginnersPackInfo::loadBeginnersPackReOpenTimeStamp() {
    m_nReOpenTimeStamp = readSavedInt(kReOpenKey, 0, kSavedMomentRange);
    return true;
}

bool BeginnersPackInfo::loadBeginnersPackCondition() {
    m_eCondition = static_cast<eBeginnersPackCondition>(readSavedInt(kConditionKey, 0, kConditionRange));
    return true;
}

bool BeginnersPackInfo::initPackInfo() {
    m_tPackContents.strName = kPackName;
    // Assigning replaces the old list, so a repeated call does not lengthen it.
    m_tPackContents.Items.assign(std::begin(kPackItems), std::end(kPackItems));
    return true;
}

bool BeginnersPackInfo::offerRunning() const {
    return m_eCondition == BEGINNERS_PACK_FIRST_OPEN || m_eCondition == BEGINNERS_PACK_SECOND_OPEN;
}

void BeginnersPackInfo::endCheckBeginnersPackRemainTime() {
    const std::int32_t now = nowSeconds();
    // An end moment equal to now counts as reached. While it lies ahead, only states 0 and 3
    // change; a run already open just continues.
    if (m_nRemainTimeStamp > now) {
        if (m_eCondition == BEGINNERS_PACK_INIT) {
            SetBeginnersPackCondition(BEGINNERS_PACK_FIRST_OPEN);
        } else if (m_eCondition == BEGINNERS_PACK_WAIT_REOPEN) {
            SetBeginnersPackCondition(BEGINNERS_PACK_SECOND_OPEN);
        }
        return;
    }
    if (m_eCondition == BEGINNERS_PACK_FIRST_OPEN) {
        // The moment is saved before the state, each with its own flush. If the program stopped
        // between the two, state 2 would be found again and the step repeated; the other way
        // round, state 3 with an old reopen moment would skip the pause.
        SetBeginnersPackReOpenTime(kPauseSeconds);
        SetBeginnersPackCondition(BEGINNERS_PACK_WAIT_REOPEN);
    } else if (m_eCondition == BEGINNERS_PACK_SECOND_OPEN) {
        SetBeginnersPackCondition(BEGINNERS_PACK_END);
    }
    reInitializeBeginnersPackRemainTimeStamp();
}

void BeginnersPackInfo::endCheckBeginnersPackReOpenTime() {
    // Unlike the end check, a moment equal to now still waits. If the first run ends at 1000000,
    // the reopen moment is 1086400 and the second run can start at 1086401, ending at 1345601.
    if (m_nReOpenTimeStamp >= nowSeconds()) return;
    if (m_eCondition == BEGINNERS_PACK_WAIT_REOPEN) {
        // The end moment is saved first here too: state 3 with an end ahead is moved to 4 by the
        // end check, whereas state 4 without one would end the offer at once.
        SetBeginnersPackRemainTime(kOfferSeconds);
        SetBeginnersPackCondition(BEGINNERS_PACK_SECOND_OPEN);
    }
    reInitializeBeginnersPackReOpenTimeStamp();
}

void BeginnersPackInfo::reInitializeBeginnersPackRemainTimeStamp() {
    // The test for 0 keeps the per-frame checks from writing and flushing the store on every
    // frame.
    if (m_nRemainTimeStamp != 0) saveRemainTimeStamp(0);
}

void BeginnersPackInfo::reInitializeBeginnersPackReOpenTimeStamp() {
    if (m_nReOpenTimeStamp != 0) saveReOpenTimeStamp(0);
}

std::string BeginnersPackInfo::GetStringBeginnersPackRemainTimer() {
    // The long and short texts share one cached member, so each call overwrites what the other
    // left there.
    m_strRemainTimer = offerRunning() ? convertTimerToFormat(m_nRemainTimeStamp) : kNoTimerText;
    return m_strRemainTimer;
}

std::string BeginnersPackInfo::GetStringBeginnersPackRemainTimerShort() {
    m_strRemainTimer = offerRunning() ? convertTimerToFormatShort(m_nRemainTimeStamp) : kNoTimerTextShort;
    return m_strRemainTimer;
}

std::string BeginnersPackInfo::convertTimerToFormat(int moment) { return eventtime::LongText(moment); }

std::string BeginnersPackInfo::convertTimerToFormatShort(int moment) {
    return eventtime::ShortText(moment, eventtime::ShortSeconds::Passed);
}

void BeginnersPackInfo::SetBeginnersPackCondition(eBeginnersPackCondition condition) {
    // Passes through the integer setter, so both ways of setting the state get the same clamping
    // and saving.
    SetBeginnerPackCondition(static_cast<int>(condition));
}

void BeginnersPackInfo::SetBeginnerPackCondition(int condition) {
    m_eCondition = static_cast<eBeginnersPackCondition>(clampSavedInt(kConditionKey, condition, kConditionRange));
    platform::store().setInt(kConditionKey, m_eCondition);
    platform::store().flush();
}

void BeginnersPackInfo::SetBeginnersPackRemainTime(int seconds) {
    saveRemainTimeStamp(saturatingAdd(nowSeconds(), seconds));
}

// Takes an absolute moment, whereas the setter without the 2 adds its argument to now. A moment
// already past is accepted and handled by the next end check.
void BeginnersPackInfo::SetBeginnersPackRemainTime2(int moment) {
    saveRemainTimeStamp(clampSavedInt(kRemainKey, moment, kSavedMomentRange));
}

void BeginnersPackInfo::SetBeginnersPackReOpenTime(int seconds) {
    saveReOpenTimeStamp(saturatingAdd(nowSeconds(), seconds));
}

void BeginnersPackInfo::SetBeginnersPackReOpenTime2(int moment) {
    saveReOpenTimeStamp(clampSavedInt(kReOpenKey, moment, kSavedMomentRange));
}

// Stores the moment as given; the range is the caller's concern.
void BeginnersPackInfo::saveRemainTimeStamp(int moment) {
    m_nRemainTimeStamp = moment;
    platform::store().setInt(kRemainKey, m_nRemainTimeStamp);
    platform::store().flush();
}

void BeginnersPackInfo::saveReOpenTimeStamp(int moment) {
    m_nReOpenTimeStamp = moment;
    platform::store().setInt(kReOpenKey, m_nReOpenTimeStamp);
    platform::store().flush();
}
