#pragma once
// A running PreQuorl with its frame, view and document at hand, commands run through the frame's
// router, and the mouse on the view at world points (mapped through the view's own viewport, as
// the user's clicks are).
#include <gtest/gtest.h>

#include <QPoint>

#include "core/Point4.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/ViewMouse.h"
#include "preprocessor/ui/tests/AppFixture.h"

class ViewFixture : public AppFixture {
protected:
    // Starts the program and takes its frame, view and document.
    bool StartView() {
        if (!Start())
            return false;
        frame = app->MainFrame();
        view = frame->View();
        doc = &app->Document();
        return true;
    }
    void Command(unsigned id) { ASSERT_TRUE(frame->Router().Execute(id)); }
    QPoint Px(double x, double y) const { return view->Viewport().WorldToClient(CPoint4(x, y, 0)); }
    void Click(QPoint p) {
        view->Mouse().OnLButtonDown(p);
        view->Mouse().OnLButtonUp(p);
    }
    void Click(double x, double y) { Click(Px(x, y)); }

    CMainFrame* frame = nullptr;
    COndriselView* view = nullptr;
    COndriselDoc* doc = nullptr;
};
