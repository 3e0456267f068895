#pragma once
// The containers of PreQuorl's document and a lookup by number over them.
//
// The document owns every node, element, side and material; elements and sides borrow pointers to
// nodes, elements and materials, which stay valid while the object is in its container. New
// objects are inserted at the head or appended at the tail as the editor and the reader do, so a
// list's order is part of the model (renumbering numbers in list order).
#include <algorithm>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class CNode;
class CMeshElement;
class CSide;
class CElementBib;

using NodeList = std::list<std::unique_ptr<CNode>>;
using ElementList = std::list<std::unique_ptr<CMeshElement>>;
using SideList = std::list<std::unique_ptr<CSide>>;
using MaterialArray = std::vector<std::unique_ptr<CElementBib>>;

// Objects of a list by their number, built once so that a mesh of ten thousand elements is not
// walked once per element. With repeated numbers either the first object of the list wins (what a
// search from the head finds) or the last (what a walk that lets a later object replace an earlier
// one leaves).
template <class T>
class CNumberIndex {
public:
    enum class Repeat { FirstWins, LastWins };
    CNumberIndex(const std::list<std::unique_ptr<T>>& list, Repeat repeat) {
        if (list.empty())
            return;
        int low = list.front()->GetNumber();
        int high = low;
        for (const auto& object : list) {
            low = std::min(low, object->GetNumber());
            high = std::max(high, object->GetNumber());
        }
        // A read or renumbered mesh numbers its objects 1..N: a table by number then costs one
        // pointer an object, where a hash map would allocate a node for each of a large mesh's
        // objects. Numbers spread wide (an editor's gaps) keep the map.
        const long long span = static_cast<long long>(high) - low + 1;
        if (span <= 2 * static_cast<long long>(list.size()) + 64) {
            m_nLow = low;
            m_Table.assign(static_cast<size_t>(span), nullptr);
            for (const auto& object : list) {
                T*& slot = m_Table[static_cast<size_t>(static_cast<long long>(object->GetNumber()) - low)];
                if (!slot || repeat == Repeat::LastWins)
                    slot = object.get();
            }
            return;
        }
        m_Objects.reserve(list.size());
        for (const auto& object : list) {
            auto [it, inserted] = m_Objects.emplace(object->GetNumber(), object.get());
            if (!inserted && repeat == Repeat::LastWins)
                it->second = object.get();
        }
    }
    // The objects numbered low + i at byNumber[i] (null: none), as a reader that checked every number
    // to be new already has them.
    CNumberIndex(std::vector<T*> byNumber, int low) : m_nLow(low), m_Table(std::move(byNumber)) {}
    T* Find(int number) const {
        if (!m_Table.empty()) {
            const long long at = static_cast<long long>(number) - m_nLow;
            return at < 0 || at >= static_cast<long long>(m_Table.size()) ? nullptr
                                                                          : m_Table[static_cast<size_t>(at)];
        }
        const auto it = m_Objects.find(number);
        return it == m_Objects.end() ? nullptr : it->second;
    }

private:
    int m_nLow = 0;
    std::vector<T*> m_Table;  // by number - m_nLow, when the numbers lie close together
    std::unordered_map<int, T*> m_Objects;
};
