// A unit cube meshed in tetrahedra: a mesh that is not plane.
SetFactory("OpenCASCADE");
Box(1) = {0, 0, 0, 1, 1, 1};
Mesh.MeshSizeMax = 0.5;
