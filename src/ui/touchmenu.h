#pragma once

// The picture's menu where there is no right button or Menu key to hand (a touch
// screen): a button beside the picture opens it, and so does a finger held still on the
// picture for a moment. The desktop keeps its context menu; a page builds the button
// outside the window as designed, after it in the tab order.
namespace touchmenu {

inline constexpr char ButtonText[] = "Picture menu";
inline constexpr char ButtonId[] = "pictureMenuButton";

// A press opens the menu once held this long without moving further than this, in CSS
// pixels: longer than a tap, and a finger's wobble is not a drag.
constexpr int LongPressMilliseconds = 500;
constexpr double LongPressReach = 8;

} // namespace touchmenu
