// The level-file fuzz targets' shared reading and checks. See level_check.h.
#include "fuzz/level_check.h"

#include <cstdlib>
#include <string>

#include "level/MapData.h"

namespace velmora::fuzz {
namespace {

// Row comes from y and column from x. The casts drop the fraction, so a cell at x 2.9 is tested as
// column 2.
bool onBoard(const platform::Vec2& cell) { return MapCellInRange(int(cell.y), int(cell.x)); }

void require(bool ok) {
    // abort() still fires in builds that define NDEBUG, where assert would vanish, and the fuzzer
    // reports it as a crash.
    if (!ok) std::abort();
}

}  // namespace

void checkRecords(const CMapParser::AreaList& areas, const MapDataLight* header) {
    require(areas.size() <= std::size_t(kMapMaxAreas));
    const int areaCount = int(areas.size());
    for (const auto& area : areas) {
        // Must come before the checks below, which all dereference the area.
        require(area != nullptr);
        // Points and weight maps are matched by index, so three create points need exactly three
        // maps.
        require(area->CreatePoint.size() == area->CreatePointRate.size());
        require(area->CreatePoint.size() <= std::size_t(kMapMaxSectionEntries));
        for (const platform::Vec2& p : area->CreatePoint) require(onBoard(p));
        for (const platform::Vec2& p : area->OutGatePoint) require(onBoard(p));
        for (const MapCreateRate& rate : area->CreatePointRate) {
            for (const auto& [code, weight] : rate) {
                require(code >= 0 && code <= kMapMaxBlockCode);
                require(weight >= 0 && weight <= kMapMaxCreateWeight);
            }
        }
        for (const MapConnectPoint& c : area->ConnectPoint) {
            require(MapCellInRange(c.SourceRow, c.SourceCol) && MapCellInRange(c.TargetRow, c.TargetCol));
            // Area indices count from zero: with 3 areas, 0 to 2 pass and 3 aborts.
            require(c.SourceArea >= 0 && c.SourceArea < areaCount && c.TargetArea >= 0 && c.TargetArea < areaCount);
        }
    }
    // Callers pass null when the text they read fills no header.
    if (header) require(header->Target_Type.size() == header->Target_Count.size());
}

void readAsEveryKind(std::string_view text) {
    using Kind = CMapParser::eTextKind;
    const std::string name = "fuzz input";
    // The middle and bottom readers fill areas only.
    const struct {
        Kind kind;
        void (*parse)(std::string_view, CMapParser::AreaList&);
    } areaReaders[] = {{Kind::Mid, &CMapParser::ParseMidText}, {Kind::Bot, &CMapParser::ParseBotText}};
    for (const auto& reader : areaReaders) {
        // A refused text is skipped, not counted as a failure, and the kinds are tried
        // independently, so one text may be read several times.
        if (!CMapParser::IsLevelText(reader.kind, text, name)) continue;
        // A new list for each reader keeps areas from one read out of the next one's checks.
        CMapParser::AreaList areas;
        reader.parse(text, areas);
        checkRecords(areas, nullptr);
    }
    if (CMapParser::IsLevelText(Kind::Top, text, name)) {
        CMapParser::AreaList areas;
        MapDataLight header;
        CMapParser::ParseTopText(text, header, areas);
        checkRecords(areas, &header);
    }
    // Presets fill queues, not areas, so checkRecords does not apply; this step only shows that
    // the parse finishes without crashing.
    if (CMapParser::IsLevelText(Kind::Preset, text, name)) {
        CMapParser::PresetQueues queues;
        CMapParser::ParsePresetText(text, queues);
    }
}

}  // namespace velmora::fuzz
