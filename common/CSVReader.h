#pragma once
// Reads a whole CSV table into rows of text cells (row 0 is the header) and answers look-ups by
// row number and column name. Every data table of the game goes through this reader; it also
// carries a small writer that sets cells by column name and saves the table as text.
#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

class CCSVReader {
public:
    // The stream is accepted for the callers' sake and never read; `sep` holds the separator
    // bytes (every caller passes ",").
    CCSVReader(std::istream& fin, const std::string& sep);
    ~CCSVReader();

    // Parses the whole NUL-terminated text and appends its rows. False for a null or empty text
    // (a text that is only the UTF-8 byte-order mark counts as empty).
    bool CSVRead(const char* pText);
    // Reads an asset through the engine's files and parses it like CSVRead. False when the file
    // cannot be read or is empty; the table is then unchanged.
    bool openFile(const char* pFileName);

    // The number under the header `colName` in `row`; 0 for an unknown column or row.
    double getDataVal(int row, const char* colName);
    // The text under the header `colName` in `row`, passing over cells that hold "-1" (a table
    // may repeat a column name); null when there is none.
    const char* getDataChar(int row, const char* colName);
    // The cell by position; "" outside the table.
    const char* getData(unsigned int row, unsigned int col);
    // The first row (the header counts as row 0) whose cell in column `col` equals `value`; -1.
    int findColsData(int col, const char* value);

    // Sets the cell of data row `row` (table row row + 1) under `colName`, making the row and the
    // column when needed. The cell keeps the value as given; SaveFile writes it in file form.
    void setAttribute(int row, const char* colName, const char* value);
    void setAttribute(int row, const char* colName, int value);
    void setAttribute(int row, const char* colName, float value);
    void setAttribute(int row, const char* colName, double value);
    // Writes the table to a file (relative paths land under the writable path): column-count
    // cells per row, "-1" for an empty cell, lines ended by CR LF, so that reading the file back
    // gives the same cells.
    void SaveFile(const char* pFileName);

    // Row and column counts of what was read or set so far.
    int getRowCount() const { return static_cast<int>(m_content.size()); }
    int getColCount() const { return m_nColLength; }

    // The parsing steps.
    void StringSplit(const std::string& strSrc, std::vector<std::string>& vecDest, const char& cDelimiter);
    int split(std::vector<std::string>& field, std::string line);
    int advquoted(const std::string& line, std::string& field, int start);
    int advplain(const std::string& line, std::string& field, int start);

private:
    // The cell text of an existing row, "" when the row has no cell there.
    const std::string& cellAt(std::size_t row, std::size_t col) const;
    bool isSeparator(char c) const;

    // Deques keep every cell at its address while rows and columns are added, so a text handed
    // out by a look-up stays valid until that very cell is set again.
    std::deque<std::deque<std::string>> m_content;
    std::string m_strFieldSep;
    int m_nColLength = 0;
};

// strtod of the text: leading white space skipped, 0 when no number starts it (or for null).
double atof_My(const char* pText);
