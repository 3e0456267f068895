#include "teaching/element/ShapePictures.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/ElementTypes.h"
#include "core/draw/Viewport.h"
#include "platform/qt/Bitmaps.h"
#include "shell/model/TamberlexDoc.h"

namespace teaching {
namespace {

// The view: from the front right and well above, so that no node's rise lines up with the base
// edges behind it (at the live triangle pane's lower eye a raised front corner of the square lies on
// the diagonal behind it). The margin, height scale, light and line colour are the live pane's.
constexpr double kViewX = 1.2, kViewY = -2.0, kViewZ = 2.3;
constexpr int kMargin = 5;
constexpr double kHeightScale = 0.45;
const CPoint4 kLight(1.0, 0.3, 0.7);
// Facets per side of the reference element, fine enough for a smooth quadratic at 150 pixels, and
// the grid lines drawn over them: every fourth facet edge, so quarters of the reference element.
constexpr int kDivisions = 16;
constexpr int kLineStep = 4;

// A window that is a picture being painted: the viewport binds to its whole area and draws through
// the picture's painter.
// the picture's painter (none: the view only maps points).
class PictureWindow : public CDrawWindow {
public:
    PictureWindow(QPainter* painter, const QSize& size) : m_painter(painter), m_size(size) {}
    PixelRect GetClientRect() const override { return {0, 0, m_size.width(), m_size.height()}; }
    std::unique_ptr<CDrawContext> GetDC() override {
        return m_painter ? std::make_unique<CDrawContext>(*m_painter) : nullptr;
    }

private:
    QPainter* m_painter;
    QSize m_size;
};

const ElementTable* TableOf(int type) {
    switch (type) {
        case kElemTri3:
            return &FEM_ElemTri3::TypeTable();
        case kElemTri6:
            return &FEM_ElemTri6::TypeTable();
        case kElemQu4:
            return &FEM_ElemQu4::TypeTable();
        case kElemQu8:
            return &FEM_ElemQu8::TypeTable();
        case kElemQu9:
            return &FEM_ElemQu9::TypeTable();
        default:
            return nullptr;
    }
}

bool IsTriangle(const ElementTable& table) { return !table.corners.empty(); }

// The drawing position of the reference point (xi, eta) carrying the value v.
CPoint4 Place(const ElementTable& table, double xi, double eta, double v) {
    const double s = IsTriangle(table) ? 1.0 : 0.5;
    return CPoint4(s * xi, s * eta, kHeightScale * v);
}

// N_node at (xi, eta) from the element library; 0 for node 0 (the bare reference element).
double ShapeValue(const ElementTable& table, int node, double xi, double eta) {
    if (node < 1 || node > table.nNodes) {
        return 0.0;
    }
    std::array<double, 9> N{};
    table.areaShape(xi, eta, N.data(), nullptr, nullptr);
    return N[node - 1];
}

// One small facet of the surface, with those of its edges that lie on the coarse grid of lines
// drawn over the shading (pairs of corner indices).
struct Facet {
    std::vector<CPoint4> points;
    std::vector<std::pair<int, int>> strokes;
};

// The surface as small facets of the reference element: triangles of a triangular grid, or cells of
// a square grid; every kLineStep-th grid line is stroked.
std::vector<Facet> SurfaceFacets(const ElementTable& table, int node) {
    std::vector<Facet> facets;
    const int m = kDivisions;
    const auto onLine = [](int k) { return k % kLineStep == 0; };
    if (IsTriangle(table)) {
        const auto at = [&](int i, int j) {
            const double a = static_cast<double>(i) / m, b = static_cast<double>(j) / m;
            return Place(table, a, b, ShapeValue(table, node, a, b));
        };
        for (int j = 0; j < m; ++j) {
            for (int i = 0; i + j < m; ++i) {
                Facet lower{{at(i, j), at(i + 1, j), at(i, j + 1)}, {}};
                if (onLine(j))
                    lower.strokes.push_back({0, 1});
                if (onLine(i))
                    lower.strokes.push_back({0, 2});
                if (onLine(i + j + 1))
                    lower.strokes.push_back({1, 2});
                facets.push_back(std::move(lower));
                if (i + j + 1 < m) {
                    Facet upper{{at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, {}};
                    if (onLine(i + 1))
                        upper.strokes.push_back({0, 1});
                    if (onLine(j + 1))
                        upper.strokes.push_back({1, 2});
                    facets.push_back(std::move(upper));
                }
            }
        }
    } else {
        const auto at = [&](int i, int j) {
            const double xi = -1.0 + 2.0 * i / m, eta = -1.0 + 2.0 * j / m;
            return Place(table, xi, eta, ShapeValue(table, node, xi, eta));
        };
        for (int j = 0; j < m; ++j) {
            for (int i = 0; i < m; ++i) {
                Facet cell{{at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, {}};
                if (onLine(j))
                    cell.strokes.push_back({0, 1});
                if (onLine(i + 1))
                    cell.strokes.push_back({1, 2});
                if (onLine(j + 1))
                    cell.strokes.push_back({2, 3});
                if (onLine(i))
                    cell.strokes.push_back({3, 0});
                facets.push_back(std::move(cell));
            }
        }
    }
    return facets;
}

// The reference element's outline at height 0 and its axes, as polylines.
std::vector<std::vector<CPoint4>> AxisLines(const ElementTable& table) {
    const double h = kHeightScale;
    if (IsTriangle(table)) {
        return {{CPoint4(0, 0, 0), CPoint4(1.05, 0, 0)},
                {CPoint4(0, 1.15, 0), CPoint4(0, 0, 0), CPoint4(0, 0, 1.5 * h)},
                {CPoint4(1, 0, 0), CPoint4(0, 1, 0)}};
    }
    return {{CPoint4(-0.5, -0.5, 0), CPoint4(0.5, -0.5, 0), CPoint4(0.5, 0.5, 0), CPoint4(-0.5, 0.5, 0),
             CPoint4(-0.5, -0.5, 0)},
            {CPoint4(-0.5, 0, 0), CPoint4(0.75, 0, 0)},
            {CPoint4(0, -0.5, 0), CPoint4(0, 0.8, 0)},
            {CPoint4(0, 0, 0), CPoint4(0, 0, 1.5 * h)}};
}

// The world box of everything drawn, in the rotated view: the viewport fits it to the picture.
void FitView(CViewport& view, const std::vector<Facet>& facets,
             const std::vector<std::vector<CPoint4>>& lines) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const auto take = [&](const CPoint4& p) {
        const CPoint4 r = view.RotatePoint(p);
        minX = std::min(minX, r.x);
        maxX = std::max(maxX, r.x);
        minY = std::min(minY, r.y);
        maxY = std::max(maxY, r.y);
    };
    for (const Facet& facet : facets) {
        std::for_each(facet.points.begin(), facet.points.end(), take);
    }
    for (const auto& line : lines) {
        std::for_each(line.begin(), line.end(), take);
    }
    view.SetWorldBox(CPoint4(maxX, maxY, 0.0), CPoint4(minX, minY, 0.0));
}

QPoint Pixel(const CViewport& view, const CPoint4& p) { return view.WorldToClient(view.RotatePoint(p)); }

void DrawLine(CDrawContext& dc, const CViewport& view, const CPoint4& from, const CPoint4& to) {
    const QPoint a = Pixel(view, from), b = Pixel(view, to);
    dc.MoveTo(a.x(), a.y());
    dc.LineTo(b.x(), b.y());
}

template <int Type, int Node>
void PaintShape(QPainter& painter, const QSize& size) {
    DrawShapePicture(painter, size, Type, Node);
}

// One registry entry per picture id, each with its own painter.
#define QUORL_SHAPE(id, type, node)                                                    \
    platform::BitmapEntry {                                                            \
        id, nullptr, kShapePictureWidth, kShapePictureHeight, platform::kPictureBlack, \
            PaintShape<type, node>                                                     \
    }
const platform::BitmapEntry kEntries[] = {
    QUORL_SHAPE(378, kElemTri6, 0), QUORL_SHAPE(383, kElemTri6, 1), QUORL_SHAPE(395, kElemTri6, 2),
    QUORL_SHAPE(388, kElemTri6, 3), QUORL_SHAPE(398, kElemTri6, 4), QUORL_SHAPE(392, kElemTri6, 5),
    QUORL_SHAPE(400, kElemTri6, 6), QUORL_SHAPE(432, kElemQu4, 0),  QUORL_SHAPE(431, kElemQu4, 1),
    QUORL_SHAPE(434, kElemQu4, 2),  QUORL_SHAPE(436, kElemQu4, 3),  QUORL_SHAPE(439, kElemQu4, 4),
    QUORL_SHAPE(457, kElemQu8, 1),  QUORL_SHAPE(466, kElemQu8, 2),  QUORL_SHAPE(460, kElemQu8, 3),
    QUORL_SHAPE(467, kElemQu8, 4),  QUORL_SHAPE(464, kElemQu8, 5),  QUORL_SHAPE(468, kElemQu8, 6),
    QUORL_SHAPE(465, kElemQu8, 7),  QUORL_SHAPE(469, kElemQu8, 8),  QUORL_SHAPE(480, kElemQu9, 1),
    QUORL_SHAPE(493, kElemQu9, 2),  QUORL_SHAPE(483, kElemQu9, 3),  QUORL_SHAPE(496, kElemQu9, 4),
    QUORL_SHAPE(488, kElemQu9, 5),  QUORL_SHAPE(499, kElemQu9, 6),  QUORL_SHAPE(490, kElemQu9, 7),
    QUORL_SHAPE(501, kElemQu9, 8),  QUORL_SHAPE(503, kElemQu9, 9),
};
#undef QUORL_SHAPE

// The view of a type's pictures, bound to the window. Every picture of a type is fitted to the same
// box, that of all its nodes' surfaces and of the axes, so that the reference element stands still
// while the student changes node.
bool SetUpView(CViewport& view, CDrawWindow& window, const ElementTable& table) {
    view.SetViewDirection(kViewX, kViewY, kViewZ);
    view.m_nMargin = kMargin;
    view.m_vLight = kLight;
    view.m_crPen = CTamberlexDoc::crShapeLine;
    std::vector<Facet> all;
    for (int k = 1; k <= table.nNodes; ++k) {
        std::vector<Facet> facets = SurfaceFacets(table, k);
        all.insert(all.end(), facets.begin(), facets.end());
    }
    FitView(view, all, AxisLines(table));
    return view.AttachClient(&window);
}

}  // namespace

QPoint ShapePicturePixel(int type, const QSize& size, double xi, double eta, double value) {
    const ElementTable* table = TableOf(type);
    PictureWindow window(nullptr, size);
    CViewport view;
    if (!table || !table->areaShape || !SetUpView(view, window, *table)) {
        return QPoint(-1, -1);
    }
    return Pixel(view, Place(*table, xi, eta, value));
}

void DrawShapePicture(QPainter& painter, const QSize& size, int type, int node) {
    const ElementTable* table = TableOf(type);
    PictureWindow window(&painter, size);
    CViewport view;
    if (!table || !table->areaShape || !SetUpView(view, window, *table)) {
        return;
    }
    std::vector<Facet> facets =
        node >= 1 && node <= table->nNodes ? SurfaceFacets(*table, node) : std::vector<Facet>{};
    const std::vector<std::vector<CPoint4>> lines = AxisLines(*table);

    // Painter's order: the facets farthest from the eye first, each with its grid lines, so that a
    // nearer facet hides the lines behind it; the base and axes go first, under the surface.
    CPoint4 towardsEye(kViewX, kViewY, kViewZ);
    towardsEye.Normalize();
    const auto depth = [&](const Facet& facet) {
        CPoint4 centre;
        for (const CPoint4& p : facet.points) {
            centre += p;
        }
        return centre.Dot(towardsEye) / static_cast<double>(facet.points.size());
    };
    std::stable_sort(facets.begin(), facets.end(),
                     [&](const Facet& a, const Facet& b) { return depth(a) < depth(b); });

    CDrawContext dc(painter);
    const DrawPen previous = dc.SelectPen({PS_SOLID, 0, CTamberlexDoc::crShapeLine});
    for (const auto& line : lines) {
        for (std::size_t k = 1; k < line.size(); ++k) {
            DrawLine(dc, view, line[k - 1], line[k]);
        }
    }
    // The facets themselves carry no outline: the shading shows the surface, the grid lines its form.
    view.m_nPenStyle = PS_NULL;
    for (const Facet& facet : facets) {
        view.DrawPolygon(facet.points.data(), static_cast<int>(facet.points.size()), &dc);
        for (const auto& [a, b] : facet.strokes) {
            DrawLine(dc, view, facet.points[a], facet.points[b]);
        }
    }
    dc.SelectPen(previous);
}

void RegisterShapePictures() { platform::RegisterBitmaps(kEntries); }

}  // namespace teaching
