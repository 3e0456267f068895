/*
 * Keeps the completion flags and phase number of a calculation flow, and finds the next pending
 * load of one element. Both classes hold int flags in 0-based vectors but take 1-based indices,
 * which InRange checks before any access, so a stray index reads as not set and stores nothing. A
 * work list is walked by calling NextPending, computing the current kind and sub-item, clearing
 * that flag and calling again; without the clearing, the same entry comes back.
 */
#include "shell/model/CalcFlow.h"

#include <algorithm>

namespace {

std::vector<int> ClearFlags(int count) {
    return std::vector<int>(static_cast<size_t>(std::max(count, 0)), 0);
}

bool InRange(const std::vector<int>& flags, int index) {
    return index >= 1 && index <= static_cast<int>(flags.size());
}

}  // namespace

// --- CCalcFlow -----------------------------------------------------------------------------------

CCalcFlow::CCalcFlow(int elements, int prescribed, CCalcFlowOwner* document)
    : pDocument(document),
      m_nElements(std::max(elements, 0)),
      m_nPrescribed(std::max(prescribed, 0)),
      m_StiffnessDone(ClearFlags(elements)),
      m_LoadDone(ClearFlags(elements)),
      m_ConditionDone(ClearFlags(prescribed)),
      m_FluxDone(ClearFlags(elements)),
      m_GradientDone(ClearFlags(elements)),
      m_ReactionDone(ClearFlags(prescribed)) {}

bool CCalcFlow::Get(const std::vector<int>& flags, int index) {
    return InRange(flags, index) && flags[static_cast<size_t>(index - 1)] != 0;
}

void CCalcFlow::Set(std::vector<int>& flags, int index) {
    if (InRange(flags, index))
        flags[static_cast<size_t>(index - 1)] = 1;
}

bool CCalcFlow::All(const std::vector<int>& flags) {
    return std::all_of(flags.begin(), flags.end(), [](int flag) { return flag != 0; });
}

void CCalcFlow::TellOwner() {
    if (pDocument)
        pDocument->SelectPhase(nPhase);
}

// Phase 7 is not passed, but the owner is told again even then, so a caller can rely on
// SelectPhase being called once for each step.
void CCalcFlow::NextStep() {
    if (nPhase >= 0 && nPhase < kLastPhase)
        ++nPhase;
    TellOwner();
}

void CCalcFlow::PrevStep() {
    if (nPhase >= 2 && nPhase <= 6)
        --nPhase;
    TellOwner();
}

int CCalcFlow::PhaseFromIndex(int index) { return index >= 0 && index <= 6 ? index : kLastPhase; }

// --- CLoadWorkList -------------------------------------------------------------------------------

CLoadWorkList::CLoadWorkList(int kinds, int subItems)
    : m_nKinds(std::max(kinds, 0)),
      m_nSubItems(std::max(subItems, 0)),
      m_KindFlags(ClearFlags(kinds)),
      m_SubItemFlags(ClearFlags(subItems)) {}

bool CLoadWorkList::IsKindPending(int kind) const {
    return InRange(m_KindFlags, kind) && m_KindFlags[static_cast<size_t>(kind - 1)] != 0;
}

bool CLoadWorkList::IsSubItemPending(int item) const {
    return InRange(m_SubItemFlags, item) && m_SubItemFlags[static_cast<size_t>(item - 1)] != 0;
}

bool CLoadWorkList::SetKind(int kind, int value) {
    if (!InRange(m_KindFlags, kind))
        return false;
    m_KindFlags[static_cast<size_t>(kind - 1)] = value;
    return true;
}

// Keeps kind 4 in line with its sub-items. With items 1 and 2 pending, clearing 1 leaves kind 4
// pending because of 2; clearing 2 then clears kind 4 as well. With fewer than four kinds SetKind
// refuses and only the item flag changes.
void CLoadWorkList::SetSubItem(int item, int value) {
    if (!InRange(m_SubItemFlags, item))
        return;
    if (value != 0)
        SetKind(kSideKind, 1);
    m_SubItemFlags[static_cast<size_t>(item - 1)] = value;
    if (std::none_of(m_SubItemFlags.begin(), m_SubItemFlags.end(), [](int flag) { return flag != 0; }))
        SetKind(kSideKind, 0);
}

// The search restarts from the beginning at every call. With four kinds, where only kind 4 and its
// sub-item 2 are pending, kinds 1 to 3 and sub-item 1 are passed and the call ends with 4 and 2.
bool CLoadWorkList::NextPending() {
    m_nKind = 0;
    m_nSubItem = 0;
    for (;;) {
        // Only kinds that are not pending are passed over, and kind 4 once its sub-items ran out, so
        // clearing the kind left behind changes nothing else.
        SetKind(m_nKind, 0);
        // On failure the current kind is left at the kind count + 1, so CurrentKind means
        // something only after a true result.
        if (++m_nKind > m_nKinds)
            return false;
        if (!IsKindPending(m_nKind))
            continue;
        if (m_nKind != kSideKind)
            return true;
        for (;;) {
            // The first round passes item 0, which SetSubItem ignores; later rounds pass items
            // just found not pending.
            SetSubItem(m_nSubItem, 0);
            if (++m_nSubItem > m_nSubItems)
                break;
            if (IsSubItemPending(m_nSubItem))
                return true;
        }
    }
}
