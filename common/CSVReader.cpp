#include "common/CSVReader.h"

#include <cstdlib>
#include <cstring>
#include <istream>

#include "platform/files.h"
#include "platform/log.h"

namespace {

const std::string kEmptyCell;
const char kQuote = '"';

// "%n" in a cell stands for a line feed.
void expandLineFeeds(std::string& cell) {
    std::string::size_type pos;
    while ((pos = cell.find("%n")) != std::string::npos) cell.replace(pos, 2, "\n");
}

}  // namespace

CCSVReader::CCSVReader(std::istream& fin, const std::string& sep) : m_strFieldSep(sep) {
    (void)fin;
}

CCSVReader::~CCSVReader() = default;

bool CCSVReader::isSeparator(char c) const {
    return m_strFieldSep.find(c) != std::string::npos;
}

const std::string& CCSVReader::cellAt(std::size_t row, std::size_t col) const {
    if (row >= m_content.size()) return kEmptyCell;
    const auto& cells = m_content[row];
    return col < cells.size() ? cells[col] : kEmptyCell;
}

// ---- reading ------------------------------------------------------------------------------

bool CCSVReader::CSVRead(const char* pText) {
    if (!pText) {
        platform::log("CCSVReader::CSVRead: no text");
        return false;
    }
    if (static_cast<unsigned char>(pText[0]) == 0xEF && static_cast<unsigned char>(pText[1]) == 0xBB &&
        static_cast<unsigned char>(pText[2]) == 0xBF) {
        pText += 3;
    }
    if (*pText == '\0') return false;

    std::vector<std::string> lines;
    StringSplit(std::string(pText), lines, '\n');
    for (const std::string& line : lines) {
        std::deque<std::string> row;
        std::vector<std::string> cells;
        split(cells, line);
        row.assign(cells.begin(), cells.end());
        if (static_cast<int>(row.size()) > m_nColLength) m_nColLength = static_cast<int>(row.size());
        m_content.push_back(std::move(row));
    }
    return true;
}

bool CCSVReader::openFile(const char* pFileName) {
    if (!pFileName || !*pFileName) {
        platform::log("CCSVReader::openFile: no file name");
        return false;
    }
    const std::string full = platform::files().fullPath(pFileName);
    if (full.empty()) {
        platform::log("CCSVReader::openFile: can't find %s", pFileName);
        return false;
    }
    const std::vector<std::uint8_t> bytes = platform::files().readBytes(full);
    if (bytes.empty()) {
        platform::log("CCSVReader::openFile: can't read %s", pFileName);
        return false;
    }
    // The text ends after the last byte, or at a NUL among the bytes.
    std::string text(bytes.begin(), bytes.end());
    return CSVRead(text.c_str());
}

// Line feeds at the start and runs of line feeds make no lines of their own. A line that ends at
// a line feed drops its last byte (the carriage return of CR LF); the part after the last line
// feed keeps all its bytes.
void CCSVReader::StringSplit(const std::string& strSrc, std::vector<std::string>& vecDest,
                             const char& cDelimiter) {
    std::string::size_type pos = strSrc.find_first_not_of(cDelimiter);
    while (pos != std::string::npos) {
        const std::string::size_type end = strSrc.find(cDelimiter, pos);
        if (end == std::string::npos) {
            vecDest.push_back(strSrc.substr(pos));
            break;
        }
        // pos is not a delimiter, so the line has at least one byte before its line feed.
        vecDest.push_back(strSrc.substr(pos, end - pos - 1));
        pos = strSrc.find_first_not_of(cDelimiter, end);
    }
}

int CCSVReader::split(std::vector<std::string>& field, std::string line) {
    field.clear();
    if (line.empty()) return 0;

    std::string cell;
    std::size_t i = 0;
    for (;;) {
        int end;
        if (i < line.size() && line[i] == kQuote) {
            end = advquoted(line, cell, static_cast<int>(i + 1));
        } else {
            end = advplain(line, cell, static_cast<int>(i));
        }
        expandLineFeeds(cell);
        field.push_back(cell);
        if (static_cast<std::size_t>(end) >= line.size()) break;  // ended at the end of the line
        i = static_cast<std::size_t>(end) + 1;                     // ended at a separator
    }
    return static_cast<int>(field.size());
}

// A quoted cell: "" gives one quote, a single quote closes the quotes, and the bytes after the
// closing quote up to the next separator are appended unchanged. An unclosed quote takes the
// rest of the line. Returns the position of the separator that ends the cell, or the line size.
int CCSVReader::advquoted(const std::string& line, std::string& field, int start) {
    field.clear();
    std::size_t j = start < 0 ? 0 : static_cast<std::size_t>(start);
    const std::size_t size = line.size();
    while (j < size) {
        if (line[j] == kQuote) {
            if (j + 1 < size && line[j + 1] == kQuote) {
                field += kQuote;
                j += 2;
                continue;
            }
            ++j;  // the closing quote
            std::size_t k = line.find_first_of(m_strFieldSep, j);
            if (k == std::string::npos) k = size;
            field.append(line, j, k - j);
            return static_cast<int>(k);
        }
        field += line[j];
        ++j;
    }
    return static_cast<int>(size);
}

int CCSVReader::advplain(const std::string& line, std::string& field, int start) {
    const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
    if (from >= line.size()) {
        field.clear();
        return static_cast<int>(line.size());
    }
    std::size_t k = line.find_first_of(m_strFieldSep, from);
    if (k == std::string::npos) k = line.size();
    field.assign(line, from, k - from);
    return static_cast<int>(k);
}

// ---- look-ups -----------------------------------------------------------------------------

double CCSVReader::getDataVal(int row, const char* colName) {
    if (m_nColLength < 1 || !colName) return 0.0;
    if (row < 0 || static_cast<std::size_t>(row) >= m_content.size()) {
        platform::log("CCSVReader::getDataVal: no row %d", row);
        return 0.0;
    }
    for (int col = 0; col < m_nColLength; ++col) {
        if (cellAt(0, col) == colName) return atof_My(cellAt(row, col).c_str());
    }
    return 0.0;
}

const char* CCSVReader::getDataChar(int row, const char* colName) {
    if (!colName) return nullptr;
    if (row < 0 || static_cast<std::size_t>(row) >= m_content.size()) {
        platform::log("CCSVReader::getDataChar: no row %d", row);
        return nullptr;
    }
    for (int col = 0; col < m_nColLength; ++col) {
        if (cellAt(0, col) != colName) continue;
        const std::string& cell = cellAt(row, col);
        if (cell == "-1") continue;  // no text here; a later column of the same name may have one
        return cell.c_str();
    }
    return nullptr;
}

const char* CCSVReader::getData(unsigned int row, unsigned int col) {
    return cellAt(row, col).c_str();
}

int CCSVReader::findColsData(int col, const char* value) {
    if (col < 0 || !value) return -1;
    for (std::size_t row = 0; row < m_content.size(); ++row) {
        if (std::strcmp(cellAt(row, static_cast<std::size_t>(col)).c_str(), value) == 0) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

// ---- writing ------------------------------------------------------------------------------

void CCSVReader::setAttribute(int row, const char* colName, const char* value) {
    if (row < 0 || !colName || !value) {
        platform::log("CCSVReader::setAttribute: bad cell (row %d)", row);
        return;
    }
    if (m_content.empty()) m_content.emplace_back();
    while (m_content.size() < static_cast<std::size_t>(row) + 2) {
        m_content.emplace_back(static_cast<std::size_t>(m_nColLength));
    }

    std::deque<std::string>& header = m_content[0];
    int col = -1;
    for (int c = 0; c < m_nColLength; ++c) {
        if (cellAt(0, c) == colName) {
            col = c;
            break;
        }
    }
    if (col < 0) {
        // A header shorter than the widest row is padded first, so the new column lands after
        // every existing cell and no row loses cells.
        if (header.size() < static_cast<std::size_t>(m_nColLength)) header.resize(m_nColLength);
        header.emplace_back(colName);
        m_nColLength = static_cast<int>(header.size());
        for (std::size_t r = 1; r < m_content.size(); ++r) m_content[r].resize(m_nColLength);
        col = m_nColLength - 1;
    }

    std::deque<std::string>& target = m_content[static_cast<std::size_t>(row) + 1];
    if (target.size() <= static_cast<std::size_t>(col)) target.resize(static_cast<std::size_t>(col) + 1);
    target[col] = value;
}

void CCSVReader::setAttribute(int row, const char* colName, int value) {
    setAttribute(row, colName, platform::format("%d", value).c_str());
}

void CCSVReader::setAttribute(int row, const char* colName, float value) {
    setAttribute(row, colName, platform::format("%f", static_cast<double>(value)).c_str());
}

void CCSVReader::setAttribute(int row, const char* colName, double value) {
    setAttribute(row, colName, platform::format("%f", value).c_str());
}

void CCSVReader::SaveFile(const char* pFileName) {
    if (!pFileName || !*pFileName) {
        platform::log("CCSVReader::SaveFile: no file name");
        return;
    }
    std::string text;
    for (std::size_t row = 0; row < m_content.size(); ++row) {
        for (int col = 0; col < m_nColLength; ++col) {
            if (col > 0) text += ',';
            std::string cell = cellAt(row, col);
            if (cell.empty()) {
                text += "-1";
                continue;
            }
            // A line feed cannot stand in a line: it is written as "%n", which reading turns
            // back into a line feed.
            std::string::size_type pos = 0;
            while ((pos = cell.find('\n', pos)) != std::string::npos) {
                cell.replace(pos, 1, "%n");
                pos += 2;
            }
            // A cell with a separator or a quote is written quoted, its quotes doubled.
            if (cell.find(',') != std::string::npos || cell.find_first_of(m_strFieldSep) != std::string::npos ||
                cell.find(kQuote) != std::string::npos) {
                std::string quoted(1, kQuote);
                for (char c : cell) {
                    if (c == kQuote) quoted += kQuote;
                    quoted += c;
                }
                quoted += kQuote;
                cell.swap(quoted);
            }
            text += cell;
        }
        // Reading drops the byte before each line feed, so lines end with CR LF.
        text += "\r\n";
    }
    platform::files().writeFile(pFileName, text);
}

double atof_My(const char* pText) {
    if (!pText) return 0.0;
    return std::strtod(pText, nullptr);
}
