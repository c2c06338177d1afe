// Writes the program's icon as PNG files for the desktop's icon theme:
//   makeicons OUTPUT_DIR SIZE...   ->   OUTPUT_DIR/function-graphs-SIZE.png
#include "desktop/appicon.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR SIZE...\n", argv[0]);
        return 1;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    for (int k = 2; k < argc; ++k) {
        const int size = QString::fromLatin1(argv[k]).toInt();
        const QString path = dir.filePath(QStringLiteral("function-graphs-%1.png").arg(size));
        if (size <= 0 || !appIconImage(size).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
