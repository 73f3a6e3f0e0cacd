#pragma once
// The map tool: the level reader with the operations of a map-editing front end and the batch
// jobs over many levels. It is a level reader of its own (it reads into its own game set with the
// same rules), plus:
//
// - a plain reader, Parser_map_ori, for the not enciphered level files under "map/" of the asset
//   root;
// - three writers that turn the game set back into the middle, top and bottom files of a level
//   (plain text, CR LF line ends, the layout the level reader reads);
// - the editing operations setting_init_mapInfos (a new one-area map with a new number) and
//   add_MapSubPage (a copy of the first area);
// - the batch jobs: the report of all levels, renumbering through "changemap.csv", converting
//   through "map/AllMap_ChangeIndex2.csv" and new move limits through
//   "map/AllMap_MoveInfo_Change.csv". They read the game's enciphered levels under "maps/" and
//   write plain files.
//
// Everything the tool writes goes under one output directory given with setOutputDir, never into
// the asset root: the files the level writers put "under the resource root" (map/...) and those
// written "relative to the working directory" (mapchange2/..., the reports) alike. Every name is
// checked before it is joined to that directory (no absolute name, no "." or ".." component),
// its folders are made inside the directory without following links, and a file is replaced
// only once its new bytes are completely written (a temporary file renamed over it), so a failed
// write never loses the old file.
//
// Level numbers must be 1 or more: a writer or a job row with another number writes nothing
// (logged). Every operation reports with its result whether it did its work; the counts of the
// last batch job are in lastJob().
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/CMapParser.h"

class CMapTool : public CMapParser {
public:
    // The key of the store that holds the last number handed out to a new map.
    static constexpr const char* kNewMapIndexKey = "MapTool_NewMapIndex";
    // The first number a new map gets.
    static constexpr std::int32_t kFirstNewMapIndex = 6211;
    // The report of all levels covers levels 1 to this.
    static constexpr int kReportLastLevel = 1000;
    // add_MapSubPage adds no area to a level that holds this many.
    static constexpr std::size_t kMaxEditAreas = 3;

    CMapTool();
    ~CMapTool() override;

    const char* typeName() const override { return "CMapTool"; }

    // ---- output ---------------------------------------------------------------------------------
    // The directory every file of the tool is written under; made when missing. False (logged,
    // the previous directory kept) for an empty name, a path that cannot be made a directory, or
    // one that is, lies inside or holds the asset root.
    bool setOutputDir(const std::string& dir);
    // The absolute directory ("" until one was set).
    const std::string& outputDir() const { return m_outputDir; }
    // Writes `bytes` to the output file `name` (a relative name such as "map/007_top.txt"),
    // making its folders. False (logged, nothing written) without an output dir, for a name that
    // is not a plain relative name, or on any I/O failure.
    bool writeOutputFile(const std::string& name, const std::string& bytes);
    // True for a non-empty relative name of non-empty components, none of them "." or "..", and
    // no NUL, backslash or colon (the names the tool builds from level numbers).
    static bool isPlainRelativeName(const std::string& name);

    // ---- plain reader ---------------------------------------------------------------------------
    // Reads level n from "map/%03d_mid.txt", "map/%03d_top.txt", "map/%03d_bot.txt" (plain, not
    // enciphered) into the game set, replacing it, then setting_ClearCount. A file that does not
    // resolve shows the message box "# Error Map Mid Index = %d" (Top, Bot) titled "file name
    // error" and ends the read with false; what was read before stays. An empty file, or one that
    // is not a level text of its kind, adds nothing (logged), the next file is read, and the
    // result is false. True when all three files were read.
    bool Parser_map_ori(int nMapIndex);

    // ---- writers --------------------------------------------------------------------------------
    // Each writes the game set as three files under the output dir, top, middle, bottom in that
    // order, after setting_ClearCount. True when all three were written; a file that cannot be
    // written is skipped (logged) and the others are still written. Nothing is written (false,
    // logged) without a header, when the header's Area_Total exceeds the areas held, for a level
    // number below 1, or for a create point or out gate whose cell is not a finite number.
    //   Save_map         "map/%03d_top.txt" ...; a Block_Kind_Count of 7 or more becomes 5, in
    //                    the header too
    //   Save_PresetMap   "map/preset_%03d_top.txt" ...
    //   Save_map_Rename  "mapchange2/%03d_top.txt" ...; create points without weight pairs
    bool Save_map(int nMapIndex);
    bool Save_PresetMap(int nMapIndex);
    bool Save_map_Rename(int nMapIndex);

    // The texts a writer writes, built from the game set exactly as the writer builds them
    // (setting_ClearCount and the Block_Kind_Count rule included). False, nothing changed, where
    // the writer writes nothing.
    enum class eSaveKind { Map, Preset, Rename };
    struct LevelTexts {
        std::string top;
        std::string mid;
        std::string bot;
    };
    bool BuildLevelTexts(eSaveKind kind, LevelTexts& out);

    // A rectangle of board cells, both corners included.
    struct MaskRect {
        int firstRow = 0;
        int firstCol = 0;
        int lastRow = 0;
        int lastCol = 0;
        bool operator==(const MaskRect& o) const {
            return firstRow == o.firstRow && firstCol == o.firstCol && lastRow == o.lastRow &&
                   lastCol == o.lastCol;
        }
    };
    // The rectangles that cover the cells of `mask` that are not 0, by the greedy scan of the
    // middle file: rows from the bottom up, each run of a row grown upward as far as it stays on
    // board cells. They never overlap and cover exactly the board cells.
    static std::vector<MaskRect> MaskRectangles(const std::uint8_t (&mask)[kMapCells]);

    // ---- editing operations (need a game set: a header and at least one area) --------------------
    // Turns the game set into a new map: its first area alone, all board cells, flow down, empty
    // grids, the nine cells of row 8 as create points (their weight maps kept by position), no
    // gates or connections; the header of a new level (30 moves, scores 500/1000/1500, 5 colours,
    // one area, missions (1, 20), (0, 0), (0, 0)) under the next map number: 6211 when the stored
    // number is below 6211, else the stored number + 1, stored and flushed at once. False
    // (logged, nothing changed) without a game set, when no next number exists or when the number
    // cannot be saved.
    bool setting_init_mapInfos();
    // Appends a copy of the first area (grids, create points, gates, connections; no weight maps).
    // False (logged, nothing changed) without a game set or when three areas are held already.
    bool add_MapSubPage();

    // ---- batch jobs -----------------------------------------------------------------------------
    // Counts of the last batch job.
    struct JobResult {
        int levelsWritten = 0;   // levels whose files were all written (or report lines)
        int levelsSkipped = 0;   // levels that could not be read, or rows with an unusable number
        int writeFailures = 0;   // levels or reports that could not be written completely
    };
    const JobResult& lastJob() const { return m_lastJob; }

    // The report "map/AllMap_MoveInfo_0629.csv" of levels 1 to 1000 read with Parser_map: a line
    // "Index,ClearIndex,MoveCount," then one line per level that reads, with its number, its first
    // mission kind and its move limit. A level that does not read is left out (logged). False
    // when the report cannot be written.
    bool getMapClearInfo_WriteFile();
    // Appends the pairs ("mapindex", "changemapindex") of the table "changemap.csv" to
    // m_vecMapIndex and m_vecChangeMapIndex. A table that does not resolve shows the message box
    // "Name fail" titled "file name error" (false); an empty one adds nothing (false); a row
    // whose numbers are not whole 32-bit numbers is left out (logged).
    bool Read_ReIndex();
    // For each pair k: reads level m_vecMapIndex[k] with Parser_map, writes it with
    // Save_map_Rename under m_vecChangeMapIndex[k] and adds the line "k,<first mission kind>," to
    // the report "map/AllMap_MoveInfo_new.csv" (no header line). A level that does not read is
    // skipped (no files, no line; logged). True when every pair was converted and the report
    // written.
    bool map_change();
    // For each row of "map/AllMap_ChangeIndex2.csv": reads level "Index" with Parser_map and
    // writes it with Save_map under "ChangeIndex". False when the table is missing or empty
    // (nothing done, nothing shown) or when a row could not be converted.
    bool MapNameChange_AllMap_ChangeIndex_Data();
    // For each row of "map/AllMap_MoveInfo_Change.csv": reads level "Index" with Parser_map, sets
    // its move limit to "MoveCount" and writes it with Save_map under the same number. False as
    // above.
    bool MapInfoChange_MoveCount();

private:
    // The game set is there: a header and at least one area, none of them null.
    bool hasGameSet(const char* operation) const;
    bool writeLevel(eSaveKind kind, int nMapIndex);
    // Writes a report under the output dir; counts a failure in m_lastJob.
    bool writeReport(const std::string& name, const std::string& text);

    std::string m_outputDir;
    JobResult m_lastJob;
};
