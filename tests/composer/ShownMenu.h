#pragma once

#include <QImage>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

// A menu of the window opened on its own, as the window shows it, and closed again.
inline QImage shownMenu(QWidget* form, QMenu* menu)
{
    menu->popup(form->mapToGlobal(QPoint(10, 40)));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QImage image = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    menu->hide();
    return image;
}
