#pragma once

#include "platform/gdi/GdiObject.h"

#include <array>
#include <memory>
#include <vector>

namespace velmora::gdi {

// The table behind every handle. A handle carries a slot and the slot's generation, so a
// deleted handle never finds the object that later takes its slot.
class ObjectTable {
public:
    // Never freed: fonts and pictures must not outlive the application's font and paint systems.
    static ObjectTable& instance()
    {
        static ObjectTable* const table = new ObjectTable;
        return *table;
    }

    HGDIOBJ add(std::unique_ptr<GdiObject> object, bool stock = false);
    // In line: every drawing call finds its context and the objects selected into it.
    GdiObject* find(HGDIOBJ handle) const
    {
        const Slot* slot = slotOf(handle);
        return slot ? slot->object.get() : nullptr;
    }
    template <class T>
    T* find(HGDIOBJ handle, ObjectKind kind) const
    {
        GdiObject* object = find(handle);
        return object && object->kind() == kind ? static_cast<T*>(object) : nullptr;
    }
    bool isStock(HGDIOBJ handle) const;
    // Frees the object; stock objects stay.
    void remove(HGDIOBJ handle);
    int liveCount(ObjectKind kind) const { return m_counts[static_cast<size_t>(kind)]; }

private:
    struct Slot {
        std::unique_ptr<GdiObject> object;
        uint32_t generation = 1;
    };
    const Slot* slotOf(HGDIOBJ handle) const
    {
        const uint64_t index = (handle.value & 0xFFFFFFFFu);
        if (index == 0 || index > m_slots.size())
            return nullptr;
        const Slot& slot = m_slots[index - 1];
        if (!slot.object || slot.generation != static_cast<uint32_t>(handle.value >> 32))
            return nullptr;
        return &slot;
    }

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_freeSlots;
    std::array<int, static_cast<size_t>(ObjectKind::Count)> m_counts{};
};

} // namespace velmora::gdi
