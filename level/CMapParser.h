#pragma once
// The level reader: one instance for the whole run, made by the root game layer with a plain
// allocation and reached only through CMapParser::_sm_SharedMapParser. It is a node for the
// engine's sake only; it is never placed in the scene.
//
// It holds three things, each replaced only by its own read:
// - the game set: the header `m_pMapDataLight` and the areas `m_vecMapData` of the level being
//   played (Parser_map);
// - the demo set of the tutorial board: `m_pMapDataLightTuto` and `m_vecMapDataTuto`
//   (Parser_map_tuto);
// - the nine preset column queues `m_dequePreset` (Parser_map_preset).
//
// EVERY READ REPLACES THE RECORDS. Parser_map deletes the previous header and areas before it
// reads, so a `MapData*`, `MapDataLight*` or a reference into one of their lists is dangling after
// the next Parser_map or Delete_Data (the level start, failure and give-up popups read the level
// again while the board plays it). Fetch through _sm_SharedMapParser each time you need a record;
// never cache one across a read. The same holds for the demo set and Parser_map_tuto.
//
// Level files live under "maps/" (enciphered, see savedata/CVornXMLEncryptHelper.h):
//   "maps/%03d_mid.txt", "maps/%03d_top.txt", "maps/%03d_bot.txt"   a level (number >= 1)
//   "maps/preset_%03d_top.txt"                                       its optional preset blocks
//   "maps/tuto_%d_mid.txt", "maps/tuto_%d_top.txt", "maps/tuto_%d_bot.txt"   a demo level
// Once deciphered, a file is tab-separated text with CR LF line ends, read up to its first zero
// byte; the parse functions below take such text as it is (the map tool reads plain files with
// them, and tests feed them fixtures).
//
// Every read reports whether the level can be used. A read fails (false, with a log line) when a
// file is missing (after the "file name error" message box), empty, cannot be deciphered, or
// is not a level text of its kind after deciphering (a wrong key or a plain file gives bytes that
// hold control characters or lack the labels of the file); a failed file adds nothing to the
// records. Rows, columns, area numbers and counts are checked against their ranges before they
// index anything: an entry out of range is dropped with a log line, the rest of the file is read.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/MapData.h"
#include "platform/node.h"

class CMapParser : public platform::Node {
public:
    // The kinds of level text; each has the labels it must hold.
    enum class eTextKind {
        Mid,     // "Area\t"
        Top,     // "Target_Type_0"
        Bot,     // "Area\t"
        Preset,  // "Area\t"
    };

    using AreaList = std::vector<std::unique_ptr<MapData>>;
    using PresetQueues = std::array<std::deque<std::int32_t>, kMapColumns>;

    // Empty sets and queues; becomes the shared reader when there is none yet.
    CMapParser();
    // Releases both sets, the queues and the map tool's lists; clears the shared pointer if it
    // is this reader.
    ~CMapParser() override;

    const char* typeName() const override { return "CMapParser"; }

    // The one reader; null until the first constructor runs.
    static CMapParser* _sm_SharedMapParser;

    // ---- the game level ------------------------------------------------------------------------
    // Reads level n (1 or more) into the game set, replacing it: the three files middle, top,
    // bottom in that order, then setting_ClearCount. True when all three were read as level
    // texts. A file that does not resolve shows the message box "Name fail" titled "file name
    // error" and ends the read there (setting_ClearCount does not run); what was read stays, and
    // the header is never null afterwards. An empty or unreadable file is skipped (logged) and the
    // next one read. The level start must not start a level for which this is false.
    bool Parser_map(int nMapIndex);
    // True when level n (1 or more) has its three files; reads nothing and shows no message box.
    static bool HasLevelFiles(int nMapIndex);
    // Releases the game set: no areas, a null header.
    void Delete_Data();
    // Replaces the target counts that follow from the grids, over every area held: kind 20 the
    // bottom cells 20-22, 100 the block cells 100, 130 the board cells (mask), 181 the bottom
    // cells 181-183. Nothing without a header.
    void setting_ClearCount();

    // The game set's area at an index, or null past the end; the header, or null.
    MapData* getMapData(int area) const;
    MapDataLight* getMapDataLight() const { return m_pMapDataLight.get(); }

    // ---- the demo level of the tutorial board ----------------------------------------------------
    // Reads demo n (1 or more) into the demo set, replacing it; leaves the game set alone. A
    // missing middle file ends the read silently with a null header; a missing top or bottom file
    // shows the message box. The target counts are those of the file. True when all three files
    // were read as level texts.
    bool Parser_map_tuto(int nTutoIndex);
    void Delete_Data_tuto();
    MapData* getMapDataTuto(int area) const;
    MapDataLight* getMapDataLightTuto() const { return m_pMapDataLightTuto.get(); }

    // ---- preset column queues --------------------------------------------------------------------
    // Loads the queues of level n from "maps/preset_%03d_top.txt": queue c holds, front first, the
    // non-zero codes of column c of the file's first block grid from the bottom row up. A level
    // without a preset file gets empty queues and true (the normal case, nothing logged); a file
    // that cannot be read as a preset also leaves every queue empty, with a log line and false.
    bool Parser_map_preset(int nMapIndex);
    // True when column c's queue holds no code (also, with a log line, for a column outside 0-8).
    bool Is_PresetDequeEmpty(int nCol) const;
    // Removes and returns the front code of column c's queue; 0 (with a log line) for an empty
    // queue or a column outside 0-8. Ask Is_PresetDequeEmpty first.
    std::int32_t Get_BlockFromPreset(int nCol);

    // ---- the text rules (no files, no deciphering) -----------------------------------------------
    // The text of a deciphered buffer: its bytes up to the first zero byte.
    static std::string_view TextOf(const unsigned char* buffer, std::size_t length);
    // True when `text` can be a level text of that kind: no control byte other than TAB, CR and
    // LF, and the labels of the kind. Logs the reason when not (with `name` in the line).
    static bool IsLevelText(eTextKind kind, std::string_view text, const std::string& name);
    // Read one file's text into the records, by the line and field rules of the level format.
    // Area k of the text goes into areas[k], made when the list is shorter. Nothing is checked
    // beyond the ranges: call IsLevelText first. The middle text is read first: at its end, the
    // connections that name an area it did not give are dropped (logged).
    static void ParseMidText(std::string_view text, AreaList& areas);
    static void ParseTopText(std::string_view text, MapDataLight& header, AreaList& areas);
    static void ParseBotText(std::string_view text, AreaList& areas);
    // Fills the queues from a preset text as Parser_map_preset does after reading the file (the
    // queues are emptied first; a text without "Area\t" leaves them empty).
    static void ParsePresetText(std::string_view text, PresetQueues& queues);
    // The game set from three plain texts, as Parser_map reads its deciphered files (replacing the
    // set, then setting_ClearCount). For the map tool's plain files and for tests.
    bool Parser_map_text(std::string_view mid, std::string_view top, std::string_view bot);
    // The log line every reader writes before it opens a file ("[CMapParser] read <name>").
    static void LogFileName(const std::string& name);

    // ---- records, read in place through _sm_SharedMapParser --------------------------------------
    AreaList m_vecMapData;                           // the game level's areas, area 0 first
    std::unique_ptr<MapDataLight> m_pMapDataLight;   // its header (null until the first read)
    AreaList m_vecMapDataTuto;                       // the demo level's areas
    std::unique_ptr<MapDataLight> m_pMapDataLightTuto;
    PresetQueues m_dequePreset;                      // the preset refill queues by column
    std::vector<std::int32_t> m_vecMapIndex;         // the map tool's renumbering sources
    std::vector<std::int32_t> m_vecChangeMapIndex;   // and targets

private:
    enum class eReadResult { Ok, Missing, Failed };
    // Reads and deciphers one level file into `text`; logs the name first (only once the file is
    // found when quietWhenMissing). Missing: the name does not resolve. Failed: empty, too large,
    // not decipherable or not a level text of the kind (logged).
    static eReadResult readLevelFile(const std::string& name, eTextKind kind, std::string& text,
                                     bool quietWhenMissing = false);
};
