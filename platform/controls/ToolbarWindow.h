#pragma once

#include "platform/controls/ToolbarButton.h"

#include <QVector>
#include <QWidget>

namespace velmora {

class ImageList;

// The inner toolbar window of a toolbar control (class "ToolbarWindow32"): it holds the buttons,
// lays them out in a row and paints them flat with hot tracking. Buttons are numbered from 0
// here, as the toolbar's own queries number them. A skinner may take the painting over; what it
// needs to paint is all readable here.
class ToolbarWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSeparatorWidth = 8;
    // A drop-down button is this much wider than the others: its arrow part at the right.
    static constexpr int kDropDownArrowWidth = 13;
    static constexpr int kTopMargin = 2;

    explicit ToolbarWindow(QWidget* parent = nullptr);

    uint32_t toolbarStyle() const { return m_style; }
    void setToolbarStyle(uint32_t style);

    int buttonCount() const { return static_cast<int>(m_buttons.size()); }
    // The button at index, with its rectangle; a default button for an index out of range.
    const ToolbarButton& buttonInfo(int index) const; // an empty button when out of range
    QRect itemRect(int index) const;
    int commandToIndex(int command) const;   // -1 when no button has it
    QString buttonText(int command) const;   // the caption of the button with that command
    QSize buttonSize() const { return m_buttonSize; }
    int hotItem() const { return m_hot; }    // the button under the pointer, -1 for none
    // Grows whenever anything a painter reads of the buttons changes (their states, pictures,
    // places, image lists, the style), so that a painter may keep what it read until then.
    uint64_t changeCount() const { return m_changes; }

    // Appends a button; a command of 0 gets the next free identifier. Returns its index.
    int addButton(ToolbarButton button);
    void setButtonState(int index, uint8_t state);
    void setButtonImage(int index, int image, const QString& imageKey);

    ImageList* imageList() const { return m_images; }
    void setImageList(ImageList* images);
    ImageList* hotImageList() const { return m_hotImages; }
    void setHotImageList(ImageList* images);
    ImageList* disabledImageList() const { return m_disabledImages; }
    void setDisabledImageList(ImageList* images);

    // Lays the buttons out again after their pictures or captions changed.
    void relayout();

Q_SIGNALS:
    void buttonClicked(int index);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    int buttonAt(const QPoint& pos) const;   // a clickable button there, or -1
    void setHot(int index);
    void paintButton(QPainter& painter, const ToolbarButton& button, bool hot) const;

    uint32_t m_style = TBSTYLE_FLAT | TBSTYLE_TOOLTIPS;
    QVector<ToolbarButton> m_buttons;
    ImageList* m_images = nullptr;
    ImageList* m_hotImages = nullptr;
    ImageList* m_disabledImages = nullptr;
    QSize m_buttonSize;
    int m_hot = -1;
    int m_pressed = -1;
    int m_nextCommand = 1;
    uint64_t m_changes = 1;
};

} // namespace velmora
