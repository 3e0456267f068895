#include "platform/qt/DialogTemplate.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
// The width of the condensed DejaVu face relative to the regular one (317 against 353 pixels for
// the 52 letters at 11 pixels: 90 %).
constexpr int kCondensedStretch = 90;
}  // namespace

QFont TemplateFont(const char* face, int points) {
    QFont font;
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // The original dialog face is a narrow sans serif whose 8-point base units are 6 x 13 pixels at
    // 96 dots per inch; the condensed DejaVu face has the same base units, so layouts and fixed-size
    // pictures keep their relation to the text. Where only the regular DejaVu face is installed (the
    // one font package the build asks for), it is narrowed to the condensed proportions instead:
    // otherwise its base units grow to 7 x 13 and every dialog, and the text in its fixed-size
    // pictures, would come out a sixth wider.
    const bool namedFace =
        face && std::strcmp(face, "MS Sans Serif") != 0 && std::strcmp(face, "MS Shell Dlg") != 0;
    const QString named = namedFace ? QString::fromUtf8(face) : QString();
    const QString condensed = QStringLiteral("DejaVu Sans Condensed");
    const bool hasCondensed = !gui || QFontDatabase::hasFamily(condensed);
    QStringList families;
    if (namedFace)
        families << named;
    families << (hasCondensed ? condensed : QStringLiteral("DejaVu Sans")) << QStringLiteral("Sans Serif");
    font.setFamilies(families);
    if (!hasCondensed && (!namedFace || !QFontDatabase::hasFamily(named)))
        font.setStretch(kCondensedStretch);
    font.setStyleHint(QFont::SansSerif);
    int dpi = 96;
    if (gui && QGuiApplication::primaryScreen())
        dpi = static_cast<int>(QGuiApplication::primaryScreen()->logicalDotsPerInchY() + 0.5);
    // A point size is the height of the characters without their internal leading, as the original
    // asked for it (a negative height), rounded to whole pixels.
    font.setPixelSize(std::max(1, MulDiv(points > 0 ? points : 8, dpi, 72)));
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogBaseUnits units;
    units.cx = std::max(1, (width / 26 + 1) / 2);
    units.cy = std::max(1, metrics.height());
    return units;
}

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return 0;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

QRect MapDialogRect(const QRect& units, const DialogBaseUnits& base) {
    return {MulDiv(units.x(), base.cx, 4), MulDiv(units.y(), base.cy, 8), MulDiv(units.width(), base.cx, 4),
            MulDiv(units.height(), base.cy, 8)};
}

}  // namespace platform
