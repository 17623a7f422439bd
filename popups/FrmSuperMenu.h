#pragma once

#include "platform/core/Color.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

class QWidget;

namespace velmora {

class DropShadow;
class ImageList;
class SuperMenuWindow;

// The drop-down picker for a table size, a colour, a font name, a font size or an emoticon.
// The object lives for the whole run and its fields keep their values between openings; its
// window is loaded when it is first touched and unloaded after every pick. Hiding the window
// is the signal that the pick is over; the result is then in the public fields.
class FrmSuperMenu : public QObject {
    Q_OBJECT

public:
    enum Kind : int32_t { kTable = 0, kColor = 1, kFontName = 2, kFontSize = 3, kSmiley = 4 };

    static constexpr ColorValue kBackColor = 0xF9FCFC;
    static constexpr ColorValue kOutlineColor = 0x738F8F;

    FrmSuperMenu();
    ~FrmSuperMenu() override;

    // Results, read once the window has hidden.
    int32_t TablaX = 0;
    int32_t TablaY = 0;
    int32_t ResultSize = 0;
    QString ResultFontName;
    bool MoreColor = false;
    int32_t ResultColor = 0;
    int32_t ResultSmyle = 0;

    // Sizes, places, draws and shows the picker of the kind below the owner's client point
    // (X, Y) in twips, without activating it; returns at once. Imagelist is for emoticons only.
    void ShowPopMenu(int32_t sMenuType, HWND hwndOwner, int X, int Y, const ImageList* Imagelist);

    // Moves the current item by New_Index (+1 or -1) with wrap-around (colours, fonts, sizes).
    void SelectIndex(int32_t New_Index);
    // Takes the current item as the result and hides.
    void Acept();
    void hide();
    // Hides with nothing picked: the table's grid keeps its hovered size as the result, which
    // a cancel must not insert.
    void cancel();

    // The window: created on first use, destroyed by unload, which keeps the fields.
    void load();
    void unload();
    bool isLoaded() const { return m_window != nullptr; }
    bool isShown() const;
    HWND hwnd() const;
    QWidget* window() const;

    // The window's events, in pixels of its client area.
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, int x, int y);
    void MouseUp(Qt::MouseButton button, int x, int y);
    void Deactivate();
    void Timer1_Timer();

    int32_t menuType() const { return MenuType; }
    int32_t currentIndex() const { return CurrentIndex; }
    bool timerArmed() const { return Timer1.isActive(); }
    // The off-screen image the window shows; null while the window is not loaded.
    QImage image() const;

private:
    void DrawTable(int x, int y);
    void DrawColors(int x, int y);
    void DrawFonts(int x, int y);
    void DrawSizes(int x, int y);
    void DrawSmyles(int x, int y);
    void redraw(int x, int y);

    // The frame, after the image has taken the client size.
    void beginDrawing();
    void endDrawing();
    // Draws a highlighted or plain box and tells whether the item was highlighted (and so
    // became the current item).
    bool itemBox(int index, int x, int y);
    bool highlighted(int index, int x, int y) const;
    int hitItem(int x, int y, int last) const;
    RECT clientRect() const;
    void setWindowSize(int width, int height);
    void releasePickerIcons();

    std::vector<RECT> ItemRects;
    QStringList ItemTexts;
    std::vector<ColorValue> ItemColors;
    int32_t MenuType = 0;
    ColorValue HighlightFill = 0;
    int32_t CurrentIndex = 0;
    DWORD SavedClassStyle = 0;
    const ImageList* PickerImages = nullptr;
    QTimer Timer1;

    std::unique_ptr<SuperMenuWindow> m_window;
    // The class's drop shadow where no compositor draws it.
    std::unique_ptr<DropShadow> m_shadow;
    // The emoticons as drawable icons, made when the emoticon picker is shown.
    std::vector<gdi::HICON> m_pickerIcons;
    // The font names' text heights in their own faces, measured when the picker is shown.
    std::vector<int> m_fontNameHeights;
};

} // namespace velmora
