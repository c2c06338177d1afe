#pragma once

#include "plot/deflectionplot.h"

#include <string>

// What assistive technology reads for the canvas: the result and what is drawn.
std::string canvasDescription(const plot::DrawnPlot &plot);
