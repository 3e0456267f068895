#pragma once
// Readers of the postprocessor's mesh file and results file written from their grammar, independent of
// the writers (the solver's and the core's).
//
// Mesh file: when line 1 reads, upper-cased, "BEGIN_GEOMETRY" the header has 8 lines, else 7; the
// last header line holds the counts (" %ld %ld %d": elements, points, nodes per element; two numbers
// mean 3 nodes per element); then one label line, one line per point with exactly three fields
// (point number, x, y), one label line, and one line per element: its number, its nodes, and its
// material, which may be missing.
//
// Results file: a header begins with a 15-character name that is not a number, followed by the
// analysis type; type 0 is a Gauss-point block (G points per element, D = 1: no records, D = 0:
// elements x G position records), types 1 to 3 a result block with exactly five numbers: the
// analysis type, the step, the data type T, the location L and the names flag F. With L = 1 the block
// holds one record per point, each the point number followed by exactly T values. Empty lines may
// stand before a header.
#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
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
    std::vector<ResultBlock> blocks;  // the result blocks, in file order
    int gaussBlocks = 0;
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

// elements: the mesh's element count, for Gauss-point blocks that list their positions.
inline ResultsFile ReadResults(const std::vector<std::string>& lines, int points, long elements = 0) {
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
        if (!Numbers(header.substr(15), numbers) || numbers.empty()) {
            return fail("a header needs its numbers after the name: " + header);
        }
        if (numbers[0] == 0) {
            // Gauss-point block: G, D and numbers that the viewer ignores.
            if (numbers.size() < 3 || numbers[1] < 1 || (numbers[2] != 0 && numbers[2] != 1)) {
                return fail("a Gauss-point header needs G and D: " + header);
            }
            ++at;
            const long positions = numbers[2] == 0 ? elements * static_cast<long>(numbers[1]) : 0;
            for (long record = 0; record < positions; ++record, ++at) {
                if (at == lines.size() || !Numbers(lines[at], numbers) || numbers.size() != 3) {
                    return fail("a Gauss-point position needs its number, x and y");
                }
            }
            file.gaussBlocks++;
            continue;
        }
        if (numbers.size() != 5 || numbers[0] < 1 || numbers[0] > 3) {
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

struct MeshFile {
    bool ok = false;
    std::string error;
    long elements = 0, points = 0;
    int nodesPerElement = 0;
    std::vector<std::pair<double, double>> coordinates;  // by point number - 1
    std::vector<std::vector<long>> elementNodes;         // by element number - 1
    std::vector<long> materials;                         // -1 where the line has none
};

inline MeshFile ReadMesh(const std::vector<std::string>& lines) {
    MeshFile mesh;
    std::size_t at = 0;
    auto fail = [&](const std::string& why) {
        mesh.error = "line " + std::to_string(at + 1) + ": " + why;
        return mesh;
    };
    if (lines.empty()) {
        return fail("empty file");
    }
    std::string first = lines[0];
    for (char& c : first) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::size_t headerLines = first == "BEGIN_GEOMETRY" ? 8 : 7;
    if (lines.size() < headerLines) {
        return fail("the header needs " + std::to_string(headerLines) + " lines");
    }
    at = headerLines - 1;
    std::string counts = lines[at];
    if (!counts.empty() && counts[0] == '#') {
        counts[0] = ' ';
    }
    long elements = 0, points = 0;
    int nodes = 3;
    const int read = std::sscanf(counts.c_str(), " %ld %ld %d", &elements, &points, &nodes);
    if (read < 2 || elements == -1 || points == -1) {
        return fail("unreadable counts: " + counts);
    }
    if (read == 2) {
        nodes = 3;
    }
    if (nodes != 3 && nodes != 4 && nodes != 6 && nodes != 8 && nodes != 9) {
        return fail("nodes per element must be 3, 4, 6, 8 or 9: " + counts);
    }
    mesh.elements = elements;
    mesh.points = points;
    mesh.nodesPerElement = nodes;
    at += 2;  // the label line before the points
    std::vector<double> numbers;
    for (long p = 1; p <= points; ++p, ++at) {
        if (at >= lines.size() || !Numbers(lines[at], numbers) || numbers.size() != 3 || numbers[0] != p) {
            return fail("a point line holds its number, x and y");
        }
        mesh.coordinates.emplace_back(numbers[1], numbers[2]);
    }
    ++at;  // the label line before the elements
    for (long e = 1; e <= elements; ++e, ++at) {
        if (at >= lines.size() || !Numbers(lines[at], numbers) || numbers.empty() || numbers[0] != e ||
            numbers.size() < static_cast<std::size_t>(nodes) + 1 ||
            numbers.size() > static_cast<std::size_t>(nodes) + 2) {
            return fail("an element line holds its number, its nodes and its material");
        }
        mesh.elementNodes.emplace_back(numbers.begin() + 1, numbers.begin() + 1 + nodes);
        mesh.materials.push_back(
            numbers.size() == static_cast<std::size_t>(nodes) + 2 ? static_cast<long>(numbers.back()) : -1);
    }
    mesh.ok = true;
    return mesh;
}

}  // namespace solvertest
