#pragma once

#include "platform/controls/ImageListCalls.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"
#include "toolbar_skin/InterceptionHandler.h"
#include "toolbar_skin/ToolbarInterception.h"

#include <QImage>
#include <QString>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace velmora {

class PictureObject;

// Takes over the painting of one toolbar control and paints it, off screen, from a small skin
// bitmap: a stretched background band, a framed piece behind each hot, pressed or checked
// button, the separators, the drop-down arrows, the captions and the images. The caption colours
// and the transparent colour are sample pixels of the same bitmap, so another bitmap is another
// skin.
//
// The skin bitmap (220 x 23): pieces of 15 columns each from column 0, sliced as nine-part
// frames; arrow glyphs at column 180 (enabled rows 0-6, disabled rows 7-13); the separator cell
// at columns 187-194; the background column at 195-209; colour samples at (215, 0) normal text,
// (215, 6) pressed text, (215, 10) disabled text and (219, 1) the key colour.
class cSubclassToolBar final : public InterceptionHandler {
public:
    // The inner window class of the other toolbar kind (later common-controls toolbars).
    static constexpr const char* kSecondToolbarClass = "msvb_lib_toolbar";

    cSubclassToolBar();
    // Detaches without restoring the toolbar's style, then lets the skin go.
    ~cSubclassToolBar();

    // Attaches to the inner toolbar window of the toolbar control hwnd and makes it flat (and a
    // list toolbar, captions at the right, when forced). False when there is no inner toolbar
    // window or its messages cannot be intercepted.
    bool SubClassToolBar(HWND hwnd, bool ForceTextAlignRight);
    // Takes the skin: the picture's bitmap is kept selected (and the picture held) until the
    // next skin or the end of the object. Every skinner needs a bitmap of its own.
    void SetSkinPicture(std::shared_ptr<PictureObject> picture);
    // Gives the toolbar its own painting back; with Restore, also the style it had before.
    void UnSubClassToolBar(bool Restore);

    // The inner toolbar window being painted, 0 while detached.
    HWND toolbarWindow() const { return m_toolbar; }
    bool textAtRight() const { return m_textAtRight; }
    bool secondKind() const { return m_secondKind; }
    gdi::COLORREF normalTextColor() const { return m_normalText; }
    gdi::COLORREF pressedTextColor() const { return m_pressedText; }
    gdi::COLORREF disabledTextColor() const { return m_disabledText; }
    gdi::COLORREF keyColor() const { return m_keyColor; }

    void interceptMessage(bool before, bool& handled, LRESULT& result, HWND hwnd, UINT message,
                          WPARAM wParam, LPARAM lParam, LONG_PTR& userValue) override;

private:
    // What the painter reads of one button; kept between repaints until the toolbar says that a
    // button changed, as asking again is most of the work of a repaint that changes nothing.
    struct ButtonData {
        int command = 0;
        int image = 0;
        uint8_t state = 0;
        uint8_t style = 0;
        RECT rect{}; // empty: not painted
        QString caption;
    };
    // The image lists of one repaint.
    struct ImageLists {
        HIMAGELIST normal;
        HIMAGELIST hot;
        HIMAGELIST disabled;
    };

    void paintToolbar();
    // The buttons as the toolbar has them now.
    const std::vector<ButtonData>& buttons();
    ButtonData readButton(int index) const;
    void paintButton(gdi::HDC surface, const ButtonData& button, const RECT& window, const POINT& cursor, int cx,
                     int cy, const ImageLists& lists);
    void drawPiece(gdi::HDC dest, int x, int y, int w, int h, int piece);
    // The piece assembled at w x h from its slices of the skin. A toolbar shows the same few
    // pieces at the same few sizes on every repaint, so each is kept until the skin changes.
    QImage& assembledPiece(int piece, int w, int h);
    void drawArrow(gdi::HDC dest, int x, int y, int w, int h, bool enabled) const;
    static void drawImage(const ImageLists& lists, int image, int x, int y, gdi::HDC dest, int form);
    QString caption(int command) const;
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void deleteSkinContext();
    // The background band stretched over a toolbar of w x h, made again when either changes.
    gdi::HDC backgroundBand(int w, int h);

    // A memory context with its own bitmap of one size, kept between repaints: making both
    // again on every repaint costs more than painting several buttons.
    struct KeptSurface {
        gdi::HDC dc;
        gdi::HBITMAP bitmap;
        int width = 0;
        int height = 0;
        // True when it had to be made (again), blank, at w x h.
        bool fit(int w, int h);
        void release();
    };

    static constexpr int kSeparatorCell = -1;

    ToolbarInterception m_interception{this};
    gdi::HDC m_skinDC;
    std::shared_ptr<PictureObject> m_skin;
    bool m_secondKind = false;
    bool m_textAtRight = false;
    HWND m_toolbar = 0;
    gdi::COLORREF m_normalText = 0;
    gdi::COLORREF m_pressedText = 0;
    gdi::COLORREF m_disabledText = 0;
    DWORD m_savedStyle = 0;
    gdi::COLORREF m_keyColor = 0;
    KeptSurface m_band;
    std::vector<ButtonData> m_buttons;
    // The toolbar's change count when m_buttons was read; 0: read them on every repaint.
    LRESULT m_buttonsRead = 0;
    std::map<std::tuple<int, int, int>, QImage> m_pieces;
};

} // namespace velmora
