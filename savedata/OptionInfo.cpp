#include "savedata/OptionInfo.h"

#include <limits>
#include <new>
#include <vector>

#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/SavedText.h"

namespace {

const char* const kSaveKey = "OptionInfo";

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
    const std::vector<int> values = readHashList(text, std::numeric_limits<std::size_t>::max());
    for (std::size_t option = 0; option < values.size(); ++option) {
        m_mapOptionInfo.emplace(static_cast<int>(option), values[option] != 0);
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
