#pragma once

// Texts a face shows around the picture that no other table holds: the buttons of its
// panels, and why a face could not do what it was asked. The reasons end a sentence of
// refusalmessage.h's ("Could not copy the picture: …."), so they have no full stop.
namespace facetexts {

// The size question's buttons, the same in both faces.
inline constexpr char SaveButton[] = "Save";
inline constexpr char CancelButton[] = "Cancel";
// What a panel's own close button is called for screen readers.
inline constexpr char CloseButton[] = "Close";
// The page's question which CSV file to save, and the box a refused copy is shown in.
inline constexpr char CsvChoiceTitle[] = "Save values as CSV";
inline constexpr char CopyBoxName[] = "Values to copy";

inline constexpr char PictureNotDrawn[] = "the picture could not be drawn";
inline constexpr char PictureNotEncoded[] = "the browser could not encode the picture";
inline constexpr char NoTextClipboard[] = "this browser cannot put text on the clipboard";
inline constexpr char NoPictureClipboard[] = "this browser cannot put pictures on the clipboard";

} // namespace facetexts
