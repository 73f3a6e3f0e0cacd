/*
 * Reads levels from three text files each (top, mid, bot) into one held level, lets that level be
 * edited, and writes it back as text below a chosen output directory. The header in
 * m_pMapDataLight and the areas in m_vecMapData are the shared state: a read fills them, the
 * editing operations change them, and writeLevel turns them into text through BuildLevelTexts.
 * Reports and level files go out through writeOutputFile, so setOutputDir has to succeed before
 * anything can be saved. The batch jobs repeat read, change and save over a level range, a CSV
 * table or the pairs from Read_ReIndex, and count the outcome in m_lastJob.
 */
#include "maptool/CMapTool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "common/CSVReader.h"
#include "platform/files.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "platform/messagebox.h"

namespace fs = std::filesystem;

namespace {

// Every line the tool writes ends with CR LF, the line end the level reader and the table reader
// expect.
const char* const kLineEnd = "\r\n";
const char* const kNameFailText = "Name fail";
const char* const kNameFailTitle = "file name error";

const char* const kReIndexTable = "changemap.csv";
const char* const kChangeIndexTable = "map/AllMap_ChangeIndex2.csv";
const char* const kMoveInfoChangeTable = "map/AllMap_MoveInfo_Change.csv";
const char* const kAllMapReport = "map/AllMap_MoveInfo_0629.csv";
const char* const kReIndexReport = "map/AllMap_MoveInfo_new.csv";

// A Block_Kind_Count this high is written (by Save_map) as kBlockKindFallback.
constexpr std::int32_t kBlockKindLimit = 7;
// With the limit at 7, a count of 6 is written as it is, while 7 or 12 becomes 5. The Preset and
// Rename kinds write the count unchanged.
constexpr std::int32_t kBlockKindFallback = 5;

// Bytes of a line: values joined by TAB.
void appendJoined(std::string& out, const std::vector<long long>& values) {
    // The TAB goes before each value but the first, so {1, 20, 0} gives 1 TAB 20 TAB 0 with
    // nothing behind it, and more fields can be added to the same line. An empty list adds
    // nothing. The caller adds the line end.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += '\t';
        out += std::to_string(values[i]);
    }
}

// A grid in nine lines, row 8 first; every cell is followed by a TAB.
void appendGrid(std::string& out, const std::uint8_t (&grid)[kMapCells]) {
    for (int row = kMapRows - 1; row >= 0; --row) {
        for (int col = 0; col < kMapColumns; ++col) {
            // The cell has to go through to_string; appending the byte itself would add the
            // character with that code instead of its digits.
            out += std::to_string(static_cast<unsigned>(grid[MapCellIndex(row, col)]));
            out += '\t';
        }
        out += kLineEnd;
    }
}

// A cell coordinate held as a float, truncated toward zero; false when it is not a board row or
// column.
bool boardCoordinate(float value, int& out) {
    // NaN and the infinities must be refused before the cast below, because converting a float
    // that does not fit an int is undefined.
    if (!std::isfinite(value)) return false;
    const float whole = std::trunc(value);
    // The test is on the truncated value, so -0.5 becomes zero and is accepted as 0, while -1.0 is
    // refused. On false, out keeps its old value.
    if (whole < 0.f || whole >= static_cast<float>(kMapColumns)) return false;
    out = static_cast<int>(whole);
    return true;
}

// A table cell as a whole 32-bit number (truncated toward zero); false when it has none.
bool wholeNumber(double value, std::int32_t& out) {
    if (!std::isfinite(value)) return false;
    const double whole = std::trunc(value);
    // A double holds both 32-bit limits exactly, so the comparison is exact: 2147483647.9
    // truncates to 2147483647 and passes, 2147483648 is refused. The cast after it can therefore
    // not overflow.
    if (whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        whole > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    out = static_cast<std::int32_t>(whole);
    return true;
}

// Reads a table of the asset root. False (logged by the reader) when it is missing or empty.
bool readTable(const char* name, CCSVReader& table) {
    if (!table.openFile(name)) {
        platform::log("[CMapTool] table %s is missing or empty; nothing done", name);
        return false;
    }
    return true;
}

// The two numbers of a table row; false (logged) when a cell holds no whole 32-bit number.
bool rowNumbers(CCSVReader& table, const char* tableName, int row, const char* colA, std::int32_t& a,
                const char* colB, std::int32_t& b) {
    // The second cell is not read when the first one fails, and a may already be set when b fails.
    // Callers must use neither number after false.
    if (wholeNumber(table.getDataVal(row, colA), a) && wholeNumber(table.getDataVal(row, colB), b)) return true;
    platform::log("[CMapTool] %s row %d: \"%s\" or \"%s\" is not a whole number; row skipped", tableName, row, colA,
                  colB);
    return false;
}

bool isLink(const fs::path& p) {
    // lstat looks at the entry itself and not at what it points to, so a link whose target is gone
    // is still recognised. A path that does not exist gives false.
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The path as an absolute, normalised path with links resolved as far as it exists.
fs::path resolvedPath(const std::string& dir) {
    std::error_code ec;
    // weakly_canonical also accepts a path whose last parts do not exist yet, which is the usual
    // case for a new output directory. An error gives an empty path, which callers must test for
    // before they call within.
    fs::path p = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (ec) return fs::path();
    return p.lexically_normal();
}

// True when `inner` is `outer` or lies below it (both resolved).
bool within(const fs::path& inner, const fs::path& outer) {
    // The comparison goes by path parts, not by characters: /a/b/c against /a/b gives "c" and
    // counts as inside, /a/bc against /a/b gives "../bc" and does not. Equal paths give "." and
    // count as inside. An empty result means that no relative path exists.
    const fs::path rel = inner.lexically_relative(outer);
    if (rel.empty()) return false;
    const auto first = rel.begin();
    return *first != "..";
}

}  // namespace

CMapTool::CMapTool() = default;
CMapTool::~CMapTool() = default;

// ---- output ------------------------------------------------------------------------------------

bool CMapTool::isPlainRelativeName(const std::string& name) {
    // Accepts names such as map/001_top.txt, which stay below the directory they are joined to. A
    // leading slash would make the join drop that directory, and a trailing one would leave no
    // file name.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    // A NUL would cut the name short wherever it is passed on as a C string. Backslash and colon
    // have a meaning in paths on some platforms, so they are refused on all of them.
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::size_t end = slash == std::string::npos ? name.size() : slash;
        const std::string part = name.substr(start, end - start);
        // An empty part comes from a doubled slash, as in map//x. Refusing ".." in any position
        // also stops names like a/../../b, which would climb out of the directory.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// Tests first, then makes the directory, and takes it over last, so after a failure the directory
// chosen earlier stays in force.
bool CMapTool::setOutputDir(const std::string& dir) {
    if (dir.empty()) {
        platform::log("[CMapTool] setOutputDir: no directory given");
        return false;
    }
    std::error_code ec;
    // The path is made absolute here, so a later change of the working directory does not move the
    // output.
    const fs::path wanted = fs::absolute(dir, ec).lexically_normal();
    if (ec) {
        platform::log("[CMapTool] setOutputDir: \"%s\" is not a usable path", dir.c_str());
        return false;
    }
    const std::string& assetRoot = platform::files().assetRoot();
    if (!assetRoot.empty()) {
        // Links are resolved on both sides before comparing; otherwise an output path that reaches
        // the assets through a link would look unrelated to them.
        const fs::path out = resolvedPath(wanted.string());
        const fs::path assets = resolvedPath(assetRoot);
        // Both directions count. With assets in /data/game, the directory /data/game/out lies
        // inside them, and /data contains them, so a name starting with game/ would land in the
        // assets.
        if (!out.empty() && !assets.empty() && (within(out, assets) || within(assets, out))) {
            platform::log("[CMapTool] setOutputDir: \"%s\" overlaps the asset root \"%s\"; the tool never writes "
                          "into the assets",
                          dir.c_str(), assetRoot.c_str());
            return false;
        }
    }
    fs::create_directories(wanted, ec);
    // create_directories returns false without an error when the directory exists already, so its
    // result is ignored and the directory itself is tested.
    if (ec || !fs::is_directory(wanted, ec)) {
        platform::log("[CMapTool] setOutputDir: cannot make the directory \"%s\"", wanted.c_str());
        return false;
    }
    m_outputDir = wanted.string();
    platform::files().setToolOutputDir(m_outputDir);
    return true;
}

// Returns true only once the complete file stands under its final name. Each refusal is logged and
// leaves an older file of that name as it was.
bool CMapTool::writeOutputFile(const std::string& name, const std::string& bytes) {
    if (m_outputDir.empty()) {
        platform::log("[CMapTool] %s not written: no output directory", name.c_str());
        return false;
    }
    if (!isPlainRelativeName(name)) {
        platform::log("[CMapTool] \"%s\" not written: only plain relative names are written", name.c_str());
        return false;
    }
    // The asset root may have moved since the output dir was chosen.
    const std::string& assetRoot = platform::files().assetRoot();
    if (!assetRoot.empty()) {
        const fs::path out = resolvedPath(m_outputDir);
        const fs::path assets = resolvedPath(assetRoot);
        if (!out.empty() && !assets.empty() && (within(out, assets) || within(assets, out))) {
            platform::log("[CMapTool] %s not written: the output directory overlaps the asset root", name.c_str());
            return false;
        }
    }
    // The file layer keeps its own copy of the output directory. It is brought back in line here
    // in case it was changed since setOutputDir.
    if (platform::files().toolOutputDir() != m_outputDir) platform::files().setToolOutputDir(m_outputDir);

    // Make the folders one at a time, inside the output directory, following no link (the
    // directory itself is made again when it went away since it was chosen).
    const fs::path root(m_outputDir);
    {
        std::error_code ec;
        fs::create_directories(root, ec);
        if (ec || !fs::is_directory(root, ec)) {
            platform::log("[CMapTool] %s not written: the output directory %s cannot be made", name.c_str(),
                          m_outputDir.c_str());
            return false;
        }
    }
    const fs::path relative = fs::path(name).parent_path();
    fs::path dir = root;
    // For map/001_top.txt this loop runs once, with "map"; for a name without a folder it does not
    // run at all.
    for (const fs::path& part : relative) {
        dir /= part;
        std::error_code ec;
        // This has to come before fs::exists, which follows links: a link to a directory would
        // pass as that directory, and one with a missing target would look like a free name.
        if (isLink(dir)) {
            platform::log("[CMapTool] %s not written: %s is a link", name.c_str(), dir.c_str());
            return false;
        }
        if (fs::exists(dir, ec)) {
            if (!fs::is_directory(dir, ec)) {
                platform::log("[CMapTool] %s not written: %s is not a directory", name.c_str(), dir.c_str());
                return false;
            }
            continue;
        }
        if (!fs::create_directory(dir, ec) || ec) {
            platform::log("[CMapTool] %s not written: cannot make %s (%s)", name.c_str(), dir.c_str(),
                          ec.message().c_str());
            return false;
        }
    }

    // The new bytes go to a temporary file first; only a complete file replaces the old one.
    const fs::path target = root / name;
    fs::path staged = target;
    // += extends the file name itself, giving 001_top.txt.tmp, where /= would add a path part. The
    // temporary file thus lies in the same folder as the target, and the rename does not have to
    // cross file systems, which it cannot do.
    staged += ".tmp";
    if (!platform::files().writeFile(staged.string(), bytes)) {
        std::error_code ec;
        // A failed write can leave part of a file behind. It is removed only when it is a regular
        // file, so a link or a directory that already had this name is left alone.
        if (!isLink(staged) && fs::is_regular_file(staged, ec)) fs::remove(staged, ec);
        platform::log("[CMapTool] %s not written", name.c_str());
        return false;
    }
    // rename replaces an existing target in one step, so a reader finds either the old file or the
    // new one, never a half-written one.
    if (std::rename(staged.c_str(), target.c_str()) != 0) {
        // errno is saved before the clean-up, since removing the file can overwrite it.
        const int err = errno;
        std::error_code ec;
        fs::remove(staged, ec);
        platform::log("[CMapTool] %s not written: cannot move it into place (%s)", name.c_str(), std::strerror(err));
        return false;
    }
    return true;
}

// ---- plain reader ------------------------------------------------------------------------------

bool CMapTool::Parser_map_ori(int nMapIndex) {
    // The level held before is given up first, so it is gone even when the index is refused or a
    // file is missing. What remains then is a fresh header, not a null one.
    Delete_Data();
    m_pMapDataLight = std::make_unique<MapDataLight>();
    if (nMapIndex < 1) {
        platform::log("[CMapTool] Parser_map_ori: level %d does not exist (levels count from 1)", nMapIndex);
        return false;
    }
    // Both strings are formats that take the level number; level 7 is looked for as
    // map/007_mid.txt first.
    struct File {
        const char* format;
        const char* missingText;
        eTextKind kind;
    };
    static const File kFiles[] = {
        {"map/%03d_mid.txt", "# Error Map Mid Index = %d", eTextKind::Mid},
        {"map/%03d_top.txt", "# Error Map Top Index = %d", eTextKind::Top},
        {"map/%03d_bot.txt", "# Error Map Bot Index = %d", eTextKind::Bot},
    };
    bool ok = true;
    for (const File& file : kFiles) {
        const std::string name = platform::format(file.format, nMapIndex);
        LogFileName(name);
        platform::AssetFiles& files = platform::files();
        // A missing file ends the read at once, with a message box. An empty or unfit file is only
        // skipped: the others are still parsed and the result is false, so after false the held
        // level may be partly filled.
        if (files.fullPath(name).empty()) {
            platform::log("[CMapTool] level %d: %s is missing; the level is not read", nMapIndex, name.c_str());
            platform::messageBox(platform::format(file.missingText, nMapIndex), kNameFailTitle);
            return false;
        }
        const std::vector<std::uint8_t> bytes = files.readBytes(name);
        // The view owns no bytes, so the vector has to stay alive until the parser below has
        // finished with the text.
        const std::string_view text = TextOf(bytes.data(), bytes.size());
        if (text.empty()) {
            platform::log("[CMapTool] %s is empty; skipped", name.c_str());
            ok = false;
            continue;
        }
        if (!IsLevelText(file.kind, text, name)) {
            ok = false;
            continue;
        }
        switch (file.kind) {
            case eTextKind::Mid: ParseMidText(text, m_vecMapData); break;
            case eTextKind::Top: ParseTopText(text, *m_pMapDataLight, m_vecMapData); break;
            case eTextKind::Bot: ParseBotText(text, m_vecMapData); break;
            // kFiles has no entry of this kind; the case only completes the switch.
            case eTextKind::Preset: break;
        }
    }
    setting_ClearCount();
    if (!ok) platform::log("[CMapTool] level %d could not be read whole", nMapIndex);
    return ok;
}

// ---- writers -----------------------------------------------------------------------------------

std::vector<CMapTool::MaskRect> CMapTool::MaskRectangles(const std::uint8_t (&mask)[kMapCells]) {
    // Cuts the set cells into rectangles in which each set cell appears exactly once. A run of set
    // cells in a row is closed at a gap, at a visited cell or at the last column, and then
    // stretched over the following rows. With columns 0-1 set in row 0 and columns 0-2 in row 1,
    // the result is rows 0-1 by columns 0-1, then the single cell at row 1, column 2. A mask
    // without set cells gives an empty list.
    std::vector<MaskRect> rects;
    bool visited[kMapCells] = {};
    for (int row = 0; row < kMapRows; ++row) {
        int runStart = -1;  // first column of the open run, -1 for none
        auto closeRun = [&](int lastCol) {
            int lastRow = row;
            // Grows the run a row at a time while the next row is set across its full width. The
            // mask alone decides, and visited need not be asked: an earlier rectangle reaching a
            // lower row in one of these columns would also cover the current row, and that cell
            // would not have joined the run.
            while (lastRow + 1 < kMapRows) {
                bool allSet = true;
                for (int c = runStart; c <= lastCol; ++c) {
                    if (mask[MapCellIndex(lastRow + 1, c)] == 0) {
                        allSet = false;
                        break;
                    }
                }
                if (!allSet) break;
                ++lastRow;
            }
            for (int r = row; r <= lastRow; ++r) {
                for (int c = runStart; c <= lastCol; ++c) visited[MapCellIndex(r, c)] = true;
            }
            rects.push_back(MaskRect{row, runStart, lastRow, lastCol});
            runStart = -1;
        };
        for (int col = 0; col < kMapColumns; ++col) {
            const int cell = MapCellIndex(row, col);
            // No run can be open here, because a run is closed as soon as the cell after it is
            // found visited.
            if (visited[cell]) continue;
            visited[cell] = true;
            if (mask[cell] != 0) {
                if (runStart < 0) runStart = col;
                // The column test must come first: at the last column, cell + 1 would belong to
                // another row or lie past the end of the array.
                if (col == kMapColumns - 1 || visited[cell + 1]) closeRun(col);
            } else if (runStart >= 0) {
                closeRun(col - 1);
            }
        }
    }
    return rects;
}

// Works in two passes: the first only checks, the second builds the text in a local value that is
// moved to out at the end, so out is untouched on failure. The held level is not purely input:
// setting_ClearCount runs on it, and the Map kind may lower its Block_Kind_Count.
bool CMapTool::BuildLevelTexts(eSaveKind kind, LevelTexts& out) {
    MapDataLight* header = m_pMapDataLight.get();
    if (!header) {
        platform::log("[CMapTool] no level is held; nothing written");
        return false;
    }
    const int areas = header->Area_Total < 1 ? 0 : header->Area_Total;
    if (areas > kMapMaxAreas) {
        platform::log("[CMapTool] Area_Total %d is more than a level may hold (%d); nothing written", areas,
                      kMapMaxAreas);
        return false;
    }
    // More areas than Area_Total may be held; just the first Area_Total of them are checked and
    // written. Fewer would send the loops below past the end of the vector.
    if (static_cast<std::size_t>(areas) > m_vecMapData.size()) {
        platform::log("[CMapTool] Area_Total %d but %zu area(s) held; nothing written", areas, m_vecMapData.size());
        return false;
    }
    // Check every area first, so that a level is written whole or not at all, and so that the
    // level reader takes back every entry that is written.
    for (int i = 0; i < areas; ++i) {
        const MapData* area = m_vecMapData[static_cast<std::size_t>(i)].get();
        if (!area) {
            platform::log("[CMapTool] area %d is missing; nothing written", i);
            return false;
        }
        if (area->CreatePoint.size() > static_cast<std::size_t>(kMapMaxSectionEntries) ||
            area->OutGatePoint.size() > static_cast<std::size_t>(kMapMaxSectionEntries) ||
            area->ConnectPoint.size() > static_cast<std::size_t>(kMapMaxSectionEntries)) {
            platform::log("[CMapTool] area %d holds more than %d create points, gates or connections; nothing written",
                          i, kMapMaxSectionEntries);
            return false;
        }
        int row = 0;
        int col = 0;
        for (const platform::Vec2& p : area->CreatePoint) {
            // In a point, y is the row and x the column, while the text gives the row first.
            if (!boardCoordinate(p.y, row) || !boardCoordinate(p.x, col)) {
                platform::log("[CMapTool] area %d: a create point at (%g, %g) is off the board; nothing written", i,
                              static_cast<double>(p.x), static_cast<double>(p.y));
                return false;
            }
        }
        for (const platform::Vec2& p : area->OutGatePoint) {
            if (!boardCoordinate(p.y, row) || !boardCoordinate(p.x, col)) {
                platform::log("[CMapTool] area %d: an out gate at (%g, %g) is off the board; nothing written", i,
                              static_cast<double>(p.x), static_cast<double>(p.y));
                return false;
            }
        }
        for (const MapConnectPoint& c : area->ConnectPoint) {
            // Both ends must name areas that are written, so the limit is areas and not the number
            // of areas held.
            const bool ok = c.SourceArea >= 0 && c.SourceArea < areas && c.TargetArea >= 0 && c.TargetArea < areas &&
                            MapCellInRange(c.SourceRow, c.SourceCol) && MapCellInRange(c.TargetRow, c.TargetCol);
            if (!ok) {
                platform::log("[CMapTool] area %d: the connection from area %d row %d column %d to area %d row %d "
                              "column %d is out of range; nothing written",
                              i, c.SourceArea, c.SourceRow, c.SourceCol, c.TargetArea, c.TargetRow, c.TargetCol);
                return false;
            }
        }
        // The Rename kind writes no weights, so bad ones do not stop it. For the other kinds every
        // weight map is checked, also those beyond the last create point, which are not written.
        if (kind != eSaveKind::Rename) {
            for (const MapCreateRate& rate : area->CreatePointRate) {
                for (const auto& entry : rate) {
                    if (entry.first < 0 || entry.first > kMapMaxBlockCode || entry.second < 0 ||
                        entry.second > kMapMaxCreateWeight) {
                        platform::log("[CMapTool] area %d: the weight %d of block %d is out of range (code 0-%d, "
                                      "weight 0-%d); nothing written",
                                      i, entry.second, entry.first, kMapMaxBlockCode, kMapMaxCreateWeight);
                        return false;
                    }
                }
            }
        }
    }

    setting_ClearCount();
    if (kind == eSaveKind::Map && header->Block_Kind_Count >= kBlockKindLimit) {
        // This changes the held header and not just the text, so the count is still 5 after the
        // save.
        header->Block_Kind_Count = kBlockKindFallback;
    }

    LevelTexts texts;
    std::string& top = texts.top;
    top += "Target_Type_0\tTarget_Count_0\tTarget_Type_1\tTarget_Count_1\tTarget_Type_2\tTarget_Count_2";
    top += kLineEnd;
    appendJoined(top, {header->TargetTypeAt(0), header->TargetCountAt(0), header->TargetTypeAt(1),
                       header->TargetCountAt(1), header->TargetTypeAt(2), header->TargetCountAt(2)});
    top += kLineEnd;
    top += "Block_Kind_Count\tMove_Count\tRank_Score_1\tRank_Score_2\tRank_Score_3\tUse_BalloonPercent\tUse_CoinPercent";
    top += kLineEnd;
    appendJoined(top, {header->Block_Kind_Count, header->Move_Count, header->Rank_Score_1, header->Rank_Score_2,
                       header->Rank_Score_3, header->Use_BalloonPercent, header->Use_CoinPercent});
    top += kLineEnd;
    top += "Area_Total\t" + std::to_string(header->Area_Total) + kLineEnd;

    std::string& mid = texts.mid;
    std::string& bot = texts.bot;
    for (int i = 0; i < areas; ++i) {
        const MapData& area = *m_vecMapData[static_cast<std::size_t>(i)];
        const std::string areaLine = "Area\t" + std::to_string(i) + kLineEnd;

        top += areaLine;
        appendGrid(top, area.BlockLayer);
        top += "[Bottom]";
        top += kLineEnd;
        appendGrid(top, area.BottomLayer);
        top += "[Top]";
        top += kLineEnd;
        appendGrid(top, area.TopLayer);

        mid += areaLine;
        const std::vector<MaskRect> rects = MaskRectangles(area.MaskLayer);
        mid += "Area_Mask_Total\t" + std::to_string(rects.size()) + kLineEnd;
        for (std::size_t k = 0; k < rects.size(); ++k) {
            // A line holds the index, first row, first column, last row and last column; the
            // single cell in the MaskRectangles example gives 1, 1, 2, 1, 2. The cast is needed
            // because a braced list does not accept the narrowing from size_t.
            appendJoined(mid, {static_cast<long long>(k), rects[k].firstRow, rects[k].firstCol, rects[k].lastRow,
                               rects[k].lastCol});
            mid += kLineEnd;
        }
        mid += "Area_Block_Create_Total\t" + std::to_string(area.CreatePoint.size()) + kLineEnd;
        for (std::size_t k = 0; k < area.CreatePoint.size(); ++k) {
            int row = 0;
            int col = 0;
            // The results can be ignored because the first pass accepted the same values; row and
            // col are sure to be set.
            boardCoordinate(area.CreatePoint[k].y, row);
            boardCoordinate(area.CreatePoint[k].x, col);
            appendJoined(mid, {static_cast<long long>(k), row, col});
            // Weights belong to create points by position, and a point without a map gets none.
            // Point 3 at row 8, column 3 with weight 50 for block 1 and 70 for block 2 gives 3, 8,
            // 3, 1, 50, 2, 70. The number of pairs is not written, so they must stay last on the
            // line.
            if (kind != eSaveKind::Rename && k < area.CreatePointRate.size()) {
                for (const auto& entry : area.CreatePointRate[k]) {
                    mid += '\t' + std::to_string(entry.first) + '\t' + std::to_string(entry.second);
                }
            }
            mid += kLineEnd;
        }
        mid += "Area_Block_Connect_Total\t" + std::to_string(area.ConnectPoint.size()) + kLineEnd;
        for (std::size_t k = 0; k < area.ConnectPoint.size(); ++k) {
            const MapConnectPoint& c = area.ConnectPoint[k];
            appendJoined(mid, {static_cast<long long>(k), c.SourceArea, c.SourceRow, c.SourceCol, c.TargetArea,
                               c.TargetRow, c.TargetCol});
            mid += kLineEnd;
        }
        mid += "Area_Block_Box_Total\t" + std::to_string(area.OutGatePoint.size()) + kLineEnd;
        for (std::size_t k = 0; k < area.OutGatePoint.size(); ++k) {
            int row = 0;
            int col = 0;
            boardCoordinate(area.OutGatePoint[k].y, row);
            boardCoordinate(area.OutGatePoint[k].x, col);
            appendJoined(mid, {static_cast<long long>(k), row, col});
            mid += kLineEnd;
        }

        bot += areaLine;
        appendGrid(bot, area.GravityLayer);
    }
    out = std::move(texts);
    return true;
}

// Chooses the names by kind, builds all three texts in memory and only then writes, so a level
// that fails the checks produces no file.
bool CMapTool::writeLevel(eSaveKind kind, int nMapIndex) {
    const char* formats[3] = {};
    switch (kind) {
        case eSaveKind::Map:
            formats[0] = "map/%03d_top.txt";
            formats[1] = "map/%03d_mid.txt";
            formats[2] = "map/%03d_bot.txt";
            break;
        case eSaveKind::Preset:
            formats[0] = "map/preset_%03d_top.txt";
            formats[1] = "map/preset_%03d_mid.txt";
            formats[2] = "map/preset_%03d_bot.txt";
            break;
        case eSaveKind::Rename:
            formats[0] = "mapchange2/%03d_top.txt";
            formats[1] = "mapchange2/%03d_mid.txt";
            formats[2] = "mapchange2/%03d_bot.txt";
            break;
    }
    if (nMapIndex < 1) {
        platform::log("[CMapTool] level %d not written: levels count from 1", nMapIndex);
        return false;
    }
    LevelTexts texts;
    if (!BuildLevelTexts(kind, texts)) {
        platform::log("[CMapTool] level %d not written", nMapIndex);
        return false;
    }
    // The order top, mid, bot must match that of formats, or the texts end up under each other's
    // names.
    const std::string* bodies[3] = {&texts.top, &texts.mid, &texts.bot};
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        // A file that cannot be written does not keep the others from being written.
        if (!writeOutputFile(platform::format(formats[i], nMapIndex), *bodies[i])) ok = false;
    }
    return ok;
}

// The held level is written under the given number whatever number it was read from, which the
// renumbering jobs rely on.
bool CMapTool::Save_map(int nMapIndex) { return writeLevel(eSaveKind::Map, nMapIndex); }
bool CMapTool::Save_PresetMap(int nMapIndex) { return writeLevel(eSaveKind::Preset, nMapIndex); }
// Unlike the other two, this leaves out the create point weights, and its files go to the
// mapchange2 folder.
bool CMapTool::Save_map_Rename(int nMapIndex) { return writeLevel(eSaveKind::Rename, nMapIndex); }

// ---- editing operations ------------------------------------------------------------------------

bool CMapTool::hasGameSet(const char* operation) const {
    // The first area is tested for null as well, so callers may use the header and the first area
    // without further checks.
    if (!m_pMapDataLight || m_vecMapData.empty() || !m_vecMapData.front()) {
        platform::log("[CMapTool] %s: no level is held (read one first)", operation);
        return false;
    }
    return true;
}

// Turns the held level into an empty one-area map with a new number. It changes the level in
// memory only; a save call has to write it.
bool CMapTool::setting_init_mapInfos() {
    if (!hasGameSet("setting_init_mapInfos")) return false;

    // The number first: when it cannot be handed out and saved, the level stays as it is.
    platform::KeyValueStore& store = platform::store();
    // Whether the key existed is remembered for the undo below: a key that was not there has to be
    // removed again, not left behind with the value 0.
    const bool hadKey = store.has(kNewMapIndexKey);
    const int stored = store.getInt(kNewMapIndexKey, 0);
    if (stored == std::numeric_limits<int>::max()) {
        platform::log("[CMapTool] setting_init_mapInfos: the stored map number %d has no successor", stored);
        return false;
    }
    // The store holds the number handed out last. A missing key reads as 0; as long as the stored
    // value is below kFirstNewMapIndex, that constant is used, and from then on the next number
    // up. The test above keeps the addition from overflowing.
    const std::int32_t number = stored < kFirstNewMapIndex ? kFirstNewMapIndex : stored + 1;
    store.setInt(kNewMapIndexKey, number);
    if (!store.flush()) {
        if (hadKey) {
            store.setInt(kNewMapIndexKey, stored);
        } else {
            store.remove(kNewMapIndexKey);
        }
        platform::log("[CMapTool] setting_init_mapInfos: map number %d could not be saved; nothing changed", number);
        return false;
    }

    // Drops the further areas. hasGameSet made sure there is at least one, so resize cannot add a
    // null entry here.
    m_vecMapData.resize(1);
    MapData& area = *m_vecMapData.front();
    for (int cell = 0; cell < kMapCells; ++cell) {
        area.MaskLayer[cell] = 1;
        area.GravityLayer[cell] = MAP_GRAVITY_DOWN;
        area.BlockLayer[cell] = 0;
        area.BottomLayer[cell] = 0;
        area.TopLayer[cell] = 0;
    }
    area.CreatePoint.clear();
    for (int col = 0; col < kMapColumns; ++col) {
        // One create point per column, with the column as x and the highest row as y; appendGrid
        // prints that row first.
        area.CreatePoint.emplace_back(static_cast<float>(col), static_cast<float>(kMapRows - 1));
    }
    area.OutGatePoint.clear();
    area.ConnectPoint.clear();
    // CreatePointRate stays: the first create points keep their weight maps by position.

    MapDataLight& header = *m_pMapDataLight;
    header.Map_Index = number;
    header.Area_Total = 1;
    header.Use_BalloonPercent = 0;
    header.Use_CoinPercent = 0;
    header.Move_Count = 30;
    header.Rank_Score_1 = 500;
    header.Rank_Score_2 = 1000;
    header.Rank_Score_3 = 1500;
    header.Block_Kind_Count = 5;
    header.Target_Type = {1, 0, 0};
    header.Target_Count = {20, 0, 0};
    platform::log("[CMapTool] new map %d", number);
    return true;
}

// Adds an area that starts as a copy of the first one's layers, create points, gates and
// connections. Area_Total and the weight maps are not touched here, and BuildLevelTexts goes by
// Area_Total.
bool CMapTool::add_MapSubPage() {
    if (!hasGameSet("add_MapSubPage")) return false;
    if (m_vecMapData.size() >= kMaxEditAreas) {
        platform::log("[CMapTool] add_MapSubPage: the level holds %zu areas already; none added", m_vecMapData.size());
        return false;
    }
    const MapData& first = *m_vecMapData.front();
    auto copy = std::make_unique<MapData>();
    // The layers are arrays inside MapData, so sizeof gives the size of the whole grid. With a
    // pointer it would give only the pointer's size.
    std::memcpy(copy->BlockLayer, first.BlockLayer, sizeof first.BlockLayer);
    std::memcpy(copy->TopLayer, first.TopLayer, sizeof first.TopLayer);
    std::memcpy(copy->BottomLayer, first.BottomLayer, sizeof first.BottomLayer);
    std::memcpy(copy->GravityLayer, first.GravityLayer, sizeof first.GravityLayer);
    std::memcpy(copy->MaskLayer, first.MaskLayer, sizeof first.MaskLayer);
    copy->CreatePoint = first.CreatePoint;
    copy->OutGatePoint = first.OutGatePoint;
    copy->ConnectPoint = first.ConnectPoint;
    m_vecMapData.push_back(std::move(copy));
    return true;
}

// ---- batch jobs --------------------------------------------------------------------------------

bool CMapTool::writeReport(const std::string& name, const std::string& text) {
    if (writeOutputFile(name, text)) return true;
    // A report that fails counts together with the level files in writeFailures, which is why
    // map_change writes its report before it tests the counts.
    ++m_lastJob.writeFailures;
    return false;
}

// Lists the first target type and the move count of each level that reads. Unreadable levels are
// only counted, so the result tells whether the report was written and not whether it is complete.
bool CMapTool::getMapClearInfo_WriteFile() {
    m_lastJob = JobResult();
    std::string text = std::string("Index,ClearIndex,MoveCount,") + kLineEnd;
    for (int level = 1; level <= kReportLastLevel; ++level) {
        if (!Parser_map(level)) {
            platform::log("[CMapTool] report: level %d does not read; left out", level);
            ++m_lastJob.levelsSkipped;
            continue;
        }
        const MapDataLight& header = *m_pMapDataLight;
        // Level 7 with target type 1 and 30 moves gives "7,1,30,"; the comma at the end matches
        // the heading line.
        text += platform::format("%d,%d,%d,", level, header.TargetTypeAt(0), header.Move_Count);
        text += kLineEnd;
        ++m_lastJob.levelsWritten;
    }
    return writeReport(kAllMapReport, text);
}

// Collects the pairs that map_change works through. They are added to those already held, so a
// second call on the same table doubles them. Rows that do not parse are left out and do not make
// the result false.
bool CMapTool::Read_ReIndex() {
    LogFileName(kReIndexTable);
    if (platform::files().fullPath(kReIndexTable).empty()) {
        platform::log("[CMapTool] %s is missing", kReIndexTable);
        platform::messageBox(kNameFailText, kNameFailTitle);
        return false;
    }
    CCSVReader table(std::cin, ",");
    if (!table.openFile(kReIndexTable)) {
        platform::log("[CMapTool] %s is empty; no pairs read", kReIndexTable);
        return false;
    }
    for (int row = 1; row < table.getRowCount(); ++row) {
        std::int32_t from = 0;
        std::int32_t to = 0;
        // A bad row is skipped before either list grows, so the same position in both lists always
        // belongs to the same row.
        if (!rowNumbers(table, kReIndexTable, row, "mapindex", from, "changemapindex", to)) continue;
        m_vecMapIndex.push_back(from);
        m_vecChangeMapIndex.push_back(to);
    }
    return true;
}

// Needs the pairs from Read_ReIndex. With none held, it writes an empty report and succeeds if
// that write does. A pair that fails does not stop the rest, but makes the result false.
bool CMapTool::map_change() {
    m_lastJob = JobResult();
    std::string text;
    const std::size_t pairs = std::min(m_vecMapIndex.size(), m_vecChangeMapIndex.size());
    for (std::size_t k = 0; k < pairs; ++k) {
        const std::int32_t from = m_vecMapIndex[k];
        const std::int32_t to = m_vecChangeMapIndex[k];
        if (!Parser_map(from)) {
            platform::log("[CMapTool] renumbering: level %d does not read; pair %zu skipped", from, k);
            ++m_lastJob.levelsSkipped;
            continue;
        }
        if (Save_map_Rename(to)) {
            ++m_lastJob.levelsWritten;
        } else {
            platform::log("[CMapTool] renumbering: level %d as %d not written completely", from, to);
            ++m_lastJob.writeFailures;
        }
        // k is the position of the pair, so a skipped level leaves a gap in the report: 0, then 2.
        // A level that was read gets its row even when saving it failed.
        text += platform::format("%zu,%d,", k, m_pMapDataLight->TargetTypeAt(0));
        text += kLineEnd;
    }
    const bool reportOk = writeReport(kReIndexReport, text);
    return reportOk && m_lastJob.levelsSkipped == 0 && m_lastJob.writeFailures == 0;
}

// Saves each level under its new number through Save_map, so weights are kept and high block kind
// counts are replaced. If two rows name the same ChangeIndex, the later one replaces the files of
// the earlier.
bool CMapTool::MapNameChange_AllMap_ChangeIndex_Data() {
    m_lastJob = JobResult();
    CCSVReader table(std::cin, ",");
    if (!readTable(kChangeIndexTable, table)) return false;
    for (int row = 1; row < table.getRowCount(); ++row) {
        std::int32_t from = 0;
        std::int32_t to = 0;
        if (!rowNumbers(table, kChangeIndexTable, row, "Index", from, "ChangeIndex", to)) {
            // In contrast to Read_ReIndex, a bad row counts as skipped and so makes the whole job
            // return false; levels written before or after it stay written.
            ++m_lastJob.levelsSkipped;
            continue;
        }
        if (!Parser_map(from)) {
            platform::log("[CMapTool] conversion: level %d does not read; skipped", from);
            ++m_lastJob.levelsSkipped;
            continue;
        }
        if (Save_map(to)) {
            ++m_lastJob.levelsWritten;
        } else {
            platform::log("[CMapTool] conversion: level %d as %d not written completely", from, to);
            ++m_lastJob.writeFailures;
        }
    }
    return m_lastJob.levelsSkipped == 0 && m_lastJob.writeFailures == 0;
}

// Gives the listed levels a new move count by reading each one, changing the header and saving it
// under the same number. The whole level is written anew, so its mask is cut into rectangles again
// and Save_map's rule for Block_Kind_Count applies too.
bool CMapTool::MapInfoChange_MoveCount() {
    m_lastJob = JobResult();
    CCSVReader table(std::cin, ",");
    if (!readTable(kMoveInfoChangeTable, table)) return false;
    for (int row = 1; row < table.getRowCount(); ++row) {
        std::int32_t level = 0;
        std::int32_t moves = 0;
        if (!rowNumbers(table, kMoveInfoChangeTable, row, "Index", level, "MoveCount", moves)) {
            ++m_lastJob.levelsSkipped;
            continue;
        }
        if (!Parser_map(level)) {
            platform::log("[CMapTool] move limits: level %d does not read; skipped", level);
            ++m_lastJob.levelsSkipped;
            continue;
        }
        // This must stand between the read and the save: the value goes into the header just read,
        // and Save_map takes its text from there.
        m_pMapDataLight->Move_Count = moves;
        if (Save_map(level)) {
            ++m_lastJob.levelsWritten;
        } else {
            platform::log("[CMapTool] move limits: level %d not written completely", level);
            ++m_lastJob.writeFailures;
        }
    }
    return m_lastJob.levelsSkipped == 0 && m_lastJob.writeFailures == 0;
}
