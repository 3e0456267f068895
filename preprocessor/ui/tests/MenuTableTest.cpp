// PreQuorl's menu, keys and tool bars against the program's tables: every entry's path, id, keys and
// prompt, and the buttons of the three bars in order. The expected rows are the menu as the program
// has always had it (with the picture export and the import of Gmsh meshes and its boundaries added),
// written out here by hand.
#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

#include "platform/StringTable.h"
#include "platform/qt/Commands.h"
#include "platform/qt/Help.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/MailCommand.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/ui/EditBar.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/tests/AppFixture.h"

namespace {

using Frame = AppFixture;

// A row with id 0 stands for a separator: its path ends in "/-", it has no prompt, and only the
// path is compared. Rows are matched to the menu by position, so a new entry goes here at the very
// place where the menu shows it.
struct MenuRow {
    // The texts from the menu bar down, joined by '/', with their ampersands, then a tab and the
    // keys. A '/' inside a text is not escaped (see "&Convección/Radiación"), so a path may be
    // compared whole but not split.
    const char* path;
    unsigned id;
    // The whole string of the table: the status bar's text and, after a line break, a second text
    // where there is one. Null asks only that the table's string is not empty.
    const char* prompt;
};

// The order is the one Walk gives: the entries of a submenu stand where the submenu hangs, and the
// submenu itself has no row. "&Auxiliares" thus shows only as a part of the paths of its four
// entries.
const MenuRow kMenuRows[] = {
    {"&Archivo/&Nuevo\tCtrl+N", 57600, "Crea un problema nuevo\nNuevo"},
    {"&Archivo/&Abrir...\tCtrl+A", 57601, "Abre un problema existente\nAbrir"},
    {"&Archivo/&Guardar\tCtrl+G", 57603, "Guarda el problema en activo\nGuardar"},
    {"&Archivo/Guardar c&omo...", 57604, "Guarda el problema en activo con un nuevo nombre"},
    {"&Archivo/Importar malla de &Gmsh...", 32832,
     "Importa una malla de Gmsh con sus materiales y sus contornos\nImportar malla"},
    {"&Archivo/-", 0, nullptr},
    {"&Archivo/Im&primir...\tCtrl+P", 57607, "Imprime el problema\nImprimir"},
    {"&Archivo/Presentación pre&liminar", 57609,
     "Muestra el problema tal como será impreso\nPresentación preliminar"},
    {"&Archivo/&Especificar impresora", 57606, "Cambia la impresora y las opciones de impresión."},
    {"&Archivo/-", 0, nullptr},
    {"&Archivo/E&xportar imagen...", 32830, "Guarda el dibujo como imagen PNG, SVG o PDF\nExportar imagen"},
    {"&Archivo/-", 0, nullptr},
    {"&Archivo/En&viar", 57612, "Envía el problema activo por correo electrónico\nEnviar correo"},
    {"&Archivo/-", 0, nullptr},
    {"&Archivo/Archivo reciente", 57616, "Abre este problema"},
    {"&Archivo/-", 0, nullptr},
    {"&Archivo/&Salir\tAlt+F4", 57665, "Sale de la aplicación. Pregunta si quiere salvar los problemas"},
    {"&Edición/&Problema", 32799, "Edición del problerma, tipo de análisis, generación interna..."},
    {"&Edición/&Auxiliares/&Linea", 32815, "Dibuja una linea auxiliar\nAuxiliar"},
    {"&Edición/&Auxiliares/&Horizontal", 32813, "Dibuja una linea horizontal auxiliar\nHorizontal auxiliar"},
    {"&Edición/&Auxiliares/&Vertical", 32814, "Dibuja una linea vertical auxiliar\nVertical auxiliar"},
    {"&Edición/&Auxiliares/&Círculo", 32816, "Dibuja un circulo auxiliar\nCirculo auxiliar"},
    {"&Ver/&Barra de botones", 59392, "Muestra o oculta la barra de botones"},
    {"&Ver/Barra de e&dición", 32776, "Muestra o oculta la barra de edición"},
    {"&Ver/Barra de &herramientas", 32817, "Muestra o oculta la barra de herramientas"},
    {"&Ver/&Linea de estado", 59393, "Muestra o oculta la línea de estado"},
    {"&Ver/-", 0, nullptr},
    {"&Ver/&Zoom", 32769, "Ampliación de una zona de la pantalla\nZoom"},
    {"&Ver/&Restaurar Zoom", 32770, "Deshace el zoom\nRestaura zoom"},
    {"&Ver/Redib&ujar\tCtrl+R", 32804, "Redibuja la malla redimensionando la visualización\nRedibujar"},
    {"&Ver/-", 0, nullptr},
    {"&Ver/&Ejes", 32775, "Oculta o muestra los ejes coordenados\nEjes"},
    {"&Ver/Re&jilla", 32772, "Oculta o muestra la refilla de dibujo\nRejilla"},
    {"&Ver/Re&gla", 32774, "Oculta o muestra la regla de dibujo\nRegla"},
    {"&Biblioteca/&Elemento\tCtrl.+E", 32778, "Selecciona el tipo de elemento por defecto"},
    {"&Biblioteca/&Material\tCtrl.+M", 32805, "Selecciona el tipo de material por defecto"},
    {"&Herramientas/&Borrador", 32784, "Modo de borrado de objetos\nBorrar"},
    {"&Herramientas/&Nodo", 32785, "Edita la posición de un nodo\nNodo"},
    {"&Herramientas/&Elemento", 32787, "Modo de creación de elementos\nElemento"},
    {"&Herramientas/-", 0, nullptr},
    {"&Herramientas/&Flujos/&Puntual", 32790, "Modo de creación/edición de flujos puntuales\nFlujo puntual"},
    {"&Herramientas/&Flujos/Flujo y temperatura en &lado", 32791,
     "Modo de creación/edición de flujo y temperatura externa sobre un lado\nFlujo y temperatura en lado"},
    {"&Herramientas/-", 0, nullptr},
    {"&Herramientas/C&ontorno/Temperatura &Prescrita", 32794,
     "Modo de imposición de temperatura prescrita\nTemperatura prescrita"},
    {"&Herramientas/C&ontorno/Temperatura &Inicial", 32797,
     "Modo de imposición de temperatura inicial distinta de cero\nTemperatura inicial"},
    {"&Herramientas/C&ontorno/&Convección/Radiación", 32798,
     "Modo de imposición de condiciones de frontera por convección / radiación\nConvección/Radiación"},
    {"&Herramientas/C&ontorno/-", 0, nullptr},
    {"&Herramientas/C&ontorno/Contornos de la &malla...", 32833,
     "Pone una condición de contorno en un contorno o punto de la malla importada\nContornos de la malla"},
    {"&Herramientas/-", 0, nullptr},
    {"&Herramientas/&Renumeración", 32812, "Renumera elementos, nodos y materiales en la estructura"},
    {"&Opciones/&Dibujo", 32806, "Opciones de dibujo"},
    {"&Opciones/&Colores", 32807, "Cambio de colores"},
    {"&Opciones/&Fuente", 32808, "Selección de la fuente"},
    {"&Opciones/C&arpetas", 32818, "Directorio o carpeta de ejemplos del programa\nDirectorio ejemplos"},
    {"Ay&uda/&Indice", 57666, "Lista de los temas de la ayuda\nÍndice ayuda"},
    {"Ay&uda/&Uso de la ayuda", 57668, "Instrucciones sobre el uso de la ayuda\nAyuda"},
    {"Ay&uda/-", 0, nullptr},
    {"Ay&uda/&Acerca del preproceso...", 57664, nullptr},  // the prompt is the program's own text
};

// Every entry of a menu as "path/text\tkeys" with its action; a separator as "path/-"; the entries
// hidden now (the unused recent files) are left out.
void Walk(QMenu* menu, const QString& path, std::vector<std::pair<std::string, QAction*>>& rows) {
    // The recursion below appends to the same list, so the rows come out depth first, in the order
    // the menus show them.
    for (QAction* action : menu->actions()) {
        // This is the action's own flag, not whether it is on the screen, so the entries of a menu
        // that was never opened count as visible.
        if (!action->isVisible())
            continue;
        // The null action marks a separator; the test must pass such a row over before it uses the
        // action.
        if (action->isSeparator()) {
            rows.emplace_back((path + "/-").toStdString(), nullptr);
        } else if (action->menu()) {
            Walk(action->menu(), path + "/" + action->text(), rows);
        } else {
            // The keys may stand in the text after a tab or only in the action's shortcut. Keys in
            // the text win, so "&Elemento\tCtrl.+E" is compared as written; a bare "&Nuevo" with
            // the shortcut Ctrl+N would become "&Nuevo\tCtrl+N". The portable form keeps the key
            // names the same in any language.
            QString text = action->text();
            if (!text.contains('\t') && !action->shortcut().isEmpty())
                text += "\t" + action->shortcut().toString(QKeySequence::PortableText);
            rows.emplace_back((path + "/" + text).toStdString(), action);
        }
    }
}

TEST_F(Frame, MenuHasEveryEntryWithItsIdKeysAndPrompt) {
    ASSERT_TRUE(Start());
    std::vector<std::pair<std::string, QAction*>> rows;
    // Walk uses the menu without a check, so an action put straight on the menu bar, with no menu
    // under it, would break this loop.
    for (QAction* top : app->MainFrame()->menuBar()->actions()) Walk(top->menu(), top->text(), rows);
    // The loop below reads both lists with one index, so a missing or an added entry has to stop
    // the test here.
    ASSERT_EQ(rows.size(), std::size(kMenuRows));
    for (size_t k = 0; k < rows.size(); ++k) {
        const MenuRow& row = kMenuRows[k];
        SCOPED_TRACE(row.path);
        EXPECT_EQ(rows[k].first, row.path);
        if (row.id == 0)
            continue;
        // A separator where a command is expected has a null action; the test stops before asking
        // it for its id.
        ASSERT_NE(rows[k].second, nullptr);
        EXPECT_EQ(platform::CommandIdOf(rows[k].second), row.id);
        // Of the rows with an id, only 57664 has no prompt here.
        if (row.prompt) {
            EXPECT_EQ(platform::LoadString(row.id), row.prompt);
        } else {
            EXPECT_FALSE(platform::LoadString(row.id).empty());
        }
        // The status tip is the prompt up to its line break: "Deshace el zoom\nRestaura zoom"
        // gives "Deshace el zoom". Without a line break find gives npos and substr keeps the whole
        // string, as for "Opciones de dibujo".
        const std::string prompt = platform::LoadString(row.id);
        EXPECT_EQ(rows[k].second->statusTip().toStdString(), prompt.substr(0, prompt.find('\n')));
    }
    // The edit bar's lists have prompts of their own.
    EXPECT_EQ(platform::LoadString(101), "Selecciona el tipo de elemento\nTipo elemento");
    EXPECT_EQ(platform::LoadString(102), "Selecciona el material por defecto\nMaterial");
}

// No key is pressed here: the test looks for each key among the shortcuts of the action with that
// id.
TEST_F(Frame, KeysReachTheirCommands) {
    ASSERT_TRUE(Start());
    platform::CommandManager& commands = app->MainFrame()->Commands();
    struct KeyRow {
        const char* keys;
        unsigned id;
    };
    // Several keys may share an id, as Ctrl+C and Ctrl+Ins share 57634. That is why the whole list
    // of shortcuts is searched below and not just the first one.
    const KeyRow kKeys[] = {
        {"Ctrl+A", 57601},        {"Ctrl+G", 57603}, {"Ctrl+N", 57600},    {"Ctrl+P", 57607},
        {"Ctrl+E", 32778},        {"Ctrl+M", 32805}, {"Ctrl+R", 32804},    {"F1", 57670},
        {"Shift+F1", 57669},      {"Ctrl+C", 57634}, {"Ctrl+Ins", 57634},  {"Ctrl+V", 57637},
        {"Shift+Ins", 57637},     {"Ctrl+X", 57635}, {"Shift+Del", 57635}, {"Ctrl+Z", 57643},
        {"Alt+Backspace", 57643}, {"F6", 57680},     {"Shift+F6", 57681},  {"Shift+F4", 57651},
        {"Shift+F5", 57650},
    };
    for (const KeyRow& row : kKeys) {
        SCOPED_TRACE(row.keys);
        EXPECT_TRUE(
            commands.Action(row.id)->shortcuts().contains(QKeySequence(QString::fromLatin1(row.keys))));
    }
    // The editing, pane and window keys have no command: they stay disabled and do nothing.
    commands.UpdateAll();
    // These are the ids of the table above that nothing handles. The two help ids, 57669 and
    // 57670, are left out because they do answer.
    for (unsigned id : {57634u, 57635u, 57637u, 57643u, 57650u, 57651u, 57680u, 57681u})
        EXPECT_FALSE(commands.Action(id)->isEnabled()) << id;
}

TEST_F(Frame, ToolBarsHaveTheirButtonsInOrder) {
    ASSERT_TRUE(Start());
    // Turns a bar into a list of numbers: 0 for a separator, the "controlId" of a control placed
    // on the bar, else the command id of the button. Qt makes a widget for a plain button too, so
    // it is the valid property that tells a control from a button, and it has to be looked at
    // before the command id.
    const auto ids = [](QToolBar* bar) {
        std::vector<unsigned> list;
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                list.push_back(0);
            else if (auto* widget = bar->widgetForAction(action);
                     widget && widget->property("controlId").isValid())
                list.push_back(widget->property("controlId").toUInt());
            else
                list.push_back(platform::CommandIdOf(action));
        }
        return list;
    };
    CMainFrame& frame = *app->MainFrame();
    EXPECT_EQ(ids(frame.ButtonBar()),
              (std::vector<unsigned>{57600, 57601, 57603, 0, 57607, 57609, 0, 32769, 32770, 32804, 0, 32775,
                                     32772, 32774, 0, 57666, 57669}));
    // The bar begins with its two lists, the material (102) before the element type (101); these
    // are control ids, the others are command ids.
    EXPECT_EQ(ids(frame.EditBar()), (std::vector<unsigned>{102, 101, 0, 32785, 32787, 0, 32790, 32791, 0,
                                                           32794, 32797, 32798, 0, 32784}));
    EXPECT_EQ(ids(frame.ToolsBar()), (std::vector<unsigned>{32815, 0, 32813, 32814, 0, 32816}));
    EXPECT_EQ(frame.ButtonBar()->windowTitle().toStdString(), "Barra de botones");
    EXPECT_EQ(frame.EditBar()->windowTitle().toStdString(), "Barra de edición");
    // The tools bar sits in a dock, and the dock's title is the one checked.
    EXPECT_EQ(frame.ToolsBarDock()->windowTitle().toStdString(), "Herramientas");
    // The list needs a single pointer type, so the edit bar is cast to its base class.
    for (QToolBar* bar : {frame.ButtonBar(), static_cast<QToolBar*>(frame.EditBar()), frame.ToolsBar()}) {
        for (QAction* action : bar->actions()) {
            // An action for which CommandIdOf gives 0, such as a separator, needs no icon.
            if (platform::CommandIdOf(action) != 0) {
                EXPECT_FALSE(action->icon().isNull()) << platform::CommandIdOf(action);
            }
        }
    }
}

// Where the tools bar stands at the first show, by where the window stands on the screen: beside
// the window where there is room (right first), docked at its right edge where there is none; never
// over the drawing, which a mesh opened later fills.
struct ToolsBarPlace {
    const char* name;
    // The value -2 sets the window against the screen's right edge, with the free room at its
    // left.
    int left;  // the window's outer left edge, from the screen's left; -1: the window fills the width
    // The value is also the number in the saved picture's name: 0 for Right, 1 for Left, 2 for
    // Docked.
    enum { Right, Left, Docked } where;
};

const ToolsBarPlace kToolsBarPlaces[] = {
    {"room at the right", 40, ToolsBarPlace::Right},
    {"room only at the left", -2, ToolsBarPlace::Left},
    {"no room beside", -1, ToolsBarPlace::Docked},
};

// Each row is a program of its own: the window's placement is stored first, then the program
// starts, and it is destroyed before the next row.
TEST_F(Frame, ToolsBarStandsBesideTheDrawingAtTheFirstShow) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const ToolsBarPlace& c : kToolsBarPlaces) {
        SCOPED_TRACE(c.name);
        // On a screen 1920 wide the first row gives a window 960 wide at 40, which leaves 920 at
        // its right; the second one 960 wide at 960, with room only at its left; the third one
        // 1920 wide at 0, with no room on either side.
        const int width = c.left == -1 ? screen.width() : screen.width() / 2;
        const int left = c.left == -1 ? 0 : c.left == -2 ? screen.width() - width : c.left;
        // Stored before Start, because the window takes its place from the store when the program
        // starts. The screen's own corner is added, since the available area need not begin at
        // 0,0.
        store.SetInt("Window\\Left", screen.left() + left);
        store.SetInt("Window\\Top", screen.top() + 20);
        store.SetInt("Window\\Width", width);
        store.SetInt("Window\\Height", screen.height() / 2);
        ASSERT_TRUE(Start());
        guitest::Settle();
        CMainFrame& frame = *app->MainFrame();
        QDockWidget* dock = frame.ToolsBarDock();
        const QRect outer = frame.frameGeometry();
        // The view is a child widget whose own position is relative to its parent, so its corner
        // is mapped to the screen before it is compared with the outer frame.
        const QRect drawing(frame.View()->mapToGlobal(QPoint(0, 0)), frame.View()->size());
        const QRect bar = dock->frameGeometry();
        // Upright only at a side of the window; floating, its title shows whole.
        EXPECT_EQ(frame.ToolsBar()->orientation(), dock->isFloating() ? Qt::Horizontal : Qt::Vertical);
        EXPECT_FALSE(bar.intersects(drawing));
        EXPECT_TRUE(screen.contains(bar));
        switch (c.where) {
            case ToolsBarPlace::Right:
                EXPECT_TRUE(dock->isFloating());
                // QRect::right() is the last column inside the rectangle, hence the + 1: a frame
                // 960 wide at 40 ends at column 999 and the bar begins at 1000. Its top is level
                // with the drawing, not with the window's title.
                EXPECT_EQ(bar.topLeft(), QPoint(outer.right() + 1, drawing.top()));
                break;
            case ToolsBarPlace::Left:
                EXPECT_TRUE(dock->isFloating());
                // The mirror of the case above: with the frame beginning at column 960, the last
                // column of the bar is 959.
                EXPECT_EQ(bar.topRight(), QPoint(outer.left() - 1, drawing.top()));
                break;
            case ToolsBarPlace::Docked:
                EXPECT_FALSE(dock->isFloating());
                EXPECT_EQ(frame.dockWidgetArea(dock), Qt::RightDockWidgetArea);
                break;
        }
        guitest::SavePng(guitest::Render(frame), QStringLiteral("prequorl-frame-tools-bar-%1").arg(c.where));
        // The program goes before the next row writes its placement, so that the next Start builds
        // a new window from it.
        app.reset();
    }
}

TEST_F(Frame, ToolsBarDockedByTheUserStaysDocked) {
    // At this place and size a wide enough screen has room beside the window, so the first show
    // may float the bar; the test then docks it as a user would.
    store.SetInt("Window\\Left", 40);
    store.SetInt("Window\\Top", 60);
    store.SetInt("Window\\Width", 800);
    store.SetInt("Window\\Height", 600);
    ASSERT_TRUE(Start());
    guitest::Settle();
    CMainFrame& frame = *app->MainFrame();
    QDockWidget* dock = frame.ToolsBarDock();
    // Docked by the user, it stays docked at the next show.
    frame.addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->setFloating(false);
    // A second show in the same run: the placing done at the first show must not happen again and
    // undo what the user chose.
    frame.hide();
    frame.show();
    guitest::Settle();
    EXPECT_FALSE(dock->isFloating());
    EXPECT_EQ(frame.ToolsBar()->orientation(), Qt::Vertical);
    guitest::SavePng(guitest::Render(frame), "prequorl-frame-tools-bar-left");
}

// Mended: the tools bar, moved or docked by the user, came back at its first-start place at the next
// start; it stands where the user left it, floating (its outer corner where it was) or docked on the
// same side. Across two starts with one settings store, as the main window's placement is kept.
TEST_F(Frame, ToolsBarComesBackWhereTheUserLeftIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A floating case uses only the corner and a docked one only the area; the other field is a
    // filler.
    struct Case {
        const char* name;
        bool floating;
        Qt::DockWidgetArea area;
        QPoint corner;  // floating: the outer corner, from the screen's top left
    };
    // The corner lies far from the first-start place, which is beside the window. On a screen 1080
    // high it is at y = 960, while the window begins at 50 and is 500 high, so a bar put back at
    // its first place would be noticed.
    const Case cases[] = {{"FloatingBelowLeft", true, Qt::NoDockWidgetArea, {30, screen.height() - 120}},
                          {"DockedLeft", false, Qt::LeftDockWidgetArea, {}},
                          {"DockedBottom", false, Qt::BottomDockWidgetArea, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetInt("Window\\Left", screen.left() + 100);
        store.SetInt("Window\\Top", screen.top() + 50);
        store.SetInt("Window\\Width", 700);
        store.SetInt("Window\\Height", 500);
        // Without these four values the start counts as a first one. If they stayed, the place
        // left by the case before would carry over into this one.
        for (const char* value : {"ToolsFloating", "ToolsArea", "ToolsLeft", "ToolsTop"})
            store.Remove(std::string("Window\\") + value);
        ASSERT_TRUE(Start());
        guitest::Settle();
        QDockWidget* dock = app->MainFrame()->ToolsBarDock();
        if (c.floating) {
            // It floats first, because the position of a docked widget belongs to the main
            // window's layout and a move would not last.
            dock->setFloating(true);
            dock->move(screen.topLeft() + c.corner);
        } else {
            dock->setFloating(false);
            app->MainFrame()->addDockWidget(c.area, dock);
        }
        guitest::Settle();
        // The corner is read back instead of taken from the case, so the comparison after the
        // second start holds wherever the move really put the bar.
        const QPoint left = dock->frameGeometry().topLeft();
        // The bar's place has to be in the store by the end of this run, for the store is all that
        // the second start gets from it.
        app->MainFrame()->close();
        app.reset();

        ASSERT_TRUE(Start());
        guitest::Settle();
        CMainFrame& frame = *app->MainFrame();
        // The earlier pointer died with the first program, so the dock is asked for again.
        dock = frame.ToolsBarDock();
        EXPECT_EQ(dock->isFloating(), c.floating);
        if (c.floating) {
            EXPECT_EQ(dock->frameGeometry().topLeft(), left);
            EXPECT_EQ(frame.ToolsBar()->orientation(), Qt::Horizontal);
        } else {
            EXPECT_EQ(frame.dockWidgetArea(dock), c.area);
            // The bar stands upright at the left side and lies flat at the bottom.
            EXPECT_EQ(frame.ToolsBar()->orientation(),
                      c.area == Qt::LeftDockWidgetArea ? Qt::Vertical : Qt::Horizontal);
        }
        frame.close();
        app.reset();
    }
}

// A floating place left on a larger screen comes back whole on this one.
TEST_F(Frame, ToolsBarStoredOffTheScreenComesBackOnIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A stored floating place, as a program that ran before would leave it; the area 0 is
    // Qt::NoDockWidgetArea.
    store.SetInt("Window\\ToolsFloating", 1);
    store.SetInt("Window\\ToolsArea", 0);
    // 500 beyond the right and the bottom edge: on a screen of 1920 by 1080 at 0,0 the corner is
    // at 2419,1579, so no part of the bar would show there.
    store.SetInt("Window\\ToolsLeft", screen.right() + 500);
    store.SetInt("Window\\ToolsTop", screen.bottom() + 500);
    ASSERT_TRUE(Start());
    guitest::Settle();
    QDockWidget* dock = app->MainFrame()->ToolsBarDock();
    EXPECT_TRUE(dock->isFloating());
    // The whole frame has to be on the screen, not just its corner.
    EXPECT_TRUE(screen.contains(dock->frameGeometry()))
        << dock->frameGeometry().x() << "," << dock->frameGeometry().y();
}

// Each command is run twice, so a bar ends as it began and no row depends on the one before.
TEST_F(Frame, BarCommandsShowAndHideTheirBars) {
    ASSERT_TRUE(Start());
    CMainFrame& frame = *app->MainFrame();
    const platform::CommandRouter& router = frame.Router();
    struct BarRow {
        unsigned id;
        QWidget* bar;
    };
    // For the tools bar the widget to watch is its dock, which is what the command hides and
    // shows.
    const BarRow kBars[] = {{59392, frame.ButtonBar()},
                            {32776, frame.EditBar()},
                            {32817, frame.ToolsBarDock()},
                            {59393, reinterpret_cast<QWidget*>(frame.statusBar())}};
    for (const BarRow& row : kBars) {
        SCOPED_TRACE(row.id);
        // Update only asks for the command's state, and m_nCheck is its check mark; Execute is
        // what changes the bar. The mark has to follow the bar: 1 while it shows, 0 once it is
        // hidden.
        EXPECT_EQ(router.Update(row.id).m_nCheck, 1);
        ASSERT_TRUE(router.Execute(row.id));
        EXPECT_FALSE(row.bar->isVisible());
        EXPECT_EQ(router.Update(row.id).m_nCheck, 0);
        router.Execute(row.id);
        // isVisible is true only while the parents show too, so this also needs the main window to
        // be on the screen.
        EXPECT_TRUE(row.bar->isVisible());
    }
}

TEST_F(Frame, StatusBarShowsThePromptOfTheEntryUnderTheMouseElseTheIdleText) {
    ASSERT_TRUE(Start());
    CMainFrame& frame = *app->MainFrame();
    EXPECT_EQ(frame.MessagePane()->text().toStdString(), "Para ayuda, pulse F1");
    // As a menu shows it while the entry is under the mouse: the event rises from the menu bar.
    frame.Commands().Action(32804)->showStatusText(frame.menuBar());
    // Only the part before the prompt's line break shows; the second text, "Redibujar", does not.
    EXPECT_EQ(frame.MessagePane()->text().toStdString(),
              "Redibuja la malla redimensionando la visualización");
    // An empty tip is what Qt sends when the mouse leaves an entry; the frame has to answer it
    // with the idle text, not with an empty pane.
    QStatusTipEvent leave{QString()};
    QCoreApplication::sendEvent(&frame, &leave);
    EXPECT_EQ(frame.MessagePane()->text().toStdString(), "Para ayuda, pulse F1");
}

// Every prompt is read whole in the window's first size (the coordinate panes take an eighth of the
// screen each): a long one takes their room while it shows, and they come back with the idle text.
TEST_F(Frame, EveryPromptShowsWholeInTheStatusBar) {
    ASSERT_TRUE(Start());
    CMainFrame& frame = *app->MainFrame();
    frame.show();
    guitest::Settle();
    QLabel* pane = frame.MessagePane();
    // The search goes through the children at any depth, so actions that stand in no menu are
    // checked too. Those without a tip have nothing to show.
    for (QAction* action : frame.findChildren<QAction*>()) {
        if (action->statusTip().isEmpty())
            continue;
        SCOPED_TRACE(action->statusTip().toStdString());
        action->showStatusText(frame.menuBar());
        guitest::Settle();
        EXPECT_EQ(pane->text(), action->statusTip());
        // text() gives the full string even when the label cuts it off, so the comparison above
        // would not notice a pane that is too narrow. The width of the text is therefore measured
        // against the room inside the label.
        EXPECT_LE(pane->fontMetrics().horizontalAdvance(pane->text()), pane->contentsRect().width());
    }
    // The longest of them, looked at.
    frame.Commands().Action(32798)->showStatusText(frame.menuBar());
    guitest::Settle();
    EXPECT_EQ(pane->text().toStdString(),
              "Modo de imposición de condiciones de frontera por convección / radiación");
    guitest::SavePng(guitest::Render(frame), "prequorl-frame-status-convection");
    QStatusTipEvent leave{QString()};
    QCoreApplication::sendEvent(&frame, &leave);
    guitest::Settle();
    // The search finds hidden labels as well, so a coordinate pane that did not come back fails
    // the check of its visibility and not the count.
    const QList<QLabel*> labels = frame.statusBar()->findChildren<QLabel*>();
    for (QLabel* label : labels) EXPECT_TRUE(label->isVisible()) << label->text().toStdString();
    EXPECT_EQ(labels.size(), 3);
}

TEST_F(Frame, CommandsOfLaterWorkAreDisabledAndTheHelpCommandsAnswer) {
    ASSERT_TRUE(Start());
    const platform::CommandRouter& router = app->MainFrame()->Router();
    for (unsigned id :
         {57600u, 57601u, 57603u, 57604u, 57665u, 59392u, 59393u, 32776u, 32817u, 57666u, 57668u})
        EXPECT_TRUE(router.Update(id).m_bEnabled) << id;
    // The recent file entries have no file yet; a later test opens one and finds the first entry
    // enabled.
    for (unsigned id : {57616u, 57617u}) EXPECT_FALSE(router.Update(id).m_bEnabled) << id;
    // The index (57666, 57671) opens the contents, the use of help (57668) the help's page on it
    // (asking for no context), F1 (57670) the
    // main window's (resource 2: context 0x20002) and context help (57669) waits for a click, which Esc
    // takes back.
    struct HelpCommand {
        unsigned id;
        // The number is the context written in decimal: 0x20002 is 2 * 65536 + 2 = 131074.
        const char* requested;  // the context id asked for; empty for the contents
    };
    for (const HelpCommand& command : {HelpCommand{57666u, ""}, HelpCommand{57671u, ""},
                                       HelpCommand{57668u, ""}, HelpCommand{57670u, "prequorl.131074"}}) {
        // Cleared for each command, so that a message box shown in place of the help is charged to
        // the command that caused it.
        boxes.Clear();
        // The help window of the command before may be the active one, and F1 has to ask for the
        // main window's topic.
        app->MainFrame()->activateWindow();
        guitest::Settle();
        ASSERT_TRUE(router.Execute(command.id)) << command.id;
        EXPECT_TRUE(boxes.texts().empty()) << command.id;
        // Stops here when no help window opened, since the next line uses it.
        ASSERT_NE(platform::CurrentHelpWindow(), nullptr);
        EXPECT_EQ(platform::CurrentHelpWindow()->RequestedId(), QString::fromLatin1(command.requested))
            << command.id;
    }
    // This command returns at once and leaves the program waiting for a click; the state lasts
    // until Escape is pressed below.
    ASSERT_TRUE(router.Execute(57669u));
    EXPECT_TRUE(platform::InContextHelp());
    guitest::PressKey(*app->MainFrame(), Qt::Key_Escape);
    EXPECT_FALSE(platform::InContextHelp());
    // The help window is reached through free functions and not through the fixture, so the test
    // closes it itself.
    platform::CloseHelp();
}

TEST_F(Frame, RecentFileEntriesOpenTheirFiles) {
    Write(folder / "placa.tkq", Example("placa.tkq"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->DocumentLayer().OpenDocumentFile((folder / "placa.tkq").string()));
    // The new problem replaces the opened one, so the nodes counted at the end can only come from
    // the recent file entry.
    ASSERT_TRUE(app->DocumentLayer().FileNew());
    CMainFrame& frame = *app->MainFrame();
    // Brings the entries up to date with the list of files before the text of the first one is
    // read.
    frame.UpdateRecentFiles();
    QAction* first = frame.Commands().Action(57616);
    // The entry shows its place in the list, with the ampersand that makes the digit its key, and
    // the file's name without the folder.
    EXPECT_EQ(first->text().toStdString(), "&1 placa.tkq");
    EXPECT_TRUE(frame.Router().Update(57616).m_bEnabled);
    frame.Router().Execute(57616);
    EXPECT_EQ(app->Document().m_Nodes.size(), 4u);
}

TEST_F(Frame, SendSavesFirstAndStartsTheMailCommandWithTheFileAsOneArgument) {
    // One list for each start: the program, then its arguments. Nothing is really started; the
    // starter only notes the call and reports success.
    std::vector<std::vector<std::string>> started;
    platform::SetMailStarter(
        [&started](const std::string& program, const std::vector<std::string>& arguments) {
            std::vector<std::string> call{program};
            call.insert(call.end(), arguments.begin(), arguments.end());
            started.push_back(call);
            return true;
        });
    ASSERT_TRUE(Start());
    const platform::CommandRouter& router = app->MainFrame()->Router();
    EXPECT_TRUE(router.Update(57612).m_bEnabled);
    // A new problem is saved under a name first; a cancelled save sends nothing.
    chosen.clear();
    // An empty choice makes the save dialog answer as cancelled, and the command has to stop
    // there.
    router.Execute(57612);
    EXPECT_TRUE(started.empty());
    // Blanks, a semicolon and quotes would split or change the name in a line meant for a shell;
    // handed over as an argument of its own, it has to arrive unchanged.
    chosen = (folder / "con blancos; y 'comillas'.tkq").string();
    router.Execute(57612);
    // Exactly one start in both runs together, and the list must not be empty when its first entry
    // is read.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-email", "--attach", chosen}));
    // The problem was new, so the file can exist only if it was saved along the way.
    EXPECT_TRUE(std::filesystem::exists(chosen));
    // The starter refers to the list of this test, so it is taken out before the list goes.
    platform::SetMailStarter({});
}

}  // namespace
