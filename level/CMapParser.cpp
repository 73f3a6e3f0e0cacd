// The level reader: files, deciphering, the three level sets and the preset queues. The text
// rules themselves are in CMapParserText.cpp.
#include "level/CMapParser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/messagebox.h"
#include "savedata/CVornXMLEncryptHelper.h"

CMapParser* CMapParser::_sm_SharedMapParser = nullptr;

namespace {

// Level files are a few kilobytes; anything far larger is not a level file.
constexpr std::size_t kMaxLevelFileBytes = 1u << 20;

const char* const kNameFailText = "Name fail";
const char* const kNameFailTitle = "file name error";

// An array from new[] that the cipher may replace by another one.
class CipherBuffer {
public:
    // The extra byte leaves room for a closing zero: a file of 10 bytes gets an array of 11. A
    // failed allocation gives a null pointer instead of an exception, so data() must be tested
    // before use.
    explicit CipherBuffer(std::size_t size) : m_data(new (std::nothrow) unsigned char[size + 1]) {}
    // Frees whichever array the pointer holds by then, so a replacement must come from new[] too;
    // null is fine.
    ~CipherBuffer() { delete[] m_data; }
    // A copy would hold the same pointer, and the array would be deleted twice.
    CipherBuffer(const CipherBuffer&) = delete;
    CipherBuffer& operator=(const CipherBuffer&) = delete;
    // Returns the pointer by reference, so that when the cipher puts another array in its place,
    // this object owns the new one.
    unsigned char*& data() { return m_data; }

private:
    unsigned char* m_data;
};

// The format must take exactly one int. With "%03d", 7 gives "maps/007_mid.txt"; the demo formats
// do not pad, so 7 gives "maps/tuto_7_mid.txt".
std::string levelFileName(const char* format, int number) { return platform::format(format, number); }

// A game level's three files, in the order they are read.
struct LevelFile {
    const char* format;
    CMapParser::eTextKind kind;
};
// HasLevelFiles and Parser_map share this table, so the check and the read ask for the same names.
// The middle file must stay first, because ParseMidText drops connections to areas it did not give
// itself.
const LevelFile kLevelFiles[] = {
    {"maps/%03d_mid.txt", CMapParser::eTextKind::Mid},
    {"maps/%03d_top.txt", CMapParser::eTextKind::Top},
    {"maps/%03d_bot.txt", CMapParser::eTextKind::Bot},
};

}  // namespace

// The first reader made takes the shared pointer; a later one leaves it alone.
CMapParser::CMapParser() {
    if (!_sm_SharedMapParser) _sm_SharedMapParser = this;
}

// Destroying a second reader leaves the shared one reachable. Once the shared reader is gone the
// pointer stays null until another is constructed; an existing second reader does not move up.
CMapParser::~CMapParser() {
    if (_sm_SharedMapParser == this) _sm_SharedMapParser = nullptr;
}

void CMapParser::LogFileName(const std::string& name) { platform::log("[CMapParser] read %s", name.c_str()); }

// `text` is cleared at the start and filled only in the last step, so any result but Ok leaves it
// empty.
CMapParser::eReadResult CMapParser::readLevelFile(const std::string& name, eTextKind kind, std::string& text,
                                                  bool quietWhenMissing) {
    text.clear();
    if (!quietWhenMissing) LogFileName(name);
    platform::AssetFiles& files = platform::files();
    // One look-up in the usual case: only an empty read asks whether the file is there at all.
    const std::vector<std::uint8_t> bytes = files.readBytes(name);
    // A file that resolves but yields no bytes passes this test and ends as Failed below, not as
    // Missing.
    if (bytes.empty() && files.fullPath(name).empty()) return eReadResult::Missing;
    if (quietWhenMissing) LogFileName(name);
    if (bytes.empty()) {
        platform::log("[CMapParser] %s is empty; skipped", name.c_str());
        return eReadResult::Failed;
    }
    if (bytes.size() > kMaxLevelFileBytes) {
        platform::log("[CMapParser] %s holds %zu bytes, more than a level file may (%zu); skipped", name.c_str(),
                      bytes.size(), kMaxLevelFileBytes);
        return eReadResult::Failed;
    }
    // The size limit above keeps this cast exact: at most 1048576 bytes get here.
    const int length = static_cast<int>(bytes.size());
    CipherBuffer buffer(bytes.size());
    if (!buffer.data()) {
        platform::log("[CMapParser] %s: cannot allocate %zu bytes; skipped", name.c_str(), bytes.size() + 1);
        return eReadResult::Failed;
    }
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    buffer.data()[bytes.size()] = 0;
    // The second test catches a decode that reports success but leaves a null pointer, which must
    // not reach TextOf.
    if (!CVornXMLEncryptHelper::_instance.decodeBuffer(buffer.data(), length) || !buffer.data()) {
        platform::log("[CMapParser] %s could not be deciphered; skipped", name.c_str());
        return eReadResult::Failed;
    }
    // This view points into `buffer`, which is freed on return, so the text has to be copied out
    // before then.
    const std::string_view plain = TextOf(buffer.data(), bytes.size());
    if (plain.empty()) {
        platform::log("[CMapParser] %s is empty once deciphered; skipped", name.c_str());
        return eReadResult::Failed;
    }
    if (!IsLevelText(kind, plain, name)) return eReadResult::Failed;
    text.assign(plain.data(), plain.size());
    return eReadResult::Ok;
}

// ---- the game level --------------------------------------------------------------------------------

bool CMapParser::HasLevelFiles(int nMapIndex) {
    if (nMapIndex < 1) return false;
    platform::AssetFiles& files = platform::files();
    for (const LevelFile& file : kLevelFiles) {
        // Only the path is resolved here. A file that is present but empty or undecipherable still
        // counts, so true does not promise that Parser_map will succeed.
        if (files.fullPath(levelFileName(file.format, nMapIndex)).empty()) return false;
    }
    return true;
}

bool CMapParser::Parser_map(int nMapIndex) {
    Delete_Data();
    // Made before the number is checked, so even a refused level leaves an empty header rather
    // than null.
    m_pMapDataLight = std::make_unique<MapDataLight>();
    if (nMapIndex < 1) {
        platform::log("[CMapParser] Parser_map: level %d does not exist (levels count from 1)", nMapIndex);
        return false;
    }
    bool ok = true;
    std::string text;
    for (const LevelFile& file : kLevelFiles) {
        const std::string name = levelFileName(file.format, nMapIndex);
        const eReadResult result = readLevelFile(name, file.kind, text);
        if (result == eReadResult::Missing) {
            platform::log("[CMapParser] level %d: %s is missing; the level is not read", nMapIndex, name.c_str());
            platform::messageBox(kNameFailText, kNameFailTitle);
            return false;
        }
        // Reading goes on after a bad file, so one call logs the trouble of each file it reaches;
        // `ok` stays false whatever follows.
        if (result == eReadResult::Failed) {
            ok = false;
            continue;
        }
        switch (file.kind) {
            case eTextKind::Mid: ParseMidText(text, m_vecMapData); break;
            case eTextKind::Top: ParseTopText(text, *m_pMapDataLight, m_vecMapData); break;
            case eTextKind::Bot: ParseBotText(text, m_vecMapData); break;
            case eTextKind::Preset: break;
        }
    }
    // Needs both the header's targets and the grids, so it comes after the last file. It also runs
    // when a file failed, and then counts only what was read.
    setting_ClearCount();
    if (!ok) platform::log("[CMapParser] level %d could not be read whole", nMapIndex);
    return ok;
}

// Plain texts have no Missing case: an empty one is skipped like a failed file, the others are
// still read, and no message box appears.
bool CMapParser::Parser_map_text(std::string_view mid, std::string_view top, std::string_view bot) {
    Delete_Data();
    m_pMapDataLight = std::make_unique<MapDataLight>();
    bool ok = true;
    const struct {
        std::string_view text;
        eTextKind kind;
        const char* name;
    } texts[] = {{mid, eTextKind::Mid, "middle text"}, {top, eTextKind::Top, "top text"}, {bot, eTextKind::Bot, "bottom text"}};
    for (const auto& t : texts) {
        if (t.text.empty()) {
            platform::log("[CMapParser] %s is empty; skipped", t.name);
            ok = false;
            continue;
        }
        if (!IsLevelText(t.kind, t.text, t.name)) {
            ok = false;
            continue;
        }
        switch (t.kind) {
            case eTextKind::Mid: ParseMidText(t.text, m_vecMapData); break;
            case eTextKind::Top: ParseTopText(t.text, *m_pMapDataLight, m_vecMapData); break;
            case eTextKind::Bot: ParseBotText(t.text, m_vecMapData); break;
            case eTextKind::Preset: break;
        }
    }
    setting_ClearCount();
    return ok;
}

void CMapParser::Delete_Data() {
    m_vecMapData.clear();
    m_pMapDataLight.reset();
}

// With three areas, 0 to 2 give a record, while -1 and 3 give null. The list keeps ownership.
MapData* CMapParser::getMapData(int area) const {
    if (area < 0 || static_cast<std::size_t>(area) >= m_vecMapData.size()) return nullptr;
    return m_vecMapData[static_cast<std::size_t>(area)].get();
}

void CMapParser::setting_ClearCount() {
    if (!m_pMapDataLight) return;
    MapDataLight& header = *m_pMapDataLight;
    // Types and counts are parallel lists that may differ in length; with three types and two
    // counts only the first two targets are handled.
    const std::size_t missions = std::min(header.Target_Type.size(), header.Target_Count.size());
    for (std::size_t i = 0; i < missions; ++i) {
        const std::int32_t kind = header.Target_Type[i];
        // Targets of any other kind keep the count they already hold.
        if (kind != MAP_MISSION_ICE && kind != MAP_MISSION_BOX_OBJECT && kind != MAP_MISSION_GOOD_INFECTION &&
            kind != MAP_MISSION_WEEDS) {
            continue;
        }
        // Counting starts from zero, not from the stored number, so running this again on the same
        // grids gives the same result.
        std::int32_t count = 0;
        for (const auto& area : m_vecMapData) {
            if (!area) continue;
            for (int cell = 0; cell < kMapCells; ++cell) {
                switch (kind) {
                    case MAP_MISSION_ICE:
                        // The comparison adds 0 or 1, so cells are counted, not their codes: a
                        // cell with 22 adds one, just like a cell with 20.
                        count += area->BottomLayer[cell] >= MAP_BOTTOM_ICE_1 && area->BottomLayer[cell] <= MAP_BOTTOM_ICE_3;
                        break;
                    case MAP_MISSION_BOX_OBJECT:
                        count += area->BlockLayer[cell] == MAP_BLOCK_BOX_OBJECT;
                        break;
                    case MAP_MISSION_GOOD_INFECTION:
                        // Adds the mask value itself: a cell with 1 counts once, a cell with 0 not
                        // at all.
                        count += area->MaskLayer[cell];
                        break;
                    case MAP_MISSION_WEEDS:
                        count += area->BottomLayer[cell] >= MAP_BOTTOM_WEEDS_1 && area->BottomLayer[cell] <= MAP_BOTTOM_WEEDS_3;
                        break;
                    default:
                        break;
                }
            }
        }
        // Overwrites the stored count even when nothing was found, so a level without such cells
        // gets a target of 0.
        header.Target_Count[i] = count;
    }
}

// ---- the demo level ----------------------------------------------------------------------------------

bool CMapParser::Parser_map_tuto(int nTutoIndex) {
    // After the read, a null header means there is no such demo. If only the top or bottom file is
    // missing, the header and whatever was read before it stay.
    Delete_Data_tuto();
    m_pMapDataLightTuto = std::make_unique<MapDataLight>();
    if (nTutoIndex < 1) {
        platform::log("[CMapParser] Parser_map_tuto: demo %d does not exist (demos count from 1)", nTutoIndex);
        m_pMapDataLightTuto.reset();
        return false;
    }
    struct File {
        const char* format;
        eTextKind kind;
    };
    static const File kFiles[] = {
        {"maps/tuto_%d_mid.txt", eTextKind::Mid},
        {"maps/tuto_%d_top.txt", eTextKind::Top},
        {"maps/tuto_%d_bot.txt", eTextKind::Bot},
    };
    bool ok = true;
    std::string text;
    for (const File& file : kFiles) {
        const std::string name = levelFileName(file.format, nTutoIndex);
        const eReadResult result = readLevelFile(name, file.kind, text);
        if (result == eReadResult::Missing) {
            if (file.kind == eTextKind::Mid) {
                // No such demo: the demo set stays empty.
                m_pMapDataLightTuto.reset();
                return false;
            }
            platform::log("[CMapParser] demo %d: %s is missing; the demo is not read", nTutoIndex, name.c_str());
            platform::messageBox(kNameFailText, kNameFailTitle);
            return false;
        }
        if (result == eReadResult::Failed) {
            ok = false;
            continue;
        }
        switch (file.kind) {
            case eTextKind::Mid: ParseMidText(text, m_vecMapDataTuto); break;
            case eTextKind::Top: ParseTopText(text, *m_pMapDataLightTuto, m_vecMapDataTuto); break;
            case eTextKind::Bot: ParseBotText(text, m_vecMapDataTuto); break;
            case eTextKind::Preset: break;
        }
    }
    // setting_ClearCount is not called here: it works on the game set alone and would not touch
    // the demo's targets.
    if (!ok) platform::log("[CMapParser] demo %d could not be read whole", nTutoIndex);
    return ok;
}

void CMapParser::Delete_Data_tuto() {
    m_vecMapDataTuto.clear();
    m_pMapDataLightTuto.reset();
}

MapData* CMapParser::getMapDataTuto(int area) const {
    if (area < 0 || static_cast<std::size_t>(area) >= m_vecMapDataTuto.size()) return nullptr;
    return m_vecMapDataTuto[static_cast<std::size_t>(area)].get();
}

// ---- preset queues -------------------------------------------------------------------------------------

bool CMapParser::Parser_map_preset(int nMapIndex) {
    // Emptied before any check, so a refused number or a failed read cannot leave the previous
    // level's blocks in the queues.
    for (auto& q : m_dequePreset) q.clear();
    if (nMapIndex < 1) {
        platform::log("[CMapParser] Parser_map_preset: level %d does not exist (levels count from 1)", nMapIndex);
        return false;
    }
    const std::string name = levelFileName("maps/preset_%03d_top.txt", nMapIndex);
    std::string text;
    const eReadResult result = readLevelFile(name, eTextKind::Preset, text, true);
    // Most levels have no preset file: that is not worth a line.
    if (result == eReadResult::Missing) return true;
    // readLevelFile has already logged the reason; this line adds which level it concerns.
    if (result != eReadResult::Ok) {
        platform::log("[CMapParser] level %d: no preset blocks", nMapIndex);
        return false;
    }
    ParsePresetText(text, m_dequePreset);
    return true;
}

// A column off the board reads as empty, so a caller that asks here first does not go on to take a
// block from it.
bool CMapParser::Is_PresetDequeEmpty(int nCol) const {
    if (nCol < 0 || nCol >= kMapColumns) {
        platform::log("[CMapParser] Is_PresetDequeEmpty: column %d is off the board", nCol);
        return true;
    }
    return m_dequePreset[static_cast<std::size_t>(nCol)].empty();
}

// The queues are filled with non-zero codes only, so 0 clearly means that nothing was taken.
// Taking consumes: a queue of 5, 7 returns 5 and keeps 7, and 5 does not come back until the
// preset is loaded again.
std::int32_t CMapParser::Get_BlockFromPreset(int nCol) {
    if (nCol < 0 || nCol >= kMapColumns) {
        platform::log("[CMapParser] Get_BlockFromPreset: column %d is off the board", nCol);
        return 0;
    }
    std::deque<std::int32_t>& queue = m_dequePreset[static_cast<std::size_t>(nCol)];
    if (queue.empty()) {
        platform::log("[CMapParser] Get_BlockFromPreset: column %d has no preset block", nCol);
        return 0;
    }
    // Copied before the pop, which destroys the element that front() refers to.
    const std::int32_t code = queue.front();
    queue.pop_front();
    return code;
}
