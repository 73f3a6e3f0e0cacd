/*
 * Chooses the current language, loads the texts of all languages and names the font file to draw
 * with. The language is picked first and the font last, because the font depends on the language;
 * when the table cannot be loaded, init fails before the font is set. Look-ups use the current
 * code as the key into one map per language, so setting another code switches the texts without a
 * reload, while the font name stays as init chose it.
 */
#include "common/LanguageInfo.h"

#include <iostream>
#include <new>

#include "bridge/JniManager.h"
#include "common/CSVReader.h"
#include "platform/files.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "savedata/SavedText.h"

namespace {

const char* const kTablePath = "data/language/Language.csv";

}  // namespace

// The order matters to loadLanguage, which stops a row at its first empty cell: a row with no "fr"
// text is stored for "ko", "en" and "de" only.
const char* const LanguageInfo::kLanguageCodes[13] = {
    "ko", "en", "de", "fr", "it", "es", "es_419", "pt", "pt_BR", "ru", "ja", "zh", "zt",
};

bool LanguageInfo::IsKnownLanguage(const std::string& code) {
    for (const char* known : kLanguageCodes) {
        if (code == known) return true;
    }
    return false;
}

DataInfo* LanguageInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) LanguageInfo());
}

bool LanguageInfo::init() {
    if (!DataInfo::init()) return false;
    initCurrentLanguage();
    if (!loadLanguage()) return false;
    initLanguagePath();
    return true;
}

void LanguageInfo::initCurrentLanguage() {
    const std::string saved = platform::store().getString("LanguageInfo", std::string());
    platform::log("m_strCurrentLanguage: %s", saved.c_str());
    if (!saved.empty()) {
        if (IsKnownLanguage(saved)) {
            m_strCurrentLanguage = saved;
            // A known saved choice wins outright, and neither the device language nor the country
            // is asked.
            return;
        }
        // A saved code with no column in the table would leave every text an error text: the
        // device language decides instead.
        platform::log("LanguageInfo: saved language %s is unknown, using the device language", saved.c_str());
    }

    const std::string device =
        platform::Runtime::exists() ? platform::Runtime::instance().languageCode() : std::string();
    platform::log("strLanguageCode: %s", device.c_str());
    if (device.empty()) {
        // With no device code there is nothing to match, so English is used and the country is not
        // looked up.
        m_strCurrentLanguage = "en";
        return;
    }

    JniManager* jni = JniManager::GetInstance();
    const std::string country = jni ? jni->GetCurrentCountry() : std::string();
    platform::log("strCountry: %s", country.c_str());

    static const char* const kDeviceOrder[] = {
        "en", "ko", "ja", "de", "fr", "it", "ru", "es", "es_419", "pt", "pt_BR", "zh", "zt",
    };
    m_strCurrentLanguage.clear();
    for (const char* code : kDeviceOrder) {
        platform::log("strLanguageCode: 1 %s", device.c_str());
        platform::log("strLanguageCode: 12 %s", code);
        if (device == code) {
            m_strCurrentLanguage = code;
            platform::log("strLanguageCode: 11 %s", code);
            break;
        }
    }
    if (m_strCurrentLanguage.empty()) {
        m_strCurrentLanguage = "en";
        platform::log("strLanguageCode: 2 %s", device.c_str());
    }

    // Spanish, Portuguese and Chinese: the country picks the variant.
    if (device == "es") {
        // This overrides the match found by the loop. "es" with country "MX" becomes "es_419", and
        // an empty country also falls to the second variant: "es_419", "pt_BR" or "zt". A device
        // code that is already "es_419" or "pt_BR" skips this step.
        m_strCurrentLanguage = country == "ES" ? "es" : "es_419";
    } else if (device == "pt") {
        m_strCurrentLanguage = country == "PT" ? "pt" : "pt_BR";
    } else if (device == "zh") {
        m_strCurrentLanguage = country == "CN" ? "zh" : "zt";
    }
}

bool LanguageInfo::loadLanguage() {
    const std::string text = platform::files().readText(kTablePath);
    if (text.empty()) {
        platform::log("Can't load language");
        return false;
    }
    CCSVReader reader(std::cin, ",");
    if (!reader.CSVRead(text.c_str())) {
        platform::log("Can't load language");
        return false;
    }

    // Indexing creates an empty map for each code, so that FindLanguageByIndex can tell a known
    // language without that text (empty result) from an unknown language (error text).
    for (const char* code : kLanguageCodes) m_mapLanguage[code];

    // Row 0 is the header.
    for (int row = 1; row < reader.getRowCount(); ++row) {
        // getDataVal yields 0 for a cell that is not a number, so such a row is filed under index
        // 0.
        const int index = truncateToInt(reader.getDataVal(row, "Index"));
        for (const char* code : kLanguageCodes) {
            // A cell holding "-1" is passed over by getDataChar and, with no other column of that
            // name, comes back as null, ending the row like an empty one.
            const char* cell = reader.getDataChar(row, code);
            // An empty text ends the row: later columns get nothing from it.
            if (!cell || !*cell) break;
            m_mapLanguage[code].emplace(index, cell);  // the first row of an index wins
        }
    }
    return true;
}

void LanguageInfo::initLanguagePath() {
    if (m_strCurrentLanguage == "ko") {
        m_strFontName = "fonts/BMJUA_ttf.ttf";
    } else if (m_strCurrentLanguage == "en") {
        m_strFontName = "fonts/gomarice_rocks.ttf";
    } else {
        // The system-font languages get this name too, but CustomLabel ignores the font file for
        // them.
        m_strFontName = "fonts/arial.ttf";
    }
}

bool LanguageInfo::IsSystemFont() {
    const std::string& lang = m_strCurrentLanguage;
    // An empty code means no language has been chosen yet.
    return lang.empty() || lang == "ru" || lang == "ja" || lang == "zh" || lang == "zt";
}

std::string LanguageInfo::FindLanguageByIndex(const int& index) {
    const auto table = m_mapLanguage.find(m_strCurrentLanguage);
    if (table == m_mapLanguage.end()) {
        return "LanguageInfo Index Error: " + std::to_string(index) + " Lang: " + m_strCurrentLanguage;
    }
    const auto text = table->second.find(index);
    return text != table->second.end() ? text->second : std::string();
}
