/*
 * Builds the markup of an empty table and puts tables and emoticon pictures at the document's
 * selection. Both insertions check their numbers first and answer done with false on a refusal;
 * otherwise done is moved on into the document call.
 */
#include "composer/Insertions.h"

#include "composer/Emoticons.h"

#include "platform/controls/ImageList.h"

namespace velmora {

QString tableMarkup(int columns, int rows)
{
    // Up to 15 significant digits, no trailing zeros: 100, 50, 33.3333333333333, 25.
    const QString width = QString::number(100.0 / columns, 'g', 15);
    const QString cell = QStringLiteral("<td width='%1%'>&nbsp;</td>").arg(width);
    const QString row = QStringLiteral("<tr>") + cell.repeated(columns) + QStringLiteral("</tr>");
    return QStringLiteral("<TABLE cellSpacing=1 cellPadding=1 width='100%' border=1>") + row.repeated(rows)
         + QStringLiteral("</table>");
}

void InsertTable(HtmlDocument* document, int columns, int rows, HtmlDocument::Callback<bool> done)
{
    if (!document || columns < 1 || rows < 1) {
        if (done)
            done(false);
        return;
    }
    document->pasteHtml(tableMarkup(columns, rows), std::move(done));
}

void insertEmoticon(HtmlDocument* document, const ImageList& emoticons, int number, HtmlDocument::Callback<bool> done)
{
    if (!document || number < 1 || number > emoticons.count()) {
        if (done)
            done(false);
        return;
    }
    // Numbers count from 1 and list keys from 0, so emoticon 1 is key(0). The key serves both as
    // the picture's path and as the lookup for its alt text.
    const QString path = emoticons.key(number - 1);
    document->insertPicture(path, emoticonText(path), std::move(done));
}

} // namespace velmora
