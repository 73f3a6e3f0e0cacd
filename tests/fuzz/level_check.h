#pragma once
// What the two level-file fuzz targets share: a text read as every kind of level file by the
// reader's own rules, and the checks that the records it fills keep their ranges.
#include <string_view>

#include "level/CMapParser.h"

namespace velmora::fuzz {

// Reads `text` as a middle, top, bottom and preset text in turn (each into fresh records, when
// the reader's IsLevelText accepts it for that kind) and checks what each read filled.
void readAsEveryKind(std::string_view text);

// Aborts when the records break a range the reader promises: at most kMapMaxAreas areas, every
// create point, out gate and connection on the board and in an area the level has, one weight
// map per create point with codes and weights in range, mission lists of equal length.
void checkRecords(const CMapParser::AreaList& areas, const MapDataLight* header);

}  // namespace velmora::fuzz
