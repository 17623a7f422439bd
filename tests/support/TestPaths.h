#pragma once
#include <QString>

// Folders of the source and build trees, handed to every test by CTest.
QString sourceDir();
QString buildDir();
