#pragma once

#include "plot/deflectionplot.h"

#include <string>
#include <vector>

// What assistive technology reads for the canvas: the result as a sentence with units,
// at the true extreme near each marked sample rather than at the sample ("Largest
// deflection 19.62 mm at 3846.15 mm from node i."), then what is drawn.
std::string canvasDescription(const plot::DrawnPlot &plot);

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string> &items);

// A readout of several lines as one line to be read out.
std::string readoutSentence(const std::string &readout);
