#pragma once
// Readers of the numbers the data topics keep in saved texts and table cells: "#"-separated
// lists of whole numbers, and table values made whole.
#include <cstddef>
#include <string>
#include <vector>

// Like the C library's atoi, without its undefined overflow: leading blanks, an optional sign,
// then digits; the first other byte ends it; no digits give 0. Held to the int range.
int atoiPiece(const std::string& piece);

// count + amount, never below 0 and held at the top of the int range.
int addWithFloor(int count, int amount);

// A table value truncated toward 0 and held to the int range; NaN gives 0.
int truncateToInt(double value);

// The numbers of at most `maxPieces` pieces of a "#" list, read with atoiPiece. Pieces end at
// each "#"; the empty rest after the last one is no piece, so "1#2#" holds two.
std::vector<int> readHashList(const std::string& text, std::size_t maxPieces);

// The first `size` numbers of a "#" list cell (null reads as empty); a shorter list is filled up
// with 0, so that every position can be read.
std::vector<int> readPaddedHashList(const char* cell, std::size_t size);
