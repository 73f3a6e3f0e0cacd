#pragma once
// What the fuzz targets share: a quiet log that does not grow across inputs, one temporary
// directory per process for the targets that read files, and the game booted once per process
// for the targets that need the save holder.
//
// Invariants: a target calls beginInput() at the top of every LLVMFuzzerTestOneInput, so that no
// input sees the log journal or the files of the one before; everything made here is removed
// when the process ends.
#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::fuzz {

// The input as text (every byte kept, zero bytes too).
std::string textOf(const std::uint8_t* data, std::size_t size);

// Silences the log (once) and empties its journal and the temporary directory.
void beginInput();

// A file in the process's temporary directory ("" when the directory cannot be made).
std::string tempPath(const std::string& name);
// Writes `bytes` to the file; false on an I/O failure.
bool writeFile(const std::string& path, const std::string& bytes);
// The file's bytes; "" when it cannot be read.
std::string readFile(const std::string& path);

// Boots the game once (the real application on the build's asset tree, a temporary save dir)
// and runs its first frame; false when it does not boot. Later calls return the first result.
bool bootGameOnce();
// Runs n frames of the booted game.
void stepGame(int frames);

}  // namespace velmora::fuzz
