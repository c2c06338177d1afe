#pragma once

// How a picture's view is set around its curves: the element's and the member's alike.
namespace plot {

// The view runs from -0.1 Span to 1.1 Span and from 1.1 YMin to 1.1 YMax.
inline constexpr double HorizontalMargin = 0.1;
inline constexpr double VerticalStretch = 1.1;
// With no deflection of one sign, the view still shows a tenth of the other side.
inline constexpr double OppositeSideShare = 0.1;
// Half the height of the view when every sample is zero.
inline constexpr double FlatHalfHeight = 1.0;
// The label starts this fraction of the span beyond the red line.
inline constexpr double LabelOffset = 1.0 / 20;

// The deflections a view shows, from the lowest and highest drawn: where all are of one
// sign, a tenth of the other side too, so that the axis shows; where all are zero, a
// band around the axis.
inline void showBothSides(double &low, double &high)
{
    if (low >= 0)
        low = -OppositeSideShare * high;
    if (high <= 0)
        high = -OppositeSideShare * low;
    if (low == high) {
        low = -FlatHalfHeight;
        high = FlatHalfHeight;
    }
}

// Canvas coordinates are single-precision: keep every coordinate well inside the float
// range and every extent well above the smallest normal float.
inline constexpr double LargestCoordinate = 1.0e30;
inline constexpr double SmallestExtent = 1.0e-30;

} // namespace plot
