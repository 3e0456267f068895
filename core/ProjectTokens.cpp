/*
 * Turns an element line into its numbers and element type, and reads the real tokens that the
 * header's from_chars path declines. ReadElementLine tries the one-pass PlainWholeNumbers first
 * and splits the line into tokens only when that refuses it.
 */
#include "core/ProjectTokens.h"

#include <cstdlib>
#include <string>

#include "core/CLocale.h"
#include "core/ElementTypes.h"

bool CProjectTokens::ParseAsC(std::string_view token, double& value) {
    char small[64];
    std::string large;
    const char* text = small;
    // strtod needs a terminating null, which a view into the line lacks; up to 63 characters fit
    // the stack copy.
    if (token.size() < sizeof small) {
        token.copy(small, token.size());
        small[token.size()] = '\0';
    } else {
        large.assign(token);
        text = large.c_str();
    }
    char* end = nullptr;
    value = strtod_l(text, &end, core::CLocale());
    // A missing token still reads 0 (a short record is judged by its section); a token with more
    // than a number ("12abc") is no number.
    return std::isfinite(value) && (token.empty() || *end == '\0' || *end == '\r');
}

int core::ElementTypeOfNodeCount(int count) {
    switch (count) {
        case 3:
            return kElemTri3;
        case 4:
            return kElemQu4;
        case 6:
            return kElemTri6;
        case 8:
            return kElemQu8;
        case 9:
            return kElemQu9;
        default:
            return 0;
    }
}

int core::ReadElementLine(std::string_view line, int* values, int& nodes) {
    nodes = 0;
    int tokenCount = 0;
    // A refusal can leave values partly filled; the split starts again from token 1.
    if (!PlainWholeNumbers(line, values, tokenCount)) {
        const CProjectTokens tokens(line);
        tokenCount = tokens.Count();
        // Checked before the loop, whose writes would otherwise run past values.
        if (tokenCount > CProjectTokens::kMaxTokens)
            return 0;
        for (int n = 1; n <= tokenCount; ++n)
            if (!tokens.IntegerValue(n, values[n]))
                return 0;
    }
    // For "1 7 4 5 6 0 0" the count stops at 3, and the zeros left are accepted as padding.
    int count = 0;
    while (count + 3 <= tokenCount && values[count + 3] != 0) ++count;
    const int type = ElementTypeOfNodeCount(count);
    for (int n = count + 3; n <= tokenCount; ++n)
        if (values[n] != 0)
            return 0;
    if (type == 0)
        return 0;
    nodes = count;
    return type;
}
