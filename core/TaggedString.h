#pragma once
// CTaggedString: the text type of the three programs, a UTF-8 text with the number of decimals used
// when a real number is appended (2 unless set). It also splits its text into tokens the way the C
// token splitter does (runs of separators separate, leading and trailing separators give no empty
// token), which is how the project-file readers take lines apart.
//
// Formatting and parsing always use the C numeric conventions (a decimal point), whatever the user's
// locale, and texts grow as needed: nothing is cut at a buffer size.
#include <string>

class CTaggedString {
public:
    CTaggedString();
    CTaggedString(const char* text);            // NOLINT: a text converts implicitly, as a string would
    CTaggedString(const std::string& text);     // NOLINT
    explicit CTaggedString(unsigned stringId);  // the string-table text of that id (empty if none)
    CTaggedString(const CTaggedString& other) = default;
    ~CTaggedString() = default;

    // A plain text replaces the text and keeps the decimals; a tagged string copies both.
    CTaggedString& operator=(const std::string& text);
    CTaggedString& operator=(const char* text);
    CTaggedString& operator=(const CTaggedString& other) = default;

    static int DefaultDecimals() { return 2; }

    // Formats printf-style and appends; returns the number of characters formatted. The format is
    // always a literal of the program, never outside text.
    int AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Appends value in fixed notation with n decimals (the string's own when n < 0); returns the
    // number of characters appended.
    int AppendValue(double value, int n);
    // Appends outside text as it stands.
    void AppendText(const std::string& text) { m_Text += text; }

    // The n-th token (1-based); empty for n < 1 or a missing token. The text is not changed.
    CTaggedString GetToken(int n, const char* separators) const;
    // The C conversions of that token: 0 / 0.0 when it is missing or has no leading number.
    int GetTokenInt(int n, const char* separators) const;
    double GetTokenDouble(int n, const char* separators) const;
    // GetTokenInt of tokens 1 .. count into values[0 .. count - 1], the line read once.
    void GetTokenInts(const char* separators, int* values, int count) const;

    const std::string& Text() const { return m_Text; }
    const char* c_str() const { return m_Text.c_str(); }
    operator const std::string&() const { return m_Text; }  // NOLINT
    bool IsEmpty() const { return m_Text.empty(); }
    int GetLength() const { return static_cast<int>(m_Text.size()); }
    void Empty() { m_Text.clear(); }

    int GetDecimals() const { return m_nDecimals; }
    void SetDecimals(int decimals) { m_nDecimals = decimals; }

    bool operator==(const CTaggedString& other) const { return m_Text == other.m_Text; }
    bool operator==(const char* text) const { return m_Text == text; }

private:
    std::string m_Text;
    int m_nDecimals;
};

// Formats printf-style and shows the result in a message box with an OK button and no icon, captioned
// with the program's title; returns the number of characters formatted.
int MessageF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives the core's programmer diagnostics and shows, logs and stores nothing.
void TraceMessage(const char* text);

// Shows the string-table text of id in a plain message box (OK, no icon); returns the box's answer.
int ShowMessage(unsigned stringId);
