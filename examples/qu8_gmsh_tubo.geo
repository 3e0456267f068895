// A quarter of the insulation round a pipe, meshed by Gmsh for PreQuorl: the insulation runs from
// r = 0.1 (the pipe, held at 100) to r = 0.2 (the air side, cooled by convection, h = 10, into air at
// 20; the insulation conducts k = 0.04); the two straight cuts are
// lines of symmetry, across which no heat flows. Two rings of four 8-node quadrilaterals.
//
//   gmsh -2 qu8_gmsh_tubo.geo -format msh41 -o qu8_gmsh_tubo.msh
//
// then in PreQuorl "Archivo/Importar malla de Gmsh..." (or `prequorl --import qu8_gmsh_tubo.msh -o
// qu8_gmsh_tubo.tkq`): the surface "aislante" becomes a material, the curves "interior" and
// "exterior" named boundaries that take their conditions in "Herramientas/Contorno/Contornos de la
// malla...".
ri = 0.1; ro = 0.2;
Point(1) = {0, 0, 0};
Point(2) = {ri, 0, 0}; Point(3) = {ro, 0, 0}; Point(4) = {0, ro, 0}; Point(5) = {0, ri, 0};
Line(1) = {2, 3}; Circle(2) = {3, 1, 4}; Line(3) = {4, 5}; Circle(4) = {5, 1, 2};
Curve Loop(1) = {1, 2, 3, 4}; Plane Surface(1) = {1};
Transfinite Curve{1, 3} = 3;
Transfinite Curve{2, 4} = 5;
Transfinite Surface{1};
Recombine Surface{1};
Mesh.ElementOrder = 2;
Mesh.SecondOrderIncomplete = 1;
Physical Surface("aislante") = {1};
Physical Curve("interior") = {4};
Physical Curve("exterior") = {2};
