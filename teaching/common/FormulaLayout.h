#pragma once
// Formula: a small layout of mathematical formulas for the teaching pictures, so that every formula
// picture of the program has the same letters, sizes and brackets. A formula is a row of items on a
// common baseline: italic variables, upright text (digits, operators, words), sub- and superscripts
// of the item before, a sum sign with its limits, fractions, groups and matrices between
// delimiters that grow with their contents ("[ ]", "( )", "| |"). It is measured before it is drawn,
// so a picture can centre it:
//
//     Formula f(20);
//     f.Var("K").Sub("ij").Text(" = ").Sum("g", "").Var("B").SubSup("i", "T").Var("D").Var("B").Sub("j")
//      .Group(Formula(20).Var("J"), '|', '|').Var("W").Sub("g");
//     f.Draw(painter, QPointF((width - f.Width()) / 2, height / 2 + f.Ascent() / 2));
//
// Sizes are pixel sizes of the base font; scripts are two thirds of it. Letters are DejaVu Serif
// (italic for variables); the picture decides colour and anti-aliasing through the painter.
#include <QChar>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

class Formula {
public:
    explicit Formula(double size = 18.0);
    Formula(const Formula&);
    Formula& operator=(const Formula&);
    ~Formula();

    Formula& Var(const QString& letters);  // italic
    Formula& Text(const QString& text);    // upright
    Formula& Sub(const QString& script);   // subscript of the item before
    Formula& Sup(const QString& script);   // superscript of the item before
    Formula& SubSup(const QString& sub, const QString& sup);
    // Room for a one-digit sub- or superscript that a dialog writes later: measured as a digit,
    // drawn as nothing, and reported by Draw in the order the slots were added.
    Formula& SubSlot();
    Formula& SupSlot();
    Formula& Sum(const QString& lower, const QString& upper);
    Formula& Frac(const Formula& numerator, const Formula& denominator);
    // Inner between delimiters ('[' ']', '(' ')', '|' '|'; 0 for none) as tall as its contents.
    Formula& Group(const Formula& inner, QChar open, QChar close);
    // Cells by rows, columns centred, between delimiters.
    Formula& Matrix(const std::vector<std::vector<Formula>>& rows, QChar open, QChar close);
    Formula& Gap(double pixels);
    // The items of another formula appended to this one.
    Formula& Append(const Formula& other);

    double Width() const;
    double Ascent() const;   // above the baseline
    double Descent() const;  // below the baseline
    double Height() const { return Ascent() + Descent(); }
    // Draws with the painter's pen colour; baselineLeft is the left end of the baseline.
    // slotBoxes, when given, receives the box of every slot (nested formulas included).
    void Draw(QPainter& painter, QPointF baselineLeft, std::vector<QRectF>* slotBoxes = nullptr) const;
    // Draws the formula centred in rect.
    void DrawCentred(QPainter& painter, const QRectF& rect, std::vector<QRectF>* slotBoxes = nullptr) const;

    // Delimiter drawn from top to bottom at x (the side it opens to follows the character).
    static void DrawDelimiter(QPainter& painter, QChar delimiter, double x, double top, double bottom,
                              double size);
    static double DelimiterWidth(QChar delimiter, double size);

private:
    struct Item;
    double m_size;
    std::vector<std::unique_ptr<Item>> m_items;
};
