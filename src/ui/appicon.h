#pragma once

#include <QIcon>
#include <QImage>

// The program's icon: a white plate with a blue deflected beam over its black axis and
// the red mark at its extreme. Drawn at any size, so it stays sharp everywhere.
QImage appIconImage(int size);
QIcon appIcon();
