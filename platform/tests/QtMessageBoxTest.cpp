// The Qt message box: the original's buttons, default button and return codes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/QtMessageBox.h"
#include "platform/testing/GuiTest.h"

namespace {

using namespace platform;

struct BoxCase {
    unsigned style;
    QMessageBox::StandardButton press;  // NoButton: Escape
    int expected;
};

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
        guitest::WhenModal([&](QWidget& modal) {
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
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        EXPECT_EQ(box.icon(), QMessageBox::Question);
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

}  // namespace
