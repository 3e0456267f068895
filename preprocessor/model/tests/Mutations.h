#pragma once
// Damages of project files made on purpose: seeded random mutations of a whole text, and damages of
// one field or one line of it (characters glued to a number, one byte changed, tokens added or lost,
// lines swapped), each named so that a failure says what was done where.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace mutations {

// One to four random edits: a character changed, a piece inserted, a stretch deleted, a line doubled,
// the text cut short, a digit changed.
inline std::string Mutate(std::string text, std::mt19937& random) {
    const char* const pieces[] = {"0",    "-1", "99999999", "2000000000", "1e308", "nan",    ",", "\n",
                                  "\r\n", " ",  "\t",       "4",          "-0.0",  "2.5E-3", "x"};
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < edits && !text.empty(); ++k) {
        const size_t at = random() % text.size();
        switch (random() % 6) {
            case 0:  // a character changed
                text[at] = static_cast<char>(' ' + random() % 95);
                break;
            case 1:  // a piece inserted
                text.insert(at, pieces[random() % std::size(pieces)]);
                break;
            case 2:  // a stretch deleted
                text.erase(at, random() % 40);
                break;
            case 3: {  // a line doubled
                const size_t start = text.rfind('\n', at);
                const size_t from = start == std::string::npos ? 0 : start + 1;
                const size_t end = text.find('\n', at);
                text.insert(from,
                            text.substr(from, end == std::string::npos ? std::string::npos : end - from + 1));
                break;
            }
            case 4:  // cut short
                text.resize(at);
                break;
            default:  // a digit changed
                if (text[at] >= '0' && text[at] <= '9')
                    text[at] = static_cast<char>('0' + random() % 10);
                break;
        }
    }
    return text;
}

struct Damage {
    std::string what;  // "line 10 token 1: glued x"
    std::string text;
};

// The blank-separated tokens of a line: where each begins and its length.
inline std::vector<std::pair<size_t, size_t>> Tokens(const std::string& line) {
    std::vector<std::pair<size_t, size_t>> tokens;
    for (size_t i = line.find_first_not_of(' '); i != std::string::npos; i = line.find_first_not_of(' ', i)) {
        const size_t end = std::min(line.find(' ', i), line.size());
        tokens.emplace_back(i, end - i);
        i = end;
    }
    return tokens;
}

inline std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Whether a file is large: a long section of thousands of like lines, each of whose reads costs
// what a hundred small files' do.
inline bool IsLarge(const std::vector<std::string>& lines) { return lines.size() > 100; }

// The lines of a file to damage: every line of a small file; of a large one every line where the count
// of tokens changes (the first and last line of each section) and the one before it, and a seeded
// pair of the rest.
inline std::vector<size_t> LinesToDamage(const std::vector<std::string>& lines) {
    std::vector<size_t> chosen;
    if (!IsLarge(lines)) {
        for (size_t l = 0; l < lines.size(); ++l) chosen.push_back(l);
        return chosen;
    }
    std::vector<bool> take(lines.size(), false);
    for (size_t l = 1; l < lines.size(); ++l)
        if (Tokens(lines[l]).size() != Tokens(lines[l - 1]).size())
            take[l - 1] = take[l] = true;
    std::mt19937 random(20261226);
    for (int k = 0; k < 2; ++k) take[random() % lines.size()] = true;
    for (size_t l = 0; l < lines.size(); ++l)
        if (take[l])
            chosen.push_back(l);
    return chosen;
}

// Every field of every line chosen damaged in each of the ways below, one damage per file, and every
// line chosen lost, doubled, emptied, swapped with the next and given an extra token. Of a large file
// only the first field of each line chosen is damaged, by a glued character, and the line lost,
// swapped and given an extra token.
// Each damage goes to visit(damage) as it is made: the texts of a large file are not held at once.
template <class Visit>
void ForEachFieldDamage(const std::vector<std::string>& lines, Visit&& visit) {
    auto add = [&](size_t l, const std::string& what, const std::vector<std::string>& changed) {
        visit(Damage{"line " + std::to_string(l + 1) + " " + what, Join(changed)});
    };
    const bool large = IsLarge(lines);
    // One byte in place of a field's last: letters and signs that may or may not read as a number.
    const char* const bytes[] = {"x", ".", "-", ","};
    for (const size_t l : LinesToDamage(lines)) {
        const auto tokens = Tokens(lines[l]);
        for (size_t t = 0; t < tokens.size() && !(large && t > 0); ++t) {
            const auto [at, length] = tokens[t];
            const std::string where = "token " + std::to_string(t + 1) + ": ";
            for (const char* glued : {"x", ".5x", "E5"}) {
                std::vector<std::string> changed = lines;
                changed[l].insert(at + length, glued);
                add(l, where + "glued " + glued, changed);
                if (large)
                    break;
            }
            if (large)
                continue;
            for (const char* byte : bytes) {
                std::vector<std::string> changed = lines;
                changed[l][at + length - 1] = byte[0];
                add(l, where + "last byte " + byte, changed);
            }
            std::vector<std::string> lost = lines;
            lost[l].erase(at, length);
            add(l, where + "lost", lost);
            std::vector<std::string> doubled = lines;
            doubled[l].insert(at + length, " " + lines[l].substr(at, length));
            add(l, where + "doubled", doubled);
        }
        for (const char* extra : {" 7", " 0", " 1.5", " x"}) {
            std::vector<std::string> changed = lines;
            changed[l] += extra;
            add(l, std::string("extra token") + extra, changed);
            if (large)
                break;
        }
        std::vector<std::string> lost = lines;
        lost.erase(lost.begin() + static_cast<long>(l));
        add(l, "lost", lost);
        if (!large) {
            std::vector<std::string> doubled = lines;
            doubled.insert(doubled.begin() + static_cast<long>(l), lines[l]);
            add(l, "doubled", doubled);
            std::vector<std::string> emptied = lines;
            emptied[l].clear();
            add(l, "emptied", emptied);
        }
        if (l + 1 < lines.size()) {
            std::vector<std::string> swapped = lines;
            std::swap(swapped[l], swapped[l + 1]);
            add(l, "swapped with the next", swapped);
        }
    }
}

}  // namespace mutations
