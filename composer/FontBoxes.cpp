/*
 * Handles the two font boxes alike: a drop-down marks the box as open, shows a picker that returns
 * the choice, then updates the box and the document's selection. Without a choice both stay as
 * they were, and the box's state is reset either way.
 */
#include "composer/FontBoxes.h"

#include "composer/Form1.h"
#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/WebBrowser.h"
#include "platform/win/WindowHandles.h"
#include "popups/CoolComboBox.h"
#include "popups/MdlSuperMenu.h"

namespace velmora {

FontBoxes::FontBoxes(Form1& form)
    : QObject(&form)
    , m_form(form)
{
    connect(m_form.CoolComboBox1(), &CoolComboBox::DropDown, this, &FontBoxes::CoolComboBox1_DropDown);
    connect(m_form.CoolComboBox2(), &CoolComboBox::DropDown, this, &FontBoxes::CoolComboBox2_DropDown);
}

QPoint FontBoxes::pickerPlace(const CoolComboBox* box) const
{
    const QPoint corner = box->mapTo(&m_form, QPoint(0, box->height()));
    // The 30 twips are added before rounding. At 15 twips to the pixel, a lower edge at 100 pixels
    // gives 1500 + 30 = 1530.
    return QPoint(roundHalfEven(pixelsToTwips(corner.x())), roundHalfEven(pixelsToTwips(corner.y()) + 30));
}

void FontBoxes::CoolComboBox1_DropDown()
{
    CoolComboBox* box = m_form.CoolComboBox1();
    box->setState(2);
    const QPoint place = pickerPlace(box);
    const QString name = MdlSuperMenu::ShowFontNamePicker(hwndOf(&m_form), place.x(), place.y());
    if (!name.isEmpty()) {
        box->setText(name);
        // The box shows the chosen name even when there is no document to apply it to.
        if (HtmlDocument* document = m_form.HTML())
            document->execCommand(QStringLiteral("FontName"), true, name);
        // Focus returns to the surface so that typing goes on in the message.
        m_form.WebBrowser1()->setFocus();
    }
    box->setState(0);
}

void FontBoxes::CoolComboBox2_DropDown()
{
    CoolComboBox* box = m_form.CoolComboBox2();
    box->setState(2);
    const QPoint place = pickerPlace(box);
    const int32_t size = MdlSuperMenu::ShowFontSizePicker(hwndOf(&m_form), place.x(), place.y());
    // Zero means no size was picked, as the empty name does for the other box.
    if (size != 0) {
        box->setText(QString::number(size));
        if (HtmlDocument* document = m_form.HTML())
            document->execCommand(QStringLiteral("FontSize"), true, static_cast<int16_t>(size));
        m_form.WebBrowser1()->setFocus();
    }
    box->setState(0);
}

} // namespace velmora
