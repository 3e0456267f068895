/*
 * Keeps the in-memory side of the document: its life cycle, file status, numbering, materials and
 * load scale. Opening, new and reload all pass through DeleteContents, which empties the lists and
 * leaves one default material, and then have the host refit its views and refill its material
 * list. Saving checks that the numbers run 1..count, offers Renumber, and hands the writing to
 * WriteText. An edit count runs beside the modified flag; AsRead compares it with the count left
 * by the last read to decide whether the tables of that read still describe the lists.
 */
#include "preprocessor/model/OndriselDoc.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace {

constexpr unsigned kNoMaterialInUse = 15;
constexpr unsigned kDefaultMaterialName = 43;
constexpr unsigned kDeleteUnusedMaterials = 51;
constexpr unsigned kRenumbered = 52;
constexpr unsigned kMustRenumber = 69;
constexpr unsigned kCannotSave = 61698;
constexpr unsigned kFileChanged = 166;

// The numbers of a list are exactly 1..count, in any order.
template <class List>
bool NumberedOneToCount(const List& list) {
    const int count = static_cast<int>(list.size());
    std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
    for (const auto& object : list) {
        const int n = object->GetNumber();
        // With as many entries as numbers, no repeat and none out of range means none is missing:
        // {1,3,3} fails on the second 3, {1,2,4} on 4 > 3.
        if (n < 1 || n > count || seen[static_cast<size_t>(n)])
            return false;
        seen[static_cast<size_t>(n)] = true;
    }
    return true;
}

}  // namespace

COndriselDoc::COndriselDoc() {
    DeleteContents();
    // Set after DeleteContents, which leaves the length at 0.
    m_dReferenceLength = 1.0;
}

COndriselDoc::~COndriselDoc() = default;

std::unique_ptr<CElementBib> COndriselDoc::DefaultMaterial() {
    auto material = std::make_unique<CElementBib>();
    material->m_Name = platform::LoadString(kDefaultMaterialName);
    material->m_Name.SetDecimals(2);
    material->m_nNumber = 1;
    return material;
}

void COndriselDoc::DeleteContents() {
    // Called while the objects still exist, since the views may hold pointers to them.
    m_pHost->ContentsDeleting();
    ++m_nEditCount;
    m_AuxShapes.clear();
    m_NamedBoundaries.clear();
    m_Problem.Reset();
    // Sides and elements borrow nodes, elements and materials: they go first.
    m_LoadedSides.clear();
    m_ConvectionSides.clear();
    m_Elements.clear();
    m_Nodes.clear();
    m_Materials.clear();
    m_nCurrentMaterial = 1;
    // There is a material even in an empty document, so CurrentMaterial has one to return;
    // ReadMaterials replaces it when the file brings its own.
    m_Materials.push_back(DefaultMaterial());
    m_nReadNodes = m_nReadElements = m_nReadPrescribed = m_nReadMaterials = 0;
    m_nReadPointFluxFlag = m_nReadLoadedSideFlag = 0;
    m_dSideLoadReference = 1.0;
    m_dReferenceLength = 0.0;
    m_ElementLines.clear();
    m_LoadedSideLines.clear();
    m_NodesByNumber.clear();
    m_ElementsByNumber.clear();
    m_NodeLines.clear();
    m_ElementsAsRead.clear();
    m_NodesAsRead.clear();
    m_pHost->UpdateAllViews();
}

bool COndriselDoc::OnNewDocument() {
    DeleteContents();
    m_PathName.clear();
    m_bModified = false;
    m_FileStatus = FileStatus{};
    m_pHost->InitialUpdate();
    SetCurrentMaterial(1);
    return true;
}

bool COndriselDoc::OnOpenDocument(const std::string& path) {
    // Taken before the read, so a write that lands during the read still shows up as a change
    // later.
    StoreFileStatus(path);
    const bool read = ReadFile(path);
    if (read)
        SetCurrentMaterial(1);
    m_pHost->InitialUpdate();
    if (!read) {
        m_FileStatus = FileStatus{};
        SetCurrentMaterial(1);
    }
    return read;
}

void COndriselDoc::ReloadIfChanged() {
    // FileChanged has already stored the new status, so after a No the question returns only when
    // the file changes again.
    if (m_PathName.empty() || !FileChanged())
        return;
    const std::string question = m_PathName + ":\n\n" + platform::LoadString(kFileChanged);
    if (platform::ShowMessageBox(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    // A copy, because ReadFile assigns or clears m_PathName while still using its argument.
    const std::string path = m_PathName;
    if (ReadFile(path)) {
        SetCurrentMaterial(1);
    } else {
        m_FileStatus = FileStatus{};
        SetCurrentMaterial(1);
    }
    m_pHost->InitialUpdate();
}

bool COndriselDoc::OnSaveDocument(const std::string& path) {
    if (NeedsRenumbering()) {
        const int answer = platform::ShowMessageBox(platform::LoadString(kMustRenumber),
                                                    platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
        if (answer == platform::IDCANCEL)
            return false;
        // On No the numbers stay as they are, and a gap or repeat among nodes or elements then
        // makes ForEachByNumber refuse the write, because some number in 1..count has no item.
        if (answer == platform::IDYES)
            Renumber(false);
    }
    m_pHost->BeginWaitCursor();
    const bool written = WriteText(path);
    // Taken after the write, so that the document's own save is not reported as a change by
    // another program.
    StoreFileStatus(path);
    m_pHost->EndWaitCursor();
    if (written) {
        m_bModified = false;
        return true;
    }
    // The file's name and, where the system gave one, why it could not be written.
    std::string text = path + ":\n\n" + platform::LoadString(kCannotSave);
    if (!m_SaveFailure.empty())
        text += "\n" + m_SaveFailure;
    platform::ShowMessageBox(text, platform::MB_OK);
    return false;
}

void COndriselDoc::StoreFileStatus(const std::string& path) {
    std::error_code error;
    FileStatus status;
    status.time = std::filesystem::last_write_time(path, error);
    // The size is asked only if the time was read: a successful second call would clear the error
    // and hide the first failure.
    if (!error)
        status.size = std::filesystem::file_size(path, error);
    status.valid = !error;
    m_FileStatus = status.valid ? status : FileStatus{};
}

bool COndriselDoc::FileChanged() {
    if (m_PathName.empty())
        return false;
    std::error_code error;
    FileStatus now;
    now.time = std::filesystem::last_write_time(m_PathName, error);
    // A file that cannot be examined counts as unchanged, and the stored status is kept.
    if (error)
        return false;
    now.size = std::filesystem::file_size(m_PathName, error);
    if (error)
        return false;
    now.valid = true;
    if (now == m_FileStatus)
        return false;
    m_FileStatus = now;
    return true;
}

bool COndriselDoc::NeedsRenumbering() const {
    // Repeated numbers come from the editor (count + 1 after an erasure) as well as gaps do, and the
    // writer finds neither a gap nor a repeat by number.
    return !NumberedOneToCount(m_Nodes) || !NumberedOneToCount(m_Elements) ||
           !NumberedOneToCount(m_LoadedSides);
}

// Numbers follow list order, so nodes read as 1, 2, 3 stand as 3, 2, 1 and old node 3 becomes 1.
// Sides come after nodes and elements because they carry element and node numbers of their own.
void COndriselDoc::Renumber(bool showMessage) {
    int n = 0;
    for (auto& node : m_Nodes) node->m_nNumber = ++n;
    n = 0;
    for (auto& element : m_Elements) element->SetNumber(++n);
    n = 0;
    for (auto& side : m_LoadedSides) {
        side->m_nNumber = ++n;
        side->RefreshNumbers();
    }
    for (auto& side : m_ConvectionSides) side->RefreshNumbers();

    // Marked afresh, since the flags may date from the read or from elements erased since.
    MarkUsedMaterials();
    const bool someUnused =
        std::any_of(m_Materials.begin(), m_Materials.end(), [](const auto& m) { return !m->m_bInUse; });
    if (m_Materials.size() >= 2 && someUnused &&
        platform::ShowMessageBox(platform::LoadString(kDeleteUnusedMaterials),
                                 platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
        // Used only for comparing addresses. Moving the owning pointers leaves the objects in
        // place, so the elements' material pointers stay valid too. With materials A, B, C, B
        // unused and C current, C becomes number 2 and currentIndex 2; if the current one is
        // itself dropped, the index stays 0.
        const CElementBib* current = CurrentMaterial();
        MaterialArray kept;
        int currentIndex = 0;
        for (auto& material : m_Materials) {
            if (!material->m_bInUse)
                continue;
            material->m_nNumber = static_cast<int>(kept.size()) + 1;
            if (material.get() == current)
                currentIndex = material->m_nNumber;
            kept.push_back(std::move(material));
        }
        m_Materials = std::move(kept);
        // Reached when no element has a material, for example in a document without elements.
        if (m_Materials.empty()) {
            ShowMessage(kNoMaterialInUse);
            m_Materials.push_back(DefaultMaterial());
        }
        // The current material follows its material, or falls back to the first.
        SetCurrentMaterial(currentIndex > 0 ? currentIndex : 1);
    }
    if (showMessage)
        platform::ShowMessageBox(platform::LoadString(kRenumbered),
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
    // Set directly, so the edit count stays: the tables of the last read hold pointers in list
    // order, which renumbering does not alter.
    m_bModified = true;
}

void COndriselDoc::MarkUsedMaterials() {
    for (auto& material : m_Materials) material->m_bInUse = 0;
    for (const auto& element : m_Elements) {
        if (CElementBib* material = element->GetMaterial())
            material->m_bInUse = 1;
    }
}

bool COndriselDoc::RecomputeSideLoadReference() {
    const double old = m_dSideLoadReference;
    // Starts from 0 because UpdateSideLoadReference can only raise the value. With or without
    // loaded sides the result is 1.0, so this returns true only if the reference was something
    // else before.
    m_dSideLoadReference = 0.0;
    for (const auto& side : m_LoadedSides) NoteSideLoad(*side);
    if (m_dSideLoadReference == 0.0)
        m_dSideLoadReference = 1.0;
    return m_dSideLoadReference != old;
}

bool COndriselDoc::NoteSideLoad(const CSide& /*side*/) {
    // The load diagrams are drawn at one depth whatever the side's values.
    return UpdateSideLoadReference(1.0);
}

bool COndriselDoc::UpdateSideLoadReference(double value) {
    const double magnitude = value < 0.0 ? -value : value;
    // Compares magnitudes: -3 against a reference of 2 stores 3 and returns true, while 1 leaves
    // it at 2.
    if (magnitude != 0.0 && magnitude > m_dSideLoadReference) {
        m_dSideLoadReference = magnitude;
        return true;
    }
    return false;
}

double COndriselDoc::SetReferenceLength(double length) {
    const double previous = m_dReferenceLength;
    if (length > 0.0)
        m_dReferenceLength = length;
    return previous;
}

bool COndriselDoc::HasInitialTemperatures() const {
    return std::any_of(m_Nodes.begin(), m_Nodes.end(),
                       [](const auto& node) { return node->HasInitialTemperature(); });
}

void COndriselDoc::SetCurrentMaterial(int n) {
    // Stored unchecked; CurrentMaterial handles a number outside the array.
    m_nCurrentMaterial = n;
    std::vector<std::string> names;
    names.reserve(m_Materials.size());
    for (const auto& material : m_Materials) names.push_back(material->m_Name.Text());
    m_pHost->FillMaterialList(names, n - 1);
}

CElementBib* COndriselDoc::CurrentMaterial() const {
    if (m_Materials.empty())
        return nullptr;
    if (m_nCurrentMaterial >= 1 && m_nCurrentMaterial <= static_cast<int>(m_Materials.size()))
        return m_Materials[static_cast<size_t>(m_nCurrentMaterial - 1)].get();
    return m_Materials.front().get();
}

CMeshElement* COndriselDoc::AddElement(CMeshElement& prototype) {
    // Count + 1 can repeat a number: after element 2 of 1, 2, 3 is erased, the next one is again
    // 3, which NeedsRenumbering detects.
    prototype.SetNumber(static_cast<int>(m_Elements.size()) + 1);
    prototype.SetMaterial(CurrentMaterial());
    std::unique_ptr<CMeshElement> element = CreateMeshElement(prototype.TypeCode());
    // Number and material must be on the prototype before this copy, and Reset must wait until
    // after it.
    element->CopyFrom(prototype);
    m_Elements.push_back(std::move(element));
    ++m_nEditCount;
    prototype.Reset();
    return m_Elements.back().get();
}

bool COndriselDoc::AsRead() const {
    // Takes constant time whatever the mesh size. Sizes and end pointers reveal some direct list
    // edits, but one in the middle that keeps the size shows only through the edit count, so such
    // edits must call SetModifiedFlag.
    return m_nEditCount == m_nEditCountAsRead && m_Elements.size() == m_ElementsAsRead.size() &&
           m_Nodes.size() == m_NodesAsRead.size() &&
           (m_Elements.empty() || (m_Elements.front().get() == m_ElementsAsRead.front() &&
                                   m_Elements.back().get() == m_ElementsAsRead.back())) &&
           (m_Nodes.empty() ||
            (m_Nodes.front().get() == m_NodesAsRead.front() && m_Nodes.back().get() == m_NodesAsRead.back()));
}
