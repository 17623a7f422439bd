#pragma once

#include "menus/MenuItemPainter.h"
#include "menus/MenuLook.h"
#include "menus/MenuRouting.h"
#include "menus/MenuWindowSubclassers.h"
#include "menus/MenuWindowTakeover.h"
#include "platform/controls/FontObject.h"
#include "platform/controls/PictureObject.h"
#include "platform/controls/PropertyBag.h"
#include "platform/core/Color.h"
#include "subclassing/ISubclassingSink.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QWidget;

namespace velmora {

// One icon of the table: the picture, its transparent colour (for bitmaps) and its key, "#"
// followed by the menu key of the menu control it belongs to.
struct IconEntry {
    std::shared_ptr<PictureObject> picture;
    ColorValue maskColor = 0;
    QString key;
};

// The icon table, in order of addition; looked up by key only.
using IconTable = QVector<IconEntry>;

// The Office-look menu control of a form: once attached, every item of the form's menu bar and
// of its menus is measured and drawn here, with an icon column, per-item icons chosen by
// caption, coloured selection boxes and flat borders.
//
// A menu control of the form is a named QAction of one of its menus (a menu's own action for a
// menu); an element of a control array carries its index (ControlArray.h). Its menu key is its
// name, followed by ":" and the index for an array element ("SubMnuArchivo:6").
class ctxHookMenu : public QObject, public ISubclassingSink, private MenuWindowOwner {
    Q_OBJECT
public:
    explicit ctxHookMenu(QObject* parent = nullptr);
    ~ctxHookMenu() override;

    int32_t MenuLook() const { return m_menuLook; }
    void MenuLook(int32_t value);
    bool SelectDisabled() const { return m_selectDisabled; }
    void SelectDisabled(bool value);
    int32_t BitmapSize() const { return m_bitmapSize; }
    void BitmapSize(int32_t value);
    bool UseSystemFont() const { return m_useSystemFont; }
    void UseSystemFont(bool value);
    FontObject* Font() { return &m_oFont; }
    const FontObject& font() const { return m_oFont; }
    void Font(const FontObject& font);

    // Attaches the control to the form: its menu bar and every menu it opens.
    void Init(HWND hwnd);
    void SetBitmap(const QAction* menu, std::shared_ptr<PictureObject> Pic, ColorValue MaskColor);
    void SetBitmapByCaption(const QString& sCtlName, std::shared_ptr<PictureObject> Pic, ColorValue MaskColor);
    // Every menu control of the container form, in the form's order.
    QVector<QAction*> GetMenuControls() const;
    // A copy of the icon table; SetBitmaps replaces it.
    IconTable GetBitmaps() const { return m_bitmaps; }
    void SetBitmaps(const IconTable& bitmaps);
    int bitmapCount() const { return static_cast<int>(m_bitmaps.size()); }

    // The stored properties, defaults left out; reading ends with Init on the container form.
    // A property that cannot be read keeps its value, an icon whose key is taken is skipped.
    void WriteProperties(PropertyBag& PropBag) const;
    void ReadProperties(const PropertyBag& PropBag);

    static QString pvGetMenuKey(const QAction* menu);
    // The icon of the first menu control in the form's order whose caption (up to a tab) is the
    // caption, exactly; null when that control has no icon or none matches.
    const IconEntry* pvFindItemBitmap(const QString& caption) const;

    const class MenuLook& look() const { return m_look; }
    const MenuRouting& routing() const { return m_routing; }
    MenuRouting& routing() { return m_routing; }
    const MenuWindowSubclassers& menuWindows() const { return m_menuWindows; }
    MenuWindowSubclassers& menuWindows() { return m_menuWindows; }

    // The look and metrics again, then the bar converted again.
    void pvRefreshLook();
    bool pvMeasureItem(MEASUREITEMSTRUCT& mis) const { return m_painter.pvMeasureItem(mis); }
    bool pvDrawItem(const DRAWITEMSTRUCT& dis) const { return m_painter.pvDrawItem(dis); }
    // The form's window is going: what the control keeps for it goes too.
    void pvFormDestroyed();

    // A menu window, new or sized for showing, from the menu hook: taken over while the form's
    // menu loop runs.
    void HookMenuWindow(HWND hwnd) { m_takeover.HookMenuWindow(hwnd); }
    const MenuWindowTakeover& menuWindowTakeover() const { return m_takeover; }

    void After(LRESULT& lReturn, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Before(bool& bHandled, LRESULT& lReturn, HWND& hwnd, UINT& uMsg, WPARAM& wParam, LPARAM& lParam) override;

Q_SIGNALS:
    // The persisted state changed.
    void propertyChanged(const QString& name);

private:
    QWidget* container() const;
    // The form's own actions and its menus' actions, in the form's order, until `visit` says
    // it has found what it looks for; `enter` sees the form and each menu looked through.
    void pvVisitFormActions(const std::function<bool(QAction*)>& visit,
                            const std::function<void(QObject*)>& enter = {}) const;
    // Those actions by caption (the text before a tab), each caption's in the form's order.
    // Made when first asked for, and again once a child of the form or of a menu came or went,
    // or an action changed.
    using CaptionIndex = QHash<QString, QVector<QAction*>>;
    const CaptionIndex& pvCaptionIndex() const;
    // "#" and the menu key of an indexed control: the key of its icon entry. Kept with the
    // index, and forgotten with it or once the control's name or index changes.
    const QString& pvIconKey(const QAction* control) const;
    void pvForgetCaptionIndex();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void pvReadIcon(const PropertyBag& PropBag, int i);

    bool inMenuLoop() const override;
    std::optional<Selection> selection(HWND window) const override;
    std::optional<MenuBarJoin> barJoin(HWND window) const override;
    MenuFrameLook frameLook() const override;

    int32_t m_menuLook = 0;
    bool m_selectDisabled = true;
    int32_t m_bitmapSize = 16;
    bool m_useSystemFont = true;
    FontObject m_oFont;

    class MenuLook m_look;
    IconTable m_bitmaps;
    mutable std::optional<CaptionIndex> m_captionIndex;
    mutable QHash<const QAction*, QString> m_iconKeys;
    mutable QPointer<QWidget> m_indexedForm;
    MenuWindowSubclassers m_menuWindows;
    MenuRouting m_routing;
    MenuItemPainter m_painter;
    MenuWindowTakeover m_takeover;
};

} // namespace velmora
