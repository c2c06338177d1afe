#pragma once

#include "enddrag.h"
#include "model/beamvalues.h"
#include "pictureformats.h"
#include "platform/canvas.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// What the face is asked to do after an event, one action each. Most only a face can do
// (open its menu, use the clipboard, ask for a file, fill the screen); the rest say what
// screen readers are to hear, a refusal to show, and texts to set in the fields.
namespace face {
struct OpenMenu { PointF at; }; // its top-left corner, in the canvas's pixels
struct CopyPicture {};
struct SavePicture { PictureFormat format; }; // the file type offered first
struct ShowValuesPanel {};
struct CopyText
{
    std::string text;
    std::string copied; // the status line's word once it is on the clipboard; empty for none
};
struct SaveValues {}; // the face asks which of the view's CSV files (valuesFileTypes()) and saves it
// The face writes the view's values table in steps for the clipboard (the member view's
// startValues()), then copies it and shows the status line's word.
struct CopyValues {};
struct EnterFullScreen {}; // the picture alone fills the screen
struct LeaveFullScreen {};
struct Announce { std::string text; }; // to be heard now
struct Refuse                          // shown until the next drawing
{
    std::string message;
    std::optional<BeamField> field; // to focus and select
};
struct SetFieldTexts { std::vector<FieldText> texts; }; // as a handle is dragged; nothing is drawn for them
struct ShowMemberView {}; // open the member view, or bring it to the front
// An element of the member into the element's window: the face sets its fields' texts
// and draws them there as "Draw function" does, and brings the window to the front.
struct OpenElement { std::vector<FieldText> texts; };
struct SelectTableLine { std::size_t line; }; // of the member table, from 1: where a refusal points
} // namespace face

using FaceAction = std::variant<face::OpenMenu, face::CopyPicture, face::SavePicture, face::ShowValuesPanel,
                                face::CopyText, face::SaveValues, face::EnterFullScreen, face::LeaveFullScreen,
                                face::Announce, face::Refuse, face::SetFieldTexts, face::ShowMemberView,
                                face::OpenElement, face::SelectTableLine, face::CopyValues>;

// An action's name as the page knows it ("openMenu"), empty for those that say or set
// something rather than do it.
std::string_view faceActionName(const FaceAction &action);

// The answer to an event: whether it was the picture's (the face does nothing else with
// it), and what the face is to do, in order. What is on show (the drawing list, the
// cursor, the readouts, the menu's checks) is read from the view afterwards.
struct Reaction
{
    bool handled = false;
    std::vector<FaceAction> actions;

    // The first action of a kind, or none.
    template <typename Action>
    const Action *find() const
    {
        for (const FaceAction &action : actions) {
            if (const Action *found = std::get_if<Action>(&action))
                return found;
        }
        return nullptr;
    }
    // The name of what only the face can do here, empty for nothing.
    std::string_view deed() const;
    // What is said and set, empty where nothing is.
    std::string announcement() const;
    std::string message() const;
    std::optional<BeamField> field() const;
    std::vector<FieldText> fieldTexts() const;
};

// A reaction of the view's own, with what the face is to do, if anything.
inline Reaction handled()
{
    Reaction reaction;
    reaction.handled = true;
    return reaction;
}

inline Reaction handled(FaceAction action)
{
    Reaction reaction = handled();
    reaction.actions.push_back(std::move(action));
    return reaction;
}
