// Level reading cost. BM_LevelRead: one Parser_map of a level whose three enciphered files lie in
// the asset root (resolve, read, decipher, check and parse the middle, top and bottom files, then
// the derived mission counts); the figure to read is the time per iteration (target: under
// 0.2 ms). Arg 1 is a one-area level with weighted create points, arg 3 a three-area level.
// BM_LevelParseText: the same levels from plain text (the parse alone).
// BM_LevelCipher: decodeBuffer over 1 MiB, read as bytes_per_second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "level/CMapParser.h"
#include "platform/log.h"
#include "platform/testing/harness.h"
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

void BM_LevelCipher(benchmark::State& state) {
    constexpr int kBytes = 1 << 20;
    std::vector<unsigned char> source(kBytes);
    for (int i = 0; i < kBytes; ++i) source[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i * 31 + 7);
    for (auto _ : state) {
        unsigned char* buffer = new unsigned char[kBytes + 1];
        std::memcpy(buffer, source.data(), kBytes);
        CVornXMLEncryptHelper::_instance.decodeBuffer(buffer, kBytes);
        benchmark::DoNotOptimize(buffer);
        delete[] buffer;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}
BENCHMARK(BM_LevelCipher)->Unit(benchmark::kMillisecond);

}  // namespace
