/*
 * Routes the two background items to the current document: item 0 runs a modal dialog that works
 * on the document itself, item 1 takes a colour from the picker and writes it to the page in HTML
 * notation.
 */
#include "composer/BackgroundMenu.h"

#include "composer/ColorToHtml.h"
#include "composer/Form1.h"
#include "composer/FrmBackGround.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/win/WindowHandles.h"
#include "popups/MdlSuperMenu.h"

#include <QAction>

namespace velmora {

BackgroundMenu::BackgroundMenu(Form1& form)
    : QObject(&form)
    , m_form(form)
{
    for (int index = 0; index < 2; ++index)
        connect(m_form.SubMnuFondo(index), &QAction::triggered, this, [this, index] { SubMnuFondo_Click(index); });
}

void BackgroundMenu::SubMnuFondo_Click(int index)
{
    HtmlDocument* document = m_form.HTML();
    if (!document)
        return;
    if (index == 0) {
        FrmBackGround dialog(&m_form, document);
        dialog.exec();
    } else if (index == 1) {
        // The result stays signed until -1, the answer for no choice, is ruled out; black is 0 and
        // is applied like other colours.
        const int32_t color = MdlSuperMenu::ShowColorDialog(hwndOf(&m_form));
        if (color != -1)
            document->setBgColor(ColorToHTML(static_cast<ColorValue>(color)));
    }
}

} // namespace velmora
