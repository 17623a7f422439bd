/*
 * Checks that LogicalFont objects of equal description share one QFont, and that objects made
 * after the application's fonts change get a new one. It compares addresses, since two separate
 * QFonts could still be equal in value.
 */
#include "platform/gdi/LogicalFont.h"
#include "platform/gdi/Objects.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

using namespace velmora::gdi;

namespace {

LOGFONTA describedFont()
{
    LOGFONTA logFont;
    setLogFontFaceName(logFont, QStringLiteral("DejaVu Sans"));
    // A negative height asks for a character height of 13 pixels, without the internal leading.
    logFont.lfHeight = -13;
    logFont.lfWeight = 400;
    return logFont;
}

TEST(LogicalFont, FontsOfOneDescriptionShareTheirRenderingUntilTheFontsChange)
{
    const LogicalFont first(describedFont());
    const LogicalFont second(describedFont());
    EXPECT_EQ(&first.font(), &second.font()) << "made once";
    EXPECT_EQ(second.advance(QStringLiteral("Edición")), first.metrics().horizontalAdvance(QStringLiteral("Edición")));

    LOGFONTA bold = describedFont();
    bold.lfWeight = 700;
    const LogicalFont other(bold);
    EXPECT_NE(&other.font(), &first.font());

    // A font added to the application may render the same description otherwise.
    const int added = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_GE(added, 0);
    const LogicalFont after(describedFont());
    // The first object is still alive, so its font's address cannot have been reused.
    EXPECT_NE(&after.font(), &first.font());
    EXPECT_EQ(first.font().family(), QStringLiteral("DejaVu Sans")) << "a font made before keeps its rendering";
    QFontDatabase::removeApplicationFont(added);
}

} // namespace
