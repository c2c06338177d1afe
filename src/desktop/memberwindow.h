#pragma once

#include "pictureactions.h"
#include "ui/memberview.h"
#include "viewmenu.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FileSaver;
class MemberPicture;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class StatusLine;

// "Whole member": a window of its own with the member table to paste or type into, "Draw
// member", the member's picture and the result line. The member view decides everything;
// this window reads the table in steps so that a long one never freezes it, shows the
// progress where the view says, and hands an element opened from the picture's menu on to
// the element's window.
class MemberWindow : public QWidget, private PictureActions
{
    Q_OBJECT

public:
    // `saver`: the save dialogs, which start where the last file of the program went.
    explicit MemberWindow(FileSaver &saver, QWidget *parent = nullptr);
    ~MemberWindow() override;

    // Shows the window, or brings it to the front.
    void open();

    // The member view, reading with the user's locale as it is now.
    MemberView &view();
    // Whether a table is being read.
    bool reading() const;

signals:
    // "Open this element": its texts, for the element's window to draw.
    void elementOpened(const std::vector<FieldText> &texts);
    // After every "Draw member", drawn or refused.
    void drawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void createControls();
    void drawMember();
    // One step of reading the table; the next runs once the window's events have.
    void readStep();
    void finishReading();
    void redrawAtNewSize();
    void apply(const Reaction &reaction);
    CanvasFrame &actedPicture() override;
    bool askValues(const std::string &text) override;
    void showStatus(const QString &text) override;
    void savePictureAs(PictureFormat format) override;
    void saveValuesAs() override;
    void report(const std::string &message, std::optional<BeamField> field) override;
    void showMemberView() override { open(); }
    void openElement(const std::vector<FieldText> &texts) override { emit elementOpened(texts); }
    void selectTableLine(std::size_t line) override;
    void copyValues() override;
    // Writes what the view writes in steps (`start` starts it; false where it cannot), the
    // window's events running between them, the progress shown where the view says: into
    // the file at `path` (a picture's, or the values'), or for the clipboard.
    void startExport(const QString &path, bool picture, const std::function<bool(MemberView &)> &start);
    void exportStep();
    bool startPdf(MemberView &memberView);
    void finishExport();
    // Shows the progress of what is done in steps, as the view says.
    void showProgress(bool shown, double share);
    // A key no control of the window took, given to the view as one of the window's.
    bool windowKey(QKeyEvent *event);

    FileSaver &saver;
    QPlainTextEdit *table;
    QPushButton *drawButton;
    QProgressBar *progress;
    MemberPicture *picture;
    QLabel *result;
    ViewMenu pictureMenu;
    StatusLine *statusLine = nullptr;
    QElapsedTimer readingTime;
    struct ExportOut;
    std::unique_ptr<ExportOut> exportOut;
};
