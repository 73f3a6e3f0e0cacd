#include "savedata/OptionInfo.h"

#include <cctype>
#include <limits>
#include <new>

#include "platform/kvstore.h"
#include "platform/log.h"

namespace {

const char* const kSaveKey = "OptionInfo";

// Like the C library's atoi, without its undefined overflow: leading blanks, an optional sign,
// then digits; the first other byte ends it; no digits give 0.
int atoiPiece(const std::string& piece) {
    std::size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
    long long value = 0;
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i) {
        if (value < 10000000000LL) value = value * 10 + (piece[i] - '0');
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

DataInfo* OptionInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) OptionInfo());
}

bool OptionInfo::init() {
    if (!DataInfo::init()) return false;
    loadOptionInfo();
    if (!m_NotFirstLogin) {
        // Every option on except the social login, which only a successful login turns on.
        // A saved text read above wins over these.
        m_mapOptionInfo.emplace(OPTION_SOCIAL_LOGIN, false);
        m_mapOptionInfo.emplace(OPTION_NOTIFICATION, true);
        m_mapOptionInfo.emplace(OPTION_MUSIC, true);
        m_mapOptionInfo.emplace(OPTION_SOUND_EFFECT, true);
        save();
    }
    return true;
}

bool OptionInfo::loadOptionInfo() {
    const std::string text = platform::store().getString(kSaveKey, std::string());
    // One value per "#"-ended piece; the piece's position is its option number. The empty rest
    // after the last "#" gives no value.
    std::size_t start = 0;
    int option = 0;
    while (start < text.size()) {
        std::size_t hash = text.find('#', start);
        if (hash == std::string::npos) hash = text.size();
        m_mapOptionInfo.emplace(option, atoiPiece(text.substr(start, hash - start)) != 0);
        ++option;
        start = hash + 1;
    }
    return true;
}

void OptionInfo::save() {
    std::string text;
    for (const auto& [option, on] : m_mapOptionInfo) {
        (void)option;
        text += on ? "1#" : "0#";
    }
    platform::store().setString(kSaveKey, text);
    platform::store().flush();
}

void OptionInfo::SetOptionInfo(eOptionInfo option, bool on) {
    auto it = m_mapOptionInfo.find(option);
    if (it != m_mapOptionInfo.end()) it->second = on;
    save();
}

bool OptionInfo::GetOptionInfo(eOptionInfo option) {
    auto it = m_mapOptionInfo.find(option);
    return it != m_mapOptionInfo.end() && it->second;
}
