// Fuzz target of the level reader on plain text (level/CMapParser): the three files of a level as
// the map tool and the tests hand them over, before any deciphering.
//
// Input: the middle, top and bottom texts in that order, separated by zero bytes (a deciphered
// file ends at its first zero byte, so no text holds one); missing texts are empty. Each text is
// also read as every kind of file on its own, so that a single sample file seeds every reader.
// The records must keep their ranges (fuzz/level_check.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/level_check.h"
#include "level/CMapParser.h"

namespace {

constexpr std::size_t kTexts = 3;  // middle, top, bottom

// Up to three texts cut at zero bytes; what follows the third zero byte is part of the third.
std::vector<std::string_view> splitTexts(std::string_view input) {
    std::vector<std::string_view> texts;
    while (texts.size() + 1 < kTexts) {
        const std::size_t zero = input.find('\0');
        if (zero == std::string_view::npos) break;
        texts.push_back(input.substr(0, zero));
        input.remove_prefix(zero + 1);
    }
    texts.push_back(input);
    texts.resize(kTexts);
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzz::beginInput();
    const std::string input = velmora::fuzz::textOf(data, size);
    const std::vector<std::string_view> texts = splitTexts(input);
    for (std::string_view text : texts) velmora::fuzz::readAsEveryKind(text);

    // The three as one level, as the level start reads them.
    static CMapParser* parser = new CMapParser();
    parser->Parser_map_text(texts[0], texts[1], texts[2]);
    velmora::fuzz::checkRecords(parser->m_vecMapData, parser->getMapDataLight());
    return 0;
}
