/*
 * Appends rows to one growing string, passing each field through Field before joining with commas.
 */
#include "platform/CsvWriter.h"

namespace ew {

std::string CsvWriter::Field(std::string_view field) {
    // A plain field returns unchanged, while a"b becomes "a""b".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

void CsvWriter::Row(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) _text += ',';
        _text += Field(fields[i]);
    }
    _text += '\n';
}

}  // namespace ew
