// Fuzz target of the level files as shipped (savedata/CVornXMLEncryptHelper, level/CMapParser):
// any bytes deciphered as a level file is, then the deciphered text read as every kind of file.
//
// Invariants checked: deciphering gives length + 1 bytes ending in a zero byte, and the records
// of every read keep their ranges (fuzz/level_check.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "fuzz/level_check.h"
#include "level/CMapParser.h"
#include "savedata/CVornXMLEncryptHelper.h"

namespace {

using Decode = bool (CVornXMLEncryptHelper::*)(unsigned char*&, int);

// Deciphers the bytes in one mode and reads the text; the array is handed over as the reader
// hands it: from new[], holding the file's bytes.
void decodeAndRead(const std::uint8_t* data, std::size_t size, Decode decode) {
    unsigned char* buffer = size == 0 ? nullptr : new unsigned char[size];
    if (size) std::memcpy(buffer, data, size);
    if (!(CVornXMLEncryptHelper::_instance.*decode)(buffer, static_cast<int>(size))) {
        delete[] buffer;
        return;
    }
    if (!buffer || buffer[size] != 0) std::abort();
    velmora::fuzz::readAsEveryKind(CMapParser::TextOf(buffer, size + 1));
    delete[] buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzz::beginInput();
    decodeAndRead(data, size, &CVornXMLEncryptHelper::decodeBuffer);  // the game's mode (AES)
    decodeAndRead(data, size, &CVornXMLEncryptHelper::decodeXOR);
    return 0;
}
