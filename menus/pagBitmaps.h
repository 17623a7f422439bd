#pragma once

#include "menus/ctxHookMenu.h"

#include <QPoint>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace velmora {

class PictureObject;

// The menu control's icons page: lists the menu controls of the form that holds the control,
// gives each an icon (a picture file and a mask colour) or takes it away, and edits the three
// common settings. It works on a copy of the icon table and hands it back on Apply.
class pagBitmaps : public QWidget {
    Q_OBJECT
public:
    explicit pagBitmaps(QWidget* parent = nullptr);
    ~pagBitmaps() override;

    // The control to edit (the first of those selected); the same control again only reports
    // the changed state once more.
    void SelectionChanged(ctxHookMenu* control);
    // Saves the entry being edited, gives the table to the control and lets the control go.
    void ApplyChanges();

    bool Modified() const { return m_modified; }
    void Modified(bool value);
    // What the page reports to its container: true when there is something to apply.
    bool Changed() const { return m_changed; }

    // A mask colour as the page shows it ("#" and hexadecimal, 0xBBGGRR, no leading zeros) and
    // read back: the hexadecimal digits after the "#" up to the first other character.
    static QString maskColorText(ColorValue mask);
    static ColorValue maskColorOf(const QString& text);

    // The page's controls, by their names.
    QListWidget* lstMenus() const { return m_lstMenus; }
    QLabel* labNum() const { return m_labNum; }
    QToolButton* cmdAdd() const { return m_cmdAdd; }
    QToolButton* cmdRemove() const { return m_cmdRemove; }
    QPushButton* cmdClear() const { return m_cmdClear; }
    QGroupBox* fraControls() const { return m_fraControls; }
    QComboBox* cobMenus() const { return m_cobMenus; }
    QFrame* picBmp() const { return m_picBmp; }
    QLabel* imgBmp() const { return m_imgBmp; }
    QToolButton* cmdOpen() const { return m_cmdOpen; }
    QComboBox* cobMaskColor() const { return m_cobMaskColor; }
    QCheckBox* chkDisabled() const { return m_chkDisabled; }
    QCheckBox* chkSystemFont() const { return m_chkSystemFont; }
    QComboBox* cobSize() const { return m_cobSize; }
    // The working table and the 1-based position of the entry being edited (0 for none).
    const IconTable& workingTable() const { return m_bitmaps; }
    int currentEntry() const { return m_current; }
    std::shared_ptr<PictureObject> imagePicture() const { return m_picture; }

Q_SIGNALS:
    // The state reported to the container changed.
    void changedReported(bool changed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void pvRefresh();
    void pvSaveCurrent();
    void lstMenus_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdClear_Click();
    void cmdOpen_Click();
    void markModified();
    void reportChanged(bool changed);
    // The menu key at the end of a list line.
    QString lineKey(int row) const;
    bool lineHasIcon(int row) const;
    void showPicture(std::shared_ptr<PictureObject> picture);
    // Centred in picBmp on each axis where it is smaller, kept covering the box where larger.
    void placeImage(QPoint position);

    ctxHookMenu* m_control = nullptr;
    IconTable m_bitmaps;
    int m_current = 0;
    bool m_loading = false;
    bool m_modified = false;
    bool m_accumulated = false;
    bool m_changed = false;
    bool m_dragging = false;
    QPoint m_dragFrom;
    std::shared_ptr<PictureObject> m_picture;

    QListWidget* m_lstMenus = nullptr;
    QLabel* m_labNum = nullptr;
    QToolButton* m_cmdAdd = nullptr;
    QToolButton* m_cmdRemove = nullptr;
    QPushButton* m_cmdClear = nullptr;
    QGroupBox* m_fraControls = nullptr;
    QComboBox* m_cobMenus = nullptr;
    QFrame* m_picBmp = nullptr;
    QLabel* m_imgBmp = nullptr;
    QToolButton* m_cmdOpen = nullptr;
    QComboBox* m_cobMaskColor = nullptr;
    QCheckBox* m_chkDisabled = nullptr;
    QCheckBox* m_chkSystemFont = nullptr;
    QComboBox* m_cobSize = nullptr;
};

} // namespace velmora
