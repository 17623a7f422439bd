#include "platform/win/WindowRegistry.h"

#include <QWidget>

namespace velmora {

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

WindowRecord* WindowRegistry::find(HWND hwnd)
{
    const auto it = records_.find(hwnd);
    return it == records_.end() ? nullptr : it->second.get();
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
    WindowRecord& added = *record;
    byWidget_.insert(widget, added.handle);
    records_.emplace(added.handle, std::move(record));
    return added;
}

void WindowRegistry::forgetWidget(const QObject* widget)
{
    const auto it = byWidget_.find(widget);
    if (it == byWidget_.end())
        return;
    if (WindowRecord* record = find(it.value()))
        record->widget = nullptr;
    byWidget_.erase(it);
}

void WindowRegistry::remove(HWND hwnd)
{
    const auto it = records_.find(hwnd);
    if (it == records_.end())
        return;
    if (it->second->widget)
        byWidget_.remove(it->second->widget);
    records_.erase(it);
}

std::vector<HWND> WindowRegistry::handles() const
{
    std::vector<HWND> result;
    result.reserve(records_.size());
    for (const auto& entry : records_)
        result.push_back(entry.first);
    return result;
}

} // namespace velmora
