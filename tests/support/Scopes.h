#pragma once

#include <QApplication>
#include <QLocale>
#include <QPalette>

// Changes of process-wide state that a test makes, undone when the test ends, however it ends.

// The default locale, for tests that need the user's separators of one country.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_previous;
};

// The application palette, for tests that state colours derived from the system colours.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette& palette) { QApplication::setPalette(palette); }
    ~PaletteScope() { QApplication::setPalette(m_previous); }
    PaletteScope(const PaletteScope&) = delete;
    PaletteScope& operator=(const PaletteScope&) = delete;

private:
    QPalette m_previous = QApplication::palette();
};

// The system colours of the classic Windows scheme, one distinct colour per role, so that a
// colour seen on screen names the role it came from.
inline QPalette classicPalette()
{
    QPalette p = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, QColor(0x31, 0x6A, 0xC5));       // system colour 13
        p.setColor(group, QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFE)); // 14
        p.setColor(group, QPalette::Text, QColor(0x01, 0x02, 0x03));            // 8
        p.setColor(group, QPalette::Button, QColor(0xD4, 0xD0, 0xC8));          // 15
        p.setColor(group, QPalette::Dark, QColor(0x80, 0x80, 0x80));            // 16
        p.setColor(group, QPalette::Light, QColor(0xFE, 0xFE, 0xFE));           // 20
        p.setColor(group, QPalette::Window, QColor(0xD5, 0xD1, 0xC9));          // 4
        p.setColor(group, QPalette::Base, QColor(0xFD, 0xFD, 0xFD));            // 5
        p.setColor(group, QPalette::WindowText, QColor(0x04, 0x05, 0x06));      // 7
        p.setColor(group, QPalette::ButtonText, QColor(0x07, 0x08, 0x09));      // 18
        p.setColor(group, QPalette::Shadow, QColor(0x40, 0x40, 0x40));          // 21
        p.setColor(group, QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));        // 22
    }
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0xAC, 0xA8, 0x99));   // 17
    return p;
}
