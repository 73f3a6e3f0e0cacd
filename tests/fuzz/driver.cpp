// The fuzz driver of the default build: runs a target's LLVMFuzzerTestOneInput over its seed corpus,
// then over random mutations of the seeds, so that `ctest -L fuzz` gives every parser a short
// fuzzing pass without clang. Under clang the `fuzz` preset links libFuzzer instead.
//
//   <target>_fuzz_san [--seconds S] [--runs N] [--seed N] [--crash-dir DIR] SEED_DIR_OR_FILE...
//
// Invariants:
// - Deterministic: seeds are read in path order and mutated from a fixed-seed generator, so two
//   runs try the same inputs in the same order (a time cap only cuts the sequence shorter).
// - Bounded: at most --runs mutated inputs and --seconds of mutating, inputs of at most
//   kMaxInputBytes; a single input that runs longer than kInputTimeoutSeconds counts as a hang.
// - Every input is handed over in a heap block of exactly its size, so a read past its end is
//   caught by AddressSanitizer.
// - The input that crashed (a sanitizer report, a signal, an abort) or hung is written to
//   <crash-dir>/<target>-crash and its path printed, ready to be added to the target's seed
//   corpus once the fault is fixed.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

// AddressSanitizer's death call-back, when the driver is built with it (GCC defines
// __SANITIZE_ADDRESS__, clang answers __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_HAVE_SANITIZER_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_HAVE_SANITIZER_CALLBACK 1
#endif
#endif
#ifdef VELMORA_HAVE_SANITIZER_CALLBACK
#include <sanitizer/common_interface_defs.h>
#endif

#ifndef VELMORA_FUZZ_NAME
#define VELMORA_FUZZ_NAME "fuzz"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr double kDefaultSeconds = 3.0;
constexpr long kDefaultRuns = 1000000;
constexpr std::uint32_t kDefaultSeed = 1;
constexpr std::size_t kMaxInputBytes = 64 * 1024;
constexpr std::size_t kMaxSeedBytes = 1024 * 1024;
constexpr unsigned kInputTimeoutSeconds = 10;
constexpr int kMaxMutationsPerInput = 4;
constexpr int kUsageStatus = 64;
// Bytes the game's texts give meaning to: separators, brackets, signs, digits, line ends, the
// zero byte that ends a deciphered text, and bytes that are no ASCII.
constexpr char kTokenBytes[] = {'\0', '\t', '\n', '\r', ',', '"', '#', '(', ')', '!', '_', '-', '+', '.', '\\',
                                '0',  '1',  '9',  ' ',  'e', 'n', '\x7f', '\x80', '\xef', '\xff'};

// ---- the input that crashed ---------------------------------------------------------------------
// Kept in plain globals so that the signal handler and the sanitizer's death call-back, which may
// not allocate, can write it out.
const std::uint8_t* g_current = nullptr;
std::size_t g_currentSize = 0;
char g_crashPath[4096] = {0};
volatile sig_atomic_t g_written = 0;

void writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) return;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

// Async-signal-safe: open, write and close only.
void saveCurrentInput(const char* why) {
    if (g_written || !g_current || g_crashPath[0] == '\0') return;
    g_written = 1;
    const int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        writeAll(fd, g_current, g_currentSize);
        ::close(fd);
    }
    writeText(2, "\nfuzz driver: ");
    writeText(2, why);
    writeText(2, "; the input is in ");
    writeText(2, fd >= 0 ? g_crashPath : "(could not be written)");
    writeText(2, "\nfuzz driver: once fixed, add it to tests/fuzz/corpus/" VELMORA_FUZZ_NAME "/\n");
}

#ifdef VELMORA_HAVE_SANITIZER_CALLBACK
void onDeath() { saveCurrentInput("the input crashed"); }
#endif

void onSignal(int sig) {
    saveCurrentInput(sig == SIGALRM ? "the input hung" : "the input crashed");
    if (sig == SIGALRM) _exit(1);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Under a sanitizer its own handlers report the faults and then call onDeath; our handlers
// take only what it leaves (an abort from the library, a hang).
void installCrashHandlers() {
#ifdef VELMORA_HAVE_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(onDeath);
    for (int sig : {SIGABRT, SIGALRM}) ::signal(sig, onSignal);
#else
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM}) ::signal(sig, onSignal);
#endif
}

// ---- inputs ---------------------------------------------------------------------------------------

using Bytes = std::vector<std::uint8_t>;

bool readFile(const std::filesystem::path& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (out.size() > kMaxSeedBytes) out.resize(kMaxSeedBytes);
    return true;
}

// Every regular file under the given paths (directories walked), in path order.
std::vector<Bytes> readSeeds(const std::vector<std::string>& paths) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const std::string& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (fs::recursive_directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) {
                if (it->is_regular_file(ec)) files.push_back(it->path());
            }
        } else if (fs::is_regular_file(p, ec)) {
            files.push_back(p);
        } else {
            std::fprintf(stderr, "fuzz driver: no seed file or directory %s; skipped\n", p.c_str());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Bytes> seeds;
    for (const fs::path& f : files) {
        Bytes b;
        if (readFile(f, b)) seeds.push_back(std::move(b));
    }
    return seeds;
}

// Runs one input from a heap block of exactly its size.
void runOne(const Bytes& input) {
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[std::max<std::size_t>(input.size(), 1)]);
    if (!input.empty()) std::memcpy(copy.get(), input.data(), input.size());
    g_current = copy.get();
    g_currentSize = input.size();
    ::alarm(kInputTimeoutSeconds);
    LLVMFuzzerTestOneInput(copy.get(), input.size());
    ::alarm(0);
    g_current = nullptr;
    g_currentSize = 0;
}

// ---- mutations ------------------------------------------------------------------------------------

class Mutator {
public:
    Mutator(std::uint32_t seed, const std::vector<Bytes>& seeds) : m_rng(seed), m_seeds(seeds) {}

    Bytes next() {
        Bytes b = m_seeds.empty() ? Bytes() : m_seeds[below(m_seeds.size())];
        const int steps = 1 + static_cast<int>(below(kMaxMutationsPerInput));
        for (int i = 0; i < steps; ++i) mutate(b);
        if (b.size() > kMaxInputBytes) b.resize(kMaxInputBytes);
        return b;
    }

private:
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(m_rng() % n); }
    std::uint8_t anyByte() {
        return below(2) == 0 ? static_cast<std::uint8_t>(kTokenBytes[below(sizeof kTokenBytes)])
                             : static_cast<std::uint8_t>(m_rng());
    }

    void mutate(Bytes& b) {
        switch (below(7)) {
            case 0:  // flip one bit
                if (!b.empty()) b[below(b.size())] ^= static_cast<std::uint8_t>(1u << below(8));
                break;
            case 1:  // set one byte
                if (!b.empty()) b[below(b.size())] = anyByte();
                break;
            case 2:  // insert a few bytes
                for (std::size_t n = 1 + below(4); n > 0; --n) b.insert(b.begin() + long(below(b.size() + 1)), anyByte());
                break;
            case 3: {  // delete a range
                if (b.empty()) break;
                const std::size_t at = below(b.size());
                const std::size_t len = 1 + below(std::min<std::size_t>(b.size() - at, 16));
                b.erase(b.begin() + long(at), b.begin() + long(at + len));
                break;
            }
            case 4: {  // splice: cut here, continue with the tail of another seed
                if (m_seeds.empty()) break;
                const Bytes& other = m_seeds[below(m_seeds.size())];
                b.resize(below(b.size() + 1));
                const std::size_t from = below(other.size() + 1);
                b.insert(b.end(), other.begin() + long(from), other.end());
                break;
            }
            case 5: {  // repeat a chunk
                if (b.empty()) break;
                const std::size_t at = below(b.size());
                const std::size_t len = 1 + below(std::min<std::size_t>(b.size() - at, 64));
                const Bytes chunk(b.begin() + long(at), b.begin() + long(at + len));
                b.insert(b.begin() + long(below(b.size() + 1)), chunk.begin(), chunk.end());
                break;
            }
            default:  // cut short
                b.resize(below(b.size() + 1));
                break;
        }
    }

    std::mt19937 m_rng;
    const std::vector<Bytes>& m_seeds;
};

// Prints the usage line; the exit status of a usage error.
int usageError() {
    std::fprintf(stderr,
                 "usage: %s_fuzz [--seconds S] [--runs N] [--seed N] [--crash-dir DIR] SEED_DIR_OR_FILE...\n",
                 VELMORA_FUZZ_NAME);
    return kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = kDefaultSeconds;
    long runs = kDefaultRuns;
    std::uint32_t seed = kDefaultSeed;
    std::string crashDir = ".";
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        char* end = nullptr;
        if (arg == "--seconds" && hasValue) {
            seconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(seconds >= 0 && seconds <= 86400)) return usageError();
        } else if (arg == "--runs" && hasValue) {
            runs = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || runs < 0) return usageError();
        } else if (arg == "--seed" && hasValue) {
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], &end, 10));
            if (*end != '\0') return usageError();
        } else if (arg == "--crash-dir" && hasValue) {
            crashDir = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return usageError();
        } else {
            paths.push_back(arg);
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(crashDir, ec);
    const std::string crashPath = crashDir + "/" VELMORA_FUZZ_NAME "-crash";
    if (crashPath.size() >= sizeof g_crashPath) return usageError();
    std::memcpy(g_crashPath, crashPath.c_str(), crashPath.size() + 1);
    installCrashHandlers();

    const std::vector<Bytes> seeds = readSeeds(paths);
    for (const Bytes& s : seeds) runOne(s);
    runOne(Bytes());

    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(seconds);
    Mutator mutator(seed, seeds);
    long done = 0;
    while (done < runs && std::chrono::steady_clock::now() - start < limit) {
        runOne(mutator.next());
        ++done;
    }
    std::printf("fuzz driver: %s: %zu seeds and %ld mutated inputs run, no crash\n", VELMORA_FUZZ_NAME, seeds.size(),
                done);
    return 0;
}
