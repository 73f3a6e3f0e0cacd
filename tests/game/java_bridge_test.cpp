// The Java bridge: the activity's static methods that JniManager calls, and the native entry
// points through which the activity calls back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "bridge/ADSManager.h"
#include "bridge/JniManager.h"
#include "bridge/NativeEntryPoints.h"
#include "game_fixture.h"
#include "platform/java.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

using platform::JavaCall;
using platform::JavaOutcome;
using platform::JavaValue;
using Caller = platform::test::Harness::Caller;

const std::string kActivity = platform::kActivityClass;
// The JNI descriptor of a Java string. Signatures below are built from it: two texts and no result
// give "(" + kS + kS + ")V".
const std::string kS = "Ljava/lang/String;";
// The log line of the analytics event sent when a video's reward is granted. The reward tests
// count it, so one line stands for one grant.
const std::string kRewardEvent =
    "FirebaseAnalytics_SendLog ::  ShowRewardVideo, reward_video, Show_AdBooster, Empty, Empty, Empty, Empty";

class JavaBridgeTest : public velmora::test::GameFixture {
protected:
    // Booting may already call Java and write log lines. Clearing the journals afterwards lets the
    // tests count calls from zero and search the log without a mark.
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        harness().clearJournals();
    }

    DataInfo* options() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPTION_INFO); }

    // Static calls of `method`, whatever their outcome.
    std::vector<JavaCall> allCalls(const std::string& method) const {
        std::vector<JavaCall> out;
        for (const JavaCall& c : harness().javaCalls()) {
            if (c.method == method) out.push_back(c);
        }
        return out;
    }
    // The const form lets allCalls() be const. The cast makes the call pick the non-const overload
    // from the fixture, which the using declaration below brings back into view, since declaring
    // harness() here hides the inherited name. Without that declaration this function would call
    // itself without end.
    const platform::test::Harness& harness() const { return const_cast<JavaBridgeTest*>(this)->harness(); }
    using GameFixture::harness;

    // Searches for the text anywhere in a line, where hasLog() is given the message itself. The
    // secret token must not turn up even as part of a longer line.
    bool anyLogContains(const std::string& text) const {
        for (const std::string& line : logSince()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

// ---- registration ------------------------------------------------------------------------------

TEST_F(JavaBridgeTest, EveryEntryPointIsRegisteredUnderItsClassAndSignature) {
    // Keeps the slash at the end, so a class name can be appended directly: "a/b/C" gives "a/b/".
    const std::string pkg = kActivity.substr(0, kActivity.rfind('/') + 1);
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {pkg + "MaxADRewardVideoAd", "RewardTypeCall", "(I)V"},
        {pkg + "AdAllMakes", "fnRewardADSReady", "()V"},
        {kActivity, "StartPlaySoundBG", "()V"},
        {kActivity, "CompleteAD", "()V"},
        {kActivity, "GoogleDisConnectedCall", "()V"},
        {kActivity, "GoogleConnectedCall", "()V"},
        {kActivity, "ReciveAdId", "(" + kS + kS + ")V"},
        {kActivity, "fnResume", "()V"},
        {kActivity, "fnAchievementUnlock", "(" + kS + ")V"},
        {kActivity, "fnFireBaseRemoteConfigGiftJNI", "(" + kS + ")V"},
        {kActivity, "fnFireBaseRemoteConfigAppVersionJNI", "()V"},
        {kActivity, "fnFaceBookLoginTokenJNI", "(Z" + kS + ")V"},
        {kActivity, "fnFaceBookLoginResultCallback", "(Z" + kS + ")V"},
        {kActivity, "fnFaceBookLoginCheckResultJNI", "(Z" + kS + ")V"},
        {kActivity, "fnFirebaseRealTimeDBGetDataJNI", "(Z" + kS + ")V"},
        {pkg + "SaveGame", "ReciveSaveGame", "(" + kS + ")V"},
    };
    std::vector<std::tuple<std::string, std::string, std::string>> actual;
    for (const NativeEntryPoints::Entry& e : NativeEntryPoints::Entries()) {
        actual.emplace_back(e.className, e.method, e.signature);
        // The table alone proves only what is listed; this asks the Java layer whether the entry
        // was really registered.
        EXPECT_TRUE(platform::java().isNativeRegistered(e.className, e.method)) << e.method;
    }
    EXPECT_EQ(actual, expected);
}

// ---- static calls of JniManager ----------------------------------------------------------------

TEST_F(JavaBridgeTest, CountryComesFromTheActivityAndIsEmptyWithoutTheMethod) {
    JniManager* jni = JniManager::GetInstance();
    // The scripted method stands in for the activity's own. Removing it below shows that a missing
    // method gives an empty country rather than an error.
    harness().scriptJava("getLocaleInfo", [](const std::vector<JavaValue>&) { return JavaValue(std::string("KR")); });
    EXPECT_EQ(jni->GetCurrentCountry(), "KR");
    harness().removeJava("getLocaleInfo");
    EXPECT_EQ(jni->GetCurrentCountry(), "");
}

TEST_F(JavaBridgeTest, AnalyticsEventGoesOutWithItsSevenTextsOrNotAtAll) {
    JniManager* jni = JniManager::GetInstance();
    jni->FirebaseAnalytics_SendLog("Join_stage1", "Join_stage", "3_0", "Empty", "Empty", "Empty", "Empty");
    const auto sent = javaCalls("FirebaseAnalyticsSendLog");
    ASSERT_EQ(sent.size(), 1u);
    // Seven texts give seven string descriptors. A different count would name another Java method.
    EXPECT_EQ(sent[0].signature, "(" + kS + kS + kS + kS + kS + kS + kS + ")V");
    EXPECT_EQ(sent[0].args, (std::vector<std::string>{"Join_stage1", "Join_stage", "3_0", "Empty", "Empty",
                                                      "Empty", "Empty"}));
    EXPECT_TRUE(hasLog("FirebaseAnalytics_SendLog ::  Join_stage1, Join_stage, 3_0, Empty, Empty, Empty, Empty"));

    // A null event name or first pair drops the event before anything is logged or called.
    struct Case {
        const char* event;
        const char* name;
        const char* value;
    };
    // Each row sets one of the three required texts to null. The journals are cleared for each
    // row, so the event sent above cannot be mistaken for one of these.
    for (const Case& c : {Case{nullptr, "n", "v"}, Case{"e", nullptr, "v"}, Case{"e", "n", nullptr}}) {
        harness().clearJournals();
        jni->FirebaseAnalytics_SendLog(c.event, c.name, c.value, "Empty", "Empty", "Empty", "Empty");
        EXPECT_TRUE(allCalls("FirebaseAnalyticsSendLog").empty());
        EXPECT_TRUE(logStartingWith("FirebaseAnalytics_SendLog").empty());
    }

    // A later text that cannot become a Java string skips the call without a crash.
    harness().clearJournals();
    // Holds two unusable texts among the last four: a null, and the byte 0xff, which cannot occur
    // in UTF-8.
    jni->FirebaseAnalytics_SendLog("e", "n", "v", nullptr, "Empty", "Empty", "\xff");
    EXPECT_TRUE(javaCalls("FirebaseAnalyticsSendLog").empty());
}

TEST_F(JavaBridgeTest, NotificationCallsNeedEveryText) {
    JniManager* jni = JniManager::GetInstance();
    jni->fnLocalNotificationSettingJNI("title", "msg", "3", "1700000000");
    const auto set = javaCalls("fnNotificationSettingJNI");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].args, (std::vector<std::string>{"title", "msg", "3", "1700000000"}));

    // Each of the first four rows leaves one text empty, and the last has a null in place of the
    // message. One unusable text is enough to drop the whole notification.
    const std::vector<std::vector<const char*>> incomplete = {
        {"", "msg", "3", "1"}, {"t", "", "3", "1"}, {"t", "msg", "", "1"}, {"t", "msg", "3", ""},
        {"t", nullptr, "3", "1"}};
    for (const auto& texts : incomplete) {
        jni->fnLocalNotificationSettingJNI(texts[0], texts[1], texts[2], texts[3]);
    }
    // The one call is the complete one made at the start; the journals are not cleared in between,
    // so a further call would make it two.
    EXPECT_EQ(allCalls("fnNotificationSettingJNI").size(), 1u);

    jni->fnLocalNotificationCancelJNI(std::string());
    jni->fnLocalNotificationCancelJNI(static_cast<const char*>(nullptr));
    EXPECT_TRUE(allCalls("fnNotificationCancelJNI").empty());
    // An unusable id returns before the log line, so the line appears only for the call with "98"
    // below.
    EXPECT_FALSE(hasLog("[Notification] fnLocalNotificationCancelJNI"));
    jni->fnLocalNotificationCancelJNI(std::string("98"));
    const auto cancel = javaCalls("fnNotificationCancelJNI");
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0].args, std::vector<std::string>{"98"});
    EXPECT_TRUE(hasLog("[Notification] fnLocalNotificationCancelJNI"));
}

TEST_F(JavaBridgeTest, HeartAlarmFollowsTheNotificationOption) {
    JniManager* jni = JniManager::GetInstance();
    ASSERT_NE(options(), nullptr);
    // With the option off the log line is still written but Java is not called. The line proves
    // that the method was entered and that the option is what held the call back.
    options()->SetOptionInfo(DataInfo::OPTION_NOTIFICATION, false);
    jni->fnHeartChargeAlarmJNI("full", "98", 1, 2, 3);
    EXPECT_TRUE(allCalls("fnHeartChargeAlarmJNI").empty());
    EXPECT_TRUE(hasLog("[Notification] fnHeartChargeAlarmJNI"));

    options()->SetOptionInfo(DataInfo::OPTION_NOTIFICATION, true);
    jni->fnHeartChargeAlarmJNI(std::string("full"), std::string("98"), 1, 2, 3);
    const auto alarm = javaCalls("fnHeartChargeAlarmJNI");
    ASSERT_EQ(alarm.size(), 1u);
    // The caller passes no title. The method takes it from entry 401 of the language data and puts
    // it first, so five arguments go in and six come out, the three numbers as decimal text.
    const std::string title =
        UserSaveData::GetInstance()->GetDataInfo(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(401);
    EXPECT_EQ(alarm[0].args, (std::vector<std::string>{title, "full", "98", "1", "2", "3"}));
}

// ---- entry points: hand-over to the engine thread ---------------------------------------------

TEST_F(JavaBridgeTest, EntryWorkRunsOnTheEngineThreadAtTheNextFrameInArrivalOrder) {
    // step() runs the frame on the thread that calls it, so the test's own thread is the engine
    // thread.
    const std::thread::id engine = std::this_thread::get_id();
    std::vector<std::thread::id> mailThreads;
    // Notes the thread on which SendMail reaches Java. Calls flagged native go the other way, from
    // Java into the game, and are left out.
    platform::java().setListener([&](const JavaCall& c) {
        if (!c.native && c.method == "SendMail") mailThreads.push_back(std::this_thread::get_id());
    });
    const std::size_t mark = logMark();
    // Four entries of different kinds are queued without a frame in between. Those that log their
    // text carry "first" and "third", so the order can be read from the log.
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "fnAchievementUnlock", "first"));
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "ReciveAdId", "14", "2.0.1"));
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, NativeEntryPoints::SaveGameClass(), "ReciveSaveGame",
                                       "third"));
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "GoogleConnectedCall"));
    // Nothing happened on the calling thread.
    EXPECT_TRUE(logSince(mark).empty());
    EXPECT_TRUE(allCalls("SendMail").empty());
    EXPECT_TRUE(storeWrites(NativeEntryPoints::kKeyGoogleLogin).empty());

    step();
    // The listener holds a reference to the local mailThreads, so it must be gone before that
    // vector is destroyed.
    platform::java().setListener(nullptr);
    const auto lines = logSince(mark);
    const auto first = std::find(lines.begin(), lines.end(), "fnAchievementUnlock: first");
    const auto third = std::find(lines.begin(), lines.end(), "ReciveSaveGame: third");
    ASSERT_NE(first, lines.end());
    ASSERT_NE(third, lines.end());
    // Both are positions in the same list of lines, so the smaller one was logged earlier.
    EXPECT_LT(first, third);
    ASSERT_EQ(mailThreads.size(), 1u);
    EXPECT_EQ(mailThreads[0], engine);
    const auto writes = storeWrites(NativeEntryPoints::kKeyGoogleLogin);
    ASSERT_EQ(writes.size(), 1u);
}

TEST_F(JavaBridgeTest, NullTextsAreRefusedAndLogged) {
    const std::size_t mark = logMark();
    // Each of the two texts is null once, so the refusal has to be logged twice for this entry.
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "ReciveAdId", nullptr, "2.0"));
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "ReciveAdId", "14", nullptr));
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "fnAchievementUnlock", nullptr));
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, NativeEntryPoints::SaveGameClass(), "ReciveSaveGame",
                                       nullptr));
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "fnFireBaseRemoteConfigGiftJNI", nullptr));
    // A malformed text never reaches the entry point at all.
    EXPECT_FALSE(harness().invokeNative(Caller::HelperThread, kActivity, "fnAchievementUnlock", "\xc0\x80"));
    step();
    EXPECT_TRUE(allCalls("SendMail").empty());
    EXPECT_EQ(countLog("ReciveAdId: null or invalid argument; ignored", mark), 2);
    // One line, from the null text. The malformed text was turned away by invokeNative() itself
    // and adds none.
    EXPECT_EQ(countLog("fnAchievementUnlock: null or invalid argument; ignored", mark), 1);
    EXPECT_EQ(countLog("ReciveSaveGame: null or invalid argument; ignored", mark), 1);
}

TEST_F(JavaBridgeTest, JavaTextsAreLoggedVerbatimAndCutToAShortPrefix) {
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "\xc3\xa9";  // é, two bytes each
    // 64 bytes hold 32 whole characters; an odd cut would split one.
    const std::string longPrefix = longText.substr(0, NativeEntryPoints::kLogTextMax) + "...";
    std::string oddText = "x" + longText;
    // The leading "x" shifts the two-byte characters to odd offsets. A cut at 64 bytes would split
    // the 32nd of them, so the text ends at 63: one byte for "x" and 62 for 31 whole characters.
    const std::string oddPrefix = oddText.substr(0, NativeEntryPoints::kLogTextMax - 1) + "...";
    // A text of exactly the maximum length is logged whole, without the three dots.
    const std::string exact(NativeEntryPoints::kLogTextMax, 'a');
    struct Case {
        std::string sent;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"%s%n%d%%%x", "%s%n%d%%%x"},  // directives are text, not a format
        {"", ""},
        {exact, exact},
        {longText, longPrefix},
        {oddText, oddPrefix},
    };
    for (const Case& c : cases) {
        // Both entries that log their text go through the same rows, so the cut and the literal
        // treatment of percent signs hold for each.
        for (const auto& [cls, entry] : std::vector<std::pair<std::string, std::string>>{
                 {kActivity, "fnAchievementUnlock"}, {NativeEntryPoints::SaveGameClass(), "ReciveSaveGame"}}) {
            SCOPED_TRACE(entry + ": " + c.logged);
            const std::size_t mark = logMark();
            ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, cls, entry, c.sent));
            step();
            EXPECT_EQ(countLog(entry + ": " + c.logged, mark), 1);
            // A character split by the cut would leave an incomplete sequence at the end and fail
            // here.
            for (const std::string& line : logSince(mark)) EXPECT_TRUE(platform::isValidUtf8(line)) << line;
        }
    }

    // The support mail's texts are arguments of its subject, never its format.
    harness().clearJournals();
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "ReciveAdId", "%n%s", "%d%%"));
    step();
    const auto mail = javaCalls("SendMail");
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0].args[0], "[CRM] Velmora v%d%%, Android %n%s Support");
}

// ---- entry points: effects ---------------------------------------------------------------------

TEST_F(JavaBridgeTest, GameServicesLoginWritesItsKeyAndFlushes) {
    platform::KeyValueStore& store = platform::store();
    // Connecting stores 2 and disconnecting stores 1. Both reports arrive before one frame, and
    // the later one decides the stored value.
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{"GoogleConnectedCall", "GoogleConnectedCall"}, 2},
        {{"GoogleConnectedCall", "GoogleDisConnectedCall"}, 1},
        {{"GoogleDisConnectedCall", "GoogleConnectedCall"}, 2},
    };
    for (const auto& [calls, value] : cases) {
        const std::size_t flushes = store.flushCount();
        for (const std::string& m : calls) ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, m));
        step();
        EXPECT_EQ(store.getInt(NativeEntryPoints::kKeyGoogleLogin), value);
        // Each report flushes on its own, so two reports add two flushes, even in the first row,
        // where the second report stores the same value again.
        EXPECT_EQ(store.flushCount(), flushes + calls.size());
    }
}

TEST_F(JavaBridgeTest, SupportMailPutsTheSecondTextAfterVersionAndTheFirstAfterAndroid) {
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "ReciveAdId", "A", "B"));
    step();
    auto mail = javaCalls("SendMail");
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0].signature, "(" + kS + kS + ")V");
    // The texts change places: the first argument, "A", goes to the end and the second, "B", to
    // the version. The mail's body is a single space.
    EXPECT_EQ(mail[0].args, (std::vector<std::string>{"[CRM] Velmora vB, Android A Support", " "}));

    // A long answer is cut to 2047 bytes without splitting a character, so the mail still goes.
    std::string longText;
    // 1500 characters of two bytes make 3000 bytes, well over the limit.
    for (int i = 0; i < 1500; ++i) longText += "\xc3\xa9";  // é
    harness().clearJournals();
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "ReciveAdId", longText, "x"));
    step();
    mail = javaCalls("SendMail");
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_LE(mail[0].args[0].size(), 2047u);
    // The subject's fixed start with "x" as version takes 26 bytes and leaves 2021. That holds
    // 1010 whole characters of two bytes, so the subject ends at 26 + 2020 = 2046, one byte short
    // of the limit.
    EXPECT_GE(mail[0].args[0].size(), 2046u);
    EXPECT_TRUE(platform::isValidUtf8(mail[0].args[0]));
}

TEST_F(JavaBridgeTest, RewardCarriesThePurposeRememberedLastWhateverTheInt) {
    ADSManager* ads = ADSManager::GetInstance();
    DataInfo* hearts = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::HEART_INFO);
    ASSERT_NE(hearts, nullptr);
    // The int is only logged. Zero, a positive and a negative value must all give the same reward,
    // because the purpose comes from the request kept in ADSManager.
    for (int value : {0, 7, -1}) {
        // The first request is replaced by the second, so the reward has to be the heart refill
        // and not the continue.
        ads->ShowAds_Reward(ADS_TYPE_CONTINUE);
        ads->ShowAds_Reward(ADS_TYPE_HEART_REFILL);
        // Starting from no hearts, the refill to 5 shows in the count.
        hearts->SetHeartCount(0);
        const std::size_t mark = logMark();
        ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, NativeEntryPoints::RewardVideoClass(),
                                           "RewardTypeCall", static_cast<std::int32_t>(value)));
        EXPECT_TRUE(logSince(mark).empty());
        EXPECT_TRUE(ads->isRewardPending());  // nothing is taken on the calling thread
        step();
        EXPECT_TRUE(hasLog("RewardTypeCall: " + std::to_string(value) + " (ad purpose 4)", mark));
        EXPECT_EQ(hearts->GetHeartCount(), 5);
        EXPECT_EQ(countLog(kRewardEvent, mark), 1);
        EXPECT_FALSE(ads->isRewardPending());
    }
    // Taking the reward ends the pending state but keeps the purpose, so the last type can still
    // be read. Being pending, not the type, is what allows a grant.
    EXPECT_EQ(ads->getAdsType(), ADS_TYPE_HEART_REFILL);
}

TEST_F(JavaBridgeTest, RewardWithoutAPendingRequestGrantsNothing) {
    ADSManager* ads = ADSManager::GetInstance();
    DataInfo* hearts = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::HEART_INFO);
    ASSERT_NE(hearts, nullptr);
    // The assertion returns from the lambda only, which is why the lambda has no result; the test
    // itself goes on after a failure here.
    auto reward = [&] {
        ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, NativeEntryPoints::RewardVideoClass(),
                                           "RewardTypeCall", std::int32_t{1}));
    };
    struct Case {
        const char* name;
        std::function<void()> before;  // the requests made before the reports
        int reports;                   // RewardTypeCall reports in one frame
        int grants;
    };
    // A request is good for one grant. Three reports of one video grant once, and an interstitial
    // shown after the video request withdraws it, so the report that follows grants nothing.
    const std::vector<Case> cases = {
        {"unsolicited", [] {}, 1, 0},
        {"repeated report of one video", [&] { ads->ShowAds_Reward(ADS_TYPE_HEART_REFILL); }, 3, 1},
        {"interstitial after the video request",
         [&] {
             ads->ShowAds_Reward(ADS_TYPE_HEART_REFILL);
             ads->ShowAds_Interstitial(ADS_TYPE_INTERSTITIAL);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)ads->TakePendingReward();  // start with no request pending
        c.before();
        // One heart tells the outcomes apart: a grant makes it 5, and without one it stays 1.
        hearts->SetHeartCount(1);
        const std::size_t mark = logMark();
        for (int i = 0; i < c.reports; ++i) reward();
        step();
        EXPECT_EQ(countLog(kRewardEvent, mark), c.grants);
        EXPECT_EQ(hearts->GetHeartCount(), c.grants > 0 ? 5 : 1);
        // Each report either grants or logs its refusal. In the repeated case 3 reports less 1
        // grant leave 2 such lines.
        EXPECT_EQ(countLog("RewardTypeCall: no rewarded video pending; nothing granted", mark),
                  c.reports - c.grants);
        EXPECT_FALSE(ads->isRewardPending());
        // A later report of the same video still grants nothing.
        hearts->SetHeartCount(1);
        // Sent in a later frame, unlike the reports above, so the request must stay used up
        // between frames as well.
        reward();
        step();
        EXPECT_EQ(hearts->GetHeartCount(), 1);
    }
}

// ---- social login and the cloud record ---------------------------------------------------------

TEST_F(JavaBridgeTest, LoginResultStoresTheTokenAndReadsTheRecordOnTheFifthUpdate) {
    const std::string token = "tok-5f3a-secret";
    for (const char* entry : {"fnFaceBookLoginTokenJNI", "fnFaceBookLoginResultCallback"}) {
        SCOPED_TRACE(entry);
        harness().clearJournals();
        // The option and the token are reset for each entry, so the second entry cannot pass on
        // what the first one left behind.
        options()->SetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN, false);
        game()->setFaceBookToken("");
        ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, entry, true, token));
        // The call has returned but no frame has run, so the token is still the empty one.
        EXPECT_EQ(game()->getFaceBookToken(), "");
        step();  // the entry's work, then the first update
        EXPECT_TRUE(options()->GetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN));
        EXPECT_EQ(game()->getFaceBookToken(), token);
        // These are updates two to four, and the read must not have gone out yet. The step after
        // them is the fifth.
        step(3);
        EXPECT_TRUE(allCalls("fnFirebaseRealTimeDBReadJNI").empty());
        step();
        const auto reads = javaCalls("fnFirebaseRealTimeDBReadJNI");
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0].args, std::vector<std::string>{token});
        EXPECT_TRUE(hasLog("fnFirebaseRealTimeDBRead !!!!!!!!!!!"));
        // The read is made once per login result; ten more frames must not repeat it.
        step(10);
        EXPECT_EQ(javaCalls("fnFirebaseRealTimeDBReadJNI").size(), 1u);
        // The token is a secret: no log line and no analytics event carries it.
        EXPECT_FALSE(anyLogContains(token));
        for (const JavaCall& c : harness().javaCalls()) {
            // The record read carries the token as its key, so only the two analytics methods are
            // searched for it.
            if (c.method != "FirebaseAnalyticsSendLog" && c.method != "AnalyticsSendLog") continue;
            for (const std::string& a : c.args) EXPECT_EQ(a.find(token), std::string::npos);
        }
    }
}

TEST_F(JavaBridgeTest, FailedLoginClearsTheTokenAndReadsNothing) {
    // A failed result must not leave the earlier account's token in use as the record key.
    for (const char* entry :
         {"fnFaceBookLoginTokenJNI", "fnFaceBookLoginResultCallback", "fnFaceBookLoginCheckResultJNI"}) {
        // The cast gives both list elements the type const char*; a bare nullptr beside a string
        // literal would not let the list's type be deduced. A failed login has to ignore the token
        // whether or not one is sent.
        for (const char* token : {static_cast<const char*>(nullptr), "ignored"}) {
            SCOPED_TRACE(std::string(entry) + (token ? " with a token" : " without a token"));
            harness().clearJournals();
            game()->setFaceBookToken("earlier");
            options()->SetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN, true);
            ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, entry, false, token));
            step();
            EXPECT_FALSE(options()->GetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN));
            EXPECT_EQ(game()->getFaceBookToken(), "");
            // Zero means that no countdown to the record read is running. The ten frames below go
            // well past the fifth update and confirm it.
            EXPECT_EQ(game()->getFaceBookPopupUpdate(), 0);
            step(10);
            EXPECT_TRUE(allCalls("fnFirebaseRealTimeDBReadJNI").empty());
            EXPECT_FALSE(hasLog("fnFirebaseRealTimeDBRead !!!!!!!!!!!"));
        }
    }
}

TEST_F(JavaBridgeTest, SuccessWithoutATokenIsRefused) {
    // A success that names no record would read and later overwrite the record of an earlier
    // login: nothing changes.
    for (const char* token : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(token ? "empty token" : "null token");
        harness().clearJournals();
        // The earlier token is the value to protect. Unlike a failed login, which clears it, a
        // success without a token leaves it and the option untouched.
        game()->setFaceBookToken("earlier");
        options()->SetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN, false);
        const std::size_t mark = logMark();
        ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "fnFaceBookLoginTokenJNI", true, token));
        // Ten frames are twice the five updates a record read takes, so a read that was wrongly
        // started would have shown.
        step(10);
        EXPECT_FALSE(options()->GetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN));
        EXPECT_EQ(game()->getFaceBookToken(), "earlier");
        EXPECT_EQ(game()->getFaceBookPopupUpdate(), 0);
        EXPECT_TRUE(allCalls("fnFirebaseRealTimeDBReadJNI").empty());
        EXPECT_TRUE(hasLog("fnFaceBookLoginTokenJNI: null or invalid argument; ignored", mark));
    }
}

TEST_F(JavaBridgeTest, LoginCheckSetsTheOptionAndReadsNoRecord) {
    struct Case {
        bool ok;
        const char* token;
        bool optionAfter;
        std::string tokenAfter;
    };
    // A failed check clears the token: the earlier account is no longer logged in.
    for (const Case& c : {Case{false, nullptr, false, ""}, Case{true, "fresh", true, "fresh"}}) {
        game()->setFaceBookToken("earlier");
        // The option starts at the opposite of the expected value, so it passes only if the check
        // really sets it.
        options()->SetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN, !c.optionAfter);
        ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "fnFaceBookLoginCheckResultJNI", c.ok,
                                           c.token));
        step(10);
        EXPECT_EQ(options()->GetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN), c.optionAfter);
        EXPECT_EQ(game()->getFaceBookToken(), c.tokenAfter);
        // A successful check stores the token just as a login does but starts no countdown, so
        // even after ten frames no record is read.
        EXPECT_TRUE(allCalls("fnFirebaseRealTimeDBReadJNI").empty());
    }
}

TEST_F(JavaBridgeTest, ArrivedRecordIsMergedOnTheFifthUpdate) {
    game()->setFaceBookData("old");
    const std::size_t mark = logMark();
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "fnFirebaseRealTimeDBGetDataJNI", true,
                                       "GameClearCount!12_"));
    // The old record is still in place because the new one is stored by the frame's work, not on
    // the calling thread.
    EXPECT_EQ(game()->getFaceBookData(), "old");
    step();
    EXPECT_EQ(game()->getFaceBookData(), "GameClearCount!12_");
    EXPECT_TRUE(game()->getFaceBookDataComplete());
    // With the step above this makes four updates; the merge may start only on the fifth, and only
    // once.
    step(3);
    EXPECT_FALSE(hasLog("fnFaceBookDataCompare !!!!!!!!!!!", mark));
    step();
    EXPECT_EQ(countLog("fnFaceBookDataCompare !!!!!!!!!!!", mark), 1);
    // The record is the whole save: only its length is logged.
    for (const std::string& line : logSince(mark)) EXPECT_EQ(line.find("GameClearCount!12_"), std::string::npos);
}

TEST_F(JavaBridgeTest, FailedReadMergesNothingAndUploadsNothing) {
    // A failed read is no "empty record": merging it would upload the device's save over the
    // player's record. With a token in place such an upload could reach the activity.
    game()->setFaceBookToken("tok-read-failed");
    // The last text is a usable record. It must be ignored too, since the success flag decides and
    // not the text.
    for (const char* data : {static_cast<const char*>(nullptr), "", "GameClearCount!3_"}) {
        SCOPED_TRACE(data ? data : "(null)");
        harness().clearJournals();
        // All three pieces of merge state are set for each row, so a change seen below comes from
        // this call alone.
        game()->setFaceBookData("old");
        game()->setFaceBookDataComplete(false);
        game()->setFaceBookDataCoundDown(0);
        const std::size_t mark = logMark();
        ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "fnFirebaseRealTimeDBGetDataJNI", false,
                                           data));
        step(10);
        EXPECT_TRUE(hasLog("fnFirebaseRealTimeDBGetDataJNI: not logged in", mark));
        EXPECT_EQ(game()->getFaceBookData(), "old");
        EXPECT_FALSE(game()->getFaceBookDataComplete());
        // No countdown was started, which is what keeps the merge, and with it an upload, from
        // happening in a later frame.
        EXPECT_EQ(game()->getFaceBookDataCoundDown(), 0);
        EXPECT_FALSE(hasLog("fnFaceBookDataCompare !!!!!!!!!!!", mark));
        EXPECT_TRUE(allCalls("fnFirebaseRealTimeDBWriteJNI").empty());
        EXPECT_TRUE(allCalls("fnFirebaseRealTimeDBUpdateJNI").empty());
        EXPECT_TRUE(allCalls("fnFirebaseRealTimeDBDisconnectJNI").empty());
    }
}

TEST_F(JavaBridgeTest, SuccessfulReadWithoutATextIsNotMerged) {
    game()->setFaceBookData("old");
    const std::size_t mark = logMark();
    ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, kActivity, "fnFirebaseRealTimeDBGetDataJNI", true,
                                       nullptr));
    // Long enough for the merge on the fifth update, so the missing compare line means that none
    // was scheduled.
    step(10);
    EXPECT_EQ(game()->getFaceBookData(), "old");
    EXPECT_FALSE(hasLog("fnFaceBookDataCompare !!!!!!!!!!!", mark));
    EXPECT_TRUE(hasLog("fnFirebaseRealTimeDBGetDataJNI: null or invalid argument; ignored", mark));
}

TEST_F(JavaBridgeTest, EntryPointsWithoutTheGameLayerChangeNothing) {
    // The game booted by SetUp() has to go first; otherwise its GameManager would still exist and
    // the entries below would find a game layer.
    harness().teardown();
    // A bridge without the game: the entry points still register and their work is dropped.
    platform::test::Harness bare;
    ASSERT_TRUE(bare.boot([] {
        // Creates the JniManager and nothing of the game, so the entry points are registered with
        // no GameManager behind them.
        struct NoGame : platform::AppHooks {
            bool didFinishLaunching() override { return JniManager::GetInstance() != nullptr; }
            void didEnterBackground() override {}
            void willEnterForeground() override {}
        };
        return std::make_unique<NoGame>();
    }));
    ASSERT_TRUE(bare.invokeNative(Caller::HelperThread, kActivity, "fnFaceBookLoginTokenJNI", true, "t"));
    ASSERT_TRUE(bare.invokeNative(Caller::HelperThread, kActivity, "fnFirebaseRealTimeDBGetDataJNI", true, "d"));
    ASSERT_TRUE(bare.invokeNative(Caller::HelperThread, NativeEntryPoints::RewardVideoClass(), "RewardTypeCall",
                                  std::int32_t{1}));
    // Six frames run the queued work and go past the fifth update, where a read or a merge would
    // otherwise start.
    bare.step(6);
    // Handling the entries must not bring a GameManager into being as a side effect.
    EXPECT_EQ(GameManager::PeekInstance(), nullptr);
    std::vector<std::string> lines;
    // The fixture's log helpers belong to the harness that was torn down, so the lines are
    // collected from the bare one by hand.
    for (const auto& l : bare.logLines()) lines.push_back(l.text);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "fnFaceBookLoginTokenJNI: no game layer; login result dropped"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "fnFirebaseRealTimeDBGetDataJNI: no game layer; record dropped"),
              lines.end());
    bare.teardown();
}

}  // namespace
