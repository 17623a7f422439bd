#pragma once

#include "platform/controls/ImageList.h"
#include "platform/controls/Toolbar.h"
#include "toolbar_skin/cSubclassToolBar.h"

#include <QImage>
#include <QRect>
#include <QRgb>

// A shown toolbar of 16 x 16 pictures with its own skinner, for painting cases one at a time.
// Buttons are numbered from 1, as the toolbar control numbers them.
class SkinnedBar {
public:
    SkinnedBar();

    velmora::Toolbar& bar() { return m_bar; }
    velmora::ImageList& normal() { return m_normal; }
    velmora::cSubclassToolBar& skinner() { return m_skinner; }

    int add(uint8_t style, const QString& caption = QString());
    // Sets the state byte as the toolbar keeps it.
    void setState(int button, uint8_t state);
    // Attaches and hands over the skin; false when the attachment failed.
    bool attach(const QImage& skin, bool textAtRight = false);

    // The inner toolbar window's rectangle of the button, in its client coordinates.
    QRect rect(int button) const;
    // Puts the cursor at (dx, dy) inside the button, or far from the toolbar.
    void hover(int button, int dx, int dy = 2);
    static void away();

    // The toolbar window as it paints now.
    QImage shot();

private:
    velmora::ImageList m_normal{QSize(16, 16)};
    velmora::Toolbar m_bar;
    velmora::cSubclassToolBar m_skinner;
};

// The two skins of the program and a test skin of the same layout whose pieces are each one
// colour of their own (pieceColor) and whose three text colours differ.
QImage blueSkin();
QImage greySkin();
QImage numberedSkin();
QRgb pieceColor(int piece);
constexpr QRgb kNumberedNormalText = 0xFF112233;
constexpr QRgb kNumberedPressedText = 0xFF445566;
constexpr QRgb kNumberedDisabledText = 0xFF778899;
