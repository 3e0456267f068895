#pragma once
// The document made from a mesh of the Gmsh mesher (GmshMesh.h): its nodes and elements numbered
// 1..N in the mesh's order, one material per physical surface (named after it, with the default
// values, which the user sees and changes in the material dialog; elements of no physical surface
// take a material of the default name), and one named boundary per physical curve and point
// (NamedBoundary.h). The problem's title is the file's name without its folder and extension.
#include <string>

#include "preprocessor/model/GmshMesh.h"

class COndriselDoc;

// Replaces what the document holds with the mesh; the document has no path and is modified.
void BuildDocumentFromMesh(COndriselDoc& doc, const gmshmesh::Mesh& mesh, const std::string& title);

// Reads the file and, only when it is taken whole, replaces the document with it. False with the
// refusal's message (and the document as it was); true with summary, the counts of what came in and,
// when nodes were dropped, how many.
bool ImportGmshFile(COndriselDoc& doc, const std::string& path, std::string& message, std::string& summary);
