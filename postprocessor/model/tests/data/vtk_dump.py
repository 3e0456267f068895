# Reads a .vtu, or a .pvd and every .vtu it lists, with VTK's own readers (vtkXMLDataParser for the
# collection, vtkXMLUnstructuredGridReader for the grids) and prints what they read, one item a line,
# for the export tests to compare with the program's results:
#   dataset <time> <file>            (time "-" for a lone .vtu)
#   points <n>            then n lines "x y z"
#   cells <n>             then n lines "<vtk type> <point ids...>"
#   edges <cell> <ids...> for each edge VTK sees in a cell (a quadratic edge: end, end, middle)
#   pointdata <components> <name>   then one line of values per point
#   celldata <components> <name>    then one line of values per cell
# A file VTK cannot read ends the run with status 2 and a line "error ...".
import os
import sys

import vtk


def fail(text):
    print("error " + text)
    sys.exit(2)


def dump_grid(path, time):
    if not os.path.isfile(path):
        fail("missing " + path)
    errors = vtk.vtkStringOutputWindow()
    vtk.vtkOutputWindow.SetInstance(errors)
    reader = vtk.vtkXMLUnstructuredGridReader()
    reader.SetFileName(path)
    reader.Update()
    if reader.GetErrorCode() != 0 or "ERROR" in errors.GetOutput():
        fail("unreadable " + path)
    grid = reader.GetOutput()
    print("dataset %s %s" % (time, os.path.basename(path)))
    print("points %d" % grid.GetNumberOfPoints())
    for p in range(grid.GetNumberOfPoints()):
        print("%r %r %r" % grid.GetPoint(p))
    print("cells %d" % grid.GetNumberOfCells())
    for c in range(grid.GetNumberOfCells()):
        cell = grid.GetCell(c)
        ids = cell.GetPointIds()
        print(" ".join(str(v) for v in [grid.GetCellType(c)] + [ids.GetId(k) for k in range(ids.GetNumberOfIds())]))
    for c in range(grid.GetNumberOfCells()):
        cell = grid.GetCell(c)
        for k in range(cell.GetNumberOfEdges()):
            edge = cell.GetEdge(k).GetPointIds()
            print("edges %d %s" % (c, " ".join(str(edge.GetId(j)) for j in range(edge.GetNumberOfIds()))))
    for kind, data, count in (("pointdata", grid.GetPointData(), grid.GetNumberOfPoints()),
                              ("celldata", grid.GetCellData(), grid.GetNumberOfCells())):
        for a in range(data.GetNumberOfArrays()):
            array = data.GetArray(a)
            comps = array.GetNumberOfComponents()
            print("%s %d %s" % (kind, comps, array.GetName()))
            for t in range(count):
                print(" ".join(repr(array.GetComponent(t, j)) for j in range(comps)))


def main(path):
    if not path.lower().endswith(".pvd"):
        dump_grid(path, "-")
        return
    parser = vtk.vtkXMLDataParser()
    parser.SetFileName(path)
    if not parser.Parse():
        fail("unparsable " + path)
    root = parser.GetRootElement()
    if root.GetName() != "VTKFile" or root.GetAttribute("type") != "Collection":
        fail("no collection " + path)
    collection = root.FindNestedElementWithName("Collection")
    if collection is None:
        fail("no collection " + path)
    folder = os.path.dirname(path)
    for k in range(collection.GetNumberOfNestedElements()):
        entry = collection.GetNestedElement(k)
        if entry.GetName() != "DataSet":
            continue
        dump_grid(os.path.join(folder, entry.GetAttribute("file")), entry.GetAttribute("timestep"))


main(sys.argv[1])
