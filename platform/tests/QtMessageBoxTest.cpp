// The Qt message box: the original's buttons, default button and return codes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "platform/StringTable.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TextFit.h"

namespace {

using namespace platform;

// Opens real Qt boxes through QtMessageBox::Show and checks the code it returns, the box's
// properties and how long texts are drawn. Show does not return until the box is closed, so every
// test first hands guitest::WhenModal a function that inspects the box and then closes it by a
// button, a key or close(). Checks on the box therefore stand inside that function, and checks on
// the answer stand after or around Show.
struct BoxCase {
    unsigned style;
    QMessageBox::StandardButton press;  // NoButton: Escape
    int expected;
};

// Escape has to give a code even where there is no Cancel button: IDOK when OK is the only button,
// and IDNO for a Yes/No box.
const BoxCase kCases[] = {
    {MB_OK, QMessageBox::Ok, IDOK},
    {MB_OK, QMessageBox::NoButton, IDOK},
    {MB_OKCANCEL, QMessageBox::Ok, IDOK},
    {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
    {MB_OKCANCEL, QMessageBox::NoButton, IDCANCEL},
    {MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes, IDYES},
    {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO},
    {MB_YESNO | MB_ICONQUESTION, QMessageBox::NoButton, IDNO},
};

TEST(QtMessageBox, AnswersWithTheOriginalCodes) {
    QtMessageBox service;
    for (const BoxCase& c : kCases) {
        // Registered before Show is called, since the call below blocks and nothing after it could
        // press a button.
        guitest::WhenModal([&](QWidget& modal) {
            // The cast is unchecked: it relies on the modal window being the QMessageBox that the
            // service opens.
            auto& box = static_cast<QMessageBox&>(modal);
            if (c.press == QMessageBox::NoButton)
                guitest::PressKey(box, Qt::Key_Escape);
            else
                box.button(c.press)->click();
        });
        EXPECT_EQ(service.Show("Texto", "Quorl", c.style), c.expected)
            << "style " << c.style << " press " << c.press;
    }
}

TEST(QtMessageBox, DefaultButtonIconAndPlainText) {
    QtMessageBox service;
    guitest::WhenModal([](QWidget& modal) {
        auto& box = static_cast<QMessageBox&>(modal);
        // The second button of a Yes/No box is No, which is what MB_DEFBUTTON2 must select.
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        // The tags must show as typed. Left to guess the format, Qt would take such a text for
        // rich text and swallow them.
        EXPECT_EQ(box.text(), QStringLiteral("<b>archivo</b>.tkq ?"));
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("TK-Quorl"));
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
        box.defaultButton()->click();
    });
    EXPECT_EQ(service.Show("<b>archivo</b>.tkq ?", "TK-Quorl",
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TASKMODAL),
              IDNO);
}

// Boxes with long texts, as the programs raise them: an export that fails on a long path with the
// system's reason, the export warnings, a refused point-flux line in Quorl and in PreQuorl, and the
// file and mesh errors of the other two programs. Each
// is rendered; every text shows whole, and the message is drawn (pixels darker than the box).
// The text with its two "%d" filled in.
std::string WithNodes(std::string text, int a, int b) {
    // Each pass fills the first "%d" still left, so a goes into the first and b into the second:
    // 12 and 1047 replace them in reading order. A text with fewer places is left as it is once
    // they run out.
    for (int n : {a, b})
        if (const size_t at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(n));
    return text;
}

TEST(QtMessageBox, LongTextsShowWhole) {
    // The path has no spaces, which makes it a hard text to wrap inside a box.
    const std::string longPath =
        "/home/estudiante/Documentos/asignaturas/transmision-de-calor/practicas/segunda-entrega/"
        "placa-con-aletas-y-conveccion-en-el-borde-superior.dat";
    struct TextCase {
        const char* name;
        std::string text;
        unsigned style;
    };
    const TextCase kTexts[] = {
        {"export-failed", LoadString(812) + longPath + "\nPermiso denegado", MB_OK | MB_ICONEXCLAMATION},
        {"export-rounding", LoadString(816), MB_OK | MB_ICONEXCLAMATION},
        {"export-same-point", WithNodes(LoadString(817), 12, 1047), MB_OK | MB_ICONEXCLAMATION},
        {"read-flux-order", WithNodes(LoadString(819), 1047, 1203) + LoadString(159) + "1260",
         MB_OK | MB_ICONEXCLAMATION},
        {"pre-flux-twice",
         longPath + ":\n\nError en la lectura de los flujos puntuales en línea nº 1260\nEl flujo puntual del "
                    "nodo 1047 está repetido: cada nodo figura una sola vez.",
         MB_OK | MB_ICONEXCLAMATION},
        {"pre-node-twice", "El elemento repite el nodo 12.", MB_OK | MB_ICONEXCLAMATION},
        {"not-a-file", "No es un archivo normal.", MB_OK | MB_ICONEXCLAMATION},
        {"post-coincident", "Puntos coincidentes\npuntos nº 12 y 1047.", MB_OK | MB_ICONEXCLAMATION},
    };
    QtMessageBox service;
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        // Set from inside the box's function. Without it, a box that never came up would skip
        // every check in there and the case would still pass.
        bool shown = false;
        guitest::WhenModal([&](QWidget& modal) {
            shown = true;
            guitest::Settle();
            const QImage image = guitest::Render(modal);
            guitest::SavePng(image, QStringLiteral("message-box-%1").arg(QString::fromLatin1(c.name)));
            // Adds one failure per text that is cut, so a single run names them all.
            for (const std::string& text : guitest::TextsThatDoNotFit(modal)) ADD_FAILURE() << text;
            auto* label = modal.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // The label's rectangle is moved into the box's coordinates, because the image is of
            // the whole box. Counting there alone keeps the icon and the buttons from passing for
            // the message.
            EXPECT_GT(guitest::DarkPixels(image, QRect(label->mapTo(&modal, QPoint(0, 0)), label->size())),
                      50);
            // Ends the blocked Show; its answer is not looked at in this test.
            modal.close();
        });
        service.Show(c.text, "TK-Quorl", c.style);
        EXPECT_TRUE(shown);
    }
}

}  // namespace
