#pragma once
// Comma-separated text as spreadsheets and plotting scripts read it: a field
// that holds a comma, a quote or a line break is quoted, its quotes doubled,
// so no cell can shift the columns of a row. Rows end in "\n".
#include <string>
#include <string_view>
#include <vector>

namespace ew {

class CsvWriter {
public:
    void Row(const std::vector<std::string>& fields);
    const std::string& Text() const { return _text; }

    static std::string Field(std::string_view field);

private:
    std::string _text;
};

}  // namespace ew
