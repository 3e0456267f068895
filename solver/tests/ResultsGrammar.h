#pragma once
// A reader of the postprocessor's results file written from its block grammar, independent of the
// solver's writer: a header begins with a 15-character name that is not a number, followed by the
// analysis type, the step, the data type T, the location L and the names flag F (exactly five
// numbers for analysis types 1 to 3); with L = 1 the block holds one record per point, each the point
// number followed by exactly T values. Empty lines may stand before a header.
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace solvertest {

struct ResultBlock {
    std::string name;  // the 15 characters of the header, blanks included
    int analysis = 0;
    double step = 0.0;
    int dataType = 0;
    int location = 0;
    int namesFlag = 0;
    std::map<long, std::vector<double>> values;  // by point number
};

struct ResultsFile {
    bool ok = false;
    std::string error;
    std::vector<ResultBlock> blocks;
};

// The numbers of a line as whitespace-separated fields; false when a field is not a number.
inline bool Numbers(const std::string& text, std::vector<double>& numbers) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    numbers.clear();
    for (std::string word; in >> word;) {
        std::istringstream field(word);
        field.imbue(std::locale::classic());
        double value = 0.0;
        if (!(field >> value) || !field.eof()) {
            return false;
        }
        numbers.push_back(value);
    }
    return true;
}

inline ResultsFile ReadResults(const std::vector<std::string>& lines, int points) {
    ResultsFile file;
    std::size_t at = 0;
    auto fail = [&](const std::string& why) {
        file.error = "line " + std::to_string(at + 1) + ": " + why;
        return file;
    };
    while (true) {
        while (at < lines.size() && lines[at].find_first_not_of(' ') == std::string::npos) {
            ++at;
        }
        if (at == lines.size()) {
            break;
        }
        const std::string& header = lines[at];
        std::size_t first = header.find_first_not_of(' ');
        if (header.size() < 15 || std::isdigit(static_cast<unsigned char>(header[first])) ||
            header[first] == '-' || header[first] == '+') {
            return fail("not a block header: " + header);
        }
        ResultBlock block;
        block.name = header.substr(0, 15);
        std::vector<double> numbers;
        if (!Numbers(header.substr(15), numbers) || numbers.size() != 5 || numbers[0] < 1 || numbers[0] > 3) {
            return fail("a result header needs analysis type 1-3 and five numbers: " + header);
        }
        block.analysis = static_cast<int>(numbers[0]);
        block.step = numbers[1];
        block.dataType = static_cast<int>(numbers[2]);
        block.location = static_cast<int>(numbers[3]);
        block.namesFlag = static_cast<int>(numbers[4]);
        if (block.location != 1 || block.namesFlag != 0 || block.dataType < 1 || block.dataType > 4) {
            return fail("unexpected block kind: " + header);
        }
        ++at;
        for (int record = 0; record < points; ++record, ++at) {
            if (at == lines.size() || !Numbers(lines[at], numbers) ||
                numbers.size() != static_cast<std::size_t>(block.dataType) + 1) {
                return fail("a record needs a point number and " + std::to_string(block.dataType) +
                            " values");
            }
            const long point = static_cast<long>(numbers[0]);
            if (point < 1 || point > points || block.values.count(point)) {
                return fail("point number out of range or repeated");
            }
            block.values[point] = std::vector<double>(numbers.begin() + 1, numbers.end());
        }
        file.blocks.push_back(std::move(block));
    }
    file.ok = true;
    return file;
}

}  // namespace solvertest
