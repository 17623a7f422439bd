/*
 * Routes clicks on the main toolbar to the parts that do the work: sending, attaching, printing,
 * the settings dialog and the priority menu. One slot receives the button index, picks the action
 * and then repaints the toolbar. An index without a case leads to that repaint alone.
 */
#include "composer/MainToolbarActions.h"

#include "composer/Attachments.h"
#include "platform/editing/DocumentPrinter.h"
#include "composer/Form1.h"
#include "composer/SendCommand.h"
#include "platform/controls/Toolbar.h"
#include "settings/FrmConfig.h"

#include <QMenu>

namespace velmora {

namespace {
enum Toolbar2Button { kEnviar = 1, kAdjuntar = 2, kImprimir = 3, kConfigurar = 5, kPrioridad = 6 };
} // namespace

MainToolbarActions::MainToolbarActions(Form1& form, Attachments& attachments, DocumentPrinter& printing)
    : QObject(&form)
    , m_form(form)
    , m_attachments(attachments)
    , m_printing(printing)
{
    connect(m_form.Toolbar2(), &Toolbar::ButtonClick, this, &MainToolbarActions::Toolbar2_ButtonClick);
}

void MainToolbarActions::Toolbar2_ButtonClick(int index)
{
    switch (index) {
    case kEnviar:
        sendMessage(m_form);
        break;
    case kAdjuntar:
        m_attachments.AddAttachments();
        break;
    case kImprimir:
        m_printing.printNow();
        break;
    case kConfigurar:
        FrmConfig::showModal(&m_form);
        break;
    case kPrioridad:
        popUpPriorityMenu();
        break;
    default:
        break;
    }
    m_form.Toolbar2()->update();
}

void MainToolbarActions::popUpPriorityMenu()
{
    Toolbar* toolbar = m_form.Toolbar2();
    toolbar->setButtonValue(kPrioridad, true);
    const QRect button = toolbar->buttonRect(kPrioridad);
    QMenu* menu = m_form.MnuPrioridad();
    // popup() returns while the menu is still open, so the button can only be released when the
    // menu hides. The connection is single-shot because the same menu is used again: otherwise
    // each opening would leave one more handler behind.
    connect(
        menu, &QMenu::aboutToHide, toolbar,
        [toolbar] {
            toolbar->setButtonValue(kPrioridad, false);
            toolbar->update();
        },
        Qt::SingleShotConnection);
    menu->popup(toolbar->mapToGlobal(QPoint(button.left(), button.top() + button.height())));
}

} // namespace velmora
