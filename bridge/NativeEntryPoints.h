#pragma once
// The native entry points through which the app's Java classes call back into the library.
//
// The Java side calls them on its own threads, while all game state belongs to the engine's
// thread. Each entry point therefore only copies its arguments (Java strings into owned texts)
// and posts its work to the engine's thread; the work runs there at the next frame, in the order
// in which the calls arrived. Checks, log lines and every change of game state happen in that
// posted work, never on the calling thread.
#include <cstddef>
#include <string>
#include <vector>

class NativeEntryPoints {
public:
    // The Java classes that declare entry points (JNI form, in the activity's package).
    static const std::string& RewardVideoClass();   // MaxADRewardVideoAd
    static const std::string& AdSetupClass();       // AdAllMakes
    static const std::string& SaveGameClass();      // SaveGame

    // One entry point: declaring class, method and JNI signature.
    struct Entry {
        std::string className;
        std::string method;
        std::string signature;
    };
    // Every entry point, in the order they are registered.
    static std::vector<Entry> Entries();

    // Registers every entry point with the platform's Java bridge (a second call replaces the
    // first registration). JniManager's initialisation calls it.
    static bool RegisterAll();

    // Store key written for the Java side when the game-services login connects (2) or
    // disconnects (1). Nothing in the library reads it.
    static constexpr const char* kKeyGoogleLogin = "IsGoogleLogin_Succese";
    // Frames until the root layer's follow-ups of a login result and of an arrived record.
    static constexpr int kFollowUpFrames = 5;
    // The support mail's subject (app version, then Android version) and its longest length.
    static constexpr const char* kSupportSubjectFormat = "[CRM] Velmora v%s, Android %s Support";
    static constexpr std::size_t kSupportSubjectMax = 2047;
    // A text from Java appears in a log line only as a "%s" argument, cut to at most this many
    // bytes (whole characters) and then followed by "...".
    static constexpr std::size_t kLogTextMax = 64;
};
