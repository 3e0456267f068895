// The common dialogs' conversions: the string tables' file filters as Qt's name filters, and the font
// dialog's answer made into a stored font description; the file dialog's columns.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>

#include "platform/qt/CommonDialogs.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"

namespace {

using platform::ChosenFontDescription;
using platform::FontForDialog;
using platform::QtNameFilters;

TEST(CommonDialogs, FiltersOfTheStringTablesBecomeQtsNameFilters) {
    const struct {
        const char* filter;
        const char* expected;
    } cases[] = {
        // Blanks around the patterns, as the save dialog's filter has them.
        {"Formato Tovrin 2D (*.dat)| *.dat |Ascii (*.asc)| *.asc ||",
         "Formato Tovrin 2D (*.dat) (*.dat);;Ascii (*.asc) (*.asc)"},
        // A program filter also lets files without an extension through.
        {"Programas (*.exe)|*.exe||", "Programas (*.exe) (*.exe *)"},
        {"Proyectos|*.tkq;*.TKQ||", "Proyectos (*.tkq *.TKQ)"},
        // The text after the empty entry is not a filter.
        {"Todos|*.*|| ignored|*.x|", "Todos (*.*)"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QtNameFilters(c.filter).toStdString(), c.expected) << c.filter;
}

// A description whose face is not installed and whose height is a cell height: the dialog opens
// on the font drawn with it, in points, and only what the user changed is taken from the answer.
TEST(CommonDialogs, FontDialogAnswerKeepsWhatTheUserLeftAlone) {
    FontDescription stored;
    stored.faceName = "Arial";
    stored.height = 14;
    stored.width = 6;
    stored.weight = 400;
    const QFont shown = FontForDialog(stored);
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    EXPECT_DOUBLE_EQ(shown.pointSizeF(), MakeFont(stored).pixelSize() * 72.0 / dpi);

    const FontDescription same = ChosenFontDescription(stored, shown, shown);
    EXPECT_EQ(same.faceName, "Arial");
    EXPECT_EQ(same.height, 14);
    EXPECT_EQ(same.width, 6);
    EXPECT_EQ(same.weight, 400);

    QFont larger = shown;
    larger.setPointSizeF(18.0);
    larger.setBold(true);
    const FontDescription changed = ChosenFontDescription(stored, shown, larger);
    EXPECT_EQ(changed.faceName, "Arial") << "the face was not changed";
    EXPECT_EQ(changed.height, -qRound(18.0 * dpi / 72.0));
    EXPECT_EQ(changed.width, 0) << "a new size drops the old width";
    EXPECT_EQ(changed.weight, QFont::Bold);
    EXPECT_EQ(changed.italic, 0);
}

// The file dialog's detail view shows every entry whole: a name, a size ("457 bytes") and a date
// that its first columns cut ("457...tes", "24 Dec...:57:01") once the folder has been read.
TEST(CommonDialogs, TheFileDialogsColumnsShowTheirEntriesWhole) {
    testsupport::TempFolder folder;
    for (const char* name : {"qu8_flujo_lateral_con_un_nombre_largo.tkq", "placa.tkq"}) {
        QFile file(QString::fromStdString((folder.Path() / name).string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(457, 'x'));
    }
    std::vector<std::string> cut;
    bool loaded = false;
    guitest::WhenModal([&](QWidget& modal) {
        auto* view = modal.findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* model = modal.findChild<QFileSystemModel*>();
        ASSERT_TRUE(view && model);
        // The folder is read on a thread of its own: the check waits for its rows, never for a time.
        loaded = QTest::qWaitFor(
            [&] {
                const QModelIndex root = view->rootIndex();
                return model->rowCount(root) == 2 &&
                       !model->data(model->index(0, 3, root)).toString().isEmpty();
            },
            10000);
        guitest::Settle();
        // What each entry needs, as the view's delegate measures it in the view's font and icon size.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        option.decorationSize = view->iconSize();
        option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        const QModelIndex root = view->rootIndex();
        for (int c = 0; c < view->header()->count(); ++c) {
            if (view->isColumnHidden(c))
                continue;
            for (int r = 0; r < model->rowCount(root); ++r) {
                const QModelIndex index = model->index(r, c, root);
                const int needed = view->itemDelegateForIndex(index)->sizeHint(option, index).width();
                if (view->columnWidth(c) < needed)
                    cut.push_back(model->data(index).toString().toStdString() + ": " +
                                  std::to_string(view->columnWidth(c)) + " of " + std::to_string(needed));
            }
        }
        guitest::SavePng(guitest::Render(modal), "file-dialog-columns");
        static_cast<QDialog&>(modal).reject();
    });
    platform::AskOpenFileName(nullptr, QStringLiteral("Abrir"),
                              QString::fromStdString(folder.Path().string()), QStringLiteral("Todos (*)"));
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(cut.empty()) << cut.front();
}

}  // namespace
