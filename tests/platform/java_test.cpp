// Java bridge: JNI signature checks, skipped and missing calls, the fake activity's table and
// scripts, and native entry points invoked from another thread.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/java.h"
#include "platform/log.h"
#include "platform/runtime.h"

using namespace platform;

namespace {

// The JNI descriptor of a string. Signatures are put together from it, as in "(" + S + ")V" for
// one string and no result.
const std::string S = "Ljava/lang/String;";

class JavaTest : public ::testing::Test {
protected:
    // Aborting is switched off so that a mismatch comes back as a failed call the test can
    // inspect. Quiet logging does not stop the log journal, which a test below reads.
    void SetUp() override {
        java().reset();
        java().setMismatchAborts(false);
        logging::setQuiet(true);
        logging::clearJournal();
    }
    // The bridge outlives each test, while scripts, natives and the listener may refer to a test's
    // locals. They have to be dropped here, before another test makes a call.
    void TearDown() override {
        java().reset();
        java().setListener(nullptr);
        logging::setQuiet(false);
    }
    // The newest entry of the outgoing journal, as a copy, or a blank call if nothing was
    // journalled. Native invocations do not appear here.
    static JavaCall lastCall() {
        const std::vector<JavaCall> c = java().calls();
        return c.empty() ? JavaCall{} : c.back();
    }
};

// Needs no fixture, since parsing touches no bridge state.
TEST(JavaSignatureTest, ParsesTheSupportedTypesOnly) {
    struct Case {
        const char* text;
        bool ok;
        // This and the result are compared only for signatures that parse; in the refused cases
        // they are fillers.
        std::vector<JavaType> args;
        JavaType result;
    };
    using T = JavaType;
    // One letter stands for each plain type, so "(ZIJFD)Z" gives five arguments and a boolean
    // result. Refusal must cover missing parts, text after the result and types the bridge does
    // not carry.
    const std::vector<Case> cases = {
        {"()V", true, {}, T::Void},
        {"(ZIJFD)Z", true, {T::Boolean, T::Int, T::Long, T::Float, T::Double}, T::Boolean},
        {"(Ljava/lang/String;I)Ljava/lang/String;", true, {T::String, T::Int}, T::String},
        {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;III)V", true,
         {T::String, T::String, T::String, T::Int, T::Int, T::Int}, T::Void},
        {"", false, {}, T::Void},
        {"V", false, {}, T::Void},
        {"()", false, {}, T::Void},
        {"(V)V", false, {}, T::Void},                 // void is only a result
        {"(I", false, {}, T::Void},
        {"(I)VV", false, {}, T::Void},
        {"(Ljava/lang/Object;)V", false, {}, T::Void},  // only strings among the objects
        {"(Ljava/lang/String)V", false, {}, T::Void},   // no ';'
        {"([I)V", false, {}, T::Void},
        {"(B)V", false, {}, T::Void},
        {"(S)V", false, {}, T::Void},  // JNI's short, not our string shorthand
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JavaSignature sig;
        // Stops the test if the verdict is wrong, because the fields compared below mean something
        // only after a successful parse.
        ASSERT_EQ(parseJavaSignature(c.text, sig), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(sig.args, c.args);
        EXPECT_EQ(sig.result, c.result);
    }
}

// Holds the fake activity's declarations to an exact list. A call finds a method only if its
// signature agrees too, so a changed declaration would turn calls into silent skips.
TEST_F(JavaTest, TheActivityDeclaresEveryMethodTheGameCalls) {
    const std::string v = ")V";
    // Repeats the string descriptor n times. "(" + str(3) + "III" + v thus describes three
    // strings, three ints and no result.
    auto str = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += S;
        return s;
    };
    const std::vector<std::pair<std::string, std::string>> table = {
        {"getLocaleInfo", "()" + S},
        {"FirebaseAnalyticsSendLog", "(" + str(7) + v},
        {"AnalyticsSendLog", "(" + str(7) + v},
        {"fnNotificationSettingJNI", "(" + str(4) + v},
        {"fnNotificationCancelJNI", "(" + str(1) + v},
        {"fnHeartChargeAlarmJNI", "(" + str(3) + "III" + v},
        {"ShowADs", "(I" + v},
        {"GoReview", "(" + v},
        {"getAdId", "(" + str(1) + v},
        {"SendMail", "(" + str(2) + v},
        {"fnFaceBookLogInJNI", "(" + v},
        {"fnFaceBookLogOut", "(" + v},
        {"fnFaceBookLoginCheck", "(" + v},
        {"fnFirebaseRealTimeDBReadyJNI", "(" + v},
        {"fnFirebaseRealTimeDBDisconnectJNI", "(" + v},
        {"fnFirebaseRealTimeDBConnectCheckJNI", "(" + v},
        {"fnFirebaseRealTimeDBWriteJNI", "(" + str(2) + v},
        {"fnFirebaseRealTimeDBUpdateJNI", "(" + str(2) + v},
        {"fnFirebaseRealTimeDBReadJNI", "(" + str(1) + v},
    };
    // The loop below proves that each listed method is declared; the equal count proves that
    // nothing else is.
    EXPECT_EQ(java().activity().methodNames().size(), table.size());
    for (const auto& m : table) {
        const FakeActivity::Method* declared = java().activity().find(m.first);
        // Must stop the test on a missing name, as the next line reads through the pointer.
        ASSERT_NE(declared, nullptr) << m.first;
        EXPECT_EQ(declared->signature, m.second) << m.first;
    }
}

// A void method is called with bool as the result type, and true then says that the call was made.
// Only a method that returns a string gives a real value back.
TEST_F(JavaTest, WellTypedCallsReachTheActivityWithTheirDefaultAnswers) {
    EXPECT_EQ(java().callStatic<std::string>(kActivityClass, "getLocaleInfo", "()" + S), "US");
    EXPECT_EQ(java().callStatic<bool>(kActivityClass, "ShowADs", "(I)V", 7), true);
    EXPECT_EQ(lastCall().args, (std::vector<std::string>{"7"}));
    const std::string id = "heart";
    // A literal, a std::string and a char pointer all count as strings here, and the journal shows
    // them alike.
    EXPECT_TRUE(java().callStatic<bool>(kActivityClass, "fnHeartChargeAlarmJNI",
                                        "(" + S + S + S + "III)V", "Hearts", std::string("Full"),
                                        id.c_str(), 1, 30, 0));
    const JavaCall c = lastCall();
    EXPECT_EQ(c.outcome, JavaOutcome::Called);
    EXPECT_EQ(c.className, kActivityClass);
    EXPECT_EQ(c.method, "fnHeartChargeAlarmJNI");
    EXPECT_EQ(c.args, (std::vector<std::string>{"Hearts", "Full", "heart", "1", "30", "0"}));
    // Strings are quoted and numbers are bare, so the text "7" and the number 7 look different in
    // a log line.
    EXPECT_EQ(describe(c), "java fnHeartChargeAlarmJNI (" + S + S + S +
                               "III)V \"Hearts\" \"Full\" \"heart\" 1 30 0");
    // Valid multi-byte UTF-8 passes.
    EXPECT_TRUE(java().callStatic<bool>(kActivityClass, "fnNotificationCancelJNI", "(" + S + ")V",
                                        "\xED\x95\x9C \xE2\x9C\x93 \xF0\x9F\x98\x80"));
    // One entry for each of the four calls above, successful ones included.
    EXPECT_EQ(java().calls().size(), 4u);
    EXPECT_TRUE(java().mismatches().empty());
}

// Types must agree exactly, with no conversion: an int64 or a bool does not pass for an int, nor a
// double for a float. A mismatch yields no result, one journal entry and one log line.
TEST_F(JavaTest, ArgumentsOrResultsThatDisagreeWithTheSignatureAreMismatches) {
    const std::string one = "(" + S + ")V";
    struct Case {
        const char* why;
        std::function<bool()> call;  // true when the call gave a result
    };
    const auto& A = kActivityClass;
    // Each call is wrapped in a function so that it runs inside the loop, after the journals are
    // cleared. The lambdas turn results of different types into one bool.
    const std::vector<Case> cases = {
        {"int for a string", [&] { return java().callStatic<bool>(A, "fnNotificationCancelJNI", one, 5).has_value(); }},
        {"string for an int", [&] { return java().callStatic<bool>(A, "ShowADs", "(I)V", "7").has_value(); }},
        {"int64 for an int", [&] { return java().callStatic<bool>(A, "ShowADs", "(I)V", std::int64_t{7}).has_value(); }},
        {"double for a float", [&] { return java().callStatic<bool>(A, "ShowADs", "(F)V", 1.0).has_value(); }},
        {"bool for an int", [&] { return java().callStatic<bool>(A, "ShowADs", "(I)V", true).has_value(); }},
        {"too few", [&] { return java().callStatic<bool>(A, "SendMail", "(" + S + S + ")V", "s").has_value(); }},
        {"too many", [&] { return java().callStatic<bool>(A, "GoReview", "()V", 1).has_value(); }},
        {"int result of a void", [&] { return java().callStatic<int>(A, "GoReview", "()V").has_value(); }},
        {"string result of a void", [&] { return java().callStatic<std::string>(A, "GoReview", "()V").has_value(); }},
        {"bool result of a string", [&] { return java().callStatic<bool>(A, "getLocaleInfo", "()" + S).has_value(); }},
        {"unparsable signature", [&] { return java().callStatic<bool>(A, "GoReview", "()").has_value(); }},
        // The type check comes first: a mismatched call to a missing method is still a mismatch.
        {"mismatch on a missing method", [&] { return java().callStatic<bool>(A, "noSuch", "(I)V", 1.5f).has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared for every case, so the count of exactly one below belongs to this call alone.
        java().clearJournal();
        logging::clearJournal();
        EXPECT_FALSE(c.call());
        ASSERT_EQ(java().mismatches().size(), 1u);
        EXPECT_EQ(lastCall().outcome, JavaOutcome::Mismatch);
        // The entry must say what disagreed, not merely that something did.
        EXPECT_FALSE(lastCall().detail.empty());
        ASSERT_FALSE(logging::journal().empty());
        EXPECT_NE(logging::journal().back().text.find("MISMATCH"), std::string::npos);
    }
}

// The death check runs the call in a child process, so the abort does not end the test run. The
// pattern must be found in what the child writes to its error output.
TEST_F(JavaTest, AMismatchCanAbort) {
    java().setMismatchAborts(true);
    EXPECT_DEATH(java().callStatic<bool>(kActivityClass, "ShowADs", "(I)V", "seven"), "mismatch");
    java().setMismatchAborts(false);
}

// Missing differs from mismatch: the arguments agree with the signature, but there is nothing to
// call. The caller gets an empty result and the journal an entry with that outcome.
TEST_F(JavaTest, MissingClassesAndMethodsAreSilentSkips) {
    java().activity().remove("getLocaleInfo");
    EXPECT_FALSE(java().callStatic<std::string>(kActivityClass, "getLocaleInfo", "()" + S));
    EXPECT_FALSE(java().callStatic<bool>("org/velmora/game/Other", "GoReview", "()V"));
    EXPECT_FALSE(java().callStatic<bool>(kActivityClass, "noSuchMethod", "()V"));
    // A declared method under another signature is not found either, as with a real lookup.
    EXPECT_FALSE(java().callStatic<bool>(kActivityClass, "ShowADs", "(J)V", std::int64_t{7}));
    const std::vector<JavaCall> calls = java().calls();
    ASSERT_EQ(calls.size(), 4u);
    for (const JavaCall& c : calls) EXPECT_EQ(c.outcome, JavaOutcome::Missing) << c.method;
    EXPECT_TRUE(java().mismatches().empty());
    // Brings back the removed method, and its default answer with it.
    java().activity().restore();
    EXPECT_EQ(java().callStatic<std::string>(kActivityClass, "getLocaleInfo", "()" + S), "US");
}

// A text that cannot be handed to Java stops the call before it is made. That is a third outcome,
// Skipped, apart from Missing and Mismatch, because the types are right and the method exists.
TEST_F(JavaTest, NullAndInvalidUtf8StringsSkipTheCall) {
    const std::string sig = "(" + S + S + ")V";
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"overlong slash", "\xC0\xAF"},
        {"overlong three-byte", "\xE0\x80\xAF"},
        {"surrogate half", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"stray continuation", "abc\x80"},
        {"truncated sequence", "\xE2\x82"},
        {"invalid byte", "\xFF"},
        {"embedded NUL", std::string("a\0b", 3)},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.first);
        java().clearJournal();
        // The bad text is the second argument, after a good one, so the check has to look at every
        // string and not just the first.
        EXPECT_FALSE(java().callStatic<bool>(kActivityClass, "SendMail", sig, "subject", b.second));
        EXPECT_EQ(lastCall().outcome, JavaOutcome::Skipped);
    }
    // A typed null pointer; further down the bare nullptr is tried as well, which reaches the
    // bridge as a different C++ type.
    const char* nothing = nullptr;
    EXPECT_FALSE(java().callStatic<bool>(kActivityClass, "SendMail", sig, nothing, "body"));
    EXPECT_EQ(lastCall().outcome, JavaOutcome::Skipped);
    // The journal still records the arguments of a skipped call, with null written without quotes.
    EXPECT_EQ(lastCall().args[0], "null");
    EXPECT_FALSE(java().callStatic<bool>(kActivityClass, "SendMail", sig, "subject", nullptr));
    EXPECT_EQ(lastCall().outcome, JavaOutcome::Skipped);
    EXPECT_TRUE(java().mismatches().empty());
}

// A script replaces a method's default answer and receives the arguments as values. What it
// returns goes through the same strict type check as the call itself.
TEST_F(JavaTest, ScriptedAnswersSeeTheArgumentsAndMustMatchTheResultType) {
    std::vector<std::string> shown;
    java().activity().script("ShowADs", [&](const std::vector<JavaValue>& args) {
        shown.push_back(javaText(args.at(0)));
        // An empty value is the proper answer for a void method.
        return JavaValue();
    });
    java().activity().script("getLocaleInfo",
                             [](const std::vector<JavaValue>&) { return JavaValue(std::string("KR")); });
    java().callStatic<bool>(kActivityClass, "ShowADs", "(I)V", 6);
    java().callStatic<bool>(kActivityClass, "ShowADs", "(I)V", 7);
    EXPECT_EQ(shown, (std::vector<std::string>{"6", "7"}));
    EXPECT_EQ(java().callStatic<std::string>(kActivityClass, "getLocaleInfo", "()" + S), "KR");
    EXPECT_EQ(lastCall().result, "KR");

    // A null string answer reads as the empty text; a wrongly typed answer is a mismatch.
    java().activity().script("getLocaleInfo", [](const std::vector<JavaValue>&) { return JavaValue(JavaNull{}); });
    EXPECT_EQ(java().callStatic<std::string>(kActivityClass, "getLocaleInfo", "()" + S), "");
    // An int where the signature promises a string: the caller gets nothing, and this becomes the
    // test's only mismatch.
    java().activity().script("getLocaleInfo", [](const std::vector<JavaValue>&) { return JavaValue(3); });
    EXPECT_FALSE(java().callStatic<std::string>(kActivityClass, "getLocaleInfo", "()" + S));
    EXPECT_EQ(java().mismatches().size(), 1u);

    // Only declared methods can be scripted, so a misspelled name is reported here and not by a
    // script that never runs.
    EXPECT_FALSE(java().activity().script("notDeclared", nullptr));
    // Drops the scripts too, so the default answer "US" is back.
    java().activity().restore();
    EXPECT_EQ(java().callStatic<std::string>(kActivityClass, "getLocaleInfo", "()" + S), "US");
}

// The listener is told of calls that fail as well as those that succeed. The expected lines fix
// the format: an arrow before a result, or the outcome with its reason in brackets.
TEST_F(JavaTest, ListenerSeesEachCallAsItHappens) {
    std::vector<std::string> lines;
    java().setListener([&](const JavaCall& c) { lines.push_back(describe(c)); });
    java().callStatic<std::string>(kActivityClass, "getLocaleInfo", "()" + S);
    java().activity().remove("GoReview");
    java().callStatic<bool>(kActivityClass, "GoReview", "()V");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "java getLocaleInfo ()" + S + " -> \"US\"",
                         "java GoReview ()V missing (no method GoReview)",
                     }));
}

// ---- native entry points --------------------------------------------------------------------

TEST_F(JavaTest, NativesCheckTheirArgumentsAndAcceptNullStrings) {
    std::vector<JavaValue> got;
    // Writes to a local of this test, so the entry must not be invoked after the test ends.
    ASSERT_TRUE(java().registerNative(kActivityClass, "fnFaceBookLoginTokenJNI", "(Z" + S + ")V",
                                      [&](const std::vector<JavaValue>& a) { got = a; }));
    EXPECT_TRUE(java().invokeNative(kActivityClass, "fnFaceBookLoginTokenJNI", true, nullptr));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], JavaValue(true));
    EXPECT_TRUE(std::holds_alternative<JavaNull>(got[1]));

    // Emptied so that any of the four refused invocations reaching the function would leave a
    // trace.
    got.clear();
    // An int for a boolean and, on the next line, one argument too few are the two mismatches
    // counted below. The invalid text after them is skipped, and the last call is missing.
    EXPECT_FALSE(java().invokeNative(kActivityClass, "fnFaceBookLoginTokenJNI", 1, "token"));
    EXPECT_FALSE(java().invokeNative(kActivityClass, "fnFaceBookLoginTokenJNI", true));
    EXPECT_FALSE(java().invokeNative(kActivityClass, "fnFaceBookLoginTokenJNI", true, "\xFF"));
    EXPECT_FALSE(java().invokeNative("MaxADRewardVideoAd", "RewardTypeCall", 1));  // not registered
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(java().mismatches().size(), 2u);

    const std::vector<JavaCall> inv = java().nativeInvocations();
    // Refused invocations are journalled as well: one success and four failures.
    ASSERT_EQ(inv.size(), 5u);
    EXPECT_EQ(inv[0].outcome, JavaOutcome::Called);
    EXPECT_EQ(describe(inv[0]), "native fnFaceBookLoginTokenJNI (Z" + S + ")V true null");
    EXPECT_EQ(inv[3].outcome, JavaOutcome::Skipped);
    EXPECT_EQ(inv[4].outcome, JavaOutcome::Missing);
    EXPECT_TRUE(java().calls().empty());  // invocations have their own journal

    // Entry points return nothing, and need a function.
    EXPECT_FALSE(java().registerNative(kActivityClass, "x", "()I", [](const std::vector<JavaValue>&) {}));
    EXPECT_FALSE(java().registerNative(kActivityClass, "x", "()V", nullptr));
    // Says whether there was an entry to remove, and the name is then no longer registered.
    EXPECT_TRUE(java().unregisterNative(kActivityClass, "fnFaceBookLoginTokenJNI"));
    EXPECT_FALSE(java().isNativeRegistered(kActivityClass, "fnFaceBookLoginTokenJNI"));
}

// A native may run on a Java thread, so it must not touch engine state itself. It copies its
// arguments and posts the work, which the engine thread carries out during its next frame, in the
// order posted.
TEST_F(JavaTest, NativesInvokedFromAnotherThreadPostTheirWorkInArrivalOrder) {
    // The fixture does not boot the runtime, and posting needs one; this test pairs it with its
    // own shutdown at the end.
    Runtime::boot();
    std::vector<std::string> applied;  // engine-thread state
    java().registerNative(kActivityClass, "fnFirebaseRealTimeDBGetDataJNI", "(Z" + S + ")V",
                          [&applied](const std::vector<JavaValue>& a) {
                              // Copy the arguments, then hand the work to the engine thread.
                              const bool ok = std::get<bool>(a.at(0));
                              // Taken out as a plain string, because the argument list is only
                              // lent for the length of the call and the posted work runs later.
                              const std::string data = javaText(a.at(1));
                              // Captures the copies by value. Only the result list is shared, and
                              // it is touched on the engine thread alone.
                              Runtime::instance().post([&applied, ok, data] {
                                  applied.push_back((ok ? "ok " : "no ") + data);
                              });
                          });
    std::thread javaSide([] {
        java().invokeNative(kActivityClass, "fnFirebaseRealTimeDBGetDataJNI", true, "record-1");
        const std::string second = "record-2";
        java().invokeNative(kActivityClass, "fnFirebaseRealTimeDBGetDataJNI", false, second);
    });
    // Joined before anything is checked, so both posts are surely in the queue and no other thread
    // is running any more.
    javaSide.join();
    EXPECT_TRUE(applied.empty());  // nothing ran on the calling thread
    EXPECT_EQ(Runtime::instance().pendingPosts(), 2u);
    // A single frame must run both posts, not one per frame.
    Runtime::instance().stepFrames(1);
    EXPECT_EQ(applied, (std::vector<std::string>{"ok record-1", "no record-2"}));
    EXPECT_EQ(java().nativeInvocations().size(), 2u);
    // Comes before the result list goes out of scope, since posted work refers to it.
    Runtime::shutdown();
}

}  // namespace
