// A square plate of side 1 in an unstructured mesh of triangles (order = 3: 10-node triangles).
DefineConstant[ order = 1 ];
Point(1) = {0, 0, 0, 0.25}; Point(2) = {1, 0, 0, 0.25}; Point(3) = {1, 1, 0, 0.25}; Point(4) = {0, 1, 0, 0.25};
Line(1) = {1, 2}; Line(2) = {2, 3}; Line(3) = {3, 4}; Line(4) = {4, 1};
Curve Loop(1) = {1, 2, 3, 4}; Plane Surface(1) = {1};
Mesh.ElementOrder = order;
Physical Surface("placa") = {1};
Physical Curve("base") = {1};
