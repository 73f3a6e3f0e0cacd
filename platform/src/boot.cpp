#include "platform/boot.h"

#include <filesystem>
#include <system_error>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/frames.h"
#include "platform/java.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "platform/messagebox.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/shader.h"

namespace platform {

const char* const kDefaultStoreFileName = "store.kv";

namespace {

bool g_booted = false;

// Puts every service back to its state before any boot: no roots, no manifest, no store file,
// empty journals and caches, the default clock and seeds.
void resetServices() {
    store().close();
    store().clearJournals();
    store().failNextFlushes(0);
    audio().setListener(nullptr);
    audio().reset();
    java().setListener(nullptr);
    java().reset();
    messagebox::setListener(nullptr);
    messagebox::clearJournal();
    // The caches hold frames, textures and programs; live sprites keep their own references.
    frameCache().clear();
    textureStore().removeAll();
    programCache().clear();
    assets::clearManifest();
    assets::setDenyList({});
    assets::setMode(assets::Mode::Synthesize);
    assets::clearSyntheticJournal();
    files().setAssetRoot(std::string());
    files().setWritablePath(std::string());
    files().setToolOutputDir(std::string());
    files().clearRefusedPaths();
    random::seed(std::mt19937::default_seed);
    random::seedShuffle(std::mt19937::default_seed);
    clock::reset();
    pool::drain();
}

}  // namespace

std::string storeFilePath(const BootOptions& options) {
    if (!options.storeFile.empty()) return options.storeFile;
    if (options.writableDir.empty()) return std::string();
    std::string dir = options.writableDir;
    if (dir.back() != '/') dir += '/';
    return dir + kDefaultStoreFileName;
}

bool isPlatformBooted() { return g_booted; }

bool bootPlatform(const BootOptions& options) {
    if (g_booted || Runtime::exists()) {
        log("bootPlatform: the platform is already booted; shut it down first");
        return false;
    }
    // Checks that can fail come first, so a refused boot leaves nothing half configured.
    if (!options.writableDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.writableDir, ec);
        if (ec || !std::filesystem::is_directory(options.writableDir, ec)) {
            log("bootPlatform: cannot create the writable dir \"%s\"", options.writableDir.c_str());
            return false;
        }
    }
    logging::clearJournal();
    resetServices();

    // 1. clock
    if (!clock::setZone(options.zoneRule)) {
        log("bootPlatform: the zone rule \"%s\" does not parse", options.zoneRule.c_str());
        clock::reset();
        return false;
    }
    clock::setWallSeconds(options.clockStartSeconds);

    // 2. random
    if (options.seedFromOs) {
        random::seedFromOs();
    } else {
        random::seed(options.randomSeed);
        random::seedShuffle(options.shuffleSeed);
    }

    // 3. files
    files().setAssetRoot(options.assetRoot);
    files().setWritablePath(options.writableDir);

    // 4. manifest and look-up mode
    assets::setMode(options.assetMode);
    assets::setDenyList(options.denyList);
    if (!options.assetRoot.empty() && !assets::loadManifest()) {
        log("bootPlatform: the asset manifest has malformed lines (the others are loaded)");
    }

    // 5. store: a missing file is an empty store; an unreadable one is logged by the store
    const std::string storePath = storeFilePath(options);
    if (storePath.empty()) {
        log("bootPlatform: no writable dir and no store file; the store is not bound to a file");
    } else {
        store().open(storePath);
    }

    // 6. audio and 7. the Java side were reset above; nothing plays and no native is registered.

    // 8. runtime
    Runtime& rt = Runtime::boot();
    rt.setFrameSize(options.frameSize.width, options.frameSize.height);
    rt.setLanguageCode(options.languageCode);
    rt.setAppVersion(options.appVersion);
    rt.addEndHook([] { audio().end(); });

    g_booted = true;
    return true;
}

void shutdownPlatform() {
    if (Runtime::exists() && Runtime::instance().inFrame()) {
        log("shutdownPlatform: called inside a frame; ignored");
        return;
    }
    // The scene exits with cleanup, the app hooks are destroyed and audio ends while every
    // service is still configured; only then are the services reset.
    Runtime::shutdown();
    resetServices();
    g_booted = false;
}

}  // namespace platform
