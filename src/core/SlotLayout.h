// Slot layouts: where the instances of one object keep their variables. Instance variables are
// numbered by slot over the whole game (thousands in a large one) while an object's instances
// use a handful; a layout gives each slot its instances store a place, in the order the slots
// are first stored, and an instance keeps one array of cells by place. A variable access is
// then two indexed loads instead of a hash lookup, and an instance costs a cell per variable its
// object uses, not one per variable of the game. Places are never taken back, so a cell stays
// where it is for its instance's whole life. An object and each of its instances share the
// layout by reference; an instance keeps its layout when its object changes.
#pragma once

#include <cstdint>

class CSlotLayout {
public:
    // What PlaceOf gives for a slot without a place.
    static constexpr uint32_t NO_PLACE = 0xFFFFFFFFu;

    // A layout without places, with one reference (the caller's).
    CSlotLayout() = default;
    CSlotLayout(const CSlotLayout&) = delete;
    CSlotLayout& operator=(const CSlotLayout&) = delete;

    // One more holder.
    void AddRef() { ++m_refs; }
    // One holder less: the last one deletes the layout.
    void Release();

    // The place of slot, NO_PLACE when it has none.
    uint32_t PlaceOf(int slot) const { return (uint32_t)slot < m_reach ? m_pPlaces[slot] : NO_PLACE; }
    // The place of slot, the next free one when it had none; NO_PLACE for a slot outside
    // 0 to VARIABLE_SLOT_LIMIT - 1, and for every new slot once memory ran out (so that a slot
    // kept elsewhere meanwhile never gets a place later).
    uint32_t Place(int slot);
    // Places handed out.
    uint32_t Count() const { return m_count; }
    // The slot of a place below Count().
    int32_t SlotAt(uint32_t place) const { return m_pSlots[place]; }

private:
    ~CSlotLayout();

    uint32_t* m_pPlaces = nullptr; // place by slot, m_reach entries
    int32_t* m_pSlots = nullptr;   // slot by place, m_slotCapacity entries
    uint32_t m_reach = 0;
    uint32_t m_count = 0;
    uint32_t m_slotCapacity = 0;
    int32_t m_refs = 1;
    bool m_closed = false;
};
