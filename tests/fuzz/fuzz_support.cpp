// The fuzz targets' shared helpers: quiet log, per-process temporary directory, the game booted
// once. See fuzz_support.h.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/AppDelegate.h"
#include "platform/boot.h"
#include "platform/log.h"
#include "platform/testing/harness.h"

#ifndef VELMORA_ASSETS_DIR
#error "fuzz targets need VELMORA_ASSETS_DIR"
#endif

namespace velmora::fuzz {
namespace {

namespace fs = std::filesystem;

// The process's temporary directory, made on first use and removed at exit.
class TempDir {
public:
    // Leaves m_path empty when mkdtemp fails, and the other methods take the empty path to mean
    // there is no directory.
    TempDir() {
        // The error_code overload reports failure through ec instead of throwing, and /tmp then
        // stands in as the base.
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        std::string pattern = (ec ? fs::path("/tmp") : base).string() + "/velmora-fuzz-XXXXXX";
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer, and pattern holds the real name afterwards.
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }
    // Removes everything in the directory, keeping the directory.
    void empty() const {
        if (m_path.empty()) return;
        std::error_code ec;
        // An error while opening or advancing sets ec and ends the walk quietly.
        for (fs::directory_iterator it(m_path, ec), end; !ec && it != end; it.increment(ec)) {
            // Removal has its own error code, so one entry that cannot be deleted does not stop
            // the loop, which tests ec.
            std::error_code rm;
            fs::remove_all(it->path(), rm);
        }
    }

private:
    std::string m_path;
};

TempDir& tempDir() {
    static TempDir dir;
    return dir;
}

// Holds null until bootGameOnce() fills it, so callers test it before use.
std::unique_ptr<platform::test::Harness>& gameHarness() {
    static std::unique_ptr<platform::test::Harness> harness;
    return harness;
}

}  // namespace

std::string textOf(const std::uint8_t* data, std::size_t size) {
    // The empty case never touches data, which may then be null.
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

void beginInput() {
    // The static's initialiser runs on the first call only, so the sink is set once while the
    // clearing below happens for every input.
    static const bool quiet = [] {
        platform::logging::setSink([](const platform::LogLine&) {});
        return true;
    }();
    (void)quiet;
    platform::logging::clearJournal();
    if (gameHarness()) gameHarness()->clearJournals();
    tempDir().empty();
}

std::string tempPath(const std::string& name) {
    const std::string& dir = tempDir().path();
    return dir.empty() ? std::string() : dir + "/" + name;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool bootGameOnce() {
    static const bool booted = [] {
        // The first boot empties the temporary directory again, so files an input wrote before it
        // are gone.
        beginInput();
        platform::BootOptions boot;
        boot.assetRoot = VELMORA_ASSETS_DIR;
        gameHarness() = std::make_unique<platform::test::Harness>(boot);
        const bool ok = gameHarness()->boot([] { return std::make_unique<AppDelegate>(); });
        if (!ok) std::fprintf(stderr, "fuzz: the game did not boot\n");
        // The harness shuts the platform down before the process's other statics go.
        std::atexit([] { gameHarness().reset(); });
        return ok;
    }();
    return booted;
}

void stepGame(int frames) {
    if (gameHarness()) gameHarness()->step(frames);
}

}  // namespace velmora::fuzz
