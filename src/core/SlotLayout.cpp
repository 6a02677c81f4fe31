// Slot layouts: the place table of an object's instance variables (see the header). Both tables
// grow by doubling; only the layout's own code touches them.

#include "core/SlotLayout.h"

#include "core/MemoryManager.h"
#include "core/VariableNames.h"

// Gives each slot a place when it is first stored, through two tables, place by slot and slot by
// place, that must stay the inverse of each other. Holders share the layout by count, and Release
// reaches this destructor when the last one lets go.
CSlotLayout::~CSlotLayout()
{
    MemoryManager::Free(m_pPlaces);
    MemoryManager::Free(m_pSlots);
}

void CSlotLayout::Release()
{
    if (--m_refs == 0)
        delete this;
}

uint32_t CSlotLayout::Place(int slot)
{
    const uint32_t known = PlaceOf(slot);
    if (known != NO_PLACE || m_closed || slot < 0 || slot >= VARIABLE_SLOT_LIMIT)
        return known;
    if ((uint32_t)slot >= m_reach) {
        uint32_t reach = m_reach ? m_reach : 16;
        // Doubles until the slot itself is covered: slot 40 in an empty table takes the reach from
        // 16 through 32 to 64.
        while (reach <= (uint32_t)slot)
            reach *= 2;
        auto* places = (uint32_t*)MemoryManager::ReAlloc(m_pPlaces, sizeof(uint32_t) * reach, __FILE__, __LINE__, false);
        if (!places) {
            m_closed = true;
            return NO_PLACE;
        }
        // The added entries must read NO_PLACE, or PlaceOf would return leftover memory as a
        // place.
        for (uint32_t i = m_reach; i < reach; ++i)
            places[i] = NO_PLACE;
        m_pPlaces = places;
        m_reach = reach;
    }
    if (m_count == m_slotCapacity) {
        const uint32_t capacity = m_slotCapacity ? m_slotCapacity * 2 : 8;
        auto* slots = (int32_t*)MemoryManager::ReAlloc(m_pSlots, sizeof(int32_t) * capacity, __FILE__, __LINE__, false);
        if (!slots) {
            m_closed = true;
            return NO_PLACE;
        }
        m_pSlots = slots;
        m_slotCapacity = capacity;
    }
    m_pSlots[m_count] = slot;
    m_pPlaces[slot] = m_count;
    return m_count++;
}
