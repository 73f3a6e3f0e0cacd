#pragma once
// Boots and shuts down every platform service the same way for the runner and the test harness.
//
// bootPlatform configures the services in one fixed order: clock, random, files, manifest, store,
// audio, Java bridge, runtime. shutdownPlatform ends the runtime (the scene exits with cleanup,
// the app hooks are destroyed, audio ends), closes the store without flushing it (unflushed writes
// are lost, as on a real restart) and resets every service and cache, so that a second boot in
// the same process starts clean.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/geometry.h"

namespace platform {

// 2024-01-01T00:00:00Z: the default start of the virtual wall clock.
constexpr std::int64_t kDefaultClockStartSeconds = 1704067200;
// The key-value file's name inside the writable dir when no store file is given.
extern const char* const kDefaultStoreFileName;

struct BootOptions {
    std::string assetRoot;    // read-only asset root
    std::string writableDir;  // the writable path (save dir); created when missing
    std::string storeFile;    // the key-value file; "" = <writableDir>/<kDefaultStoreFileName>
    Size frameSize{1560.f, 720.f};
    std::uint32_t randomSeed = 1;
    std::uint32_t shuffleSeed = 2;
    bool seedFromOs = false;  // production: both engines from the OS instead of the seeds above
    std::int64_t clockStartSeconds = kDefaultClockStartSeconds;  // wall clock at boot
    std::string zoneRule = "UTC0";  // POSIX TZ rule, e.g. "CET-1CEST,M3.5.0,M10.5.0/3"
    std::string languageCode = "en";
    std::string appVersion = "1.0.0";
    assets::Mode assetMode = assets::Mode::Synthesize;
    std::vector<std::string> denyList;  // asset names or globs that never resolve
};

// The store file a boot with these options opens ("" when neither a store file nor a writable
// dir is given).
std::string storeFilePath(const BootOptions& options);

// False (with a log line, nothing booted) when the platform is already booted, the zone rule does
// not parse or the writable dir cannot be created. A store file that cannot be read is not a
// failure: the store starts empty (the store logs it).
bool bootPlatform(const BootOptions& options);
// Safe to call when not booted. Ignored (logged) inside a frame.
void shutdownPlatform();
bool isPlatformBooted();

}  // namespace platform
