// maptool: the map tool's batch jobs from the command line.
//
//   maptool <job> --in DIR --out DIR
//
//   report     the report map/AllMap_MoveInfo_0629.csv of levels 1 to 1000
//   renumber   the pairs of changemap.csv into mapchange2/, with the report
//              map/AllMap_MoveInfo_new.csv
//   convert    the levels of map/AllMap_ChangeIndex2.csv as plain files map/<ChangeIndex>_*.txt
//   movecount  the move limits of map/AllMap_MoveInfo_Change.csv, as plain files map/<Index>_*.txt
//
// --in is the asset root the levels (maps/, enciphered) and the tables are read from; --out the
// directory every file is written under (made when missing; it must not overlap --in). Exit 0
// with one line on stdout when the job did its work; 1 with one line on stderr when it did not;
// 2 for a wrong command line.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "maptool/CMapTool.h"
#include "platform/boot.h"
#include "platform/log.h"

namespace {

const char* const kUsage = "usage: maptool report|renumber|convert|movecount --in DIR --out DIR";

// The last line the tool itself logged: the reason of a failure.
std::string g_lastToolLine;

int usage(const std::string& why) {
    std::fprintf(stderr, "maptool: %s (%s)\n", why.c_str(), kUsage);
    return 2;
}

bool runJob(const std::string& job, CMapTool& tool) {
    if (job == "report") return tool.getMapClearInfo_WriteFile();
    if (job == "renumber") return tool.Read_ReIndex() && tool.map_change();
    if (job == "convert") return tool.MapNameChange_AllMap_ChangeIndex_Data();
    return tool.MapInfoChange_MoveCount();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("no job given");
    const std::string job = argv[1];
    if (job != "report" && job != "renumber" && job != "convert" && job != "movecount") {
        return usage("unknown job \"" + job + "\"");
    }
    std::string inDir;
    std::string outDir;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--in" || arg == "--out") && i + 1 < argc) {
            (arg == "--in" ? inDir : outDir) = argv[++i];
        } else {
            return usage("unexpected argument \"" + arg + "\"");
        }
    }
    if (inDir.empty() || outDir.empty()) return usage("--in and --out are both needed");
    std::error_code ec;
    if (!std::filesystem::is_directory(inDir, ec)) return usage("--in \"" + inDir + "\" is not a directory");

    platform::logging::setSink([](const platform::LogLine& line) {
        static const std::string kPrefix = "[CMapTool] ";
        if (line.text.rfind(kPrefix, 0) == 0) g_lastToolLine = line.text.substr(kPrefix.size());
    });
    platform::BootOptions options;
    options.assetRoot = std::filesystem::absolute(inDir, ec).lexically_normal().string();
    if (!platform::bootPlatform(options)) {
        std::fprintf(stderr, "maptool %s: the platform could not start\n", job.c_str());
        return 1;
    }

    int rc = 0;
    {
        auto tool = std::make_unique<CMapTool>();
        if (!tool->setOutputDir(outDir)) {
            std::fprintf(stderr, "maptool %s: %s\n", job.c_str(), g_lastToolLine.c_str());
            rc = 2;
        } else {
            const bool ok = runJob(job, *tool);
            const CMapTool::JobResult& r = tool->lastJob();
            const std::string counts = std::to_string(r.levelsWritten) + " level(s) written, " +
                                       std::to_string(r.levelsSkipped) + " skipped, " +
                                       std::to_string(r.writeFailures) + " not written";
            if (ok) {
                std::printf("maptool %s: %s, under %s\n", job.c_str(), counts.c_str(), tool->outputDir().c_str());
            } else {
                std::fprintf(stderr, "maptool %s: failed: %s (%s)\n", job.c_str(),
                             g_lastToolLine.empty() ? "see the log" : g_lastToolLine.c_str(), counts.c_str());
                rc = 1;
            }
        }
    }
    platform::shutdownPlatform();
    platform::logging::setSink(nullptr);
    return rc;
}
