#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QString>

namespace velmora::gdi {

// Text stays Unicode here; the A names are those that the callers know.
//
// Lays out and draws text in the context's font and text colour (the background colour behind
// each line when the background mode is OPAQUE). Flags: DT_CENTER, DT_RIGHT, DT_VCENTER (with
// DT_SINGLELINE), DT_SINGLELINE, DT_WORDBREAK, DT_NOCLIP, DT_NOPREFIX, DT_CALCRECT. Unless
// DT_NOPREFIX is given, "&" underlines the next character and "&&" shows one "&". Lines break
// at line feeds (and, with DT_WORDBREAK, at spaces to fit the width) unless DT_SINGLELINE.
// DT_CALCRECT draws nothing and sets the right and bottom edges to those of the text. Returns
// the height of the text (with DT_VCENTER, from the rectangle's top to the text's bottom).
int DrawTextA(HDC hdc, const QString& text, RECT& rect, UINT format);
int DrawTextExA(HDC hdc, const QString& text, RECT& rect, UINT format, DRAWTEXTPARAMS* params);
// The text's cells from (x, y) down and right; ETO_OPAQUE fills `rect` with the background
// colour first, ETO_CLIPPED keeps the text inside it.
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, const QString& text);
BOOL GetTextExtentPoint32A(HDC hdc, const QString& text, SIZE& size);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA& metrics);
QString GetTextFaceA(HDC hdc);

} // namespace velmora::gdi
