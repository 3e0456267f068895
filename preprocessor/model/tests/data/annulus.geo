// An annulus of radii 100 and 200 in four quarters, each a structured grid of n cells across and 2n
// along (triangles: each cell halved; quads = 1: quadrilaterals), of element order 1 or 2 (2 with
// serendipity = 1: 8-node quadrilaterals). Its physical groups: the surface "anillo", the circles
// "interior" and "exterior", and the point "eje" at (100, 0).
DefineConstant[ n = 2, quads = 0, order = 1, serendipity = 0 ];
ri = 100; ro = 200;
Point(1) = {0, 0, 0};
Point(2) = {ri, 0, 0}; Point(3) = {0, ri, 0}; Point(4) = {-ri, 0, 0}; Point(5) = {0, -ri, 0};
Point(6) = {ro, 0, 0}; Point(7) = {0, ro, 0}; Point(8) = {-ro, 0, 0}; Point(9) = {0, -ro, 0};
Circle(1) = {2, 1, 3}; Circle(2) = {3, 1, 4}; Circle(3) = {4, 1, 5}; Circle(4) = {5, 1, 2};
Circle(5) = {6, 1, 7}; Circle(6) = {7, 1, 8}; Circle(7) = {8, 1, 9}; Circle(8) = {9, 1, 6};
Line(9) = {2, 6}; Line(10) = {3, 7}; Line(11) = {4, 8}; Line(12) = {5, 9};
Curve Loop(1) = {9, 5, -10, -1}; Plane Surface(1) = {1};
Curve Loop(2) = {10, 6, -11, -2}; Plane Surface(2) = {2};
Curve Loop(3) = {11, 7, -12, -3}; Plane Surface(3) = {3};
Curve Loop(4) = {12, 8, -9, -4}; Plane Surface(4) = {4};
Transfinite Curve{9, 10, 11, 12} = n + 1;
Transfinite Curve{1, 2, 3, 4, 5, 6, 7, 8} = 2 * n + 1;
Transfinite Surface{1, 2, 3, 4};
If (quads)
  Recombine Surface{1, 2, 3, 4};
EndIf
Mesh.ElementOrder = order;
Mesh.SecondOrderIncomplete = serendipity;
Physical Surface("anillo") = {1, 2, 3, 4};
Physical Curve("interior") = {1, 2, 3, 4};
Physical Curve("exterior") = {5, 6, 7, 8};
Physical Point("eje") = {2};
