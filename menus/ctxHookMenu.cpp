#include "menus/ctxHookMenu.h"

#include "drawing/StoredPicture.h"
#include "drawing/cMemDC.h"
#include "menus/cMenuHook.h"
#include "menus/mdGlobals.h"
#include "platform/controls/ControlArray.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowHandles.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace velmora {

namespace {

// An action counts only if it has an object name, because icon keys are built from that name. It
// must also open a menu itself or sit in a menu or menu bar.
bool isMenuControl(const QAction* action)
{
    if (action->objectName().isEmpty())
        return false;
    if (action->menu())
        return true;
    const QList<QObject*> holders = action->associatedObjects();
    return std::any_of(holders.begin(), holders.end(), [](const QObject* holder) {
        return qobject_cast<const QMenu*>(holder) || qobject_cast<const QMenuBar*>(holder);
    });
}

// This is the same font the constructor sets. WriteProperties and ReadProperties both use it as
// the default, so the three places must agree.
StoredFont defaultFont()
{
    StoredFont font;
    font.name = QStringLiteral("Tahoma");
    font.size = 8;
    return font;
}

// A whole number read from the bag (a Boolean among them); nothing for a value of another kind
// or one that cannot be read.
std::optional<qint64> wholeRead(const PropertyBag& bag, const QString& name, qint64 defaultValue)
{
    const QVariant value = bag.ReadProperty(name, defaultValue);
    // A stored true becomes -1, matching the -1 that callers pass as the default for a true flag;
    // they test for non-zero, so any other whole number also reads as true.
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (value.metaType().id() != QMetaType::LongLong && value.metaType().id() != QMetaType::Int)
        return std::nullopt;
    return value.toLongLong();
}

} // namespace

ctxHookMenu::ctxHookMenu(QObject* parent)
    : QObject(parent)
    , m_routing(*this)
    , m_painter(*this)
    , m_takeover(*this, m_menuWindows, *this)
{
    // The first menu control of the run installs the one menu hook.
    if (!mdGlobals::g_menuHook)
        mdGlobals::g_menuHook = new cMenuHook;
    m_oFont.setName(QStringLiteral("Tahoma"));
    m_oFont.setSize(8);
    // Connected after the name and size are set, so construction computes the look once, in the
    // call below. Later edits made through the font object arrive here.
    connect(&m_oFont, &FontObject::fontChanged, this, [this] { pvRefreshLook(); });
    pvRefreshLook();
}

ctxHookMenu::~ctxHookMenu()
{
    // The menu hook calls into the current menu control, so this one must give up that role before
    // it is gone.
    mdGlobals::clearCurrentMenuControl(this);
}

void ctxHookMenu::MenuLook(int32_t value)
{
    m_menuLook = value;
    pvRefreshLook();
    Q_EMIT propertyChanged(QStringLiteral("MenuLook"));
}

void ctxHookMenu::SelectDisabled(bool value)
{
    // No refresh follows, since the look is not computed from this flag.
    m_selectDisabled = value;
    Q_EMIT propertyChanged(QStringLiteral("SelectDisabled"));
}

void ctxHookMenu::BitmapSize(int32_t value)
{
    m_bitmapSize = value;
    pvRefreshLook();
    Q_EMIT propertyChanged(QStringLiteral("BitmapSize"));
}

void ctxHookMenu::UseSystemFont(bool value)
{
    m_useSystemFont = value;
    pvRefreshLook();
    Q_EMIT propertyChanged(QStringLiteral("UseSystemFont"));
}

void ctxHookMenu::Font(const FontObject& font)
{
    {
        // One recomputation for the whole copy, not one per property.
        const QSignalBlocker blocker(&m_oFont);
        m_oFont.assign(font);
    }
    // The blocker above also silenced the fontChanged connection, so the refresh has to be called
    // here.
    pvRefreshLook();
    Q_EMIT propertyChanged(QStringLiteral("Font"));
}

void ctxHookMenu::Init(HWND hwnd)
{
    m_routing.Init(hwnd);
}

// A parent widget leads to its top-level window. Without one, the form window known to the routing
// is used. The result can be null, and callers check for that.
QWidget* ctxHookMenu::container() const
{
    if (auto* holder = qobject_cast<QWidget*>(parent()))
        return holder->window();
    return widgetOf(m_routing.formWindow());
}

void ctxHookMenu::pvRefreshLook()
{
    // The look comes first: the bar conversion and the new layouts below must already see the new
    // metrics.
    m_look.refresh(m_menuLook, m_useSystemFont, m_oFont, m_bitmapSize);
    m_routing.pvInitMenu(m_routing.barMenu(), true);
    // The menus lay out their items again with the new metrics.
    QWidget* form = widgetOf(m_routing.formWindow());
    if (!form)
        return;
    QList<QWidget*> menus;
    for (QMenuBar* bar : form->findChildren<QMenuBar*>())
        menus.append(bar);
    for (QMenu* menu : form->findChildren<QMenu*>())
        menus.append(menu);
    for (QWidget* menu : std::as_const(menus)) {
        // The event can live on the stack because sendEvent delivers it before returning.
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(menu, &styleChange);
        menu->updateGeometry();
        menu->update();
    }
}

// Empties the icon table without emitting propertyChanged, unlike the public setters.
void ctxHookMenu::pvFormDestroyed()
{
    m_menuWindows.clear();
    m_takeover.clearFrames();
    m_bitmaps.clear();
}

void ctxHookMenu::WriteProperties(PropertyBag& PropBag) const
{
    PropBag.WriteProperty(QStringLiteral("SelectDisabled"), m_selectDisabled, true);
    PropBag.WriteProperty(QStringLiteral("BitmapSize"), m_bitmapSize, 16);
    // Written without a default, because reading needs the count to know how many numbered icons
    // to look for.
    PropBag.WriteProperty(QStringLiteral("BmpCount"), static_cast<int>(m_bitmaps.size()));
    PropBag.WriteProperty(QStringLiteral("MenuLook"), m_menuLook, 0);
    for (qsizetype n = 0; n < m_bitmaps.size(); ++n) {
        const IconEntry& entry = m_bitmaps[n];
        // Stored icons are numbered from 1: the entry at n = 2 goes under "Bmp:3", "Mask:3" and
        // "Key:3", and its default key is "#3". pvReadIcon falls back to the same key, so the two
        // must stay in step.
        const QString i = QString::number(n + 1);
        PropBag.WriteProperty(QStringLiteral("Bmp:") + i, storedPicture(entry.picture));
        PropBag.WriteProperty(QStringLiteral("Mask:") + i, static_cast<qint64>(entry.maskColor), 0);
        PropBag.WriteProperty(QStringLiteral("Key:") + i, entry.key, QLatin1Char('#') + i);
    }
    PropBag.WriteProperty(QStringLiteral("UseSystemFont"), m_useSystemFont, true);
    PropBag.WriteProperty(QStringLiteral("Font"), QVariant::fromValue(StoredFont::of(m_oFont)),
                          QVariant::fromValue(defaultFont()));
}

void ctxHookMenu::ReadProperties(const PropertyBag& PropBag)
{
    if (const auto value = wholeRead(PropBag, QStringLiteral("SelectDisabled"), -1))
        SelectDisabled(*value != 0);
    if (const auto value = wholeRead(PropBag, QStringLiteral("BitmapSize"), 16))
        BitmapSize(static_cast<int32_t>(*value));
    if (const auto value = wholeRead(PropBag, QStringLiteral("MenuLook"), 0))
        m_menuLook = static_cast<int32_t>(*value);
    const int count = static_cast<int>(wholeRead(PropBag, QStringLiteral("BmpCount"), 0).value_or(0));
    // Icons are added to those already in the table. A zero, negative or unreadable count adds
    // none.
    for (int i = 1; i <= count; ++i)
        pvReadIcon(PropBag, i);
    if (const auto value = wholeRead(PropBag, QStringLiteral("UseSystemFont"), -1))
        UseSystemFont(*value != 0);
    const QVariant font = PropBag.ReadProperty(QStringLiteral("Font"), QVariant::fromValue(defaultFont()));
    // A stored value of another type leaves the current font as it is.
    if (font.metaType() == QMetaType::fromType<StoredFont>()) {
        FontObject read;
        font.value<StoredFont>().applyTo(read);
        Font(read);
    }
    // Attaching comes last, so the form is first taken over with the properties already read.
    if (QWidget* form = container())
        Init(hwndOf(form));
}

void ctxHookMenu::pvReadIcon(const PropertyBag& PropBag, int i)
{
    const QString n = QString::number(i);
    const std::shared_ptr<PictureObject> picture = pictureFromStore(PropBag.ReadProperty(QStringLiteral("Bmp:") + n));
    const std::optional<qint64> mask = wholeRead(PropBag, QStringLiteral("Mask:") + n, 0);
    const QVariant keyRead = PropBag.ReadProperty(QStringLiteral("Key:") + n, QLatin1Char('#') + n);
    // A key that is not a string falls back to the numbered default, such as "#3" for icon 3.
    const QString key = keyRead.metaType().id() == QMetaType::QString ? keyRead.toString() : QLatin1Char('#') + n;
    if (!picture)
        return;
    // The check also covers icons that were in the table before reading began, so those win over
    // stored ones with the same key.
    const bool taken = std::any_of(m_bitmaps.begin(), m_bitmaps.end(), [&key](const IconEntry& e) { return e.key == key; });
    if (!taken)
        m_bitmaps.append({picture, static_cast<ColorValue>(mask.value_or(0)), key});
}

QString ctxHookMenu::pvGetMenuKey(const QAction* menu)
{
    const std::optional<int> index = controlIndex(menu);
    // Index 0 is a real array element and gives "name:0"; a missing or negative index gives the
    // bare name. The action must not be null.
    if (index && *index >= 0)
        return menu->objectName() + QLatin1Char(':') + QString::number(*index);
    return menu->objectName();
}

void ctxHookMenu::pvVisitFormActions(const std::function<bool(QAction*)>& visit,
                                     const std::function<void(QObject*)>& enter) const
{
    QWidget* form = container();
    if (!form)
        return;
    // Children come in the order the form made them, each menu's own action before its items;
    // only the form's own actions and its menus are looked through, not its other controls.
    const auto search = [&visit, &enter](const auto& self, QObject* holder, int depth) -> bool {
        if (enter)
            enter(holder);
        // This walks the live child list, so neither callback may add or remove children of the
        // holder.
        for (QObject* child : holder->children()) {
            if (auto* action = qobject_cast<QAction*>(child)) {
                // A true from visit ends the whole walk, as each level passes it up. The form is
                // depth 0 and menus are entered down to depth 32, which bounds the recursion.
                if (visit(action))
                    return true;
            } else if (depth < 32 && qobject_cast<QMenu*>(child) && self(self, child, depth + 1)) {
                return true;
            }
        }
        return false;
    };
    search(search, form, 0);
}

QVector<QAction*> ctxHookMenu::GetMenuControls() const
{
    QVector<QAction*> controls;
    pvVisitFormActions([&controls](QAction* action) {
        if (isMenuControl(action))
            controls.append(action);
        return false;
    });
    return controls;
}

void ctxHookMenu::SetBitmap(const QAction* menu, std::shared_ptr<PictureObject> Pic, ColorValue MaskColor)
{
    // A null or unnamed action is ignored, since it has no usable key.
    if (menu && !menu->objectName().isEmpty())
        SetBitmapByCaption(pvGetMenuKey(menu), std::move(Pic), MaskColor);
}

void ctxHookMenu::SetBitmapByCaption(const QString& sCtlName, std::shared_ptr<PictureObject> Pic, ColorValue MaskColor)
{
    // Despite the method's name, the argument is a menu key, not a caption: "SubMnuArchivo:6" is
    // stored as "#SubMnuArchivo:6".
    const QString key = QLatin1Char('#') + sCtlName;
    m_bitmaps.removeIf([&key](const IconEntry& entry) { return entry.key == key; });
    // The old entry is already gone, so a null picture just removes the icon, and a replacement
    // moves to the end of the table.
    if (Pic)
        m_bitmaps.append({std::move(Pic), MaskColor, key});
    Q_EMIT propertyChanged(QStringLiteral("Bitmaps"));
}

void ctxHookMenu::SetBitmaps(const IconTable& bitmaps)
{
    // The table is taken as given: keys must already start with "#", and if two are equal, lookups
    // find the first.
    m_bitmaps = bitmaps;
    Q_EMIT propertyChanged(QStringLiteral("Bitmaps"));
}

const ctxHookMenu::CaptionIndex& ctxHookMenu::pvCaptionIndex() const
{
    QWidget* form = container();
    if (m_captionIndex && m_indexedForm == form)
        return *m_captionIndex;
    auto* self = const_cast<ctxHookMenu*>(this);
    CaptionIndex& index = m_captionIndex.emplace();
    m_indexedForm = form;
    pvVisitFormActions(
        [&index, self](QAction* action) {
            const QString text = action->text();
            index[text.left(text.indexOf(QLatin1Char('\t')))].append(action);
            connect(action, &QAction::changed, self, &ctxHookMenu::pvForgetCaptionIndex, Qt::UniqueConnection);
            // The name and the index (a dynamic property) make the icon key.
            connect(action, &QObject::objectNameChanged, self, &ctxHookMenu::pvForgetCaptionIndex,
                    Qt::UniqueConnection);
            action->installEventFilter(self);
            return false;
        },
        [self](QObject* holder) { holder->installEventFilter(self); });
    return index;
}

const QString& ctxHookMenu::pvIconKey(const QAction* control) const
{
    auto kept = m_iconKeys.constFind(control);
    if (kept == m_iconKeys.constEnd())
        kept = m_iconKeys.insert(control, QLatin1Char('#') + pvGetMenuKey(control));
    return *kept;
}

void ctxHookMenu::pvForgetCaptionIndex()
{
    m_captionIndex.reset();
    m_iconKeys.clear();
}

bool ctxHookMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved
        || event->type() == QEvent::DynamicPropertyChange)
        pvForgetCaptionIndex();
    return QObject::eventFilter(watched, event);
}

const IconEntry* ctxHookMenu::pvFindItemBitmap(const QString& caption) const
{
    // This runs for every item drawn: the form's actions are looked up by caption, and only
    // those with the caption are asked, in the form's order, whether they are a menu's.
    const CaptionIndex& index = pvCaptionIndex();
    const auto candidates = index.constFind(caption);
    if (candidates == index.constEnd())
        return nullptr;
    const auto control = std::find_if(candidates->begin(), candidates->end(), isMenuControl);
    if (control == candidates->end())
        return nullptr;
    const QString& key = pvIconKey(*control);
    const auto entry = std::find_if(m_bitmaps.begin(), m_bitmaps.end(), [&key](const IconEntry& e) { return e.key == key; });
    return entry == m_bitmaps.end() ? nullptr : &*entry;
}

void ctxHookMenu::After(LRESULT&, HWND, UINT, WPARAM, LPARAM)
{
}

void ctxHookMenu::Before(bool& bHandled, LRESULT& lReturn, HWND& hwnd, UINT& uMsg, WPARAM& wParam, LPARAM& lParam)
{
    // Windows the routing does not claim are treated as taken-over menu windows.
    if (m_routing.routes(hwnd))
        m_routing.Before(bHandled, lReturn, hwnd, uMsg, wParam, lParam);
    else
        m_takeover.Before(bHandled, lReturn, hwnd, uMsg, wParam, lParam);
}

bool ctxHookMenu::inMenuLoop() const
{
    return m_routing.menuLoop();
}

std::optional<MenuWindowOwner::Selection> ctxHookMenu::selection(HWND window) const
{
    // Only the item that opens the window places it: a menu shown on its own may be browsed
    // before it reaches the screen.
    const MenuSelection& selected = m_routing.selection();
    const HMENU menu = menuHandleOf(widgetOf(window));
    // Gives nothing when no menu holds a selection, when the selected item opens another popup, or
    // when the selection lies inside this very menu.
    if (selected.menu == 0 || selected.popup != menu || selected.menu == menu)
        return std::nullopt;
    return Selection{selected.menu == m_routing.barMenu(), selected.itemRect, selected.rightJustify};
}

std::optional<MenuBarJoin> ctxHookMenu::barJoin(HWND window) const
{
    // The window's own menu, not the selection's: opened from the keyboard, a menu has its
    // first item selected before it first paints.
    const HMENU bar = m_routing.barMenu();
    const HMENU popup = menuHandleOf(widgetOf(window));
    const HWND owner = m_routing.frameWindow() ? m_routing.frameWindow() : m_routing.formWindow();
    const int count = GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i) {
        if (!(GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) || GetSubMenu(bar, i) != popup)
            continue;
        MenuBarJoin join;
        GetMenuItemRect(owner, popup, 0, &join.firstItem);
        GetMenuItemRect(owner, popup, static_cast<UINT>(std::max(GetMenuItemCount(popup) - 1, 0)), &join.lastItem);
        GetMenuItemRect(owner, bar, static_cast<UINT>(i), &join.barItem);
        MENUITEMINFOA info;
        info.fMask = MIIM_FTYPE;
        join.rightJustified = GetMenuItemInfoA(bar, static_cast<UINT>(i), 1, &info) && (info.fType & MFT_RIGHTJUSTIFY);
        join.screenHeight = gdi::GetSystemMetrics(gdi::SM_CYSCREEN);
        return join;
    }
    return std::nullopt;
}

MenuFrameLook ctxHookMenu::frameLook() const
{
    MenuFrameLook look;
    look.border = m_look.colors().border;
    look.iconColumn = m_look.colors().iconColumn;
    look.itemHeight = m_look.itemHeight();
    look.plain = m_look.plainLook();
    look.dlgFrame = m_look.cxDlgFrame();
    return look;
}

} // namespace velmora
