/*
 * Turns a click on Toolbar1 into an edit of the document. Plain commands come from one table that
 * pairs button numbers with command names; the two colours, the table and the emoticons go through
 * a picker instead. Each picker runs inside the same wrapper, which holds the button down, works
 * out where to open and lets the button up afterwards. The document is fetched from the window at
 * the moment of use, since it is null until Form_Load has run.
 */
#include "composer/FormatToolbar.h"

#include "composer/Form1.h"
#include "composer/Insertions.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/win/WindowHandles.h"
#include "popups/MdlSuperMenu.h"

namespace velmora {

namespace {

// Positions on Toolbar1, as ButtonClick reports them. The missing numbers 4, 11, 16 and 21 match
// no command and no picker, so such a click only repaints.
enum Button : int {
    kBold = 1, kItalic = 2, kUnderline = 3, kForeColor = 5, kBackColor = 6, kPicture = 7, kLink = 8, kLine = 9,
    kTable = 10, kLeft = 12, kCenter = 13, kRight = 14, kJustify = 15, kIndent = 17, kOutdent = 18,
    kNumbered = 19, kBulleted = 20, kEmoticons = 22,
};

struct Command {
    int index;
    const char* name;
    bool showDialog; // the document's own dialog asks first
};

// A button belongs either here or in the switch of Toolbar1_ButtonClick; listed in both, it would
// act twice on one click.
constexpr Command kCommands[] = {
    {kBold, "Bold", false},
    {kItalic, "Italic", false},
    {kUnderline, "Underline", false},
    {kPicture, "InsertImage", true},
    {kLink, "CreateLink", true},
    {kLine, "InsertHorizontalRule", true},
    {kLeft, "JustifyLeft", false},
    {kCenter, "JustifyCenter", false},
    {kRight, "JustifyRight", false},
    {kJustify, "JustifyFull", false},
    {kIndent, "Indent", false},
    {kOutdent, "Outdent", false},
    {kNumbered, "InsertOrderedList", false},
    {kBulleted, "InsertUnorderedList", false},
};

} // namespace

FormatToolbar::FormatToolbar(Form1& form)
    : QObject(&form)
    , m_form(form)
{
    connect(m_form.Toolbar1(), &Toolbar::ButtonClick, this, &FormatToolbar::Toolbar1_ButtonClick);
}

void FormatToolbar::Toolbar1_ButtonClick(int index)
{
    if (HtmlDocument* document = m_form.HTML()) {
        for (const Command& c : kCommands) {
            if (c.index == index)
                document->execCommand(QString::fromLatin1(c.name), c.showDialog);
        }
        switch (index) {
        case kForeColor: pickColor(index, QStringLiteral("ForeColor")); break;
        case kBackColor: pickColor(index, QStringLiteral("BackColor")); break;
        case kTable: pickTable(index); break;
        case kEmoticons: pickEmoticon(index); break;
        default: break;
        }
    }
    m_form.Toolbar1()->toolbarWindow()->update();
}

QPoint FormatToolbar::pickerPlace(int index) const
{
    Toolbar* toolbar = m_form.Toolbar1();
    const QRect button = toolbar->buttonRect(index);
    // Top plus height, since QRect::bottom() lies one pixel higher.
    const QPoint corner = toolbar->mapTo(&m_form, QPoint(button.left(), button.top() + button.height()));
    return QPoint(roundHalfEven(pixelsToTwips(corner.x())), roundHalfEven(pixelsToTwips(corner.y())));
}

// `pick` has to return only once its picker is closed: the button is let up straight after it, and
// the lambdas passed in hold references to their caller's locals.
void FormatToolbar::withPicker(int index, const std::function<void(HWND, QPoint)>& pick)
{
    Toolbar* toolbar = m_form.Toolbar1();
    toolbar->setButtonValue(index, true);
    pick(hwndOf(&m_form), pickerPlace(index));
    toolbar->setButtonValue(index, false);
}

void FormatToolbar::pickColor(int index, const QString& command)
{
    withPicker(index, [&](HWND owner, QPoint at) {
        // 0 is black and a valid pick, so only a negative result means that nothing was chosen.
        const int32_t color = MdlSuperMenu::ShowColorPicker(owner, at.x(), at.y());
        // The value goes to the document as it came: red in the low byte.
        if (color >= 0 && m_form.HTML())
            m_form.HTML()->execCommand(command, true, color);
    });
}

void FormatToolbar::pickTable(int index)
{
    withPicker(index, [&](HWND owner, QPoint at) {
        // The size is read only after the picker has reported a pick; InsertTable itself turns
        // away a null document.
        if (MdlSuperMenu::ShowTablePicker(owner, at.x(), at.y()))
            InsertTable(m_form.HTML(), MdlSuperMenu::TableCols(), MdlSuperMenu::TableRows());
    });
}

void FormatToolbar::pickEmoticon(int index)
{
    withPicker(index, [&](HWND owner, QPoint at) {
        const int32_t number = MdlSuperMenu::ShowSmileyPicker(owner, at.x(), at.y(), m_form.ImageListSmyles());
        if (number > 0)
            insertEmoticon(m_form.HTML(), m_form.ImageListSmyles(), number);
    });
}

} // namespace velmora
