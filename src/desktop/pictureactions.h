#pragma once

#include "model/beamvalues.h"
#include "ui/pictureformats.h"
#include "ui/reaction.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CanvasFrame;

// What a window does with the actions of its picture view's reactions, in order. What
// every window does alike with its picture (opens its menu, copies it, puts a text on the
// clipboard and says so) is done here; the rest is each window's own, and an action a
// window has no part in does nothing there. What is heard and set the window shows from
// the view itself.
class PictureActions
{
public:
    virtual ~PictureActions() = default;

protected:
    void act(const Reaction &reaction);
    // Puts the text on the clipboard and shows the status line's word, if any.
    void copyText(const std::string &text, const std::string &copied);

    // The picture the view draws on.
    virtual CanvasFrame &actedPicture() = 0;
    // A confirmation in the window's status line, for a few seconds.
    virtual void showStatus(const QString &text) = 0;

    virtual void savePictureAs(PictureFormat format) = 0;
    virtual void showValuesPanel() = 0;
    virtual void saveValuesAs() = 0;
    virtual void report(const std::string &message, std::optional<BeamField> field) = 0;
    virtual void showMemberView() = 0;
    virtual void openElement(const std::vector<FieldText> &texts) = 0;
    // Only the element's picture fills the screen.
    virtual void enterFullScreen() {}
    virtual void leaveFullScreen() {}
    // Only the member's window has a table, and writes its values in steps.
    virtual void selectTableLine(std::size_t) {}
    virtual void copyValues() {}

private:
    struct Deed;
};
