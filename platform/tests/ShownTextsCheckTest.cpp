// The check every GUI test program runs on each window it shows: a text cut in a label, a button or the
// title bar fails the test that showed the window; a window whose texts fit passes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "platform/testing/GuiTest.h"

namespace {

// A dialog of the given width with one label and one button, shown and left to settle.
void ShowDialog(int width, const char* label, const char* button, const char* title) {
    QDialog dialog;
    dialog.setWindowTitle(QString::fromUtf8(title));
    dialog.resize(width, 80);
    auto* text = new QLabel(QString::fromUtf8(label), &dialog);
    text->setGeometry(10, 10, width - 20, 20);
    auto* push = new QPushButton(QString::fromUtf8(button), &dialog);
    push->setGeometry(10, 40, 80, 28);
    dialog.show();
    guitest::Settle();
}

TEST(ShownTextsCheck, AWindowWhoseTextsFitPasses) { ShowDialog(400, "Nodo", "Aceptar", "Datos"); }

TEST(ShownTextsCheck, ACutTextFailsTheTestThatShowsIt) {
    const struct {
        int width;
        const char* label;
        const char* button;
        const char* title;
        const char* cut;
    } cases[] = {
        {200, "Temperatura y flujo repartidos sobre un lado del elemento", "Aceptar", "Datos", "repartidos"},
        {400, "Nodo", "Temperatura y flujo repartidos", "Datos", "Temperatura y flujo"},
        {150, "Nodo", "Aceptar", "Imposición de las condiciones de contorno", "title Imposición"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        static int width;
        static const char *label, *button, *title;
        width = c.width;
        label = c.label;
        button = c.button;
        title = c.title;
        EXPECT_NONFATAL_FAILURE(ShowDialog(width, label, button, title), c.cut);
    }
}

}  // namespace
