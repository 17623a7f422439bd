#pragma once

#include "platform/controls/ToolbarButton.h"

#include <QWidget>

namespace velmora {

class ImageList;
class ToolbarWindow;

// The toolbar control: a host window holding the inner toolbar window ("ToolbarWindow32") and
// any controls placed on the toolbar. Buttons are numbered from 1 here, as the forms number them.
class Toolbar : public QWidget {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);

    ToolbarWindow* toolbarWindow() const { return m_window; }

    // Appends a button and returns its index.
    int addButton(const QString& key, const QString& caption, const QString& toolTip, uint8_t style = BTNS_BUTTON);
    // A separator of the standard width, or of the width given in pixels.
    int addSeparator(int width = 0);
    int buttonCount() const;
    ToolbarButton button(int index) const;
    int buttonIndex(const QString& key) const;   // 0 when no button has that key

    // The picture of the button: the image of the toolbar's image list under imageKey.
    void setButtonImage(int index, const QString& imageKey);
    // Value: a button shows pressed while its value is pressed.
    bool buttonValue(int index) const;
    void setButtonValue(int index, bool pressed);
    bool buttonEnabled(int index) const;
    void setButtonEnabled(int index, bool enabled);
    bool buttonVisible(int index) const;
    void setButtonVisible(int index, bool visible);
    // Where the button lies, in this control's coordinates.
    QRect buttonRect(int index) const;

    ImageList* imageList() const;
    void setImageList(ImageList* images);

Q_SIGNALS:
    void ButtonClick(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void setStateBit(int index, uint8_t bit, bool on);

    ToolbarWindow* m_window;
};

} // namespace velmora
