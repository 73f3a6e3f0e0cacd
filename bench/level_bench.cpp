// Level reading cost. BM_LevelRead: one Parser_map of a level whose three enciphered files lie in
// the asset root (resolve, read, decipher, check and parse the middle, top and bottom files, then
// the derived mission counts); the figure to read is the time per iteration (target: under
// 60 us for arg 1). Arg 1 is a one-area level with weighted create points, arg 3 a three-area
// level. BM_LevelParseText: the same levels from plain text (the parse alone).
//
// BM_LevelCipher/N: the level cipher's block runs (a 16-byte key, ECB, deciphering 1 MiB in place)
// on N-byte blocks, read as bytes_per_second; each iteration also runs the crypto library's own
// AES-128-ECB over the same buffer, so that library_ratio (the library's time over ours, the same
// run and the same load) can be read directly: target at least 0.8 for 16-byte blocks (the 24- and
// 32-byte blocks run on the cipher's tables and only show their cost against it).
// BM_LevelDecodeBuffer: decodeBuffer over 1 MiB as the level reader calls it (a new zeroed array,
// the deciphering, the old array freed), read as bytes_per_second.
#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "level/CMapParser.h"
#include "platform/log.h"
#include "platform/testing/harness.h"
#include "savedata/CRijndael.h"
#include "savedata/CVornXMLEncryptHelper.h"

namespace {

class NoApp : public platform::AppHooks {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

std::string gridText(int seed) {
    std::string out;
    for (int row = 8; row >= 0; --row) {
        for (int col = 0; col < 9; ++col) out += std::to_string((row * 7 + col * 3 + seed) % 6 + 1) + "\t";
        out += "\r\n";
    }
    return out;
}

// A level of `areas` full areas, each with nine weighted create points, a connection and gates.
void levelTexts(int areas, std::string& mid, std::string& top, std::string& bot) {
    mid.clear();
    bot.clear();
    top = "Target_Type_0\tTarget_Count_0\tTarget_Type_1\tTarget_Count_1\tTarget_Type_2\tTarget_Count_2\r\n"
          "20\t0\t1\t30\t130\t0\r\n"
          "Block_Kind_Count\tMove_Count\tRank_Score_1\tRank_Score_2\tRank_Score_3\tUse_BalloonPercent\t"
          "Use_CoinPercent\r\n5\t30\t1000\t2000\t3000\t5\t5\r\nArea_Total\t" +
          std::to_string(areas) + "\r\n";
    for (int a = 0; a < areas; ++a) {
        const std::string area = "Area\t" + std::to_string(a) + "\r\n";
        mid += area + "Area_Mask_Total\t1\r\n0\t0\t0\t8\t8\r\nArea_Block_Create_Total\t9\r\n";
        for (int c = 0; c < 9; ++c) mid += std::to_string(c) + "\t8\t" + std::to_string(c) + "\t1\t50\t7\t30\t7\t30\t7\t30\t7\t30\r\n";
        mid += "Area_Block_Connect_Total\t1\r\n0\t" + std::to_string(a) + "\t3\t1\t" + std::to_string(a) +
               "\t5\t1\r\nArea_Block_Box_Total\t9\r\n";
        for (int c = 0; c < 9; ++c) mid += std::to_string(c) + "\t0\t" + std::to_string(c) + "\r\n";
        top += area + gridText(a) + "[Bottom]\r\n" + gridText(a + 1) + "[Top]\r\n" + gridText(a + 2);
        bot += area;
        for (int row = 0; row < 9; ++row) bot += "204\t204\t204\t204\t204\t204\t204\t204\t204\t\r\n";
    }
}

std::string encipher(platform::test::Harness& h, const std::string& plain) {
    const std::string path = h.writableDir() + "/bench.tmp";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << plain;
    }
    CVornXMLEncryptHelper::_instance.encodeAES(path);
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_LevelRead(benchmark::State& state) {
    platform::logging::setQuiet(true);
    platform::test::Harness h;
    if (!h.boot([] { return std::make_unique<NoApp>(); })) {
        state.SkipWithError("the platform did not boot");
        return;
    }
    const int areas = static_cast<int>(state.range(0));
    std::string mid, top, bot;
    levelTexts(areas, mid, top, bot);
    h.writeAsset("maps/001_mid.txt", encipher(h, mid));
    h.writeAsset("maps/001_top.txt", encipher(h, top));
    h.writeAsset("maps/001_bot.txt", encipher(h, bot));
    CMapParser* parser = new CMapParser();
    if (!parser->Parser_map(1)) state.SkipWithError("the level did not read");
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser->Parser_map(1));
        benchmark::DoNotOptimize(parser->m_vecMapData.data());
        // The platform journals every log line; keep the journal from growing with the loop.
        platform::logging::clearJournal();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(mid.size() + top.size() + bot.size()));
    parser->release();
    h.teardown();
}
BENCHMARK(BM_LevelRead)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// The text rules alone: the same level from its plain texts, no files and no deciphering.
void BM_LevelParseText(benchmark::State& state) {
    platform::logging::setQuiet(true);
    platform::test::Harness h;
    if (!h.boot([] { return std::make_unique<NoApp>(); })) {
        state.SkipWithError("the platform did not boot");
        return;
    }
    std::string mid, top, bot;
    levelTexts(static_cast<int>(state.range(0)), mid, top, bot);
    CMapParser* parser = new CMapParser();
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser->Parser_map_text(mid, top, bot));
        platform::logging::clearJournal();
    }
    parser->release();
    h.teardown();
}
BENCHMARK(BM_LevelParseText)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

constexpr int kCipherBytes = 1 << 20;

std::vector<unsigned char> cipherSource() {
    std::vector<unsigned char> source(kCipherBytes);
    for (int i = 0; i < kCipherBytes; ++i) source[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i * 31 + 7);
    return source;
}

void BM_LevelCipher(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int blockSize = static_cast<int>(state.range(0));
    // A key of the level cipher's length; not the build's level key, which no benchmark needs.
    const unsigned char key[16] = {0x6b, 0x65, 0x79, 0x20, 0x6f, 0x66, 0x20, 0x74,
                                   0x68, 0x65, 0x20, 0x62, 0x65, 0x6e, 0x63, 0x68};
    const char chain[CRijndael::kMaxBlockSize] = {};
    CRijndael cipher;
    EVP_CIPHER_CTX* library = EVP_CIPHER_CTX_new();
    if (!cipher.MakeKey(reinterpret_cast<const char*>(key), chain, 16, blockSize) || library == nullptr ||
        EVP_DecryptInit_ex(library, EVP_aes_128_ecb(), nullptr, key, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(library, 0) != 1) {
        EVP_CIPHER_CTX_free(library);
        state.SkipWithError("the cipher could not be keyed");
        return;
    }
    std::vector<unsigned char> buffer = cipherSource();
    double ours = 0.0;
    double theirs = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool done = cipher.Decrypt(buffer.data(), buffer.data(), buffer.size(), CRijndael::ECB);
        const auto t1 = Clock::now();
        int written = 0;
        const bool libraryDone =
            EVP_DecryptUpdate(library, buffer.data(), &written, buffer.data(), kCipherBytes) == 1 && written == kCipherBytes;
        const auto t2 = Clock::now();
        if (!done || !libraryDone) {
            state.SkipWithError("a run failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        ours += seconds;
        theirs += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(seconds);
    }
    EVP_CIPHER_CTX_free(library);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kCipherBytes);
    if (ours > 0.0) {
        state.counters["library_ratio"] = theirs / ours;
        state.counters["library_bytes_per_second"] =
            benchmark::Counter(double(state.iterations()) * kCipherBytes / theirs);
    }
}
BENCHMARK(BM_LevelCipher)->Arg(16)->Arg(24)->Arg(32)->ArgName("block")->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LevelDecodeBuffer(benchmark::State& state) {
    const std::vector<unsigned char> source = cipherSource();
    for (auto _ : state) {
        unsigned char* buffer = new unsigned char[kCipherBytes + 1];
        std::memcpy(buffer, source.data(), kCipherBytes);
        CVornXMLEncryptHelper::_instance.decodeBuffer(buffer, kCipherBytes);
        benchmark::DoNotOptimize(buffer);
        delete[] buffer;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kCipherBytes);
}
BENCHMARK(BM_LevelDecodeBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
