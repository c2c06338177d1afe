#pragma once

#include <QIcon>
#include <QImage>

// The program's icon: a white plate with a blue deflected beam over its black axis and
// the red mark at its extreme. Drawn at whatever size is asked for, when it is asked
// for, so it is sharp everywhere and costs nothing where no icon is shown.
QImage appIconImage(int size);
QIcon appIcon();
