// The picture files: the kinds by name, the extension a save dialog's type adds, the sizes of the
// three outputs, and a picture that cannot be written whole (no folder, a full disk) leaving no file
// and the earlier file as it was. The picture: a white area of 200 x 100 units with a black square
// over its left half's middle (units 50 to 100 across, 25 to 75 down).
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>

#include "platform/MessageBox.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/PictureOptionsDlg.h"
#include "platform/qt/PictureWriter.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/WriteFaults.h"

namespace {

using platform::PictureFormat;

void Square(QPainter& painter) {
    painter.fillRect(QRectF(0, 0, 200, 100), Qt::white);
    painter.fillRect(QRectF(50, 25, 50, 50), Qt::black);
}

TEST(PictureWriter, KindsByNameAndByWord) {
    const struct {
        const char* name;
        bool known;
        PictureFormat kind;
    } cases[] = {
        {"a.png", true, PictureFormat::Png},     {"/x/b.SVG", true, PictureFormat::Svg},
        {"c.d/e.Pdf", true, PictureFormat::Pdf}, {"f.jpg", false, PictureFormat::Png},
        {"png", false, PictureFormat::Png},      {"c.d/sin-extension", false, PictureFormat::Png},
    };
    for (const auto& c : cases) {
        PictureFormat kind = PictureFormat::Png;
        EXPECT_EQ(platform::PictureFormatOfName(c.name, kind), c.known) << c.name;
        if (c.known) {
            EXPECT_EQ(kind, c.kind) << c.name;
        }
    }
    PictureFormat kind = PictureFormat::Png;
    EXPECT_TRUE(platform::PictureFormatOfWord("SVG", kind));
    EXPECT_EQ(kind, PictureFormat::Svg);
    EXPECT_FALSE(platform::PictureFormatOfWord("eps", kind));
}

TEST(PictureWriter, SaveDialogTypeAddsItsExtension) {
    const struct {
        const char* name;
        const char* filter;
        const char* expected;
    } cases[] = {
        {"/t/placa", "Imagen PNG (*.png)", "/t/placa.png"},
        {"/t/placa.PNG", "Imagen PNG (*.png)", "/t/placa.PNG"},
        {"/t/placa.svg", "Imagen PNG (*.png)", "/t/placa.svg.png"},
        {"/t/r", "Resultados para ParaView (*.vtu *.pvd)", "/t/r.vtu"},
        {"/t/r.pvd", "Resultados para ParaView (*.vtu *.pvd)", "/t/r.pvd"},
        {"/t/r", "Todos los archivos (*)", "/t/r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WithFilterExtension(c.name, QString::fromUtf8(c.filter)), c.expected) << c.name;
}

TEST(PictureWriter, PngSvgAndPdfHoldThePicture) {
    const platform::PicturePainter paint = Square;
    // PNG: twice the area unless a size is asked; the picture fitted into it, one scale both ways.
    QImage twice =
        QImage::fromData(platform::PictureBytes({PictureFormat::Png, QSize(200, 100), {}}, paint), "PNG");
    ASSERT_EQ(twice.size(), QSize(400, 200));
    EXPECT_LT(guitest::Lightness(twice.pixelColor(150, 100)), 5);  // the square's centre (75, 50) x 2
    EXPECT_GT(guitest::Lightness(twice.pixelColor(300, 100)), 95);
    QImage asked = QImage::fromData(
        platform::PictureBytes({PictureFormat::Png, QSize(200, 100), QSize(100, 100)}, paint), "PNG");
    ASSERT_EQ(asked.size(), QSize(100, 100));
    // Half scale, centred: the 100 x 50 picture from y 25; the square's centre at (37, 50).
    EXPECT_LT(guitest::Lightness(asked.pixelColor(37, 50)), 5);
    EXPECT_GT(guitest::Lightness(asked.pixelColor(37, 10)), 95);
    // SVG: its view box is the area, and Qt SVG draws the square where it was.
    const QByteArray svg = platform::PictureBytes({PictureFormat::Svg, QSize(200, 100), {}}, paint);
    EXPECT_NE(svg.indexOf("viewBox=\"0 0 200 100\""), -1) << svg.left(400).toStdString();
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(200, 100, QImage::Format_RGB32);
    drawn.fill(Qt::red);
    {
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    EXPECT_LT(guitest::Lightness(drawn.pixelColor(75, 50)), 5);
    EXPECT_GT(guitest::Lightness(drawn.pixelColor(150, 50)), 95);
    // PDF: one page of the picture's size at 96 units per inch, 150 x 75 points.
    const QByteArray pdf = platform::PictureBytes({PictureFormat::Pdf, QSize(200, 100), {}}, paint);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    const qsizetype box = pdf.indexOf("/MediaBox");
    ASSERT_NE(box, -1);
    EXPECT_TRUE(
        QString::fromLatin1(pdf.mid(box, 40))
            .contains(QRegularExpression(QStringLiteral("^/MediaBox \\[0 0 150(\\.0+)? 75(\\.0+)?\\]"))))
        << pdf.mid(box, 40).toStdString();
}

TEST(PictureWriter, AFileThatCannotBeWrittenWholeLeavesNothing) {
    testsupport::TempFolder folder;
    int error = 0;
    const std::string missing = (folder / "no-such-folder" / "a.png").string();
    EXPECT_FALSE(platform::WritePicture(missing, {PictureFormat::Png, QSize(200, 100), {}}, Square, error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_TRUE(folder.Names().empty());

    // A full disk: every file may hold 100 bytes, less than any of the pictures.
    const std::string path = (folder / "a.svg").string();
    testsupport::WriteFile(path, "earlier");
    for (PictureFormat kind : {PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf}) {
        const int status = writefaults::RunWithFault(
            writefaults::Fault::DiskFull,
            [&] {
                int code = 0;
                const bool written = platform::WritePicture(path, {kind, QSize(200, 100), {}}, Square, code);
                return !written && code == EFBIG ? 0 : 1;
            },
            100);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(testsupport::ReadFile(path), "earlier");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.svg"});
    }
}

// The options asked after a picture's name: the size offered and the background, each in its field;
// a size out of range is refused with a box, and the dialog stays.
TEST(PictureOptionsDlg, OffersTheSizeAndTakesTheAnswer) {
    platform::ScriptedMessageBox boxes;
    platform::CPictureOptionsDlg dialog(PictureFormat::Png, QSize(1800, 1440));
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(dialog.GetDlgItemText(platform::CPictureOptionsDlg::IDC_WIDTH), "1800");
        EXPECT_EQ(dialog.GetDlgItemText(platform::CPictureOptionsDlg::IDC_HEIGHT), "1440");
        guitest::SavePng(guitest::Render(dialog), "picture_options");
        dialog.SetDlgItemText(platform::CPictureOptionsDlg::IDC_WIDTH, "5");
        guitest::ClickControl(dialog, platform::IDOK);
        EXPECT_TRUE(dialog.isVisible());
        dialog.SetDlgItemText(platform::CPictureOptionsDlg::IDC_WIDTH, "1024");
        dialog.CheckDlgButton(platform::CPictureOptionsDlg::IDC_WHITE, 1);
        guitest::ClickControl(dialog, platform::IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.m_nWidth, 1024);
    EXPECT_EQ(dialog.m_nHeight, 1440);
    EXPECT_EQ(dialog.m_bWhite, 1);
    EXPECT_EQ(boxes.texts().size(), 1u);
}

// For SVG and PDF the size is the drawing's own: the fields are off.
TEST(PictureOptionsDlg, VectorKindsHaveNoPixelSize) {
    platform::CPictureOptionsDlg dialog(PictureFormat::Svg, QSize(1800, 1440));
    guitest::WhenModal([&](QWidget&) {
        EXPECT_FALSE(dialog.DlgItem<QWidget>(platform::CPictureOptionsDlg::IDC_WIDTH)->isEnabled());
        EXPECT_FALSE(dialog.DlgItem<QWidget>(platform::CPictureOptionsDlg::IDC_HEIGHT)->isEnabled());
        guitest::ClickControl(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
}

}  // namespace
