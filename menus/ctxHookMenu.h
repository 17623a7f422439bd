#pragma once

#include "menus/MenuItemStructs.h"
#include "platform/controls/FontObject.h"
#include "platform/controls/PictureObject.h"
#include "platform/core/Color.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <memory>

class QAction;
class QEvent;
class QWidget;

namespace velmora {

class cMemDC;
class MenuStyle;

// The colour roles of the menus, computed for the current look.
struct MenuColors {
    ColorValue selectionBorder = 0;
    ColorValue selectionFill = 0;
    ColorValue selectedText = 0;
    ColorValue checkFillSelected = 0;
    ColorValue border = 0;
    ColorValue iconColumn = 0;
    ColorValue text = 0;
    ColorValue checkFill = 0;
    ColorValue checkMark = 0;
    ColorValue disabledSelectionBorder = 0;
    ColorValue disabledSelectionFill = 0;
    ColorValue disabledText = 0;
    ColorValue menuBarBackground = 0;
    ColorValue menuBackground = 0;
    ColorValue gradientFirst = 0;
    ColorValue gradientSecond = 0;
};

// The Office-look menu control of a form: once attached, every item of the form's menu bar and
// of its menus is measured and drawn here, with an icon column, per-item icons chosen by
// caption, coloured selection boxes and flat borders.
//
// A menu control of the form is a QAction whose object name is its name, followed by ":" and
// its index when it is an element of an array ("SubMnuArchivo:6"); its icon is filed under that
// key.
class ctxHookMenu : public QObject {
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
    void Font(const FontObject& font);

    // Attaches the control to the form: its menu bar and every menu it holds.
    void Init(QWidget* form);
    void SetBitmap(const QAction* menu, std::shared_ptr<PictureObject> Pic, ColorValue MaskColor);
    void SetBitmapByCaption(const QString& sCtlName, std::shared_ptr<PictureObject> Pic, ColorValue MaskColor);
    int bitmapCount() const { return m_bitmaps.size(); }

    const MenuColors& colors() const { return m_colors; }
    bool plainLook() const { return m_plainLook; }
    int textRowHeight() const { return m_textRowHeight; }
    int itemHeight() const { return m_itemHeight; }

    // Converts the items of a menu or menu bar: each gets an item record holding its text, once
    // (again when its text has changed since). The record number of an item is itemData(action)
    // afterwards.
    void pvInitMenu(QWidget* menu, bool bar);
    // 0 for an item not converted.
    uintptr_t itemData(const QAction* action) const { return m_itemData.value(action, 0); }
    UINT itemId(const QAction* action) const { return m_itemIds.value(action, 0); }

    // An item's text as the menu holds it: the caption, then a tab and the shortcut when it has one.
    static QString itemText(const QAction* action);

    bool pvMeasureItem(MEASUREITEMSTRUCT& mis) const;
    bool pvDrawItem(const DRAWITEMSTRUCT& dis) const;

Q_SIGNALS:
    // The persisted state changed.
    void propertyChanged(const QString& name);

private:
    struct IconEntry {
        std::shared_ptr<PictureObject> picture;
        ColorValue maskColor = 0;
        QString key;
    };
    struct ItemRecord {
        HMENU menu = 0;
        QPointer<QWidget> menuWidget;
        QString text;
        UINT fType = 0;
        bool bar = false;
        UINT wID = 0;
        QPointer<QAction> action;
    };
    enum class IconKind { Normal, Selected, Checked, Disabled };

    bool eventFilter(QObject* watched, QEvent* event) override;
    void pvRefreshLook();
    void pvSetLookColors(bool highContrast);
    void pvSelectFont(cMemDC& surface) const;
    void pvRefreshMenus();
    void attachMenu(QWidget* menu);
    const ItemRecord* record(uintptr_t itemData) const;
    const IconEntry* pvFindItemBitmap(const QString& caption) const;
    std::unique_ptr<cMemDC> pvMakeImage(IconKind kind, const IconEntry& entry, int threshold) const;
    UINT pvGetMenuState(const ItemRecord& record) const;
    bool isLastItem(const ItemRecord& record) const;
    void drawBarItem(cMemDC& surface, const DRAWITEMSTRUCT& dis, const ItemRecord& item, UINT state) const;
    void drawPopupItem(cMemDC& surface, const DRAWITEMSTRUCT& dis, const ItemRecord& record, UINT state) const;

    int32_t m_menuLook = 0;
    bool m_selectDisabled = true;
    int32_t m_bitmapSize = 16;
    bool m_useSystemFont = true;
    FontObject m_oFont;

    MenuColors m_colors;
    bool m_plainLook = false;
    int m_textRowHeight = 0;
    int m_itemHeight = 0;

    QPointer<QWidget> m_form;
    QVector<QPointer<QWidget>> m_attached;
    std::unique_ptr<MenuStyle> m_style;
    QVector<IconEntry> m_bitmaps;
    QVector<ItemRecord> m_records;
    QHash<const QAction*, uintptr_t> m_itemData;
    QHash<const QAction*, UINT> m_itemIds;
    UINT m_nextId = 1;
};

} // namespace velmora
