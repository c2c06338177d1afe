#pragma once

#include "picturesizedialog.h"
#include "platform/canvas.h"
#include "ui/pictureformats.h"
#include "ui/valuestable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// Shows a warning over the window, its text as plain text: a message quotes what the user
// typed, which is never markup.
void showWarning(QWidget *window, const QString &message);

// A picture on show, as a save needs it from its view.
struct PictureToSave
{
    // The picture as a file has it, drawn when the file is made.
    std::function<const Canvas &()> drawing;
    qreal devicePixelRatio;
    std::string title;       // what an SVG file calls the picture
    std::string description; // and says it shows
    PictureSizeDialog::Reader sizes;              // the view's saveWidth()
    std::function<std::optional<Canvas>(int)> at; // the view's pictureAt()
    // Where set, an SVG or a PDF of the picture on show is written in steps by the window,
    // to this path, rather than at once.
    std::function<void(const QString &, PictureFormat)> inSteps = {};
};

// The save dialogs of the program's windows: each starts in the folder the last file went
// to, for this run only (the program keeps no settings). A failure is shown over the window.
class FileSaver
{
public:
    // Asks a save dialog for a file of the given type; `chosenFilter` gets the file type
    // chosen in it. Empty where the user cancelled.
    QString askPath(QWidget *window, const QString &title, const QStringList &filters, const FileType &type,
                    QString *chosenFilter = nullptr);

    // Asks where to save the picture, offering the format first, and saves it there; once
    // the format is known, a raster picture's size is asked, as the view says.
    void savePicture(QWidget *window, PictureFormat format, const PictureToSave &picture);

    // Asks where to save a table of values and in which of the CSV files (the first offered
    // first), and saves it there.
    void saveValues(QWidget *window, const std::vector<CsvFileType> &types,
                    const std::function<std::string(CsvKind)> &csv);

    // The same in two halves, for a table written in steps: where, and which CSV file;
    // then, once written, the failure to show (none: the folder is remembered).
    struct ValuesPath
    {
        QString path;
        CsvKind kind;
    };
    std::optional<ValuesPath> askValuesPath(QWidget *window, const std::vector<CsvFileType> &types);
    void valuesSaved(QWidget *window, const QString &path, const std::optional<QString> &failure);
    void pictureSaved(QWidget *window, const QString &path, const std::optional<QString> &failure);

private:
    QString lastFolder;
};
