/*
 * Carries out, in order, each action of a picture view's reaction for a window derived from
 * PictureActions. Deed visits every action variant and calls either a step shared here (a
 * clipboard copy with its status word, the values panel) or the window's own override. Announce
 * and SetFieldTexts do nothing here. The values panel is made on first need, parented to the
 * owner, and reused after that.
 */
#include "pictureactions.h"

#include "canvasframe.h"
#include "valuespanel.h"

#include <QClipboard>
#include <QGuiApplication>

#include <variant>

// One action, to the window's part that does it.
struct PictureActions::Deed
{
    PictureActions &window;

    void operator()(const face::OpenMenu &menu) const { window.actedPicture().openMenu(menu.at); }
    void operator()(const face::CopyPicture &) const { window.actedPicture().copyPicture(); }
    void operator()(const face::SavePicture &save) const { window.savePictureAs(save.format); }
    void operator()(const face::ShowValuesPanel &) const { window.showValuesPanel(); }
    void operator()(const face::CopyText &copy) const { window.copyText(copy.text, copy.copied); }
    void operator()(const face::SaveValues &) const { window.saveValuesAs(); }
    void operator()(const face::CopyValues &) const { window.copyValues(); }
    void operator()(const face::EnterFullScreen &) const { window.enterFullScreen(); }
    void operator()(const face::LeaveFullScreen &) const { window.leaveFullScreen(); }
    void operator()(const face::Refuse &refusal) const { window.report(refusal.message, refusal.field); }
    void operator()(const face::ShowMemberView &) const { window.showMemberView(); }
    void operator()(const face::OpenElement &open) const { window.openElement(open.texts); }
    void operator()(const face::SelectTableLine &select) const { window.selectTableLine(select.line); }
    // Heard and set by the window as it shows the view.
    void operator()(const face::Announce &) const {}
    void operator()(const face::SetFieldTexts &) const {}
};

PictureActions::PictureActions(QWidget *owner, const char *valuesEntryName, const char *valuesPrompt)
    : owner(owner), valuesEntryName(valuesEntryName), valuesPrompt(valuesPrompt)
{
}

void PictureActions::act(const Reaction &reaction)
{
    // The actions run in the reaction's order, and std::visit needs an overload in Deed for every
    // alternative of FaceAction.
    for (const FaceAction &action : reaction.actions)
        std::visit(Deed{*this}, action);
}

void PictureActions::copyText(const std::string &text, const std::string &copied)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    showStatus(QString::fromStdString(copied));
}

void PictureActions::showValuesPanel()
{
    // The panel is made only once, so its asked signal stays connected once; without this check,
    // each call would add a connection and askValues would run again for every one.
    if (!valuesPanel) {
        valuesPanel =
            new ValuesPanel(owner, QString::fromUtf8(valuesEntryName), QString::fromUtf8(valuesPrompt));
        // With owner as the context, the connection ends when the owner goes. When askValues
        // reports a refusal, the entry is selected again.
        QObject::connect(valuesPanel, &ValuesPanel::asked, owner, [this](const QString &text) {
            if (askValues(text.toStdString()))
                valuesPanel->selectEntry();
        });
        // Keys the panel does not take reach the owner window.
        valuesPanel->passKeysTo(owner);
    }
    valuesPanel->openBeside(owner);
}
