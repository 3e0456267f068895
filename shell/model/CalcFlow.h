#pragma once
// The calculation flow of one opened steady problem, in seven phases: 1 element conductivity
// matrices, 2 element load vectors, 3 boundary conditions, 4 solution of the global system,
// 5 fluxes, 6 reactions, 7 end; 0 is opened but not started. CCalcFlow records which teaching steps
// the student has completed for every element and every prescribed-node entry, and the current
// phase. CLoadWorkList is the work list of one element's load-vector step: which load kinds, and
// which loaded sides, still wait to be computed.
//
// Indices are 1-based. The per-node flags are indexed by the entry's position in the problem's list
// of prescribed nodes, not by node number. Flags are only ever set: a new problem gets a new flow.
#include <vector>

// Whoever owns a flow hears of every phase change (the document, which arms the mesh view's pick
// mode and selects the step in the flow toolbar).
class CCalcFlowOwner {
public:
    virtual ~CCalcFlowOwner() = default;
    virtual void SelectPhase(int phase) = 0;
};

class CCalcFlow {
public:
    static constexpr int kLastPhase = 7;

    // All flags clear, phase 0, not solved. A negative count counts as 0. The document is not owned
    // and may be null (nobody is told of phase changes then).
    CCalcFlow(int elements, int prescribed, CCalcFlowOwner* document);
    virtual ~CCalcFlow() = default;

    // False for an index outside 1..count.
    bool IsElementStiffnessDone(int element) const { return Get(m_StiffnessDone, element); }
    bool IsElementLoadDone(int element) const { return Get(m_LoadDone, element); }
    bool IsNodeConditionDone(int entry) const { return Get(m_ConditionDone, entry); }
    bool IsElementFluxDone(int element) const { return Get(m_FluxDone, element); }
    bool IsElementGradientDone(int element) const { return Get(m_GradientDone, element); }
    bool IsNodeReactionDone(int entry) const { return Get(m_ReactionDone, entry); }

    // An index outside 1..count is ignored.
    void SetElementStiffnessDone(int element) { Set(m_StiffnessDone, element); }
    void SetElementLoadDone(int element) { Set(m_LoadDone, element); }
    void SetNodeConditionDone(int entry) { Set(m_ConditionDone, entry); }
    void SetElementFluxDone(int element) { Set(m_FluxDone, element); }
    void SetElementGradientDone(int element) { Set(m_GradientDone, element); }
    void SetNodeReactionDone(int entry) { Set(m_ReactionDone, entry); }

    // True when every flag is set; true at once when there are none.
    bool AllElementStiffnessDone() const { return All(m_StiffnessDone); }
    bool AllElementLoadDone() const { return All(m_LoadDone); }
    bool AllNodeConditionsDone() const { return All(m_ConditionDone); }
    bool AllElementFluxDone() const { return All(m_FluxDone); }
    bool AllElementGradientDone() const { return All(m_GradientDone); }
    bool AllNodeReactionsDone() const { return All(m_ReactionDone); }

    // One phase on (7 stays 7) or back (only from 2..6; 0, 1 and 7 stay); either way the owner is
    // then told the phase, changed or not.
    void NextStep();
    void PrevStep();

    // The phase of the flow toolbar's entry (0-based entry + 1): 0..6 as they are, anything else 7.
    static int PhaseFromIndex(int index);

    int ElementCount() const { return m_nElements; }
    int PrescribedCount() const { return m_nPrescribed; }

    // Read and written directly by the shell.
    int nSolved = 0;  // 1 once the global system counts as solved
    int nPhase = 0;   // 0..7
    CCalcFlowOwner* pDocument;

private:
    static bool Get(const std::vector<int>& flags, int index);
    static void Set(std::vector<int>& flags, int index);
    static bool All(const std::vector<int>& flags);
    void TellOwner();

    int m_nElements;
    int m_nPrescribed;
    std::vector<int> m_StiffnessDone;
    std::vector<int> m_LoadDone;
    std::vector<int> m_ConditionDone;
    std::vector<int> m_FluxDone;
    std::vector<int> m_GradientDone;  // the gradient step, beside the fluxes (no phase of its own)
    std::vector<int> m_ReactionDone;
};

// Load kinds are the entries of the problem's load flags: 1 point fluxes, 2 internal heat generation,
// 3 unused by the thermal problem, 4 loaded sides. Only kind 4 has sub-items, one per loaded side of
// the element. Once any sub-item has been set or cleared, kind 4 is pending exactly while some
// sub-item is.
class CLoadWorkList {
public:
    static constexpr int kSideKind = 4;

    // Nothing pending; current kind and sub-item 0. A negative count counts as 0.
    CLoadWorkList(int kinds, int subItems);
    virtual ~CLoadWorkList() = default;

    // Stores value as the kind's flag; false (and nothing stored) for a kind outside 1..kind count.
    bool SetKind(int kind, int value);
    // For an item in 1..sub-item count: a nonzero value first makes kind 4 pending; the item takes
    // value; kind 4 is cleared when no sub-item is left pending. Other items are ignored.
    void SetSubItem(int item, int value);
    // The first pending kind in the order 1..kind count and, for kind 4, its first pending sub-item,
    // left in CurrentKind and CurrentSubItem; false when nothing is pending. Pending items stay
    // pending; only a kind 4 without any pending sub-item is cleared on the way.
    bool NextPending();

    int KindCount() const { return m_nKinds; }
    int CurrentKind() const { return m_nKind; }
    int CurrentSubItem() const { return m_nSubItem; }
    // False for an index out of range.
    bool IsKindPending(int kind) const;
    bool IsSubItemPending(int item) const;

private:
    int m_nKinds;
    int m_nSubItems;
    int m_nKind = 0;
    int m_nSubItem = 0;
    std::vector<int> m_KindFlags;
    std::vector<int> m_SubItemFlags;
};
