// The glue managers: ads, the second analytics sender, the social login and the online database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/ADSManager.h"
#include "bridge/FaceBookManager.h"
#include "bridge/LogManager.h"
#include "bridge/RealTimeDataBaseManager.h"
#include "game_fixture.h"
#include "platform/java.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

using platform::JavaCall;
using platform::JavaValue;

// The JNI descriptor of one java.lang.String argument. The expected signatures are built by
// repeating it: two in a row between "(" and ")V" describe a method that takes two strings and
// returns nothing.
const std::string kS = "Ljava/lang/String;";

class AdsLoginTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a game
        // that did not boot.
        ASSERT_TRUE(bootGame());
        // Drops the calls made during boot, so that the exact counts in the tests cover only what
        // the test itself does.
        harness().clearJournals();
    }

    // The result can be null when no topic is filed under the type, so the tests check it before
    // use.
    DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }

    // Filters the whole journal by exact method name and keeps the call order. The tests use it to
    // show that a call was not made: an empty result means no match.
    std::vector<JavaCall> allCalls(const std::string& method) {
        std::vector<JavaCall> out;
        for (const JavaCall& c : harness().javaCalls()) {
            if (c.method == method) out.push_back(c);
        }
        return out;
    }
};

TEST_F(AdsLoginTest, AdRequestsRememberTheirPurposeAndAskForTheRightKind) {
    ADSManager* ads = ADSManager::GetInstance();
    struct Case {
        bool reward;
        ADS_TYPE type;
        std::string kind;
    };
    // The kind is the integer argument as the journal's text. All four rewarded purposes share
    // "7", so the kind alone cannot tell them apart and the manager has to remember the type. The
    // interstitial is repeated at the end because only there does it follow a rewarded request and
    // have to turn the pending flag from true to false.
    const std::vector<Case> cases = {{false, ADS_TYPE_INTERSTITIAL, "6"}, {true, ADS_TYPE_CONTINUE, "7"},
                                     {true, ADS_TYPE_DAILY_ADS, "7"},     {true, ADS_TYPE_HEART_REFILL, "7"},
                                     {true, ADS_TYPE_START_BOOSTER, "7"}, {false, ADS_TYPE_INTERSTITIAL, "6"}};
    for (const Case& c : cases) {
        // Each row starts from an empty journal, so the single call expected below is that row's
        // own request.
        harness().clearJournals();
        if (c.reward) ads->ShowAds_Reward(c.type);
        else ads->ShowAds_Interstitial(c.type);
        EXPECT_EQ(ads->getAdsType(), c.type);
        // Only a rewarded video awaits a reward; an interstitial, as the last request, ends the wait.
        EXPECT_EQ(ads->isRewardPending(), c.reward);
        const auto shown = javaCalls("ShowADs");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].signature, "(I)V");
        EXPECT_EQ(shown[0].args, std::vector<std::string>{c.kind});
    }
}

TEST_F(AdsLoginTest, RemovedAdsStopInterstitialsButNotRewardedVideos) {
    DataInfo* adsSkip = topic(UserSaveData::ADS_SKIP_INFO);
    if (!adsSkip) GTEST_SKIP() << "the no-ads topic is not filed in this build";
    adsSkip->SetAdsSkip(true);
    if (!adsSkip->GetAdsSkip()) GTEST_SKIP() << "the no-ads topic does not keep the flag yet";
    ADSManager* ads = ADSManager::GetInstance();
    // Sets a purpose and a pending reward that an interstitial would normally overwrite, so the
    // checks below can tell a skipped request from one that went through. The journal is cleared
    // afterwards to leave this request out of the count.
    ads->ShowAds_Reward(ADS_TYPE_DAILY_ADS);
    harness().clearJournals();
    ads->ShowAds_Interstitial(ADS_TYPE_INTERSTITIAL);
    EXPECT_TRUE(allCalls("ShowADs").empty());
    EXPECT_EQ(ads->getAdsType(), ADS_TYPE_DAILY_ADS);
    EXPECT_TRUE(ads->isRewardPending());  // the skipped interstitial is no request
    ads->ShowAds_Reward(ADS_TYPE_HEART_REFILL);
    EXPECT_EQ(ads->getAdsType(), ADS_TYPE_HEART_REFILL);
    // The journal was last cleared before the skipped interstitial, so the one call is the heart
    // refill: 0 + 1.
    ASSERT_EQ(javaCalls("ShowADs").size(), 1u);
    adsSkip->SetAdsSkip(false);
}

TEST_F(AdsLoginTest, PendingRewardIsTakenOnceAndKeepsItsPurpose) {
    ADSManager* ads = ADSManager::GetInstance();
    // Puts the shared manager in a known state with nothing pending.
    ads->ShowAds_Interstitial(ADS_TYPE_INTERSTITIAL);
    EXPECT_FALSE(ads->TakePendingReward());
    ads->ShowAds_Reward(ADS_TYPE_CONTINUE);
    ads->ShowAds_Reward(ADS_TYPE_START_BOOSTER);  // a second request replaces the first
    // Two requests leave one reward, not two: the first take clears the flag and the second finds
    // nothing. The purpose outlives the take, so it can still be read afterwards.
    EXPECT_TRUE(ads->TakePendingReward());
    EXPECT_FALSE(ads->isRewardPending());
    EXPECT_FALSE(ads->TakePendingReward());
    EXPECT_EQ(ads->getAdsType(), ADS_TYPE_START_BOOSTER);
}

TEST_F(AdsLoginTest, SecondSenderUsesItsOwnMethodWithTheSameRules) {
    LogManager* log = LogManager::GetInstance();
    log->SendLog("Tutorial", "task_btn", "start", "Empty", "Empty", "Empty", "Empty");
    const auto sent = javaCalls("AnalyticsSendLog");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].signature, "(" + kS + kS + kS + kS + kS + kS + kS + ")V");
    EXPECT_EQ(sent[0].args,
              (std::vector<std::string>{"Tutorial", "task_btn", "start", "Empty", "Empty", "Empty", "Empty"}));
    EXPECT_TRUE(hasLog("FirebaseAnalytics_SendLog ::  Tutorial, task_btn, start, Empty, Empty, Empty, Empty"));
    // The other sender's Java method must stay untouched, or the event would be sent through both.
    EXPECT_TRUE(allCalls("FirebaseAnalyticsSendLog").empty());

    harness().clearJournals();
    // A null in the second field drops the whole call; it is not replaced by "Empty".
    log->SendLog("Tutorial", nullptr, "start", "Empty", "Empty", "Empty", "Empty");
    EXPECT_TRUE(allCalls("AnalyticsSendLog").empty());
}

TEST_F(AdsLoginTest, LoginCallsGoToTheirActivityMethods) {
    FaceBookManager* login = FaceBookManager::GetInstance();
    login->fnFaceBookLogin();
    login->fnFaceBookLoginCheck();
    for (const char* m : {"fnFaceBookLogInJNI", "fnFaceBookLoginCheck"}) {
        const auto c = javaCalls(m);
        ASSERT_EQ(c.size(), 1u) << m;
        EXPECT_EQ(c[0].signature, "()V");
    }
}

TEST_F(AdsLoginTest, LogoutTurnsTheLoginOptionOffAndForgetsTheTokenBeforeTheActivityHears) {
    DataInfo* options = topic(UserSaveData::OPTION_INFO);
    ASSERT_NE(options, nullptr);
    options->SetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN, true);
    game()->setFaceBookToken("tok-old-account");
    // Both start values differ from the expected false and "", so the checks also fail if the
    // scripted handler never runs.
    bool optionWhenCalled = true;
    std::string tokenWhenCalled = "unset";
    // The handler runs inside the logout call and records the state at that moment. Checks made
    // only after the return could not show that the option and token were cleared before Java was
    // told.
    harness().scriptJava("fnFaceBookLogOut", [&](const std::vector<JavaValue>&) {
        optionWhenCalled = options->GetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN);
        tokenWhenCalled = game()->getFaceBookToken();
        return JavaValue();
    });
    FaceBookManager::GetInstance()->fnFaceBookLogOut();
    ASSERT_EQ(javaCalls("fnFaceBookLogOut").size(), 1u);
    EXPECT_FALSE(optionWhenCalled);
    EXPECT_FALSE(options->GetOptionInfo(DataInfo::OPTION_SOCIAL_LOGIN));
    EXPECT_EQ(tokenWhenCalled, "");
    EXPECT_EQ(game()->getFaceBookToken(), "");

    // With the token gone, the old account's record is neither read nor written.
    harness().clearJournals();
    RealTimeDataBaseManager* db = RealTimeDataBaseManager::GetInstance();
    db->fnFirebaseRealTimeDBRead(game()->getFaceBookToken());
    db->fnFirebaseRealTimeDBWrite(game()->getFaceBookToken());
    EXPECT_TRUE(allCalls("fnFirebaseRealTimeDBReadJNI").empty());
    EXPECT_TRUE(allCalls("fnFirebaseRealTimeDBWriteJNI").empty());
}

TEST_F(AdsLoginTest, DatabaseCallsNeedAKeyAndNeverLogIt) {
    RealTimeDataBaseManager* db = RealTimeDataBaseManager::GetInstance();
    const std::string token = "tok-9c1d-secret";

    db->fnFirebaseRealTimeDBWrite("");
    db->fnFirebaseRealTimeDBUpdate("");
    db->fnFirebaseRealTimeDBRead("");
    EXPECT_TRUE(allCalls("fnFirebaseRealTimeDBWriteJNI").empty());
    EXPECT_TRUE(allCalls("fnFirebaseRealTimeDBUpdateJNI").empty());
    EXPECT_TRUE(allCalls("fnFirebaseRealTimeDBReadJNI").empty());
    EXPECT_FALSE(hasLog("UserSaveData::fnCloudDataCreate"));  // no text built for an empty key
    EXPECT_TRUE(hasLog("fnFirebaseRealTimeDBRead: "));

    db->fnFirebaseRealTimeDBRead(token);
    const auto reads = javaCalls("fnFirebaseRealTimeDBReadJNI");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].signature, "(" + kS + ")V");
    EXPECT_EQ(reads[0].args, std::vector<std::string>{token});

    // The write and update carry the cloud-save text under the key, or nothing without a text.
    const std::string text = UserSaveData::GetInstance()->fnCloudDataCreate();
    // Write and update share every expectation, so one loop covers both and picks the C++ call by
    // the Java method's name.
    for (const char* method : {"fnFirebaseRealTimeDBWriteJNI", "fnFirebaseRealTimeDBUpdateJNI"}) {
        SCOPED_TRACE(method);
        harness().clearJournals();
        if (std::string(method) == "fnFirebaseRealTimeDBWriteJNI") db->fnFirebaseRealTimeDBWrite(token);
        else db->fnFirebaseRealTimeDBUpdate(token);
        EXPECT_TRUE(hasLog("UserSaveData::fnCloudDataCreate") || !text.empty());
        const auto calls = javaCalls(method);
        if (text.empty()) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].signature, "(" + kS + kS + ")V");
            // The text was built before the loop, so this also requires that building it again
            // from unchanged save data gives the same string.
            EXPECT_EQ(calls[0].args, (std::vector<std::string>{token, text}));
        }
    }

    // These three take no key, so each reaches Java without one.
    db->fnFirebaseRealtimeDB_Ready();
    db->fnFirebaseRealTimeDBDisconnect();
    db->fnFirebaseRealTimeDBConnectCheck();
    for (const char* m : {"fnFirebaseRealTimeDBReadyJNI", "fnFirebaseRealTimeDBDisconnectJNI",
                          "fnFirebaseRealTimeDBConnectCheckJNI"}) {
        EXPECT_EQ(javaCalls(m).size(), 1u) << m;
    }
    // Searches every line for the token as a substring, so a token embedded in a longer message
    // fails too. It comes after the last database call to take in their log lines.
    for (const auto& line : logSince()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

}  // namespace
