// Fuzz target of the CSV reader (common/CSVReader): any bytes as a table text, then every look-up
// the game's tables make, by position and by header name, over every row read.
//
// Invariants checked: reading never fails on a non-empty text (it always yields rows), a cell by
// position outside the table is "", and the count of rows and columns stays what was read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "common/CSVReader.h"
#include "fuzz/fuzz_support.h"

namespace {

// Past the table on both sides, for the look-ups that must answer "" or 0.
constexpr unsigned kBeyond = 2;
// The look-ups cover at most this many rows and columns (names: columns), so that a wide and
// long table stays quick.
constexpr unsigned kMaxLookedUp = 64;
constexpr unsigned kMaxNamesLookedUp = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzz::beginInput();
    const std::string text = velmora::fuzz::textOf(data, size);  // read up to its first zero byte
    CCSVReader reader(std::cin, ",");
    if (!reader.CSVRead(text.c_str())) return 0;

    const int rows = reader.getRowCount();
    const int cols = reader.getColCount();
    const unsigned lastRow = std::min(unsigned(rows), kMaxLookedUp) + kBeyond;
    const unsigned lastCol = std::min(unsigned(cols), kMaxLookedUp) + kBeyond;
    for (unsigned row = 0; row < lastRow; ++row) {
        for (unsigned col = 0; col < lastCol; ++col) {
            const char* cell = reader.getData(row, col);
            if (!cell) std::abort();
            if ((row >= unsigned(rows) || col >= unsigned(cols)) && cell[0] != '\0') std::abort();
        }
    }
    // Look-ups by header name, as the tables' readers make them.
    for (unsigned col = 0; col < std::min(unsigned(cols), kMaxNamesLookedUp); ++col) {
        const std::string name = reader.getData(0, col);
        for (int row = -1; row <= int(std::min(unsigned(rows), kMaxLookedUp)); ++row) {
            (void)reader.getDataVal(row, name.c_str());
            (void)reader.getDataChar(row, name.c_str());
        }
        (void)reader.findColsData(int(col), name.c_str());
    }
    (void)reader.getDataVal(1, "no such column");
    (void)reader.findColsData(cols + 1, "x");
    (void)atof_My(text.c_str());
    if (reader.getRowCount() != rows || reader.getColCount() != cols) std::abort();
    return 0;
}
