#pragma once
// A running PreQuorl with its frame, view and document at hand, commands run through the frame's
// router, and the mouse on the view at world points (mapped through the view's own viewport, as
// the user's clicks are).
#include <gtest/gtest.h>

#include <QPoint>
#include <initializer_list>
#include <utility>

#include "core/Point4.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/ViewMouse.h"
#include "preprocessor/ui/tests/AppFixture.h"

using Corners = std::initializer_list<std::pair<double, double>>;

// An element of type over the corners, clicked into doc in the order given as the view enters them;
// the element added, or null when the corners do not complete it.
inline CMeshElement* EnterElement(COndriselDoc& doc, int type, Corners corners) {
    auto prototype = CreateMeshElement(type);
    for (const auto& [x, y] : corners)
        prototype->AddNode(CMeshElement::FindOrAddNode(CPoint4(x, y, 0), doc.m_Nodes), doc.m_Nodes);
    return prototype->IsComplete() ? doc.AddElement(*prototype) : nullptr;
}

// Placa: two triangles over the unit square.
inline void EnterPlaca(COndriselDoc& doc) {
    EnterElement(doc, kElemTri3, {{0, 0}, {1, 0}, {1, 1}});
    EnterElement(doc, kElemTri3, {{0, 0}, {1, 1}, {0, 1}});
}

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
