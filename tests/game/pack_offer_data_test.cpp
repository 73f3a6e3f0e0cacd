// The beginner and special pack topics: the beginner offer's start-up, its per-frame check through
// the two runs, the event time texts both topics give, the fixed contents, and the three beginner
// keys in the cloud-save text.
#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "events/BeginnersPackInfo.h"
#include "events/SpecialPackInfo.h"
#include "game_fixture.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/EventTimeText.h"
#include "savedata/UserSaveData.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

const char* const kRemainKey = "BeginnersPackRemainTimeStamp";
const char* const kReOpenKey = "BeginnersPackReOpenTimeStamp";
const char* const kConditionKey = "BeginnersPackCondition";
const std::int64_t kStart = platform::kDefaultClockStartSeconds;
constexpr int kOffer = 259200;
constexpr int kPause = 86400;
constexpr int kFramesPerSecond = 60;

// A later launch (the first one a day ago) with these keys in the store.
GameBootOptions laterLaunch(std::vector<StoreEntry> keys = {}) {
    GameBootOptions o;
    o.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Bool("IsFirstOpened", true),
               StoreEntry::Int("FirstLoginTimeStamp", static_cast<int>(kStart - 86400))};
    o.store.insert(o.store.end(), keys.begin(), keys.end());
    return o;
}

class PackOfferDataTest : public velmora::test::GameFixture {
protected:
    static DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }
    // The topics' own operations; they hide their DataInfo base, so the casts name the classes.
    static BeginnersPackInfo* beginner() { return (BeginnersPackInfo*)topic(UserSaveData::BEGINNERS_PACK); }
    static SpecialPackInfo* special() { return (SpecialPackInfo*)topic(UserSaveData::SPECIAL_PACK_INFO); }
    static DataInfo* beginnerTopic() { return topic(UserSaveData::BEGINNERS_PACK); }

    static int now() { return static_cast<int>(platform::clock::nowSeconds()); }
    // A saved key, or 0 when it is absent (what the topic reads it as).
    static int stored(const char* key) { return platform::store().getInt(key, 0); }
    std::vector<std::string> writtenValues(const char* key) const {
        std::vector<std::string> out;
        for (const auto& w : storeWrites(key)) out.push_back(w.value);
        return out;
    }

    // Puts the beginner offer in this state with these moments, written as the cloud restore does.
    static void setOffer(int state, int endMoment, int reopenMoment) {
        beginnerTopic()->SetBeginnerPackCondition(state);
        beginnerTopic()->SetBeginnersPackRemainTime2(endMoment);
        beginnerTopic()->SetBeginnersPackReOpenTime2(reopenMoment);
    }
    // The topic, the store and a restart all hold this state and these moments.
    static void expectOffer(int state, int endMoment, int reopenMoment) {
        EXPECT_EQ(beginnerTopic()->GetBeginnersPackCondition(), state);
        EXPECT_EQ(beginner()->getRemainTimeStamp(), endMoment);
        EXPECT_EQ(beginner()->getReOpenTimeStamp(), reopenMoment);
        EXPECT_EQ(stored(kConditionKey), state);
        EXPECT_EQ(stored(kRemainKey), endMoment);
        EXPECT_EQ(stored(kReOpenKey), reopenMoment);
    }
};

// ---- start-up ---------------------------------------------------------------------------------

TEST_F(PackOfferDataTest, AFirstLaunchStoresTheLaunchMomentAsBothMomentsAndTheFirstFramesClearThem) {
    ASSERT_TRUE(bootGame());  // the launch and its first frame
    const std::vector<std::string> launch = {std::to_string(kStart)};
    // The launch wrote the launch moment under both keys; the first frame cleared the end moment.
    EXPECT_EQ(writtenValues(kRemainKey), (std::vector<std::string>{std::to_string(kStart), "0"}));
    EXPECT_EQ(writtenValues(kReOpenKey), launch);
    EXPECT_EQ(beginner()->getReOpenTimeStamp(), kStart);
    // Still the launch second: the reopen moment stays until it has passed.
    step(kFramesPerSecond - 2);
    ASSERT_EQ(now(), kStart);
    EXPECT_EQ(writtenValues(kReOpenKey), launch);
    step(2);
    ASSERT_EQ(now(), kStart + 1);
    EXPECT_EQ(writtenValues(kReOpenKey), (std::vector<std::string>{std::to_string(kStart), "0"}));
    expectOffer(0, 0, 0);
    EXPECT_FALSE(platform::store().has(kConditionKey));  // the state never changed
}

TEST_F(PackOfferDataTest, ALaterLaunchReadsTheKeysAndMissingOnesReadZero) {
    struct Case {
        std::vector<StoreEntry> keys;
        int state, endMoment, reopenMoment;
    };
    const int ahead = static_cast<int>(kStart) + 5000;
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{StoreEntry::Int(kConditionKey, 2), StoreEntry::Int(kRemainKey, ahead)}, 2, ahead, 0},
        {{StoreEntry::Int(kConditionKey, 3), StoreEntry::Int(kReOpenKey, ahead)}, 3, 0, ahead},
        // Out of range values read as the nearest valid ones.
        {{StoreEntry::Int(kConditionKey, 9), StoreEntry::Int(kRemainKey, -40)}, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ASSERT_TRUE(bootGame(laterLaunch(c.keys)));
        // Frame 1 has run: nothing that was loaded is due yet.
        EXPECT_EQ(beginnerTopic()->GetBeginnersPackCondition(), c.state);
        EXPECT_EQ(beginner()->getRemainTimeStamp(), c.endMoment);
        EXPECT_EQ(beginner()->getReOpenTimeStamp(), c.reopenMoment);
        EXPECT_TRUE(beginner()->loadBeginnersPackRemainTimeStamp());
        EXPECT_TRUE(beginner()->loadBeginnersPackReOpenTimeStamp());
        EXPECT_TRUE(beginner()->loadBeginnersPackCondition());
        EXPECT_TRUE(special()->loadSpecialPackCondition());
        EXPECT_EQ(special()->GetSpecialPackCondition(), DataInfo::SPECIAL_PACK_INIT);
        harness().teardown();
    }
}

// ---- the per-frame check ----------------------------------------------------------------------

TEST_F(PackOfferDataTest, EachFrameMovesTheOfferByItsMoments) {
    ASSERT_TRUE(bootGame(laterLaunch()));
    const int t = now();
    constexpr int kNone = 0;
    struct Case {
        int state, endMoment, reopenMoment;             // before the frame
        int nextState, nextEndMoment, nextReopenMoment;  // after it
    };
    const Case cases[] = {
        // An end ahead starts an offer from 0 and from 3, and changes no other state.
        {0, t + 10, kNone, 2, t + 10, kNone},
        {3, t + 10, t + 500, 4, t + 10, t + 500},
        {2, t + 10, kNone, 2, t + 10, kNone},
        {4, t + 1, kNone, 4, t + 1, kNone},
        {5, t + 10, kNone, 5, t + 10, kNone},
        {1, INT_MAX, kNone, 1, INT_MAX, kNone},
        // A reached end (now itself, long past, or none) ends a run and is cleared in every state.
        {2, t, kNone, 3, kNone, t + kPause},
        {2, kNone, kNone, 3, kNone, t + kPause},
        {4, t, kNone, 5, kNone, kNone},
        {4, t - 100000, kNone, 5, kNone, kNone},
        {0, t - 5, kNone, 0, kNone, kNone},
        {0, kNone, kNone, 0, kNone, kNone},
        {1, t - 5, kNone, 1, kNone, kNone},
        {5, t - 5, kNone, 5, kNone, kNone},
        // A passed reopen (or none) starts the second run in state 3 and is cleared in every state.
        {3, kNone, t - 1, 4, t + kOffer, kNone},
        {3, kNone, kNone, 4, t + kOffer, kNone},
        {3, t - 3, t - 1, 4, t + kOffer, kNone},
        {3, kNone, t, 3, kNone, t},  // not passed yet: now itself
        {3, kNone, t + 1, 3, kNone, t + 1},
        {0, kNone, t - 1, 0, kNone, kNone},
        {1, kNone, t - 1, 1, kNone, kNone},
        {5, kNone, t - 1, 5, kNone, kNone},
        {2, t + 10, t - 1, 2, t + 10, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.state << ", end " << c.endMoment - t << ", reopen "
                                          << c.reopenMoment - t);
        setOffer(c.state, c.endMoment, c.reopenMoment);
        beginner()->update(1.f / 60.f);
        expectOffer(c.nextState, c.nextEndMoment, c.nextReopenMoment);
        // A second frame in the same second changes nothing more but the state it just started.
        beginner()->update(1.f / 60.f);
        EXPECT_EQ(beginnerTopic()->GetBeginnersPackCondition(), c.nextState);
    }
}

TEST_F(PackOfferDataTest, TheOfferRunsThreeDaysPausesADayAndRunsThreeMoreDays) {
    ASSERT_TRUE(bootGame(laterLaunch()));
    const int t0 = now();
    // What the go-home tap does when the feature opens.
    beginnerTopic()->SetBeginnersPackRemainTime(kOffer);
    step();
    expectOffer(2, t0 + kOffer, 0);

    platform::clock::setWallSeconds(t0 + kOffer);
    step();
    expectOffer(3, 0, t0 + kOffer + kPause);

    // The reopen moment itself is not past yet; one second later the second run starts.
    platform::clock::setWallSeconds(t0 + kOffer + kPause);
    step();
    expectOffer(3, 0, t0 + kOffer + kPause);
    platform::clock::setWallSeconds(t0 + kOffer + kPause + 1);
    step();
    const int secondEnd = t0 + kOffer + kPause + 1 + kOffer;
    expectOffer(4, secondEnd, 0);

    // Every change was flushed: a restart that loses unflushed writes still holds the second run.
    ASSERT_TRUE(restartGame(false));
    expectOffer(4, secondEnd, 0);

    platform::clock::setWallSeconds(secondEnd);
    step();
    expectOffer(5, 0, 0);
    // Over for good, whatever is set from outside.
    beginnerTopic()->SetBeginnersPackRemainTime(kOffer);
    step();
    EXPECT_EQ(beginnerTopic()->GetBeginnersPackCondition(), 5);
}

TEST_F(PackOfferDataTest, AnEndSetWhileWaitingStartsTheSecondRunWithoutTheReopenMoment) {
    ASSERT_TRUE(bootGame(laterLaunch()));
    const int t = now();
    setOffer(3, 0, t + kPause);
    beginnerTopic()->SetBeginnersPackRemainTime(kOffer);
    step();
    expectOffer(4, t + kOffer, t + kPause);
    // The old reopen moment is cleared when it passes and starts nothing.
    platform::clock::setWallSeconds(t + kPause + 1);
    step();
    expectOffer(4, t + kOffer, 0);
}

TEST_F(PackOfferDataTest, TheOwnChecksAndClearsWorkOnTheirOwn) {
    ASSERT_TRUE(bootGame(laterLaunch()));
    const int t = now();
    // The reopen check alone starts the second run and leaves the end check to the next frame.
    setOffer(3, 0, t - 1);
    beginner()->endCheckBeginnersPackReOpenTime();
    expectOffer(4, t + kOffer, 0);
    beginner()->endCheckBeginnersPackRemainTime();
    expectOffer(4, t + kOffer, 0);

    // A clear saves only a moment that is not 0 already.
    setOffer(2, t + 7, t + 9);
    beginner()->reInitializeBeginnersPackRemainTimeStamp();
    beginner()->reInitializeBeginnersPackReOpenTimeStamp();
    expectOffer(2, 0, 0);
    const std::size_t remainWrites = storeWrites(kRemainKey).size();
    const std::size_t reopenWrites = storeWrites(kReOpenKey).size();
    beginner()->reInitializeBeginnersPackRemainTimeStamp();
    beginner()->reInitializeBeginnersPackReOpenTimeStamp();
    EXPECT_EQ(storeWrites(kRemainKey).size(), remainWrites);
    EXPECT_EQ(storeWrites(kReOpenKey).size(), reopenWrites);
}

TEST_F(PackOfferDataTest, SettersSaveAtOnceAndHoldBadValuesToTheirRanges) {
    ASSERT_TRUE(bootGame(laterLaunch()));
    const int t = now();
    DataInfo* pack = beginnerTopic();
    pack->SetBeginnersPackRemainTime(100);
    pack->SetBeginnersPackReOpenTime(200);
    pack->SetBeginnersPackCondition(DataInfo::BEGINNERS_PACK_WAIT_REOPEN);
    expectOffer(3, t + 100, t + 200);
    EXPECT_EQ(pack->VerifyBeginnersPackCondition(), 3);
    // Near the end of the 32-bit clock a moment is held at the last second rather than wrapping.
    pack->SetBeginnersPackRemainTime(INT_MAX);
    EXPECT_EQ(beginner()->getRemainTimeStamp(), INT_MAX);
    // A negative moment means none; a state outside 0 to 5 is held to it.
    pack->SetBeginnersPackRemainTime2(-5);
    pack->SetBeginnersPackReOpenTime2(-5);
    pack->SetBeginnerPackCondition(6);
    expectOffer(5, 0, 0);
    pack->SetBeginnerPackCondition(-1);
    EXPECT_EQ(pack->GetBeginnersPackCondition(), 0);

    DataInfo* specialTopic = topic(UserSaveData::SPECIAL_PACK_INFO);
    specialTopic->SetSpecialPackCondition(DataInfo::SPECIAL_PACK_BOUGHT);
    EXPECT_EQ(specialTopic->GetSpecialPackCondition(), 1);
    EXPECT_EQ(specialTopic->VerifySpecialPackCondition(), 1);
    EXPECT_EQ(stored("SpecialPackCondition"), 1);
    ASSERT_TRUE(restartGame(false));
    EXPECT_EQ(topic(UserSaveData::SPECIAL_PACK_INFO)->GetSpecialPackCondition(), 1);
}

// ---- time texts -------------------------------------------------------------------------------

TEST_F(PackOfferDataTest, TimeTextsShowDaysAndHoursOrTheTimeUnderADay) {
    ASSERT_TRUE(bootGame(laterLaunch()));
    struct Case {
        int secondsLeft;
        const char* longText;   // text 121 (days, hours) or 122 (hours, minutes, seconds)
        const char* shortText;  // text 121 or 120 (hours, minutes)
    };
    const Case cases[] = {
        {280740, "3d 5h", "3d 5h"},
        {3725, "01:02:05", "01:02"},
        {86400, "1d 0h", "1d 0h"},
        {86399, "23:59:59", "23:59"},
        {1, "00:00:01", "00:00"},
        {0, "00:00:00", "00:00"},
        {kOffer, "3d 0h", "3d 0h"},
        {-61, "00:-1:-1", "00:-1"},  // a passed end splits toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        const int end = now() + c.secondsLeft;
        EXPECT_EQ(beginner()->convertTimerToFormat(end), c.longText);
        EXPECT_EQ(beginner()->convertTimerToFormatShort(end), c.shortText);
        EXPECT_EQ(special()->convertTimerToFormat(end), c.longText);
    }
    for (int none : {0, -1, INT_MIN}) {
        EXPECT_EQ(beginner()->convertTimerToFormat(none), "");
        EXPECT_EQ(beginner()->convertTimerToFormatShort(none), "");
        EXPECT_EQ(special()->convertTimerToFormat(none), "");
    }
}

TEST_F(PackOfferDataTest, TheSplitTruncatesEachPartTowardZero) {
    struct Case {
        int secondsLeft;
        eventtime::TimeLeft parts;
    };
    const Case cases[] = {
        {280740, {3, 5, 59, 0}}, {3725, {0, 1, 2, 5}},  {86400, {1, 0, 0, 0}},
        {86399, {0, 23, 59, 59}}, {-3725, {0, -1, -2, -5}}, {0, {0, 0, 0, 0}},
    };
    const std::int32_t now = 1893456000;
    for (const Case& c : cases) {
        const eventtime::TimeLeft t = eventtime::SplitTimeLeft(now + c.secondsLeft, now);
        EXPECT_EQ(t.days, c.parts.days) << c.secondsLeft;
        EXPECT_EQ(t.hours, c.parts.hours) << c.secondsLeft;
        EXPECT_EQ(t.minutes, c.parts.minutes) << c.secondsLeft;
        EXPECT_EQ(t.seconds, c.parts.seconds) << c.secondsLeft;
    }
    // The widest gap two 32-bit moments can have does not overflow.
    EXPECT_EQ(eventtime::SplitTimeLeft(INT_MAX, INT_MIN).days, 49710);
}

TEST_F(PackOfferDataTest, OnlyARunningOfferShowsItsTimeLeft) {
    ASSERT_TRUE(bootGame(laterLaunch()));
    DataInfo* pack = beginnerTopic();
    const int t = now();
    struct Case {
        int state;
        int endMoment;
        const char* longText;
        const char* shortText;
    };
    const Case cases[] = {
        {0, t + 3725, "00:00:00", "00:00"}, {1, t + 3725, "00:00:00", "00:00"}, {3, t + 3725, "00:00:00", "00:00"},
        {5, t + 3725, "00:00:00", "00:00"}, {2, t + 3725, "01:02:05", "01:02"}, {4, t + 280740, "3d 5h", "3d 5h"},
        {2, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        setOffer(c.state, c.endMoment, 0);
        EXPECT_EQ(pack->GetStringBeginnersPackRemainTimer(), c.longText);
        EXPECT_EQ(pack->GetStringBeginnersPackRemainTimerShort(), c.shortText);
    }
}

// The shipped language table with one row's texts replaced in every language.
std::string languageTableWithRow(int index, const std::string& text) {
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/data/language/Language.csv", std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    std::string table = whole.str();
    const std::string start = "\r\n" + std::to_string(index) + ",";
    const std::size_t at = table.find(start);
    if (at == std::string::npos) return table;
    const std::size_t end = table.find("\r\n", at + 2);
    std::string row = std::to_string(index);
    for (int column = 0; column < 13; ++column) row += "," + text;
    return table.substr(0, at + 2) + row + table.substr(end);
}

TEST_F(PackOfferDataTest, TheBeginnerShortFormHandsTheSecondsOnAsAThirdNumber) {
    GameBootOptions options = laterLaunch();
    options.assetOverrides["data/language/Language.csv"] = languageTableWithRow(120, "%02d:%02d:%02d");
    ASSERT_TRUE(bootGame(options));
    const int end = now() + 3725;
    EXPECT_EQ(beginner()->convertTimerToFormatShort(end), "01:02:05");
    // The other events' short form gives hours and minutes only.
    EXPECT_EQ(eventtime::ShortText(end), "01:02:");
}

TEST_F(PackOfferDataTest, AFormatOfTheTableIsNeverFedAnythingButNumbers) {
    GameBootOptions options = laterLaunch();
    options.assetOverrides["data/language/Language.csv"] = languageTableWithRow(122, "%s %x %p %d:%d");
    ASSERT_TRUE(bootGame(options));
    EXPECT_EQ(beginner()->convertTimerToFormat(now() + 3725), "%s %x %p 1:2");
}

// ---- contents ---------------------------------------------------------------------------------

TEST_F(PackOfferDataTest, ThePacksHoldTheirFixedContentsAndHandOutCopies) {
    ASSERT_TRUE(bootGame(laterLaunch()));
    struct Case {
        DataInfo::tPackContents (*contents)();
        const char* name;
        std::vector<int> items;
    };
    const Case cases[] = {
        {[] { return beginnerTopic()->GetBeginnersPackItems(); }, "BeginnerPack", {5000, 3600, 0, 0, 0, 0, 3, 3, 3, 3, 0}},
        {[] { return topic(UserSaveData::SPECIAL_PACK_INFO)->GetSpecialPackItems(); }, "StarterPack",
         {3000, 7200, 1, 3, 3, 3, 3, 3, 0, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataInfo::tPackContents first = c.contents();
        EXPECT_EQ(first.strName, c.name);
        EXPECT_EQ(first.Items, c.items);
        first.strName = "changed";
        first.Items.assign(11, 99);
        EXPECT_EQ(c.contents().strName, c.name);
        EXPECT_EQ(c.contents().Items, c.items);
    }
    EXPECT_TRUE(beginner()->initPackInfo());
    EXPECT_TRUE(special()->initPackInfo());
    EXPECT_EQ(beginnerTopic()->GetBeginnersPackItems().Items, cases[0].items);
    EXPECT_EQ(topic(UserSaveData::SPECIAL_PACK_INFO)->GetSpecialPackItems().Items, cases[1].items);
}

// ---- the cloud-save text ----------------------------------------------------------------------

TEST_F(PackOfferDataTest, TheThreeBeginnerKeysTravelAndTheSpecialStateDoesNot) {
    ASSERT_TRUE(bootGame(laterLaunch()));
    const int t = now();
    setOffer(3, t + 11, t + 22);
    topic(UserSaveData::SPECIAL_PACK_INFO)->SetSpecialPackCondition(DataInfo::SPECIAL_PACK_BOUGHT);
    const std::string text = UserSaveData::GetInstance()->fnCloudDataCreate();
    EXPECT_NE(text.find("_BeginnersPackRemainTimeStamp!" + std::to_string(t + 11) + "_"), std::string::npos);
    EXPECT_NE(text.find("_BeginnersPackReOpenTimeStamp!" + std::to_string(t + 22) + "_"), std::string::npos);
    EXPECT_NE(text.find("_BeginnersPackCondition!3_"), std::string::npos);
    EXPECT_EQ(text.find("SpecialPack"), std::string::npos);
    // A record that carries the special state is refused as a whole.
    UserSaveData::GetInstance()->fnFaceBookDataCompare("GameClearCount!90_StarCount!7_SpecialPackCondition!0_");
    EXPECT_EQ(UserSaveData::GetInstance()->getGameClearCount(), 0);
    EXPECT_EQ(topic(UserSaveData::SPECIAL_PACK_INFO)->GetSpecialPackCondition(), 1);
}

TEST_F(PackOfferDataTest, RestoredMomentsAreStoredAsGivenAndTheNextFrameCarriesOn) {
    ASSERT_TRUE(bootGame(laterLaunch()));
    const int t = now();
    const std::string record = "GameClearCount!5_BeginnersPackCondition!3_BeginnersPackRemainTimeStamp!0_"
                               "BeginnersPackReOpenTimeStamp!" + std::to_string(t - 1) + "_";
    UserSaveData::GetInstance()->fnFaceBookDataCompare(record.c_str());
    ASSERT_EQ(UserSaveData::GetInstance()->getGameClearCount(), 5);
    expectOffer(3, 0, t - 1);
    step();
    expectOffer(4, t + kOffer, 0);

    // A running first offer restored with its end carries on until that end.
    const std::string running = "GameClearCount!6_BeginnersPackCondition!2_BeginnersPackRemainTimeStamp!" +
                                std::to_string(t + 50) + "_BeginnersPackReOpenTimeStamp!0_";
    UserSaveData::GetInstance()->fnFaceBookDataCompare(running.c_str());
    expectOffer(2, t + 50, 0);
    step();
    expectOffer(2, t + 50, 0);
    platform::clock::setWallSeconds(t + 50);
    step();
    expectOffer(3, 0, t + 50 + kPause);
}

TEST_F(PackOfferDataTest, ARestoredStateOutsideItsRangeOrANegativeMomentRefusesTheRecord) {
    ASSERT_TRUE(bootGame(laterLaunch()));
    const int t = now();
    const char* const badItems[] = {
        "BeginnersPackReOpenTimeStamp!7_BeginnersPackCondition!6_",
        "BeginnersPackReOpenTimeStamp!7_BeginnersPackCondition!-1_",
        "BeginnersPackCondition!4_BeginnersPackRemainTimeStamp!-5_",
        "BeginnersPackCondition!4_BeginnersPackReOpenTimeStamp!-1_",
        "BeginnersPackCondition!4_BeginnersPackRemainTimeStamp!x_",
        "BeginnersPackCondition!4_BeginnersPackReOpenTimeStamp!99999999999_",
    };
    for (const char* bad : badItems) {
        SCOPED_TRACE(bad);
        setOffer(2, t + 100, 0);
        // The bad item comes after good ones of the same topic and of others.
        const std::string record = std::string("GameClearCount!40_StarCount!9_") + bad;
        const std::size_t mark = logMark();
        UserSaveData::GetInstance()->fnFaceBookDataCompare(record.c_str());
        EXPECT_TRUE(hasLog("fnFaceBookDataCompare: invalid cloud record, nothing applied", mark));
        EXPECT_EQ(UserSaveData::GetInstance()->getGameClearCount(), 0);
        EXPECT_EQ(topic(UserSaveData::STAR_INFO)->GetStarCount(), 0);
        expectOffer(2, t + 100, 0);
    }
}

}  // namespace
