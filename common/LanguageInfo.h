#pragma once
// Data topic 5: the language table. Chooses the current language once at start-up, holds every
// player-visible text of "data/language/Language.csv" by index for each language and names the
// font file that labels of the current language draw with.
#include <map>
#include <string>

#include "savedata/DataInfo.h"

class LanguageInfo : public DataInfo {
public:
    // The topic as a DataInfo; null when the table cannot be loaded.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "LanguageInfo"; }

    std::string FindLanguageByIndex(const int& index) override;
    bool IsSystemFont() override;
    std::string GetFontName() override { return m_strFontName; }
    std::string getCurrentLangs() override { return m_strCurrentLanguage; }

    virtual std::string getCurrentLanguage() const { return m_strCurrentLanguage; }
    virtual void setCurrentLanguage(const std::string& code) { m_strCurrentLanguage = code; }

    // The thirteen language codes in the column order of the table.
    static const char* const kLanguageCodes[13];
    static bool IsKnownLanguage(const std::string& code);

protected:
    LanguageInfo() = default;

    // Picks the current language from the saved choice, else the device language and country.
    void initCurrentLanguage();
    // Reads the table; false when the file is missing or empty.
    bool loadLanguage();
    // Sets the font file of the current language.
    void initLanguagePath();

private:
    std::string m_strCurrentLanguage;
    std::string m_strFontName;
    std::map<std::string, std::map<int, std::string>> m_mapLanguage;
};
