/*
 * Asks where to save a picture or a table of values and writes it, warning when writing fails.
 * Both savePicture() and saveValues() go through askPath() for the dialog, then write, then report
 * through pictureSaved() or valuesSaved(). On success those record the file's folder in
 * lastFolder, which askPath() opens next, so each successful save moves the starting folder of the
 * next dialog of either kind.
 */
#include "filesaver.h"

#include "picturefile.h"
#include "ui/facetexts.h"
#include "ui/refusalmessage.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <algorithm>

void showWarning(QWidget *window, const QString &message)
{
    // Plain text, so a path or reason holding markup-like characters is shown as written.
    QMessageBox box(QMessageBox::Warning, window->windowTitle(), message, QMessageBox::Ok, window);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString FileSaver::askPath(QWidget *window, const QString &title, const QStringList &filters, const FileType &type,
                           QString *chosenFilter)
{
    QFileDialog dialog(window, title);
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromLatin1(type.suffix));
    // Where the last file went, else the user's documents or pictures, as file dialogs do.
    QString folder = lastFolder;
    // Without a remembered folder, a values file starts in the documents folder and any other type
    // in the pictures folder; the home folder is the last fallback when neither exists.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(type.suffix == ValuesFile.suffix ? QStandardPaths::DocumentsLocation
                                                                                 : QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    dialog.setDirectory(folder);
    dialog.selectNameFilter(QString::fromLatin1(type.filter));
    dialog.selectFile(QString::fromLatin1(type.defaultName));
    // Choosing another filter changes the suffix added to a bare name, so it follows the chosen
    // type rather than the starting one.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &filter) { dialog.setDefaultSuffix(pictureSuffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    // The returned name is passed through withPictureSuffix() with the filter in force at
    // acceptance; an empty string means cancelled.
    return withPictureSuffix(dialog.selectedFiles().constFirst(), dialog.selectedNameFilter());
}

void FileSaver::savePicture(QWidget *window, PictureFormat format, const PictureToSave &picture)
{
    QStringList filters;
    for (const PictureFormatInfo &info : PictureFormats)
        filters << QString::fromLatin1(info.filter);
    QString filter;
    // Every picture format is offered, with the requested format preselected.
    const QString path = askPath(window, QString::fromLatin1(SavePictureTitle), filters, formatInfo(format), &filter);
    if (path.isEmpty())
        return;
    // The format is known now, from the name or else the file type chosen: only then is a
    // raster picture's size asked, once. Cancelled, nothing is saved.
    const auto chosenType = std::find_if(PictureFormats.begin(), PictureFormats.end(), [&](const PictureFormatInfo &info) {
        return filter == QLatin1StringView(info.filter);
    });
    // A filter matching no listed format falls back to the requested format; savedFormat() then
    // decides from the path as well. When it yields none, no size is asked and the picture on show
    // is saved.
    const std::optional<PictureFormat> saved =
        savedFormat(path.toStdString(), chosenType == PictureFormats.end() ? format : chosenType->format);
    std::optional<int> width;
    if (saved && asksSize(*saved)) {
        PictureSizeDialog sizes(picture.sizes, window);
        if (sizes.exec() != QDialog::Accepted)
            return;
        width = sizes.width();
    }
    // A PNG of the width asked for is the picture drawn anew at that width; anything else
    // is the picture on show, a PNG at the screen's device pixels.
    if (saved && !asksSize(*saved) && picture.inSteps) {
        picture.inSteps(path, *saved);
        return;
    }
    const PictureTexts texts{picture.title, picture.description};
    std::optional<QString> reason;
    if (width) {
        const std::optional<Canvas> sized = picture.at(*width);
        // When no canvas can be drawn at the asked width, the save is reported as failed with that
        // message.
        reason = sized ? ::savePicture(path, *sized, texts) : QString::fromLatin1(facetexts::PictureNotDrawn);
    } else {
        reason = ::savePicture(path, picture.drawing(), texts, picture.devicePixelRatio);
    }
    pictureSaved(window, path, reason);
}

void FileSaver::pictureSaved(QWidget *window, const QString &path, const std::optional<QString> &failure)
{
    if (failure) {
        // The path is shown with the platform's separators.
        showWarning(window, QString::fromStdString(saveFailureMessage(QDir::toNativeSeparators(path).toStdString(),
                                                                      failure->toStdString())));
        return;
    }
    lastFolder = QFileInfo(path).absolutePath();
}

void FileSaver::saveValues(QWidget *window, const std::vector<CsvFileType> &types,
                           const std::function<std::string(CsvKind)> &csv)
{
    // Nothing is written when the dialog is cancelled; the CSV text is produced only after the
    // kind is known.
    if (const std::optional<ValuesPath> chosen = askValuesPath(window, types))
        valuesSaved(window, chosen->path, saveWhole(chosen->path, QByteArray::fromStdString(csv(chosen->kind))));
}

std::optional<FileSaver::ValuesPath> FileSaver::askValuesPath(QWidget *window, const std::vector<CsvFileType> &types)
{
    // The CSV for the user's spreadsheet first, the one with commas and points beside it.
    QStringList filters;
    for (const CsvFileType &type : types)
        filters << QString::fromUtf8(type.file.filter);
    QString chosen;
    // types must not be empty: its first entry gives the preselected filter, the starting folder
    // and the default kind.
    const QString path = askPath(window, QString::fromLatin1(SaveValuesTitle), filters, types.front().file, &chosen);
    if (path.isEmpty())
        return std::nullopt;
    CsvKind kind = types.front().kind;
    // The kind whose filter text equals the chosen filter wins; if several share that text, the
    // last one does.
    for (const CsvFileType &type : types) {
        if (chosen == QString::fromUtf8(type.file.filter))
            kind = type.kind;
    }
    return ValuesPath{path, kind};
}

void FileSaver::valuesSaved(QWidget *window, const QString &path, const std::optional<QString> &failure)
{
    if (failure) {
        showWarning(window, QString::fromStdString(valuesSaveFailureMessage(QDir::toNativeSeparators(path).toStdString(),
                                                                            failure->toStdString())));
        return;
    }
    lastFolder = QFileInfo(path).absolutePath();
}
