/*
 * Builds a list's CSV export text from a CsvSource, with each caption and cell cut to
 * kCsvFieldBytes bytes by CutCodePageText. That cut treats a byte from 0x81 to 0xFE that is
 * followed by another byte as the first of a two-byte character, which is kept whole or dropped
 * whole.
 */
#include "shell/list/CsvExport.h"

std::string CutCodePageText(const std::string& text, size_t maxBytes) {
    size_t end = 0;
    while (end < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[end]);
        // A lead byte in the text's last position counts as a single byte.
        const size_t width = c >= 0x81 && c <= 0xFE && end + 1 < text.size() ? 2 : 1;
        // Example with maxBytes 63: after 62 single bytes, a two-byte character would end at 64,
        // so it is dropped and 62 bytes are kept.
        if (end + width > maxBytes) {
            break;
        }
        end += width;
    }
    return text.substr(0, end);
}

std::string BuildCsv(const CsvSource& source) {
    std::string out;
    const int columns = source.ColumnCount();
    for (int column = 0; column < columns; ++column) {
        if (column > 0) {
            out += ',';
        }
        out += CutCodePageText(source.Caption(column), kCsvFieldBytes);
    }
    out += "\r\n";
    const int rows = source.RowCount();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0) {
                out += ',';
            }
            out += CutCodePageText(source.Cell(row, column), kCsvFieldBytes);
        }
        out += "\r\n";
    }
    out += "\r\n";
    return out;
}
