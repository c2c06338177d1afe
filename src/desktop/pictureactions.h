#pragma once

#include "model/beamvalues.h"
#include "ui/pictureformats.h"
#include "ui/reaction.h"
#include "ui/valuesquestion.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CanvasFrame;
class QWidget;
class ValuesPanel;

// What a window does with the actions of its picture view's reactions, in order. What
// every window does alike with its picture (opens its menu, copies it, puts a text on the
// clipboard and says so, opens the values panel) is done here; the rest is each window's
// own, and an action a window has no part in does nothing there. What is heard and set the
// window shows from the view itself.
class PictureActions
{
public:
    virtual ~PictureActions() = default;

protected:
    // `owner`: the window that does the actions; the values panel's entry is named and
    // prompts as its view asks.
    explicit PictureActions(QWidget *owner, const char *valuesEntryName = valuespanel::EntryName,
                            const char *valuesPrompt = valuespanel::Prompt);

    void act(const Reaction &reaction);
    // Puts the text on the clipboard and shows the status line's word, if any.
    void copyText(const std::string &text, const std::string &copied);

    // The picture the view draws on.
    virtual CanvasFrame &actedPicture() = 0;
    // A confirmation in the window's status line, for a few seconds.
    virtual void showStatus(const QString &text) = 0;

    // The values panel's question to the view, its reaction applied: whether it was refused.
    virtual bool askValues(const std::string &text) = 0;

    virtual void savePictureAs(PictureFormat format) = 0;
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

    // Opens the values panel beside the window, made the first time: its questions go to
    // askValues(), the keys it leaves to the window.
    void showValuesPanel();

    ValuesPanel *valuesPanel = nullptr;

private:
    struct Deed;

    QWidget *owner;
    const char *valuesEntryName;
    const char *valuesPrompt;
};
