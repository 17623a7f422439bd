// Writes every generated resource into the resources folder given on the command line; with
// --menu-store, only the composer's menu control store, drawn afresh (it is edited data
// afterwards, so the normal run leaves it alone).
#include "tools/resgen/ResourceSet.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool menuStore = argc == 3 && std::strcmp(argv[1], "--menu-store") == 0;
    if (argc != 2 && !menuStore) {
        std::fprintf(stderr, "usage: %s [--menu-store] <resources folder>\n", argv[0]);
        return 2;
    }
    using namespace velmora::resgen;
    const QList<GeneratedFile> files = menuStore ? QList<GeneratedFile>{firstMenuStore()} : generateResources();
    QString error;
    if (!writeFiles(QString::fromLocal8Bit(argv[argc - 1]), files, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
