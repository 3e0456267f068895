/*
 * Nests wait cursors on Qt's application-wide stack of override cursors.
 */
#include "postprocessor/graphics/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

void BeginBusyCursor() {
    if (qGuiApp)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndBusyCursor() {
    // With no override left, an extra end does nothing.
    if (qGuiApp && QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
