// The programs' Spanish beyond their own texts: the message boxes' buttons whatever Qt's translation,
// and Qt's own titles once the system's Spanish translation is installed (silently none without it).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtTranslation.h"
#include "platform/testing/GuiTest.h"

namespace {

using namespace platform;

// Removes what InstallQtTranslation put in, so that later tests see Qt's built-in texts again.
void RemoveTranslations() {
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

QStringList Captions(QMessageBox& box) {
    QStringList captions;
    for (QAbstractButton* b : box.buttons()) captions << b->text();
    captions.sort();
    return captions;
}

TEST(QtTranslation, MessageBoxButtonsAreSpanish) {
    QtMessageBox service;
    const struct {
        unsigned style;
        QStringList captions;  // sorted
    } cases[] = {
        {MB_OK, {QStringLiteral("Aceptar")}},
        {MB_OKCANCEL, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}},
        {MB_YESNO, {QStringLiteral("No"), QStringLiteral("Sí")}},
        {MB_YESNOCANCEL, {QStringLiteral("Cancelar"), QStringLiteral("No"), QStringLiteral("Sí")}},
    };
    for (const auto& c : cases) {
        QStringList seen;
        guitest::WhenModal([&](QWidget& modal) {
            auto& box = static_cast<QMessageBox&>(modal);
            seen = Captions(box);
            box.buttons().front()->click();
        });
        service.Show("Texto", "Quorl", c.style);
        EXPECT_EQ(seen, c.captions) << c.style;
    }
}

TEST(QtTranslation, CommonDialogTitlesAreSpanishWithTheTranslation) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_es.qm")))
        GTEST_SKIP() << "Qt's Spanish translation (qt6-translations-l10n) is not installed";
    ASSERT_TRUE(InstallQtTranslation(*qApp));
    QColorDialog colour;
    EXPECT_EQ(colour.windowTitle(), QStringLiteral("Selecciona color"));
    EXPECT_EQ(QFileDialog::tr("Save As"), QStringLiteral("Guardar como"));
    EXPECT_EQ(QFileDialog::tr("Open"), QStringLiteral("Abrir"));
    // Qt's own boxes too: a standard button worded by Qt.
    QMessageBox box;
    EXPECT_NE(box.addButton(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    RemoveTranslations();
}

TEST(QtTranslation, MissingTranslationKeepsQtsTexts) {
    QTemporaryDir empty;
    EXPECT_FALSE(InstallQtTranslation(*qApp, empty.path()));
    QColorDialog colour;
    EXPECT_EQ(colour.windowTitle(), QStringLiteral("Select Color"));
    RemoveTranslations();
}

}  // namespace
