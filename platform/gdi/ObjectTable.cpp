/*
 * Hands out and retires object handles. add takes ownership of an object and files it in a slot
 * that remove has emptied, or else in a new one. The generation that remove raises is what makes
 * slotOf turn down old handles.
 */
#include "platform/gdi/ObjectTable.h"

namespace velmora::gdi {

HGDIOBJ ObjectTable::add(std::unique_ptr<GdiObject> object, bool stock)
{
    if (!object)
        return {};
    uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    if (!stock)
        ++m_counts[static_cast<size_t>(object->kind())];
    object->stock = stock;
    slot.object = std::move(object);
    // The low half is the slot index plus one, which keeps handle value 0 free for "no object".
    return HGDIOBJ{(static_cast<uint64_t>(slot.generation) << 32) | (index + 1u)};
}

bool ObjectTable::isStock(HGDIOBJ handle) const
{
    const Slot* slot = slotOf(handle);
    return slot && slot->object->stock;
}

void ObjectTable::remove(HGDIOBJ handle)
{
    const Slot* found = slotOf(handle);
    if (!found || found->object->stock)
        return;
    const uint32_t index = static_cast<uint32_t>(handle.value & 0xFFFFFFFFu) - 1;
    Slot& slot = m_slots[index];
    --m_counts[static_cast<size_t>(slot.object->kind())];
    slot.object.reset();
    ++slot.generation;
    m_freeSlots.push_back(index);
}

} // namespace velmora::gdi
