/*
 * Owns the records of all window handles and finds them by handle or by widget. A handle encodes
 * its slot in records_, and byWidget_ maps a widget back to its handle, so add, forgetWidget and
 * remove must keep the two in step.
 */
#include "platform/win/WindowRegistry.h"

#include "platform/win/WindowClass.h"

#include <QWidget>

namespace velmora {

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

WindowRecord* WindowRegistry::find(HWND hwnd)
{
    if (hwnd < kFirstHandle || (hwnd - kFirstHandle) % 4 != 0)
        return nullptr;
    // Handles are 4 apart: kFirstHandle + 8 is slot 2. This holds only while add appends exactly
    // one record for each step of next_.
    const size_t slot = (hwnd - kFirstHandle) / 4;
    return slot < records_.size() ? records_[slot].get() : nullptr;
}

WindowRecord* WindowRegistry::findWidget(const QObject* widget)
{
    const auto it = byWidget_.constFind(widget);
    return it == byWidget_.constEnd() ? nullptr : find(it.value());
}

WindowRecord& WindowRegistry::add(QWidget* widget, WNDPROC classProcedure, DWORD style, DWORD exStyle)
{
    auto record = std::make_unique<WindowRecord>();
    record->handle = next_;
    next_ += 4;
    record->widget = widget;
    record->procedure = classProcedure;
    record->classProcedure = classProcedure;
    record->style = style;
    record->exStyle = exStyle;
    record->className = windowClassName(widget);
    WindowRecord& added = *record;
    byWidget_.insert(widget, added.handle);
    records_.push_back(std::move(record));
    return added;
}

void WindowRegistry::forgetWidget(const QObject* widget)
{
    const auto it = byWidget_.find(widget);
    if (it == byWidget_.end())
        return;
    // The record outlives its widget, so the handle can still be found until remove is called.
    if (WindowRecord* record = find(it.value()))
        record->widget = nullptr;
    byWidget_.erase(it);
}

void WindowRegistry::remove(HWND hwnd)
{
    WindowRecord* record = find(hwnd);
    if (!record)
        return;
    if (record->widget)
        byWidget_.remove(record->widget);
    // The slot is emptied, not erased, since erasing would shift the slots of later handles.
    records_[(hwnd - kFirstHandle) / 4].reset();
}

std::vector<HWND> WindowRegistry::handles() const
{
    std::vector<HWND> result;
    for (const auto& record : records_) {
        if (record)
            result.push_back(record->handle);
    }
    return result;
}

} // namespace velmora
