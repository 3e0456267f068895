#pragma once
// COndriselDoc: PreQuorl's one document. It owns what the student draws and enters (nodes,
// elements, loaded sides, convection/radiation sides, materials, the general problem data), makes a
// fresh problem, renumbers before saving when the numbering is not 1..count, and writes and reads
// the project file. The view and the data dialogs change the lists directly and then mark the
// document modified.
//
// Lists: nodes and elements read from a file stand in the reverse of the file's order (each is
// inserted at the head), sides in file order; renumbering numbers in list order. The material
// array's index 0 is material 1; the current material is 1-based.
//
// What the document asks of the program's windows (the wait cursor, the edit bar's lists, updating
// the views, the recent-file list) goes through COndriselDocHost; without a host it does nothing.
//
// Saving never destroys the previous file: the whole text is made first, and written to a
// temporary file beside the target that replaces it only once it is complete on disk.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/TaggedString.h"
#include "core/draw/AuxShape.h"
#include "platform/qt/SingleDocument.h"
#include "preprocessor/model/ElementBib.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/ModelLists.h"
#include "preprocessor/model/NamedBoundary.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/Problema.h"
#include "preprocessor/model/Side.h"

class CProjectLines;
class CProjectTokens;

class COndriselDocHost {
public:
    virtual ~COndriselDocHost() = default;
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // The edit bar's material list: emptied, filled with names in array order, entry selected.
    virtual void FillMaterialList(const std::vector<std::string>& /*names*/, int /*selected*/) {}
    // A file was read whose first element line is of this type ("TRI3" ...): the program's default
    // element type and the element-type list follow it.
    virtual void ElementTypeRead(const std::string& /*typeName*/) {}
    virtual void UpdateAllViews() {}
    virtual void AddToRecentFileList(const std::string& /*path*/) {}
    // A new or opened document is in place: the views fit it (the framework's first update).
    virtual void InitialUpdate() {}
    // Everything is about to be deleted: the views let go of what they borrow.
    virtual void ContentsDeleting() {}
};

class COndriselDoc : public platform::DocumentInterface {
public:
    COndriselDoc();
    virtual ~COndriselDoc();
    COndriselDoc(const COndriselDoc&) = delete;
    COndriselDoc& operator=(const COndriselDoc&) = delete;

    void SetHost(COndriselDocHost* host) { m_pHost = host; }

    // --- Document framework side ---------------------------------------------------------------
    virtual void DeleteContents();
    // A new empty document (DeleteContents), then the views' first update.
    bool OnNewDocument() override;
    // Stores the file's status and reads it; on success the views are updated and the current
    // material becomes 1. A failed read leaves a new empty document without a path.
    bool OnOpenDocument(const std::string& path) override;
    // Writes the file (renumbering first when asked); TRUE when it was written.
    bool OnSaveDocument(const std::string& path) override;
    const std::string& GetPathName() const override { return m_PathName; }
    void SetPathName(const std::string& path) override { m_PathName = path; }
    bool IsModified() const override { return m_bModified; }
    void SetModifiedFlag(bool modified = true) override {
        m_bModified = modified;
        ++m_nEditCount;
    }
    // Counts the changes to the model: every SetModifiedFlag, clearing, read and added element. What a
    // view keeps about the model's geometry (an index of it) holds while the count stays.
    unsigned long long EditCount() const { return m_nEditCount; }
    // After another program changed the open file: question 166, and on Yes the file read again
    // (a failed re-read leaves a new empty document).
    void ReloadIfChanged();
    // File status: modification time and size of the file as last opened, saved or tested.
    void StoreFileStatus(const std::string& path);
    // TRUE when the file at the document's path differs from the stored status, which is then updated.
    bool FileChanged();

    // --- Data operations -------------------------------------------------------------------------
    bool NeedsRenumbering() const;
    void Renumber(bool showMessage);
    void MarkUsedMaterials();
    double GetSideLoadReference() const { return m_dSideLoadReference; }
    bool RecomputeSideLoadReference();
    bool NoteSideLoad(const CSide& side);
    bool UpdateSideLoadReference(double value);
    double GetReferenceLength() const { return m_dReferenceLength; }
    // Stores a length greater than 0; returns the previous one.
    double SetReferenceLength(double length);
    bool HasInitialTemperatures() const;
    // Stores n as the current material and refills the edit bar's material list.
    void SetCurrentMaterial(int n);
    int GetCurrentMaterial() const { return m_nCurrentMaterial; }
    // The current material object (the first one when the number names none); null without any.
    CElementBib* CurrentMaterial() const;
    // What the view does when it accepts a complete prototype: the prototype gets the number element
    // count + 1 and the current material (marked in use), a new element of its type takes it over
    // and is appended, and the prototype is reset. Returns the new element.
    CMeshElement* AddElement(CMeshElement& prototype);

    // --- Project file ----------------------------------------------------------------------------
    bool ReadFile(const std::string& path);
    bool IsProjectFile(const std::string& path) const;
    bool WriteText(const std::string& path);
    // The text WriteText writes to path (its closing line names the file); FALSE when a section
    // refuses, with its message.
    bool ComposeText(const std::string& path, std::string& out);
    bool ReadText(const std::string& path);
    // The objects of the element and node lists in list order, as the last read made them, while the
    // model is as read (edit count, sizes and ends of the lists unchanged): a view indexes and fits a
    // large mesh without walking its lists. Null once the model changed.
    const std::vector<CMeshElement*>* ElementsAsRead() const {
        return AsRead() ? &m_ElementsAsRead : nullptr;
    }
    const std::vector<CNode*>* NodesAsRead() const { return AsRead() ? &m_NodesAsRead : nullptr; }

    // --- Data --------------------------------------------------------------------------------------
    int m_nLineCounter = 0;
    int m_nReadNodes = 0;
    int m_nReadElements = 0;
    int m_nReadPrescribed = 0;
    int m_nReadMaterials = 0;
    int m_nReadPointFluxFlag = 0;
    int m_nReadLoadedSideFlag = 0;
    double m_dSideLoadReference = 1.0;
    double m_dReferenceLength = 1.0;
    NodeList m_Nodes;
    // Construction shapes drawn by the user: kept while the document lives, never written to a file.
    std::vector<std::unique_ptr<CAuxShape>> m_AuxShapes;
    ElementList m_Elements;
    SideList m_LoadedSides;
    SideList m_ConvectionSides;
    MaterialArray m_Materials;
    CProblema m_Problem;
    int m_nCurrentMaterial = 1;
    // The named boundaries of an imported mesh (NamedBoundary.h): kept in the session only, cleared
    // with the contents; what is put on them is saved as ordinary loads.
    std::vector<CNamedBoundary> m_NamedBoundaries;

protected:
    // Section writers append to the text of the file; FALSE stops the writing.
    virtual bool WriteControlLine(std::string& out);
    virtual bool WriteMaterials(std::string* out);
    virtual bool WriteNodes(std::string& out);
    virtual bool WriteElements(std::string& out);
    virtual bool WritePrescribed(std::string& out);
    virtual bool WriteLoadFlags(std::string& out);
    virtual bool WritePointFluxes(std::string& out);
    virtual bool WriteLoadedSides(std::string& out);
    virtual bool WriteConvectionSides(std::string& out);
    bool WriteTransient(std::string& out);

    // Section readers take the next lines of the file, raising the line counter per line.
    virtual bool ReadControlLine(CProjectLines& file);
    virtual bool ReadMaterials(CProjectLines& file);
    virtual bool ReadNodes(CProjectLines& file);
    virtual bool ReadElements(CProjectLines& file);
    virtual bool ReadPrescribed(CProjectLines& file);
    virtual bool ReadPointFluxes(CProjectLines& file);
    virtual bool ReadLoadedSides(CProjectLines& file);
    virtual bool ReadConvectionSides(CProjectLines& file);
    virtual bool ReadLoadFlags(CProjectLines& file);
    bool ReadTransient(CProjectLines& file);
    // The element type of an element line as Quorl's reader takes it (core/ProjectTokens.h); 0 when
    // the line is no element line.
    int ClassifyElementLine(const CTaggedString& line) const;

private:
    bool AsRead() const;
    // ReadText of a file already open at its first line.
    bool ReadText(const std::string& path, CProjectLines& file);
    // A fresh material: string 43 "Material1", number 1, the default values.
    static std::unique_ptr<CElementBib> DefaultMaterial();
    // The next line of the file as a tagged string, counted; false past the end of the file.
    bool NextLine(CProjectLines& file, CTaggedString& line);
    // Fails a section that would run past the end of the file: the counter stays at the line that
    // holds its count, as Quorl names it.
    bool Fits(CProjectLines& file, long long lines);
    // Real token n into value; false when the core refuses it, with the detail of a value too large.
    bool ReadRealToken(const CProjectTokens& tokens, int n, double& value);
    // A convection or loaded-side head (the next line): its count into count; false when it is not
    // two whole numbers, or the count is negative or more than the lines left.
    bool ReadSideHead(CProjectLines& file, int& count);
    // Whether a side read names an element of the file and nodes of it that are one of its sides
    // (either way along it), as Quorl checks a side line.
    bool IsSideOfItsElement(const CSide& side) const;
    // Shows the section message id formatted with the line counter (exclamation icon), after the
    // name of the file.
    void SectionMessage(unsigned id) const;
    // Whether every real the file would hold reads back (finite, within the core's limit).
    bool ValuesReadBack() const;
    // Element, loaded-side and convection-side references by number; FALSE with the message of the
    // first that names what is not there.
    bool ResolveReferences();
    // After node N's point-flux line: false, with the line counted and the cause, when a lower
    // node's flux line follows it (the lines were out of node order).
    bool NoFluxAfterTheLast(CProjectLines& file);
    // After the last section: the closing line (or none), then blank lines only; false, with the
    // first other line counted, when more follows.
    bool OnlyClosingLineLeft(CProjectLines& file);
    // Side-node code: 2 all linear, 3 all quadratic, 0 mixed or no element.
    int SideNodeCode() const;

    COndriselDocHost m_NoHost;
    COndriselDocHost* m_pHost = &m_NoHost;
    std::string m_PathName;
    bool m_bModified = false;
    unsigned long long m_nEditCount = 0;
    struct FileStatus {
        bool valid = false;
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool operator==(const FileStatus&) const = default;
    };
    FileStatus m_FileStatus;
    // The file being read, for the messages; the line of a failure that had no message of its own
    // (0: none), which the closing "unexpected format" message names.
    std::string m_ReadingPath;
    // The line being read, kept so that its buffer serves every line of a large file.
    std::string m_LineText;
    int m_nUnreportedLine = 0;
    // What the failing line holds that the section message does not say (a repeated node), or empty.
    std::string m_ReadDetail;
    // Why the last save failed, shown after "Imposible guardar documento." (empty: said already).
    std::string m_SaveFailure;
    // Lines of the elements and sides read last, for the messages of the reference check.
    std::vector<std::pair<CMeshElement*, int>> m_ElementLines;
    std::vector<std::pair<CSide*, int>> m_LoadedSideLines;
    std::vector<std::pair<CSide*, int>> m_ConvectionSideLines;
    // Elements of the file being read by number (1..read element count).
    std::vector<CMeshElement*> m_ElementsByNumber;
    // Nodes of the file being read by number (1..read node count), and in file order.
    std::vector<CNode*> m_NodesByNumber;
    std::vector<CNode*> m_NodeLines;
    // The lists in list order after the last read, and the edit count it left (see ListsAsRead).
    std::vector<CMeshElement*> m_ElementsAsRead;
    std::vector<CNode*> m_NodesAsRead;
    unsigned long long m_nEditCountAsRead = 0;
    CNode* NodeByNumber(int number) const;
};
